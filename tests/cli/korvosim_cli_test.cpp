// korvosim as a script runs it: flags, exit statuses, the JSON keys of a
// short run, and nothing left in the temporary or the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// A folder of its own for each test: the data folder, TMPDIR and the output.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("korvosim-cli-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "data" / "Larkvale" / "korvoplay");
        fs::create_directories(root_ / "tmp");
    }
    void TearDown() override { fs::remove_all(root_); }

    // With `stopAfter`, SIGTERM reaches korvosim after that many seconds.
    Outcome run(const std::vector<std::string>& args, double stopAfter = 0) {
        std::string cmd = "env XDG_DATA_HOME=" + quoted((root_ / "data").string()) +
                          " TMPDIR=" + quoted((root_ / "tmp").string()) + " " +
                          quoted(KORVOSIM_EXE);
        for (const auto& a : args) cmd += " " + quoted(a);
        cmd += " >" + quoted((root_ / "out").string()) + " 2>" + quoted((root_ / "err").string()) +
               " </dev/null";
        if (stopAfter > 0)
            cmd = "sh -c " + quoted(cmd + " & p=$!; sleep " + std::to_string(stopAfter) +
                                    "; kill -TERM $p; wait $p");
        const int raw = std::system(cmd.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = readAll(root_ / "out");
        o.err = readAll(root_ / "err");
        return o;
    }

    bool leftNothing() const {
        return fs::is_empty(root_ / "tmp") &&
               fs::is_empty(root_ / "data" / "Larkvale" / "korvoplay");
    }

    fs::path root_;
};

const std::string kRul = std::string(KORVO_RESOURCES) + "/bj.rul";
const std::string kStg = std::string(KORVO_RESOURCES) + "/default.stg";

}  // namespace

TEST_F(Cli, BadFlagsAndValuesAreOneLineNamingTheFlagAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* names;
    };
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
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line
        EXPECT_TRUE(leftNothing());
    }
}

TEST_F(Cli, DamagedOrMissingFilesNameTheFileAndLine) {
    // Line 2 of a settings file holds the decks.
    std::string text = readAll(kRul);
    const size_t decks = text.find("\r\n") + 2;
    text.replace(decks, text.find('\r', decks) - decks, "99");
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
    EXPECT_EQ(o.out.find("nan"), std::string::npos);
    EXPECT_EQ(o.out.find("inf"), std::string::npos);
    EXPECT_TRUE(leftNothing());

    // The same seed plays the same cards.
    const Outcome again = run(args);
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
    std::ofstream(data / "default.stg", std::ios::binary) << readAll(kStg);
    o = run({"--hands", "2000", "--seed", "5", "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"seat\": 1"), std::string::npos);
    EXPECT_EQ(o.out.find("\"seat\": 2"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator{}), 2);
}

TEST_F(Cli, AStoppedRunReportsTheHandsPlayedWithStatusOne) {
    const Outcome o = run({"--rul", kRul, "--stg", kStg, "--hands", "2000000000", "--json"}, 1.0);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.out.find("\"stopped\": true"), std::string::npos) << o.out.substr(0, 200);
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
    EXPECT_NE(text.out.find("16v10      H     S"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("12v3       H     S"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("Insurance"), std::string::npos);
}

TEST_F(Cli, IndicesRefuseBadInputWithOneLineStatusTwoAndNothingWritten) {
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
    const Outcome o = run({"indices", "--rul", kRul, "--stg", kStg, "--cells", "16v10", "--hands",
                           "10000000000", "--json"},
                          1.0);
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
    EXPECT_NE(run({"--help"}).out.find("korvosim indices --help"), std::string::npos);
}
