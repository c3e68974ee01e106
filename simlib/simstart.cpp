// The library's two exports. Everything else in libKORVOSIM.so is hidden.
#include <cstdint>

#include "simrun.h"

#define KORVOSIM_EXPORT extern "C" __attribute__((visibility("default")))

// Runs one simulation in the current folder: reads sim.rul and simtable.sim,
// plays `hands` hands (counted for the highest occupied seat), calling
// `progress` before every round when `fast` is 0, and writes simoutput.sim.
KORVOSIM_EXPORT void SIMSTART(int32_t (*progress)(int32_t), int32_t hands, int32_t fast) {
    try {
        korvosim::runSimulation(progress, hands, fast);
    } catch (...) {
        // Nothing may unwind into the caller; a run that failed wrote nothing.
    }
}

KORVOSIM_EXPORT int32_t WINMAIN(int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
