// The number formats of the statistics windows and the simulator's grid.
// Thousands are always grouped with "," and decimals written with ".", so
// the windows and the exports read the same on every machine.
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

// How a value cell is coloured: the widget's own text colour, or black and
// red (red 255, green 0, blue 0) where a loss must stand out.
enum class TextColour { Default, Black, Red };

// A text with its colour, as the windows show it.
struct ColouredText {
    std::string text;
    TextColour colour = TextColour::Default;
    bool operator==(const ColouredText&) const = default;
};

// Plain decimal: 262, -15.
std::string plainNumber(int64_t v);

// Plain decimal for a spreadsheet: no grouping, a period, at most
// `maxDecimals` decimals with trailing zeros dropped: 1412.5, -0.4962, 738.
// A value that rounds to zero is "0"; one that is not finite is "".
std::string decimalNumber(double v, int maxDecimals);

// "#,##0": 1,234,567 (halves rounded away from zero).
std::string groupedNumber(double v);

// "#,##0.0": one decimal, thousands grouped: 1,234.5.
std::string groupedOneDecimal(double v);

// "$#,##0": a dollar sign and whole dollars with thousands grouped; a
// negative amount puts its minus sign before the dollar sign: -$262.
std::string dollars(double v);

// Money as every window shows an amount that may hold cents (a bankroll,
// which halves of a bet reach): "$4,000", "-$4,000", "$1,012.50". Whole
// amounts carry no cents; others are rounded to the cent, halves away from
// zero. The minus sign goes before the dollar sign.
std::string money(double v);

// "0%" and "0.0%" of a ratio: 0.05 -> "5%", -0.00523 -> "-0.5%". A value
// that rounds to zero is written without a sign.
std::string percentWhole(double ratio);
std::string percentOneDecimal(double ratio);

// "Floor percent": count / total x 100 rounded down to a whole number, then
// "%". Worked out in whole numbers, so 29 of 100 reads 29% (the same in
// floating point gives 28.999... and would read 28%). total must be > 0.
std::string floorPercent(int64_t count, int64_t total);

}  // namespace korvo
