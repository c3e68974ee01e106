// Counts that fit the decks. An unbalanced count (its values over one deck
// do not sum to zero) drifts by the same amount with every deck dealt, so its
// initial running count is chosen for a number of decks: the bet rows and the
// insurance count are set relative to where a full shoe ends. When the house
// changes the decks, the start moves so that a full shoe of the new decks
// ends where a full shoe of the old decks ended.
#pragma once

#include <string>
#include <vector>

#include "core/strategy/strategymodel.h"

namespace korvo {

// What a seat's count gains over one full deck (4 cards of each value, 16
// tens); 0 for a balanced count.
int countPerDeck(const StrategyModel& sm, int seat);
// What a full shoe of `decks` decks counts to from the seat's initial count.
long fullShoeCount(const StrategyModel& sm, int seat, int decks);
// "+4", "0", "-12": a count as the editor and the messages show it.
std::string signedCount(long count);

// One seat's start moved to fit the new decks.
struct CountMove {
    int seat = 0;
    int from = 0, to = 0;  // initial running count before and after
    int perDeck = 0;
    long shoeEnd = 0;  // where a full shoe ends, before and after
    bool operator==(const CountMove&) const = default;
};

struct CountFit {
    std::vector<CountMove> moves;  // the seats whose start would move
    std::vector<int> cannotMove;   // unbalanced, but the start would leave 16 bits
    bool empty() const { return moves.empty() && cannotMove.empty(); }
    // The Yes/No question for the rules dialog; empty when there is nothing to ask.
    std::string question(const StrategyModel& sm, int oldDecks, int newDecks) const;
};

// The moves that a change from `oldDecks` to `newDecks` calls for: for each
// seat with an unbalanced count, the start moves by perDeck for each deck
// removed (down for each deck added).
CountFit countFitForDecks(const StrategyModel& sm, int oldDecks, int newDecks);
// Moves every start of `fit`; nothing else of the strategy changes.
void applyCountFit(StrategyModel& sm, const CountFit& fit);

}  // namespace korvo
