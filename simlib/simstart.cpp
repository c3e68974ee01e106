// The library's exports. Everything else in libKORVOSIM.so is hidden.
#include <cstdint>

#include "simlib/simindex.h"
#include "simlib/simrun.h"

#define KORVOSIM_EXPORT extern "C" __attribute__((visibility("default")))

// Runs one simulation in the current folder: reads sim.rul and simtable.sim,
// plays `hands` hands (counted for the highest occupied seat), calling
// `progress` before every round when `fast` is 0, and writes simoutput.sim.
// The progress function's result is ignored; SIMSTOP stops a run. Clears
// any stop request when it returns.
KORVOSIM_EXPORT void SIMSTART(int32_t (*progress)(int32_t), int32_t hands, int32_t fast) {
    try {
        korvosim::runSimulation(progress, hands, fast);
    } catch (...) {
        // Nothing may unwind into the caller; a run that failed wrote nothing.
    }
    korvosim::stopRequest().store(false);
}

// Not 0: the run under way (or the next one, when none has started yet)
// stops at its next round boundary on every worker, within microseconds,
// and SIMSTART then writes its results with the hands played and returns.
// 0 withdraws a request that no run has taken up. Any thread may call it,
// and a signal handler too (it only stores a lock-free atomic flag).
//
// A second export rather than a meaning for the progress function's
// result: with "Faster Sim" no progress call is made at all, and a flag
// is one way for both, looked at by every worker between rounds.
KORVOSIM_EXPORT void SIMSTOP(int32_t stop) {
    korvosim::stopRequest().store(stop != 0);
}

// Generates indices in the current folder: reads sim.rul, simtable.sim and
// simindex.sim, plays paired hands for the seat asked on every core until
// the budget is spent, calling `progress` (when not null) on the caller's
// thread with thousandths of the budget done, and writes simindexout.sim.
// SIMSTOP ends it early: the tallies of what was played are written, marked
// stopped. Bad inputs write nothing. Clears any stop request when it
// returns.
KORVOSIM_EXPORT void SIMINDICES(int32_t (*progress)(int32_t)) {
    try {
        korvosim::runIndices(progress);
    } catch (...) {
        // Nothing may unwind into the caller; a run that failed wrote nothing.
    }
    korvosim::stopRequest().store(false);
}

KORVOSIM_EXPORT int32_t WINMAIN(int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
