// Where things sit on the table picture, in pixels from its top-left corner.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>

#include "core/engine/ports.h"
#include "ui/presentation/pictures.h"

namespace korvo::places {

// The table picture, whole; everything shown on it stays inside.
constexpr QRect kTableRect{QPoint(0, 0), kTableSize};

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
// The drills' two card places, 1 and 2: the pictures of slot 6 of seat 2's
// hands 1 and 3, moved here while a drill shows a card on them.
constexpr QPoint kDrillCard[3] = {{}, {334, 144}, {259, 126}};
constexpr int kDrillCardHand[3] = {0, 1, 3};
constexpr int kDrillCardSeat = 2, kDrillCardSlot = 6;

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
// A chip's amount label lies on the chip, 13 pixels below its corner and
// centred across it (kChipLabelSize puts a short amount 4 pixels right of
// the corner); a long amount widens it, never past the chip's width less
// kChipLabelMargin on each side.
constexpr QPoint kChipLabelOffset{4, 13};
constexpr int kChipLabelMargin = 2;

// The dealer's hand holding a chip stops this far above the chip.
constexpr QPoint kAboveChip{0, 48};
constexpr QSize kChipLabelSize{34, 16};

constexpr QPoint kTotalLabel[4] = {{}, {490, 392}, {290, 434}, {86, 392}};
constexpr QSize kTotalLabelSize{90, 18};
// Seat 2's bankroll label once the window knows its screen: the normal and
// the compact layout (a low screen).
constexpr QPoint kNormalTotalLabel2{288, 436};
constexpr QPoint kCompactTotalLabel2{348, 420};
constexpr QPoint kCountLabel[4] = {{}, {556, 350}, {356, 390}, {154, 352}};
constexpr QSize kCountLabelSize{44, 18};

// The hint on the empty table: under the house's mark, clear of the printed
// arcs and of the betting circles.
constexpr QRect kHintRect{QPoint(146, 272), QSize(340, 36)};

// The action frame fmPlay: its left edge by seat, its top by layout.
constexpr int kPlayFrameLeft[4] = {0, 458, 354, 53};
constexpr int kPlayFrameTop = 413;
constexpr int kCompactPlayFrameTop = 394;
constexpr QSize kPlayFrameSize{172, 40};
constexpr QPoint kWongButton[4] = {{}, {486, 351}, {285, 390}, {84, 351}};

// The tutor figure transtutor: its left edge by seat; its top just under the
// seat's cards. A hand only grows upwards from its first card, so the hand
// the advice is about stays in sight whatever it holds, and the balloon's
// text sits right under it. The picture draws only in its upper part and to
// the right, clear of the seat's chips and labels; under seat 2 its empty
// lower part runs past the table's edge.
constexpr int kTutorLeft[4] = {0, 474, 274, 74};
constexpr int kTutorGap = 2;
constexpr int kTutorTop[4] = {0, kHandOrigin[1][1].y() + kCardSize.height() + kTutorGap,
                              kHandOrigin[2][1].y() + kCardSize.height() + kTutorGap,
                              kHandOrigin[3][1].y() + kCardSize.height() + kTutorGap};

// The result label lblPhand of hand h sits at kHandResultLeft[p] - 43 x h,
// its top kHandResultBase[p] less 18 pixels for each card slot showing.
constexpr int kHandResultLeft[4] = {0, 560, 358, 156};
constexpr int kHandResultBase[4] = {0, 165, 215, 165};
// The dealer's result label: right of the dealer's last card, level with
// the cards' middle and clear of the lettering printed below them; 16 pixels
// further right for each dealer card.
constexpr QPoint kDealerResult{308, 40};
constexpr int kDealerResultStep = 16;
// Hands of a seat lie this far apart, and a hand's cards climb this much.
constexpr int kHandSpacing = 43;
constexpr int kCardRise = 18;

constexpr QPoint kHouse{320, -90};
constexpr QPoint kPointerHome{324, 0};
// Where the pointer starts hidden, before its first move.
constexpr QPoint kPointerStart{300, 0};
// The pointer at a seat, and its place for a card of a split or a hit:
// kPointerCardBase[p] less kHandSpacing per hand and kCardRise per card.
constexpr QPoint kPointerSeat[4] = {{}, {550, 66}, {350, 118}, {150, 66}};
constexpr QPoint kPointerCardBase[4] = {{}, {577, 102}, {379, 154}, {181, 102}};

// The chip rack printed on the felt, in the top right corner: whole on the
// felt and clear of every place of the pointer, which keeps kRackClearance
// pixels from it.
constexpr QRect kChipRack{574, 4, 56, 30};
constexpr int kRackClearance = 2;

// Whether the pointer at `at` lies whole on the felt and clear of the rack.
inline bool pointerFits(QPoint at) {
    const QRect pointer(at, kPointerSize);
    const QRect rack =
        kChipRack.adjusted(-kRackClearance, -kRackClearance, kRackClearance, kRackClearance);
    return kTableRect.contains(pointer) && !pointer.intersects(rack);
}

// At its card the pointer's top lies this far above the card's top (its
// finger ends just above the card).
constexpr int kPointerOverCard = 86;
// Where a long hand leaves no room above its top card, the pointer rests on
// the card's face this far right of the card's left edge, clear of its index.
constexpr int kPointerInset = 24;

// The pointer at card c, the top card of hand h of seat p: kPointerCardBase
// less kHandSpacing per hand and kCardRise per card. A hand of many cards
// climbs so high that this place would leave the felt or touch the rack;
// then the pointer rests on the top card's face, right of its index, as
// high as the felt and the rack allow.
inline QPoint pointerAtCard(int p, int h, int c) {
    const QPoint above = kPointerCardBase[p] - QPoint(kHandSpacing * h, kCardRise * c);
    if (pointerFits(above)) return above;
    const QPoint card = playerCard(p, h, c);
    QPoint at(std::min(card.x() + kPointerInset, kTableRect.right() + 1 - kPointerSize.width()),
              std::max(card.y() - kPointerOverCard, 0));
    if (!pointerFits(at)) at.setY(kChipRack.bottom() + 1 + kRackClearance);
    return at;
}

// Step `step` (1..kPointerSlideSteps) of the pointer's slide from `from` to
// `to`: each step a fifth of the way further, the fifth rounded to a whole
// pixel, halves to the even neighbour. The rounding can overshoot a place at
// the felt's edge by a pixel or two, and a slide from a place beside the
// rack can cut its corner: the step stays on the felt and passes under the
// rack.
inline QPoint pointerSlidePlace(QPoint from, QPoint to, int step) {
    const QPoint d = to - from;
    const int dx = static_cast<int>(std::nearbyint(d.x() / double(kPointerSlideSteps)));
    const int dy = static_cast<int>(std::nearbyint(d.y() / double(kPointerSlideSteps)));
    QPoint at = from + QPoint(dx * step, dy * step);
    at = {std::clamp(at.x(), 0, kTableRect.width() - kPointerSize.width()),
          std::clamp(at.y(), 0, kTableRect.height() - kPointerSize.height())};
    if (!pointerFits(at)) at.setY(kChipRack.bottom() + 1 + kRackClearance);
    return at;
}

constexpr QPoint kPeek{284, 0};
constexpr QPoint kPeekLight{304, 3};
constexpr QPoint kDiscardPile{13, 12};
constexpr int kDiscardPileHeight = 90;
constexpr QRect kShuffleLabel{226, 84, 192, 27};

}  // namespace korvo::places
