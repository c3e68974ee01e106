// The shoe, its two shuffles, the discard tray and the cards on the table.
//
// Every card of the shoe's decks is exactly once among the undealt shoe
// (shoePos..shoeEnd), the table (tableCards) and the discards: the tray for
// the casino method, the dealt part of the shoe for the random one. A
// shuffle in the middle of a round leaves the cards on the table out of the
// new shoe; they wait behind shoeEnd and reach the new tray when picked up.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine/engine.h"

namespace korvo {

namespace {

int clampDecks(int decks) {
    return std::clamp(decks, 1, kMaxDecks);
}

// The number formed by the first two characters of "75%".
int penetrationPercent(const std::string& text) {
    int p = 0;
    for (size_t i = 0; i < text.size() && i < 2; ++i) {
        if (text[i] < '0' || text[i] > '9') break;
        p = p * 10 + (text[i] - '0');
    }
    return p;
}

}  // namespace

// Takes the card at shoePos for slot k of hand h of seat p (seat 0 the
// dealer) and puts it on the table. The caller shows it, then calls
// shuffleIfSpent.
Card Engine::takeCard(int p, int h, int k) {
    if (t.shoeCards == 0 || t.shoePos < 2 || t.shoePos > t.shoeEnd) reshuffle();
    const Card c = t.shoe[t.shoePos];
    ++t.shoePos;
    t.tableCards[k][h][p] = c;
    return c;
}

// In a game the shoe is shuffled as soon as its next-to-last card is dealt.
void Engine::shuffleIfSpent() {
    if (t.tableMode == kModeGame && t.shoePos >= t.shoeEnd) reshuffle();
}

bool Engine::tableHoldsCards() const {
    for (const auto& slot : t.tableCards)
        for (const auto& hand : slot)
            for (const Card& c : hand)
                if (c.id != 0) return true;
    return false;
}

// The cards on the table go behind the new shoe's end, from index `from`.
void Engine::setAsideTableCards(int from) {
    int i = from;
    for (const auto& slot : t.tableCards)
        for (const auto& hand : slot)
            for (const Card& c : hand)
                if (c.id != 0 && i <= kMaxShoe) t.shoe[i++] = c;
}

void Engine::toTray(Card c) {
    if (!t.shoeCasino || t.discardPos < 1 || t.discardPos > t.shoeCards) return;
    t.discardTray[t.discardPos] = c;
    ++t.discardPos;
}

// Picks up the cards of hand h of seat p (seat 0 the dealer), last dealt
// first, and empties the hand's slots.
void Engine::collectCards(int p, int h) {
    for (int k = kMaxHandCards; k >= 1; --k) {
        Card& c = t.tableCards[k][h][p];
        if (c.id != 0) toTray(c);
        c = Card{};
        if (p > 0) t.playerCards[k][h][p] = 0;
    }
}

void Engine::collectHand() {
    collectCards(t.currentSeat, t.currentHand);
}

void Engine::collectDealerCards() {
    collectCards(0, 1);
}

void Engine::widenDiscardPile(int n) {
    const int cards = t.shoeCards > 0 ? t.shoeCards : clampDecks(gs.decks) * 52;
    t.discardPileWidth += static_cast<float>(n) / static_cast<float>(cards) * 100.0f;
    display.setDiscardPileWidth(static_cast<int>(t.discardPileWidth));
}

bool Engine::shuffleDue() const {
    if (t.shoeCards == 0 || t.shoePos < 2 || t.shoePos > t.shoeEnd) return true;
    // The reserve keeps enough cards for a round; a shoe cut short by a
    // shuffle in the middle of a round keeps the same number in hand.
    const int reserve = t.shoeReserve - (t.shoeCards - t.shoeEnd);
    return t.shoePos >= t.cutCard || t.shoePos >= reserve;
}

void Engine::newShoe(int decks) {
    // A shoe rebuilt in the middle of a round keeps the decks of the cards
    // on the table and leaves those cards out.
    const bool midRound = t.tableMode == kModeGame && t.shoeCards > 0 && tableHoldsCards();
    const int n = midRound ? t.shoeCards : clampDecks(decks > 0 ? decks : gs.decks) * 52;
    const bool casino = midRound ? t.shoeCasino : gs.shuffleType == 1;

    std::vector<Card> pile;
    pile.reserve(n);
    for (int d = 0; d < n / 52; ++d)
        for (int id = 1; id <= 52; ++id) pile.push_back(cardFromId(id));
    if (midRound) {
        for (const auto& slot : t.tableCards)
            for (const auto& hand : slot)
                for (const Card& c : hand) {
                    if (c.id == 0) continue;
                    const auto it = std::find(pile.begin(), pile.end(), c);
                    if (it != pile.end()) pile.erase(it);
                }
    }

    const int percent = std::clamp(penetrationPercent(gs.penetration), 0, 100);
    t.cutCard = static_cast<int16_t>(std::nearbyint(percent / 100.0 * n));
    t.shoeReserve = static_cast<int16_t>(n - 5 * t.seatsInPlay - 5);

    // Take the c-th card of the pile for shoe index i, i = size down to 1.
    const int size = static_cast<int>(pile.size());
    for (int i = size; i >= 1; --i) {
        const int c = rng.below(i);
        t.shoe[i] = pile[c];
        pile.erase(pile.begin() + c);
    }
    setAsideTableCards(size + 1);
    t.shoeCards = static_cast<int16_t>(n);
    t.shoeCasino = casino;
    t.shoeEnd = static_cast<int16_t>(size);
    t.shoePos = 2;
    t.discardPos = 2;
    if (t.tableMode == kModeGame && casino) {
        t.discardSize = static_cast<int16_t>(n);
        t.discardTray[1] = t.shoe[1];
    }
    resetRunningCounts();
    for (int p = 1; p <= kSeats; ++p) display.showCount(p, t.countShown[p], t.runningCount[p]);
    showShuffle(t.tableMode == kModeGame && casino ? "Washing Cards" : "Shuffling");
}

void Engine::reshuffle() {
    const bool boundary = !tableHoldsCards();
    const bool casino = gs.shuffleType == 1;
    // A change of decks or method in the rules starts a new shoe at the
    // first shuffle between rounds.
    const bool changed = t.shoeCards != clampDecks(gs.decks) * 52 || t.shoeCasino != casino;
    if (t.shoeCards == 0 || (boundary && changed) || !t.shoeCasino) {
        // A new shoe is a fresh wash: the hands towards the next one start again.
        t.handsSinceWash = 0;
        newShoe();
    } else if (t.handsSinceWash < gs.washEvery) {
        casinoShuffle();
    } else {
        t.handsSinceWash = 0;
        newShoe();
    }
}

// Riffles the discards and the rest of the shoe in packets, then cuts.
void Engine::casinoShuffle() {
    const int n = t.shoeCards;
    std::vector<Card> x;
    x.reserve(n);
    for (int i = 1; i < t.discardPos && i <= n; ++i) x.push_back(t.discardTray[i]);
    for (int i = t.shoePos; i <= t.shoeEnd; ++i) x.push_back(t.shoe[i]);
    const int m = static_cast<int>(x.size());  // n less the cards on the table

    const int decks = n / 52;
    const int r = std::max(gs.riffleSize, 1);
    const int loops = std::max(gs.shuffleLoops, 0);
    // The first packet holds 18 to 26 cards a deck; never more than half of
    // what is shuffled, so the second packet is at least as large.
    const int c = std::min(rng.below(8 * decks + 1) + 18 * decks, m / 2);
    const int g = m - c;
    const int e = c / r;
    const int f = c - e * r;
    const int h = g - e * r;
    std::vector<Card> y(m);
    for (int pass = 0; pass < loops && e > 0; ++pass) {
        const Card* a = x.data();
        const Card* b = x.data() + c;
        for (int j = 0; j < e; ++j)
            for (int k = 0; k < r; ++k) {
                y[2 * j * r + k] = a[j * r + k];
                y[2 * j * r + r + k] = b[j * r + k];
            }
        for (int k = 0; k < f; ++k) y[2 * e * r + k] = a[e * r + k];
        for (int k = 0; k < h; ++k) y[2 * e * r + f + k] = b[e * r + k];
        x.swap(y);
    }
    const int cut = m >= 12 ? rng.below(m - 11) + 5 : m / 2;
    for (int i = 0; i < m; ++i) t.shoe[i + 1] = x[(cut + i) % m];
    setAsideTableCards(m + 1);
    t.shoeEnd = static_cast<int16_t>(m);

    resetRunningCounts();
    for (int p = 1; p <= kSeats; ++p) display.showCount(p, t.countShown[p], t.runningCount[p]);
    t.shoePos = 2;
    t.discardPos = 2;
    t.discardTray[1] = t.shoe[1];
    showShuffle("Shuffling");
}

// The message blinks while the shoe, already shuffled, is shown as a fresh
// pile. A round that ends during it leaves no message behind.
void Engine::showShuffle(const std::string& text) {
    display.showDiscardPile(false);
    t.discardPileWidth = 2;
    display.setDiscardPileWidth(2);
    try {
        playSound(kSoundShuffle, 1);
        for (int i = 0; i < 3; ++i) {
            display.showShuffleText(text);
            waitTenths(gs.delayShuffle);
            display.showShuffleText(" ");
            waitTenths(gs.delayShuffle);
        }
    } catch (const RoundEnded&) {
        display.showShuffleText(" ");
        if (t.tableMode == kModeGame) display.showDiscardPile(true);
        throw;
    }
    display.showDiscardPile(true);
}

}  // namespace korvo
