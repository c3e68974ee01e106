// Measures the index generator: paired decisions a second (a decision
// played out by every legal move) on one worker and on two, and the
// indices a budget gives with their errors, read as the program reads
// them. Reads the shipped bj.rul and default.stg unless told otherwise.
//
//   build/bin/korvosim_indices_bench [--seconds S] [--hands N] [--workers W]
//       [--cells all|valuable|16v10,12v3,...] [--insurance] [--force] [--seed S]
//       [--seat P] [--rul FILE] [--stg FILE] [--rate] [--worth HANDS]
//
// --rate times every cell for S seconds on one worker and then on two.
// --worth plays the seat HANDS hands by the table alone (no deviations, no
// insurance) and HANDS hands with the indices found applied (the rows whose
// error is within a count, and insurance at its index), on the same seed,
// side by side, and gives the strategy values and their difference.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/simulator/indexgen.h"
#include "simlib/simengine.h"
#include "simlib/simindex.h"
#include "simlib/siminput.h"

using namespace korvosim;

namespace {

// CPU seconds of the whole process: the machine is shared, so the wall
// time alone says little about a core's speed.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Paired decisions, and the play-outs of them (a decision replayed counts
// once a replay).
int64_t decisionsOf(const IndexOutput& o, bool replays = false) {
    int64_t n = 0;
    for (const IndexCellTally& c : o.cells)
        for (const IndexTally& t : c.alternatives.at(0).byCount)
            n += t.n * (replays ? c.replays : 1);
    return n;
}

korvo::IndexTallies asCore(const IndexOutput& o) {
    korvo::IndexTallies t;
    const std::string e = korvo::parseIndexTallies(indexOutputText(o), t);
    if (!e.empty()) std::fprintf(stderr, "tallies: %s\n", e.c_str());
    return t;
}

void printIndices(const IndexOutput& o) {
    const korvo::IndexTallies t = asCore(o);
    double worst = 0;
    for (const korvo::IndexFinding& f : korvo::findIndices(t)) {
        const std::string cell = f.insurance ? "insurance" : korvo::cellLabel(f.cell);
        int64_t n = 0;
        for (const korvo::GainPoint& g : f.gains) n += g.n;
        if (f.index) {
            std::printf("%-10s %c->%c %s%+3d  se %.2f  (%lld decisions)\n", cell.c_str(),
                        f.insurance ? 'I' : static_cast<char>(f.tableMove),
                        f.insurance ? 'I' : static_cast<char>(f.move),
                        f.atOrAbove ? ">=" : "<=", *f.index, f.se, static_cast<long long>(n));
            worst = std::max(worst, f.se);
        } else {
            std::printf("%-10s %c->%c none: %s\n", cell.c_str(),
                        f.insurance ? 'I' : static_cast<char>(f.tableMove),
                        f.insurance ? 'I' : static_cast<char>(f.move), f.reason.c_str());
        }
    }
    std::printf("largest error of an index: %.2f counts\n", worst);
}

// Money won and wagered by the seat, batch by batch.
struct Batches {
    std::vector<double> won, wagered;
};

Batches playBatches(const SimSettings& s, int seat, uint64_t seed, int64_t hands, int64_t batch) {
    auto e = std::make_unique<SimEngine>();
    e->start(s, seed);
    const SimSeat& st = e->seat[seat];
    Batches b;
    double lastBankroll = st.currentBankroll, lastWagered = 0;
    while (st.handsPlayed < hands) {
        for (int64_t i = 0; i < batch; ++i) e->simRound();
        e->finishStats();
        b.won.push_back(st.currentBankroll - lastBankroll);
        b.wagered.push_back(static_cast<double>(st.totalWagered) - lastWagered);
        lastBankroll = st.currentBankroll;
        lastWagered = static_cast<double>(st.totalWagered);
    }
    return b;
}

// The value of each run and of their difference, with standard errors of
// ratio estimators over the batches (the difference's from the batches
// taken in pairs).
void compareValues(const Batches& a, const Batches& b) {
    const size_t n = std::min(a.won.size(), b.won.size());
    double wa = 0, xa = 0, wb = 0, xb = 0;
    for (size_t i = 0; i < n; ++i)
        wa += a.won[i], xa += a.wagered[i], wb += b.won[i], xb += b.wagered[i];
    const double va = wa / xa, vb = wb / xb;
    double sa = 0, sb = 0, sd = 0;
    for (size_t i = 0; i < n; ++i) {
        const double ra = (a.won[i] - va * a.wagered[i]) / xa;
        const double rb = (b.won[i] - vb * b.wagered[i]) / xb;
        sa += ra * ra, sb += rb * rb, sd += (rb - ra) * (rb - ra);
    }
    const double k = static_cast<double>(n) / static_cast<double>(n - 1);
    const double ea = std::sqrt(k * sa), eb = std::sqrt(k * sb), ed = std::sqrt(k * sd);
    std::printf("table alone         %+.4f%% +- %.4f%%\n", 100 * va, 100 * ea);
    std::printf("with the indices    %+.4f%% +- %.4f%%\n", 100 * vb, 100 * eb);
    std::printf("difference          %+.4f%% +- %.4f%% (%.1f SE), %zu batches a run\n",
                100 * (vb - va), 100 * ed, (vb - va) / ed, n);
}

void worthApplying(const SimSettings& settings, int seat, const IndexOutput& o, int64_t hands,
                   uint64_t seed) {
    auto alone = std::make_unique<SimSettings>(settings);
    alone->customPlay[seat] = 0;
    alone->insureByCount[seat] = 0;
    auto applied = std::make_unique<SimSettings>(settings);
    for (int c = 2; c <= 11; ++c)
        for (int r = 0; r <= kLastRow; ++r) applied->deviationTable[c][r].clear();
    applied->customPlay[seat] = 1;
    applied->insureByCount[seat] = 0;
    int rows = 0;
    for (const korvo::IndexFinding& f : korvo::findIndices(asCore(o))) {
        if (!f.index || f.se > korvo::kCheckedIndexError) continue;
        if (f.insurance) {
            applied->insureByCount[seat] = 1;
            applied->insureAtCount[seat] = *f.index;
            std::printf("apply insurance at %+d\n", *f.index);
            continue;
        }
        std::string& cell = applied->deviationTable[f.cell.col][f.cell.row];
        if (!cell.empty()) continue;  // the first (most valuable) alternative of a cell
        cell = f.deviationText();
        ++rows;
        std::printf("apply %s %s\n", korvo::cellLabel(f.cell).c_str(), cell.c_str());
    }
    std::printf("%d deviations; %lld hands each, seed %llu\n", rows, static_cast<long long>(hands),
                static_cast<unsigned long long>(seed));
    Batches a, b;
    std::thread other([&] { b = playBatches(*applied, seat, seed, hands, 100000); });
    a = playBatches(*alone, seat, seed, hands, 100000);
    other.join();
    compareValues(a, b);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int64_t hands = 0;
    int workers = 2, seat = 1;
    uint64_t seed = 20240601;
    bool rate = false, insurance = false, force = false;
    int64_t worth = 0;
    std::string cells = "valuable";
    std::string rul = std::string(KORVO_RESOURCES) + "/bj.rul";
    std::string stg = std::string(KORVO_RESOURCES) + "/default.stg";
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        const std::string a = argv[i];
        if (more && a == "--seconds") {
            seconds = std::atof(argv[++i]);
        } else if (more && a == "--hands") {
            hands = std::atoll(argv[++i]);
        } else if (more && a == "--workers") {
            workers = std::atoi(argv[++i]);
        } else if (more && a == "--seed") {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (more && a == "--seat") {
            seat = std::atoi(argv[++i]);
        } else if (more && a == "--cells") {
            cells = argv[++i];
        } else if (more && a == "--rul") {
            rul = argv[++i];
        } else if (more && a == "--stg") {
            stg = argv[++i];
        } else if (more && a == "--worth") {
            worth = std::atoll(argv[++i]);
        } else if (a == "--rate") {
            rate = true;
        } else if (a == "--insurance") {
            insurance = true;
        } else if (a == "--force") {
            force = true;
        } else {
            std::fprintf(stderr, "usage: see the head of korvosim_indices_bench.cpp\n");
            return 2;
        }
    }
    auto s = std::make_unique<SimSettings>();
    if (!readSimInputs(rul, *s) || !readSimTables(stg, *s)) {
        std::fprintf(stderr, "cannot read %s or %s\n", rul.c_str(), stg.c_str());
        return 1;
    }
    IndexAsk ask;
    ask.seat = seat;
    ask.seconds = seconds;
    ask.hands = hands;
    ask.insurance = insurance;
    ask.force = force;
    if (rate || cells == "all") {
        ask.cells = everyIndexCell();
    } else if (cells == "valuable") {
        ask.valuable = true;
    } else {
        for (size_t pos = 0; pos <= cells.size();) {
            size_t comma = cells.find(',', pos);
            if (comma == std::string::npos) comma = cells.size();
            const auto c = korvo::parseCellLabel(cells.substr(pos, comma - pos));
            if (!c) {
                std::fprintf(stderr, "not a cell: %s\n", cells.substr(pos, comma - pos).c_str());
                return 2;
            }
            ask.cells.push_back({c->row, c->col});
            pos = comma + 1;
        }
    }
    if (const std::string why = refuseIndexAsk(*s, ask); !why.empty()) {
        std::fprintf(stderr, "refused: %s\n", why.c_str());
        return 2;
    }
    if (rate) {
        for (const int w : {1, 2}) {
            const double cpu = cpuSeconds();
            const IndexOutput o = generateIndices(*s, ask, seed, w, nullptr, nullptr);
            const double used = cpuSeconds() - cpu;
            const double d = static_cast<double>(decisionsOf(o));
            const double p = static_cast<double>(decisionsOf(o, true));
            std::printf(
                "%d worker%s: %.0f paired decisions/s, %.0f paired play-outs/s (%.0f rounds/s) "
                "in %.2f s; %.0f play-outs a CPU second over %.2f CPU s\n",
                w, w == 1 ? " " : "s", d / o.seconds, p / o.seconds,
                static_cast<double>(o.hands) / o.seconds, o.seconds, p / used, used);
        }
        return 0;
    }
    const IndexOutput o = generateIndices(*s, ask, seed, workers, nullptr, nullptr);
    std::printf("%lld rounds, %lld paired decisions in %.2f s on %d workers\n",
                static_cast<long long>(o.hands), static_cast<long long>(decisionsOf(o)), o.seconds,
                workers);
    printIndices(o);
    if (worth > 0) worthApplying(*s, seat, o, worth, seed);
    return 0;
}
