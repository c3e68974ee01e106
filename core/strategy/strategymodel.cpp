#include "core/strategy/strategymodel.h"

#include <algorithm>
#include <cmath>

#include "core/formats/itemform.h"

namespace korvo {

Move moveFromCode(std::string_view cell) {
    if (cell.size() != 1) return Move::None;
    switch (cell[0]) {
        case 'H':
            return Move::Hit;
        case 'S':
            return Move::Stand;
        case 'D':
            return Move::Double;
        case 'P':
            return Move::Split;
        case 'R':
            return Move::Surrender;
        default:
            return Move::None;
    }
}

Deviation parseDeviation(std::string_view text) {
    Deviation d;
    if (text.empty()) return d;
    d.move = moveFromCode(text.substr(0, 1));
    // The limit is read whatever the comparison says: the move decision
    // reports it even for a deviation that can never apply.
    const double limit = text.size() > 3 ? leadingNumber(text.substr(3)) : 0.0;
    // Halves go to the even neighbour; far-out limits behave alike when clamped.
    d.limit = static_cast<int>(std::nearbyint(std::clamp(limit, -1.0e6, 1.0e6)));
    const std::string_view cmp = text.substr(1, std::min<size_t>(2, text.size() - 1));
    if (cmp == ">=")
        d.atOrAbove = true;
    else if (cmp == "<=")
        d.atOrAbove = false;
    else
        return d;  // any other comparison never deviates
    d.active = true;
    return d;
}

std::string rowLabel(int row) {
    if (row >= 2 && row <= 21) return std::to_string(row);
    if (row >= 22 && row <= 29) return "A" + std::to_string(row - 20);
    if (row >= 30 && row <= 37) {
        const std::string v = std::to_string(row - 28);
        return v + "-" + v;
    }
    if (row == 38) return "10-10";
    if (row == 39) return "A-A";
    return {};
}

std::string columnLabel(int col) {
    if (col == 11) return "A";
    return std::to_string(col);
}

}  // namespace korvo
