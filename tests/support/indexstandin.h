// A stand-in for the library's SIMINDICES, for the window tests and the
// pictures: it reads simindex.sim and simtable.sim from the current folder,
// reports progress in steps, ends early when SIMSTOP asks, and writes
// simindexout.sim with gains that are straight lines crossing zero at the
// counts below (no crossing for other cells).
#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>

#include "core/formats/fileio.h"
#include "core/simulator/indexgen.h"
#include "core/simulator/simsession.h"
#include "core/strategy/strategyfile.h"
#include "ui/simulator/simrunner.h"

namespace korvo::test {

struct IndexStandIn {
    // Where each cell's alternative crosses zero; the alternative is Stand
    // where the table hits, else Hit (Double on 10vA, 11vA).
    std::map<std::string, int> crossing = {{"16v10", -4}, {"15v10", 0}, {"12v3", 2},  {"12v2", 3},
                                           {"10vA", 4},   {"16v9", 5},  {"12v4", -11}};
    int insuranceAt = 3;
    int steps = 20;  // progress steps; below 0, until stopped
    std::chrono::milliseconds stepTime{2};

    std::atomic<bool> stopAsked{false};
    std::atomic<int> calls{0};
    std::atomic<bool> sawRequest{false};
    IndexRequest request;  // what the last call read (after it returned)

    SimRunner::IndicesFn indices() {
        return [this](int32_t (*progress)(int32_t)) { run(progress); };
    }
    SimRunner::StopFn stop() {
        return [this](int32_t on) { stopAsked = on != 0; };
    }

    // A gain of `slope` bets per count crossing zero at `at`, measured
    // mostly near the shoe's usual counts.
    static CountTallies line(int at, double slope, bool rises) {
        CountTallies t{};
        for (int c = kIndexMinCount; c <= kIndexMaxCount; ++c) {
            const auto n =
                static_cast<int64_t>(std::llround(40000 * std::exp(-(c + 4) * (c + 4) / 150.0)));
            if (n == 0) continue;
            const double mean = 2 * slope * (c - at) * (rises ? 1 : -1);  // half bets
            CountTally& k = t[static_cast<size_t>(c - kIndexMinCount)];
            k.n = n;
            k.sum = std::llround(mean * static_cast<double>(n));
            k.sumSq = std::llround((9 + mean * mean) * static_cast<double>(n));
        }
        return t;
    }

private:
    void run(int32_t (*progress)(int32_t)) {
        ++calls;
        std::string text;
        if (readWholeFile(kIndexRequestFile, text) || !parseIndexRequest(text, request).empty())
            return;  // no request: no results
        sawRequest = true;
        StrategyModel sm;
        if (!readStrategyFile(kSimTableFile, sm).ok()) return;
        int done = 0;
        while ((steps < 0 || done < steps) && !stopAsked) {
            ++done;
            progress(steps < 0 ? std::min(999, done) : done * 1000 / steps);
            std::this_thread::sleep_for(stepTime);
        }
        IndexTallies out;
        out.seat = request.seat;
        out.hands = 1000 * done;
        out.seconds = 0.001 * static_cast<double>(stepTime.count() * done);
        out.stopped = stopAsked.load();
        std::vector<IndexCell> cells = request.cells;
        if (request.valuable)
            for (const char* label :
                 {"16v10", "15v10", "12v3", "12v2", "10vA", "16v9", "12v4", "13v2"})
                cells.push_back(*parseCellLabel(label));
        for (const IndexCell& cell : cells) {
            IndexCellTally c;
            c.cell = cell;
            c.tableMove = moveFromCode(sm.playTable[cell.col][cell.row]);
            const bool hits = c.tableMove == Move::Hit;
            const bool doubles = hits && cell.row == 10 && cell.col == 11;
            const Move alt = doubles ? Move::Double : hits ? Move::Stand : Move::Hit;
            const auto it = crossing.find(cellLabel(cell));
            c.alternatives.push_back(
                {alt, line(it == crossing.end() ? 60 : it->second, 0.012, alt != Move::Hit)});
            if (hits && cell.row == 16)  // surrender too, worth less
                c.alternatives.push_back(
                    {Move::Surrender,
                     line(it == crossing.end() ? 60 : it->second - 3, 0.004, true)});
            out.cells.push_back(std::move(c));
        }
        if (request.insurance) out.insurance = line(insuranceAt, 0.02, true);
        writeFileAtomically(kIndexTalliesFile, formatIndexTallies(out));
    }
};

}  // namespace korvo::test
