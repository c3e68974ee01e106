// One hand of the index generator played out from a decision: the seat's
// first move given, the rest of its hands as the table plays them, then
// the dealer, all from a copy of the dealing position, so every move of a
// decision meets the same shoe order and the same hole card.
#pragma once

#include <cstdint>
#include <limits>

#include "simlib/simengine.h"

namespace korvosim {

// The rules and the playing table a play-out follows, from the settings.
struct PlayRules {
    int seat = 1;
    Move play[12][kLastRow + 1] = {};  // [up card][row], MoveNone for no code
    bool canDouble[kLastRow + 1] = {};
    bool hitSoft17 = false, doubleAfterSplit = false, surrender = false, insurance = false;
    int pairRowHands = 3;  // a pair plays its pair row while the seat holds fewer hands
    int32_t countValue[12] = {};

    PlayRules(const SimSettings& s, int seat);
};

// The table row of a two-card hand, a pair on its pair row.
int twoCardRow(int a, int b);
bool isPairRow(int row);
// Whether a hand's first decision can fall on the row: a hard 5..19, a
// soft 13..20 or a pair.
bool firstDecisionRow(int row);

// The move the table plays first in the cell, as the engine plays it: no
// code stands, a refused double is a hit (a stand on soft 18 to 20), a
// surrender without surrender a hit.
Move tableOpening(const PlayRules& r, int row, int up);
// The legal first moves of the cell, in the order H, S, D, P, R. Returns
// how many were written to `out`.
int legalOpenings(const PlayRules& r, int row, Move out[5]);

// The cards a play-out deals: shoe[pos..end]; past the end there are none
// (the engine would reshuffle there), and the play-out is given up.
struct PlayCards {
    const Card* shoe;
    int32_t pos, end;
};

inline constexpr int kOutOfCards = std::numeric_limits<int>::min();

// The result in half opening bets of the seat's hand of cards a and b
// against the up card and hole card (no blackjack on either side) when it
// plays `first` and then as the table does; kOutOfCards when the shoe ran
// out first.
int playOut(const PlayRules& r, Move first, int a, int b, int up, int hole, PlayCards cards);

}  // namespace korvosim
