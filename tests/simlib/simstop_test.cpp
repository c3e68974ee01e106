// Stopping a run: every worker ends at a round boundary, with "Faster Sim"
// or without, and the results of the hands played are written whole. The
// workers share only the stop flag (run these under ThreadSanitizer too).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

namespace {

constexpr int32_t kEndless = 2000000000;  // far more than a test could wait for

std::atomic<int32_t> lastProgress{0};
int32_t noteProgress(int32_t hands) {
    lastProgress.store(hands, std::memory_order_relaxed);
    return 0;
}

int64_t numberAfterComma(const std::string& line) {
    return std::stoll(line.substr(line.rfind(',') + 1));
}

// Each seat's "Total Hands" in simoutput.sim, checking the file is whole:
// 28 lines a seat in play, then one money line each.
std::vector<int64_t> totalHands(const std::filesystem::path& file, size_t seats) {
    const auto lines = crlfLines(readText(file));
    EXPECT_EQ(lines.size(), seats * 28);
    std::vector<int64_t> hands;
    for (const std::string& l : lines)
        if (l.rfind("\"Total Hands\",", 0) == 0) hands.push_back(numberAfterComma(l));
    return hands;
}

// The "Hands" of each seat in simdetail.sim.
std::vector<int64_t> detailHands(const std::filesystem::path& file) {
    std::vector<int64_t> hands;
    for (const std::string& l : crlfLines(readText(file)))
        if (l.rfind("\"Seat\",", 0) == 0) hands.push_back(numberAfterComma(l));
    return hands;
}

}  // namespace

TEST(SimStop, StopsEveryWorkerAndWritesTheHandsPlayed) {
    struct Case {
        int32_t fast;
        int workers;
        bool detail;
    };
    for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 3, true}, Case{0, 3, true},
                         Case{1, 2, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "fast " << c.fast << ", workers " << c.workers << ", detail " << c.detail);
        Scratch dir;
        dir.writeInputs({{11, "2,0,1"}});  // seats 1 and 3
        std::atomic<bool> stop{false};
        RunOptions options{dir.path(), 7, c.workers, c.detail};
        options.stop = &stop;
        std::thread stopper([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            stop.store(true);
        });
        const RunResult result = runSimulation(noteProgress, kEndless, c.fast, options);
        stopper.join();
        ASSERT_EQ(result, RunResult::Stopped);
        // A whole file for both seats: in the layout's 28 lines each plus
        // the money lines, with the highest seat below the hands asked for.
        const auto lines = crlfLines(readText(dir / "simoutput.sim"));
        ASSERT_EQ(lines.size(), 2u * 28u);
        const auto hands = totalHands(dir / "simoutput.sim", 2);
        ASSERT_EQ(hands.size(), 2u);
        EXPECT_GT(hands[1], 0);
        EXPECT_LT(hands[1], kEndless);
        if (c.detail) {
            EXPECT_EQ(detailHands(dir / "simdetail.sim"), hands);
        }
        EXPECT_EQ(std::filesystem::exists(dir / "simdetail.sim"), c.detail);
    }
}

TEST(SimStop, StopBeforeTheFirstRoundWritesNoHands) {
    Scratch dir;
    dir.writeInputs();
    std::atomic<bool> stop{true};
    RunOptions options{dir.path(), 7, 2};
    options.stop = &stop;
    ASSERT_EQ(runSimulation(nullptr, 100000, 1, options), RunResult::Stopped);
    EXPECT_EQ(totalHands(dir / "simoutput.sim", 2), (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(detailHands(dir / "simdetail.sim"), (std::vector<int64_t>{0, 0}));
}

TEST(SimStop, AStopAfterTheLastRoundLeavesTheRunWhole) {
    // The flag seen only once every share is played: nothing is cut.
    Scratch dir;
    dir.writeInputs();
    std::atomic<bool> stop{false};
    RunOptions options{dir.path(), 7, 2};
    options.stop = &stop;
    EXPECT_EQ(runSimulation(nullptr, 3000, 1, options), RunResult::Written);
    EXPECT_GE(totalHands(dir / "simoutput.sim", 2).back(), 3000);
}

namespace {

using SimStart = void (*)(int32_t (*)(int32_t), int32_t, int32_t);
using SimStop = void (*)(int32_t);

class LibraryStop : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(KORVOSIM_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        start_ = reinterpret_cast<SimStart>(dlsym(handle_, "SIMSTART"));
        stop_ = reinterpret_cast<SimStop>(dlsym(handle_, "SIMSTOP"));
        ASSERT_NE(start_, nullptr);
        ASSERT_NE(stop_, nullptr);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        dir_.writeInputs();
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        if (handle_) dlclose(handle_);
    }
    void* handle_ = nullptr;
    SimStart start_ = nullptr;
    SimStop stop_ = nullptr;
    Scratch dir_;
    std::filesystem::path old_;
};

}  // namespace

TEST_F(LibraryStop, SimStopEndsARunWithOrWithoutProgressAndClearsAfterward) {
    for (const int32_t fast : {0, 1}) {
        SCOPED_TRACE(fast);
        lastProgress.store(0);
        std::thread stopper([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            stop_(1);
        });
        start_(noteProgress, kEndless, fast);
        stopper.join();
        const auto hands = totalHands(dir_ / "simoutput.sim", 2);
        ASSERT_EQ(hands.size(), 2u);
        EXPECT_LT(hands.back(), kEndless);
        if (fast == 0) {
            EXPECT_LE(lastProgress.load(), hands.back());
        }
    }
    // The request ended with the run it stopped: the next run is whole.
    start_(nullptr, 2000, 1);
    EXPECT_GE(totalHands(dir_ / "simoutput.sim", 2).back(), 2000);
    // A request no run took up can be withdrawn.
    stop_(1);
    stop_(0);
    start_(nullptr, 2000, 1);
    EXPECT_GE(totalHands(dir_ / "simoutput.sim", 2).back(), 2000);
    // And one made before a run stops that run at once.
    stop_(1);
    start_(nullptr, 2000, 1);
    EXPECT_EQ(totalHands(dir_ / "simoutput.sim", 2).back(), 0);
}
