// What the charts window draws for a seat: the win rate of each count range
// (with its 95% error after a simulation), the share of hands in each
// range, and the bankroll over the simulation or over the rounds played.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/tablestate.h"
#include "core/settings/settings.h"
#include "core/simulator/simsession.h"

namespace korvo {

struct RangeBar {
    std::optional<double> winRate;  // won / wagered; none when nothing was wagered
    std::optional<double> error95;  // 1.96 standard errors, after a simulation
    double share = 0;               // the range's part of all hands, 0..1
};

enum class ChartSource { None, Game, Simulation };

struct SeatCharts {
    int seat = 0;
    ChartSource source = ChartSource::None;
    std::array<RangeBar, kCountRanges> ranges{};
    // (rounds played, bankroll) from the start of the game or the run.
    std::vector<std::pair<double, double>> bankroll;
};

// Whether the table still holds the statistics of the simulator's last run
// (no game, drill or new opening has replaced them since).
bool tableHoldsLastRun(const TableState& t, const SimulatorMemory& sim);

// The charts of seat p (1..3).
SeatCharts seatCharts(const TableState& t, const GameSettings& gs, const SimulatorMemory& sim,
                      int p);

}  // namespace korvo
