// One worker of the index generator: its own engine (shoe, shuffles, the
// round as the table plays it), the paired play-outs of each decision in
// an asked cell, the forced decisions of rare cells, and its own tallies.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "simlib/simengine.h"
#include "simlib/simindex.h"
#include "simlib/simindexfile.h"
#include "simlib/simindexplay.h"
#include "simlib/simrandom.h"

namespace korvosim {

// A cell being tallied: the table's move and each alternative's counts.
struct CellSlot {
    IndexCellAsk cell;
    Move tableMove = MoveNone;
    int alternatives = 0;
    Move moves[6] = {};
    double fullShoeChance = 0;  // of dealing the cell from a full shoe
    // Play-outs of each decision, the first from the shoe as it lies, the
    // others from the unseen cards dealt anew; a tally holds their sum.
    int replays = 1;
    IndexCounts counts[6] = {};
};

// One worker: its own engine (shoe, shuffles, the round as the table plays
// it) and its own tallies.
class IndexWorker {
public:
    // `check`, when given, is shared by every worker for its options; only
    // worker 0 (k == 0) counts into it.
    IndexWorker(const SimSettings& s, const PlayRules& rules, uint64_t seed, int k,
                IndexCheck* check);

    // Tally these cells from now on, keeping what was tallied for any of
    // them before at the same replays. With `replay`, a cell the shoe deals
    // rarely plays each of its decisions out several times.
    void setCells(const std::vector<IndexCellAsk>& cells, bool insurance, bool force, bool replay);

    // Plays each decision of cell `i` out `replays` times from now on; a
    // change empties its tallies.
    void setReplays(size_t i, int replays);

    // Plays up to `rounds` rounds, until the deadline (when timed) or a stop;
    // `done` follows the rounds of this call.
    void play(int64_t rounds, std::chrono::steady_clock::time_point deadline, bool timed,
              const std::atomic<bool>* stop);

    const std::vector<CellSlot>& cells() const { return cells_; }
    const IndexCounts& insurance() const { return insuranceCounts_; }
    int64_t rounds() const { return rounds_; }
    std::atomic<int64_t> done{0};

private:
    void round();
    void probe(CellSlot& c, int a, int b, int up, int hole, int32_t rc, PlayCards cards,
               bool natural);
    void forceCell();
    void place(Card* cards, int at, int end, int value);
    void redeal(int len, int blackjackCard);
    const int32_t* undealt();

    std::unique_ptr<SimEngine> engine_;
    const PlayRules& rules_;
    bool tableAsAlternative_;
    IndexCheck* verify_;  // counts the rounds checked and those that differ
    int decks_;
    SimRandom force_;
    Card scratch_[kMaxCards + 1] = {};  // the copy a forced decision is dealt from
    Card unseen_[kMaxCards + 1] = {};   // the hole card and the rest, dealt anew
    int32_t have_[12] = {};             // undealt cards by value at lastPos_
    int32_t lastPos_ = -1, lastEnd_ = -1;
    std::vector<CellSlot> cells_;
    std::vector<size_t> rare_;  // the cells forcing deals, in turn
    int16_t cellOf_[kLastRow + 1][12] = {};
    IndexCounts insuranceCounts_{};
    bool insurance_ = false, forcing_ = false;
    size_t nextForced_ = 0;
    int64_t rounds_ = 0;
    int tableResult_ = kOutOfCards;  // of this round's decision, for the check
};

}  // namespace korvosim
