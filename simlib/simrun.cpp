#include "simlib/simrun.h"

#include <chrono>
#include <memory>
#include <random>

#include "simlib/simdetail.h"
#include "simlib/siminput.h"
#include "simlib/simoptions.h"
#include "simlib/simresults.h"
#include "simlib/simworkers.h"

namespace korvosim {

std::atomic<bool>& stopRequest() {
    static std::atomic<bool> flag{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
    return flag;
}

uint64_t clockSeed() {
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    try {
        std::random_device rd;
        seed ^= (static_cast<uint64_t>(rd()) << 32) ^ rd();
    } catch (...) {
        // No entropy source: the clock alone still differs from run to run.
    }
    return seed;
}

RunResult runSimulation(ProgressFn progress, int32_t hands, int32_t fast,
                        const RunOptions& options) {
    if (hands < 1) return RunResult::BadInput;
    auto settings = std::make_unique<SimSettings>();
    if (!readSimInputs(options.folder / "sim.rul", *settings)) return RunResult::BadInput;
    if (!readSimTables(options.folder / "simtable.sim", *settings)) return RunResult::BadInput;
    if (settings->decks < 1 || settings->decks > kMaxDecks) return RunResult::BadInput;
    bool anySeat = false;
    for (int p = 1; p <= kSeats; ++p) anySeat = anySeat || settings->seatType[p] != 0;
    if (!anySeat) return RunResult::BadInput;
    // What the caller adds beside sim.rul; the caller's own options first.
    SimOptions extra;
    if (readSimOptions(options.folder / kSimOptionsFile, extra) == OptionsRead::Damaged)
        return RunResult::BadInput;
    settings->tripRounds = extra.tripRounds.value_or(kDefaultTripRounds);

    const uint64_t seed = options.seed ? *options.seed : extra.seed ? *extra.seed : clockSeed();
    const int workers =
        workerCount(hands, options.workers > 0 ? options.workers : extra.workers.value_or(0));
    // With the error file each worker plays its share in batches and keeps
    // a snapshot of its statistics after each.
    std::vector<DetailRecord> records;
    const std::atomic<bool>* stop = options.stop != nullptr ? options.stop : &stopRequest();
    const auto engine =
        mergeWorkers(playWorkers(*settings, seed, hands, workers, fast == 0 ? progress : nullptr,
                                 options.detail ? &records : nullptr, batchHands(hands), stop));
    const bool stopped = engine->seat[engine->lastSeat].handsPlayed < hands;
    if (!writeSimResults(options.folder, *engine)) return RunResult::WriteFailed;
    if (options.detail) {
        std::vector<const DetailRecord*> parts;
        for (const DetailRecord& r : records) parts.push_back(&r);
        // The error file is an extra: a run whose results were written
        // stands even when it cannot be written.
        writeSimDetail(options.folder, simDetailText(*engine, parts, seed));
    }
    return stopped ? RunResult::Stopped : RunResult::Written;
}

}  // namespace korvosim
