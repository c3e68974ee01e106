// The true count: a seat's running count divided by the decks still to come,
// as a whole number. Everything is worked out in whole numbers, so that an
// exact half or whole lands on the side the chosen conversion says (in
// floating point, -7 / 2 or 3 / 1.5 can land a hair off it).
#pragma once

#include <cstdint>

namespace korvo {

// How the player judges the decks left from the cards seen.
enum class DeckEstimate { Exact, HalfDeck, WholeDeck };
// How the quotient becomes a whole number.
enum class Conversion {
    Floor,     // toward minus infinity
    Truncate,  // toward zero
    Round,     // to the nearest, halves away from zero
};

// The decks left as a fraction numerator / denominator (in decks).
// `cardsLeft` is the shoe's cards less those counted since the shuffle.
// Exact: cardsLeft / 52, at least one card. Half deck: to the nearest half,
// ties up, at least a half. Whole deck: to the nearest whole, ties up, at
// least one.
struct DecksLeft {
    int32_t numerator = 1, denominator = 1;
};
DecksLeft decksLeft(int32_t cardsLeft, DeckEstimate estimate);

// `a` / `b` (b > 0) made whole by `conversion`.
int32_t convertQuotient(int64_t a, int64_t b, Conversion conversion);

// The whole-number true count of `runningCount` with `cardsLeft` cards to
// come.
int32_t trueCount(int32_t runningCount, int32_t cardsLeft, DeckEstimate estimate,
                  Conversion conversion);

}  // namespace korvo
