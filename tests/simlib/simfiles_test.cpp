// The results file is written safely: its own temporary file created
// exclusively, owner-only rights, and a failed write reported, never fatal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "simlib/simresults.h"
#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A file or link standing where a temporary name might be is never written
// through: the temporary file is always a new one.
TEST(SimResultsFile, TemporaryFileIsAlwaysANewFile) {
    Scratch dir;
    dir.writeInputs();
    writeText(dir / "victim", "keep me\r\n");
    fs::create_symlink(dir / "victim", dir / "simoutput.sim.tmp");
    ASSERT_EQ(runSimulation(nullptr, 100, 1, RunOptions{dir.path(), 1}), RunResult::Written);
    EXPECT_EQ(readText(dir / "victim"), "keep me\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "simoutput.sim.tmp"));
    EXPECT_FALSE(fs::is_symlink(dir / "simoutput.sim"));
    EXPECT_EQ(crlfLines(readText(dir / "simoutput.sim")).size(), 56u);  // two seats in play
}

// Two runs writing into one folder at once: every reader sees one whole
// file or the other, never a mixture.
TEST(SimResultsFile, SimultaneousWritersNeverMixTheirFiles) {
    Scratch dir;
    auto engineA = startEngine(*oneSeatSettings(), 1);
    engineA->play(2000, nullptr, true);
    auto settingsB = oneSeatSettings();
    settingsB->seatType = {0, 2, 2, 2};
    auto engineB = startEngine(*settingsB, 2);
    engineB->play(3000, nullptr, true);
    const std::string a = simResultsText(*engineA), b = simResultsText(*engineB);

    std::atomic<bool> done{false};
    std::atomic<int> failed{0}, mixed{0};
    auto writer = [&](const SimEngine& e) {
        for (int i = 0; i < 200; ++i)
            if (!writeSimResults(dir.path(), e)) ++failed;
    };
    std::thread reader([&] {
        while (!done) {
            const std::string seen = readText(dir / "simoutput.sim");
            if (!seen.empty() && seen != a && seen != b) ++mixed;
        }
    });
    std::thread wa(writer, std::cref(*engineA)), wb(writer, std::cref(*engineB));
    wa.join();
    wb.join();
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"simoutput.sim"});
}

TEST(SimResultsFile, ResultsAreOwnerOnly) {
    Scratch dir;
    dir.writeInputs();
    const mode_t oldMask = umask(022);
    const RunResult result = runSimulation(nullptr, 100, 1, RunOptions{dir.path(), 1});
    umask(oldMask);
    ASSERT_EQ(result, RunResult::Written);
    struct stat st {};
    ASSERT_EQ(stat((dir / "simoutput.sim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Under a file-size limit the write fails (the signal does not end the
// host program), the old results stay whole and no temporary is left.
TEST(SimResultsFile, FailedWriteKeepsTheOldResultsAndLeavesNothingBehind) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scratch dir;
    dir.writeInputs();
    writeText(dir / "simoutput.sim", "old\r\n");
    auto child = [&] {
        signal(SIGXFSZ, SIG_DFL);
        rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        const RunResult r = runSimulation(nullptr, 100, 1, RunOptions{dir.path(), 1});
        const bool kept = readText(dir / "simoutput.sim") == "old\r\n" &&
                          entries(dir.path()) ==
                              std::vector<std::string>{"sim.rul", "simoutput.sim", "simtable.sim"};
        std::exit(r == RunResult::WriteFailed && kept ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}
