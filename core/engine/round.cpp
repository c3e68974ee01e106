// The round driver: the game loop, one round from the bets to the
// settlement, the waits that may end it, and the table commands of the
// windows (Reset, the players dialog, Wong-In).
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "core/engine/engine.h"
#include "core/engine/tablecheck.h"

namespace korvo {

bool Engine::roundShouldEnd() const {
    if (drillStop_) return drillStop_();
    return t.roundAbort || t.tableMode != kModeGame || restartPending_;
}

void Engine::waitTenths(float tenths) {
    const bool armed = armed_;
    if (tenths > 0) {
        // Whatever the window runs during the pause starts unarmed.
        FlagScope nested(armed_, false);
        host.waitTenths(tenths, [this, armed] { return armed && roundShouldEnd(); });
    }
    if (armed && roundShouldEnd()) throw RoundEnded{};
}

void Engine::waitFor(const WaitCondition& condition) {
    auto done = [&] { return condition() || roundShouldEnd(); };
    if (!done()) {
        FlagScope nested(armed_, false);
        host.waitUntil(done);
    }
    if (roundShouldEnd()) throw RoundEnded{};
    if (!condition()) {  // the window can wait no longer: the program is closing
        t.tableMode = kModeIdle;
        throw RoundEnded{};
    }
}

void Engine::playSound(int id, float pauseTenths) {
    if (id == 0) {
        host.playSound(0);
        return;
    }
    if (!soundSwitchedOn(id, gs)) return;
    host.playSound(id);
    waitTenths(pauseTenths);
}

void Engine::startGame() {
    if (gameRunning_) {
        // The running game ends at its next wait; the loop below then starts
        // the new one, so games never stack up.
        restartPending_ = true;
        host.roundStateChanged();
        return;
    }
    FlagScope running(gameRunning_, true);
    do {
        restartPending_ = false;
        t.tableMode = kModeGame;
        t.roundAbort = false;  // left set by a players dialog between games
        for (int p = 1; p <= kSeats; ++p) {
            display.showBankroll(p, false, t.currentBankroll[p]);
            showCountLabel(p, false);
        }
        // A new game starts from a full shoe with nothing on the table.
        t.tableCards = {};
        t.holeCard = Card{};
        t.doubleCard = {};
        t.hiddenCards = {};
        t.shoeCards = 0;
        resetTable();
        clearRound();
        try {
            FlagScope armed(armed_, true);
            newShoe();
        } catch (const RoundEnded&) {
        }
        gameTotals_ = {};
        if (recorder_) recorder_->gameStarted();
        while (t.tableMode == kModeGame && !restartPending_) {
            t.roundAbort = false;
            if (!anySeatOccupied()) {
                waitForSeat();
                continue;
            }
            playRound();
            if (t.tableMode == kModeGame && !restartPending_) host.handleEvents();
        }
        if (recorder_) recorder_->gameEnded(gameTotals_);
    } while (restartPending_);
}

bool Engine::anySeatOccupied() const {
    for (int p = 1; p <= kSeats; ++p)
        if (gs.seatType[p] != kSeatNone) return true;
    return false;
}

// A game with every seat empty deals no rounds: it waits until the players
// dialog or Wong-In occupies a seat, or the game ends.
void Engine::waitForSeat() {
    auto done = [this] { return anySeatOccupied() || t.tableMode != kModeGame || restartPending_; };
    host.waitUntil(done);
    if (!done()) t.tableMode = kModeIdle;  // the program is closing
}

void Engine::endForExit() {
    t.roundAbort = true;
    t.tableMode = kModeIdle;
    host.roundStateChanged();
}

void Engine::resetGame() {
    t.tableMode = kModeIdle;
    resetTable();
    clearRound();
    host.roundStateChanged();
}

void Engine::playersConfirmed(int wongChoice) {
    t.roundAbort = true;
    t.wongSeat = 0;
    if (wongChoice >= 1 && wongChoice <= kSeats) {
        gs.seatType[wongChoice] = kSeatNone;
        t.wongSeat = static_cast<int16_t>(wongChoice);
    }
    display.showWongButton(t.wongSeat);
    if (t.tableMode == kModeGame) {
        t.tableMode = kModeReseating;
        resetTable();
        clearRound();
        t.tableMode = kModeGame;
    }
    host.roundStateChanged();
}

void Engine::bankrollSet(int p) {
    if (p < 1 || p > kSeats || t.tableMode != kModeGame) return;
    t.resultBase[p] += gs.bankroll[p] - t.currentBankroll[p];
    t.currentBankroll[p] = gs.bankroll[p];
    if (gs.seatType[p] != kSeatNone) display.showBankroll(p, true, t.currentBankroll[p]);
}

void Engine::wongIn() {
    const int p = t.wongSeat;
    if (p < 1 || p > kSeats) return;
    gs.seatType[p] = kSeatHuman;  // plays from the next round's bets
    display.showWongButton(0);
    display.showBankroll(p, true, t.currentBankroll[p]);
    if (gs.displayCount) showCountLabel(p, true);
    t.wongSeat = 0;
    host.roundStateChanged();
}

void Engine::recommendButton() {
    // While a move is under way its outcome is not known yet (a hit card is
    // checked for a bust after its pause; a wrong move's balloon still
    // shows): no advice until the move has ended.
    if (humanActing_) return;
    if (!betDialog_.visible && !(actionsShown_ && handInPlay())) return;
    windowOperation([&] { giveAdvice(); });
}

bool Engine::handInPlay() const {
    const int p = t.currentSeat, h = t.currentHand;
    return t.tableMode == kModeGame && p >= 1 && p <= kSeats && h >= 1 && h <= kMaxHands &&
           isHuman(p) && !t.seatDone[p] && t.handTotal[h][p] <= 21;
}

void Engine::playRound() {
    FlagScope armed(armed_, true);
    Arr1<int64_t, kSeats> handsBefore{};
    Arr1<float, kSeats> bankrollBefore{};
    try {
        clearRound();
        if (shuffleDue()) reshuffle();
        for (int p = 1; p <= kSeats; ++p) {
            t.roundStartCount[p] = t.runningCount[p];
            handsBefore[p] = t.handsPlayed[p];
            bankrollBefore[p] = t.currentBankroll[p];
        }
        takeBets();
        dealRound();
        t.bankrollTrail.roundSettled(t.currentBankroll);
        // The game's totals for the practice record: the human seats' part.
        ++gameTotals_.rounds;
        for (int p = 1; p <= kSeats; ++p)
            if (isHuman(p) && inRound(p)) {
                gameTotals_.hands += t.handsPlayed[p] - handsBefore[p];
                gameTotals_.bankrollChange += t.currentBankroll[p] - bankrollBefore[p];
            }
    } catch (const RoundEnded&) {
        abandonRound();
    }
    checkTableCards();
}

void Engine::checkTableCards() const {
#if defined(KORVO_SANITIZE)
    const std::string fault = tableCardsFault(t);
    if (!fault.empty()) {
        std::fprintf(stderr, "The table's cards are inconsistent after a round: %s\n",
                     fault.c_str());
        std::abort();
    }
#else
    assert(tableCardsFault(t).empty());
#endif
}

void Engine::takeBets() {
    for (int p = 1; p <= kSeats; ++p) {
        t.currentSeat = static_cast<int16_t>(p);
        t.betEntered = false;
        if (!inRound(p)) continue;
        if (isHuman(p)) {
            openBetDialog(p);
            waitFor([this] { return t.betEntered; });
            t.currentSeat = static_cast<int16_t>(p);
            showChip(ChipMove::Place, 1, t.bet[p]);
            if (gs.recordErrors) checkBet();
        } else {
            computerBet();
            showChip(ChipMove::Place, 1, t.bet[p]);
        }
    }
}

void Engine::dealRound() {
    buttons_.dbl = buttons_.split = false;
    for (int i = 1; i <= 2; ++i) {
        t.cardCount = static_cast<int16_t>(i);
        for (int p = 1; p <= kSeats; ++p) {
            if (!inRound(p)) continue;
            t.currentSeat = static_cast<int16_t>(p);
            t.currentHand = 1;
            t.cardCount = static_cast<int16_t>(i);
            const Card c = takeCard(p, 1, i);
            t.playerCards[i][1][p] = c.value;
            showPlayerCard(1, i, c);
            shuffleIfSpent();
            waitTenths(gs.delayDeal);
        }
        t.dealerCardCount = static_cast<int16_t>(i);
        const Card c = takeCard(0, 1, i);
        t.dealerCards[i] = c.value;
        showDealerCard(c);
        shuffleIfSpent();
        waitTenths(gs.delayDeal);
    }

    t.dealerUpCard = t.dealerCards[1];
    countHandForWash();
    for (int p = 1; p <= kSeats; ++p) {
        if (!inRound(p)) continue;
        ++t.handsPlayed[p];
        countHandForWash();
        t.currentSeat = static_cast<int16_t>(p);
        t.currentHand = 1;
        t.handTotal[1][p] = 0;
        t.softAces[p] = 0;
        for (int k = 1; k <= 2; ++k) {
            addToHand(t.playerCards[k][1][p]);
            normaliseHand();
        }
    }
    t.dealerTotal = 0;
    t.dealerSoftAces = 0;
    for (int k = 1; k <= 2; ++k) {
        addToDealer(t.dealerCards[k]);
        normaliseDealer();
    }

    const bool dealer21 = t.dealerTotal == 21;
    if (t.dealerUpCard == 10) {
        peekDown();
        peekResult(dealer21);
    }
    if (t.dealerUpCard == 11 && gs.insuranceOffered) {
        offerInsurance();
        peekDown();
        peekResult(dealer21);
        if (!dealer21) insuranceLost();
    }
    if (dealer21) {
        dealerBlackjack();
        return;
    }
    for (int p = 1; p <= kSeats; ++p) {
        if (!inRound(p) || t.handTotal[1][p] != 21) continue;
        t.currentSeat = static_cast<int16_t>(p);
        t.currentHand = 1;
        setHandResult(HandResult::Blackjack);
        revealHiddenCards();
        settleHand();
    }
    playSeats();
}

void Engine::playSeats() {
    display.pointerToDealer();
    for (int p = 1; p <= kSeats; ++p) {
        if (!inRound(p) || t.seatDone[p]) continue;
        t.currentSeat = static_cast<int16_t>(p);
        t.cardCount = 2;
        t.currentHand = 1;
        if (isHuman(p)) {
            enableActions();
            slidePointer(p);
            waitTenths(gs.delayPlay);
            revealHiddenCards();
            showHandTotal();
            waitFor([this, p] { return t.seatDone[p]; });
            hideActions();
        } else {
            slidePointer(p);
            waitTenths(gs.delayPlay);
            playComputerSeat();
        }
    }
    dealerPlay();
    widenDiscardPile(t.dealerCardCount);
}

// A round that ended early: its dialogs close and every card still on the
// table goes to the tray; nothing of it is settled.
void Engine::abandonRound() {
    dismissTutor();
    if (betDialog_.visible) {
        betDialog_.visible = false;
        host.closeBetDialog();
    }
    if (insuranceSeat_ != 0) {
        insuranceSeat_ = 0;
        host.closeInsuranceDialog();
    }
    if (actionsShown_) hideActions();
    for (int p = 1; p <= kSeats; ++p) {
        for (int h = 1; h <= kMaxHands; ++h) {
            collectCards(p, h);
            t.handTotal[h][p] = 0;
            t.doubleCard[h][p] = Card{};
        }
        t.hiddenCards[1][p] = t.hiddenCards[2][p] = Card{};
    }
    collectDealerCards();
    t.holeCard = Card{};
    host.roundStateChanged();
}

}  // namespace korvo
