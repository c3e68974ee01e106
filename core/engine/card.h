// Cards: id 1..52 = 13 x suit + rank (suits clubs, diamonds, hearts, spades;
// ranks ace..king), value 2..11 (ace 11, ten and court cards 10).
#pragma once

#include <cstdint>

namespace korvo {

struct Card {
    int16_t id = 0;     // 1..52; 0 = no card
    int16_t value = 0;  // 2..11; 0 = no card

    bool operator==(const Card&) const = default;
};

constexpr int cardSuit(int id) {
    return (id - 1) / 13;
}  // 0 clubs .. 3 spades
constexpr int cardRank(int id) {
    return (id - 1) % 13 + 1;
}  // 1 ace .. 13 king
constexpr int16_t cardValue(int id) {
    const int rank = cardRank(id);
    return static_cast<int16_t>(rank == 1 ? 11 : rank >= 10 ? 10 : rank);
}
constexpr Card cardFromId(int id) {
    return Card{static_cast<int16_t>(id), cardValue(id)};
}

// Picture ids: 100 is the back of a card, 100 + id its face.
constexpr int kCardBackPicture = 100;
constexpr int cardPicture(int id) {
    return 100 + id;
}

}  // namespace korvo
