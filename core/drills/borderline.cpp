/*
 * Parses prepared hands line by line, collecting them in a local list that replaces the caller's
 * only after the last hand passes. The path version just opens a reader and delegates. Problems
 * are kept in the reader, and a failed step returns what it holds.
 */
#include "core/drills/borderline.h"

#include "core/formats/itemreader.h"

namespace korvo {

std::optional<FileError> readBorderlineText(ItemReader& in, std::vector<BorderlineHand>& hands) {
    if (in.error()) return in.error();
    in.expectLines(1 + kBorderlineHands);
    std::vector<BorderlineHand> read;
    if (!in.skipLine()) return in.error();  // the title, whatever it says
    for (int n = 1; n <= kBorderlineHands; ++n) {
        BorderlineHand hand;
        std::string answer;
        if (!in.line(5, "a hand needs five items (message, answer, two cards, up card)") ||
            !in.text(hand.message) || !in.text(answer))
            return in.error();
        // Whole strings are compared, so "h", "HS" and an empty item fail, and the first character
        // below is the entire answer.
        if (answer != "H" && answer != "S" && answer != "D" && answer != "P") {
            in.fail("the answer \"" + answer + "\" is not H, S, D or P");
            return in.error();
        }
        hand.answer = answer[0];
        // Pointers follow the item order: a line ending 10, 23, 1 gives card1 10, card2 23, upCard
        // 1.
        for (int* card : {&hand.card1, &hand.card2, &hand.upCard}) {
            std::string item;
            if (!in.text(item)) return in.error();
            const auto code = parseWhole(item, 1, 52);
            if (!code) {
                in.fail("\"" + item + "\" is not a card code 1 to 52");
                return in.error();
            }
            *card = static_cast<int>(*code);
        }
        read.push_back(std::move(hand));
    }
    // Whatever follows the last hand is not read.
    hands = std::move(read);
    return std::nullopt;
}

std::optional<FileError> readBorderlineFile(const std::string& path,
                                            std::vector<BorderlineHand>& hands) {
    ItemReader in;
    // No check here: the text version tests the reader's error before reading.
    in.open(path);
    return readBorderlineText(in, hands);
}

}  // namespace korvo
