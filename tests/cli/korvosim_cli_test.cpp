// korvosim as a script runs it: flags, exit statuses, the JSON keys of a
// short run, and nothing left in the temporary or the data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string rather than an error, and procState relies on
// that to tell that a process is gone. Binary mode hands the bytes over as they are, so the CR LF
// searches in the tests find what is on the disk.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Outcome {
    // Stays -1 unless korvosim exits by itself, so a run ended by a signal or by the time limit
    // matches no status a test expects.
    int status = -1;
    std::string out, err;
};

// A process's parent and state from /proc/<pid>/stat; nothing when it is gone.
struct ProcState {
    pid_t parent = 0;
    char state = '?';
};
std::optional<ProcState> procState(pid_t pid) {
    // The process may end at any moment, also between being listed and being read here; its file
    // then reads as empty and the result is nothing.
    const std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last one. In "42 (a b) S 7" it is at index 7, the state at 9 and
    // the parent's pid from 11.
    const size_t close = stat.rfind(')');
    // Guards the fixed offsets below: at least the state and the blank after it must be there
    // before stat[close + 2] is read.
    if (close == std::string::npos || close + 4 > stat.size()) return std::nullopt;
    ProcState p;
    p.state = stat[close + 2];
    p.parent = static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
    return p;
}

// Alive: there and not a zombie (an orphan's zombie may wait long for a reaper).
bool alive(pid_t pid) {
    const auto p = procState(pid);
    return p && p->state != 'Z';
}

// The first living child of `pid`, or 0.
pid_t childOf(pid_t pid) {
    // With the error code, a /proc that cannot be opened yields an empty loop and so 0, the same
    // answer as no child.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        // Only the entries named by digits alone are processes; "self", "meminfo" and the like are
        // passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto candidate = static_cast<pid_t>(std::atol(name.c_str()));
        const auto p = procState(candidate);
        if (p && p->parent == pid && p->state != 'Z') return candidate;
    }
    return 0;
}

// Waits up to `seconds` for `done`, looking every 20 ms.
template <typename F>
bool within(double seconds, F done) {
    // The steady clock keeps the limit right when the system's time of day is changed during a
    // wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tried before the clock is looked at, so `done` runs at least once and gets
    // one more try after the last sleep. It may have effects: finish reaps the process inside it,
    // and startPlaying stores the child's pid.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// How a test starts korvosim beyond its arguments.
struct Launch {
    // When set, finish does not read the output back, so the same Launch has to go to both start
    // and finish, as run does.
    std::string stdoutPath;  // default: the test's "out" file
    std::optional<std::string> tmpdir;
    // RLIM_INFINITY leaves the limit that korvosim inherits untouched; any other value is in bytes
    // and holds for each file it writes, standard output and standard error included when they are
    // files.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::string exe = KORVOSIM_EXE;
};

// A folder of its own for each test: the data folder, TMPDIR and the output.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid keeps test programs running side by side apart, and the test's name does the
        // same for tests within one program.
        root_ = fs::temp_directory_path() /
                ("korvosim-cli-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Pids are used again, so a test program that was killed may have left a folder of this
        // very name; old files in it would upset leftNothing.
        fs::remove_all(root_);
        // start points XDG_DATA_HOME at "data", which makes this the settings folder of korvosim.
        // It begins empty, so anything found in it later was put there by the test or by korvosim.
        fs::create_directories(root_ / "data" / "Larkvale" / "korvoplay");
        fs::create_directories(root_ / "tmp");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Starts korvosim in the background, with the test's data folder and
    // TMPDIR, standard error to the "err" file, nothing on standard input.
    pid_t start(const std::vector<std::string>& args, const Launch& l = {}) {
        const std::string out = l.stdoutPath.empty() ? (root_ / "out").string() : l.stdoutPath;
        const std::string err = (root_ / "err").string();
        const std::string data = (root_ / "data").string();
        const std::string tmp = l.tmpdir ? *l.tmpdir : (root_ / "tmp").string();
        std::vector<std::string> argv = {l.exe};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        // The pointers lead into the strings of `argv`, so that vector must not change or go away
        // before execv has used them.
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        // The paths and the argument list are complete before the fork, which leaves the child
        // little to do but make system calls until execv replaces it.
        const pid_t pid = fork();
        if (pid == 0) {
            const int in = open("/dev/null", O_RDONLY);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // 127 is also what a failed execv gives below, and no test expects it, so a launch
            // that went wrong cannot pass for an answer from korvosim.
            if (in < 0 || o < 0 || e < 0) _exit(127);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            // Set after the fork, these variables change korvosim's environment alone and leave
            // the test program's as it was.
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            setenv("TMPDIR", tmp.c_str(), 1);
            if (l.fileSizeLimit != RLIM_INFINITY) {
                const rlimit limit{l.fileSizeLimit, l.fileSizeLimit};
                // The limit survives execv and is inherited by korvosim's child as well, which is
                // how a test makes the writes of either one fail.
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execv(cargv[0], cargv.data());
            // Reached only when execv failed. _exit rather than exit, so that this copy of the
            // test program neither flushes buffers it shares with the parent nor runs its exit
            // handlers.
            _exit(127);
        }
        return pid;
    }

    // Waits for korvosim (two minutes at most: a run that never ends is
    // killed, with its child, and fails the test) and reads what it wrote.
    Outcome finish(pid_t pid, const Launch& l = {}) {
        int raw = 0;
        // With WNOHANG waitpid gives 0 while korvosim runs and its pid once it has ended; that
        // call also reaps it, so it must not be waited for again.
        const bool ended = within(120, [&] { return waitpid(pid, &raw, WNOHANG) == pid; });
        if (!ended) {
            // The child goes first: it is found through its parent's pid, and once korvosim is
            // dead the orphan belongs to another process and childOf would miss it.
            if (const pid_t child = childOf(pid)) kill(child, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            ADD_FAILURE() << "korvosim did not end";
        }
        Outcome o;
        // After a timeout `raw` describes the SIGKILL sent above, so `ended` has to be checked
        // too; either way the status stays -1.
        o.status = ended && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (l.stdoutPath.empty()) o.out = readAll(root_ / "out");
        o.err = readAll(root_ / "err");
        return o;
    }

    Outcome run(const std::vector<std::string>& args, const Launch& l = {}) {
        return finish(start(args, l), l);
    }

    // Starts a run and gives korvosim's pid once its child plays (`child`,
    // 0 when no child came).
    pid_t startPlaying(const std::vector<std::string>& args, pid_t& child) {
        const pid_t pid = start(args);
        child = 0;
        // The outcome of the wait is not needed: if no child shows up within 20 seconds `child` is
        // still 0, and the callers assert on that.
        within(20, [&] { return (child = childOf(pid)) != 0; });
        // Past loading the library and into the hands.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return pid;
    }

    bool leftNothing() const {
        // Only these two folders count. The "out" and "err" files and the settings a test writes
        // for itself lie directly in root_, outside both, so they do not disturb the check. A test
        // that puts files into either folder has to remove them first or count the entries
        // instead.
        return fs::is_empty(root_ / "tmp") &&
               fs::is_empty(root_ / "data" / "Larkvale" / "korvoplay");
    }

    fs::path root_;
};

// KORVO_RESOURCES and KORVOSIM_EXE come from the build as string literals. The constants further
// down that use kRul and kStg must stay below them in this file, since globals of one source file
// are initialised in the order they are written.
const std::string kRul = std::string(KORVO_RESOURCES) + "/bj.rul";
const std::string kStg = std::string(KORVO_RESOURCES) + "/default.stg";

}  // namespace

TEST_F(Cli, BadFlagsAndValuesAreOneLineNamingTheFlagAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* names;
    };
    // Several values lie just past a limit: 2147483648 is one more than the int32_t that SIMSTART
    // takes can hold, and 65 is one more than kMaxWorkers. "nan" is there because many number
    // parsers accept it, and a range check written as two "out of range" comparisons would let it
    // through.
    for (const Case& c : std::vector<Case>{{{"--frob"}, "--frob"},
                                           {{"--frob=3"}, "--frob"},
                                           {{"--hands", "0"}, "--hands"},
                                           {{"--hands=2147483648"}, "--hands"},
                                           {{"--hands", "1e6"}, "--hands"},
                                           {{"--hands"}, "--hands needs a value"},
                                           {{"--workers", "65"}, "--workers"},
                                           {{"--seed", "-1"}, "--seed"},
                                           {{"--rounds-per-hour", "0"}, "--rounds-per-hour"},
                                           {{"--trip-hours", "0.01"}, "--trip-hours"},
                                           {{"--target-risk", "60"}, "--target-risk"},
                                           {{"--target-risk", "nan"}, "--target-risk"},
                                           {{"stray"}, "stray"}}) {
        const Outcome o = run(c.args);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.out.empty());
        EXPECT_NE(o.err.find(c.names), std::string::npos) << o.err;
        // The first line feed must be the last character. An empty text would pass as well,
        // because npos equals 0 - 1 in size_t, so the check above that the text names the flag is
        // needed beside this one.
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line
        EXPECT_TRUE(leftNothing());
    }
}

TEST_F(Cli, DamagedOrMissingFilesNameTheFileAndLine) {
    // Line 2 of a settings file holds the decks.
    std::string text = readAll(kRul);
    const size_t decks = text.find("\r\n") + 2;
    text.replace(decks, text.find('\r', decks) - decks, "99");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before korvosim is started. The 99 decks lie outside the 1..8 that a run accepts.
    std::ofstream(root_ / "bad.rul", std::ios::binary) << text;
    Outcome o = run({"--rul", (root_ / "bad.rul").string(), "--stg", kStg});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("bad.rul"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("line 2"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());

    o = run({"--rul", kRul, "--stg", (root_ / "none.stg").string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("none.stg"), std::string::npos) << o.err;

    // No seat in play (line 11 lists the seats' types).
    std::string empty = readAll(kRul);
    size_t at = 0;
    for (int i = 0; i < 10; ++i) at = empty.find("\r\n", at) + 2;
    empty.replace(at, empty.find("\r\n", at) - at, "0,0,0");
    std::ofstream(root_ / "empty.rul", std::ios::binary) << empty;
    o = run({"--rul", (root_ / "empty.rul").string(), "--stg", kStg});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("no seat is in play"), std::string::npos) << o.err;
    EXPECT_TRUE(leftNothing());
}

TEST_F(Cli, HelpListsEveryFlagWithItsDefault) {
    const Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* flag :
         {"--rul", "--stg", "--hands", "--workers", "--seed", "--rounds-per-hour", "--trip-hours",
          "--target-risk", "--json", "--help", "default 1000000", "default 100", "default 10",
          "default 1)"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

TEST_F(Cli, JsonOfAShortRunHoldsEveryKeyAndLeavesNothingBehind) {
    // Seed and worker count are both fixed because both decide the cards: every worker has its own
    // stream, so another number of workers would play other hands from the same seed.
    const std::vector<std::string> args = {"--rul",  kRul,  "--stg",     kStg, "--hands", "20000",
                                           "--seed", "123", "--workers", "1",  "--json"};
    const Outcome o = run(args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;  // no bar: standard error is no terminal
    for (const char* key : {"\"hands\": 20000",
                            "\"rounds\": ",
                            "\"seconds\": ",
                            "\"workers\": 1",
                            "\"seed\": 123",
                            "\"seats\": [",
                            "\"seat\": 1",
                            "\"seat\": 2",
                            "\"value\": ",
                            "\"value_se\": ",
                            "\"win_per_round\": ",
                            "\"win_per_round_se\": ",
                            "\"sd_per_round\": ",
                            "\"n0\": ",
                            "\"di\": ",
                            "\"score\": ",
                            "\"flat_edge\": ",
                            "\"flat_edge_se\": ",
                            "\"bankroll\": 1000",
                            "\"risk_of_ruin\": ",
                            "\"bankroll_5pct\": ",
                            "\"bankroll_13_5pct\": ",
                            "\"rounds_per_hour\": 100",
                            "\"win_per_hour\": ",
                            "\"sd_per_hour\": ",
                            "\"trip_hours\": 10",
                            "\"trip_risk\": ",
                            "\"trip_risk_continuous\": ",
                            "\"ruin_simulated\": {\"trips\": ",
                            "\"rounds_per_trip\": 1000",
                            "\"broke\": ",
                            "\"fraction\": ",
                            "\"se\": ",
                            "\"ramp\": [{\"count\": -3, \"units\": 1}",
                            "\"best_ramp\": ",
                            "\"ranges\": [",
                            "\"win_rate\": ",
                            "\"win_rate_se\": "})
        EXPECT_NE(o.out.find(key), std::string::npos) << key;
    // Twenty thousand rounds are 20 trips: too short for the simulated ruin.
    EXPECT_NE(o.out.find("\"fraction\": null"), std::string::npos);
    // JSON has no way to write these values. The search covers the whole output, so a new key or
    // label containing "nan" or "inf" would fail here too.
    EXPECT_EQ(o.out.find("nan"), std::string::npos);
    EXPECT_EQ(o.out.find("inf"), std::string::npos);
    EXPECT_TRUE(leftNothing());

    // The same seed plays the same cards.
    const Outcome again = run(args);
    // The time taken differs between two runs of the same cards, so that one line is cut out
    // before comparing, up to but not including its line feed. erase throws when the key is not
    // there, which the list of keys above has already checked.
    const auto withoutSeconds = [](std::string s) {
        const size_t at = s.find("\"seconds\"");
        return s.erase(at, s.find('\n', at) - at);
    };
    EXPECT_EQ(withoutSeconds(again.out), withoutSeconds(o.out));

    // Text by default, a block for each seat.
    const Outcome text = run({"--rul", kRul, "--stg", kStg, "--hands", "5000", "--seed", "1"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Seat 1 ($10 units)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Seat 2 ($10 units)"), std::string::npos);
    EXPECT_NE(text.out.find("Bankroll for 5% risk"), std::string::npos);
}

TEST_F(Cli, TheDataFoldersSettingsAreTheDefault) {
    // An empty data folder: the shipped settings beside the executable.
    Outcome o = run({"--hands", "2000", "--seed", "5", "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"seat\": 2"), std::string::npos);
    // With a bj.rul of its own (seat 2 empty) and the strategy it names.
    std::string rul = readAll(kRul);
    size_t at = 0;
    for (int i = 0; i < 10; ++i) at = rul.find("\r\n", at) + 2;
    rul.replace(at, rul.find("\r\n", at) - at, "1,0,0");
    const fs::path data = root_ / "data" / "Larkvale" / "korvoplay";
    std::ofstream(data / "bj.rul", std::ios::binary) << rul;
    // The strategy has to be copied along, because this bj.rul names it and no --stg is given.
    std::ofstream(data / "default.stg", std::ios::binary) << readAll(kStg);
    o = run({"--hands", "2000", "--seed", "5", "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"seat\": 1"), std::string::npos);
    EXPECT_EQ(o.out.find("\"seat\": 2"), std::string::npos);
    // leftNothing would fail here, as the test's own two files are in the folder; instead the
    // count shows that korvosim added none.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator{}), 2);
}

TEST_F(Cli, AStoppedRunReportsTheHandsPlayedWithStatusOne) {
    // Two billion still fits the int32_t hand count and is far more than a second's play. No
    // --workers is given, so the stop has to reach however many workers korvosim chooses by
    // itself.
    const pid_t pid = start({"--rul", kRul, "--stg", kStg, "--hands", "2000000000", "--json"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(pid, SIGTERM);
    const Outcome o = finish(pid);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.out.find("\"stopped\": true"), std::string::npos) << o.out.substr(0, 200);
    // The JSON must give the hands really played, not the number asked for.
    EXPECT_EQ(o.out.find("\"hands\": 2000000000"), std::string::npos);
    EXPECT_NE(o.err.find("stopped after"), std::string::npos) << o.err;
    EXPECT_TRUE(leftNothing());
}

// ---- korvosim indices -------------------------------------------------------

namespace {

// The shipped bj.rul with lines (numbered from 1) replaced.
std::string rulWith(const std::vector<std::pair<int, std::string>>& changes) {
    std::string text = readAll(kRul);
    for (const auto& [line, value] : changes) {
        size_t at = 0;
        for (int i = 1; i < line; ++i) at = text.find("\r\n", at) + 2;
        text.replace(at, text.find("\r\n", at) - at, value);
    }
    return text;
}

}  // namespace

TEST_F(Cli, IndicesJsonHoldsEveryKeyOfItsLayout) {
    const std::vector<std::string> args = {
        "indices", "--rul",  kRul,     "--stg", kStg,        "--cells", "16v10,insurance",
        "--hands", "200000", "--seed", "3",     "--workers", "1",       "--json"};
    const Outcome o = run(args);
    // An assertion that ends the test, since without a good run every key below would be reported
    // as missing.
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    for (const char* key :
         {"\"seat\": 1", "\"count_name\": \"Unbalanced 2-7\"", "\"hands\": 200000",
          "\"seconds\": ", "\"indices\": [",
          "{\"row\": 16, \"dealer\": 10, \"label\": \"16v10\", "
          "\"table_move\": \"H\", \"move\": \"S\", \"compare\": ",
          "\"move\": \"D\"", "\"index\": ", "\"se\": ", "\"gains\": [{\"count\": ", "\"gain\": ",
          "\"n\": ", "\"insurance\": {\"index\": "})
        EXPECT_NE(o.out.find(key), std::string::npos) << key;
    // Doubling 16 against a ten never pays: no index, and why.
    EXPECT_NE(o.out.find("\"move\": \"D\", \"compare\": null, \"index\": null"), std::string::npos);
    EXPECT_NE(o.out.find("\"reason\": \"the gain does not cross zero"), std::string::npos);
    EXPECT_EQ(o.out.find("nan"), std::string::npos);
    EXPECT_TRUE(leftNothing());
    // The same seed plays the same cards.
    const Outcome again = run(args);
    const auto withoutSeconds = [](std::string s) {
        const size_t at = s.find("\"seconds\"");
        return s.erase(at, s.find('\n', at) - at);
    };
    EXPECT_EQ(withoutSeconds(again.out), withoutSeconds(o.out));

    // Text by default.
    const Outcome text = run({"indices", "--rul", kRul, "--stg", kStg, "--cells", "16v10,12v3",
                              "--hands", "20000", "--seed", "1"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Seat 1 (Unbalanced 2-7 from -20): 20,000 hands"), std::string::npos)
        << text.out;
    // The spacing belongs to the check: it pins the columns of the table as well as the two moves.
    EXPECT_NE(text.out.find("16v10      H     S"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("12v3       H     S"), std::string::npos) << text.out;
    // Insurance was not among the cells asked for, so the table must leave it out.
    EXPECT_EQ(text.out.find("Insurance"), std::string::npos);
}

TEST_F(Cli, IndicesRefuseBadInputWithOneLineStatusTwoAndNothingWritten) {
    // On each of these lines the first of the three values is seat 1's. Setting it to 0 empties
    // that seat's count and leaves the other two seats' values as they are, so the message has to
    // name seat 1.
    std::ofstream(root_ / "nocount.rul", std::ios::binary) << rulWith({{28, "0,1,1"},
                                                                       {29, "0,1,1"},
                                                                       {30, "0,1,1"},
                                                                       {31, "0,1,1"},
                                                                       {32, "0,1,1"},
                                                                       {33, "0,1,1"},
                                                                       {36, "0,-1,-1"},
                                                                       {37, "0,-1,-1"}});
    std::string stg = readAll(kStg);
    stg.replace(stg.find("\r\n") + 2, 3, "\"Q");  // a damaged second line
    std::ofstream(root_ / "bad.stg", std::ios::binary) << stg;
    const std::string noCount = (root_ / "nocount.rul").string();
    const std::string badStg = (root_ / "bad.stg").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The cases cover three kinds of refusal: settings that cannot be used, values outside their
    // range, and cells. 999 and 10000000001 are each one step past a limit for the hands.
    // "16v10,16V10" counts as asking twice because the case of the letter makes no difference,
    // while "20v10" is well formed but has no two-card hand that is played.
    for (const Case& c :
         std::vector<Case>{{{"--rul", noCount, "--stg", kStg}, "Seat 1's count has no values"},
                           {{"--seat", "3"}, "Seat 3 is not in play"},
                           {{"--seat", "4"}, "--seat"},
                           {{"--hands", "999"}, "--hands \"999\" is not a whole number from 1000"},
                           {{"--hands", "10000000001"}, "--hands"},
                           {{"--seconds", "0"}, "--seconds"},
                           {{"--cells", "16v1"}, "\"16v1\" is not a cell"},
                           {{"--cells", "16v10,banana"}, "\"banana\" is not a cell"},
                           {{"--cells", "20v10"}, "No hand of two cards is played in 20v10"},
                           {{"--cells", "21vA"}, "21vA"},
                           {{"--cells", "16v10,16V10"}, "asked twice"},
                           {{"--rul", kRul, "--stg", badStg}, "bad.stg"},
                           {{"--frob"}, "--frob"},
                           {{"--workers", "0"}, "--workers"}}) {
        std::vector<std::string> args = {"indices"};
        // Cases about a flag get the shipped files, so that nothing else can be refused first.
        // Only the first argument is looked at, so a case with files of its own must begin with
        // --rul and give its --stg too.
        if (c.args[0] != "--rul") args.insert(args.end(), {"--rul", kRul, "--stg", kStg});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = run(args);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line
        EXPECT_TRUE(leftNothing());
    }
}

TEST_F(Cli, IndicesStoppedPrintWhatWasPlayedWithStatusOne) {
    // Ten thousand million hands is the largest number the flag takes, one below the value refused
    // in the test before, and cannot be played in a second.
    const pid_t pid = start({"indices", "--rul", kRul, "--stg", kStg, "--cells", "16v10", "--hands",
                             "10000000000", "--json"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(pid, SIGTERM);
    const Outcome o = finish(pid);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.out.find("\"label\": \"16v10\""), std::string::npos) << o.out.substr(0, 200);
    EXPECT_EQ(o.out.find("\"hands\": 10000000000"), std::string::npos);
    EXPECT_NE(o.err.find("stopped after"), std::string::npos) << o.err;
    EXPECT_TRUE(leftNothing());
}

TEST_F(Cli, IndicesHelpListsEveryFlag) {
    const Outcome o = run({"indices", "--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* flag : {"--rul", "--stg", "--seat", "--cells", "--hands", "--seconds",
                             "--workers", "--seed", "--force", "--json", "--help", "valuable"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
    // The general help has to lead to this page, or the subcommand could not be found from there.
    EXPECT_NE(run({"--help"}).out.find("korvosim indices --help"), std::string::npos);
}

// ---- Stops, a failing system, what is echoed ---------------------------------

namespace {

// One worker leaves the other cores free while the tests watch the processes, and the hand count
// is so high that the run can end only by being stopped.
const std::vector<std::string> kLongRun = {"--rul",      kRul,        "--stg", kStg,    "--hands",
                                           "2000000000", "--workers", "1",     "--json"};
const std::vector<std::string> kLongIndices = {"indices",     "--rul",     kRul,    "--stg",
                                               kStg,          "--cells",   "16v10", "--hands",
                                               "10000000000", "--workers", "1",     "--json"};

// "pid:[4026531836]" of /proc/self/ns/pid as korvosim names its folders.
std::string pidNamespace() {
    const std::string link = fs::read_symlink("/proc/self/ns/pid").string();
    // Takes what stands between the brackets. For "pid:[4026531836]" the '[' is at 4 and the size
    // is 16, so 10 characters from index 5 are kept; the 2 taken off are the '[' itself and the
    // ']' at the end.
    return link.substr(link.find('[') + 1, link.size() - link.find('[') - 2);
}

}  // namespace

TEST_F(Cli, StopSignalsToKorvosimAloneOrToItsChildEndTheRunAsStopped) {
    struct Case {
        bool indices, toChild;
        int signal;
    };
    // Both signals go to either process for a plain run; for indices one case of each target is
    // enough. Whichever process is hit, the outcome has to be the same: status 1 and the results
    // so far.
    for (const Case& c : std::vector<Case>{{false, false, SIGINT},
                                           {false, false, SIGTERM},
                                           {false, true, SIGINT},
                                           {false, true, SIGTERM},
                                           {true, false, SIGINT},
                                           {true, true, SIGTERM}}) {
        SCOPED_TRACE(std::string(c.indices ? "indices, " : "run, ") +
                     (c.toChild ? "child " : "korvosim ") + strsignal(c.signal));
        pid_t child = 0;
        const pid_t pid = startPlaying(c.indices ? kLongIndices : kLongRun, child);
        // Must end the test here: with `child` still 0, the kill below would signal the test
        // program's whole process group.
        ASSERT_NE(child, 0);
        // To the one process alone, never the group.
        kill(c.toChild ? child : pid, c.signal);
        const Outcome o = finish(pid);
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.out.find("\"stopped\": true"), std::string::npos) << o.out.substr(0, 200);
        EXPECT_NE(o.err.find("stopped after"), std::string::npos) << o.err;
        // korvosim itself has been reaped by now; this makes sure that it did not leave its child
        // playing on.
        EXPECT_FALSE(alive(child));
        EXPECT_TRUE(leftNothing());
    }
}

TEST_F(Cli, AChildKilledOrCrashedIsStoppedOrFailedNeverDone) {
    // A build with AddressSanitizer would report the crash itself.
    setenv("ASAN_OPTIONS", "handle_segv=0", 1);
    // SIGKILL counts as someone stopping the run and SIGSEGV as a crash, hence status 1 against 3.
    // In neither case can the child write its results, so standard output must stay empty instead
    // of showing partial figures.
    for (const auto& [signal, status, says] : std::vector<std::tuple<int, int, std::string>>{
             {SIGKILL, 1, "stopped"}, {SIGSEGV, 3, "the run failed"}}) {
        SCOPED_TRACE(strsignal(signal));
        pid_t child = 0;
        const pid_t pid = startPlaying(kLongRun, child);
        ASSERT_NE(child, 0);
        kill(child, signal);
        const Outcome o = finish(pid);
        EXPECT_EQ(o.status, status) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out.substr(0, 200);
        EXPECT_NE(o.err.find(says), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line
        EXPECT_TRUE(leftNothing());
    }
}

TEST_F(Cli, KillingKorvosimEndsItsChildAndTheNextRunRemovesTheFolderLeft) {
    // A folder of a process that still runs (this test) stays.
    const fs::path inUse =
        root_ / "tmp" / ("korvosim-" + std::to_string(getpid()) + "." + pidNamespace() + "-AbCdEf");
    // Made before the first run, so that both the run that gets killed and the one that cleans up
    // afterwards find it. Its name carries the pid of this live test program and its pid
    // namespace, which mark it as in use.
    fs::create_directory(inUse);

    pid_t child = 0;
    const pid_t pid = startPlaying(kLongRun, child);
    ASSERT_NE(child, 0);
    kill(pid, SIGKILL);
    // Reaps korvosim, so that its pid is really gone; as a zombie it would still be listed in
    // /proc and could pass for a running owner of the folder.
    waitpid(pid, nullptr, 0);
    const bool childEnded = within(20, [&] { return !alive(child); });
    EXPECT_TRUE(childEnded) << "the child plays on as an orphan";
    // Without this a failed test would leave an orphan that keeps a core busy with two billion
    // hands.
    if (!childEnded) kill(child, SIGKILL);
    // The killed run's folder is still there, beside the one in use.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "tmp"), fs::directory_iterator{}), 2);

    const Outcome o = run({"--rul", kRul, "--stg", kStg, "--hands", "1000", "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_directory(inUse));
    // The folder in use has done its part, and leftNothing needs an empty temporary folder. What
    // it then proves is that the folder of the killed run was removed.
    fs::remove(inUse);
    EXPECT_TRUE(leftNothing());
}

TEST_F(Cli, AFailingSystemIsStatusFourWithItsReasonNeverBadInput) {
    const std::vector<std::string> shortRun = {"--rul",  kRul,     "--stg", kStg,        "--hands",
                                               "100000", "--seed", "1",     "--workers", "1"};
    const std::vector<std::string> shortIndices = {"indices", "--rul",     kRul,       "--stg",
                                                   kStg,      "--cells",   "valuable", "--hands",
                                                   "20000",   "--workers", "1"};
    fs::path notAFolder = root_ / "file";
    std::ofstream(notAFolder) << "x";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Launch launch;
        std::string says;
    };
    Launch full;
    // Opening /dev/full succeeds and every write to it fails with "no space left on device", so
    // the failure comes only when korvosim prints its results.
    full.stdoutPath = "/dev/full";
    Launch missingTmp, fileTmp, inputsTooLarge, outputTooLarge;
    missingTmp.tmpdir = (root_ / "none").string();
    fileTmp.tmpdir = notAFolder.string();
    // The run's inputs need about 3 KB; its error file and the tallies of
    // 18 cells more than 4 KB. Standard error's one line fits either way.
    inputsTooLarge.fileSizeLimit = 1024;
    outputTooLarge.fileSizeLimit = 4096;
    for (const Case& c : std::vector<Case>{
             {"standard output on a full device", shortRun, full, "standard output"},
             {"indices on a full device",
              {"indices", "--rul", kRul, "--stg", kStg, "--cells", "16v10", "--hands", "2000"},
              full,
              "standard output"},
             {"a missing temporary folder", shortRun, missingTmp, (root_ / "none").string()},
             {"a temporary folder that is a file", shortRun, fileTmp, notAFolder.string()},
             {"inputs too large to write", shortRun, inputsTooLarge, "cannot be written"},
             {"results too large to write", shortRun, outputTooLarge, "could not write"},
             {"tallies too large to write", shortIndices, outputTooLarge, "could not write"}}) {
        SCOPED_TRACE(c.what);
        const Outcome o = run(c.args, c.launch);
        // A write past the file-size limit raises SIGXFSZ, whose default action ends the process.
        // A korvosim ended that way would show up here as -1, so status 4 also proves that it
        // lived to report the failure.
        EXPECT_EQ(o.status, 4) << o.err;
        EXPECT_NE(o.err.find("the system failed"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        // "refused" is the wording for bad input, and a failing system must not be blamed on the
        // user's files.
        EXPECT_EQ(o.err.find("refused"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line
        EXPECT_TRUE(leftNothing());
    }
}

TEST_F(Cli, EchoedTextShowsControlCharactersEscapedAndAPathOnce) {
    // Each case sends control characters in by another way: a cell, a flag's name, a flag's value
    // and a file name. When editing these strings, mind that a \x escape takes in every
    // hexadecimal digit that follows, so the character after it must not be one.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"indices", "--rul", kRul, "--stg", kStg, "--cells", "16v10,16v\x1b[2J\x07"},
             {"--fr\x1b]0;x\x07ob"},
             {"--hands", "1\r\n2"},
             {"--rul", kRul, "--stg", (root_ / "a\x1b[31m.stg").string()}}) {
        const Outcome o = run(args);
        SCOPED_TRACE(o.err);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.find('\x1b'), std::string::npos);
        EXPECT_EQ(o.err.find('\x07'), std::string::npos);
        EXPECT_EQ(o.err.find('\r'), std::string::npos);
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1);  // one line
    }
    // The escape character has to appear as two plain characters, a backslash and an "e", with the
    // rest of the text unchanged.
    EXPECT_NE(run({"--fr\x1b[2Job"}).err.find("--fr\\e[2Job"), std::string::npos);

    // A warning about a line of the settings names the file once.
    std::ofstream(root_ / "odd.rul", std::ios::binary) << rulWith({{24, "\"../odd.stg\""}});
    const Outcome o =
        run({"--rul", (root_ / "odd.rul").string(), "--stg", kStg, "--hands", "1000"});
    // The odd line brings a warning only; the run is still played to its end.
    EXPECT_EQ(o.status, 0) << o.err;
    const size_t first = o.err.find("odd.rul");
    ASSERT_NE(first, std::string::npos) << o.err;
    // The search goes on one character past the first find, so any second mention of the file,
    // with or without its folder, fails the test.
    EXPECT_EQ(o.err.find("odd.rul", first + 1), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("odd.rul, line 24: "), std::string::npos) << o.err;
}

TEST_F(Cli, AMissingLibraryNamesTheFilesLookedFor) {
    const fs::path bin = root_ / "bin";
    fs::create_directories(bin);
    // The executable is copied without its library, so the folder it looks in first has none.
    fs::copy_file(KORVOSIM_EXE, bin / "korvosim");
    fs::permissions(bin / "korvosim", fs::perms::owner_all);
    Launch alone;
    alone.exe = (bin / "korvosim").string();
    const Outcome o = run({"--rul", kRul, "--stg", kStg, "--hands", "1000"}, alone);
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_NE(o.err.find((bin / "libKORVOSIM.so").string()), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("missing"), std::string::npos) << o.err;
    // Guards against putting the "lib" prefix in front of a name that already has it.
    EXPECT_EQ(o.err.find("liblib"), std::string::npos) << o.err;
    EXPECT_TRUE(leftNothing());

    // A copy cut short is named with what is wrong with it, never loaded.
    {
        std::ifstream whole(fs::path(KORVOSIM_EXE).parent_path() / "libKORVOSIM.so",
                            std::ios::binary);
        std::string bytes(100000, '\0');
        // read fails when the file has fewer than 100000 bytes. The assertion thus also makes sure
        // that the copy really is shorter than, or at most as long as, the library and not padded
        // with zeros.
        ASSERT_TRUE(whole.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
        std::ofstream(bin / "libKORVOSIM.so", std::ios::binary) << bytes;
    }
    const Outcome cut = run({"--rul", kRul, "--stg", kStg, "--hands", "1000"}, alone);
    EXPECT_EQ(cut.status, 3) << cut.err;
    EXPECT_NE(cut.err.find((bin / "libKORVOSIM.so").string() + " cannot be used"),
              std::string::npos)
        << cut.err;
    EXPECT_NE(cut.err.find("cut short"), std::string::npos) << cut.err;
    EXPECT_TRUE(leftNothing());
}

TEST_F(Cli, HelpSaysWhatThePlusMinusIsAndPointsToTheManualPage) {
    // Both help pages have to pass the same checks, so a text they share cannot be dropped from
    // one of them unnoticed.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"indices", "--help"}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 0);
        EXPECT_NE(o.out.find("one standard error"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("man 6 korvosim"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("README"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("4 the system failed"), std::string::npos) << o.out;
    }
}
