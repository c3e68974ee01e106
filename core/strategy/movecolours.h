// The colours of the playing table's moves, as printed charts show them:
// hit red, stand yellow, double green, split blue, surrender mauve. The
// cell's letter always stays, and the five colours stay apart under the
// common colour-vision deficiencies (they differ in lightness as well as
// hue), so no player depends on the colour alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/strategy/strategymodel.h"

namespace korvo {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The moves in the legend's order.
inline constexpr Move kChartMoves[] = {Move::Hit, Move::Stand, Move::Double, Move::Split,
                                       Move::Surrender};

// The colour of a cell holding `move`. hasMoveColour is false for
// Move::None (an empty or unknown cell keeps the grid's own background).
bool hasMoveColour(Move move);
Rgb moveColour(Move move);
// The legend's word for the move: "Hit", "Stand", "Double", "Split", "Surrender".
std::string_view moveName(Move move);

}  // namespace korvo
