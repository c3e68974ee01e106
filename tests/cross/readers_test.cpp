// The program's readers and the library's readers of sim.rul and
// simtable.sim, fed the same files: both take a file or both refuse it, and
// what both take reads as the same values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "core/strategy/strategyfile.h"
#include "simlib/siminput.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Builds variants of the two shipped files by editing single lines, cutting the text or adding to
// it, and pairs each with the verdict expected of both readers. Each test writes one variant at a
// time to a scratch folder, runs both readers on it and checks each verdict separately, so a
// failure names the reader that is off. Values are compared only when both readers took the file.
// The edits go by line number, so the tests first check how many lines the shipped files have.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        out.push_back(text.substr(pos, end - pos));
        // A last line without a line end is still kept, since substr stops at the end of the text.
        // Without this break, npos + 2 would wrap to 1 and the loop would start over without end.
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    return out;
}

std::string joined(const std::vector<std::string>& ls, const char* eol = "\r\n") {
    std::string out;
    // The last line gets a line end too, even if the text it came from had none.
    for (const auto& l : ls) out += l + eol;
    return out;
}

// `text` with line n (from 1) replaced by `line`.
std::string withLine(const std::string& text, int n, const std::string& line) {
    auto ls = lines(text);
    // A number outside the text makes at() throw instead of editing the wrong place. The new line
    // is not checked, so one that ends in "\r\n" adds an empty line after it.
    ls.at(static_cast<size_t>(n - 1)) = line;
    return joined(ls);
}

// The first n lines of `text`.
std::string firstLines(const std::string& text, size_t n) {
    auto ls = lines(text);
    // A larger n than the text has would pad it with empty lines; the callers ask for one line
    // less than the whole file.
    ls.resize(n);
    return joined(ls);
}

std::string lfOnly(const std::string& text) {
    return joined(lines(text), "\n");
}

struct Case {
    const char* what;
    std::string text;
    bool taken;
};

}  // namespace

TEST(ReadersInStep, SettingsFiles) {
    const std::string rul = readFile(resource("bj.rul"));
    const std::string stg = readFile(resource("default.stg"));
    // The cases below name lines by number, the last being 50. A file with bare LF ends would
    // count as one line and stop here.
    ASSERT_EQ(lines(rul).size(), 50u);
    // Brings the text to exactly 65536 bytes, the largest size taken; one more byte is refused. A
    // file of 1500 bytes gets 64036. The subtraction is unsigned, so the shipped file must not be
    // larger than 64 KB.
    const std::string pad(64 * 1024 - rul.size(), '\n');
    // Many limits are tried from both sides, such as 20 and 21 shuffle loops or bet units 32767
    // and 32768. Where a name says a value is rounded or read as another, the test checks only
    // that both readers arrive at the same value, not which one.
    const std::vector<Case> cases = {
        {"the shipped file", rul, true},
        {"LF line ends", lfOnly(rul), true},
        {"empty lines after the last line", rul + "\r\n\n\r\n", true},
        {"64 KB with empty lines", rul + pad, true},
        {"over 64 KB", rul + pad + "\n", false},
        {"a table after the last line", rul + stg, false},
        {"one more line", rul + "0\r\n", false},
        {"an empty line inside", withLine(rul, 10, ""), false},
        {"a stray quote inside an item", withLine(rul, 26, "\"Hi\"Lo\",\"a\",\"b\""), false},
        {"a quote inside an unquoted item", withLine(rul, 12, "0,1\",0"), false},
        {"text after a quoted item", withLine(rul, 3, "\"75%\" x"), false},
        {"an unterminated quote", withLine(rul, 3, "\"75%"), false},
        {"a control character", withLine(rul, 26, "\"a\x01\",\"b\",\"c\""), false},
        {"blanks and tabs around numbers", withLine(rul, 2, " \t6 \t"), true},
        {"decks 9", withLine(rul, 2, "9"), false},
        {"decks 6abc", withLine(rul, 2, "6abc"), false},
        {"decks 2.5, rounded to 2", withLine(rul, 2, "2.5"), true},
        {"penetration x", withLine(rul, 3, "\"x\""), false},
        {"penetration 49%", withLine(rul, 3, "\"49%\""), false},
        {"penetration 80", withLine(rul, 3, "\"80\""), true},
        {"shuffle loops 2147483647", withLine(rul, 4, "1,20,2147483647,4"), false},
        {"shuffle loops 21", withLine(rul, 4, "1,20,21,4"), false},
        {"shuffle loops 20", withLine(rul, 4, "1,20,20,4"), true},
        {"shuffle loops -5, read as 0", withLine(rul, 4, "1,20,-5,4"), true},
        {"riffle size 53", withLine(rul, 4, "1,53,4,4"), false},
        {"riffle size 0, read as 1", withLine(rul, 4, "1,0,4,4"), true},
        {"shuffle type 2", withLine(rul, 4, "2,20,4,4"), false},
        {"wash interval 32768", withLine(rul, 4, "1,20,4,32768"), false},
        {"a rule of 2", withLine(rul, 7, "2"), false},
        {"seat type 7", withLine(rul, 11, "7,2,2"), false},
        {"seat type 2", withLine(rul, 11, "2,2,2"), true},
        {"two seats", withLine(rul, 11, "1,2"), false},
        {"bankroll 1e3", withLine(rul, 14, "1e3,1000,1000"), false},
        {"bankroll beyond 1e30", withLine(rul, 14, "2" + std::string(30, '0') + ",1,1"), false},
        {"bankroll -50.5", withLine(rul, 14, "-50.5,1000,1000"), true},
        {"bet unit 0", withLine(rul, 15, "0,25,25"), false},
        {"a negative delay", withLine(rul, 23, "-1,0,0,0"), false},
        {"an option of 2", withLine(rul, 16, "2"), false},
        {"count value 40000", withLine(rul, 28, "40000,1,1"), false},
        {"insurance strategy 2", withLine(rul, 40, "2,3,0,3,0,3"), false},
        {"a bet row not a number", withLine(rul, 41, "1,x,1,1,1,1"), false},
        {"bet units -2", withLine(rul, 42, "-2,-2,-2,2,-2,2"), false},
        {"bet units 0 on the last row", withLine(rul, 50, "3,12,3,12,3,0"), false},
        {"bet units 32767", withLine(rul, 50, "3,32767,3,12,3,12"), true},
        {"bet units 32768", withLine(rul, 50, "3,32768,3,12,3,12"), false},
        {"cut after line 49", firstLines(rul, 49), false},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        writeFile("sim.rul", c.text);
        GameSettings gs;
        StrategyModel sm;
        // The result is negated because this reader's result is true on failure, while the
        // library's is true on success.
        const bool program = !readSettingsFile("sim.rul", gs, sm);
        auto s = std::make_unique<korvosim::SimSettings>();
        const bool library = korvosim::readSimInputs("sim.rul", *s);
        EXPECT_EQ(program, c.taken) << "program: " << c.what;
        EXPECT_EQ(library, c.taken) << "library: " << c.what;
        if (!program || !library) continue;
        EXPECT_EQ(s->decks, gs.decks) << c.what;
        EXPECT_EQ(s->penetration, gs.penetration) << c.what;
        EXPECT_EQ(s->riffleSize, gs.riffleSize) << c.what;
        EXPECT_EQ(s->shuffleLoops, gs.shuffleLoops) << c.what;
        for (int p = 1; p <= kSeats; ++p) {
            EXPECT_EQ(s->seatType[p], gs.seatType[p]) << c.what;
            // Compared at float precision: a fraction such as 0.1 differs between double and
            // float, and would fail on rounding alone.
            EXPECT_EQ(static_cast<float>(s->bankroll[p]), gs.bankroll[p]) << c.what;
        }
    }
}

TEST(ReadersInStep, StrategyFiles) {
    const std::string stg = readFile(resource("default.stg"));
    const std::string rul = readFile(resource("bj.rul"));
    ASSERT_EQ(lines(stg).size(), 72u);
    const std::string row = lines(stg)[9];  // ten quoted cells
    size_t cut = 0;
    // Each pass moves cut just past the next comma. With one-letter cells in quotes the fifth
    // comma is at 19, so cut ends at 20: the first half is characters 0 to 18 and the second
    // starts at 20. The row needs five commas, or npos + 1 would wrap to 0 and the search would
    // start over.
    for (int i = 0; i < 5; ++i) cut = row.find(',', cut) + 1;
    const std::string firstFive = row.substr(0, cut - 1), lastFive = row.substr(cut);
    const std::string afterFirst = row.substr(row.find(','));  // ",..." the other nine
    auto rowsSplit = lines(stg);
    rowsSplit[9] = firstFive;
    rowsSplit.insert(rowsSplit.begin() + 10, lastFive);
    const std::vector<Case> cases = {
        {"the shipped file", stg, true},
        {"LF line ends", lfOnly(stg), true},
        {"empty lines after the last line", stg + "\r\n\r\n", true},
        {"over 64 KB", stg + std::string(64 * 1024, '\n'), false},
        {"a table after the last line", stg + stg, false},
        {"settings after the last line", stg + rul, false},
        {"a stray quote inside an item", withLine(stg, 10, "\"S\"S\"" + afterFirst), false},
        {"a control character in a cell", withLine(stg, 10, "\"\x02\"" + afterFirst), false},
        {"a Q in a cell (kept; a seat stands on it)", withLine(stg, 10, "\"Q\"" + afterFirst),
         true},
        {"a header that does not split", withLine(stg, 1, "\"no closing quote"), true},
        {"a row over two lines", joined(rowsSplit), true},
        {"an empty line between rows", withLine(stg, 10, row + "\r\n"), true},
        {"nine cells in a row", withLine(stg, 10, row.substr(0, row.rfind(','))), false},
        {"eleven cells on the last row", withLine(stg, 36, lines(stg)[35] + ",\"H\""), false},
        {"cut after line 71", firstLines(stg, 71), false},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        writeFile("simtable.sim", c.text);
        StrategyModel sm;
        const bool program = readStrategyFile("simtable.sim", sm).ok();
        auto s = std::make_unique<korvosim::SimSettings>();
        const bool library = korvosim::readSimTables("simtable.sim", *s);
        EXPECT_EQ(program, c.taken) << "program: " << c.what;
        EXPECT_EQ(library, c.taken) << "library: " << c.what;
        if (!program || !library) continue;
        for (int r = 2; r <= kLastRow; ++r)
            for (int col = 2; col <= 11; ++col) {
                // The dealer's card is the first index and the row the second. Only table cells
                // are compared, so the case with the broken header shows that it does not disturb
                // them.
                EXPECT_EQ(s->playTable[col][r], sm.playTable[col][r]) << c.what;
                EXPECT_EQ(s->deviationTable[col][r], sm.deviationTable[col][r]) << c.what;
            }
    }
}
