// Hand statistics and statistics by count range.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/engine.h"

namespace korvo {

namespace {

// Counters stop at their limit instead of wrapping over.
void addTo(int32_t& field, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(field) + amount;
    field = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Every int maps to an index from 0 to 13, so the result always fits the range dimension of
// countStats.
int countRange(int c) {
    if (c <= -10) return 0;
    // Adding 11 keeps the sum positive, so truncating division pairs neighbours: -9 gives 2 / 2 =
    // 1 and -8 gives 3 / 2 = 1.
    if (c <= 0) return (c + 11) / 2;   // -9,-8 -> 1 ... -1,0 -> 5
    if (c <= 4) return c + 5;          // 1 -> 6 ... 4 -> 9
    if (c <= 10) return (c + 15) / 2;  // 5,6 -> 10; 7,8 -> 11; 9,10 -> 12
    return 13;
}

// Settles one hand per call; currentSeat, bet and payoutFactor must already be set for it.
void Engine::recordStatistics() {
    const int p = t.currentSeat;
    const int64_t bet = t.bet[p];
    const float f = t.payoutFactor;
    int64_t wager = 0, win = 0;
    auto count = [&](int stat) { addTo(t.handStats[stat][p], 1); };
    if (f == 1.0f) {
        count(kWon), count(kWonSingle);
        wager = bet, win = bet;
    } else if (f == 1.5f) {
        count(kWon), count(kWonBlackjack);
        // In the default rounding mode halves go to the even number: a bet of 5 wins 7.5, stored
        // as 8, and a bet of 3 wins 4.5, stored as 4.
        wager = bet, win = static_cast<int64_t>(std::nearbyint(1.5 * static_cast<double>(bet)));
    } else if (f == 2.0f) {
        count(kWon), count(kWonDouble);
        wager = 2 * bet, win = 2 * bet;
    } else if (f == -0.5f) {
        count(kLost), count(kLostSurrender);
        wager = bet, win = -static_cast<int64_t>(std::nearbyint(0.5 * static_cast<double>(bet)));
    } else if (f == -1.0f) {
        count(kLost), count(kLostSingle);
        wager = bet, win = -bet;
    } else if (f == -2.0f) {
        count(kLost), count(kLostDouble);
        wager = 2 * bet, win = -2 * bet;
    } else {
        // Any other factor, such as the 0 set by clearRound, lands here; wager and win stay 0, but
        // the hand still counts in its range below.
        count(kPushed);
    }
    t.settledWager = static_cast<int32_t>(wager);
    t.settledWin = static_cast<int32_t>(win);
    addTo(t.totalWagered[p], wager);
    // Uses roundStartCount because a shuffle during the round resets runningCount.
    const int r = countRange(t.roundStartCount[p]);
    addTo(t.countStats[1][r][p], 1);
    addTo(t.countStats[2][r][p], wager);
    addTo(t.countStats[3][r][p], win);
}

}  // namespace korvo
