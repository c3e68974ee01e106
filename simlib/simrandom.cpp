#include "simlib/simrandom.h"

#include <limits>

#include "simlib/simengine.h"

namespace korvosim {

int32_t SimRandom::between(int32_t lo, int32_t hi) {
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Reject the top sliver that would make some results likelier.
    const uint64_t limit =
        std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % range;
    uint64_t x;
    do x = next();
    while (x >= limit);
    return static_cast<int32_t>(lo + static_cast<int64_t>(x % range));
}

void riffleOrder(int n, int c, int r, int32_t loops, uint16_t* q) {
    uint16_t p[kMaxCards];
    const int e = c / r, f = c - e * r, h = (n - c) - e * r;
    int i = 0;
    for (int j = 0; j < e; ++j) {
        for (int t = 0; t < r; ++t) p[i++] = static_cast<uint16_t>(j * r + t);
        for (int t = 0; t < r; ++t) p[i++] = static_cast<uint16_t>(c + j * r + t);
    }
    for (int t = 0; t < f; ++t) p[i++] = static_cast<uint16_t>(e * r + t);
    for (int t = 0; t < h; ++t) p[i++] = static_cast<uint16_t>(c + e * r + t);

    // One pass takes card p[i] of the pile to place i, so `loops` passes take
    // card p^loops(i): walk each cycle of p once and step `loops` along it.
    bool seen[kMaxCards] = {};
    uint16_t cycle[kMaxCards];
    for (int s = 0; s < n; ++s) {
        if (seen[s]) continue;
        int len = 0;
        int x = s;
        do {
            cycle[len++] = static_cast<uint16_t>(x);
            seen[x] = true;
            x = p[x];
        } while (x != s);
        const int step = static_cast<int>(loops % len);
        for (int a = 0; a < len; ++a) {
            int b = a + step;
            if (b >= len) b -= len;
            q[cycle[a]] = cycle[b];
        }
    }
}

}  // namespace korvosim
