// The error file: it leaves the results file as it was, its round-by-round
// figures match a run played one round at a time, and its errors hold
// together with the results.
#include <gtest/gtest.h>

#include <cmath>

#include "simlib/simdetail.h"
#include "simlib/simresults.h"
#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

namespace {

// Three counting seats that bet 1 to 8 units, insure at +3 (so insurance is
// taken often) and may split up to three hands: every kind of round.
std::unique_ptr<SimSettings> busySettings() {
    auto s = shippedSettings();
    s->seatType = {0, 2, 2, 2};
    s->countBet = {0, 1, 1, 0};
    s->insureByCount = {0, 1, 1, 0};
    s->insureAtCount = {0, 3, 3, 0};
    s->surrenderOffered = 1;
    s->doubleAfterSplit = 1;
    return s;
}

}  // namespace

TEST(SimDetail, TheResultsFileIsTheSameWithOrWithoutTheErrorFile) {
    for (const auto& changes :
         std::vector<std::map<int, std::string>>{{{11, "2,2,2"}, {12, "1,1,0"}},
                                                 {{11, "0,2,0"}, {4, "0,3,4,300"}, {2, "1"}},
                                                 {{11, "2,0,2"}, {19, "1"}, {10, "1"}}}) {
        Scratch a, b;
        a.writeInputs(changes);
        b.writeInputs(changes);
        ASSERT_EQ(runSimulation(nullptr, 60000, 1,
                                RunOptions{.folder = a.path(), .seed = 11, .detail = false}),
                  RunResult::Written);
        ASSERT_EQ(runSimulation(nullptr, 60000, 1,
                                RunOptions{.folder = b.path(), .seed = 11, .detail = true}),
                  RunResult::Written);
        EXPECT_EQ(readText(a / "simoutput.sim"), readText(b / "simoutput.sim"));
        EXPECT_FALSE(std::filesystem::exists(a / "simdetail.sim"));
        EXPECT_TRUE(std::filesystem::exists(b / "simdetail.sim"));
    }
}

TEST(SimDetail, RoundResultsAddUpToARunPlayedOneRoundAtATime) {
    auto s = busySettings();
    auto batched = startEngine(*s, 21);
    const DetailRecord record = playInBatches(*batched, 20000, 700);

    // The same seed one round at a time: play() to one hand more than the
    // highest seat has settled plays exactly one round.
    auto single = startEngine(*s, 21);
    std::array<double, kSeats + 1> squares{};
    std::array<int64_t, kSeats + 1> before{};
    int64_t rounds = 0;
    while (single->seat[single->lastSeat].handsPlayed < 20000) {
        single->play(single->seat[single->lastSeat].handsPlayed + 1, nullptr, true);
        ++rounds;
        for (int p = 1; p <= kSeats; ++p) {
            const double r = static_cast<double>(single->seat[p].halvesWon - before[p]);
            squares[p] += r * r;
            before[p] = single->seat[p].halvesWon;
        }
    }
    const DetailSnapshot& end = record.snapshots.back();
    EXPECT_EQ(end.rounds, rounds);
    int64_t splits = 0, insured = 0;
    for (int p = 1; p <= kSeats; ++p) {
        EXPECT_EQ(end.seat[p].halvesWon, single->seat[p].halvesWon) << p;
        EXPECT_DOUBLE_EQ(end.seat[p].squaredHalves, squares[p]) << p;
        splits += batched->seat[p].handsPlayed - batched->roundsPlayed;
        insured += batched->seat[p].insuranceWon + batched->seat[p].insuranceLost;
    }
    EXPECT_GT(splits, 100);  // the held rounds were exercised
    EXPECT_GT(insured, 100);
    // Batches of 700 hands of the highest seat, the last one shorter.
    EXPECT_EQ(record.snapshots.size(), 1u + (20000 + 699) / 700);
}

// The risk figures' counters against every round's result worked out from
// the engine's totals between rounds: by the count the round started with,
// over its opening bet, with and without insurance, and the trips' lows.
TEST(SimDetail, RiskCountersAddUpToARunPlayedOneRoundAtATime) {
    auto s = busySettings();
    s->tripRounds = 37;
    s->bankroll = {0, 150, 60, 90};  // low enough for trips to go broke
    s->countBet = {0, 1, 1, 1};
    // seat 2 often below the bet tables (-64), seat 3 often beyond +30
    s->initialRunningCount = {0, -20, -70, 10};
    auto e = startEngine(*s, 31);
    struct Expect {
        int64_t rounds[kRiskCounts] = {}, halves[kRiskCounts] = {}, squares[kRiskCounts] = {};
        int64_t flatHalves = 0, flatSquares = 0, cash = 0, low = 0, start = 0, broke = 0;
    };
    std::array<Expect, kSeats + 1> want{};
    std::array<int64_t, kSeats + 1> won{}, insWon{}, insLost{};
    int64_t rounds = 0, trips = 0;
    while (e->seat[e->lastSeat].handsPlayed < 30000) {
        e->play(e->seat[e->lastSeat].handsPlayed + 1, nullptr, true);
        ++rounds;
        for (int p = 1; p <= kSeats; ++p) {
            const SimSeat& st = e->seat[p];
            Expect& w = want[static_cast<size_t>(p)];
            const int64_t round = st.halvesWon - won[p];
            const int64_t insurance = 2 * st.bet * (st.insuranceWon - insWon[p]) -
                                      st.bet * (st.insuranceLost - insLost[p]);
            won[p] = st.halvesWon;
            insWon[p] = st.insuranceWon;
            insLost[p] = st.insuranceLost;
            ASSERT_EQ(round % st.bet, 0);
            const int64_t units = round / st.bet, flat = (round - insurance) / st.bet;
            const int c =
                std::clamp(e->roundStartCount[p], kRiskCountLow, kRiskCountHigh) - kRiskCountLow;
            ++w.rounds[c];
            w.halves[c] += units;
            w.squares[c] += units * units;
            w.flatHalves += flat;
            w.flatSquares += flat * flat;
            w.cash += round;
            w.low = std::min(w.low, w.cash);
            if (rounds % 37 == 0) {
                w.broke += w.low <= w.start - static_cast<int64_t>(2 * s->bankroll[p]);
                w.start = w.low = w.cash;
            }
        }
        trips += rounds % 37 == 0;
    }
    EXPECT_EQ(e->tripsPlayed, trips);
    int64_t broke = 0, beyond = 0;
    for (int p = 1; p <= kSeats; ++p) {
        const SimSeat& st = e->seat[p];
        const Expect& w = want[static_cast<size_t>(p)];
        for (int c = 0; c < kRiskCounts; ++c) {
            EXPECT_EQ(st.countRounds[c], w.rounds[c]) << p << " " << c;
            EXPECT_EQ(st.countHalves[c], w.halves[c]) << p << " " << c;
            EXPECT_EQ(st.countSquares[c], w.squares[c]) << p << " " << c;
        }
        EXPECT_EQ(st.flatHalves, w.flatHalves) << p;
        EXPECT_EQ(st.flatSquares, w.flatSquares) << p;
        EXPECT_EQ(st.tripsBroke, w.broke) << p;
        broke += w.broke;
        beyond += w.rounds[0] + w.rounds[kRiskCounts - 1];
    }
    EXPECT_GT(broke, 10);    // trips went broke
    EXPECT_GT(beyond, 100);  // and the open ends were reached
}

TEST(SimDetail, TheFileHoldsTogetherWithTheResults) {
    Scratch dir;
    dir.writeInputs({{11, "2,0,2"}, {12, "1,1,0"}, {14, "1000,1000,500"}});
    ASSERT_EQ(runSimulation(nullptr, 200000, 1, RunOptions{dir.path(), 5}), RunResult::Written);
    const auto results = crlfLines(readText(dir / "simoutput.sim"));
    const auto lines = crlfLines(readText(dir / "simdetail.sim"));
    // 18 lines for each seat, one line for each of its 250 samples, then
    // 65 lines of the risk figures' inputs.
    ASSERT_EQ(lines.size(), 3u + 2 * (18u + 250u + 65u));
    EXPECT_EQ(lines[0], "\"Simulation detail\",2");
    const auto head = items(lines[1]);
    ASSERT_EQ(head.size(), 6u);
    EXPECT_EQ(head[0], "\"Rounds\"");
    const int64_t rounds = std::stoll(head[1]);
    EXPECT_GT(rounds, 190000);
    EXPECT_LT(rounds, 200000);
    EXPECT_EQ(std::stoll(head[5]), 250);              // batches of 800 hands
    EXPECT_EQ(lines[2], "\"Workers\",2,\"Seed\",5");  // 200,000 hands: two workers at most
    for (int i = 0; i < 2; ++i) {
        const size_t at = 3 + (18 + 250 + 65) * static_cast<size_t>(i);
        EXPECT_EQ(lines[at], "\"Seat\"," + std::string(i == 0 ? "1" : "3") + ",\"Hands\"," +
                                 items(results[13 * static_cast<size_t>(i) + 1])[1]);
        // The value is net won over wagered as the results give them.
        const auto money = items(results[56 - 2 + static_cast<size_t>(i)]);
        const double net = std::stod(money[1]), wagered = std::stod(money[2]);
        const auto value = items(lines[at + 1]);
        EXPECT_NEAR(std::stod(value[1]), net / wagered, 1e-12);
        const double se = std::stod(value[2]);
        EXPECT_GT(se, 0.001);  // 200,000 rounds: about 1.1% / sqrt(2e5) x spread
        EXPECT_LT(se, 0.02);
        const auto round = items(lines[at + 2]);
        EXPECT_NEAR(std::stod(round[1]), net / static_cast<double>(rounds), 1e-9);
        const double sd = std::stod(round[2]);
        EXPECT_GT(sd, 10);  // units of $10, count spread for seat 1
        EXPECT_LT(sd, 120);
        for (int r = 0; r < 14; ++r) {
            const auto range = items(lines[at + 3 + static_cast<size_t>(r)]);
            EXPECT_EQ(range[1], std::to_string(r));
            EXPECT_GT(std::stod(range[2]), 0) << r;  // every range is reached this often
        }
        EXPECT_EQ(lines[at + 17], "\"Bankroll\",250");  // one sample a batch
        int64_t last = 0;
        for (size_t k = 0; k < 250; ++k) {
            const auto sample = items(lines[at + 18 + k]);
            ASSERT_EQ(sample.size(), 2u);
            ASSERT_GT(std::stoll(sample[0]), last);
            last = std::stoll(sample[0]);
        }
        EXPECT_EQ(last, rounds);
        // The last sample is the ending bankroll.
        EXPECT_EQ(items(lines[at + 18 + 249])[1], money[0]);

        // The risk figures' inputs: the error of the win per round, the
        // flat-bet baseline, the trips and the rounds by running count.
        const size_t risk = at + 18 + 250;
        const auto roundError = items(lines[risk]);
        ASSERT_EQ(roundError.size(), 2u);
        EXPECT_EQ(roundError[0], "\"Round error\"");
        EXPECT_GT(std::stod(roundError[1]), 0.01);
        EXPECT_LT(std::stod(roundError[1]), 1.0);
        const auto flat = items(lines[risk + 1]);
        ASSERT_EQ(flat.size(), 4u);
        EXPECT_EQ(flat[0], "\"Flat\"");
        EXPECT_LT(std::abs(std::stod(flat[1])), 0.05);  // a unit's edge
        EXPECT_GT(std::stod(flat[2]), 0.001);
        EXPECT_GT(std::stod(flat[3]), 1.0);  // SD of a unit round about 1.15
        EXPECT_LT(std::stod(flat[3]), 1.3);
        const auto trips = items(lines[risk + 2]);
        ASSERT_EQ(trips.size(), 5u);
        EXPECT_EQ(trips[0], "\"Trips\"");
        EXPECT_EQ(trips[1], "1000");
        // Whole trips of each worker's rounds (two workers here at most).
        EXPECT_LE(std::stoll(trips[2]), rounds / 1000);
        EXPECT_GE(std::stoll(trips[2]), rounds / 1000 - 1);
        EXPECT_EQ(trips[4], i == 0 ? "1000" : "500");
        EXPECT_EQ(lines[risk + 3], "\"Counts\",61");
        int64_t counted = 0;
        double won = 0;
        for (int c = 0; c < 61; ++c) {
            const auto row = items(lines[risk + 4 + static_cast<size_t>(c)]);
            ASSERT_EQ(row.size(), 4u);
            EXPECT_EQ(std::stoi(row[0]), c - 30);
            counted += std::stoll(row[1]);
            won += std::stod(row[2]);
            EXPECT_GE(std::stod(row[3]), std::abs(std::stod(row[2])));  // squares
        }
        EXPECT_EQ(counted, rounds);
        // Seat 3 bets flat: its units at every count are its whole win.
        if (i == 1) {
            EXPECT_NEAR(won * 10, net, 1e-6);
        }
    }
}

TEST(SimDetail, ShortRunsKeepBatchesOfAtLeast250Hands) {
    EXPECT_EQ(batchHands(10000), 250);
    EXPECT_EQ(batchHands(1000000), 4000);
    EXPECT_EQ(batchHands(1000001), 4001);
    Scratch dir;
    dir.writeInputs();
    ASSERT_EQ(runSimulation(nullptr, 600, 1, RunOptions{dir.path(), 2}), RunResult::Written);
    const auto lines = crlfLines(readText(dir / "simdetail.sim"));
    EXPECT_EQ(items(lines[1])[5], "3");          // 250 + 250 + 100
    EXPECT_EQ(items(lines[3 + 17]).at(1), "3");  // seat 1's bankroll line
}
