// The one random generator of the table: a 64-bit Mersenne Twister seeded
// once, whose shuffles continue one sequence instead of reseeding. Reals are
// drawn from the top 53 bits, so a seed gives the same cards with every
// standard library. Tests seed it or replace the source outright.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace korvo {

class Random {
public:
    // Seeded from the clock and std::random_device.
    Random();
    void seed(uint64_t value) {
        gen_.seed(value);
        source_ = nullptr;
    }
    // Draws come from `source` instead of the generator until the next seed.
    void setSource(std::function<double()> source) { source_ = std::move(source); }

    // A uniform real in [0, 1).
    double uniform() {
        if (source_) return source_();
        return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
    }
    // floor(uniform() x n): a whole number 0..n-1 for n >= 1.
    int below(int n) {
        const int k = static_cast<int>(uniform() * n);
        return k < 0 ? 0 : k >= n ? n - 1 : k;
    }

private:
    std::mt19937_64 gen_;
    std::function<double()> source_;
};

}  // namespace korvo
