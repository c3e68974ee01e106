// Indices for a seat's own count: what the simulation library's paired-hand
// generator is asked (simindex.sim), what it tallies (simindexout.sim), and
// the index read from a tally: the running count at which the gain of an
// alternative move over the table's move crosses zero, with its error.
//
// A tally holds, per running count -30..+30 (the ends open: -30 takes every
// count below, +30 every count above), the number of paired decisions and
// the sum and sum of squares of the alternative's result minus the table
// move's, in half opening bets (every result of a hand is a whole number of
// half bets), so workers' tallies add up exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/settings.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

inline constexpr int kIndexMinCount = -30, kIndexMaxCount = 30;
inline constexpr int kIndexCounts = kIndexMaxCount - kIndexMinCount + 1;
// "The most valuable": this many cells, and insurance.
inline constexpr int kValuableCells = 18;
// An index whose standard error is wider than this is not given.
inline constexpr double kMaxIndexError = 3.0;
// Rows checked for applying by default: an error within this.
inline constexpr double kCheckedIndexError = 1.0;
// The budget's bounds: hands (rounds of the seat) and seconds; workers.
inline constexpr int64_t kMinIndexHands = 1000, kMaxIndexHands = 10000000000;
inline constexpr double kMaxIndexSeconds = 86400;
inline constexpr int kMaxIndexWorkers = 64;
// A decision of a rare cell is played out up to this many times.
inline constexpr int kMaxIndexReplays = 1024;

inline constexpr const char* kIndexRequestFile = "simindex.sim";
inline constexpr const char* kIndexTalliesFile = "simindexout.sim";

// A cell of the playing table: its row (kFirstStoredRow..kLastRow) and the
// dealer's up card (kFirstCol..kLastCol, 11 the ace).
struct IndexCell {
    int row = 0;
    int col = 0;
    bool operator==(const IndexCell&) const = default;
};

// "16v10", "A7v9", "8-8v10", "10vA": the row as the strategy editor heads
// it, "v", the dealer's card as the grid heads it.
std::string cellLabel(IndexCell cell);
// Whether a hand's first decision can fall in the cell: two cards make a
// hard 5..19, a soft 13..20 or a pair (a hard 20 is two tens, on 10-10).
bool cellCanOccur(IndexCell cell);
// The cell a label names (case-insensitive "v" and "a"); none for anything
// else, a row below kFirstStoredRow included.
std::optional<IndexCell> parseCellLabel(std::string_view label);

struct CountTally {
    int64_t n = 0;      // paired decisions
    int64_t sum = 0;    // of the differences, in half bets
    int64_t sumSq = 0;  // of their squares
    bool operator==(const CountTally&) const = default;
};
using CountTallies = std::array<CountTally, kIndexCounts>;  // [count - kIndexMinCount]

struct AlternativeTally {
    Move move = Move::None;
    CountTallies byCount{};
};

struct IndexCellTally {
    IndexCell cell;
    Move tableMove = Move::None;  // the move the table plays in the cell
    // Play-outs of each decision: the first from the shoe as dealt, the
    // others from the unseen cards dealt anew. A decision's difference in
    // the tallies is their sum.
    int replays = 1;
    std::vector<AlternativeTally> alternatives;  // every other legal move
};

// What the library wrote.
struct IndexTallies {
    int seat = 1;
    int64_t hands = 0;     // rounds played for the seat
    double seconds = 0;    // wall time of the run
    bool stopped = false;  // ended by a stop request before its budget
    std::vector<IndexCellTally> cells;
    // Insuring minus not insuring, per count; empty when not asked.
    std::optional<CountTallies> insurance;
};

// What the library is asked. Cells, `valuable` or `insurance` (at least one).
// The budget is hands or seconds (one of them above 0; with both, whichever
// ends first).
struct IndexRequest {
    int seat = 1;
    std::vector<IndexCell> cells;
    bool insurance = false;
    bool valuable = false;  // the generator picks kValuableCells cells itself
    // Also deals the rare asked cells on purpose, beside the rounds on a copy
    // of the undealt cards (the count is the one a player would see were
    // they dealt), so they gather decisions quickly.
    bool force = false;
    int64_t hands = 0;
    double seconds = 0;
    std::optional<uint64_t> seed;
    int workers = 0;  // 0: as the library decides
};

// The request file's text and the tallies file's, and reading them back.
std::string formatIndexRequest(const IndexRequest& request);
// Empty on success; otherwise what is wrong with the text.
std::string parseIndexRequest(std::string_view text, IndexRequest& out);
std::string formatIndexTallies(const IndexTallies& tallies);
std::string parseIndexTallies(std::string_view text, IndexTallies& out);

// One point of a gain curve: the mean gain of the alternative over the table
// move in opening bets, its standard error, and the decisions behind it.
struct GainPoint {
    int count = 0;
    double gain = 0;
    double se = 0;
    int64_t n = 0;
};

// The gain curve the index was read from, near the index: k0 + k1 d + k2 d^2
// in opening bets, d = count - origin, with the covariance of k (grown by
// the fit's misfit, as the index's error is).
struct GainCurve {
    double origin = 0;
    std::array<double, 3> k{};
    std::array<std::array<double, 3>, 3> cov{};
    double gainAt(double count) const;
    double seAt(double count) const;  // the standard error of gainAt
};

// The index of one alternative in one cell (or of insurance).
struct IndexFinding {
    IndexCell cell;  // {0, 0} for insurance
    bool insurance = false;
    Move tableMove = Move::None;
    Move move = Move::None;          // the alternative (insurance: none)
    bool atOrAbove = true;           // ">=" when the alternative gains as the count rises
    std::optional<int> index;        // the running count, rounded to a whole count
    double se = 0;                   // of the index, in counts
    std::string reason;              // when there is no index
    std::vector<GainPoint> gains;    // counts with at least one decision
    std::optional<GainCurve> curve;  // with an index

    // "S>=-4" as the deviation table holds it; empty without an index.
    std::string deviationText() const;
    // The gain, in opening bets, `past` counts beyond the index in the
    // alternative's direction, read from the fitted curve with its error
    // (a single count's own mean is far noisier), and the decisions met at
    // that count; none without an index.
    std::optional<GainPoint> gainPast(int past = 2) const;
};

// The points of a tally of sums of `replays` play-outs and the index they
// give (see the top of the file).
IndexFinding findIndex(const CountTallies& tally, bool insurance = false, int replays = 1);
// Every cell's alternatives, in the tallies' order, insurance last.
std::vector<IndexFinding> findIndices(const IndexTallies& tallies);

// Why a request cannot run with these settings and this strategy (empty
// when it can): the seat not in play or with no count values, a budget out
// of range, a cell that cannot occur under the rules (a pair row when
// splitting is impossible, surrender-only cells...), nothing asked. The
// seat is named "<seatWord> N": the command line's "Seat", the editor's
// "Player".
std::string refuseIndexRequest(const GameSettings& settings, const StrategyModel& strategy,
                               const IndexRequest& request, std::string_view seatWord = "Seat");

}  // namespace korvo
