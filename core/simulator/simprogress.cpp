/*
 * Carries the number of hands done from the simulating thread to the window through one atomic,
 * and scales such a number to a bar width.
 */
#include "core/simulator/simprogress.h"

#include <algorithm>
#include <atomic>

namespace korvo {

namespace {
std::atomic<int32_t> progressDone{0};
}

int32_t simProgress(int32_t done) {
    // Relaxed order is enough, as no other data is published along with this number.
    progressDone.store(done, std::memory_order_relaxed);
    return 0;
}

int32_t simProgressDone() {
    return progressDone.load(std::memory_order_relaxed);
}

void resetSimProgress() {
    progressDone.store(0, std::memory_order_relaxed);
}

int progressWidth(int64_t done, int64_t total, int maxWidth) {
    if (total <= 0) return 0;
    const int64_t w = done * maxWidth / total;
    return static_cast<int>(std::clamp<int64_t>(w, 0, maxWidth));
}

}  // namespace korvo
