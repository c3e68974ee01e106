// The index generator's two files as the library reads and writes them:
// simindex.sim (what is asked) and simindexout.sim (what was tallied). The
// program writes and reads the same layouts with its own code
// (core/simulator/indexgen); a test writes with one side and reads with
// the other. The README gives the layouts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simlib/simengine.h"

namespace korvosim {

inline constexpr const char* kIndexRequestFile = "simindex.sim";
inline constexpr const char* kIndexTalliesFile = "simindexout.sim";
inline constexpr int kIndexMinCount = -30, kIndexMaxCount = 30;
inline constexpr int kIndexCounts = kIndexMaxCount - kIndexMinCount + 1;
inline constexpr int kValuableCells = 18;
inline constexpr int64_t kMinIndexHands = 1000, kMaxIndexHands = 10000000000;
inline constexpr double kMaxIndexSeconds = 86400;
inline constexpr int kFirstIndexRow = 5;       // rows below are never stored
inline constexpr int kMaxIndexReplays = 1024;  // play-outs of one decision

// Paired decisions at one running count: how many, and the sum and sum of
// squares of the alternative's result minus the table move's, in half bets.
struct IndexTally {
    int64_t n = 0, sum = 0, sumSq = 0;
    void add(int64_t d) {
        ++n;
        sum += d;
        sumSq += d * d;
    }
    void add(const IndexTally& o) {
        n += o.n;
        sum += o.sum;
        sumSq += o.sumSq;
    }
};
using IndexCounts = std::array<IndexTally, kIndexCounts>;  // [count - kIndexMinCount]

inline int indexSlot(int32_t count) {
    return (count < kIndexMinCount   ? kIndexMinCount
            : count > kIndexMaxCount ? kIndexMaxCount
                                     : count) -
           kIndexMinCount;
}

struct IndexCellAsk {
    int row = 0, col = 0;  // table row 5..39, dealer card 2..11
    bool operator==(const IndexCellAsk&) const = default;
};

// simindex.sim.
struct IndexAsk {
    int seat = 1;
    std::vector<IndexCellAsk> cells;
    bool insurance = false, valuable = false, force = false;
    int64_t hands = 0;
    double seconds = 0;
    std::optional<uint64_t> seed;
    int workers = 0;
};

struct IndexAlternativeTally {
    Move move = MoveNone;
    IndexCounts byCount{};
};
struct IndexCellTally {
    IndexCellAsk cell;
    Move tableMove = MoveNone;
    int replays = 1;  // play-outs summed in each of the cell's decisions
    std::vector<IndexAlternativeTally> alternatives;
};

// simindexout.sim.
struct IndexOutput {
    int seat = 1;
    int64_t hands = 0;
    double seconds = 0;
    bool stopped = false;
    std::vector<IndexCellTally> cells;
    std::optional<IndexCounts> insurance;
};

// Empty when the text is a request of layout 1 (`out` then holds it);
// otherwise what is wrong, and `out` is left alone.
std::string readIndexAsk(std::string_view text, IndexAsk& out);
std::string indexOutputText(const IndexOutput& out);

// The code letter of a move ("H", "S", "D", "P", "R").
char moveLetter(Move m);

}  // namespace korvosim
