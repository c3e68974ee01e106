// The player's weak cells: how often each cell of the playing table (row
// against the dealer's up card) was got wrong, and the drill of the cells
// got wrong most, weighted by how often and how recently.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/random.h"
#include "core/progress/progressrecord.h"
#include "core/settings/settings.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

// One judged cell: a move in the game or a playing drill answer.
struct CellJudgement {
    int64_t time = 0;
    int row = 0;
    int upCard = 0;
    bool right = true;
};

// The game's decisions and the drill's answers as judged cells, oldest first;
// only the last `lastN` of them (all for lastN <= 0).
std::vector<CellJudgement> cellJudgements(const ProgressRecord& record, int lastN);

struct CellTally {
    int decisions = 0;
    int mistakes = 0;
    // The share got wrong; none without decisions.
    std::optional<double> errorRate() const {
        if (decisions == 0) return std::nullopt;
        return static_cast<double>(mistakes) / decisions;
    }
};

// The tallies of the playing table's cells, [upCard 2..11][row 2..39].
using CellGrid = std::array<std::array<CellTally, kLastRow + 1>, kLastCol + 1>;
CellGrid tallyCells(const std::vector<CellJudgement>& judged);

// The mistakes of a cell among the last `lastN` judgements (all for
// lastN <= 0), newest first, at most `limit` of them, one line each:
// "2024-05-01 14:03:22  game, count +3: S where H is right" or
// "... drill, 10H 6C: S where H is right".
std::vector<std::string> cellMistakes(const ProgressRecord& record, int row, int upCard, int lastN,
                                      int limit, int utcOffsetSeconds);

struct CellWeight {
    int row = 0;
    int upCard = 0;
    double weight = 0;
    bool operator==(const CellWeight&) const = default;
};

// A mistake's weight halves every this many days.
constexpr double kMistakeHalfLifeDays = 14;

// The weight of each cell the drill can deal (cellDealable) with at least one
// mistake: the sum over its mistakes of 1/2^(age in days / half-life), so a
// cell is picked in proportion to its mistakes, a recent mistake counting
// more than an old one. Ordered by row, then up card.
std::vector<CellWeight> weakCellWeights(const std::vector<CellJudgement>& judged, int64_t now);

// The cell for a uniform draw u in [0, 1): each cell takes a share of
// [0, 1) in proportion to its weight. None without weights.
std::optional<CellWeight> pickWeakCell(const std::vector<CellWeight>& weights, double u);

// Whether a two-card hand can fall in the row: hard 5..19 (two different
// values), soft 13..20 and the pairs; hard 20 and 21 take more cards.
bool cellDealable(int row, int upCard);

// A hand of the cell: the player's two cards and the dealer's up card, card
// ids 1..52 with suits (and ten-valued ranks) drawn at random. None for a
// cell no two cards reach.
struct DrillHand {
    int card1 = 0, card2 = 0, upCardId = 0;
};
std::optional<DrillHand> handForCell(int row, int upCard, Random& rng);

// The row of a two-card hand that may still split (the drill's hands).
int twoCardRow(int value1, int value2);

// The answer of the playing drill for a two-card hand in the cell: the
// playing table's move under the house's doubling rules, without count
// deviations. A double the rules refuse stands on soft 18..20 and hits
// elsewhere; the drill offers no surrender, so a surrender is a hit, as when
// the house does not offer it. 0 for a cell that holds no move code.
char drillAnswerForCell(const StrategyModel& sm, const GameSettings& gs, int row, int upCard);

}  // namespace korvo
