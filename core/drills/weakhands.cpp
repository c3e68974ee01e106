/*
 * Turns the player's judged mistakes into drill hands. The constructor keeps each weak cell the
 * strategy can answer, with its weight and its count of mistakes. Each call to next then draws one
 * of these cells, remembers it as the last dealt, and builds its two cards, up card, message and
 * answer. Between draws, missed raises a cell's weight and count, so later draws and messages
 * reflect it.
 */
#include "core/drills/weakhands.h"

namespace korvo {

namespace {

// "a 2" .. "a 10", "an 8", "an ace".
std::string againstCard(int upCard) {
    if (upCard == 11) return "an ace";
    return (upCard == 8 ? "an " : "a ") + std::to_string(upCard);
}

std::string handName(int row) {
    // The row ranges are tested from the highest down: pairs, then soft totals, and what is left
    // is a hard row whose number is the total itself, so row 16 reads "Hard 16".
    if (row >= pairRow(2)) {
        const int v = row - pairRow(0);
        return v == 11 ? "Pair of aces" : "Pair of " + std::to_string(v) + "s";
    }
    if (row >= softRow(13)) {
        const int total = row - softRow(0);
        return "Soft " + std::to_string(total);
    }
    return "Hard " + std::to_string(row);
}

}  // namespace

std::string weakHandMessage(int row, int upCard, int mistakes) {
    std::string text = handName(row) + " against " + againstCard(upCard);
    if (mistakes == 1) return text + " (1 miss)";
    if (mistakes > 1) return text + " (" + std::to_string(mistakes) + " misses)";
    return text;
}

WeakHands::WeakHands(const std::vector<CellJudgement>& judged, int64_t now, const StrategyModel& sm,
                     const GameSettings& gs) {
    const CellGrid tallies = tallyCells(judged);
    for (const CellWeight& w : weakCellWeights(judged, now)) {
        const char answer = drillAnswerForCell(sm, gs, w.row, w.upCard);
        if (answer == 0) continue;
        cells_.push_back({w.row, w.upCard, w.weight, tallies[w.upCard][w.row].mistakes, answer});
    }
}

BorderlineHand WeakHands::next(Random& rng) {
    if (cells_.empty()) return {};
    // The cells to draw from: all but the last one dealt, while others remain.
    std::vector<CellWeight> weights;
    std::vector<const Cell*> from;
    for (const Cell& c : cells_) {
        // A lone cell is not skipped, so a drill with one weak hand repeats it.
        if (cells_.size() > 1 && c.row == row_ && c.upCard == upCard_) continue;
        weights.push_back({c.row, c.upCard, c.weight});
        from.push_back(&c);
    }
    // The first candidate stands in when the weighted pick returns nothing.
    const Cell* cell = from.front();
    if (const auto picked = pickWeakCell(weights, rng.uniform())) {
        for (const Cell* c : from)
            if (c->row == picked->row && c->upCard == picked->upCard) cell = c;
    }
    row_ = cell->row;
    upCard_ = cell->upCard;
    const DrillHand cards = *handForCell(cell->row, cell->upCard, rng);
    BorderlineHand h;
    h.message = weakHandMessage(cell->row, cell->upCard, cell->mistakes);
    h.answer = cell->answer;
    h.card1 = cards.card1;
    h.card2 = cards.card2;
    h.upCard = cards.upCardId;
    return h;
}

void WeakHands::missed(int row, int upCard) {
    for (Cell& c : cells_)
        if (c.row == row && c.upCard == upCard) {
            c.weight += 1;  // a mistake of age 0 weighs 1
            ++c.mistakes;
        }
}

}  // namespace korvo
