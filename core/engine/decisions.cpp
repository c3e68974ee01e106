// The move decision for the hand being played and the bet decision for a
// seat's running count, with the computer seats that follow them and the
// checks of the human's moves and bets.
#include <algorithm>
#include <cmath>

#include "core/engine/engine.h"

namespace korvo {

MoveDecision Engine::decideMove() const {
    const int p = t.currentSeat, h = t.currentHand;
    MoveDecision d;
    const int total = t.handTotal[h][p];
    if (total > 21) return d;  // a busted hand has no row (23 would read as a soft row)
    const int first = t.playerCards[1][h][p];
    const bool split = t.hasSplit[p];
    // A pair is played on its pair row only while the seat may split it:
    // fewer than three hands, and under "split once" no split yet.
    const bool maySplit = t.handCount[p] < kMaxHands && !(gs.splitOnce && split);
    const bool pair = t.cardCount == 2 && first == t.playerCards[2][h][p] && maySplit;
    if (pair)
        d.row = pairRow(first);
    else if (t.softAces[p] != 0)
        d.row = total == 21 ? 21 : softRow(total);
    else
        d.row = hardRow(total);
    const int col = t.dealerUpCard;
    if (d.row < kFirstRow || d.row > kLastRow || col < kFirstCol || col > kLastCol)
        return d;  // no live hand

    d.move = moveFromCode(sm.playTable[col][d.row]);
    const std::string& deviation = sm.deviationTable[col][d.row];
    if (gs.customPlay[p] && !deviation.empty()) {
        const Deviation dev = parseDeviation(deviation);
        d.deviationCount = std::clamp(dev.limit, -32768, 32767);
        if (dev.appliesAt(t.runningCount[p])) d.move = dev.move;
    }

    const bool twoCards = t.cardCount == 2;
    switch (d.move) {
        case Move::Double: {
            const bool ok =
                (gs.doubleAfterSplit || !split) && twoCards && doublingRuleAllows(gs, d.row);
            // A double the rules refuse: soft 18 to 20 (A7, A8, A9) stand,
            // every other hand hits.
            if (!ok)
                d.move = d.row >= softRow(18) && d.row <= softRow(20) ? Move::Stand : Move::Hit;
            break;
        }
        case Move::Split:
            // Only a pair is split: a split request on any other row is a hit.
            if (!pair || h == kMaxHands) d.move = Move::Hit;
            break;
        case Move::Surrender:
            if (h != 1 || !gs.surrenderOffered || !twoCards || split) d.move = Move::Hit;
            break;
        default:
            break;
    }
    return d;
}

void Engine::playComputerSeat() {
    const int p = t.currentSeat;
    t.handCount[p] = 1;
    t.currentHand = 1;
    t.cardCount = 2;
    // Every move deals a card or ends a hand, so a seat is done within a few
    // dozen moves; the bound only guards against a broken table.
    for (int moves = 0; !t.seatDone[p] && moves < 200; ++moves) {
        playMove(decideMove().move);
    }
    t.seatDone[p] = true;
}

void Engine::checkHumanMove(Move chosen) {
    const MoveDecision d = decideMove();
    // A cell without a move code has no right answer to hold against the player.
    if (d.move != Move::None && recorder_) {
        const int p = t.currentSeat;
        recorder_->moveJudged({p, d.row, t.dealerUpCard, t.runningCount[p], d.move, chosen});
    }
    if (d.move != Move::None && d.move != chosen)
        recordPlayingError(d.move, chosen, d.row, d.deviationCount);
}

int Engine::betUnitsForCount() const {
    const int p = t.currentSeat;
    for (int i = 1; i <= kBetRows; ++i)
        if (sm.betCountLimit[i][p] >= t.runningCount[p]) return sm.betUnits[i][p];
    return sm.betUnits[kBetRows][p];
}

void Engine::computerBet() {
    const int p = t.currentSeat;
    const int units = gs.countBet[p] ? betUnitsForCount() : 1;
    const long bet = static_cast<long>(gs.betUnit[p]) * units;
    t.bet[p] = static_cast<int16_t>(std::clamp<long>(bet, kMinBet, kMaxBet));
}

void Engine::checkBet() {
    const int p = t.currentSeat;
    if (!gs.countBet[p] || gs.betUnit[p] <= 0) return;
    const int units =
        static_cast<int>(std::nearbyint(static_cast<double>(t.bet[p]) / gs.betUnit[p]));
    const int recommended = betUnitsForCount();
    if (recorder_) recorder_->betJudged({p, t.runningCount[p], recommended, units});
    if (units != recommended) recordBettingError(recommended);
}

}  // namespace korvo
