// borderline.dck: the playing drill's prepared hands. A title line, then one
// line per hand: the message shown while the hand waits for an answer, the
// right answer ("H", "S", "D" or "P"), the player's two cards and the
// dealer's up card (card codes 1..52). Exactly 32 hands are read; anything
// after them is ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/formats/itemform.h"

namespace korvo {

class ItemReader;

constexpr int kBorderlineHands = 32;

struct BorderlineHand {
    std::string message;
    char answer = 'H';  // 'H', 'S', 'D' or 'P'
    int card1 = 0, card2 = 0, upCard = 0;
};

// Reads the title and the 32 hands of `path` into `hands`. A missing or short
// file, a line that does not split into five items, an answer other than the
// four letters or a card code outside 1..52 leaves `hands` unchanged and
// returns the problem with the file and line.
std::optional<FileError> readBorderlineFile(const std::string& path,
                                            std::vector<BorderlineHand>& hands);
// The same, from a reader already opened or given its text.
std::optional<FileError> readBorderlineText(ItemReader& in, std::vector<BorderlineHand>& hands);

}  // namespace korvo
