// "My weak hands": the playing drill's second source of hands. It deals from
// the cells of the playing table the player got wrong most in the practice
// record, weighted by how often and how recently (weakcells.h), with two
// cards that fall in the cell's row and the dealer's card of its column.
// The right answer is the current playing table's move under the house's
// doubling rules, without count deviations: the drill shows no count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/drills/borderline.h"
#include "core/engine/random.h"
#include "core/progress/weakcells.h"
#include "core/settings/settings.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

// What the drill says when the record holds no mistake it can deal.
inline constexpr const char* kNoWeakHandsMessage =
    "Your practice record holds no mistakes yet on hands the playing drill can deal, so the "
    "drill deals its borderline hands.\n\nYour mistakes are recorded while you play with "
    "\"Keep a Practice Record\" on, in the game (with error recording on) and in this drill; "
    "choose \"My weak hands\" again once there are some.";
// The same when the borderline hands could not be read either.
inline constexpr const char* kNoWeakHandsNorBorderlineMessage =
    "Your practice record holds no mistakes yet on hands the playing drill can deal, and the "
    "borderline hands (borderline.dck) could not be read, so the drill has no hands to deal."
    "\n\nYour mistakes are recorded while you play with \"Keep a Practice Record\" on, in "
    "the game (with error recording on); choose \"My weak hands\" again once there are some.";

// The question shown while a weak hand waits for its answer, short enough
// to leave room for the verdict: "Hard 16 against a 10 (3 misses)", "Soft
// 18 against an ace (1 miss)", "Pair of 8s against a 9 ...".
std::string weakHandMessage(int row, int upCard, int mistakes);

class WeakHands {
public:
    struct Cell {
        int row = 0;
        int upCard = 0;
        double weight = 0;  // weakCellWeights
        int mistakes = 0;   // all the cell's mistakes in the record
        char answer = 0;    // 'H', 'S', 'D' or 'P'
    };

    WeakHands() = default;
    // The weak cells of `judged` at time `now` (seconds since 1970), answered
    // from `sm`'s playing table under `gs`'s rules; a cell whose table entry
    // is not a move is left out.
    WeakHands(const std::vector<CellJudgement>& judged, int64_t now, const StrategyModel& sm,
              const GameSettings& gs);

    bool empty() const { return cells_.empty(); }
    const std::vector<Cell>& cells() const { return cells_; }

    // The next hand: a cell drawn in proportion to its weight, never the
    // cell of the hand before while there are others; its two cards and the
    // dealer's card, suits drawn at random; its message and answer.
    BorderlineHand next(Random& rng);
    // The cell of the hand `next` gave last.
    int row() const { return row_; }
    int upCard() const { return upCard_; }

    // A wrong answer in the drill: the cell counts one more mistake, made
    // now.
    void missed(int row, int upCard);

private:
    std::vector<Cell> cells_;
    int row_ = 0, upCard_ = 0;
};

}  // namespace korvo
