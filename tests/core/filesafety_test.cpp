// Files that cannot be turned against the player: names, sizes, quotes,
// bounds, saves that fail half-way, rights and messages.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/settings.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;
namespace fs = std::filesystem;

namespace {

// `text` with its line `n` (1-based, CR LF lines) replaced by `with`.
std::string withLine(std::string text, int n, const std::string& with) {
    size_t pos = 0;
    for (int i = 1; i < n; ++i) pos = text.find("\r\n", pos) + 2;
    text.replace(pos, text.find("\r\n", pos) - pos, with);
    return text;
}

std::vector<std::string> folderEntries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Settings and tables read from the hand-made fixtures (strategy file
// "my table.stg"), with settingsPath in the current folder.
void loadFixtures(GameSettings& gs, StrategyModel& sm) {
    ASSERT_FALSE(readSettingsFile(fixture("handmade.rul"), gs, sm));
    ASSERT_TRUE(readStrategyFile(fixture("handmade.stg"), sm).ok());
    gs.settingsPath = (fs::current_path() / "bj.rul").string();
}

}  // namespace

// A NUL in the strategy file name once cut the name short when the file was
// opened, so a save overwrote borderline.dck or bj.rul itself.
TEST(FileSafety, NulInTheStrategyFileNameNeverReachesAnotherFile) {
    for (const std::string victim : {"borderline.dck", "bj.rul"}) {
        ScratchFolder dir;
        const std::string name = victim + std::string(1, '\0') + ".stg";
        const std::string rul = withLine(readFile(fixture("handmade.rul")), 24, "\"" + name + "\"");
        writeFile("bj.rul", rul);
        writeFile("borderline.dck", "the drill's hands\r\n");
        fs::copy_file(resource("default.stg"), "default.stg");
        const std::string before = readFile(victim);

        GameSettings gs;
        StrategyModel sm;
        const LoadReport report = loadSettings(gs, sm, resource("default.stg"));
        EXPECT_FALSE(report.clean()) << victim;
        EXPECT_EQ(gs.strategyFile, "default.stg") << victim;
        EXPECT_FALSE(saveSettings(gs, sm)) << victim;
        EXPECT_EQ(readFile("borderline.dck"), "the drill's hands\r\n") << victim;
        if (victim == "bj.rul") {
            // Saving rewrote bj.rul as settings, never as a strategy table.
            GameSettings back;
            StrategyModel backSm;
            EXPECT_FALSE(readSettingsFile("bj.rul", back, backSm)) << victim;
        }

        // The same name set in memory is refused before anything is written.
        gs.strategyFile = name;
        writeFile("bj.rul", before);
        const auto err = saveSettings(gs, sm);
        ASSERT_TRUE(err) << victim;
        EXPECT_EQ(readFile(victim), before) << victim;
        EXPECT_EQ(readFile("borderline.dck"), "the drill's hands\r\n") << victim;
        EXPECT_TRUE(writeStrategyFile(name, sm)) << victim;
        EXPECT_EQ(readFile(victim), before) << victim;
    }
}

TEST(FileSafety, StrategyNamesHoldNoControlCharacterAndNoFolderSign) {
    const std::pair<std::string, bool> names[] = {
        {"default.stg", true},    {"Zen, level 2.stg", true}, {std::string("a\0.stg", 6), false},
        {"tab\there.stg", false}, {"line\nbreak.stg", false}, {"esc\x1b.stg", false},
        {"c:x.stg", false},       {"x\\y.stg", false},        {"x/y.stg", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(isBareStrategyName(name), ok) << name;
}

// The shuffle numbers are what a real shuffle uses: a huge loop count froze
// the game at every shuffle. Below the least they read as the least.
TEST(FileSafety, ShuffleNumbersAreBoundedOnRead) {
    struct Case {
        const char* line4;
        bool ok;
        int riffle, loops, wash;
    };
    const Case cases[] = {
        {"1,20,2147483647,4", false, 0, 0, 0},
        {"1,20,21,4", false, 0, 0, 0},
        {"1,53,4,4", false, 0, 0, 0},
        {"1,20,4,32768", false, 0, 0, 0},
        {"1,20,4,-1", false, 0, 0, 0},
        {"1,52,20,32767", true, 52, 20, 32767},
        {"1,1,0,0", true, 1, 0, 0},
        {"1,0,-3,4", true, 1, 0, 4},
        {"0,-2147483648,-2147483648,0", true, 1, 0, 0},
    };
    ScratchFolder dir;
    for (const auto& c : cases) {
        writeFile("bj.rul", withLine(readFile(fixture("handmade.rul")), 4, c.line4));
        GameSettings gs;
        StrategyModel sm;
        const auto err = readSettingsFile("bj.rul", gs, sm);
        EXPECT_EQ(!err, c.ok) << c.line4 << (err ? ": " + err->message() : "");
        if (err) {
            EXPECT_EQ(err->line, 4) << c.line4;
            EXPECT_NE(err->what.find("outside"), std::string::npos) << err->what;
        } else {
            EXPECT_EQ(gs.riffleSize, c.riffle) << c.line4;
            EXPECT_EQ(gs.shuffleLoops, c.loops) << c.line4;
            EXPECT_EQ(gs.washEvery, c.wash) << c.line4;
        }
    }
}

TEST(FileSafety, StrategyFileTakesOnlyBlankLinesAfterLine72) {
    const std::string good = readFile(fixture("handmade.stg"));
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int line;
    };
    const Case cases[] = {
        {"a second table", good + good, false, 73},
        {"a note", good + "my notes\r\n", false, 73},
        {"a note after blank lines", good + "\r\n\r\nmy notes\r\n", false, 75},
        {"an empty item", good + "\"\"\r\n", false, 73},
        {"blank lines", good + "\r\n\r\n\n", true, 0},
        {"no line end at the end", good.substr(0, good.size() - 2), true, 0},
    };
    ScratchFolder dir;
    for (const auto& c : cases) {
        writeFile("t.stg", c.text);
        StrategyModel sm;
        sm.playTable[2][5] = "before";
        const auto result = readStrategyFile("t.stg", sm);
        EXPECT_EQ(result.ok(), c.ok) << c.name;
        if (!c.ok && result.error) {
            EXPECT_EQ(result.error->line, c.line) << c.name << ": " << result.error->message();
            EXPECT_NE(result.error->what.find("after the 72 lines"), std::string::npos)
                << result.error->what;
            EXPECT_EQ(sm.playTable[2][5], "before") << c.name;
        }
    }
}

// A file larger than any valid one is refused before it is read.
TEST(FileSafety, OversizedFilesAreRefusedBeforeReading) {
    ScratchFolder dir;
    // Valid files padded with blank lines past the cap.
    const std::string padding(70000 * 2, '\n');
    writeFile("bj.rul", readFile(fixture("handmade.rul")) + padding);
    writeFile("t.stg", readFile(fixture("handmade.stg")) + padding);
    GameSettings gs;
    StrategyModel sm;
    const auto rulErr = readSettingsFile("bj.rul", gs, sm);
    ASSERT_TRUE(rulErr);
    EXPECT_NE(rulErr->what.find("too large"), std::string::npos) << rulErr->message();
    const auto stgResult = readStrategyFile("t.stg", sm);
    ASSERT_FALSE(stgResult.ok());
    EXPECT_NE(stgResult.error->what.find("too large"), std::string::npos)
        << stgResult.error->message();

    // A huge file (sparse, so cheap to make) gives the same message at once.
    { std::ofstream("huge.rul"); }
    fs::resize_file("huge.rul", 20u << 20);
    const auto hugeErr = readSettingsFile("huge.rul", gs, sm);
    ASSERT_TRUE(hugeErr);
    EXPECT_NE(hugeErr->what.find("too large"), std::string::npos) << hugeErr->message();
    EXPECT_EQ(hugeErr->line, 0);
}

// A double quote inside an unquoted item was read, and then no save could
// ever store it again.
TEST(FileSafety, StrayDoubleQuoteIsADamagedLine) {
    ScratchFolder dir;
    writeFile("bj.rul", withLine(readFile(fixture("handmade.rul")), 39,
                                 "Spread 1-8\",\"Flat, careful\",\"\""));
    GameSettings gs;
    StrategyModel sm;
    gs.decks = 4;
    const auto err = readSettingsFile("bj.rul", gs, sm);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->line, 39) << err->message();
    EXPECT_NE(err->what.find("double quote"), std::string::npos) << err->what;
    EXPECT_EQ(gs.decks, 4);

    writeFile("t.stg", withLine(readFile(fixture("handmade.stg")), 7,
                                "\"H\",H\"S\",\"D\",\"P\",\"R\",\"H\",\"S\",\"D\",\"P\",\"R\""));
    const auto result = readStrategyFile("t.stg", sm);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->line, 7) << result.error->message();
}

// Control characters (a NUL above all) are never part of an item.
TEST(FileSafety, ControlCharactersInAnItemAreADamagedLine) {
    ScratchFolder dir;
    for (const char c : {'\0', '\x01', '\x1f', '\r'}) {
        const std::string name = std::string("Hi") + c + "Lo";
        writeFile("bj.rul", withLine(readFile(fixture("handmade.rul")), 26,
                                     "\"" + name + "\",\"Zen, level 2\",\"KO\""));
        GameSettings gs;
        StrategyModel sm;
        const auto err = readSettingsFile("bj.rul", gs, sm);
        ASSERT_TRUE(err) << int(c);
        EXPECT_EQ(err->line, 26) << err->message();
        EXPECT_NE(err->what.find("control character"), std::string::npos) << err->what;
    }
}

// Under a file-size limit the write fails with a message instead of the
// signal ending the program; nothing is replaced and nothing left behind.
TEST(FileSafety, FileSizeLimitFailsTheSaveInsteadOfKillingTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchFolder dir;
    GameSettings gs;
    StrategyModel sm;
    loadFixtures(gs, sm);
    const std::string oldRul = readFile(resource("bj.rul"));
    const std::string oldStg = readFile(resource("default.stg"));
    writeFile("bj.rul", oldRul);
    writeFile("my table.stg", oldStg);
    auto child = [&] {
        signal(SIGXFSZ, SIG_DFL);
        // Room for bj.rul (about 600 bytes) but not the table (about 2600).
        rlimit small{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &small);
        const auto err = saveSettings(gs, sm);
        const bool reported = err && err->message().find("my table.stg") != std::string::npos;
        const bool untouched =
            readFile("bj.rul") == oldRul && readFile("my table.stg") == oldStg &&
            folderEntries() == std::vector<std::string>{"bj.rul", "my table.stg"};
        std::exit(reported && untouched ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

// The settings and the strategy file are saved as a pair: when the second
// cannot be written, the first is not replaced either.
TEST(FileSafety, SettingsAndStrategyFileAreSavedAsAPair) {
    ScratchFolder dir;
    GameSettings gs;
    StrategyModel sm;
    loadFixtures(gs, sm);
    writeFile("bj.rul", "old settings");
    fs::create_directory("my table.stg");
    const auto err = saveSettings(gs, sm);
    ASSERT_TRUE(err);
    EXPECT_NE(err->message().find("my table.stg"), std::string::npos) << err->message();
    EXPECT_EQ(readFile("bj.rul"), "old settings");
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"bj.rul", "my table.stg"}));
}

TEST(FileSafety, SavedFilesAreOwnerOnly) {
    ScratchFolder dir;
    GameSettings gs;
    StrategyModel sm;
    loadFixtures(gs, sm);
    writeFile("bj.rul", "old");
    fs::permissions("bj.rul", fs::perms(0644));
    const mode_t oldMask = umask(022);
    const auto err = saveSettings(gs, sm);
    umask(oldMask);
    ASSERT_FALSE(err) << err->message();
    for (const char* name : {"bj.rul", "my table.stg"}) {
        struct stat st {};
        ASSERT_EQ(stat(name, &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

// Many saves of one file at the same time: each goes through its own
// temporary file, the file ends whole and nothing is left behind.
TEST(FileSafety, SimultaneousSavesUseTheirOwnTemporaryFiles) {
    ScratchFolder dir;
    std::vector<std::string> contents;
    for (int i = 0; i < 4; ++i) contents.push_back(std::string(4000 + i, char('a' + i)));
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&, i] {
            for (int k = 0; k < 50; ++k)
                if (writeFileAtomically("shared.txt", contents[i])) ++failures;
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures, 0);
    const std::string final = readFile("shared.txt");
    EXPECT_NE(std::find(contents.begin(), contents.end(), final), contents.end());
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"shared.txt"});
}

TEST(FileSafety, AFolderInPlaceOfAFileIsNamedAsSuch) {
    ScratchFolder dir;
    fs::create_directory("bj.rul");
    fs::create_directory("t.stg");
    GameSettings gs;
    StrategyModel sm;
    const auto err = readSettingsFile("bj.rul", gs, sm);
    ASSERT_TRUE(err);
    EXPECT_NE(err->what.find("is a folder"), std::string::npos) << err->message();
    const auto result = readStrategyFile("t.stg", sm);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error->what.find("is a folder"), std::string::npos) << result.error->message();
    const auto werr = writeStrategyFile("t.stg", sm);
    ASSERT_TRUE(werr);
    EXPECT_NE(werr->what.find("is a folder"), std::string::npos) << werr->message();
}

// Start-up messages name the file by its full path, as the save messages do.
TEST(FileSafety, StartUpMessagesGiveTheFullPath) {
    ScratchFolder dir;
    writeFile("bj.rul", "\"header\"\r\nsix\r\n");
    GameSettings gs;
    StrategyModel sm;
    LoadReport report = loadSettings(gs, sm, resource("default.stg"));
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_EQ(report.problems[0].rfind((dir.path() / "bj.rul").string() + ", line 2", 0), 0u)
        << report.problems[0];
    EXPECT_EQ(report.problems[1].rfind((dir.path() / "default.stg").string() + ": ", 0), 0u)
        << report.problems[1];
}
