// A consistency check of the table state's cards: every card of the shoe's
// decks is in exactly one place, the undealt shoe, the table (the hands and
// the dealer's cards) or the discards.
#pragma once

#include <string>

#include "core/engine/tablestate.h"

namespace korvo {

// The first fault found, described, or "" when the cards are consistent (or
// no shoe was built yet). The discards are the tray for a casino-shuffled
// shoe and the dealt part of the shoe for a randomly shuffled one.
std::string tableCardsFault(const TableState& t);

}  // namespace korvo
