// The built libKORVOSIM.so, loaded by its path as the program loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/support/simtestutil.h"

using namespace korvosim::test;

namespace {

using SimStart = void (*)(int32_t (*)(int32_t), int32_t, int32_t);
using WinMain = int32_t (*)(int32_t, int32_t, int32_t, int32_t);

// File scope because the callback receives only a hand count and has no way to carry a pointer to
// the fixture. SetUp empties it, so each test sees its own calls alone.
std::vector<int32_t> calls;
int32_t progress(int32_t hands) {
    calls.push_back(hands);
    return 0;
}

class Library : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(KORVOSIM_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        simStart_ = reinterpret_cast<SimStart>(dlsym(handle_, "SIMSTART"));
        winMain_ = reinterpret_cast<WinMain>(dlsym(handle_, "WINMAIN"));
        ASSERT_NE(simStart_, nullptr);
        ASSERT_NE(winMain_, nullptr);
        old_ = std::filesystem::current_path();
        // The tests write their inputs to dir_ and look for the results there, while SIMSTART is
        // given no path, so the working directory has to be dir_ before it is called.
        std::filesystem::current_path(dir_.path());
        calls.clear();
    }
    void TearDown() override {
        // Goes back first, so the process is no longer inside dir_ when that member is destroyed
        // with the fixture.
        std::filesystem::current_path(old_);
        if (handle_) dlclose(handle_);
    }
    void* handle_ = nullptr;
    SimStart simStart_ = nullptr;
    WinMain winMain_ = nullptr;
    Scratch dir_;
    std::filesystem::path old_;
};

}  // namespace

TEST_F(Library, OneHandPlaysOneRoundAndReportsOnce) {
    // Three seats in play give three sections of 28 lines in total size.
    dir_.writeInputs({{11, "2,2,2"}});
    simStart_(progress, 1, 0);
    const auto lines = crlfLines(readText(dir_ / "simoutput.sim"));
    EXPECT_EQ(lines.size(), 3u * 28u);
    EXPECT_EQ(calls, std::vector<int32_t>{0});
    EXPECT_EQ(lines[0], "\"Player\",1");
    EXPECT_EQ(lines[26], "\"Player\",3");
    // The highest seat ends the run. One round gives it one hand, or up to three when it splits.
    const int64_t hands = std::stoll(lines[27].substr(lines[27].find(',') + 1));
    EXPECT_GE(hands, 1);
    EXPECT_LE(hands, 3);
}

TEST_F(Library, FastRunNeverCallsProgress) {
    dir_.writeInputs();
    simStart_(nullptr, 2000, 1);  // may be absent when fast
    simStart_(progress, 2000, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(crlfLines(readText(dir_ / "simoutput.sim")).size(), 56u);
}

TEST_F(Library, BadInputsWriteNothingAndWinMainReturnsZero) {
    simStart_(progress, 100, 0);  // no input files at all
    EXPECT_FALSE(std::filesystem::exists(dir_ / "simoutput.sim"));
    // With the inputs now in place, the hand count of zero is the only reason left for writing
    // nothing.
    dir_.writeInputs();
    simStart_(progress, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "simoutput.sim"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(winMain_(1, 2, 3, 4), 0);
}
