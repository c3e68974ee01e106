// The risk within a trip: the library's simulated trips against the figure
// shown, the first-passage formula of a normal walk looked at round by
// round.
//
// The plain formula watches the bankroll continuously; the trips look at
// it at the end of each round, and a round moves it by a jump, so the walk
// can pass the floor between two looks without being seen there, and a
// broke round takes it past the floor by some way. The figure shown moves
// the floor out by beta x the size-biased SD of a round (roundStepSd), and
// so agrees with the trips within their standard error, while the plain
// formula lies above them by about that correction.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/settings/settings.h"
#include "core/simulator/simdetail.h"
#include "core/simulator/simrisk.h"
#include "core/simulator/simsession.h"
#include "core/strategy/strategyfile.h"
#include "simlib/simrun.h"

namespace fs = std::filesystem;
using namespace korvo;

TEST(TripRuin, SimulatedTripsAgreeWithTheFormulaLookedAtRoundByRound) {
    // The shipped seats at their shipped $1,000 for 10 hours, and at
    // $5,000 for 100 hours (at 10 hours $5,000 is broke in about one trip
    // of 5,000: too few to tell anything).
    struct Case {
        double bankroll;
        int64_t tripRounds;
    };
    for (const Case& k : {Case{1000, 1000}, Case{5000, 10000}}) {
        GameSettings gs;
        StrategyModel sm;
        designDefaults(gs, sm);
        ASSERT_FALSE(readSettingsFile(KORVO_RESOURCES "/bj.rul", gs, sm));
        ASSERT_FALSE(readStrategyFile(KORVO_RESOURCES "/" + gs.strategyFile, sm).error);
        for (int p = 1; p <= kSeats; ++p) gs.bankroll[p] = k.bankroll;
        const fs::path folder =
            fs::temp_directory_path() / ("korvo-trip-ruin-" + std::to_string(getpid()));
        fs::create_directories(folder);
        ASSERT_FALSE(writeSettingsFile((folder / "sim.rul").string(), gs, sm));
        ASSERT_FALSE(writeStrategyFile((folder / kSimTableFile).string(), sm));
        std::ofstream(folder / kSimOptionsFile, std::ios::binary) << simOptionsText(k.tripRounds);
        korvosim::RunOptions options;
        options.folder = folder;
        options.seed = 20240601;
        options.workers = 2;
        ASSERT_EQ(korvosim::runSimulation(nullptr, 40'000'000, 1, options),
                  korvosim::RunResult::Written);
        SimDetail detail;
        ASSERT_FALSE(readSimDetail((folder / kSimDetailFile).string(), gs.seatType, detail));
        fs::remove_all(folder);

        RiskSettings settings;
        settings.tripHours = static_cast<double>(k.tripRounds) / settings.roundsPerHour;
        for (const SimSeatDetail& d : detail.seats) {
            SCOPED_TRACE(d.seat);
            const SeatRamp seat = seatRampFor(gs, sm, d.seat);
            const SeatRisk r = seatRisk(d, seat, settings);
            ASSERT_TRUE(r.ruinSimulated.value && r.tripRisk.value && r.tripRiskContinuous.value);
            ASSERT_EQ(r.tripRounds, k.tripRounds);
            const double simulated = *r.ruinSimulated.value, se = *r.ruinSimulated.error;
            std::printf(
                "seat %d, $%.0f, %lld rounds: simulated %.2f%% +- %.2f%% (%lld of %lld), shown "
                "(round by round) %.2f%%, plain formula %.2f%% (SD %.2f, size-biased %.2f)\n",
                d.seat, k.bankroll, static_cast<long long>(k.tripRounds), 100 * simulated, 100 * se,
                static_cast<long long>(r.tripsBroke), static_cast<long long>(r.trips),
                100 * *r.tripRisk.value, 100 * *r.tripRiskContinuous.value, d.sdPerRound,
                r.tripStepSd);
            EXPECT_NEAR(*r.tripRisk.value, simulated, 3 * se);
            // The plain formula never says less than the trips: it is the
            // risk of a bankroll watched without pause.
            EXPECT_GT(*r.tripRiskContinuous.value, simulated - 3 * se);
        }
    }
}
