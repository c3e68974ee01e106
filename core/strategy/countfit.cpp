/*
 * Works out how unbalanced counts must shift their start when the number of decks changes, words
 * the question about it, and carries out the moves. countFitForDecks only reads the model and
 * returns its plan as a CountFit; the model changes when that plan is passed to applyCountFit.
 */
#include "core/strategy/countfit.h"

#include <cstdint>
#include <limits>

namespace korvo {

namespace {

std::string decksText(int decks) {
    return std::to_string(decks) + (decks == 1 ? " deck" : " decks");
}

}  // namespace

// Sums value times cards over 2 to 11, with 11 the ace. With 2 to 7 at +1 and tens and aces at -1,
// that is 24 - 16 - 4 = +4.
int countPerDeck(const StrategyModel& sm, int seat) {
    int sum = 0;
    for (int value = 2; value <= 11; ++value)
        sum += sm.countValue[value][seat] * (value == 10 ? 16 : 4);
    return sum;
}

long fullShoeCount(const StrategyModel& sm, int seat, int decks) {
    return sm.initialRunningCount[seat] + static_cast<long>(decks) * countPerDeck(sm, seat);
}

std::string signedCount(long count) {
    return (count > 0 ? "+" : "") + std::to_string(count);
}

// With +4 a deck and a start of -20, going from 6 to 8 decks gives -20 + (6 - 8) * 4 = -28. Both
// shoes end at +4: -20 + 24 and -28 + 32.
CountFit countFitForDecks(const StrategyModel& sm, int oldDecks, int newDecks) {
    CountFit fit;
    if (oldDecks == newDecks) return fit;
    for (int p = 1; p <= kSeats; ++p) {
        const int perDeck = countPerDeck(sm, p);
        // A balanced count ends a full shoe at its start whatever the decks, so it needs no move.
        if (perDeck == 0) continue;
        const long to =
            sm.initialRunningCount[p] + static_cast<long>(oldDecks - newDecks) * perDeck;
        // The check is made in long, before any narrowing, so the int16_t cast in applyCountFit
        // cannot change the value.
        if (to < std::numeric_limits<int16_t>::min() || to > std::numeric_limits<int16_t>::max()) {
            fit.cannotMove.push_back(p);
            continue;
        }
        fit.moves.push_back({p, sm.initialRunningCount[p], static_cast<int>(to), perDeck,
                             fullShoeCount(sm, p, oldDecks)});
    }
    return fit;
}

std::string CountFit::question(const StrategyModel& sm, int oldDecks, int newDecks) const {
    // Seats in cannotMove alone raise no question, since there is no move to agree to.
    if (moves.empty()) return {};
    std::string q =
        "An unbalanced count gains or loses the same amount with every deck, so its "
        "initial running count fits the number of decks: the bet rows and the "
        "insurance count are set for where a full shoe ends.\n\nWith " +
        decksText(newDecks) + " instead of " + decksText(oldDecks) +
        ", move the start so that a full shoe still ends where it did?\n";
    for (const CountMove& m : moves)
        q += "\nPlayer " + std::to_string(m.seat) + ", " + sm.countName[m.seat] + " (" +
             signedCount(m.perDeck) + " a deck): start at " + std::to_string(m.to) +
             " instead of " + std::to_string(m.from) + "; a full shoe ends at " +
             signedCount(m.shoeEnd);
    for (int p : cannotMove)
        q += "\nPlayer " + std::to_string(p) + ", " + sm.countName[p] +
             ": the start would leave the range of a count and stays as it is";
    q += "\n\nThe bet rows and the insurance count stay as they are.";
    return q;
}

void applyCountFit(StrategyModel& sm, const CountFit& fit) {
    for (const CountMove& m : fit.moves)
        sm.initialRunningCount[m.seat] = static_cast<int16_t>(m.to);
}

}  // namespace korvo
