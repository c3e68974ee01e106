#include "core/engine/engine.h"

namespace korvo {

void Engine::zeroSeatStatistics(int p) {
    for (auto& row : t.handStats) row[p] = 0;
    for (auto& s : t.countStats)
        for (auto& r : s) r[p] = 0;
    for (int h = 1; h <= kMaxHands; ++h) t.handTotal[h][p] = 0;
    t.handsPlayed[p] = 0;
    t.totalWagered[p] = 0;
    t.netWon[p] = 0;
    t.bettingErrors[p] = 0;
    t.playingErrors[p] = 0;
    t.errorLog[p].clear();
}

// Bankroll and count labels of every seat: shown for occupied seats, the
// count only when the seat bets by count and counts are displayed.
void Engine::showSeatLabels(bool current) {
    for (int p = 1; p <= kSeats; ++p) {
        const bool occupied = gs.seatType[p] != kSeatNone;
        const float money = current ? t.currentBankroll[p] : gs.bankroll[p];
        const int count = current ? t.runningCount[p] : sm.initialRunningCount[p];
        display.showBankroll(p, occupied, money);
        // A seat waiting to Wong In watches the count to know when to join.
        t.countShown[p] = gs.displayCount && (occupied ? gs.countBet[p] != 0 : p == t.wongSeat);
        display.showCount(p, t.countShown[p], count);
    }
}

void Engine::resetTable() {
    switch (t.tableMode) {
        case kModeIdle:
            closeBetDialog();
            host.closeDrills();
            hideActions();
            display.showDiscardPile(false);
            for (int p = 1; p <= kSeats; ++p) {
                display.showBankroll(p, false, t.currentBankroll[p]);
                showCountLabel(p, false);
            }
            break;
        case kModeGame:
            t.handsSinceWash = 0;
            t.discardSize = gs.shuffleType == 1 ? static_cast<int16_t>(gs.decks * 52) : 0;
            for (int p = 1; p <= kSeats; ++p) {
                zeroSeatStatistics(p);
                t.currentBankroll[p] = gs.bankroll[p];
                t.resultBase[p] = gs.bankroll[p];
            }
            t.bankrollTrail.reset(t.currentBankroll);
            showSeatLabels(false);
            break;
        case kModeReseating:
            // A seat that left starts anew: statistics, results and chart.
            for (int p = 1; p <= kSeats; ++p)
                if (gs.seatType[p] == kSeatNone) {
                    zeroSeatStatistics(p);
                    t.resultBase[p] = t.currentBankroll[p];
                    t.bankrollTrail.restartSeat(p, t.currentBankroll[p]);
                }
            showSeatLabels(true);
            break;
        default:  // a drill or the simulator window takes the table
            closeBetDialog();
            hideActions();
            display.showDiscardPile(false);
            for (int p = 1; p <= kSeats; ++p) {
                display.showBankroll(p, false, t.currentBankroll[p]);
                showCountLabel(p, false);
                zeroSeatStatistics(p);
            }
            break;
    }
}

void Engine::enterTableMode(TableMode mode) {
    t.tableMode = mode;
}

void Engine::takeTable(TableMode mode) {
    t.tableMode = mode;
    resetTable();
    clearRound();
}

void Engine::takeTableForSimulator() {
    // As a new game would: bankrolls from the settings; then the simulator's
    // own mode, which zeroes every seat's statistics.
    takeTable(kModeGame);
    t.tableMode = kModeSimulator;
    resetTable();
}

void Engine::replaceStatistics(const std::function<void(TableState&)>& store) {
    store(t);
}

void Engine::clearRound() {
    hideActions();
    // Between rounds the tutor's balloon stays for the player to read; a
    // game that ends takes it away.
    if (t.tableMode != kModeGame) dismissTutor();
    display.clearTableDisplay();
    pointerShown_ = false;
    // Face-down cards of a round that did not finish are forgotten with it.
    t.hiddenCards = {};
    if (t.tableMode != kModeGame) return;
    t.currentHand = 1;
    t.payoutFactor = 0;
    t.seatsInPlay = 0;
    for (int p = 1; p <= kSeats; ++p) {
        const bool occupied = gs.seatType[p] != kSeatNone;
        t.softAces[p] = 0;
        t.handCount[p] = occupied ? 1 : 0;
        t.seatDone[p] = false;
        t.hasSplit[p] = false;
        t.insuranceBet[p] = 0;
        for (int h = 1; h <= kMaxHands; ++h) t.doubled[h][p] = false;
        if (occupied) ++t.seatsInPlay;
    }
    t.dealerSoftAces = 0;
    t.dealerResultText.clear();
    t.handResultText.clear();
}

void Engine::resetRunningCounts() {
    for (int p = 1; p <= kSeats; ++p) t.runningCount[p] = sm.initialRunningCount[p];
}

}  // namespace korvo
