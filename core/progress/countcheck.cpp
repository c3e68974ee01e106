/*
 * Reads a typed running count, words the reply to it and picks where in a shoe to ask. parseCount
 * yields a number or nothing, badCountMessage covers the second case, and countVerdict compares
 * the number with the right one, using signedCount for both.
 */
#include "core/progress/countcheck.h"

#include <charconv>

namespace korvo {

std::optional<int> parseCount(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    size_t e = text.find_last_not_of(" \t") + 1;
    std::string_view s(text.data() + b, e - b);
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so without this test "+-3" would pass as -3.
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Refuses digits too large for a long and anything left over, such as "12a" or "3.5".
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

std::string badCountMessage(const std::string& text) {
    return "\"" + text +
           "\" is not a running count. Type a whole number from -32768 to 32767, such as -3, 0 "
           "or 12.";
}

std::string signedCount(int count) {
    return count > 0 ? "+" + std::to_string(count) : std::to_string(count);
}

std::string countVerdict(const CountCheck& check) {
    if (check.right()) return "Count right: " + signedCount(check.rightCount);
    const int off = check.off();
    return "Count " + signedCount(check.rightCount) + ", you said " + signedCount(check.answer) +
           " (" + std::to_string(off > 0 ? off : -off) + (off > 0 ? " high)" : " low)");
}

std::vector<int> countStops(int cards, Random& rng) {
    std::vector<int> stops;
    constexpr int kFirst = 5, kLast = 47;
    // A part deck at the end gets no stop: 104 cards give two, 100 give one.
    for (int deckStart = 0; deckStart + 52 <= cards; deckStart += 52)
        stops.push_back(deckStart + kFirst + rng.below(kLast - kFirst + 1));
    return stops;
}

}  // namespace korvo
