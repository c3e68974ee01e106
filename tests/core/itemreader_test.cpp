// The one reader of the item form: lines of a fixed size, items across line
// ends, numbers in range, the end of the file, and the first problem kept
// with its file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "core/formats/itemreader.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;

// The number given to line is how many items that line must hold, and the calls after it take them
// in order. The chained && therefore matters: each read starts where the last one stopped.
TEST(ItemReader, LinesOfAFixedSizeAndItemsOfEachType) {
    ItemReader in;
    // Mixes CRLF and LF and leaves the last line without an end; all must read alike. The comma
    // inside the quotes does not split the title.
    in.setText("x.rul", "\"title, with a comma\"\r\n6,\"75%\",-2.5\r\n\r\n1,2\nlast");
    std::string title, pen, last;
    int16_t decks = 0;
    float money = 0;
    long long a = 0, b = 0;
    ASSERT_TRUE(in.line(1) && in.text(title));
    EXPECT_EQ(title, "title, with a comma");
    ASSERT_TRUE(in.line(3) && in.whole(decks, "Decks", 1, 8) && in.text(pen) &&
                in.single(money, "Money"));
    EXPECT_TRUE(in.endOfLine());
    EXPECT_EQ(decks, 6);
    EXPECT_EQ(pen, "75%");
    EXPECT_FLOAT_EQ(money, -2.5f);
    ASSERT_TRUE(in.line(0));  // a blank line holds no item
    ASSERT_TRUE(in.line(2) && in.whole(a, "A") && in.whole(b, "B"));
    ASSERT_TRUE(in.line(1) && in.text(last));
    EXPECT_EQ(last, "last");
    // The blank third line is counted too, so the number matches what an editor shows.
    EXPECT_EQ(in.lineNumber(), 5);
    EXPECT_TRUE(in.end());
    EXPECT_FALSE(in.error());
}

TEST(ItemReader, ItemsFollowOneAnotherAcrossLineEnds) {
    ItemReader in;
    // The header holds an unpaired quote, which line would refuse; skipLine passes over it without
    // splitting it into items.
    in.setText("t.stg",
               "header, \"not split\r\n\"a\",\"b\"\r\n\r\n\"c\"\r\nnext header\r\n\"d\"\r\n\r\n");
    std::string a, b, c, d;
    ASSERT_TRUE(in.skipLine() && in.text(a) && in.text(b) && in.text(c));
    EXPECT_EQ(a + b + c, "abc");
    EXPECT_EQ(in.lineNumber(), 4);
    ASSERT_TRUE(in.skipLine() && in.text(d) && in.end());
    EXPECT_EQ(d, "d");
}

// Each problem names the file and the line; the first one is kept and every
// later call fails.
TEST(ItemReader, FirstProblemIsKeptWithFileAndLine) {
    struct Case {
        const char* name;
        // A std::string rather than a C string, so that the text with a NUL inside keeps all its 7
        // characters.
        std::string text;
        std::function<bool(ItemReader&)> read;
        int line;
        const char* what;
    };
    auto wholeIn = [](long long lo, long long hi) {
        // Captures by copy, because lo and hi are gone once wholeIn has returned.
        return [=](ItemReader& in) {
            int v;
            return in.line(1) && in.whole(v, "The count", lo, hi);
        };
    };
    const Case cases[] = {
        {"out of range", "9\r\n", wholeIn(1, 8), 1, "The count is 9, outside 1..8"},
        {"not a number", "nine\r\n", wholeIn(1, 8), 1, "The count \"nine\" is not a number"},
        {"item count", "1\r\n1,2\r\n", [](ItemReader& in) { return in.line(1) && in.line(1); }, 2,
         "expected 1 item, found 2"},
        {"ends early", "1\r\n",
         [](ItemReader& in) {
             std::string s;
             return in.text(s) && in.text(s);
         },
         2, "the file ends early"},
        {"ends early, lines known", "1\r\n",
         [](ItemReader& in) {
             // Telling the reader the expected total lets the message say how many lines are
             // needed and how many there are.
             in.expectLines(50);
             return in.line(1) && in.line(1);
         },
         2, "the file ends early (it needs 50 lines, it has 1)"},
        {"no header left", "", [](ItemReader& in) { return in.skipLine(); }, 1,
         "the file ends before this header line"},
        {"text after the end", "1\r\n\r\nmore\r\n",
         [](ItemReader& in) { return in.line(1) && in.end(); }, 3,
         "unexpected text after the 1 lines"},
        {"negative single", "-1\r\n",
         [](ItemReader& in) {
             // The last argument forbids negative values. It also changes the advice for badly
             // written numbers: the examples become 5 or 0.5, without -262.5.
             float f;
             return in.line(1) && in.single(f, "A delay", true);
         },
         1, "A delay -1 is negative"},
        // Numbers in other notations are refused with what the file takes instead.
        {"exponent", "1e3\r\n",
         [](ItemReader& in) {
             float f;
             return in.line(1) && in.single(f, "A bankroll");
         },
         1,
         "A bankroll \"1e3\" is not a plain decimal number: write it in digits with at most one "
         "decimal point and no exponent, such as 1000 or -262.5, with at most 30 digits before "
         "the point"},
        {"beyond 30 digits", std::string(31, '9') + "\r\n",
         [](ItemReader& in) {
             // Thirty-one nines is one digit past the limit.
             float f;
             return in.line(1) && in.single(f, "A bankroll");
         },
         1, "with at most 30 digits before the point"},
        {"exponent, not negative", "3.4e38\r\n",
         [](ItemReader& in) {
             float f;
             return in.line(1) && in.single(f, "A delay", true);
         },
         1,
         "A delay \"3.4e38\" is not a plain decimal number: write it in digits with at most one "
         "decimal point and no exponent, such as 5 or 0.5"},
        {"stray quote", "ab\"c\r\n", [](ItemReader& in) { return in.line(1); }, 1, "double quote"},
        {"NUL inside", std::string("\"a\0b\"\r\n", 7), [](ItemReader& in) { return in.line(1); }, 1,
         "control character (code 0)"},
    };
    for (const auto& c : cases) {
        ItemReader in;
        in.setText("f.dck", c.text);
        EXPECT_FALSE(c.read(in)) << c.name;
        ASSERT_TRUE(in.error()) << c.name;
        EXPECT_EQ(in.error()->file, "f.dck") << c.name;
        EXPECT_EQ(in.error()->line, c.line) << c.name << ": " << in.error()->message();
        EXPECT_NE(in.error()->what.find(c.what), std::string::npos)
            << c.name << ": " << in.error()->what;
        // A copy, since the calls below could change the reader's own record. Each must return
        // false for the || to go on to the next, so all four are tried.
        const FileError first = *in.error();
        std::string s;
        EXPECT_FALSE(in.line(0) || in.text(s) || in.skipLine() || in.end()) << c.name;
        EXPECT_EQ(in.error()->message(), first.message()) << c.name;
    }
}

TEST(ItemReader, OpenRefusesWhatCannotBeAFileOfTheForm) {
    ScratchFolder dir;
    std::filesystem::create_directory("folder.dck");
    // One byte past the limit, 65537, is refused, while the file of exactly 65536 bytes below is
    // opened.
    writeFile("big.dck", std::string(kMaxItemFileBytes + 1, '\n'));
    writeFile("fits.dck", std::string(kMaxItemFileBytes, '\n'));
    ASSERT_EQ(mkfifo("pipe.dck", 0600), 0);  // opening it must not wait for a writer
    // The name with a NUL is 13 characters: fits.dck, the NUL and .stg. Passed on as a C string it
    // would end at the NUL and open the existing fits.dck, so it has to be refused first; the
    // message shows the NUL as a question mark.
    const std::pair<std::string, const char*> cases[] = {
        {"absent.dck", "absent.dck: is missing"},
        {"folder.dck", "folder.dck: is a folder, not a file"},
        {"big.dck", "big.dck: is too large (65537 bytes"},
        {"pipe.dck", "pipe.dck: is not a regular file"},
        {std::string("fits.dck\0.stg", 13), "fits.dck?.stg: the file name holds a NUL"},
    };
    for (const auto& [name, words] : cases) {
        ItemReader in;
        EXPECT_FALSE(in.open(name)) << words;
        ASSERT_TRUE(in.error()) << words;
        EXPECT_NE(in.error()->message().find(words), std::string::npos) << in.error()->message();
    }
    ItemReader in;
    EXPECT_TRUE(in.open("fits.dck"));
    // The file is nothing but line ends, and blank lines do not count as text left over.
    EXPECT_TRUE(in.end());
}
