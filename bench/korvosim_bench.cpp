// Times SIMSTART of the built libKORVOSIM.so: 5,000,000 hands on one
// worker for one and three seats, one and six decks, random and casino
// shuffles, with and without progress reporting; and 20,000,000 hands of
// three seats (six decks, casino) on one worker and on every core. Inputs
// are the shipped bj.rul and default.stg with the seats and shoe changed,
// written into a temporary folder. The workers are set through
// KORVOSIM_WORKERS.
//
//   build-sim/bin/korvosim_bench [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using SimStart = void (*)(int32_t (*)(int32_t), int32_t, int32_t);

constexpr int32_t kHands = 5000000;
constexpr int32_t kLongHands = 20000000;

SimStart simStart = nullptr;
std::filesystem::path folder;

volatile int32_t lastProgress = 0;
int32_t progress(int32_t hands) {
    lastProgress = hands;
    return 0;
}

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped settings with the decks, shuffle and seats of one case; every
// seat a computer seat with the shipped count, bets and basic strategy.
void writeInputs(int seats, int decks, bool casino) {
    std::vector<std::string> lines;
    const std::string text = readText(std::filesystem::path(KORVO_RESOURCES) / "bj.rul");
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    lines[1] = std::to_string(decks);
    lines[3] = casino ? "1,3,4,300" : "0,3,4,300";
    lines[10] = seats == 1 ? "2,0,0" : "2,2,2";
    std::ofstream out(folder / "sim.rul", std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
    std::ofstream(folder / "simtable.sim", std::ios::binary)
        << readText(std::filesystem::path(KORVO_RESOURCES) / "default.stg");
}

// One run of `hands` hands per iteration.
void runSimStart(benchmark::State& state, int32_t hands, int32_t fast) {
    for (auto _ : state) {
        std::filesystem::remove(folder / "simoutput.sim");
        simStart(progress, hands, fast);
        if (!std::filesystem::exists(folder / "simoutput.sim"))
            state.SkipWithError("no simoutput.sim written");
    }
    state.counters["hands_per_second"] =
        benchmark::Counter(static_cast<double>(hands) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_SimStart(benchmark::State& state) {
    const int seats = static_cast<int>(state.range(0));
    const int decks = static_cast<int>(state.range(1));
    const bool casino = state.range(2) != 0;
    const int32_t fast = static_cast<int32_t>(state.range(3));
    writeInputs(seats, decks, casino);
    setenv("KORVOSIM_WORKERS", "1", 1);
    runSimStart(state, kHands, fast);
    state.SetLabel(std::to_string(seats) + (seats == 1 ? " seat, " : " seats, ") +
                   std::to_string(decks) + (decks == 1 ? " deck, " : " decks, ") +
                   (casino ? "casino" : "random") + (fast ? ", fast" : ", progress"));
}

// Three seats, six decks, casino shuffle, no progress, on one worker or
// (workers 0) on as many as the library takes on this machine.
void BM_Workers(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    writeInputs(3, 6, true);
    if (workers > 0)
        setenv("KORVOSIM_WORKERS", std::to_string(workers).c_str(), 1);
    else
        unsetenv("KORVOSIM_WORKERS");
    runSimStart(state, kLongHands, 1);
    state.SetLabel(workers > 0
                       ? std::to_string(workers) + (workers == 1 ? " worker" : " workers")
                       : "every core (" + std::to_string(std::thread::hardware_concurrency()) +
                             " hardware threads)");
}

}  // namespace

// Arguments: seats, decks, casino shuffle, fast.
BENCHMARK(BM_SimStart)
    ->ArgsProduct({{3, 1}, {6, 1}, {1, 0}, {1, 0}})
    ->ArgNames({"seats", "decks", "casino", "fast"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_Workers)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("workers")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    void* lib = dlopen(KORVOSIM_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "cannot load %s: %s\n", KORVOSIM_PATH, dlerror());
        return 1;
    }
    simStart = reinterpret_cast<SimStart>(dlsym(lib, "SIMSTART"));
    if (!simStart) {
        std::fprintf(stderr, "no SIMSTART in %s\n", KORVOSIM_PATH);
        return 1;
    }
    char tmpl[] = "/tmp/korvosim-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    folder = tmpl;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(folder);  // SIMSTART works in the current folder

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder);
    dlclose(lib);
    return 0;
}
