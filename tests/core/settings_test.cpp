/*
 * Exercises the reading, formatting and writing of a settings file and of the strategy file it
 * names, comparing results with expected fields or with whole files byte for byte. The reader
 * fills a GameSettings and a StrategyModel together and returns a value that tests true on an
 * error, so ASSERT_FALSE marks a successful read. Damaged inputs are made by editing one good file
 * as text, with lines counted from 1 and ended by CR LF. A ScratchFolder comes first in tests that
 * write, because relative names such as bj.rul then land in its folder. The load and save tests at
 * the end run both files through one call.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "core/settings/settings.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;
namespace fs = std::filesystem;

// The fixture holds values unlike the shipped ones, among them fractions, negatives, an empty name
// and a comma inside quotes. Arrays are checked from index 1, which is the first item on its line.
TEST(SettingsFile, HandWrittenFileRoundTripsByteForByte) {
    const std::string original = readFile(fixture("handmade.rul"));
    GameSettings gs;
    StrategyModel sm;
    ASSERT_FALSE(readSettingsFile(fixture("handmade.rul"), gs, sm));
    EXPECT_EQ(gs.decks, 2);
    EXPECT_EQ(gs.penetration, "65%");
    EXPECT_EQ(gs.washEvery, 150);
    EXPECT_FLOAT_EQ(gs.bankroll[1], 1007.5f);
    EXPECT_FLOAT_EQ(gs.bankroll[2], -12.5f);
    EXPECT_FLOAT_EQ(gs.delayShuffle, 2.5f);
    EXPECT_EQ(gs.strategyFile, "my table.stg");
    EXPECT_EQ(sm.countName[2], "Zen, level 2");  // a comma inside quotes stays
    EXPECT_EQ(sm.initialRunningCount[3], -4);
    EXPECT_EQ(sm.countValue[10][2], -2);
    EXPECT_EQ(sm.betName[3], "");
    EXPECT_EQ(sm.insureAtCount[3], -2);
    EXPECT_EQ(sm.betCountLimit[10][2], 15);
    EXPECT_EQ(sm.betUnits[1][3], 10);
    // The text is built from the parsed fields alone, so a field the reader drops or rounds shows
    // up here even if no line above checks it.
    EXPECT_EQ(settingsFileText(gs, sm), original);
}

TEST(SettingsFile, ShippedFileReadsAndRoundTrips) {
    GameSettings gs;
    StrategyModel sm;
    ASSERT_FALSE(readSettingsFile(resource("bj.rul"), gs, sm));
    EXPECT_EQ(gs.decks, 6);
    EXPECT_EQ(gs.seatType[1], kSeatHuman);
    EXPECT_EQ(gs.seatType[2], kSeatComputer);
    EXPECT_EQ(settingsFileText(gs, sm), readFile(resource("bj.rul")));
}

// Seven significant digits are kept, the rest become zeros, and no exponent is used. 12345678
// rounds to 1234568 in its first seven digits and is written 12345680, while 0.00001 stays in
// plain form.
TEST(SettingsFile, SinglesAreWrittenPlainWithAtMostSevenDigits) {
    const std::pair<float, const char*> cases[] = {
        {1000.f, "1000"},
        {1007.5f, "1007.5"},
        {-12.5f, "-12.5"},
        {2.5f, "2.5"},
        {0.f, "0"},
        {-75.f, "-75"},
        {0.5f, "0.5"},
        {1234.567f, "1234.567"},
        {1.0f / 3, "0.3333333"},
        {123456789.f, "123456800"},
        {12345678.f, "12345680"},
        {0.00001f, "0.00001"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(formatSingle(v), text) << v;
}

TEST(SettingsFile, ReaderTakesOtherHeadersAndNumbersWithoutLeadingZero) {
    ScratchFolder dir;
    std::string text = readFile(fixture("handmade.rul"));
    // Replaces line n, counted from 1, and keeps its CR LF, so later line numbers do not move. For
    // n = 3 the loop steps past two line ends. The line must exist, since a failed find is not
    // checked. Edits pile up in text.
    auto replaceLine = [&](int n, const std::string& with) {
        size_t pos = 0;
        for (int i = 1; i < n; ++i) pos = text.find("\r\n", pos) + 2;
        text.replace(pos, text.find("\r\n", pos) - pos, with);
    };
    replaceLine(1, "\"anything at all\"");
    replaceLine(25, "\"\"");
    replaceLine(23, ".5,-.5,+3,0");
    writeFile("bj.rul", text);
    GameSettings gs;
    StrategyModel sm;
    // A negative delay is not a pause: refused, so fix it and read again.
    EXPECT_TRUE(readSettingsFile("bj.rul", gs, sm));
    // Only the second delay differs from the refused line, so this success also shows that .5 and
    // +3 were not the cause of the refusal.
    replaceLine(23, ".5,0.25,+3,0");
    writeFile("bj.rul", text);
    ASSERT_FALSE(readSettingsFile("bj.rul", gs, sm));
    EXPECT_FLOAT_EQ(gs.delayShuffle, 0.5f);
    EXPECT_FLOAT_EQ(gs.delayDeal, 0.25f);
    EXPECT_FLOAT_EQ(gs.delayPlay, 3.f);
}

// The file keeps three doubling flags; the program one rule. A mix the
// rules dialog never writes reads as the dialog shows it, and is written
// back with exactly one flag.
TEST(SettingsFile, DoublingFlagsBecomeOneRuleAndAreWrittenBackAsOne) {
    ScratchFolder dir;
    const std::string original = readFile(fixture("handmade.rul"));
    // The rows show the order of preference when flags conflict: any two wins over nine to eleven,
    // which wins over ten and eleven. With no flag set the rule is any two, so 0,0,0 is written
    // back as 1,0,0.
    const struct {
        const char* line5;
        Doubling rule;
        const char* written;
    } cases[] = {
        {"1,0,0", Doubling::AnyTwo, "1,0,0"},       {"0,1,0", Doubling::NineToEleven, "0,1,0"},
        {"0,0,1", Doubling::TenEleven, "0,0,1"},    {"0,0,0", Doubling::AnyTwo, "1,0,0"},
        {"0,1,1", Doubling::NineToEleven, "0,1,0"}, {"1,0,1", Doubling::AnyTwo, "1,0,0"},
    };
    for (const auto& c : cases) {
        std::string text = original;
        size_t pos = 0;
        for (int i = 1; i < 5; ++i) pos = text.find("\r\n", pos) + 2;
        text.replace(pos, text.find("\r\n", pos) - pos, c.line5);
        writeFile("bj.rul", text);
        GameSettings gs;
        StrategyModel sm;
        ASSERT_FALSE(readSettingsFile("bj.rul", gs, sm)) << c.line5;
        EXPECT_EQ(gs.doubling, c.rule) << c.line5;
        const std::string out = settingsFileText(gs, sm);
        size_t at = 0;
        for (int i = 1; i < 5; ++i) at = out.find("\r\n", at) + 2;
        EXPECT_EQ(out.substr(at, out.find("\r\n", at) - at), c.written) << c.line5;
    }
}

// Each damaged file: a message naming the file and line, nothing changed.
TEST(SettingsFile, DamagedFilesChangeNothingAndNameFileAndLine) {
    const std::string good = readFile(fixture("handmade.rul"));
    // Works on a copy, so each row has a single damaged line and the line expected in the error is
    // the one that was replaced.
    auto withLine = [&](int n, const std::string& with) {
        std::string t = good;
        size_t pos = 0;
        for (int i = 1; i < n; ++i) pos = t.find("\r\n", pos) + 2;
        t.replace(pos, t.find("\r\n", pos) - pos, with);
        return t;
    };
    // Keeps n whole lines with their line ends. After firstLines(30) the first line the reader
    // lacks is 31, which is the number the error must carry.
    auto firstLines = [&](int n) {
        size_t pos = 0;
        for (int i = 0; i < n; ++i) pos = good.find("\r\n", pos) + 2;
        return good.substr(0, pos);
    };
    // The field line is the number the error must report, and words is a part of its what text.
    // The file name is looked for in message() instead, which puts the place and the reason
    // together.
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* words;
    };
    const Case cases[] = {
        {"short", firstLines(30), 31, "ends early"},
        {"empty", "", 1, "ends early"},
        {"garbled number", withLine(15, "5,2x5,100"), 15, "not a number"},
        {"bankroll with an exponent", withLine(14, "1e3,1000,1000"), 14,
         "A bankroll \"1e3\" is not a plain decimal number: write it in digits"},
        {"bankroll beyond a Single", withLine(14, "1000,3.4e38,1000"), 14,
         "such as 1000 or -262.5, with at most 30 digits before the point"},
        {"decks out of range", withLine(2, "9"), 2, "outside 1..8"},
        {"zero decks", withLine(2, "0"), 2, "outside 1..8"},
        {"seat type out of range", withLine(11, "1,3,0"), 11, "seat type"},
        {"flag not 0 or 1", withLine(7, "2"), 7, "outside 0..1"},
        {"count out of 16 bits", withLine(27, "0,40000,0"), 27, "outside"},
        {"missing item", withLine(12, "1,0"), 12, "expected 3 items"},
        {"extra item", withLine(8, "1,1"), 8, "expected 1 item"},
        {"unclosed quote", withLine(26, "\"Hi-Lo,\"x\",\"KO\""), 26, "quoted item"},
        {"bad penetration", withLine(3, "\"95%\""), 3, "penetration"},
        {"bet unit zero", withLine(15, "0,25,100"), 15, "bet unit"},
        {"negative bet units", withLine(42, "-2,-2,-2,2,-2,2"), 42,
         "A number of bet units is -2, outside 1..32767"},
        {"zero bet units", withLine(50, "30,0,30,12,30,12"), 50, "bet units"},
        {"text after the end", good + "surprise\r\n", 51, "after the 50 lines"},
    };
    ScratchFolder dir;
    for (const auto& c : cases) {
        writeFile("bj.rul", c.text);
        GameSettings gs;
        StrategyModel sm;
        gs.decks = 4;
        sm.countName[1] = "untouched";
        const auto err = readSettingsFile("bj.rul", gs, sm);
        ASSERT_TRUE(err) << c.name;
        EXPECT_EQ(err->line, c.line) << c.name << ": " << err->message();
        EXPECT_NE(err->message().find("bj.rul"), std::string::npos) << c.name;
        EXPECT_NE(err->what.find(c.words), std::string::npos) << c.name << ": " << err->what;
        EXPECT_EQ(gs.decks, 4) << c.name;
        EXPECT_EQ(sm.countName[1], "untouched") << c.name;
    }
    GameSettings gs;
    StrategyModel sm;
    // A file that is not there has no line to name, so the message goes straight from the file
    // name to the reason.
    const auto missing = readSettingsFile("nothing-here.rul", gs, sm);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->message().find("nothing-here.rul: is missing"), std::string::npos);
}

// The extension matches in either case, and something must stand before it that does not begin
// with a dot. Both kinds of slash are refused, which keeps the strategy file in the folder in use.
TEST(SettingsFile, StrategyFileItemMustBeABareStgName) {
    const std::pair<const char*, bool> names[] = {
        {"default.stg", true},    {"My Table.STG", true},
        {"../escape.stg", false}, {"/etc/passwd", false},
        {"sub/x.stg", false},     {"x.stg\\..", false},
        {"..stg", false},         {".stg", false},
        {"notes.txt", false},     {"", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(isBareStrategyName(name), ok) << name;

    ScratchFolder dir;
    std::string text = readFile(fixture("handmade.rul"));
    const std::string from = "\"my table.stg\"";
    // The quotes are part of the search, so the whole item is swapped. If the fixture's name
    // changed, find would give npos and replace would throw.
    text.replace(text.find(from), from.size(), "\"../../elsewhere/x.stg\"");
    writeFile("bj.rul", text);
    GameSettings gs;
    StrategyModel sm;
    std::string warning;
    // A bad strategy name is a warning and not an error: the read succeeds, default.stg takes the
    // place of the name, and the warning gives the line.
    ASSERT_FALSE(readSettingsFile("bj.rul", gs, sm, &warning));
    EXPECT_EQ(gs.strategyFile, "default.stg");
    EXPECT_NE(warning.find("line 24"), std::string::npos) << warning;
    EXPECT_EQ(gs.decks, 2);  // the rest of the file still applies
}

TEST(SettingsFile, NameWithDoubleQuoteIsRefusedBeforeWriting) {
    ScratchFolder dir;
    // This need not be a valid settings file, since it is only compared afterwards to show that
    // the writer left it alone.
    writeFile("bj.rul", "old contents");
    GameSettings gs;
    StrategyModel sm;
    ASSERT_FALSE(readSettingsFile(fixture("handmade.rul"), gs, sm));
    sm.betName[2] = "the \"big\" spread";
    const auto err = writeSettingsFile("bj.rul", gs, sm);
    ASSERT_TRUE(err);
    EXPECT_NE(err->what.find("double quote"), std::string::npos);
    EXPECT_EQ(readFile("bj.rul"), "old contents");
}

// A write that fails half-way (the file size limit stops it after a few
// bytes) leaves the old file as it was.
TEST(SettingsFile, WriteThatFailsHalfWayKeepsTheOldFile) {
    ScratchFolder dir;
    const std::string old = readFile(fixture("handmade.rul"));
    writeFile("bj.rul", old);
    GameSettings gs;
    StrategyModel sm;
    // The shipped settings have 6 decks and the old file has 2, so a new file that got through
    // would differ from the old one.
    ASSERT_FALSE(readSettingsFile(resource("bj.rul"), gs, sm));

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write call fails with an error that the writer can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto err = writeSettingsFile("bj.rul", gs, sm);
    // Put back before the assertions, because a failing ASSERT returns at once and would leave the
    // limit on for later tests. The limit goes first and the signal handler second.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(err);
    EXPECT_NE(err->message().find("old file is unchanged"), std::string::npos) << err->message();
    EXPECT_EQ(readFile("bj.rul"), old);
    // Checks that no partly written file under another name stays in the folder after the failure.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename(), "bj.rul") << "left behind: " << e.path();
}

TEST(LoadSettings, ReadsBjRulAndTheStrategyFileItNames) {
    ScratchFolder dir;
    fs::copy_file(fixture("handmade.rul"), "bj.rul");
    fs::copy_file(fixture("handmade.stg"), "my table.stg");
    GameSettings gs;
    StrategyModel sm;
    // Starts at 0 so that the 1 expected below has to come from loadSettings.
    gs.displayCount = 0;
    const LoadReport report = loadSettings(gs, sm, resource("default.stg"));
    EXPECT_TRUE(report.clean());
    EXPECT_EQ(gs.decks, 2);
    EXPECT_EQ(gs.displayCount, 1);
    EXPECT_EQ(gs.settingsPath, (dir.path() / "bj.rul").string());
    EXPECT_EQ(sm.deviationTable[10][16], "S>=2");
}

TEST(LoadSettings, MissingOrDamagedFilesFallBackAndStayOnDisk) {
    struct Case {
        const char* name;
        std::function<void()> stage;
        // The count tells which file failed: 1 is the value left when bj.rul cannot be used, and 2
        // comes from the fixture, which still applies when only its strategy file fails.
        int decks;            // decks afterwards
        const char* problem;  // words of the message
    };
    const Case cases[] = {
        {"no bj.rul", [] { fs::copy_file(resource("default.stg"), "default.stg"); }, 1,
         "bj.rul: is missing"},
        {"damaged bj.rul",
         [] {
             writeFile("bj.rul", "\"header\"\r\nsix\r\n");
             fs::copy_file(resource("default.stg"), "default.stg");
         },
         1, "bj.rul, line 2"},
        {"strategy file missing", [] { fs::copy_file(fixture("handmade.rul"), "bj.rul"); }, 2,
         "my table.stg: is missing"},
        {"strategy file short",
         [] {
             fs::copy_file(fixture("handmade.rul"), "bj.rul");
             writeFile("my table.stg", "\"h\"\r\n\"H\",\"S\"\r\n");
         },
         2, "my table.stg, line 3: the file ends early"},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        // Runs after the ScratchFolder is made, since the stage functions use relative names.
        c.stage();
        const auto before = fs::exists("bj.rul") ? readFile("bj.rul") : "";
        GameSettings gs;
        StrategyModel sm;
        const LoadReport report = loadSettings(gs, sm, resource("default.stg"));
        // One failure gives one message, and the ASSERT guards the access to problems[0] below.
        ASSERT_EQ(report.problems.size(), 1u) << c.name;
        EXPECT_NE(report.problems[0].find(c.problem), std::string::npos)
            << c.name << ": " << report.problems[0];
        EXPECT_EQ(gs.decks, c.decks) << c.name;
        // The tables are the shipped basic strategy.
        EXPECT_EQ(sm.playTable[7][16], "H") << c.name;
        // This cell and the one above differ only in the first index, 6 against 7, so a table
        // filled with a single value would not pass.
        EXPECT_EQ(sm.playTable[6][16], "S") << c.name;
        EXPECT_EQ(sm.playTable[11][39], "P") << c.name;
        if (!before.empty()) {
            EXPECT_EQ(readFile("bj.rul"), before) << c.name;
        }
    }
}

TEST(SaveSettings, WritesSettingsPathThenTheCurrentStrategyFile) {
    ScratchFolder dir;
    GameSettings gs;
    StrategyModel sm;
    ASSERT_FALSE(readSettingsFile(fixture("handmade.rul"), gs, sm));
    ASSERT_TRUE(readStrategyFile(fixture("handmade.stg"), sm).ok());
    // A name other than bj.rul shows that saving follows settingsPath. The strategy file goes by
    // gs.strategyFile, which the fixture set to my table.stg.
    gs.settingsPath = (dir.path() / "sim.rul").string();
    ASSERT_FALSE(saveSettings(gs, sm));
    EXPECT_EQ(readFile("sim.rul"), readFile(fixture("handmade.rul")));
    EXPECT_EQ(readFile("my table.stg"), readFile(fixture("handmade.stg")));
    EXPECT_FALSE(fs::exists("bj.rul"));
}
