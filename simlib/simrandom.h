// The library's random numbers: the generator each worker draws from, and
// the order of the cards after a riffle shuffle.
#pragma once

#include <cstdint>

namespace korvosim {

// One generator for each worker of a run: xoshiro256** (seeded through
// splitmix64) with our own reductions, so a seed gives the same cards
// everywhere. Worker k's stream starts k jumps of 2^128 draws after worker
// 0's, so the workers' streams never overlap.
class SimRandom {
public:
    void seed(uint64_t s) {
        for (uint64_t& word : s_) {
            s += 0x9e3779b97f4a7c15ULL;
            uint64_t z = s;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }
    uint64_t next() {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Moves the generator 2^128 draws ahead in one step.
    void jump() {
        static constexpr uint64_t kJump[4] = {0x180ec6d33cfd0abaULL, 0xd5a61266f0c9392cULL,
                                              0xa9582618e03fc9aaULL, 0x39abdc4529b1661cULL};
        uint64_t t[4] = {};
        for (const uint64_t word : kJump)
            for (int b = 0; b < 64; ++b) {
                if ((word >> b) & 1)
                    for (int i = 0; i < 4; ++i) t[i] ^= s_[i];
                next();
            }
        for (int i = 0; i < 4; ++i) s_[i] = t[i];
    }
    // The generator's 256 bits, for tests.
    const uint64_t* state() const { return s_; }
    void setState(const uint64_t (&s)[4]) {
        for (int i = 0; i < 4; ++i) s_[i] = s[i];
    }
    // The whole part of u x r for a uniform real u in [0, 1) of 53 random
    // bits, computed exactly in integers (r below 2^11).
    int32_t scaled(int32_t r) {
        return static_cast<int32_t>(((next() >> 11) * static_cast<uint64_t>(r)) >> 53);
    }
    // Uniform whole number in [lo, hi], without bias.
    int32_t between(int32_t lo, int32_t hi);

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4] = {};
};

// The order of one riffle-and-passes: card i of the riffled pile is card
// q[i] of the collected pile X (both 0-based, n cards, first packet c cards,
// blocks of r, `loops` passes). Works in O(n) whatever `loops` is.
void riffleOrder(int n, int c, int r, int32_t loops, uint16_t* q);

}  // namespace korvosim
