/*
 * Maps a move to the colour and the word that stand for it, through plain switches that keep no
 * state.
 */
#include "core/strategy/movecolours.h"

namespace korvo {

bool hasMoveColour(Move move) {
    return move != Move::None;
}

Rgb moveColour(Move move) {
    switch (move) {
        case Move::Hit:
            return {245, 70, 55};
        case Move::Stand:
            return {255, 235, 40};
        case Move::Double:
            return {40, 230, 160};
        case Move::Split:
            return {80, 135, 250};
        case Move::Surrender:
            return {190, 115, 160};
        case Move::None:
            break;
    }
    // White is what None gets, so the result alone does not mark an empty cell; hasMoveColour
    // does.
    return {255, 255, 255};
}

std::string_view moveName(Move move) {
    switch (move) {
        case Move::Hit:
            return "Hit";
        case Move::Stand:
            return "Stand";
        case Move::Double:
            return "Double";
        case Move::Split:
            return "Split";
        case Move::Surrender:
            return "Surrender";
        case Move::None:
            break;
    }
    // None has no word: the view is empty, while the other views point at string literals and stay
    // valid.
    return {};
}

}  // namespace korvo
