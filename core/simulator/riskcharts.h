// What the charts window draws of a seat's risk figures: the risk of ruin
// against the bankroll, and the seat's bet ramp against the best ramp by
// running count, each with the error the run leaves on it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/simulator/simdetail.h"
#include "core/simulator/simrisk.h"

namespace korvo {

// Points a curve is drawn with.
inline constexpr int kRuinCurvePoints = 201;

// The risk of ruin (a fraction) of a bankroll (dollars) played forever,
// from 0 to four times the bankroll for a 13.5% risk, and further when the
// seat's own bankroll lies beyond that so that its mark shows.
struct RuinChart {
    std::string reason;  // why there is no curve (then every list is empty)
    double bankrollTo = 0;
    std::vector<std::pair<double, double>> curve;
    // The 95% band from the error of the win per round: the risk at
    // mu + 1.96 SE (low) and at mu - 1.96 SE (high). Empty without an error.
    std::vector<std::pair<double, double>> low, high;
    double bankroll13_5 = 0;
    // The seat's bankroll and its risk, the mark on the curve.
    double seatBankroll = 0;
    std::optional<double> seatRisk;
};

// Units bet at each running count: the seat's ramp, the best ramp (as fitted
// into the ten bet rows), and the
// advantage over the variance at each count scaled as the best ramp was
// (its bets before rounding), with 95% error bars.
struct RampChart {
    std::string reason;                           // why there is no best ramp to show
    int countFrom = 0;                            // the running counts shown (the ends stand for
    int countTo = 0;                              // every count beyond them when at -30 or +30)
    int largestUnits = 1;                         // the seat's largest bet
    std::vector<std::pair<int, int>> seat, best;  // (count, units), every count shown
    struct Kelly {
        int count = 0;
        double units = 0, error95 = 0;
    };
    std::vector<Kelly> kelly;  // counts with rounds enough only
};

struct RiskCharts {
    int seat = 0;
    RuinChart ruin;
    RampChart ramp;
};

RuinChart ruinChart(const SeatRisk& r);
// `in`: the per-count results the seat's figures came from (none: no chart).
RampChart rampChart(const SeatRisk& r, const SimRiskInputs* in);
RiskCharts riskCharts(const SeatRisk& r, const SimSeatDetail& d);

}  // namespace korvo
