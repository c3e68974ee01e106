/*
 * Works out a true count in integers: the cards left become a fraction of decks with a numerator
 * of at least 1, so the division is always defined, and the quotient is made whole last.
 */
#include "core/strategy/truecount.h"

#include <algorithm>

namespace korvo {

namespace {
constexpr int32_t kDeck = 52;
}  // namespace

DecksLeft decksLeft(int32_t cardsLeft, DeckEstimate estimate) {
    cardsLeft = std::max<int32_t>(cardsLeft, 0);
    switch (estimate) {
        case DeckEstimate::Exact:
            return {std::max<int32_t>(cardsLeft, 1), kDeck};
        case DeckEstimate::HalfDeck:  // halves of a deck: 26 cards each, ties up
            // Adding 13 before dividing by 26 rounds to the nearest half: 38 cards give 51 / 26 =
            // 1, 39 give 52 / 26 = 2.
            return {std::max<int32_t>((cardsLeft + kDeck / 4) / (kDeck / 2), 1), 2};
        case DeckEstimate::WholeDeck:
            return {std::max<int32_t>((cardsLeft + kDeck / 2) / kDeck, 1), 1};
    }
    return {1, 1};
}

int32_t convertQuotient(int64_t a, int64_t b, Conversion conversion) {
    const int64_t q = a / b, r = a % b;  // q truncated toward zero
    switch (conversion) {
        case Conversion::Truncate:
            return static_cast<int32_t>(q);
        case Conversion::Floor:
            return static_cast<int32_t>(r < 0 ? q - 1 : q);
        case Conversion::Round: {
            const int64_t twice = 2 * (r < 0 ? -r : r);  // the remainder against half of b
            const int64_t away = twice >= b ? 1 : 0;
            // The sign comes from a because q can be 0: -1 / 2 leaves q 0 and r -1, so away is 1
            // and the result -1.
            return static_cast<int32_t>(a < 0 ? q - away : q + away);
        }
    }
    return static_cast<int32_t>(q);
}

int32_t trueCount(int32_t runningCount, int32_t cardsLeft, DeckEstimate estimate,
                  Conversion conversion) {
    // RC / (n / d) = RC x d / n.
    const DecksLeft d = decksLeft(cardsLeft, estimate);
    // Widened first so that the product cannot overflow 32 bits.
    return convertQuotient(int64_t{runningCount} * d.denominator, d.numerator, conversion);
}

}  // namespace korvo
