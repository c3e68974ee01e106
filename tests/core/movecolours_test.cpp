// The move colours stay apart for players with the common colour-vision
// deficiencies: each pair is compared after simulating full protanopia,
// deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009,
// severity 1) in CIELAB.
#include "core/strategy/movecolours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

namespace korvo {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Turns one 0 to 255 colour channel into linear light, which the vision matrices and the weights
// in lab() expect. 255 gives 1; 10 is 0.039 after the division, so it takes the straight branch
// and gives about 0.003.
double toLinear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Takes linear light, not raw channels. The divisors are the row sums of the x and z weights, so
// white {1, 1, 1} gives x = y = z = 1 and comes out with lightness 100 and no colour.
std::array<double, 3> lab(const std::array<double, 3>& linear) {
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.9505;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.089;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The matrix has to be applied between toLinear() and lab(): its rows mix amounts of light, not
// encoded channel values.
std::array<double, 3> seen(Rgb c, const Matrix& m) {
    const std::array<double, 3> in{toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        for (int j = 0; j < 3; ++j) v += m[i][j] * in[j];
        // Some matrix entries are negative, so a sum can leave the displayable range: pure blue
        // gives -0.204868 in the first protanopia row and is cut to 0.
        out[i] = std::clamp(v, 0.0, 1.0);
    }
    return lab(out);
}

TEST(MoveColours, FiveDistinctColoursThatStayApartUnderColourBlindness) {
    const std::array<std::pair<const char*, Matrix>, 4> vision{{
        {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"protanopia",
         {{{0.152286, 1.052583, -0.204868},
           {0.114503, 0.786281, 0.099216},
           {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia",
         {{{0.367322, 0.860646, -0.227968},
           {0.280085, 0.672501, 0.047413},
           {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia",
         {{{1.255528, -0.076749, -0.178779},
           {-0.078411, 0.930809, 0.147602},
           {0.004733, 0.691367, 0.303900}}}},
    }};
    for (const auto& [name, m] : vision)
        for (Move a : kChartMoves)
            for (Move b : kChartMoves) {
                // Takes each unordered pair once and skips a move against itself, whose distance
                // of 0 would fail the check.
                if (a >= b) continue;
                const auto la = seen(moveColour(a), m), lb = seen(moveColour(b), m);
                // The straight-line distance in CIELAB, so a difference in lightness counts as
                // well as one in hue.
                const double de = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
                // 25 is far above what anyone tells apart side by side.
                EXPECT_GT(de, 25.0) << name << ": " << moveName(a) << " and " << moveName(b);
            }
}

TEST(MoveColours, EveryMoveHasAColourAndANameAndAnEmptyCellHasNone) {
    std::set<std::string> names;
    for (Move m : kChartMoves) {
        EXPECT_TRUE(hasMoveColour(m));
        // A set drops repeats, so two moves sharing a name would leave fewer than five entries and
        // fail the comparison below.
        names.insert(std::string(moveName(m)));
        // Black letters stay readable: no colour darker than mid-grey.
        const Rgb c = moveColour(m);
        EXPECT_GT(lab({toLinear(c.r), toLinear(c.g), toLinear(c.b)})[0], 50.0) << moveName(m);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Hit", "Stand", "Double", "Split", "Surrender"}));
    EXPECT_FALSE(hasMoveColour(Move::None));
    EXPECT_FALSE(hasMoveColour(moveFromCode("S>=2")));
}

}  // namespace
}  // namespace korvo
