/*
 * Turns a seat's risk figures into points to draw: ruin risk over bankroll, and bet units over
 * running count. riskCharts joins the two; each chart is computed separately and carries its own
 * reason when its main figure is missing.
 */
#include "core/simulator/riskcharts.h"

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

constexpr double kZ95 = 1.96;

}  // namespace

RuinChart ruinChart(const SeatRisk& r) {
    RuinChart c;
    c.seatBankroll = std::max(0.0, r.bankroll);
    if (!r.bankroll13_5.value) {
        c.reason = r.bankroll13_5.reason;
        return c;
    }
    // Both values are read unchecked, relying on their being set whenever bankroll13_5 has a
    // value.
    const double mu = *r.winPerRound.value, sigma = *r.sdPerRound.value;
    c.bankroll13_5 = *r.bankroll13_5.value;
    c.bankrollTo = 4 * c.bankroll13_5;
    // The seat's own bankroll stays on the chart.
    if (c.seatBankroll > c.bankrollTo) c.bankrollTo = c.seatBankroll * 1.05;
    // Without a positive bankroll there is no mark, and seatRisk stays empty.
    if (c.seatBankroll > 0) c.seatRisk = riskOfRuin(mu, sigma, c.seatBankroll);
    const std::optional<double> se = r.winPerRound.error;
    for (int i = 0; i < kRuinCurvePoints; ++i) {
        // Dividing by one less than the number of points puts the last on bankrollTo: up to 20000,
        // the 201 points lie 100 apart.
        const double b = c.bankrollTo * i / (kRuinCurvePoints - 1);
        c.curve.emplace_back(b, riskOfRuin(mu, sigma, b));
        if (se && *se > 0) {
            c.low.emplace_back(b, riskOfRuin(mu + kZ95 * *se, sigma, b));
            c.high.emplace_back(b, riskOfRuin(mu - kZ95 * *se, sigma, b));
        }
    }
    return c;
}

RampChart rampChart(const SeatRisk& r, const SimRiskInputs* in) {
    RampChart c;
    c.reason = r.bestRamp ? std::string() : r.bestRampReason;
    for (const int u : r.ramp.units) c.largestUnits = std::max(c.largestUnits, u);
    // The counts shown: those with rounds enough to tell their advantage,
    // and every count where the seat's ramp steps.
    int from = kRiskCountHigh + 1, to = kRiskCountLow - 1;
    // The range starts inverted, so the first count found sets both ends, and from > to afterwards
    // means none was found.
    if (in)
        for (int i = 0; i < kRiskCounts; ++i)
            if (in->counts[static_cast<size_t>(i)].rounds >= kMinCountRounds) {
                from = std::min(from, i + kRiskCountLow);
                to = std::max(to, i + kRiskCountLow);
            }
    for (int i = 0; i < kRampRows - 1; ++i) {
        const int limit = r.ramp.limit[static_cast<size_t>(i)];
        // A step lies between limit and limit + 1, and both must be on the chart.
        if (limit < kRiskCountLow || limit >= kRiskCountHigh) continue;
        if (r.ramp.units[static_cast<size_t>(i)] == r.ramp.units[static_cast<size_t>(i) + 1])
            continue;
        from = std::min(from, limit);
        to = std::max(to, limit + 1);
    }
    if (from > to) from = -5, to = 5;  // nothing to go by: around the count's start
    c.countFrom = from;
    c.countTo = to;
    for (int k = from; k <= to; ++k) {
        c.seat.emplace_back(k, r.ramp.unitsAt(k));
        if (r.bestRamp) c.best.emplace_back(k, r.bestRamp->unitsAt(k));
    }
    if (!in || !r.bestBets || !(r.bestScale > 0)) return c;
    for (int k = from; k <= to; ++k) {
        const auto& n = in->counts[static_cast<size_t>(k - kRiskCountLow)];
        if (n.rounds < kMinCountRounds) continue;
        const double rounds = static_cast<double>(n.rounds);
        // With mean 0.01, variance 1.25 and scale 500 the point is 500 * 0.01 / 1.25 = 4 units;
        // over a million rounds its error bar is about 0.88.
        const double mean = n.units / rounds;
        const double variance = n.squares / rounds - mean * mean;
        // Written as a negation so that a NaN is skipped too.
        if (!(variance > 0)) continue;
        // The advantage's standard error over the variance, scaled alike.
        const double se = std::sqrt(variance / rounds);
        c.kelly.push_back({k, r.bestScale * mean / variance, kZ95 * r.bestScale * se / variance});
    }
    return c;
}

RiskCharts riskCharts(const SeatRisk& r, const SimSeatDetail& d) {
    RiskCharts c;
    c.seat = r.seat;
    c.ruin = ruinChart(r);
    // Without per-count results the range comes from the ramp's steps alone and the kelly list
    // stays empty.
    c.ramp = rampChart(r, d.risk ? &*d.risk : nullptr);
    return c;
}

}  // namespace korvo
