/*
 * Checks reading and writing of strategy files, and the small text helpers for deviations, rows
 * and columns. Tables are addressed [column][row]: columns run from dealer 2 to 11 for the ace,
 * and the rows kept in a file start at 5. A test reads a shipped or fixture file into a
 * StrategyModel and compares its cells; tests that need odd input build the text in memory, write
 * it as "t.stg" and send it through the same reader. A failed read is expected to carry a line and
 * words and to leave the model as it was, while a warning comes with a read that succeeded.
 */
#include <gtest/gtest.h>

#include "core/strategy/strategyfile.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;

// The textbook chart for four to eight decks, doubling on any two cards, the
// dealer hitting soft 17, no doubling after a split, no surrender. Columns:
// dealer 2 3 4 5 6 7 8 9 10 A.
TEST(DefaultStrategy, IsTheBasicStrategyChartCellForCell) {
    // Each string holds one letter per dealer card. The entries must stay in table row order,
    // because the row number is only counted up beside them: "5" is row 5, and "A2", the
    // eighteenth entry, is row 22.
    const std::pair<const char*, const char*> chart[] = {
        {"5", "HHHHHHHHHH"},     {"6", "HHHHHHHHHH"},   {"7", "HHHHHHHHHH"},
        {"8", "HHHHHHHHHH"},     {"9", "HDDDDHHHHH"},   {"10", "DDDDDDDDHH"},
        {"11", "DDDDDDDDDD"},    {"12", "HHSSSHHHHH"},  {"13", "SSSSSHHHHH"},
        {"14", "SSSSSHHHHH"},    {"15", "SSSSSHHHHH"},  {"16", "SSSSSHHHHH"},
        {"17", "SSSSSSSSSS"},    {"18", "SSSSSSSSSS"},  {"19", "SSSSSSSSSS"},
        {"20", "SSSSSSSSSS"},    {"21", "SSSSSSSSSS"},  {"A2", "HHHDDHHHHH"},
        {"A3", "HHHDDHHHHH"},    {"A4", "HHDDDHHHHH"},  {"A5", "HHDDDHHHHH"},
        {"A6", "HDDDDHHHHH"},    {"A7", "DDDDDSSHHH"},  {"A8", "SSSSDSSSSS"},
        {"A9", "SSSSSSSSSS"},    {"2-2", "HHPPPPHHHH"}, {"3-3", "HHPPPPHHHH"},
        {"4-4", "HHHHHHHHHH"},   {"5-5", "DDDDDDDDHH"}, {"6-6", "HPPPPHHHHH"},
        {"7-7", "PPPPPPHHHH"},   {"8-8", "PPPPPPPPPP"}, {"9-9", "PPPPPSPPSS"},
        {"10-10", "SSSSSSSSSS"}, {"A-A", "PPPPPPPPPP"},
    };
    StrategyModel sm;
    const auto result = readStrategyFile(resource("default.stg"), sm);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.warning.empty());
    int row = kFirstStoredRow;
    for (const auto& [label, moves] : chart) {
        EXPECT_EQ(rowLabel(row), label);
        for (int c = kFirstCol; c <= kLastCol; ++c) {
            // Column 2 takes letter 0 and column 11, the ace, takes letter 9.
            EXPECT_EQ(sm.playTable[c][row], std::string(1, moves[c - 2]))
                << label << " vs " << columnLabel(c);
            EXPECT_EQ(sm.deviationTable[c][row], "") << label << " vs " << columnLabel(c);
        }
        ++row;
    }
}

TEST(StrategyFile, HandWrittenFileRoundTripsByteForByteAndResetsRows2To4) {
    StrategyModel sm;
    // Rows 2 to 4 have no line in a file, so they are filled with other text first; otherwise the
    // reset to "H" and "" could not be told from values left alone.
    for (int r = 2; r <= 4; ++r) {
        sm.playTable[5][r] = "S";
        sm.deviationTable[5][r] = "S>=1";
    }
    ASSERT_TRUE(readStrategyFile(fixture("handmade.stg"), sm).ok());
    for (int r = 2; r <= 4; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c) {
            EXPECT_EQ(sm.playTable[c][r], "H");
            EXPECT_EQ(sm.deviationTable[c][r], "");
        }
    EXPECT_EQ(sm.deviationTable[10][16], "S>=2");
    EXPECT_EQ(sm.deviationTable[11][16], "R>=5");
    EXPECT_EQ(sm.deviationTable[2][12], "H<=-1");
    // Row 35 is the pair 7-7, since pair rows are the card plus 28.
    EXPECT_EQ(sm.deviationTable[6][35], "P>=4.5");
    // The text is compared whole, so headers, quotes and line ends count as well as the cells.
    EXPECT_EQ(strategyFileText(sm), readFile(fixture("handmade.stg")));
}

TEST(StrategyFile, ItemsMaySpreadOverLinesAndHeadersMaySayAnything) {
    ScratchFolder dir;
    // One playing row per line is the layout, but items are read in sequence.
    std::string text = "\"any header\"\r\n";
    // 50 lines of 7 items make 350, the same as 35 rows of 10, but table rows now begin in the
    // middle of a line.
    for (int line = 0; line < 50; ++line) text += "\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\"\r\n";
    text += "other header\r\n";
    for (int r = 0; r < 35; ++r) text += "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    writeFile("t.stg", text);
    StrategyModel sm;
    const auto result = readStrategyFile("t.stg", sm);
    ASSERT_TRUE(result.ok()) << result.error->message();
    // A-A against the ace is the last of the 350 playing items.
    EXPECT_EQ(sm.playTable[11][39], "S");
}

TEST(StrategyFile, DamagedFilesChangeNothingAndNameFileAndLine) {
    const std::string good = readFile(fixture("handmade.stg"));
    auto cut = [&](int lines) {
        size_t pos = 0;
        for (int i = 0; i < lines; ++i) pos = good.find("\r\n", pos) + 2;
        return good.substr(0, pos);
    };
    // Swaps the text of line n, counted from 1, but keeps its "\r\n", so the lines after it keep
    // their numbers.
    auto withLine = [&](int n, const std::string& with) {
        std::string t = good;
        size_t pos = 0;
        for (int i = 1; i < n; ++i) pos = t.find("\r\n", pos) + 2;
        t.replace(pos, t.find("\r\n", pos) - pos, with);
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* words;
    };
    const Case cases[] = {
        {"empty", "", 1, "ends before this header"},
        {"playing table short", cut(20), 21, "ends early"},
        {"deviation header missing", cut(36), 37, "ends before this header"},
        {"deviation table short", cut(71), 72, "ends early"},
        {"unclosed quote", withLine(5, "\"H\",\"S"), 5, "no closing quote"},
        {"eleven moves",
         withLine(36, "\"H\",\"H\",\"H\",\"H\",\"H\",\"H\",\"H\",\"H\",\"H\",\"H\",\"H\""), 36,
         "more than ten"},
    };
    ScratchFolder dir;
    for (const auto& c : cases) {
        writeFile("t.stg", c.text);
        StrategyModel sm;
        // Both tables are marked because a fault can come late: with cut(71) the whole playing
        // table has been read before the error, and still neither mark may be lost.
        sm.playTable[2][5] = "before";
        sm.deviationTable[2][5] = "before";
        const auto result = readStrategyFile("t.stg", sm);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error->line, c.line) << c.name << ": " << result.error->message();
        EXPECT_NE(result.error->what.find(c.words), std::string::npos)
            << c.name << ": " << result.error->what;
        EXPECT_NE(result.error->message().find("t.stg"), std::string::npos);
        EXPECT_EQ(sm.playTable[2][5], "before") << c.name;
        EXPECT_EQ(sm.deviationTable[2][5], "before") << c.name;
    }
    StrategyModel sm;
    EXPECT_FALSE(readStrategyFile("absent.stg", sm).ok());
}

TEST(StrategyFile, CellsWithoutAMoveAreReadButWarnedAbout) {
    ScratchFolder dir;
    std::string text = readFile(fixture("handmade.stg"));
    // The first "H" in the file is the cell of row 5 against 2, the one the warning has to name.
    text.replace(text.find("\"H\""), 3, "\"h\"");
    writeFile("t.stg", text);
    StrategyModel sm;
    const auto result = readStrategyFile("t.stg", sm);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(sm.playTable[2][5], "h");
    EXPECT_NE(result.warning.find("1 cell holds no move"), std::string::npos) << result.warning;
    EXPECT_NE(result.warning.find("5 against 2"), std::string::npos) << result.warning;
}

TEST(StrategyModel, DeviationTextsReadByCharacterPosition) {
    struct Case {
        const char* text;
        bool active;
        Move move;
        bool atOrAbove;
        int limit;
    };
    // Character 0 is the move, characters 1 and 2 the comparison, and the limit starts at
    // character 3. A limit with a fraction goes to the nearest whole number: 2.51 gives 3, while
    // -2.5 lies halfway and gives the even -2.
    const Case cases[] = {
        {"", false, Move::None, true, 0},
        {"S>=2", true, Move::Stand, true, 2},
        {"H<=-1", true, Move::Hit, false, -1},
        {"D>=  3", true, Move::Double, true, 3},  // leading blanks skipped
        {"P>=4.5", true, Move::Split, true, 4},   // halves to the even
        {"P>=5.5", true, Move::Split, true, 6},
        {"R<=-2.5", true, Move::Surrender, false, -2},
        {"S>=2.51", true, Move::Stand, true, 3},
        {"S>=+7", true, Move::Stand, true, 7},
        {"S>=abc", true, Move::Stand, true, 0},  // not a number: 0
        {"S>=", true, Move::Stand, true, 0},
        {"S>=12abc", true, Move::Stand, true, 12},  // reading stops at the letter
        {"S=>2", false, Move::Stand, true, 0},      // any other comparison
        {"S>2", false, Move::Stand, true, 0},
        {"S", false, Move::Stand, true, 0},
    };
    for (const auto& c : cases) {
        const Deviation d = parseDeviation(c.text);
        EXPECT_EQ(d.active, c.active) << c.text;
        // For an inactive text only the flag is compared.
        if (!c.active) continue;
        EXPECT_EQ(d.move, c.move) << c.text;
        EXPECT_EQ(d.atOrAbove, c.atOrAbove) << c.text;
        EXPECT_EQ(d.limit, c.limit) << c.text;
    }
    // Both comparisons include the limit itself, so "S>=2" applies at 2 and "H<=-1" at -1.
    const Deviation stand = parseDeviation("S>=2");
    EXPECT_FALSE(stand.appliesAt(1));
    EXPECT_TRUE(stand.appliesAt(2));
    const Deviation hit = parseDeviation("H<=-1");
    EXPECT_TRUE(hit.appliesAt(-1));
    EXPECT_FALSE(hit.appliesAt(0));
    EXPECT_FALSE(parseDeviation("S=>2").appliesAt(100));
}

TEST(StrategyModel, RowsAndLabels) {
    // A hard total is its own row, a soft total is moved up by 9 (13 gives 22), and a pair sits at
    // its card plus 28, which puts aces, card 11, on row 39.
    EXPECT_EQ(hardRow(16), 16);
    EXPECT_EQ(softRow(13), 22);
    EXPECT_EQ(rowLabel(softRow(20)), "A9");
    EXPECT_EQ(rowLabel(pairRow(10)), "10-10");
    EXPECT_EQ(rowLabel(pairRow(11)), "A-A");
    EXPECT_EQ(rowLabel(pairRow(2)), "2-2");
    EXPECT_EQ(rowLabel(3), "3");
    EXPECT_EQ(columnLabel(11), "A");
    EXPECT_EQ(columnLabel(10), "10");
    EXPECT_EQ(moveFromCode("P"), Move::Split);
    // A move code must match in case and length; anything else is None.
    EXPECT_EQ(moveFromCode("p"), Move::None);
    EXPECT_EQ(moveFromCode("HS"), Move::None);
}
