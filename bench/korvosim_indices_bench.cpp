// Measures the index generator: paired decisions a second (a decision
// played out by every legal move) on one worker and on two, and the
// indices a budget gives with their errors, read as the program reads
// them. Reads the shipped bj.rul and default.stg unless told otherwise.
//
//   build/bin/korvosim_indices_bench [--seconds S] [--hands N] [--workers W]
//       [--cells all|valuable|16v10,12v3,...] [--insurance] [--force] [--seed S]
//       [--seat P] [--rul FILE] [--stg FILE] [--rate]
//
// --rate times every cell for S seconds on one worker and then on two.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "simindex.h"
#include "siminput.h"
#include "simulator/indexgen.h"

using namespace korvosim;

namespace {

int64_t decisionsOf(const IndexOutput& o) {
    int64_t n = 0;
    for (const IndexCellTally& c : o.cells)
        for (const IndexTally& t : c.alternatives.at(0).byCount) n += t.n;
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

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int64_t hands = 0;
    int workers = 2, seat = 1;
    uint64_t seed = 20240601;
    bool rate = false, insurance = false, force = false;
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
            const IndexOutput o = generateIndices(*s, ask, seed, w, nullptr, nullptr);
            const double d = static_cast<double>(decisionsOf(o));
            std::printf("%d worker%s: %.0f paired decisions/s (%.0f rounds/s, %.2f s)\n", w,
                        w == 1 ? " " : "s", d / o.seconds, static_cast<double>(o.hands) / o.seconds,
                        o.seconds);
        }
        return 0;
    }
    const IndexOutput o = generateIndices(*s, ask, seed, workers, nullptr, nullptr);
    std::printf("%lld rounds, %lld paired decisions in %.2f s on %d workers\n",
                static_cast<long long>(o.hands), static_cast<long long>(decisionsOf(o)), o.seconds,
                workers);
    printIndices(o);
    return 0;
}
