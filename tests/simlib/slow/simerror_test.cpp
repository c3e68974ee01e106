// A check of the error file's figures rather than of the code: twenty
// independent runs of 1,000,000 hands, three seats counting Hi-Lo with the
// shipped 1-8 spread. The spread of the twenty strategy values must agree
// with the standard error the runs report, within 25%. The seeds are fixed
// (1 to 20), so the check always sees the same runs; the figures are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

namespace {}  // namespace

TEST(SimErrors, TwentyRunsSpreadAsTheirStandardErrorSays) {
    constexpr int kRuns = 20;
    Scratch dir;
    // Three computer seats, each counting Hi-Lo and betting 1 to 8 units as
    // the shipped settings do.
    dir.writeInputs({{11, "2,2,2"}, {12, "1,1,1"}});
    std::array<std::vector<double>, kSeats + 1> values, errors, sds;
    for (int run = 1; run <= kRuns; ++run) {
        RunOptions options{dir.path(), static_cast<uint64_t>(run)};
        ASSERT_EQ(runSimulation(nullptr, 1000000, 1, options), RunResult::Written);
        const auto lines = crlfLines(readText(dir / "simdetail.sim"));
        for (int p = 1; p <= kSeats; ++p) {
            // Each seat's block opens with its "Seat" line, its value and SD next.
            size_t at = 0;
            while (at < lines.size() && lines[at].rfind("\"Seat\"," + std::to_string(p), 0) != 0)
                ++at;
            ASSERT_LT(at + 2, lines.size()) << "no block for seat " << p;
            const auto value = items(lines[at + 1]);
            values[p].push_back(std::stod(value[1]));
            errors[p].push_back(std::stod(value[2]));
            sds[p].push_back(std::stod(items(lines[at + 2])[2]));
        }
    }
    std::printf(
        "seat  mean value   spread (SD of %d)   mean reported SE   spread / SE   "
        "SD per round\n",
        kRuns);
    for (int p = 1; p <= kSeats; ++p) {
        double mean = 0, se = 0, sd = 0;
        for (int i = 0; i < kRuns; ++i) {
            mean += values[p][i] / kRuns;
            se += errors[p][i] / kRuns;
            sd += sds[p][i] / kRuns;
        }
        double spread = 0;
        for (const double v : values[p]) spread += (v - mean) * (v - mean);
        spread = std::sqrt(spread / (kRuns - 1));
        const double ratio = spread / se;
        std::printf("%4d  %+9.4f%%   %9.4f%%          %9.4f%%          %5.3f      $%.2f\n", p,
                    100 * mean, 100 * spread, 100 * se, ratio, sd);
        EXPECT_GT(ratio, 0.75) << "seat " << p;
        EXPECT_LT(ratio, 1.25) << "seat " << p;
    }
}
