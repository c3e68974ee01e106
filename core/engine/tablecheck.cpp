/*
 * Tallies cards by id over the table, the undealt shoe and, for a casino shoe, the tray, and
 * returns the first mismatch with the number of decks as text. The position checks come first
 * because the tallies use those positions as array bounds. The table state is only read.
 */
#include "core/engine/tablecheck.h"

#include <array>

namespace korvo {

namespace {

std::string heldText(int id, int times) {
    return "card " + std::to_string(id) + " held " + std::to_string(times) + " times";
}

}  // namespace

std::string tableCardsFault(const TableState& t) {
    if (t.shoeCards == 0) return "";
    if (t.shoeCards % 52 != 0 || t.shoeCards > kMaxShoe)
        return "a shoe of no whole number of decks";
    if (t.shoePos < 1 || t.shoeEnd > kMaxShoe || t.shoePos > t.shoeEnd + 1)
        return "the shoe's next card lies outside it";
    if (t.discardPos < 1 || t.discardPos > kMaxShoe + 1) return "the discard tray overflows";
    const int decks = t.shoeCards / 52;
    std::array<int, 53> held{};  // by card id
    for (const auto& slot : t.tableCards)
        for (const auto& hand : slot)
            for (const Card& c : hand)
                if (c.id != 0) ++held[c.id];
    // Stops at shoeEnd because the cards set aside behind it by a shuffle during a round would
    // otherwise count twice.
    for (int i = t.shoePos; i <= t.shoeEnd; ++i) ++held[t.shoe[i].id];
    if (t.shoeCasino) {
        for (int i = 1; i < t.discardPos; ++i) ++held[t.discardTray[i].id];
        for (int id = 1; id <= 52; ++id)
            if (held[id] != decks) return heldText(id, held[id]);
    } else {
        // Without a tray, cards picked up are in no tally, so holding fewer than decks is normal
        // and only an excess is a fault.
        for (int id = 1; id <= 52; ++id)
            if (held[id] > decks) return heldText(id, held[id]);
        std::array<int, 53> whole{};
        for (int i = 1; i <= t.shoeCards; ++i) ++whole[t.shoe[i].id];
        for (int id = 1; id <= 52; ++id)
            if (whole[id] != decks) return "the shoe is not a whole set of decks";
    }
    for (int i = 1; i <= t.shoeCards; ++i)
        if (t.shoe[i].value != cardValue(t.shoe[i].id)) return "a card with a wrong value";
    return "";
}

}  // namespace korvo
