// Counts that fit the decks: where a full shoe ends, and how the start of an
// unbalanced count moves when the house changes the decks.
#include <gtest/gtest.h>

#include "core/forms/strategyeditor.h"
#include "core/settings/settings.h"
#include "core/strategy/countfit.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// The shipped seats: Unbalanced 2-7 starting at -20 in every seat.
struct ShippedSeats {
    ShippedSeats() { EXPECT_FALSE(readSettingsFile(resource("bj.rul"), gs, sm)); }
    GameSettings gs;
    StrategyModel sm;
};

void setCount(StrategyModel& sm, int seat, std::array<int, 10> values, int start) {
    for (int c = 2; c <= 11; ++c) sm.countValue[c][seat] = static_cast<int16_t>(values[c - 2]);
    sm.initialRunningCount[seat] = static_cast<int16_t>(start);
}

}  // namespace

TEST(CountFit, AFullShoeOfTheShippedCountEndsWhereTheBetRowsExpectIt) {
    ShippedSeats s;
    EXPECT_EQ(countPerDeck(s.sm, 1), 4);
    EXPECT_EQ(fullShoeCount(s.sm, 1, 6), 4);
    EXPECT_EQ(fullShoeCount(s.sm, 1, 2), -12);
    setCount(s.sm, 2, {1, 1, 1, 1, 1, 0, 0, 0, -1, -1}, 0);  // a balanced count
    EXPECT_EQ(countPerDeck(s.sm, 2), 0);
    EXPECT_EQ(fullShoeCount(s.sm, 2, 8), 0);
}

// The start moves by what the count gains per deck, for each deck removed,
// so that a full shoe of the new decks ends where the old one did.
TEST(CountFit, TheStartMovesByTheDriftOfTheDecksRemovedOrAdded) {
    struct Case {
        int oldDecks, newDecks, start, expected;
    };
    const Case cases[] = {
        {6, 2, -20, -4}, {6, 1, -20, 0}, {6, 8, -20, -28}, {2, 6, -4, -20}, {1, 1, -20, -20},
    };
    for (const auto& c : cases) {
        ShippedSeats s;
        for (int p = 1; p <= kSeats; ++p) s.sm.initialRunningCount[p] = c.start;
        const CountFit fit = countFitForDecks(s.sm, c.oldDecks, c.newDecks);
        if (c.oldDecks == c.newDecks) {
            EXPECT_TRUE(fit.empty());
            continue;
        }
        ASSERT_EQ(fit.moves.size(), 3u) << c.oldDecks << " to " << c.newDecks;
        const long oldEnd = fullShoeCount(s.sm, 1, c.oldDecks);
        applyCountFit(s.sm, fit);
        for (int p = 1; p <= kSeats; ++p) {
            EXPECT_EQ(s.sm.initialRunningCount[p], c.expected)
                << c.oldDecks << " to " << c.newDecks;
            EXPECT_EQ(fullShoeCount(s.sm, p, c.newDecks), oldEnd);
        }
    }
}

// Only unbalanced counts move, and nothing but their start: bet rows,
// insurance and the other seats stay.
TEST(CountFit, OnlyUnbalancedSeatsMoveAndOnlyTheirStart) {
    ShippedSeats s;
    setCount(s.sm, 2, {1, 1, 1, 1, 1, 0, 0, 0, -1, -1}, 3);  // balanced
    setCount(s.sm, 3, {1, 1, 2, 2, 1, 1, 0, 0, -2, -1}, -10);
    const int perDeck3 = 4 * (1 + 1 + 2 + 2 + 1 + 1 - 1) - 16 * 2;
    ASSERT_EQ(countPerDeck(s.sm, 3), perDeck3);
    StrategyModel expected = s.sm;
    expected.initialRunningCount[1] = -4;
    expected.initialRunningCount[3] = static_cast<int16_t>(-10 + 4 * perDeck3);

    const CountFit fit = countFitForDecks(s.sm, 6, 2);
    ASSERT_EQ(fit.moves.size(), 2u);
    EXPECT_EQ(fit.moves[0], (CountMove{1, -20, -4, 4, 4}));
    EXPECT_EQ(fit.moves[1].seat, 3);
    applyCountFit(s.sm, fit);
    EXPECT_EQ(s.sm, expected);

    const std::string q = fit.question(expected, 6, 2);
    EXPECT_NE(q.find("With 2 decks instead of 6 decks"), std::string::npos) << q;
    EXPECT_NE(q.find("Player 1, Unbalanced 2-7 (+4 a deck): start at -4 instead of -20; a full "
                     "shoe ends at +4"),
              std::string::npos)
        << q;
    EXPECT_EQ(q.find("Player 2"), std::string::npos) << q;
    EXPECT_NE(q.find("The bet rows and the insurance count stay as they are."), std::string::npos);

    // Balanced counts only: nothing to ask.
    for (int p = 1; p <= kSeats; ++p) setCount(s.sm, p, {1, 1, 1, 1, 1, 0, 0, 0, -1, -1}, 0);
    const CountFit none = countFitForDecks(s.sm, 6, 2);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.question(s.sm, 6, 2), "");
}

TEST(CountFit, AStartThatWouldLeaveTheRangeOfACountStays) {
    ShippedSeats s;
    setCount(s.sm, 2, {3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 0, 3000}, 30000);
    const CountFit fit = countFitForDecks(s.sm, 8, 1);
    EXPECT_EQ(fit.cannotMove, std::vector<int>{2});
    EXPECT_EQ(fit.moves.size(), 2u);
    applyCountFit(s.sm, fit);
    EXPECT_EQ(s.sm.initialRunningCount[2], 30000);
    EXPECT_NE(fit.question(s.sm, 8, 1).find("Player 2"), std::string::npos);
}

// The strategy editor shows where a full shoe of the house's decks ends, for
// the values as they are typed.
TEST(CountFit, TheEditorShowsWhereAFullShoeEnds) {
    ShippedSeats s;
    int editorSeat = 1;
    StrategyEditor e(s.gs, s.sm, editorSeat);
    e.open();
    SeatBoxes b = e.shownBoxes();
    EXPECT_EQ(e.fullShoeText(b), "A full shoe of 6 decks counts to +4");
    b.initialRunningCount = "-28";
    EXPECT_EQ(e.fullShoeText(b), "A full shoe of 6 decks counts to -4");
    b.countValue[9] = "0";  // the ace no longer counts
    EXPECT_EQ(e.fullShoeText(b), "A full shoe of 6 decks counts to +20");
    b.countValue[9] = "x";
    EXPECT_EQ(e.fullShoeText(b), "");
    s.gs.decks = 1;
    EXPECT_EQ(e.fullShoeText(e.shownBoxes()), "A full shoe of 1 deck counts to -16");
}
