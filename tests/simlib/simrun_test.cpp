// Whole runs: the results file, progress reporting, which seat's hands
// count, and runs that follow one another.
#include <gtest/gtest.h>

#include "simlib/simresults.h"
#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

namespace {

// The progress callback gets only a count of hands, so the log it writes to has to be reached from
// outside. A test points this at its own vector before it passes logProgress to a run.
std::vector<int32_t>* progressLog = nullptr;
int32_t logProgress(int32_t hands) {
    progressLog->push_back(hands);
    return 0;
}

// Reads item number item of a comma-separated line, counted from 0, as a whole number. Item 1 of
// "Total Hands",3000 is 3000. Reading stops at the next comma or decimal point. The line must have
// that many commas, since a search that finds none starts again at the front, and the item must
// not be a quoted text, on which stoll throws.
int64_t number(const std::string& line, size_t item) {
    size_t pos = 0;
    for (size_t i = 0; i < item; ++i) pos = line.find(',', pos) + 1;
    return std::stoll(line.substr(pos));
}

}  // namespace

// Amounts are written without an exponent, however large or small, and with at most fifteen
// significant digits: 0.1 + 0.2 comes out as 0.3, and 123456789.123456789 keeps six decimals after
// its nine whole digits. Trailing zeros are dropped, and minus zero loses its sign.
TEST(SimResults, MoneyItemsArePlainDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case c : {Case{975.5, "975.5"}, Case{-24.5, "-24.5"}, Case{980, "980"}, Case{0, "0"},
                         Case{-0.0, "0"}, Case{0.5, "0.5"}, Case{-0.5, "-0.5"},
                         Case{-262.5, "-262.5"}, Case{1012.5, "1012.5"},
                         Case{1e15, "1000000000000000"}, Case{1e20, "100000000000000000000"},
                         Case{123456789.123456789, "123456789.123457"}, Case{0.1 + 0.2, "0.3"},
                         Case{1.5e-7, "0.00000015"}, Case{-99999999999.5, "-99999999999.5"}}) {
        EXPECT_EQ(moneyText(c.value), c.text) << c.text;
    }
}

// With two seats in play the file has 13 lines of hand counts for each seat, then 14 count ranges
// for each, then one money line for each: 26 + 28 + 2 = 56.
TEST(SimResults, FileListsSeatsInPlayInThreeSections) {
    Scratch dir;
    // Seat 2 sits out, so the second block must belong to seat 3. Only seat 1 starts with 1012.5,
    // which tells the two money lines apart below.
    dir.writeInputs({{11, "2,0,1"}, {14, "1012.5,1000,1000"}});
    ASSERT_EQ(runSimulation(nullptr, 3000, 1, RunOptions{dir.path(), 3}), RunResult::Written);
    const std::string text = readText(dir / "simoutput.sim");
    // Every line ends in CR LF, with no other line breaks.
    const auto lines = crlfLines(text);
    ASSERT_EQ(lines.size(), 56u);
    // Adding two characters for each line must give the exact file size, which fails if the last
    // line lacks its CR LF.
    EXPECT_EQ(text.size(), [&] {
        size_t n = 0;
        for (const auto& l : lines) n += l.size() + 2;
        return n;
    }());

    const char* labels[] = {"\"Player\",",        "\"Total Hands\",", "\"Hands Won \",",
                            "\"  Single  \",",    "\"  BJack   \",",  "\"  DD Wins \",",
                            "\"Hands Lost\",",    "\"Surrendered\",", "\"  Single  \",",
                            "\"  DD Loss \",",    "\"Hands Push\",",  "\"Insurance Won\",",
                            "\"Insurance Lost\","};
    for (int seat = 0; seat < 2; ++seat)
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ(lines[static_cast<size_t>(13 * seat + k)].rfind(labels[k], 0), 0u)
                << seat << " " << k;
    // The player number is the seat's own number, not its place in the file, so the second block
    // says 3.
    EXPECT_EQ(lines[0], "\"Player\",1");
    EXPECT_EQ(lines[13], "\"Player\",3");

    for (int seat = 0; seat < 2; ++seat) {
        const size_t base = 13 * static_cast<size_t>(seat);
        const int64_t hands = number(lines[base + 1], 1);
        // Hands won, lost and pushed must make up all hands. The insurance lines at the end of the
        // block stay out of these sums.
        EXPECT_EQ(
            number(lines[base + 2], 1) + number(lines[base + 6], 1) + number(lines[base + 10], 1),
            hands);
        EXPECT_EQ(
            number(lines[base + 2], 1),
            number(lines[base + 3], 1) + number(lines[base + 4], 1) + number(lines[base + 5], 1));
        // A surrendered hand is one of the hands lost, beside single and doubled losses.
        EXPECT_EQ(
            number(lines[base + 6], 1),
            number(lines[base + 7], 1) + number(lines[base + 8], 1) + number(lines[base + 9], 1));
        // Count ranges add up to the hands and to the total wagered.
        int64_t rangeHands = 0, wagered = 0;
        for (size_t r = 0; r < 14; ++r) {
            const std::string& l = lines[26 + 14 * static_cast<size_t>(seat) + r];
            ASSERT_EQ(std::count(l.begin(), l.end(), ','), 2) << l;
            rangeHands += number(l, 0);
            wagered += number(l, 1);
        }
        EXPECT_EQ(rangeHands, hands);
        const std::string& money = lines[54 + static_cast<size_t>(seat)];
        EXPECT_EQ(number(money, 2), wagered);
        const double end = std::stod(money), net = std::stod(money.substr(money.find(',') + 1));
        EXPECT_DOUBLE_EQ(end - net, seat == 0 ? 1012.5 : 1000);
    }
    // The run stops on seat 3's hands; a split round can take it past.
    EXPECT_GE(number(lines[14], 1), 3000);
    // The target is checked between rounds. A last round that begins at 2999 hands can add up to
    // three, which gives 3002.
    EXPECT_LE(number(lines[14], 1), 3002);
    EXPECT_FALSE(std::filesystem::exists(dir / "simoutput.sim.tmp"));
}

TEST(SimResults, EmptyCountRangesWriteZeros) {
    Scratch dir;
    dir.writeInputs({{11, "0,2,0"}});
    ASSERT_EQ(runSimulation(nullptr, 1, 1, RunOptions{dir.path(), 1}), RunResult::Written);
    const auto lines = crlfLines(readText(dir / "simoutput.sim"));
    ASSERT_EQ(lines.size(), 28u);
    int zeros = 0;
    for (size_t r = 13; r < 27; ++r) zeros += lines[r] == "0,0,0";
    EXPECT_EQ(zeros, 13);  // one round: one range holds hands
}

TEST(SimRun, ProgressBeforeEveryRoundUnlessFast) {
    struct Case {
        int32_t hands, fast;
    };
    // Any fast value other than 0 silences the reports, hence the 7 beside the 1.
    for (const Case c : {Case{1, 0}, Case{1, 1}, Case{500, 0}, Case{500, 7}}) {
        Scratch dir;
        dir.writeInputs();
        std::vector<int32_t> log;
        // This has to come before the run, as the callback writes through the pointer.
        progressLog = &log;
        ASSERT_EQ(runSimulation(logProgress, c.hands, c.fast, RunOptions{dir.path(), 9}),
                  RunResult::Written);
        const auto lines = crlfLines(readText(dir / "simoutput.sim"));
        const int64_t lastSeatHands = number(lines[14], 1);  // bj.rul: seats 1 and 2
        if (c.fast != 0) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        // The checks below read the front and back of the log, which an empty vector does not
        // have.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), 0);
        if (c.hands == 1) {
            EXPECT_EQ(log.size(), 1u);  // one round
        }
        // The counts rise strictly, since each round adds at least one hand.
        for (size_t i = 1; i < log.size(); ++i) EXPECT_GT(log[i], log[i - 1]);
        EXPECT_LT(log.back(), c.hands);  // no call after the last round
        EXPECT_GE(lastSeatHands, c.hands);
    }
}

TEST(SimRun, SameSeedSameResultsAndRunsDoNotCarryOver) {
    // The two folders differ in decks, penetration and shuffle settings, so anything a run left
    // behind for the next would be likely to show.
    Scratch a, b;
    a.writeInputs({{2, "8"}, {4, "1,2,3,100"}});
    b.writeInputs({{2, "1"}, {3, "\"80%\""}, {4, "0,3,4,300"}});
    ASSERT_EQ(runSimulation(nullptr, 20000, 1, RunOptions{b.path(), 42}), RunResult::Written);
    const std::string alone = readText(b / "simoutput.sim");
    ASSERT_EQ(runSimulation(nullptr, 20000, 1, RunOptions{a.path(), 42}), RunResult::Written);
    // The run in b is repeated after one with other settings and must match the run made first.
    ASSERT_EQ(runSimulation(nullptr, 20000, 1, RunOptions{b.path(), 42}), RunResult::Written);
    EXPECT_EQ(readText(b / "simoutput.sim"), alone);
    // Another seed must change the results; otherwise the match above could just mean that the
    // seed is ignored.
    ASSERT_EQ(runSimulation(nullptr, 20000, 1, RunOptions{b.path(), 43}), RunResult::Written);
    EXPECT_NE(readText(b / "simoutput.sim"), alone);
}

// simoptions.sim beside sim.rul: the trip length, seed and workers of a run;
// anything damaged refuses the run as any damaged input does.
TEST(SimOptions, TheOptionsFileSetsTheTripSeedAndWorkersOrRefusesTheRun) {
    // One folder gets its seed and workers from the caller, the other from the options file.
    Scratch fixed, fromFile;
    fixed.writeInputs();
    fromFile.writeInputs();
    writeText(fromFile / "simoptions.sim",
              "\"Simulation options\",1\r\n\"Trip rounds\",250\r\n\"Seed\",424242\r\n"
              "\"Workers\",1\r\n");
    ASSERT_EQ(runSimulation(nullptr, 20000, 1, RunOptions{fixed.path(), 424242, 1}),
              RunResult::Written);
    // Only the folder is set here, so the seed, trip length and workers come from the file.
    RunOptions options;
    options.folder = fromFile.path();
    ASSERT_EQ(runSimulation(nullptr, 20000, 1, options), RunResult::Written);
    // The trip lengths differ, 1000 against 250, and yet the results agree: the trip length shows
    // in simdetail.sim and not in simoutput.sim.
    EXPECT_EQ(readText(fixed / "simoutput.sim"), readText(fromFile / "simoutput.sim"));
    // Cuts out the Trips line up to its CR. If the line is absent, substr throws and the test
    // fails.
    const auto trips = [](const Scratch& d) {
        const std::string text = readText(d / "simdetail.sim");
        const size_t at = text.find("\"Trips\",");
        return text.substr(at, text.find('\r', at) - at);
    };
    // The comma at the end is part of the comparison, so 250 could not pass for the start of a
    // longer number such as 2500.
    EXPECT_EQ(trips(fixed).substr(0, 13), "\"Trips\",1000,");
    EXPECT_EQ(trips(fromFile).substr(0, 12), "\"Trips\",250,");

    // In turn: another number on the heading line, another heading, a trip of no rounds, a letter
    // after a number, a negative seed, 65 workers, a key given twice and an unknown key.
    for (const char* bad : {"\"Simulation options\",2\r\n", "\"Options\",1\r\n",
                            "\"Simulation options\",1\r\n\"Trip rounds\",0\r\n",
                            "\"Simulation options\",1\r\n\"Trip rounds\",12x\r\n",
                            "\"Simulation options\",1\r\n\"Seed\",-1\r\n",
                            "\"Simulation options\",1\r\n\"Workers\",65\r\n",
                            "\"Simulation options\",1\r\n\"Seed\",1\r\n\"Seed\",2\r\n",
                            "\"Simulation options\",1\r\n\"Colour\",1\r\n"}) {
        Scratch dir;
        dir.writeInputs();
        writeText(dir / "simoptions.sim", bad);
        // The caller gives a usable seed and worker count as well, which must not make up for a
        // damaged file.
        EXPECT_EQ(runSimulation(nullptr, 1000, 1, RunOptions{dir.path(), 1, 1}),
                  RunResult::BadInput)
            << bad;
        EXPECT_FALSE(std::filesystem::exists(dir / "simoutput.sim")) << bad;
    }
}
