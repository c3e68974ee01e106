// The true count worked out by hand: decks left by each estimate at their
// edges, and each conversion on exact halves, whole numbers and negatives.
#include <gtest/gtest.h>

#include "core/strategy/truecount.h"

using namespace korvo;

// Zero cards left must still give a positive number of decks, 1/52, so that a count can be divided
// by it. The rounded estimates have floors of their own: 12 cards are 0.23 decks, which would
// round to 0 whole decks but is held at 1.
TEST(TrueCount, DecksLeftByEachEstimate) {
    struct Case {
        int cardsLeft;
        DeckEstimate estimate;
        double decks;
    };
    for (const Case c : {
             Case{78, DeckEstimate::Exact, 1.5},
             Case{0, DeckEstimate::Exact, 1.0 / 52},
             Case{77, DeckEstimate::HalfDeck, 1.5},  // 2.96 halves: 3
             Case{64, DeckEstimate::HalfDeck, 1.0},  // 2.46 halves: 2
             Case{65, DeckEstimate::HalfDeck, 1.5},  // 2.5 halves: ties up
             Case{12, DeckEstimate::HalfDeck, 0.5},  // at least a half
             Case{78, DeckEstimate::WholeDeck, 2},   // 1.5 decks: ties up
             Case{77, DeckEstimate::WholeDeck, 1},
             Case{12, DeckEstimate::WholeDeck, 1},
             Case{312, DeckEstimate::WholeDeck, 6},
         }) {
        const DecksLeft d = decksLeft(c.cardsLeft, c.estimate);
        // Only the ratio is compared, so the fraction may use any scale. The cast matters: 78 / 52
        // in integers would be 1, not 1.5.
        EXPECT_DOUBLE_EQ(double(d.numerator) / d.denominator, c.decks)
            << c.cardsLeft << " cards, estimate " << int(c.estimate);
    }
}

TEST(TrueCount, EachConversionOfTheSameCount) {
    struct Case {
        int runningCount, cardsLeft;
        DeckEstimate estimate;
        int floor, truncate, round;
    };
    // The conversions part only on fractions. -7 with 104 cards is -3.5: floor gives -4,
    // truncation -3, and rounding -4 because halves go away from zero. A whole quotient must stay
    // put under all three, so -3 / 1.5 is -2 and floor may not slip to -3.
    for (const Case c : {
             Case{-3, 78, DeckEstimate::Exact, -2, -2, -2},     // -3 / 1.5
             Case{-3, 77, DeckEstimate::HalfDeck, -2, -2, -2},  // 77 cards are 1.5 decks
             Case{7, 104, DeckEstimate::Exact, 3, 3, 4},        // 3.5
             Case{-7, 104, DeckEstimate::Exact, -4, -3, -4},    // -3.5
             Case{7, 104, DeckEstimate::WholeDeck, 3, 3, 4},
             Case{5, 78, DeckEstimate::WholeDeck, 2, 2, 3},  // 78 cards are 2 decks
             Case{-5, 12, DeckEstimate::HalfDeck, -10, -10, -10},
             Case{1, 156, DeckEstimate::Exact, 0, 0, 0},  // a third
             Case{-1, 156, DeckEstimate::Exact, -1, 0, 0},
             Case{-2, 156, DeckEstimate::Exact, -1, 0, -1},  // -0.67
             Case{0, 40, DeckEstimate::Exact, 0, 0, 0},
         }) {
        // Names the case for all three checks below, which share one count and one number of
        // cards.
        SCOPED_TRACE(std::to_string(c.runningCount) + " with " + std::to_string(c.cardsLeft) +
                     " cards");
        EXPECT_EQ(trueCount(c.runningCount, c.cardsLeft, c.estimate, Conversion::Floor), c.floor);
        EXPECT_EQ(trueCount(c.runningCount, c.cardsLeft, c.estimate, Conversion::Truncate),
                  c.truncate);
        EXPECT_EQ(trueCount(c.runningCount, c.cardsLeft, c.estimate, Conversion::Round), c.round);
    }
}
