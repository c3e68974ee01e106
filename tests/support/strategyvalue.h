// The strategy value of a seat (money won / money wagered, as the simulator
// window shows it) measured with the simulation library, with its standard
// error from batch means. Used by the slow check of the shipped set-up and
// by bench/korvosim_value.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "simlib/simengine.h"
#include "simlib/siminput.h"

namespace korvosim::test {

struct ValueEstimate {
    double value = 0;          // won / wagered, insurance included in the won
    double standardError = 0;  // of `value`
    double averageBet = 0;     // the round's first bet, in units
    int64_t hands = 0, rounds = 0, batches = 0;
};

// Plays rounds of `s` from `seed` until `seat` has settled at least `hands`
// hands, in batches of `batchRounds` whole rounds. Each batch gives the money
// won (the change of the bankroll, so insurance counts) and wagered; the
// value is their ratio over the whole run, and its standard error is that of
// a ratio estimator over the batches:
//   SE = sqrt(n / (n - 1) x sum((won_i - value x wagered_i)^2)) / sum(wagered_i).
// Batches far longer than a shoe (and than the hands between two washes of
// the casino shuffle) are close to independent, so the error is honest even
// though the rounds of one shoe are not.
inline ValueEstimate measureStrategyValue(const SimSettings& s, int seat, uint64_t seed,
                                          int64_t hands, int64_t batchRounds = 10000) {
    auto e = std::make_unique<SimEngine>();
    e->start(s, seed);
    const SimSeat& st = e->seat[seat];
    const double unit = s.betUnit[seat];
    std::vector<double> won, wagered;
    double lastBankroll = st.currentBankroll, lastWagered = 0, units = 0;
    ValueEstimate r;
    while (st.handsPlayed < hands) {
        for (int64_t i = 0; i < batchRounds; ++i) {
            e->simRound();
            units += st.bet / unit;
        }
        r.rounds += batchRounds;
        e->finishStats();
        won.push_back(st.currentBankroll - lastBankroll);
        wagered.push_back(static_cast<double>(st.totalWagered) - lastWagered);
        lastBankroll = st.currentBankroll;
        lastWagered = static_cast<double>(st.totalWagered);
    }
    r.hands = st.handsPlayed;
    r.batches = static_cast<int64_t>(won.size());
    r.averageBet = units / static_cast<double>(r.rounds);
    double sumWon = 0, sumWagered = 0;
    for (size_t i = 0; i < won.size(); ++i) sumWon += won[i], sumWagered += wagered[i];
    r.value = sumWon / sumWagered;
    double squares = 0;
    for (size_t i = 0; i < won.size(); ++i) {
        const double residual = won[i] - r.value * wagered[i];
        squares += residual * residual;
    }
    const double n = static_cast<double>(r.batches);
    r.standardError = n > 1 ? std::sqrt(n / (n - 1) * squares) / sumWagered : 0;
    return r;
}

}  // namespace korvosim::test
