// What the extras of a run cost: the error file (batches and their
// snapshots, the held rounds) and the progress function of the simulator
// window, which only stores the count. Each against the same run without
// it, 5,000,000 hands, fixed seed, so the rounds played are the same.
//
//   build/bin/korvosim_cost_bench --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true   (one command line)
//
// Built a second time on a copy of the engine without the risk figures
// (korvosim_cost_nofigures_bench): bench/figures_cost.sh runs the two in
// turn and gives what the figures cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/simulator/simprogress.h"
#include "simlib/simrun.h"

namespace {

constexpr int32_t kHands = 5000000;
std::filesystem::path folder;

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped settings with every seat a computer seat (or seat 1 alone).
void writeInputs(int seats) {
    std::vector<std::string> lines;
    const std::string text = readText(std::filesystem::path(KORVO_RESOURCES) / "bj.rul");
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    lines[10] = seats == 1 ? "2,0,0" : "2,2,2";
    std::ofstream out(folder / "sim.rul", std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
    std::ofstream(folder / "simtable.sim", std::ios::binary)
        << readText(std::filesystem::path(KORVO_RESOURCES) / "default.stg");
}

// Arguments: seats, error file, progress (0: "Faster Sim" ticked).
void BM_Run(benchmark::State& state) {
    const int seats = static_cast<int>(state.range(0));
    const bool detail = state.range(1) != 0;
    const bool progress = state.range(2) != 0;
    writeInputs(seats);
    for (auto _ : state) {
        korvosim::RunOptions options;
        options.folder = folder;
        options.seed = 99;
        options.workers = 1;  // the cost on one core, free of the threads' timing
        options.detail = detail;
        korvo::resetSimProgress();
        if (korvosim::runSimulation(korvo::simProgress, kHands, progress ? 0 : 1, options) !=
            korvosim::RunResult::Written)
            state.SkipWithError("the run wrote no results");
    }
    state.SetLabel(std::to_string(seats) + (seats == 1 ? " seat" : " seats") +
                   (detail ? ", error file" : ", no error file") +
                   (progress ? ", progress" : ", fast") +
                   (korvosim::kRiskFigures ? "" : ", no risk figures"));
}

}  // namespace

BENCHMARK(BM_Run)
    ->Args({3, 0, 0})
    ->Args({3, 1, 0})
    ->Args({3, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->ArgNames({"seats", "detail", "progress"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    char tmpl[] = "/tmp/korvosim-cost-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    folder = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
