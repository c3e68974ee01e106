// simdetail.sim: the error of every seat's results and its bankroll over
// the run, written beside simoutput.sim (the README gives the layout).
//
// A run is played in batches of whole rounds; after each batch the engine's
// statistics are complete (play() ends with finishStats), and a snapshot of
// them is kept. The differences between snapshots are the batches' results,
// whose spread gives the standard errors; the engine itself keeps the sum
// of every round's squared result for the standard deviation per round.
// Nothing of this runs inside a round.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "simlib/simengine.h"

namespace korvosim {

inline constexpr int kDetailBatches = 250;      // about this many batches a run
inline constexpr int64_t kMinBatchHands = 250;  // and at least this many hands each
inline constexpr int kMaxBankrollSamples = 500;

// A batch's length in hands of the highest seat for a run of `hands`.
int64_t batchHands(int64_t hands);

// What the engine's statistics say after a whole number of rounds.
struct DetailSnapshot {
    struct Seat {
        int64_t halvesWon = 0;  // money won, insurance included, in half dollars
        int64_t wagered = 0;
        double squaredHalves = 0;
        int64_t flatHalves = 0;  // the flat-bet baseline's win, in half units
        std::array<int64_t, kCountRanges> rangeWon{}, rangeWagered{};
    };
    int64_t rounds = 0;
    std::array<Seat, kSeats + 1> seat{};
};
DetailSnapshot snapshotOf(const SimEngine& e);

// One engine's run, batch by batch: snapshots[0] before the first round,
// then one after each batch.
struct DetailRecord {
    std::vector<DetailSnapshot> snapshots;
};

// Plays rounds on `e` until the highest seat has settled `hands` hands, as
// play(hands, hook) does, in batches of `batch` hands, recording a snapshot
// after each.
DetailRecord playInBatches(SimEngine& e, int64_t hands, int64_t batch,
                           const RoundHook* hook = nullptr);

// The file's text for a run whose records, in order, were played one after
// another (one per worker); `e` is the finished run (the workers merged).
// `seed` is the run's seed, written so a run can be played again.
std::string simDetailText(const SimEngine& e, const std::vector<const DetailRecord*>& parts,
                          uint64_t seed = 0);

// Writes simdetail.sim into `folder` as simoutput.sim is written (a
// temporary file of its own, flushed, renamed into place). False on failure.
bool writeSimDetail(const std::filesystem::path& folder, const std::string& text);

}  // namespace korvosim
