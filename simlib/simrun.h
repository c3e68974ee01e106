// The run driver: inputs, rounds on every core, results. SIMSTART is this
// with the current folder, a seed from the clock and the workers of
// workerCount().
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "simengine.h"

namespace korvosim {

struct RunOptions {
    std::filesystem::path folder = ".";  // where sim.rul, simtable.sim and simoutput.sim are
    std::optional<uint64_t> seed;  // a fixed seed; otherwise the clock and the system's entropy
    int workers = 0;               // above 0: this many workers; otherwise as workerCount() says
    bool detail = true;            // also write the error file simdetail.sim
};

enum class RunResult { Written, BadInput, WriteFailed };

// One run. The folder's simoptions.sim, when there, gives the trip rounds,
// seed and workers that `options` leaves open. With bad inputs (a missing,
// short or damaged file, a damaged simoptions.sim, no seat in play, decks
// outside 1..8, hands below 1) it writes nothing and returns at once.
RunResult runSimulation(ProgressFn progress, int32_t hands, int32_t fast,
                        const RunOptions& options = {});

// A seed from the time of day and std::random_device.
uint64_t clockSeed();

}  // namespace korvosim
