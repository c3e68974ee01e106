/*
 * Builds one seat's chart data from the table's counters. The bars are filled the same way
 * whatever produced the counters; tableHoldsLastRun then decides whether error bars and the
 * bankroll line may come from the last run's detail, or the line from the game's trail.
 */
#include "core/stats/chartdata.h"

namespace korvo {

// The run is recognised by its figures: hands, wagered and won must equal the stored results for
// each seat listed there. One differing seat is enough to say no.
bool tableHoldsLastRun(const TableState& t, const SimulatorMemory& sim) {
    if (!sim.lastResults || t.tableMode != kModeSimulator) return false;
    for (const SimSeatResults& s : sim.lastResults->seats) {
        const int p = s.seat;
        if (t.handsPlayed[p] != s.handsPlayed || t.totalWagered[p] != s.totalWagered ||
            t.netWon[p] != s.netWon)
            return false;
    }
    return true;
}

SeatCharts seatCharts(const TableState& t, const GameSettings& gs, const SimulatorMemory& sim,
                      int p) {
    SeatCharts c;
    c.seat = p;
    if (p < 1 || p > kSeats) return c;

    // The shares are parts of the ranges' own sum: 30 of 120 hands gives 0.25. With no hands they
    // stay 0.
    int64_t allHands = 0;
    for (int r = 0; r < kCountRanges; ++r) allHands += t.countStats[1][r][p];
    for (int r = 0; r < kCountRanges; ++r) {
        RangeBar& bar = c.ranges[static_cast<size_t>(r)];
        const int64_t hands = t.countStats[1][r][p];
        const int64_t wagered = t.countStats[2][r][p];
        // Without a wager the rate stays empty, which differs from a rate of 0 for breaking even.
        if (wagered > 0)
            bar.winRate = static_cast<double>(t.countStats[3][r][p]) / static_cast<double>(wagered);
        if (allHands > 0) bar.share = static_cast<double>(hands) / static_cast<double>(allHands);
    }

    const bool simulated = tableHoldsLastRun(t, sim);
    // Points into sim.lastDetail, or is null when the run is not on the table or has no detail.
    const SimSeatDetail* detail = simulated && sim.lastDetail ? sim.lastDetail->seat(p) : nullptr;
    if (simulated) c.source = ChartSource::Simulation;
    if (detail) {
        for (int r = 0; r < kCountRanges; ++r) {
            RangeBar& bar = c.ranges[static_cast<size_t>(r)];
            const auto& se = detail->rangeError[static_cast<size_t>(r)];
            if (bar.winRate && se) bar.error95 = 1.96 * *se;
        }
        // The line starts at round 0 with the bankroll from the settings, ahead of the run's
        // samples.
        c.bankroll.emplace_back(0.0, gs.bankroll[p]);
        for (const auto& sample : detail->bankroll)
            c.bankroll.emplace_back(static_cast<double>(sample.rounds), sample.bankroll);
    } else if (!simulated && (t.tableMode == kModeGame || t.tableMode == kModeIdle)) {
        // The rounds the seat's statistics hold: from the start of the game,
        // or from its return to the table if it left in the middle.
        c.bankroll = t.bankrollTrail.seatTrail(p);
        if (!c.bankroll.empty()) c.source = ChartSource::Game;
    }
    return c;
}

}  // namespace korvo
