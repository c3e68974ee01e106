// Twips, the unit the window sizes and places are given in: 15 to a pixel.
#pragma once

namespace korvo {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

}  // namespace korvo
