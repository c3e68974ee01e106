// Saves killed at any moment: the exit dialog's save, the strategy editor's
// Save and its Save As under a new name, each run in a process of its own and
// ended with SIGKILL at random moments while it saves and exactly at every
// rename. After every kill bj.rul and the strategy file it names both read
// without error and are the old pair or the new pair.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/settings/datafiles.h"
#include "core/settings/settings.h"
#include "core/strategy/strategyfile.h"
#include "tests/support/testutil.h"

extern char** environ;

using namespace korvo;
using namespace korvo::test;
namespace fs = std::filesystem;

namespace {

// bj.rul, the strategy file it names, and that file's bytes.
struct Pair {
    std::string settings, name, strategy;
    bool operator==(const Pair&) const = default;
};

// The pair in `folder`, or the reason it cannot be read.
std::variant<Pair, std::string> readPair(const fs::path& folder) {
    GameSettings gs;
    StrategyModel sm;
    if (const auto e = readSettingsFile((folder / kSettingsFile).string(), gs, sm))
        return e->message();
    const fs::path strategy = folder / gs.strategyFile;
    const auto read = readStrategyFile(strategy.string(), sm);
    if (!read.ok()) return read.error->message();
    return Pair{readFile(folder / kSettingsFile), gs.strategyFile, readFile(strategy)};
}

// How a run of the helper ended.
struct Ended {
    bool killed = false;
    int exitCode = -1;
};

// Runs the helper; `kill` (if given) is called once the helper says it is
// about to save, with its process id.
Ended runHelper(const std::string& mode, const fs::path& folder,
                const std::vector<std::string>& extraEnv = {},
                const std::function<void(pid_t)>& kill = {}) {
    int ready[2];
    EXPECT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    // The write end well above 3, so that the child gets it as 3 afresh.
    const int writeEnd = ::fcntl(ready[1], F_DUPFD_CLOEXEC, 10);
    ::close(ready[1]);
    ready[1] = writeEnd;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    const std::string helper = KORVO_SAVE_ONCE;
    const std::string shipped = resource("default.stg");
    const std::string where = folder.string();
    std::vector<char*> args{const_cast<char*>(helper.c_str()), const_cast<char*>(mode.c_str()),
                            const_cast<char*>(where.c_str()), const_cast<char*>(shipped.c_str()),
                            nullptr};
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    for (const auto& e : extraEnv) envText.push_back(e);
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, helper.c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    Ended out;
    if (spawned != 0) {
        ::close(ready[0]);
        ADD_FAILURE() << "cannot start " << helper;
        return out;
    }
    char byte = 0;
    const bool saving = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (saving && kill) kill(pid);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

class SaveKilled : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        fs::create_directories(work_ / "before");
        for (const char* name : {kSettingsFile, kDefaultStrategyFile})
            fs::copy_file(resource(name), work_ / "before" / name);
        ASSERT_EQ(runHelper("prepare", work_ / "before").exitCode, 0);
        fs::remove(work_ / "before" / kDefaultStrategyFile);
        const auto old = readPair(work_ / "before");
        ASSERT_TRUE(std::holds_alternative<Pair>(old)) << std::get<std::string>(old);
        old_ = std::get<Pair>(old);
        ASSERT_EQ(old_.name, "mine.stg");

        // The new pair, from a save left to finish; its time sets the delays.
        std::vector<double> took;
        for (int i = 0; i < 5; ++i) {
            restore();
            std::chrono::steady_clock::time_point saving;
            ASSERT_EQ(runHelper(GetParam(), folder_, {},
                                [&](pid_t) { saving = std::chrono::steady_clock::now(); })
                          .exitCode,
                      0);
            took.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - saving)
                    .count());
        }
        const auto now = readPair(folder_);
        ASSERT_TRUE(std::holds_alternative<Pair>(now)) << std::get<std::string>(now);
        new_ = std::get<Pair>(now);
        ASSERT_NE(new_, old_);
        std::sort(took.begin(), took.end());
        saveMicros_ = took[took.size() / 2];
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }

    // The folder as it was before the save.
    void restore() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        fs::copy(work_ / "before", folder_, fs::copy_options::recursive);
    }

    // The folder after a kill: a whole pair, old or new, and nothing else but
    // the new strategy file and temporaries that start-up removes.
    void check(const std::string& when) {
        const auto now = readPair(folder_);
        ASSERT_TRUE(std::holds_alternative<Pair>(now))
            << when << ": " << std::get<std::string>(now);
        const Pair& pair = std::get<Pair>(now);
        EXPECT_TRUE(pair == old_ || pair == new_) << when << ": bj.rul names " << pair.name;
        for (const auto& e : fs::directory_iterator(folder_)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == kSettingsFile || name == old_.name || name == new_.name ||
                        isLeftSaveTemporary(name))
                << when << ": " << name << " left in the folder";
        }
    }

    const fs::path work_ = fs::temp_directory_path() /
                           ("korvo-savekill-" + std::to_string(::getpid()) + "-" + GetParam());
    const fs::path folder_ = work_ / "data";
    Pair old_, new_;
    double saveMicros_ = 0;
};

// Exactly at each rename: just before it and just after it. Cut after the
// first rename, a pair save has put the strategy file in place but not yet
// bj.rul.
TEST_P(SaveKilled, AtEveryRename) {
    int renames = 0;
    for (int n = 1;; ++n) {
        bool reached = false;
        for (const char* when : {"KORVO_KILL_AT_RENAME=", "KORVO_KILL_AFTER_RENAME="}) {
            restore();
            const Ended end =
                runHelper(GetParam(), folder_,
                          {std::string("LD_PRELOAD=") + KORVO_KILL_RENAME,
                           "ASAN_OPTIONS=verify_asan_link_order=0", when + std::to_string(n)});
            reached = end.killed;
            if (!end.killed) {
                EXPECT_EQ(end.exitCode, 0);
                break;
            }
            check(when + std::to_string(n));
        }
        if (!reached) break;
        renames = n;
    }
    // Two files a save, and the exit dialog saves twice.
    EXPECT_EQ(renames, std::string(GetParam()) == "exit" ? 4 : 2);
}

// At random moments from the start of the save to a while after its end.
TEST_P(SaveKilled, AtRandomMoments) {
    std::mt19937 gen(std::random_device{}());
    std::uniform_real_distribution<double> delay(0, saveMicros_ * 1.2);
    int cut = 0;
    constexpr int kKills = 200;
    for (int i = 0; i < kKills; ++i) {
        restore();
        const double micros = delay(gen);
        const Ended end = runHelper(GetParam(), folder_, {}, [&](pid_t pid) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(micros));
            ::kill(pid, SIGKILL);
        });
        if (end.killed) ++cut;
        check("killed after " + std::to_string(micros) + " us");
    }
    RecordProperty("saveMicros", std::to_string(saveMicros_));
    RecordProperty("cutShort", std::to_string(cut));
    std::printf("%s: a save takes about %.0f us; %d of %d kills came before it ended\n", GetParam(),
                saveMicros_, cut, kKills);
    EXPECT_GT(cut, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveKilled, ::testing::Values("exit", "save", "saveas"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
