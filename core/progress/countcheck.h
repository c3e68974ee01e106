// "Check my count" in the counting drill: the player's running count read
// from the dialog, judged against the right running count, and the places in the
// shoe where the drill stops to ask.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine/random.h"

namespace korvo {

struct CountCheck {
    int answer = 0;
    int rightCount = 0;
    bool right() const { return answer == rightCount; }
    // How far the answer is off: positive when it is too high.
    int off() const { return answer - rightCount; }
};

// A count as the player typed it: an optional sign and digits, spaces around
// allowed, within -32768..32767. None for anything else.
std::optional<int> parseCount(const std::string& text);

// The message for a typed count that parseCount refuses.
std::string badCountMessage(const std::string& text);

// A count with its sign: "+3", "0", "-2".
std::string signedCount(int count);

// The verdict shown in the drill's caption: "Count right: +3", or
// "Count +5, you said +3 (2 low)".
std::string countVerdict(const CountCheck& check);

// The stops within a shoe of `cards` cards when the player asks for one per
// deck: for each whole deck, the number of cards dealt when the drill stops,
// drawn at random from that deck's 5th to 47th card, so a stop never falls
// at a deck's very start or on the shoe's end, which asks anyway. Ascending.
std::vector<int> countStops(int cards, Random& rng);

}  // namespace korvo
