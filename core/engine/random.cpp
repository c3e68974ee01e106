/*
 * Spreads four 32-bit values over the generator's whole state at construction.
 */
#include "core/engine/random.h"

#include <chrono>

namespace korvo {

Random::Random() {
    std::random_device device;
    const auto now =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // seed_seq keeps 32 bits per value, so the clock enters as two halves.
    std::seed_seq seq{static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32), device(),
                      device()};
    gen_.seed(seq);
}

}  // namespace korvo
