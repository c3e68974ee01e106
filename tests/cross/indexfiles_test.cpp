// The index generator's two files, written by one side and read by the
// other: the program's request read by the library, the library's tallies
// read by the program, value for value.
#include <gtest/gtest.h>

#include "core/simulator/indexgen.h"
#include "simlib/simindexfile.h"

namespace {

// Fills a structure on one side, turns it into text in memory, parses that text with the other
// side and compares the fields. Both parsers return text that is empty on success. That check and
// the size checks are ASSERTs, so a failed parse ends the test before the loops index vectors of
// another length.
TEST(IndexFilesAcross, TheLibraryReadsTheProgramsRequest) {
    korvo::IndexRequest r;
    r.seat = 2;
    r.cells = {{16, 10}, {korvo::pairRow(8), 11}, {korvo::softRow(18), 9}, {5, 2}};
    r.insurance = true;
    r.valuable = true;
    r.force = true;
    // Above the 32-bit limit of 4294967295, so a narrower integer anywhere between the writer and
    // the reader would change it.
    r.hands = 9876543210;
    r.seconds = 59.5;
    r.seed = 42;
    r.workers = 3;
    korvosim::IndexAsk a;
    ASSERT_EQ(korvosim::readIndexAsk(korvo::formatIndexRequest(r), a), "");
    EXPECT_EQ(a.seat, 2);
    ASSERT_EQ(a.cells.size(), r.cells.size());
    for (size_t i = 0; i < a.cells.size(); ++i) {
        EXPECT_EQ(a.cells[i].row, r.cells[i].row);
        EXPECT_EQ(a.cells[i].col, r.cells[i].col);
    }
    EXPECT_TRUE(a.insurance && a.valuable && a.force);
    EXPECT_EQ(a.hands, r.hands);
    EXPECT_DOUBLE_EQ(a.seconds, 59.5);
    EXPECT_EQ(a.seed, 42u);
    EXPECT_EQ(a.workers, 3);
    // Without the optional lines too.
    r.seed.reset();
    r.workers = 0;
    r.cells.clear();
    // Reads into the same a, which still holds seed 42, three workers and four cells from the
    // first read, so the checks below fail if the reader leaves old values where the new text has
    // none.
    ASSERT_EQ(korvosim::readIndexAsk(korvo::formatIndexRequest(r), a), "");
    EXPECT_FALSE(a.seed);
    EXPECT_EQ(a.workers, 0);
    EXPECT_TRUE(a.cells.empty());
}

TEST(IndexFilesAcross, TheProgramReadsTheLibrarysTallies) {
    korvosim::IndexOutput o;
    o.seat = 3;
    o.hands = 987654321;
    o.seconds = 12.345;
    o.stopped = true;
    korvosim::IndexCellTally c;
    c.cell = {16, 10};
    c.tableMove = korvosim::MoveHit;
    korvosim::IndexAlternativeTally s{korvosim::MoveStand, {}};
    // The three indices lie far apart and each entry has three unequal numbers, one of them
    // negative here, so swapped fields, a lost sign or a shifted index shows.
    s.byCount[0] = {4, -2, 10};
    s.byCount[30] = {1000, 37, 4003};
    s.byCount[60] = {2, 4, 8};
    c.alternatives.push_back(s);
    c.alternatives.push_back({korvosim::MoveDouble, {}});
    c.alternatives.push_back({korvosim::MoveSurrender, {}});
    c.alternatives.back().byCount[29] = {3, -3, 3};
    o.cells.push_back(c);
    korvosim::IndexCounts ins{};
    ins[33] = {9, 0, 18};
    o.insurance = ins;

    korvo::IndexTallies t;
    ASSERT_EQ(korvo::parseIndexTallies(korvosim::indexOutputText(o), t), "");
    EXPECT_EQ(t.seat, 3);
    EXPECT_EQ(t.hands, 987654321);
    EXPECT_NEAR(t.seconds, 12.345, 1e-9);
    EXPECT_TRUE(t.stopped);
    ASSERT_EQ(t.cells.size(), 1u);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(t.cells[0].cell, (korvo::IndexCell{16, 10}));
    EXPECT_EQ(t.cells[0].tableMove, korvo::Move::Hit);
    ASSERT_EQ(t.cells[0].alternatives.size(), 3u);
    const char moves[] = "SDR";
    for (size_t k = 0; k < 3; ++k) {
        const auto& a = t.cells[0].alternatives[k];
        // The enum's values are character codes: at k = 2 the third alternative, surrender, must
        // read back as 'R'.
        EXPECT_EQ(static_cast<char>(a.move), moves[k]);
        for (int i = 0; i < korvo::kIndexCounts; ++i) {
            const auto& want = o.cells[0].alternatives[k].byCount[static_cast<size_t>(i)];
            const auto& got = a.byCount[static_cast<size_t>(i)];
            EXPECT_EQ(got.n, want.n);
            EXPECT_EQ(got.sum, want.sum);
            EXPECT_EQ(got.sumSq, want.sumSq);
        }
    }
    ASSERT_TRUE(t.insurance);
    EXPECT_EQ((*t.insurance)[33], (korvo::CountTally{9, 0, 18}));
    // The shared constants agree.
    static_assert(korvo::kIndexMinCount == korvosim::kIndexMinCount);
    static_assert(korvo::kIndexMaxCount == korvosim::kIndexMaxCount);
    static_assert(korvo::kValuableCells == korvosim::kValuableCells);
    static_assert(korvo::kMaxIndexHands == korvosim::kMaxIndexHands);
    static_assert(korvo::kMinIndexHands == korvosim::kMinIndexHands);
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(korvo::kIndexRequestFile, korvosim::kIndexRequestFile);
    EXPECT_STREQ(korvo::kIndexTalliesFile, korvosim::kIndexTalliesFile);
}

}  // namespace
