// Every file the library reads (sim.rul, simtable.sim, simoptions.sim,
// simindex.sim) is taken only as a regular file of at most 64 KB, and that
// is checked before a byte of it is read: a pipe, a device behind a link or
// a huge file is refused at once and the run writes nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "simlib/simindex.h"
#include "simlib/siminput.h"
#include "simlib/simoptions.h"
#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;
namespace fs = std::filesystem;

namespace {

enum class Outcome { Refused, Taken, Failed, NeverReturned };

// Runs `run` in a child process with its memory bounded, so that a reader
// that waits on a pipe or reads a device without end fails the test instead
// of hanging it or filling the memory: Refused when it gave BadInput.
Outcome inChild(const std::function<RunResult()>& run) {
    const pid_t pid = fork();
    if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // (The sanitizers reserve far more address space than this bound.)
        const rlimit memory{1ull << 30, 1ull << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        try {
            _exit(run() == RunResult::BadInput ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    for (int i = 0; i < 1000; ++i) {  // twenty seconds at most
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0   ? Outcome::Refused
                   : WIFEXITED(status) && WEXITSTATUS(status) == 1 ? Outcome::Taken
                                                                   : Outcome::Failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return Outcome::NeverReturned;
}

const char* const kAsk =
    "\"Index request\",1\r\n\"Seat\",1\r\n\"Hands\",2000\r\n\"Seconds\",0.000\r\n"
    "\"Insurance\",1\r\n\"Valuable\",0\r\n\"Seed\",4\r\n\"Cell\",16,10\r\n";

}  // namespace

TEST(InputFiles, APipeADeviceOrAHugeFileIsRefusedBeforeItIsRead) {
    struct Kind {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Kind> kinds = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a file of 100 MB",
         [](const fs::path& p) {
             writeText(p, "\"Simulation options\",1\r\n");
             fs::resize_file(p, 100ull << 20);
         }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    struct Reader {
        const char* file;
        bool indices;  // read by the index generator, else by a run
    };
    for (const Reader& r : std::vector<Reader>{{"simoptions.sim", false},
                                               {"sim.rul", false},
                                               {"simtable.sim", false},
                                               {"simindex.sim", true},
                                               {"sim.rul", true}}) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(r.file) + " as " + k.what +
                         (r.indices ? ", for indices" : ", for a run"));
            Scratch dir;
            dir.writeInputs();
            if (r.indices) writeText(dir / kIndexRequestFile, kAsk);
            fs::remove(dir / r.file);
            k.make(dir / r.file);
            const fs::path folder = dir.path();
            const Outcome o = inChild([&] {
                return r.indices ? runIndices(nullptr, folder)
                                 : runSimulation(nullptr, 1000, 1, RunOptions{folder, 1, 1});
            });
            EXPECT_EQ(o, Outcome::Refused);
            EXPECT_FALSE(fs::exists(dir / "simoutput.sim"));
            EXPECT_FALSE(fs::exists(dir / kIndexTalliesFile));
        }
    }
}

TEST(InputFiles, TheReaderTakesARegularFileUpTo64KBAndTellsAnAbsentOne) {
    Scratch dir;
    std::string text;
    EXPECT_EQ(readInputFile(dir / "none", text), InputRead::Absent);
    writeText(dir / "full", std::string(kMaxInputBytes, 'x'));
    EXPECT_EQ(readInputFile(dir / "full", text), InputRead::Read);
    EXPECT_EQ(text.size(), kMaxInputBytes);
    writeText(dir / "over", std::string(kMaxInputBytes + 1, 'x'));
    EXPECT_EQ(readInputFile(dir / "over", text), InputRead::Refused);
    // Through a link to a regular file it is the file that counts.
    fs::create_symlink(dir / "full", dir / "link");
    EXPECT_EQ(readInputFile(dir / "link", text), InputRead::Read);
    // An options file a valid layout pads past 4 KB is damaged.
    writeText(dir / "options", "\"Simulation options\",1\r\n" + std::string(5000, '\n'));
    SimOptions options;
    EXPECT_EQ(readSimOptions(dir / "options", options), OptionsRead::Damaged);
    EXPECT_EQ(readSimOptions(dir / "none", options), OptionsRead::Absent);
}
