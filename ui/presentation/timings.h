// Every animation timing of the table and its effects in one place.
#pragma once

#include <QtGlobal>

namespace korvo::timings {

// The dealer's hand carrying a chip: this many places, each shown this long.
constexpr int kChipMoveSteps = 10;
constexpr int kChipMoveMs = 50;

// The tutor figure dissolves in over this many seconds, in blocks of this
// many pixels.
constexpr double kTutorDissolveSeconds = 0.75;
constexpr int kTutorDissolveBlock = 3;

// The peek device: lowered onto the hole card and raised again in this many
// steps of this many pixels, each shown this many tenths of a second; its
// light flashes the answer this many times, on and off this long each.
constexpr int kPeekSteps = 5;
constexpr int kPeekStepPixels = 8;
constexpr float kPeekStepTenths = 1;
constexpr int kPeekFlashes = 3;
constexpr float kPeekFlashTenths = 2;

// One screen frame of a transparency effect.
constexpr qint64 kEffectFrameMs = 15;

}  // namespace korvo::timings
