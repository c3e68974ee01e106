// The progress function the simulator hands to SIMSTART. The library calls
// it before every round from the thread that runs the simulation, so it only
// stores the number of hands done; the window reads it on a timer and draws
// the bar when its width changes.
#pragma once

#include <cstdint>

namespace korvo {

// Stores `done` and gives 0. Safe to call from any thread.
int32_t simProgress(int32_t done);
// The last number stored (0 after resetSimProgress).
int32_t simProgressDone();
void resetSimProgress();

// The bar's width in pixels for `done` of `total` hands, 0..maxWidth,
// worked out in 64 bits.
int progressWidth(int64_t done, int64_t total, int maxWidth);

}  // namespace korvo
