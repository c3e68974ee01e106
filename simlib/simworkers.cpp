#include "simlib/simworkers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace korvosim {

namespace {

bool readWhole(const std::string& file, long& value) {
    std::ifstream in(file);
    return static_cast<bool>(in >> value);
}

// KORVOSIM_WORKERS as a whole number 1..kMaxWorkers, else 0.
int workersFromEnvironment() {
    const char* text = std::getenv("KORVOSIM_WORKERS");
    if (text == nullptr) return 0;
    int n = 0;
    const char* end = text + std::strlen(text);
    const auto res = std::from_chars(text, end, n);
    if (res.ec != std::errc() || res.ptr != end || n < 1 || n > kMaxWorkers) return 0;
    return n;
}

// How many hands a worker has played toward its share, written by the
// worker and read by the caller's thread; each on a cache line of its own.
struct alignas(64) Done {
    std::atomic<int64_t> hands{0};
};

// Workers that do not report publish their count this often (in hands of
// the highest seat): often enough for a smooth progress bar, rarely enough
// that the caller's reads cost nothing.
constexpr int64_t kPublishEvery = 1 << 14;
// The reporting worker adds up the others' counts this often.
constexpr int64_t kReadOthersEvery = 1 << 8;

struct Run {
    const SimSettings& settings;
    uint64_t seed;
    int64_t hands;
    int workers;
    ProgressFn progress;
    std::unique_ptr<Done[]> done;
    std::vector<std::unique_ptr<SimEngine>> engines;
    std::vector<std::exception_ptr> errors;
    std::vector<DetailRecord>* records;  // the error file's batches, or none
    int64_t batch;
    const std::atomic<bool>* stop;
};

// The caller's thread reports its own hands before every round, plus what
// every other worker has published, summed into `others` at each call.
struct Reporter {
    const Run& run;
    int self;
    int64_t others = 0;
    static void call(void* me, int64_t) {
        Reporter& r = *static_cast<Reporter*>(me);
        int64_t sum = 0;
        for (int k = 0; k < r.run.workers; ++k)
            if (k != r.self) sum += r.run.done[k].hands.load(std::memory_order_relaxed);
        r.others = sum;
    }
};

struct Publisher {
    Done& done;
    int64_t share;
    static void call(void* me, int64_t own) {
        const Publisher& p = *static_cast<Publisher*>(me);
        p.done.hands.store(std::min(own, p.share), std::memory_order_relaxed);
    }
};

// Worker k's whole share; `reports` on the caller's thread.
void playShare(Run& run, int k, bool reports) {
    try {
        auto engine = std::make_unique<SimEngine>();
        engine->start(run.settings, run.seed, k);
        engine->stop = run.stop;
        const int64_t share = workerShare(run.hands, run.workers, k);
        Reporter reporter{run, k};
        Publisher publisher{run.done[k], share};
        // The others publish every kPublishEvery hands: their sum is looked
        // at often enough for a smooth bar, and not at every round.
        RoundHook reports1{&Reporter::call, &reporter, kReadOthersEvery};
        reports1.progress = run.progress;
        reports1.base = &reporter.others;
        const RoundHook publishes{&Publisher::call, &publisher, kPublishEvery};
        const RoundHook* hook = run.progress == nullptr ? nullptr
                                : reports               ? &reports1
                                                        : &publishes;
        if (run.records != nullptr)
            (*run.records)[static_cast<size_t>(k)] = playInBatches(*engine, share, run.batch, hook);
        else
            engine->play(share, hook);
        run.done[k].hands.store(std::min(share, engine->seat[engine->lastSeat].handsPlayed),
                                std::memory_order_relaxed);
        run.engines[k] = std::move(engine);
    } catch (...) {
        run.errors[k] = std::current_exception();
    }
}

}  // namespace

int coresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // Hardware threads of one core name the same package and core.
    std::set<std::pair<long, long>> cores;
    int threads = 0;
    bool known = true;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set)) continue;
        ++threads;
        const std::string dir = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        long package = 0, core = 0;
        if (known && readWhole(dir + "physical_package_id", package) &&
            readWhole(dir + "core_id", core))
            cores.insert({package, core});
        else
            known = false;
    }
    return std::max(1, known ? static_cast<int>(cores.size()) : threads);
}

int workerCount(int64_t hands, int requested) {
    int64_t n = requested > 0 ? requested : workersFromEnvironment();
    if (n <= 0) n = std::min<int64_t>(coresAvailable(), hands / kHandsPerWorker);
    return static_cast<int>(std::clamp<int64_t>(std::min(n, hands), 1, kMaxWorkers));
}

int64_t workerShare(int64_t hands, int workers, int k) {
    return hands / workers + (k < hands % workers ? 1 : 0);
}

std::vector<std::unique_ptr<SimEngine>> playWorkers(const SimSettings& settings, uint64_t seed,
                                                    int64_t hands, int workers, ProgressFn progress,
                                                    std::vector<DetailRecord>* records,
                                                    int64_t batch, const std::atomic<bool>* stop) {
    Run run{settings, seed, hands,   workers, progress, std::make_unique<Done[]>(workers),
            {},       {},   records, batch,   stop};
    run.engines.resize(static_cast<size_t>(workers));
    if (records) records->assign(static_cast<size_t>(workers), DetailRecord{});
    run.errors.resize(static_cast<size_t>(workers));
    std::vector<int> onCaller{0};
    {
        std::vector<std::jthread> threads;
        threads.reserve(static_cast<size_t>(workers));
        for (int k = 1; k < workers; ++k) {
            try {
                threads.emplace_back([&run, k] { playShare(run, k, false); });
            } catch (const std::system_error&) {
                // No thread to be had: the caller plays this share too, with
                // the same stream, so the results stay the same.
                onCaller.push_back(k);
            }
        }
        for (const int k : onCaller) playShare(run, k, true);
    }  // every worker has stopped here
    for (const std::exception_ptr& e : run.errors)
        if (e) std::rethrow_exception(e);
    return std::move(run.engines);
}

std::unique_ptr<SimEngine> mergeWorkers(std::vector<std::unique_ptr<SimEngine>> engines) {
    for (size_t k = 1; k < engines.size(); ++k) engines[0]->addResults(*engines[k]);
    return std::move(engines[0]);
}

}  // namespace korvosim
