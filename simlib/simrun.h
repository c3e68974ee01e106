// The run driver: inputs, rounds on every core, results. SIMSTART is this
// with the current folder, a seed from the clock and the workers of
// workerCount().
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "simlib/simengine.h"

namespace korvosim {

struct RunOptions {
    std::filesystem::path folder = ".";  // where sim.rul, simtable.sim and simoutput.sim are
    std::optional<uint64_t> seed;  // a fixed seed; otherwise the clock and the system's entropy
    int workers = 0;               // above 0: this many workers; otherwise as workerCount() says
    bool detail = true;            // also write the error file simdetail.sim
    // The flag that stops the run; none: the process's stopRequest().
    const std::atomic<bool>* stop = nullptr;
};

// Written: a whole run. Stopped: the run was stopped early and its results
// file written all the same, with the hands actually played.
enum class RunResult { Written, Stopped, BadInput, WriteFailed };

// Stopping a run. A run is stopped by a flag rather than by the progress
// function's result: a run with "Faster Sim" makes no progress calls, and
// a flag is the one thing every worker can look at between rounds without
// sharing anything else (a relaxed load costs nothing beside a round). It
// is lock-free, so a SIGINT handler may set it (the command-line simulator
// stops this way on Ctrl-C). Once set, every worker ends at its next round
// boundary and the run writes its results with the hands played so far:
// the highest seat's "Total Hands" is then below the hands asked for,
// which is how a reader tells a stopped run (a finished one settles at
// least as many). SIMSTART clears the flag when it returns.
std::atomic<bool>& stopRequest();

// One run. The folder's simoptions.sim, when there, gives the trip rounds,
// seed and workers that `options` leaves open. With bad inputs (a missing,
// short or damaged file, a damaged simoptions.sim, no seat in play, decks
// outside 1..8, hands below 1) it writes nothing and returns at once.
// Stopped by `options.stop`, it writes what was played (see above).
RunResult runSimulation(ProgressFn progress, int32_t hands, int32_t fast,
                        const RunOptions& options = {});

// A seed from the time of day and std::random_device.
uint64_t clockSeed();

}  // namespace korvosim
