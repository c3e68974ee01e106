// A run split across workers. Each worker plays its own share of the hands
// on its own engine, with its own shoe and its own stream of the run's one
// generator; the caller's thread is worker 0 and alone reports progress.
// The results are added up exactly, in worker order.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "simlib/simdetail.h"
#include "simlib/simengine.h"

namespace korvosim {

inline constexpr int kMaxWorkers = 64;
// A run takes one more worker for every this many hands: a shorter share
// gains less than a thread and an engine cost to start.
inline constexpr int64_t kHandsPerWorker = 100000;

// The cores this process may run on (hardware threads that share a core
// count once); at least 1.
int coresAvailable();

// The workers of a run of `hands` hands: `requested` when above 0; else the
// whole number 1..kMaxWorkers in the environment variable KORVOSIM_WORKERS
// when it holds one; else one per core, but one for every kHandsPerWorker
// hands at most. Never more than `hands`.
int workerCount(int64_t hands, int requested = 0);

// The hands worker k of `workers` plays, counted for the highest occupied
// seat: an equal share, the first hands % workers workers one more.
int64_t workerShare(int64_t hands, int workers, int k);

// Plays a run of `hands` hands on `workers` workers (worker k's engine
// started with start(settings, seed, k) and played to its share), calling
// `progress`, when given, before every round of the caller's thread with
// the hands played so far over all workers (each counted up to its share,
// so below `hands`, and never less than at the call before). Returns the
// workers' finished engines in worker order. A worker's failure is thrown
// on the caller's thread once every worker has stopped.
// With `records`, each worker plays its share in batches of `batch` hands
// and records[k] gets worker k's snapshots (for the error file).
// With `stop`, every worker ends at its next round boundary once it is
// set, its engine finished with the rounds played so far; the workers share
// nothing else.
std::vector<std::unique_ptr<SimEngine>> playWorkers(const SimSettings& settings, uint64_t seed,
                                                    int64_t hands, int workers, ProgressFn progress,
                                                    std::vector<DetailRecord>* records = nullptr,
                                                    int64_t batch = 0,
                                                    const std::atomic<bool>* stop = nullptr);

// The workers' results added up into the first engine, in worker order:
// worker 0's rounds first, as if one run had played them one after another.
std::unique_ptr<SimEngine> mergeWorkers(std::vector<std::unique_ptr<SimEngine>> engines);

}  // namespace korvosim
