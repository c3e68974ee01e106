// Where things sit on the table picture, in pixels from its top-left corner.
#pragma once

#include <QPoint>
#include <QRect>

namespace korvo::places {

// First card of hand h (1..3) of seat p (1..3); each further card lies 12
// pixels right of and 18 above the one before. Cards past the seventh
// overlap more closely so the hand stays inside its place.
constexpr QPoint kHandOrigin[4][4] = {
    {},
    {{}, {484, 170}, {441, 170}, {397, 170}},
    {{}, {286, 216}, {243, 216}, {199, 216}},
    {{}, {87, 170}, {43, 170}, {0, 170}},
};
inline QPoint playerCard(int p, int h, int k) {
    const QPoint o = kHandOrigin[p][h];
    if (k <= 7) return {o.x() + 12 * (k - 1), o.y() - 18 * (k - 1)};
    // Slots 8..22 share the room of slots 6 and 7: 2 pixels right, 3 up each.
    const QPoint seven{o.x() + 72, o.y() - 108};
    return {seven.x() + 2 * (k - 7), seven.y() - 3 * (k - 7)};
}
inline QPoint dealerCard(int k) {
    if (k <= 7) return {234 + 16 * (k - 1), 0};
    return {234 + 96 + 4 * (k - 7), 0};
}

// Bet chips of hands 1..3, the double/insurance chip and the winnings chip.
constexpr QPoint kBetChip[4][4] = {
    {},
    {{}, {496, 338}, {440, 338}, {398, 338}},
    {{}, {296, 378}, {240, 378}, {198, 378}},
    {{}, {94, 338}, {40, 338}, {0, 338}},
};
constexpr QPoint kExtraChip[4] = {{}, {496, 284}, {296, 324}, {96, 286}};
constexpr QPoint kWinChip[4] = {{}, {450, 284}, {248, 324}, {50, 286}};
// A chip's amount label lies on the chip, 4 pixels right of and 13 below
// its corner.
constexpr QPoint kChipLabelOffset{4, 13};

constexpr QPoint kTotalLabel[4] = {{}, {490, 392}, {290, 434}, {86, 392}};
constexpr QPoint kCountLabel[4] = {{}, {556, 350}, {356, 390}, {154, 352}};
constexpr int kPlayFrameLeft[4] = {0, 458, 354, 53};
constexpr QPoint kWongButton[4] = {{}, {486, 351}, {285, 390}, {84, 351}};
constexpr int kTutorLeft[4] = {0, 474, 274, 74};

constexpr QPoint kHouse{320, -90};
constexpr QPoint kPointerHome{324, 0};
constexpr QPoint kPeek{284, 0};
constexpr QPoint kPeekLight{304, 3};
constexpr QPoint kDiscardPile{13, 12};
constexpr int kDiscardPileHeight = 90;
constexpr QRect kShuffleLabel{226, 84, 192, 27};

}  // namespace korvo::places
