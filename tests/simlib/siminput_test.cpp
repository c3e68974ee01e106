// The library's readers of sim.rul and simtable.sim, and what a run does
// with inputs it cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

// The fixture gives neighbouring fields different values where it can, so a swapped line or column
// shows up. Per-seat arrays have four places: seats 1 to 3 use their own number as the index, and
// place 0 stays 0.
TEST(SimInputs, HandWrittenSettingsFileReadsEveryField) {
    SimSettings s;
    ASSERT_TRUE(readSimInputs(fixture("handmade.rul"), s));
    EXPECT_EQ(s.decks, 2);
    // The penetration is kept as text, percent sign and all, which is the form cutCardFor takes.
    EXPECT_EQ(s.penetration, "65%");
    EXPECT_EQ(s.shuffleType, 1);
    EXPECT_EQ(s.riffleSize, 2);
    EXPECT_EQ(s.shuffleLoops, 3);
    EXPECT_EQ(s.washEvery, 150);
    EXPECT_EQ(s.doubleAnyTwo, 0);
    EXPECT_EQ(s.doubleNineToEleven, 1);
    EXPECT_EQ(s.doubleAfterSplit, 1);
    EXPECT_EQ(s.dealerHitsSoft17, 0);
    EXPECT_EQ(s.surrenderOffered, 1);
    EXPECT_EQ(s.seatType, (std::array<int32_t, 4>{0, 2, 0, 1}));
    EXPECT_EQ(s.countBet, (std::array<int32_t, 4>{0, 1, 0, 1}));
    // Bankrolls are doubles, so a fraction and a negative start both survive the reading; the bet
    // units on the next line are whole numbers.
    EXPECT_EQ(s.bankroll, (std::array<double, 4>{0, 1007.5, -12.5, 1000}));
    EXPECT_EQ(s.betUnit, (std::array<int32_t, 4>{0, 5, 25, 100}));
    // Line 26 holds count names with commas; it is passed over whole.
    EXPECT_EQ(s.initialRunningCount, (std::array<int32_t, 4>{0, 0, 0, -4}));
    // The first index is the card, from 2 up to 11 for the ace, and the second is the seat.
    EXPECT_EQ(s.countValue[4][2], 2);
    EXPECT_EQ(s.countValue[10][2], -2);
    EXPECT_EQ(s.countValue[11][3], -1);
    EXPECT_EQ(s.insureByCount, (std::array<int32_t, 4>{0, 1, 0, 1}));
    EXPECT_EQ(s.insureAtCount, (std::array<int32_t, 4>{0, 3, 0, -2}));
    // Bet rows run from 1 to 10 in the first index, with the seat in the second. The checks take
    // the first and last rows, where an index off by one would show.
    EXPECT_EQ(s.betCountLimit[1][1], -1);
    EXPECT_EQ(s.betUnits[1][3], 10);
    EXPECT_EQ(s.betCountLimit[10][2], 15);
    EXPECT_EQ(s.betUnits[10][3], 1);
    // The cut card is worked out by the reader from decks and penetration: 67.6 rounds up to 68,
    // less one is 67.
    EXPECT_EQ(s.cutCard, 67);  // 65% of 104 is 67.6
}

TEST(SimInputs, WholeNumbersRoundHalvesToEvenAndBankrollsKeepFractions) {
    Scratch dir;
    writeText(dir / "sim.rul",
              settingsText({{2, "2.5"}, {15, "2.5,3.5,1.5"}, {14, "1012.5,0.25,-7.75"}}));
    SimSettings s;
    ASSERT_TRUE(readSimInputs(dir / "sim.rul", s));
    EXPECT_EQ(s.decks, 2);
    // 2.5 gives 2, 3.5 gives 4 and 1.5 gives 2. Rounding halves up would give 3, 4, 2 and cutting
    // off the fraction 2, 3, 1, so the three items together pin the rule down.
    EXPECT_EQ(s.betUnit, (std::array<int32_t, 4>{0, 2, 4, 2}));
    EXPECT_EQ(s.bankroll, (std::array<double, 4>{0, 1012.5, 0.25, -7.75}));
}

// The product is decks times 52 times the penetration. One deck at 50% is exactly 26 and gives 25,
// so the one is taken off even when nothing was rounded; one deck at 65% is 33.8, rounded up to
// 34, and gives 33.
TEST(SimInputs, CutCardIsPenetrationRoundedUpLessOne) {
    struct Case {
        int decks;
        const char* penetration;
        int cutCard;
    };
    for (const Case c : {Case{1, "50%", 25},
                         {1, "65%", 33},
                         {1, "75%", 38},
                         {1, "80%", 41},
                         {6, "75%", 233},
                         {8, "80%", 332},
                         {2, "65%", 67},
                         {6, "50%", 155}}) {
        EXPECT_EQ(cutCardFor(c.decks, c.penetration), c.cutCard)
            << c.decks << " decks " << c.penetration;
    }
}

// The engine lowers the cut card to the shoe size less five cards for each seat up to the last one
// in play, and five more. It is the highest seat number that counts, not how many seats play: seat
// 3 alone gives the same 32 as all three seats.
TEST(SimInputs, SeatLimitKeepsCardsBehindTheCut) {
    struct Case {
        int decks;
        const char* penetration;
        std::array<int32_t, 4> seats;
        int cutCard;
    };
    for (const Case c : {Case{1, "80%", {0, 1, 0, 0}, 41},  // 41 is below 52 - 10
                         Case{1, "75%", {0, 0, 0, 2}, 32},  // 38 limited to 52 - 20
                         Case{1, "75%", {0, 2, 2, 2}, 32},
                         Case{1, "80%", {0, 0, 1, 0}, 37},  // lastSeat 2: 52 - 15
                         Case{6, "75%", {0, 2, 2, 2}, 233}}) {
        auto s = shippedSettings();
        s->decks = c.decks;
        s->penetration = c.penetration;
        // The settings carry a cut card that was worked out earlier, so a change of decks or
        // penetration has to be followed by working it out again. Left out, the engine would start
        // from the old shoe's figure.
        s->cutCard = cutCardFor(c.decks, c.penetration);
        s->seatType = c.seats;
        auto e = startEngine(*s);
        // The check reads the engine's cut card, because the one in the settings is still the
        // figure before the seat limit.
        EXPECT_EQ(e->cutCard, c.cutCard) << c.decks << " decks " << c.penetration;
    }
}

TEST(SimInputs, TablesReadCellForCellAndRowsTwoToFourAreHit) {
    SimSettings s;
    s.playTable[5][3] = "S";  // a stale value the reader must overwrite
    s.deviationTable[5][3] = "S>=1";
    ASSERT_TRUE(readSimTables(fixture("handmade.stg"), s));
    // Rows 2 to 4 have no line in the file. The reader must fill them itself with a plain hit and
    // no deviation.
    for (int c = 2; c <= 11; ++c)
        for (int r = 2; r <= 4; ++r) {
            EXPECT_EQ(s.playTable[c][r], "H");
            EXPECT_EQ(s.deviationTable[c][r], "");
        }
    // Compare every cell with the file's own lines.
    const auto lines = crlfLines(readText(fixture("handmade.stg")));
    // The highest line used below is 71, for row 39 of the deviations, so a shorter file has to
    // stop the test here.
    ASSERT_EQ(lines.size(), 72u);
    for (int r = 5; r <= 39; ++r) {
        std::string play, dev;
        for (int c = 2; c <= 11; ++c) {
            // Each row is put together again with its quotes and commas, so the comparison covers
            // all ten cells and their order as one text.
            play += (c > 2 ? ",\"" : "\"") + s.playTable[c][r] + "\"";
            dev += (c > 2 ? ",\"" : "\"") + s.deviationTable[c][r] + "\"";
        }
        EXPECT_EQ(play, lines[static_cast<size_t>(r - 4)]) << "row " << r;
        EXPECT_EQ(dev, lines[static_cast<size_t>(r + 32)]) << "row " << r;
    }
}

// A text is a move letter, then >= or <=, then a limit. Without one of those two comparisons the
// deviation never applies. A bad letter or limit does not cancel it: the comparison stays, with
// MoveNone as the move or with whatever number could be read, 0 if there was none.
TEST(SimInputs, DeviationTextsParse) {
    struct Case {
        const char* text;
        Move move;
        Deviation::Cmp cmp;
        int64_t limit;
    };
    for (const Case c : {
             Case{"S>=2", MoveStand, Deviation::AtLeast, 2},
             Case{"H<=-1", MoveHit, Deviation::AtMost, -1},
             Case{"P>=4.5", MoveSplit, Deviation::AtLeast, 4},  // half to even
             Case{"R>=5.5", MoveSurrender, Deviation::AtLeast, 6},
             Case{"D>= 3", MoveDouble, Deviation::AtLeast, 3},  // leading blanks
             Case{"S>=abc", MoveStand, Deviation::AtLeast, 0},  // not a number: 0
             Case{"S>=", MoveStand, Deviation::AtLeast, 0},
             Case{"S>=1e3", MoveStand, Deviation::AtLeast, 1},  // no exponent in a limit
             Case{"X>=2", MoveNone, Deviation::AtLeast, 2},     // not a move: stands
             Case{"S=>2", MoveNone, Deviation::Never, 0},
             Case{"S>2", MoveNone, Deviation::Never, 0},
             Case{"", MoveNone, Deviation::Never, 0},
         }) {
        const Deviation d = parseDeviation(c.text);
        EXPECT_EQ(d.cmp, c.cmp) << c.text;
        // Nothing is promised about the move and limit of a deviation that never applies, so those
        // columns are only fillers in such rows.
        if (d.cmp == Deviation::Never) continue;
        EXPECT_EQ(d.move, c.move) << c.text;
        EXPECT_EQ(d.limit, c.limit) << c.text;
    }
    // A move code is exactly one capital letter; a small letter, a second letter or an empty cell
    // all give MoveNone.
    EXPECT_EQ(moveCode("H"), MoveHit);
    EXPECT_EQ(moveCode("h"), MoveNone);
    EXPECT_EQ(moveCode("HS"), MoveNone);
    EXPECT_EQ(moveCode(""), MoveNone);
}

// Every one of these is a run that must write nothing and leave an earlier
// results file as it was.
TEST(SimInputs, BadInputsWriteNoResults) {
    // The cases below start from these two good texts, so a refusal comes from what the case
    // itself changed.
    const std::string goodRul = settingsText();
    const std::string goodTable = readText(resource("default.stg"));
    // Keeps the first n lines, to stand for a file that breaks off early.
    auto cut = [](const std::string& text, int n) {
        auto lines = crlfLines(text);
        lines.resize(static_cast<size_t>(n));
        return joinCrlf(lines);
    };
    // Lines are counted from 1 here, as in the case names. The at call throws if the text has no
    // such line, so a mistyped case cannot pass by changing nothing.
    auto replaceLine = [](const std::string& text, int n, const std::string& line) {
        auto lines = crlfLines(text);
        lines.at(static_cast<size_t>(n - 1)) = line;
        return joinCrlf(lines);
    };
    struct Case {
        const char* what;
        std::string rul, table;
        int32_t hands = 1000;
        // A false flag leaves the file out altogether, which is a different case from a file with
        // empty text.
        bool writeRul = true, writeTable = true;
    };
    const std::vector<Case> cases = {
        {"no sim.rul", goodRul, goodTable, 1000, false, true},
        {"no simtable.sim", goodRul, goodTable, 1000, true, false},
        {"empty sim.rul", "", goodTable},
        {"sim.rul cut after line 2", cut(goodRul, 2), goodTable},
        {"sim.rul cut after line 20", cut(goodRul, 20), goodTable},
        {"sim.rul cut after line 49", cut(goodRul, 49), goodTable},
        {"decks not a number", replaceLine(goodRul, 2, "six"), goodTable},
        {"decks 0", replaceLine(goodRul, 2, "0"), goodTable},
        {"decks 9", replaceLine(goodRul, 2, "9"), goodTable},
        {"no seat in play", replaceLine(goodRul, 11, "0,0,0"), goodTable},
        {"a seat missing on line 11", replaceLine(goodRul, 11, "1,2"), goodTable},
        {"an extra item on line 15", replaceLine(goodRul, 15, "10,10,10,10"), goodTable},
        {"count value beyond 16 bits", replaceLine(goodRul, 28, "40000,1,1"), goodTable},
        {"bet row not a number", replaceLine(goodRul, 41, "1,x,1,1,1,1"), goodTable},
        {"unterminated quote", replaceLine(goodRul, 3, "\"75%"), goodTable},
        {"a seat type of 7", replaceLine(goodRul, 11, "7,2,2"), goodTable},
        {"a penetration of x", replaceLine(goodRul, 3, "\"x\""), goodTable},
        {"shuffle loops 2147483647", replaceLine(goodRul, 4, "1,20,2147483647,4"), goodTable},
        {"a table after the last line of sim.rul", goodRul + goodTable, goodTable},
        {"sim.rul over 64 KB", goodRul + std::string(64 * 1024, '\n'), goodTable},
        {"simtable.sim over 64 KB", goodRul, goodTable + std::string(64 * 1024, '\n')},
        {"a stray quote in simtable.sim", goodRul,
         replaceLine(goodTable, 10, "\"S\",S\"S,\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\"")},
        {"hands 0", goodRul, goodTable, 0},
        {"hands negative", goodRul, goodTable, -5},
        {"empty simtable.sim", goodRul, ""},
        {"simtable.sim cut after line 40", goodRul, cut(goodTable, 40)},
        {"simtable.sim with nine cells in a row", goodRul,
         replaceLine(goodTable, 10, "\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\"")},
    };
    for (const Case& c : cases) {
        Scratch dir;
        if (c.writeRul) writeText(dir / "sim.rul", c.rul);
        if (c.writeTable) writeText(dir / "simtable.sim", c.table);
        // With an earlier results file in place, the test can tell a run that leaves it alone from
        // one that empties, replaces or removes it.
        writeText(dir / "simoutput.sim", "old results\r\n");
        int calls = 0;
        // A lambda without captures cannot reach the local calls, but it can use a static. The
        // pointer is set again in each pass, because calls is a new variable each time.
        static int* counter;
        counter = &calls;
        // Fast is 0, so a run that got as far as its first round would report progress. With any
        // other value, no calls would prove nothing.
        const RunResult r = runSimulation([](int32_t) -> int32_t { return ++*counter; }, c.hands, 0,
                                          RunOptions{dir.path(), 1});
        EXPECT_EQ(r, RunResult::BadInput) << c.what;
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(readText(dir / "simoutput.sim"), "old results\r\n") << c.what;
        // A temporary file left behind would also be something written.
        EXPECT_FALSE(std::filesystem::exists(dir / "simoutput.sim.tmp")) << c.what;
    }
}

// A file is measured before it is read: one too large is refused unread,
// and so is a FIFO in place of sim.rul (opening it would wait for a writer).
TEST(SimInputs, OnlyRegularFilesUpTo64KbAreRead) {
    Scratch dir;
    dir.writeInputs();
    // The good table is still at the front of the file and the added part reads as zeros, so the
    // test needs little disk space.
    std::filesystem::resize_file(dir / "simtable.sim", 100 * 1000 * 1000);  // sparse
    SimSettings s;
    // The good sim.rul is read first, so the refusal at the end can only come from the FIFO that
    // takes its place.
    EXPECT_TRUE(readSimInputs(dir / "sim.rul", s));
    EXPECT_FALSE(readSimTables(dir / "simtable.sim", s));
    // The regular file has to go first, since mkfifo fails on a name that exists.
    std::filesystem::remove(dir / "sim.rul");
    ASSERT_EQ(::mkfifo((dir / "sim.rul").c_str(), 0600), 0);
    EXPECT_FALSE(readSimInputs(dir / "sim.rul", s));
}

// The program reads LF line ends as it reads CR LF; so does the library, and
// a run gives the same results either way.
TEST(SimInputs, LineFeedsAloneReadAsCrLf) {
    // Drops every CR and leaves the rest of the text alone.
    auto lfOnly = [](const std::string& text) {
        std::string out;
        for (char ch : text)
            if (ch != '\r') out += ch;
        return out;
    };
    std::string results[2];
    for (int lf = 0; lf < 2; ++lf) {
        Scratch dir;
        const std::string rul = settingsText(), table = readText(resource("default.stg"));
        writeText(dir / "sim.rul", lf ? lfOnly(rul) : rul);
        writeText(dir / "simtable.sim", lf ? lfOnly(table) : table);
        // Both runs use seed 7, so the line ends are the only difference between them.
        ASSERT_EQ(runSimulation(nullptr, 5000, 1, RunOptions{dir.path(), 7}), RunResult::Written);
        results[lf] = readText(dir / "simoutput.sim");
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(SimInputs, UnusedRulesChangeNothing) {
    // doubleAnyTwo and splitMultiple are read but play no part; only
    // splitOnce says how often a seat may split.
    struct Case {
        // Replacement lines by line number, as for settingsText; an empty map leaves the inputs as
        // they are.
        std::map<int, std::string> changes;
        bool same;
    };
    std::string first;
    for (const Case& c : {Case{{}, true}, Case{{{5, "0,0,0"}, {6, "0,0"}}, true},
                          Case{{{6, "0,1"}}, true}, Case{{{6, "1,0"}}, false}}) {
        Scratch dir;
        dir.writeInputs(c.changes);
        // The seed is the same for every case, and the run is long enough for seats to split a
        // second time, without which the last case would not differ.
        ASSERT_EQ(runSimulation(nullptr, 20000, 1, RunOptions{dir.path(), 99}), RunResult::Written);
        const std::string out = readText(dir / "simoutput.sim");
        if (first.empty())
            first = out;
        else
            EXPECT_EQ(out == first, c.same);  // split once: no second split
    }
}
