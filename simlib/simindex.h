// Indices for a seat's own count, by paired hands. The library deals
// rounds for the one seat with its count, rules and table; each time the
// seat's hand reaches its first decision in an asked cell it records the
// running count and plays the hand out from that moment by the table's
// move and by every other legal move, from the same shoe order and the
// same hole card, and tallies each alternative's result minus the table
// move's. The round then goes on as the table plays it. Insurance is
// tallied the same way: insuring minus not insuring.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "simlib/simengine.h"
#include "simlib/simindexfile.h"
#include "simlib/simrun.h"

namespace korvosim {

// What a test may ask of a run beside the request.
struct IndexCheck {
    // Tally the table's own move as one more alternative (its differences
    // must all be zero).
    bool tableAsAlternative = false;
    // Compare the table move's play-out with the round the engine then
    // plays: the same cards must give the same money.
    // With it, forcing also recounts the undealt cards it keeps up to date.
    bool verifyRounds = false;
    int64_t verified = 0, mismatches = 0;
    int64_t undealtChecked = 0, undealtWrong = 0;
};

// Why the request cannot run with these settings (empty when it can): the
// seat not in play or without count values, a budget out of range, nothing
// asked, insurance not offered, a cell no two cards reach or asked twice.
std::string refuseIndexAsk(const SimSettings& s, const IndexAsk& ask);

// Every cell a hand's first decision can fall in, row by row.
std::vector<IndexCellAsk> everyIndexCell();

// The generator on `workers` threads (worker k's shoe from start(seed, k)),
// calling `progress`, when given, on the caller's thread with thousandths
// of the budget done, about every 50 ms. `stop` ends every worker at its
// next round; the output then holds what was played, marked stopped. The
// request must have passed refuseIndexAsk.
IndexOutput generateIndices(const SimSettings& settings, const IndexAsk& ask, uint64_t seed,
                            int workers, ProgressFn progress, const std::atomic<bool>* stop,
                            IndexCheck* check = nullptr);

// SIMINDICES: reads sim.rul, simtable.sim and simindex.sim from `folder`,
// generates, and writes simindexout.sim there atomically. Bad inputs write
// nothing (BadInput). Stopped by `stop` (none: stopRequest()), it writes
// what was played and says Stopped.
RunResult runIndices(ProgressFn progress, const std::filesystem::path& folder = ".",
                     const std::atomic<bool>* stop = nullptr);

}  // namespace korvosim
