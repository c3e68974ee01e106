#include "drills/borderline.h"

namespace korvo {

std::optional<FileError> readBorderlineFile(const std::string& path,
                                            std::vector<BorderlineHand>& hands) {
    FileError err;
    const auto lines = readLines(path, err);
    if (!lines) return err;
    const int needed = 1 + kBorderlineHands;
    if (static_cast<int>(lines->size()) < needed)
        return FileError{path, static_cast<int>(lines->size()) + 1,
                         "the file ends early: it needs a title and " +
                             std::to_string(kBorderlineHands) + " hands"};

    std::vector<BorderlineHand> read;
    std::vector<Item> items;
    std::string what;
    for (int n = 2; n <= needed; ++n) {
        auto fail = [&](const std::string& problem) { return FileError{path, n, problem}; };
        if (!splitItems((*lines)[n - 1], items, what)) return fail(what);
        if (items.size() != 5)
            return fail("a hand needs five items (message, answer, two cards, up card), not " +
                        std::to_string(items.size()));
        BorderlineHand hand;
        hand.message = items[0].text;
        const std::string& answer = items[1].text;
        if (answer != "H" && answer != "S" && answer != "D" && answer != "P")
            return fail("the answer \"" + answer + "\" is not H, S, D or P");
        hand.answer = answer[0];
        int* cards[] = {&hand.card1, &hand.card2, &hand.upCard};
        for (int i = 0; i < 3; ++i) {
            const auto code = parseWhole(items[2 + i].text, 1, 52);
            if (!code) return fail("\"" + items[2 + i].text + "\" is not a card code 1 to 52");
            *cards[i] = static_cast<int>(*code);
        }
        read.push_back(std::move(hand));
    }
    hands = std::move(read);
    return std::nullopt;
}

}  // namespace korvo
