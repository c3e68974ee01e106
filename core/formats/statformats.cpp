/*
 * Turns numbers into display text without using the locale. Except for plainNumber, decimalNumber
 * and floorPercent, each formatter scales its value to the smallest unit shown, such as tenths or
 * cents, rounds once with roundAway and builds the text from the integer. The sign comes from that
 * rounded integer, so -0.4 in dollars is "$0" and not "-$0".
 */
#include "core/formats/statformats.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvo {

namespace {

// Halves away from zero, as a spreadsheet's number formats round; values
// beyond what 64 bits hold stop at the limit.
int64_t roundAway(double v) {
    // Infinities and NaN both become 0; only finite values reach the limits below.
    if (!std::isfinite(v)) return 0;
    const double r = std::round(v);
    constexpr double kMax = 9.2e18;
    if (r >= kMax) return std::numeric_limits<int64_t>::max();
    if (r <= -kMax) return std::numeric_limits<int64_t>::min() + 1;
    return static_cast<int64_t>(r);
}

// The digits of a magnitude with "," between thousands.
std::string grouped(uint64_t magnitude) {
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // Length of the first group: 1234567 has 7 digits, so 1 leads and two groups of 3 follow.
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

uint64_t magnitudeOf(int64_t v) {
    // Adds 1 before negating because the smallest int64_t has no positive counterpart.
    return v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
}

// A whole number of tenths as "#,##0.0".
std::string tenthsText(int64_t tenths) {
    const uint64_t m = magnitudeOf(tenths);
    std::string out = tenths < 0 ? "-" : "";
    out += grouped(m / 10);
    out += '.';
    out += static_cast<char>('0' + m % 10);
    return out;
}

}  // namespace

std::string plainNumber(int64_t v) {
    return std::to_string(v);
}

std::string decimalNumber(double v, int maxDecimals) {
    if (!std::isfinite(v)) return {};
    // Has room for the 309 digits of the largest double; asking for more decimals than fit gives
    // an empty text.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, maxDecimals);
    if (r.ec != std::errc()) return {};
    std::string text(buf, r.ptr);
    // Zeros are dropped only behind a point; otherwise 1200 would turn into 12.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string groupedNumber(double v) {
    const int64_t r = roundAway(v);
    return (r < 0 ? "-" : "") + grouped(magnitudeOf(r));
}

std::string groupedOneDecimal(double v) {
    return tenthsText(roundAway(v * 10.0));
}

std::string dollars(double v) {
    const int64_t r = roundAway(v);
    return (r < 0 ? "-$" : "$") + grouped(magnitudeOf(r));
}

std::string money(double v) {
    const int64_t cents = roundAway(v * 100.0);
    const uint64_t m = magnitudeOf(cents);
    std::string out = (cents < 0 ? "-$" : "$") + grouped(m / 100);
    if (m % 100 != 0) {
        out += '.';
        // For 1012.5, m is 101250: 50 / 10 gives the 5 and 101250 % 10 the 0.
        out += static_cast<char>('0' + m % 100 / 10);
        out += static_cast<char>('0' + m % 10);
    }
    return out;
}

std::string percentWhole(double ratio) {
    const int64_t r = roundAway(ratio * 100.0);
    return (r < 0 ? "-" : "") + grouped(magnitudeOf(r)) + "%";
}

std::string percentOneDecimal(double ratio) {
    return tenthsText(roundAway(ratio * 1000.0)) + "%";
}

std::string floorPercent(int64_t count, int64_t total) {
    if (total <= 0) return "0%";
    const int64_t scaled = count * 100;
    int64_t q = scaled / total;
    // Division truncates toward zero: -1 of 3 gives -33 with a remainder, lowered to -34.
    if ((scaled % total != 0) && (scaled < 0)) --q;  // round down, also below zero
    return std::to_string(q) + "%";
}

}  // namespace korvo
