// The risk charts' series: the risk of ruin by bankroll with its band and
// the seat's mark, and the ramps by running count with the scaled
// advantage and its error, all from the figures the panel shows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/simulator/riskcharts.h"

using namespace korvo;

namespace {

// A seat that won mu (SE 0.07) with SD sigma a round; unit rounds at each
// count win 0.4% a count with variance 1.3, `rounds` of them, except
// `thin` rounds beyond +-`played`.
SimSeatDetail seatDetail(double mu, double sigma, int64_t rounds = 20000, int played = 30,
                         int64_t thin = 0) {
    SimSeatDetail d;
    d.seat = 2;
    d.handsPlayed = 1000000;
    d.meanPerRound = mu;
    d.sdPerRound = sigma;
    SimRiskInputs r;
    r.meanError = 0.07;
    for (int c = kRiskCountLow; c <= kRiskCountHigh; ++c) {
        const double m = 0.004 * c;
        const int64_t n = std::abs(c) <= played ? rounds : thin;
        r.counts[static_cast<size_t>(c - kRiskCountLow)] = {n, m * static_cast<double>(n),
                                                            (1.3 + m * m) * static_cast<double>(n)};
    }
    d.risk = r;
    return d;
}

SeatRamp shippedRamp(double bankroll = 1000) {
    SeatRamp s;
    s.ramp.limit = {-3, -2, -1, 0, 1, 2, 3, 99, 99, 99};
    s.ramp.units = {1, 2, 4, 6, 8, 10, 12, 12, 12, 12};
    s.unitDollars = 10;
    s.bankroll = bankroll;
    return s;
}

}  // namespace

TEST(RiskCharts, RuinRunsFromNoBankrollToFourTimesThe13_5PercentOne) {
    // mu = $0.32681, sigma = $68.94: the 13.5% bankroll is
    // 68.94^2 x 2.00248 / 0.65362 = $14,561.
    const SimSeatDetail d = seatDetail(0.32681, 68.94);
    const SeatRisk r = seatRisk(d, shippedRamp(), RiskSettings{});
    const RuinChart c = riskCharts(r, d).ruin;
    ASSERT_TRUE(c.reason.empty());
    EXPECT_NEAR(c.bankroll13_5, 14561, 1);
    EXPECT_DOUBLE_EQ(c.bankrollTo, 4 * c.bankroll13_5);
    ASSERT_EQ(c.curve.size(), static_cast<size_t>(kRuinCurvePoints));
    EXPECT_EQ(c.curve.front(), (std::pair<double, double>{0, 1}));
    EXPECT_DOUBLE_EQ(c.curve.back().first, c.bankrollTo);
    EXPECT_NEAR(c.curve.back().second, std::pow(0.135, 4), 1e-9);
    EXPECT_NEAR(c.curve[kRuinCurvePoints / 4].second, 0.135, 1e-9);
    // The band: the risk at mu +- 1.96 x $0.07, either side of the curve.
    ASSERT_EQ(c.low.size(), c.curve.size());
    ASSERT_EQ(c.high.size(), c.curve.size());
    const double b = c.curve[50].first;
    EXPECT_NEAR(c.low[50].second, riskOfRuin(0.32681 + 1.96 * 0.07, 68.94, b), 1e-12);
    EXPECT_NEAR(c.high[50].second, riskOfRuin(0.32681 - 1.96 * 0.07, 68.94, b), 1e-12);
    for (size_t i = 1; i < c.curve.size(); ++i) {
        EXPECT_LT(c.low[i].second, c.curve[i].second);
        EXPECT_GT(c.high[i].second, c.curve[i].second);
        EXPECT_LT(c.curve[i].second, c.curve[i - 1].second);
    }
    // The seat's $1,000 on the curve, as the panel gives it.
    EXPECT_EQ(c.seatBankroll, 1000);
    ASSERT_TRUE(c.seatRisk);
    EXPECT_DOUBLE_EQ(*c.seatRisk, *r.riskOfRuin.value);

    // A bankroll beyond four times stays on the chart.
    const RuinChart far = riskCharts(seatRisk(d, shippedRamp(80000), RiskSettings{}), d).ruin;
    EXPECT_DOUBLE_EQ(far.bankrollTo, 84000);
    EXPECT_NEAR(*far.seatRisk, riskOfRuin(0.32681, 68.94, 80000), 1e-15);
}

TEST(RiskCharts, NoCurveWhereTheGameDoesNotWinAndNoBandWithoutAnError) {
    for (const double mu : {0.0, -0.4}) {
        const SimSeatDetail d = seatDetail(mu, 40);
        const RuinChart c = riskCharts(seatRisk(d, shippedRamp(), RiskSettings{}), d).ruin;
        EXPECT_TRUE(c.curve.empty());
        EXPECT_TRUE(c.low.empty());
        EXPECT_FALSE(c.seatRisk);
        EXPECT_NE(c.reason.find("does not win"), std::string::npos) << c.reason;
    }
    SimSeatDetail d = seatDetail(0.3, 40);
    d.risk->meanError.reset();
    const RuinChart c = riskCharts(seatRisk(d, shippedRamp(), RiskSettings{}), d).ruin;
    EXPECT_EQ(c.curve.size(), static_cast<size_t>(kRuinCurvePoints));
    EXPECT_TRUE(c.low.empty());
    EXPECT_TRUE(c.high.empty());
}

TEST(RiskCharts, RampsByCountWithTheScaledAdvantageAndItsError) {
    // Counts from -12 to +12 well played, the others barely.
    const SimSeatDetail d = seatDetail(0.3, 40, 20000, 12, 50);
    const SeatRisk r = seatRisk(d, shippedRamp(), RiskSettings{});
    ASSERT_TRUE(r.bestRamp);
    ASSERT_GT(r.bestScale, 0);
    const RampChart c = riskCharts(r, d).ramp;
    EXPECT_TRUE(c.reason.empty());
    EXPECT_EQ(c.countFrom, -12);
    EXPECT_EQ(c.countTo, 12);
    EXPECT_EQ(c.largestUnits, 12);
    ASSERT_EQ(c.seat.size(), 25u);
    ASSERT_EQ(c.best.size(), 25u);
    for (size_t i = 0; i < c.seat.size(); ++i) {
        const int count = -12 + static_cast<int>(i);
        EXPECT_EQ(c.seat[i], (std::pair<int, int>{count, shippedRamp().ramp.unitsAt(count)}));
        EXPECT_EQ(c.best[i], (std::pair<int, int>{count, r.bestRamp->unitsAt(count)}));
    }
    // Every well played count: scale x m / v, and 1.96 x scale x sqrt(v / n) / v.
    ASSERT_EQ(c.kelly.size(), 25u);
    for (const RampChart::Kelly& k : c.kelly) {
        const double m = 0.004 * k.count, v = 1.3;
        EXPECT_NEAR(k.units, r.bestScale * m / v, 1e-9) << k.count;
        EXPECT_NEAR(k.error95, 1.96 * r.bestScale * std::sqrt(v / 20000) / v, 1e-9) << k.count;
        // Rounded into the seat's bets, it is the best bet at that count
        // (the ten rows of this ramp hold every step).
        const long bet = std::clamp(std::lround(k.units), 1L, 12L);
        EXPECT_EQ(bet, (*r.bestBets)[static_cast<size_t>(k.count - kRiskCountLow)]) << k.count;
    }

    // A ramp that steps beyond the well played counts widens the chart.
    SeatRamp wide = shippedRamp();
    wide.ramp.limit = {-20, -2, -1, 0, 1, 2, 15, 99, 99, 99};
    wide.ramp.units = {1, 2, 4, 6, 8, 10, 11, 12, 12, 12};
    const RampChart w = riskCharts(seatRisk(d, wide, RiskSettings{}), d).ramp;
    EXPECT_EQ(w.countFrom, -20);
    EXPECT_EQ(w.countTo, 16);
    EXPECT_EQ(w.kelly.size(), 25u);  // still only where the advantage is known
}

TEST(RiskCharts, WithoutABestRampTheSeatsRampStandsAlone) {
    const SimSeatDetail d = seatDetail(0.3, 40, 999);  // too few rounds at every count
    const SeatRisk r = seatRisk(d, shippedRamp(), RiskSettings{});
    const RampChart c = riskCharts(r, d).ramp;
    EXPECT_NE(c.reason.find("too few rounds"), std::string::npos) << c.reason;
    EXPECT_EQ(c.countFrom, -3);  // where the seat's ramp steps
    EXPECT_EQ(c.countTo, 3);
    EXPECT_EQ(c.seat.size(), 7u);
    EXPECT_TRUE(c.best.empty());
    EXPECT_TRUE(c.kelly.empty());
}
