// Runs split across workers: the workers' streams, how many workers a run
// takes, progress from the caller's thread only, and results that add up
// exactly to what the workers played.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <thread>

#include "simlib/simresults.h"
#include "simlib/simrun.h"
#include "simlib/simworkers.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

namespace {

// The generator's step without its output: a linear map of the 256 state
// bits over GF(2), as a matrix whose row i holds the bits that bit i of the
// new state is the sum of.
using Bits = std::bitset<256>;
using Matrix = std::array<Bits, 256>;

// Bit i of the result is bit i % 64 of word i / 64, so bit 70 is bit 6 of s[1]. stepMatrix sets
// its single bits by the same numbering; the two must agree.
Bits toBits(const uint64_t* s) {
    Bits b;
    for (int i = 0; i < 256; ++i) b[static_cast<size_t>(i)] = (s[i / 64] >> (i % 64)) & 1;
    return b;
}

// A linear map is fixed by what it does to each single-bit state, so 256 steps of the real
// generator give the whole matrix without repeating its formula here.
Matrix stepMatrix() {
    Matrix columns{};
    for (int j = 0; j < 256; ++j) {
        uint64_t s[4] = {};
        s[j / 64] = uint64_t{1} << (j % 64);
        SimRandom r;
        r.setState(s);
        r.next();
        columns[static_cast<size_t>(j)] = toBits(r.state());
    }
    // The steps yield columns, but times and the final product work on rows, so the matrix is
    // turned over.
    Matrix m{};
    for (size_t i = 0; i < 256; ++i)
        for (size_t j = 0; j < 256; ++j) m[i][j] = columns[j][i];
    return m;
}

// Over GF(2) addition is XOR, so row i of the product is the XOR of those rows of b whose bit is
// set in row i of a. Working by whole rows spares a third loop over bits, which matters with 128
// products to form.
Matrix times(const Matrix& a, const Matrix& b) {
    Matrix c{};
    for (size_t i = 0; i < 256; ++i)
        for (size_t k = 0; k < 256; ++k)
            if (a[i][k]) c[i] ^= b[k];
    return c;
}

// The callback has no context argument, so the test points these at its own vectors. Both must be
// set before a run that may report progress.
std::vector<int32_t>* progressLog = nullptr;
std::vector<std::thread::id>* progressThreads = nullptr;
int32_t logProgress(int32_t hands) {
    progressLog->push_back(hands);
    progressThreads->push_back(std::this_thread::get_id());
    return 0;
}

// Items count from 0 and stoll stops at the next comma, so item 1 of "a,5,7" is 5. The line must
// hold at least n commas: a failed find gives npos, and adding 1 wraps the position back to the
// start of the line.
int64_t item(const std::string& line, size_t n) {
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) pos = line.find(',', pos) + 1;
    return std::stoll(line.substr(pos));
}

// Sets KORVOSIM_WORKERS for one scope and puts back what was there.
class WorkersVariable {
public:
    explicit WorkersVariable(const char* value) {
        // Copied into a string because the pointer from getenv may not survive the setenv or
        // unsetenv below.
        if (const char* old = std::getenv("KORVOSIM_WORKERS")) old_ = old;
        if (value)
            setenv("KORVOSIM_WORKERS", value, 1);
        else
            unsetenv("KORVOSIM_WORKERS");
    }
    ~WorkersVariable() {
        if (old_)
            setenv("KORVOSIM_WORKERS", old_->c_str(), 1);
        else
            unsetenv("KORVOSIM_WORKERS");
    }

private:
    // Empty when the variable was not set at all, which differs from being set to an empty string;
    // the destructor restores either state.
    std::optional<std::string> old_;
};

}  // namespace

TEST(SimWorkers, EachStreamStartsTwoToThe128DrawsAfterTheLast) {
    // Square the step 128 times: the map of 2^128 steps, applied to a state,
    // must give what one jump gives.
    Matrix m = stepMatrix();
    // Each squaring doubles the number of steps the matrix stands for: 2, 4, 8 and so on, reaching
    // 2^128 after 128 rounds.
    for (int i = 0; i < 128; ++i) m = times(m, m);
    SimRandom r;
    r.seed(20240917);
    const Bits before = toBits(r.state());
    Bits expected;
    // Bit i of the new state is the sum over GF(2) of the state bits picked by row i, which is the
    // parity of their count.
    for (size_t i = 0; i < 256; ++i) expected[i] = (m[i] & before).count() % 2;
    r.jump();
    EXPECT_EQ(toBits(r.state()), expected);
}

TEST(SimWorkers, WorkerCountFollowsTheRequestTheVariableAndTheRunsLength) {
    const int cores = coresAvailable();
    EXPECT_GE(cores, 1);
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    EXPECT_LE(cores, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    {
        WorkersVariable unset(nullptr);
        EXPECT_EQ(workerCount(3, 2), 2);
        EXPECT_EQ(workerCount(2, 5), 2);  // a worker plays at least one hand
        // An explicit request is capped by kMaxWorkers and the number of hands, not by the cores
        // of the machine.
        EXPECT_EQ(workerCount(1000000, 100), kMaxWorkers);
        EXPECT_EQ(workerCount(10000), 1);  // too short to gain
        EXPECT_EQ(workerCount(kHandsPerWorker - 1), 1);
        EXPECT_EQ(workerCount(2 * kHandsPerWorker), std::min(2, cores));
        EXPECT_EQ(workerCount(2000000000), std::min(cores, kMaxWorkers));
    }
    {
        WorkersVariable three("3");
        // The variable lifts a run that would otherwise get one worker, yet the number of hands
        // still caps it, as the next line shows.
        EXPECT_EQ(workerCount(10000), 3);
        EXPECT_EQ(workerCount(2), 2);
        EXPECT_EQ(workerCount(10000, 1), 1);  // the caller's request comes first
    }
    // A value that is not wholly a number in range counts as unset. Both a short and a long run
    // are tried, since falling back to one worker would pass the first check alone.
    for (const char* bad : {"0", "-2", "", "two", "3x", " 3", "65", "99999999999"}) {
        WorkersVariable ignored(bad);
        EXPECT_EQ(workerCount(10000), 1) << "KORVOSIM_WORKERS=\"" << bad << "\"";
        EXPECT_EQ(workerCount(2000000000), std::min(cores, kMaxWorkers)) << bad;
    }
    for (const int64_t hands : {1, 7, 1000, 2000000001}) {
        for (const int workers : {1, 2, 3, 7}) {
            // With more workers than hands some shares would be zero, and workerCount does not
            // allow that.
            if (workers > hands) continue;
            int64_t sum = 0;
            for (int k = 0; k < workers; ++k) {
                // Shares differ by at most one hand: 7 hands on 3 workers must be two shares of 2
                // and one of 3.
                const int64_t share = workerShare(hands, workers, k);
                EXPECT_GE(share, hands / workers);
                EXPECT_LE(share, hands / workers + 1);
                sum += share;
            }
            EXPECT_EQ(sum, hands) << hands << " on " << workers;
        }
    }
}

// What two workers play, summed, is what two runs of one worker each on
// the same streams and shares play: counters, count ranges and money.
TEST(SimWorkers, TwoWorkersAddUpToTwoOneWorkerRunsOnTheSameStreams) {
    Scratch dir;
    dir.writeInputs({{4, "1,3,4,97"}, {10, "1"}, {11, "2,0,2"}, {12, "1,0,0"}, {13, "0,0,1"}},
                    strategyText({{10, 16, "R"}, {10, 16, "S>=1", true}}));
    // Odd, so the two shares are unequal: 20001 and 20000 hands. Replaying with equal shares would
    // not match.
    const int32_t hands = 40001;
    const uint64_t seed = 77;
    ASSERT_EQ(runSimulation(nullptr, hands, 1, RunOptions{dir.path(), seed, 2}),
              RunResult::Written);
    const auto lines = crlfLines(readText(dir / "simoutput.sim"));
    ASSERT_EQ(lines.size(), 56u);

    SimSettings s;
    ASSERT_TRUE(readSimInputs(dir / "sim.rul", s));
    ASSERT_TRUE(readSimTables(dir / "simtable.sim", s));
    std::unique_ptr<SimEngine> one[2];
    for (int k = 0; k < 2; ++k) {
        one[k] = std::make_unique<SimEngine>();
        // The worker's index picks its stream here and its share on the next line; both must match
        // what the two-worker run used.
        one[k]->start(s, seed, k);
        one[k]->play(workerShare(hands, 2, k), nullptr, true);
        EXPECT_EQ(one[k]->census(), fullShoe(6)) << "worker " << k;
    }
    // Two streams, not one twice.
    EXPECT_NE(one[0]->seat[1].handStats[StatWon], one[1]->seat[1].handStats[StatWon]);

    int section = 0;
    for (const int p : {1, 3}) {
        const SimSeat& a = one[0]->seat[p];
        const SimSeat& b = one[1]->seat[p];
        const size_t base = 13 * static_cast<size_t>(section);
        EXPECT_EQ(lines[base], "\"Player\"," + std::to_string(p));
        EXPECT_EQ(item(lines[base + 1], 1), a.handsPlayed + b.handsPlayed) << p;
        for (int k = 0; k < kHandStats; ++k)
            EXPECT_EQ(item(lines[base + 2 + static_cast<size_t>(k)], 1),
                      a.handStats[k] + b.handStats[k])
                << "seat " << p << " counter " << k;
        for (int r = 0; r < kCountRanges; ++r) {
            const std::string& l =
                lines[26 + 14 * static_cast<size_t>(section) + static_cast<size_t>(r)];
            for (int col = 1; col <= 3; ++col)
                EXPECT_EQ(item(l, static_cast<size_t>(col - 1)),
                          a.countStats[col][r] + b.countStats[col][r])
                    << "seat " << p << " range " << r << " column " << col;
        }
        const std::string& money = lines[54 + static_cast<size_t>(section)];
        // Each engine starts from its own bankroll of 1000. The file shows one starting bankroll
        // plus both nets, so adding the two bankrolls directly would count 1000 too much.
        const double net = (a.currentBankroll - 1000) + (b.currentBankroll - 1000);
        EXPECT_DOUBLE_EQ(std::stod(money), 1000 + net);
        EXPECT_DOUBLE_EQ(std::stod(money.substr(money.find(',') + 1)), net);
        EXPECT_EQ(item(money, 2), a.totalWagered + b.totalWagered);
        ++section;
    }
    EXPECT_GE(one[0]->seat[3].handsPlayed + one[1]->seat[3].handsPlayed, hands);

    // The risk figures' counters add up exactly too.
    SimSeat sum[kSeats + 1];
    // Summed before the merge, because the engines are moved away below and one[] then holds null
    // pointers. The trip total is taken early for the same reason.
    for (const int p : {1, 3})
        for (const auto& e : one) {
            const SimSeat& st = e->seat[p];
            for (int c = 0; c < kRiskCounts; ++c) {
                sum[p].countRounds[c] += st.countRounds[c];
                sum[p].countHalves[c] += st.countHalves[c];
                sum[p].countSquares[c] += st.countSquares[c];
            }
            sum[p].flatHalves += st.flatHalves;
            sum[p].flatSquares += st.flatSquares;
            sum[p].tripsBroke += st.tripsBroke;
        }
    const int64_t trips = one[0]->tripsPlayed + one[1]->tripsPlayed;
    // Integer division: a trip cut short by the end of the run is not counted.
    EXPECT_EQ(one[0]->tripsPlayed, one[0]->roundsPlayed / kDefaultTripRounds);

    // The merge adds the same: its results file is the run's.
    std::vector<std::unique_ptr<SimEngine>> both;
    for (auto& e : one) both.push_back(std::move(e));
    const auto merged = mergeWorkers(std::move(both));
    EXPECT_EQ(simResultsText(*merged), readText(dir / "simoutput.sim"));
    EXPECT_EQ(merged->tripsPlayed, trips);
    for (const int p : {1, 3}) {
        const SimSeat& st = merged->seat[p];
        for (int c = 0; c < kRiskCounts; ++c) {
            EXPECT_EQ(st.countRounds[c], sum[p].countRounds[c]) << p << " " << c;
            EXPECT_EQ(st.countHalves[c], sum[p].countHalves[c]) << p << " " << c;
            EXPECT_EQ(st.countSquares[c], sum[p].countSquares[c]) << p << " " << c;
        }
        EXPECT_EQ(st.flatHalves, sum[p].flatHalves);
        EXPECT_EQ(st.flatSquares, sum[p].flatSquares);
        EXPECT_EQ(st.tripsBroke, sum[p].tripsBroke);
    }
}

TEST(SimWorkers, ProgressComesFromTheCallersThreadAndNeverGoesBack) {
    const int32_t hands = 60000;
    for (const int workers : {1, 2, 3}) {
        for (const int32_t fast : {0, 1}) {
            SCOPED_TRACE(std::to_string(workers) + " workers, fast " + std::to_string(fast));
            Scratch dir;
            dir.writeInputs();  // seats 1 and 2
            std::vector<int32_t> log;
            std::vector<std::thread::id> threads;
            // These point at locals of this pass, so they are set again for each run.
            progressLog = &log;
            progressThreads = &threads;
            ASSERT_EQ(runSimulation(logProgress, hands, fast, RunOptions{dir.path(), 5, workers}),
                      RunResult::Written);
            const auto lines = crlfLines(readText(dir / "simoutput.sim"));
            const int64_t lastSeatHands = item(lines[14], 1);
            EXPECT_GE(lastSeatHands, hands);
            // A worker's last round can start one hand short of its share and yield three, passing
            // it by two. Three workers may thus reach 60006.
            EXPECT_LE(lastSeatHands, hands + 2 * workers);  // each worker's last round may split
            if (fast) {
                EXPECT_TRUE(log.empty());
                continue;
            }
            ASSERT_FALSE(log.empty());
            if (workers == 1) {
                EXPECT_EQ(log.front(), 0);
            }
            // Strictly rising, so a repeated figure fails as well as a falling one.
            for (size_t i = 1; i < log.size(); ++i) ASSERT_GT(log[i], log[i - 1]) << i;
            EXPECT_LT(log.back(), hands);
            for (const auto& id : threads) ASSERT_EQ(id, std::this_thread::get_id());
        }
    }
}
