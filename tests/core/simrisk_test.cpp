// The risk figures: the formulas against figures worked out by hand, the
// best ramp's rules, and a dash with a reason wherever a figure cannot be
// had.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/simulator/simrisk.h"

using namespace korvo;

namespace {

// Per-count results whose unit round wins `edge(count)` with variance 1.3:
// n rounds, sum n m, sum of squares n (v + m^2).
std::array<SimRiskInputs::Count, kRiskCounts> countsWith(double (*edge)(int), int64_t n) {
    std::array<SimRiskInputs::Count, kRiskCounts> counts{};
    for (int c = 0; c < kRiskCounts; ++c) {
        const double m = edge(c + kRiskCountLow);
        counts[static_cast<size_t>(c)] = {n, m * static_cast<double>(n),
                                          (1.3 + m * m) * static_cast<double>(n)};
    }
    return counts;
}

SimSeatDetail seatDetail(double mu, double sigma) {
    SimSeatDetail d;
    d.seat = 1;
    d.handsPlayed = 1000000;
    d.value = 0.01;
    d.valueError = 0.001;
    d.meanPerRound = mu;
    d.sdPerRound = sigma;
    SimRiskInputs r;
    r.meanError = 0.07;
    r.flatMean = -0.0077;
    r.flatError = 0.0006;
    r.flatSd = 1.15;
    r.tripRounds = 1000;
    r.trips = 1000;
    r.tripsBroke = 87;
    r.tripBankroll = 1000;
    r.counts = countsWith([](int c) { return 0.004 * c; }, 20000);
    d.risk = r;
    return d;
}

SeatRamp shippedRamp() {
    SeatRamp s;
    s.ramp.limit = {-3, -2, -1, 0, 1, 2, 3, 99, 99, 99};
    s.ramp.units = {1, 2, 4, 6, 8, 10, 12, 12, 12, 12};
    s.unitDollars = 10;
    s.bankroll = 1000;
    return s;
}

}  // namespace

TEST(SimRisk, FormulasGiveTheFiguresWorkedOutByHand) {
    // mu = $0.32681, sigma = $68.94 a round.
    const double mu = 0.32681, sigma = 68.94;
    EXPECT_NEAR(bankrollForRisk(mu, sigma, 0.05), 21783.13, 0.01);
    EXPECT_NEAR(bankrollForRisk(mu, sigma, 0.135), 14560.81, 0.01);           // ln 0.135 = -2.00248
    EXPECT_NEAR(bankrollForRisk(mu, sigma, std::exp(-2.0)), 14542.77, 0.01);  // sigma^2 / mu
    EXPECT_NEAR(bankrollForRisk(mu, sigma, 0.01), 33485.97, 0.01);
    EXPECT_NEAR(riskOfRuin(mu, sigma, 1000), 0.871512, 1e-6);
    EXPECT_EQ(riskOfRuin(0, sigma, 1000), 1);
    EXPECT_EQ(riskOfRuin(-0.5, sigma, 1000), 1);
    // First passage within 1,000 rounds: Phi(-0.60868) + 0.87151 Phi(-0.30889).
    EXPECT_NEAR(tripRisk(mu, sigma, 1000, 1000), 0.601469, 1e-6);
    // No drift: twice the chance of ending below, 2 Phi(-B / (sigma sqrt T)).
    EXPECT_NEAR(tripRisk(0, sigma, 1000, 1000), 0.646450, 1e-6);
    // A trip without end is the risk of ruin.
    EXPECT_NEAR(tripRisk(mu, sigma, 1000, 1e9), riskOfRuin(mu, sigma, 1000), 1e-9);
    // A drift against the player: exp(2|mu|B/sigma^2) overflows alone.
    const double lossy = tripRisk(-5, 10, 1e6, 10);
    EXPECT_TRUE(std::isfinite(lossy));
    EXPECT_NEAR(lossy, 0, 1e-12);
    EXPECT_NEAR(tripRisk(-5, 10, 100, 1e6), 1, 1e-12);

    // SCORE is DI^2: the ramp scaled to a $10,000 bankroll at 13.5% (e^-2)
    // wins DI^2 dollars per 100 rounds.
    const double k = 10000 * mu / (sigma * sigma);
    EXPECT_NEAR(bankrollForRisk(k * mu, k * sigma, std::exp(-2.0)), 10000, 1e-6);
    const SeatRisk r = seatRisk(seatDetail(mu, sigma), shippedRamp(), RiskSettings{});
    EXPECT_NEAR(*r.di.value, 4.740499, 1e-6);
    EXPECT_NEAR(*r.score.value, 22.47233, 1e-5);
    EXPECT_NEAR(*r.score.value, 100 * k * mu, 1e-9);
    EXPECT_NEAR(*r.winPerHour.value, 32.681, 1e-9);
    EXPECT_NEAR(*r.sdPerHour.value, 689.4, 1e-9);
    EXPECT_NEAR(*r.n0.value, (sigma / mu) * (sigma / mu), 1e-6);
    EXPECT_NEAR(*r.bankroll5.value, 21783.13, 0.01);
    EXPECT_NEAR(*r.bankrollTarget.value, 33485.97, 0.01);  // 1% by default
    // 10 hours of 100 rounds: the plain formula; looked at round by round
    // the risk is a little lower.
    EXPECT_NEAR(*r.tripRiskContinuous.value, 0.601469, 1e-6);
    EXPECT_LT(*r.tripRisk.value, *r.tripRiskContinuous.value);
    EXPECT_NEAR(*r.ruinSimulated.value, 0.087, 1e-12);
    EXPECT_NEAR(*r.ruinSimulated.error, std::sqrt(0.087 * 0.913 / 1000), 1e-12);
    EXPECT_NEAR(*r.flatEdge.value, -0.0077, 1e-12);
    EXPECT_NEAR(*r.flatEdge.error, 0.0006, 1e-12);
    EXPECT_NEAR(*r.winPerRound.error, 0.07, 1e-12);

    const auto lines = seatRiskLines(r);
    EXPECT_EQ(lines[0], "Win per round $0.33 \xC2\xB1 $0.07 (0.033 units)");
    EXPECT_EQ(lines[8], "Bankroll for 5% risk $21,783");
    EXPECT_EQ(lines[12], "Ruin simulated 8.70% \xC2\xB1 0.89% (87 of 1,000 trips of 1,000 rounds)");
}

TEST(SimRisk, TheTripRiskIsLookedAtRoundByRound) {
    // The floor moves out by beta x s, beta = -zeta(1/2) / sqrt(2 pi) =
    // 0.58260, s the size-biased SD of a round, sum n s_c^3 / sum n s_c^2.
    // $10 units; the seat bets 1 unit up to a count of 0, `high` above.
    struct Block {
        int count;
        int64_t rounds;
        double unitMean, unitVariance;
    };
    struct Case {
        const char* name;
        std::vector<Block> counts;  // none: a detail file without them
        int high;
        double mu, sigma, bankroll, hours;
        double step, risk, continuous;
    };
    const Case cases[] = {
        // One count, +2 at 4 units, unit SD 1.1: s = 10 x 4 x 1.1 = $44 = sigma,
        // mu = 40 x 0.01 = $0.40. Floor 1,000 + 0.5826 x 44 = 1,025.634:
        // Phi(-1.024603) + 0.654544 Phi(-0.449643) against the plain
        // Phi(-1.006179) + 0.661515 Phi(-0.431220).
        {"one count", {{2, 1000, 0.01, 1.21}}, 4, 0.4, 44, 1000, 10, 44, 0.366474, 0.377551},
        // Count 0 at 1 unit (3,000 rounds, -0.5%, SD 1) and +4 at 8 units
        // (1,000 rounds, 2%, SD 1.2): s_c = $10 and $96, s = (3,000 x 10^3 +
        // 1,000 x 96^3) / (3,000 x 10^2 + 1,000 x 96^2) = $93.2888, while
        // sigma = $48.7802 and mu = $0.3625. Floor 1,054.350:
        // Phi(-0.918502) + 0.725246 Phi(-0.448506); plain
        // Phi(-0.883268) + 0.737356 Phi(-0.413272).
        {"two counts",
         {{0, 3000, -0.005, 1.0}, {4, 1000, 0.02, 1.44}},
         8,
         0.3625,
         48.78022620642508,
         1000,
         10,
         93.28877679697352,
         0.416257,
         0.439028},
        // The same at $5,000 for 100 hours: floor 5,054.350,
        // Phi(-1.779276) + 0.214385 Phi(-0.293018); plain
        // Phi(-1.768134) + 0.217965 Phi(-0.281877).
        {"two counts, long trip",
         {{0, 3000, -0.005, 1.0}, {4, 1000, 0.02, 1.44}},
         8,
         0.3625,
         48.78022620642508,
         5000,
         100,
         93.28877679697352,
         0.120083,
         0.123312},
        // Without per-count results the step is the SD per round.
        {"no per-count results", {}, 8, 0.4, 44, 1000, 10, 44, 0.366474, 0.377551},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSeatDetail d = seatDetail(c.mu, c.sigma);
        if (c.counts.empty()) {
            d.risk.reset();
        } else {
            d.risk->counts = {};
            for (const Block& b : c.counts) {
                const double n = static_cast<double>(b.rounds);
                d.risk->counts[static_cast<size_t>(b.count - kRiskCountLow)] = {
                    b.rounds, n * b.unitMean, n * (b.unitVariance + b.unitMean * b.unitMean)};
            }
        }
        SeatRamp seat;
        seat.ramp.limit = {0, 99, 99, 99, 99, 99, 99, 99, 99, 99};
        seat.ramp.units = {1,      c.high, c.high, c.high, c.high,
                           c.high, c.high, c.high, c.high, c.high};
        seat.unitDollars = 10;
        seat.bankroll = c.bankroll;
        RiskSettings settings;
        settings.tripHours = c.hours;
        EXPECT_NEAR(roundStepSd(d, seat), c.step, 1e-9);
        const SeatRisk r = seatRisk(d, seat, settings);
        ASSERT_TRUE(r.tripRisk.value && r.tripRiskContinuous.value);
        EXPECT_NEAR(*r.tripRisk.value, c.risk, 1e-6);
        EXPECT_NEAR(*r.tripRiskContinuous.value, c.continuous, 1e-6);
        EXPECT_NEAR(*r.tripRiskContinuous.value, tripRisk(c.mu, c.sigma, c.bankroll, 100 * c.hours),
                    1e-12);
        // The report's line gives the round-by-round figure and, in
        // brackets, the plain one.
        const std::string hours = c.hours == 10 ? "10" : "100";
        EXPECT_EQ(seatRiskLines(r)[11], "Risk within " + hours + " hours " +
                                            percentText(c.risk, 2) + " (" +
                                            percentText(c.continuous, 2) +
                                            " by the plain formula, which watches the "
                                            "bankroll without pause)");
    }
}

TEST(SimRisk, FiguresThatCannotBeHadAreDashesWithAReason) {
    struct Case {
        const char* name;
        double mu, sigma, bankroll;
        int64_t trips;
        bool layoutOne;
    };
    for (const Case c :
         {Case{"losing game", -0.2, 25, 1000, 1000, false},
          Case{"even game", 0, 25, 1000, 1000, false}, Case{"no bankroll", 0.3, 25, 0, 1000, false},
          Case{"short run", 0.3, 25, 1000, 99, false},
          Case{"old file", 0.3, 25, 1000, 1000, true}}) {
        SCOPED_TRACE(c.name);
        SimSeatDetail d = seatDetail(c.mu, c.sigma);
        d.risk->trips = c.trips;
        d.risk->tripsBroke = std::min<int64_t>(c.trips, 5);
        if (c.layoutOne) d.risk.reset();
        SeatRamp seat = shippedRamp();
        seat.bankroll = c.bankroll;
        const SeatRisk r = seatRisk(d, seat, RiskSettings{});
        for (const Figure* f :
             {&r.winPerRound, &r.sdPerRound, &r.n0, &r.di, &r.score, &r.riskOfRuin, &r.bankroll5,
              &r.bankroll13_5, &r.bankrollTarget, &r.tripRisk, &r.tripRiskContinuous,
              &r.ruinSimulated, &r.flatEdge}) {
            if (f->value) {
                EXPECT_TRUE(std::isfinite(*f->value));
            } else {
                EXPECT_FALSE(f->reason.empty());
            }
        }
        for (const Figure* f : {&r.bankroll5, &r.bankroll13_5, &r.bankrollTarget})
            if (f->value) {
                EXPECT_GT(*f->value, 0);
            }
        if (c.mu <= 0) {
            EXPECT_FALSE(r.bankroll5.value);
            EXPECT_FALSE(r.score.value);
            EXPECT_FALSE(r.n0.value);           // as the error figures show it
            EXPECT_EQ(*r.riskOfRuin.value, 1);  // said in words
            EXPECT_NE(r.riskOfRuin.reason.find("certain"), std::string::npos);
        }
        if (c.bankroll == 0) {
            EXPECT_FALSE(r.riskOfRuin.value);
            EXPECT_FALSE(r.tripRisk.value);
            EXPECT_FALSE(r.tripRiskContinuous.value);
        }
        if (c.trips == 99) {
            EXPECT_NE(r.ruinSimulated.reason.find("too short"), std::string::npos);
        }
        if (c.layoutOne) {
            EXPECT_FALSE(r.ruinSimulated.value);
            EXPECT_FALSE(r.flatEdge.value);
            EXPECT_FALSE(r.bestRamp);
            EXPECT_FALSE(r.bestRampReason.empty());
        }
        for (const std::string& l : seatRiskLines(r)) {
            EXPECT_EQ(l.find("nan"), std::string::npos) << l;
            EXPECT_EQ(l.find("inf"), std::string::npos) << l;
        }
    }
}

TEST(SimRisk, TheBestRampIsKellyProportionalAndFitsTenRows) {
    // Advantage 0.4% a count above 0, variance 1.3: bets rise with the
    // count, the largest 12 units, one unit at 0 and below; of the scales
    // that reach 12 units the one with the best SCORE, so never worse than
    // the plain proportion (12 x count / 30).
    const auto counts = countsWith([](int c) { return 0.004 * c; }, 20000);
    const auto bets = kellyBets(counts, 1, 12);
    ASSERT_TRUE(bets);
    const auto at = [&](int count) { return (*bets)[static_cast<size_t>(count - kRiskCountLow)]; };
    EXPECT_EQ(at(-30), 1);
    EXPECT_EQ(at(0), 1);
    EXPECT_EQ(at(1), 1);
    EXPECT_EQ(at(30), 12);
    for (int c = kRiskCountLow + 1; c <= kRiskCountHigh; ++c) EXPECT_GE(at(c), at(c - 1)) << c;
    const auto scoreOf = [&](const auto& unitsAt) {
        double n = 0, won = 0, sq = 0;
        for (int c = kRiskCountLow; c <= kRiskCountHigh; ++c) {
            const auto& k = counts[static_cast<size_t>(c - kRiskCountLow)];
            const double b = unitsAt(c);
            n += static_cast<double>(k.rounds);
            won += b * k.units;
            sq += b * b * k.squares;
        }
        const double mu = won / n;
        return mu * mu / (sq / n - mu * mu);
    };
    const double chosenScore = scoreOf([&](int c) { return at(c); });
    const double plainScore = scoreOf(
        [](int c) { return c <= 0 ? 1.0 : std::clamp(std::round(12.0 * c / 30), 1.0, 12.0); });
    EXPECT_GE(chosenScore, plainScore);
    EXPECT_LT(chosenScore, plainScore * 1.1);  // rounding is all that differs

    // Twelve different bets: merged into ten rows, limits rising, the last
    // row open above.
    const BetRamp ramp = fitRamp(*bets, counts);
    for (int i = 1; i < kRampRows; ++i) {
        EXPECT_GE(ramp.limit[static_cast<size_t>(i)], ramp.limit[static_cast<size_t>(i - 1)]);
        EXPECT_GE(ramp.units[static_cast<size_t>(i)], ramp.units[static_cast<size_t>(i - 1)]);
    }
    EXPECT_EQ(ramp.limit[9], 99);
    EXPECT_EQ(ramp.units[9], 12);
    EXPECT_EQ(ramp.units[0], 1);
    int moved = 0;
    for (int c = kRiskCountLow; c <= kRiskCountHigh; ++c) moved += ramp.unitsAt(c) != at(c);
    EXPECT_LE(moved, 10);  // the merges move few counts

    // Few bets: equal neighbours merge, unused rows repeat the last.
    const auto few = countsWith([](int c) { return c >= 5 ? 0.05 : -0.01; }, 20000);
    const BetRamp two = fitRamp(*kellyBets(few, 1, 8), few);
    EXPECT_EQ(two.limit, (std::array<int, 10>{4, 99, 99, 99, 99, 99, 99, 99, 99, 99}));
    EXPECT_EQ(two.units, (std::array<int, 10>{1, 8, 8, 8, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(rampText(two), "+4:1 above:8");

    // Noise that falls is pooled with its neighbour instead of zigzagging,
    // and counts with too few rounds take their neighbours' bets.
    auto noisy = countsWith([](int c) { return 0.004 * c; }, 20000);
    auto& dip = noisy[static_cast<size_t>(20 - kRiskCountLow)];
    dip.units = -0.01 * static_cast<double>(dip.rounds);
    noisy[static_cast<size_t>(25 - kRiskCountLow)].rounds = 10;
    const auto smooth = kellyBets(noisy, 1, 12);
    for (int c = kRiskCountLow + 1; c <= kRiskCountHigh; ++c)
        EXPECT_GE((*smooth)[static_cast<size_t>(c - kRiskCountLow)],
                  (*smooth)[static_cast<size_t>(c - 1 - kRiskCountLow)])
            << c;

    // Nothing to go on: no best ramp.
    EXPECT_FALSE(kellyBets(countsWith([](int) { return 0.01; }, 999), 1, 12));

    // What a ramp is expected to give, from the same results: flat one unit
    // of $10 wins 10 x the mean edge, its SD 10 x sqrt(E[x^2] - m^2).
    BetRamp flat;
    flat.limit.fill(99);
    flat.units.fill(1);
    const RampFigures f = rampFigures(flat, counts, 10);
    double m = 0, q = 0;
    for (int c = kRiskCountLow; c <= kRiskCountHigh; ++c) {
        m += 0.004 * c / kRiskCounts;
        q += (1.3 + 0.004 * c * 0.004 * c) / kRiskCounts;
    }
    EXPECT_NEAR(*f.mu.value, 10 * m, 1e-12);  // 0: the counts are balanced
    EXPECT_NEAR(*f.sigma.value, 10 * std::sqrt(q - m * m), 1e-9);
    EXPECT_FALSE(f.score.value);
    // The best ramp beats the flat bet and the shipped ramp on SCORE.
    const RampFigures best = rampFigures(ramp, counts, 10);
    const RampFigures shipped = rampFigures(shippedRamp().ramp, counts, 10);
    EXPECT_GT(*best.score.value, *shipped.score.value);
}

TEST(SimRisk, TheBestRampSaysHowSureTheRunIsOfIt) {
    // A ramp's expected win carries the error of the rounds it rests on:
    // one unit of $10 flat, variance 1.3 a unit round at every count.
    BetRamp one;
    one.limit.fill(99);
    one.units.fill(1);
    const auto even = countsWith([](int) { return 0.01; }, 1000);
    const double n = 1000.0 * kRiskCounts;
    EXPECT_NEAR(*rampFigures(one, even, 10).mu.error, 10 * std::sqrt(1.3 * n) / n, 1e-12);
    // A ramp against itself gains nothing, and surely so.
    const Figure same = rampScoreGain(one, one, even);
    EXPECT_EQ(*same.value, 0);
    EXPECT_EQ(*same.error, 0);

    // The same rising edge seen over few rounds and over many: the short
    // run's best ramp is within its noise and the panel says so; the long
    // run's stands clear of it.
    struct Case {
        int64_t rounds;
        bool sure;
    };
    for (const Case c : {Case{1000, false}, Case{400000, true}}) {
        SCOPED_TRACE(c.rounds);
        SimSeatDetail d = seatDetail(0.3, 25);
        d.risk->counts = countsWith([](int k) { return 0.001 * k; }, c.rounds);
        const SeatRisk r = seatRisk(d, shippedRamp(), RiskSettings{});
        ASSERT_TRUE(r.bestRamp);
        EXPECT_EQ(r.bestRampSure, c.sure) << *r.bestGain.value << " +- " << *r.bestGain.error;
        bool said = false;
        for (const std::string& l : seatRiskLines(r))
            said = said || l.find(c.sure ? "Best ramp: SCORE " : "the run is too short") !=
                               std::string::npos;
        EXPECT_TRUE(said);
    }
}

TEST(SimRisk, SettingsAreKeptWithinTheirRanges) {
    const RiskSettings s = clampedRiskSettings({0, 5000, 0.9});
    EXPECT_EQ(s.roundsPerHour, 1);
    EXPECT_EQ(s.tripHours, 1000);
    EXPECT_EQ(s.targetRisk, 0.5);
    EXPECT_EQ(tripRoundsFor({100, 10, 0.01}), 1000);
    EXPECT_EQ(tripRoundsFor({1, 0.1, 0.01}), 1);
    EXPECT_EQ(clampedRiskSettings({100, NAN, NAN}).tripHours, 10);
}
