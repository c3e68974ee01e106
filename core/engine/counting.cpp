// Running counts, count labels and hand values.
#include <algorithm>

#include "core/engine/engine.h"

namespace korvo {

void normaliseTotal(int16_t& total, int16_t& softAces) {
    if (total <= 21) return;
    // Ace, 10, 9 and 5 add up to 35 with one soft ace: still 25 with the ace as 1, so the hand is
    // bust and no soft ace is left.
    if (total - 10 * softAces > 21) {  // bust even with every ace as 1
        total = static_cast<int16_t>(total - 10 * softAces);
        softAces = 0;
        return;
    }
    // The test above proves there are enough soft aces to reach 21 or less, so softAces cannot
    // fall below zero. Two aces, 22, become 12 with one ace still soft.
    while (total > 21) {
        total = static_cast<int16_t>(total - 10);
        --softAces;
    }
}

std::string handTotalText(int total, int softAces) {
    int16_t t = static_cast<int16_t>(total), soft = static_cast<int16_t>(softAces);
    normaliseTotal(t, soft);
    if (t <= 0 || t > 21) return {};
    return (soft > 0 ? "soft " : "") + std::to_string(t);
}

// Soft aces are kept by seat, not by hand, so they must belong to currentHand when this runs.
void Engine::normaliseHand() {
    normaliseTotal(t.handTotal[t.currentHand][t.currentSeat], t.softAces[t.currentSeat]);
}

void Engine::normaliseDealer() {
    normaliseTotal(t.dealerTotal, t.dealerSoftAces);
}

// Adds a card's value to hand currentHand of currentSeat (not yet normalised).
void Engine::addToHand(int value) {
    auto& total = t.handTotal[t.currentHand][t.currentSeat];
    total = static_cast<int16_t>(total + value);
    if (value == 11) ++t.softAces[t.currentSeat];
}

void Engine::addToDealer(int value) {
    t.dealerTotal = static_cast<int16_t>(t.dealerTotal + value);
    if (value == 11) ++t.dealerSoftAces;
}

void Engine::countCard(int value) {
    if (value < 2 || value > 11) return;
    for (int p = 1; p <= kSeats; ++p) {
        // Each seat counts with its own values. The sum is formed as an int and clamped, so that a
        // long run cannot wrap the int16_t.
        const int count = t.runningCount[p] + sm.countValue[value][p];
        t.runningCount[p] = static_cast<int16_t>(std::clamp(count, -32768, 32767));
        if (t.countShown[p]) display.showCount(p, true, t.runningCount[p]);
    }
}

void Engine::showCountLabel(int p, bool visible) {
    t.countShown[p] = visible;
    display.showCount(p, visible, t.runningCount[p]);
}

void Engine::setCountDisplay(bool on) {
    gs.displayCount = on ? 1 : 0;
    // Unoccupied seats other than wongSeat keep the label state they had.
    for (int p = 1; p <= kSeats; ++p)
        if (gs.seatType[p] != kSeatNone || p == t.wongSeat) showCountLabel(p, on);
    host.roundStateChanged();
}

void Engine::restoreCountDisplay(bool displayCount, const Arr1<bool, kSeats>& shown) {
    gs.displayCount = displayCount;
    for (int p = 1; p <= kSeats; ++p) showCountLabel(p, shown[p] != 0);
    host.roundStateChanged();
}

void Engine::toggleCountDisplay() {
    setCountDisplay(!gs.displayCount);
}

}  // namespace korvo
