// The table's sounds, made by the program itself: each id 200..215 is
// synthesised into a complete WAVE file (PCM, 16 bit, mono, 22050 samples per
// second). The same id always gives the same bytes.
#pragma once

#include <QByteArray>

#include "core/engine/sounds.h"

namespace korvo {

constexpr int kSoundRate = 22050;

// The WAVE file of sound `id`; empty for an id outside 200..215.
QByteArray synthesizeSound(int id);

// Length in seconds of the sound (0 for an unknown id).
double soundSeconds(int id);

}  // namespace korvo
