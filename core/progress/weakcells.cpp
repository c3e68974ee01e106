/*
 * Finds the cells of the playing table that the player gets wrong and deals drill hands for them.
 * Game decisions and drill answers are merged into one list of judgements, which tallyCells counts
 * per cell and weakCellWeights turns into weights that fade with age. pickWeakCell then chooses a
 * cell by weight, handForCell builds cards that fall in it, and drillAnswerForCell gives the
 * answer to compare with. cellDealable ties these together: a cell it refuses gets no weight and
 * no hand.
 */
#include "core/progress/weakcells.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/engine/card.h"

namespace korvo {

std::vector<CellJudgement> cellJudgements(const ProgressRecord& record, int lastN) {
    std::vector<CellJudgement> all;
    all.reserve(record.decisions.size() + record.drills.size());
    for (const DecisionEntry& d : record.decisions)
        all.push_back({d.time, d.row, d.upCard, d.isRight()});
    for (const DrillEntry& d : record.drills) all.push_back({d.time, d.row, d.upCard, d.isRight()});
    // Being stable, the sort keeps the record's order within one second, with game decisions ahead
    // of drill answers. The cut below needs the oldest in front.
    std::stable_sort(all.begin(), all.end(), [](const CellJudgement& a, const CellJudgement& b) {
        return a.time < b.time;
    });
    if (lastN > 0 && all.size() > static_cast<size_t>(lastN))
        all.erase(all.begin(), all.end() - lastN);
    return all;
}

namespace {
std::string cardName(int id) {
    if (id < 1 || id > 52) return "?";
    static const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char suits[] = {'C', 'D', 'H', 'S'};
    return std::string(ranks[(id - 1) % 13]) + suits[(id - 1) / 13];
}
std::string countText(int c) {
    return c > 0 ? "+" + std::to_string(c) : std::to_string(c);
}
}  // namespace

std::vector<std::string> cellMistakes(const ProgressRecord& record, int row, int upCard, int lastN,
                                      int limit, int off) {
    // The time from which judgements count: that of the lastN-th newest.
    const auto judged = cellJudgements(record, lastN);
    const int64_t from = judged.empty() ? 0 : judged.front().time;
    struct Line {
        int64_t time;
        std::string text;
    };
    std::vector<Line> lines;
    for (const DecisionEntry& d : record.decisions)
        if (d.row == row && d.upCard == upCard && !d.isRight() && d.time >= from)
            lines.push_back({d.time, localTimeText(d.time, off) + "  game, count " +
                                         countText(d.runningCount) + ": " + d.chosen + " where " +
                                         d.right + " is right"});
    for (const DrillEntry& d : record.drills)
        if (d.row == row && d.upCard == upCard && !d.isRight() && d.time >= from)
            lines.push_back({d.time, localTimeText(d.time, off) + "  drill, " + cardName(d.card1) +
                                         " " + cardName(d.card2) + ": " + d.given + " where " +
                                         d.right + " is right"});
    // Newest first, so that the limit below drops the oldest lines. A limit of 0 or less keeps
    // them all.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.time > b.time; });
    std::vector<std::string> out;
    for (const Line& l : lines) {
        if (limit > 0 && static_cast<int>(out.size()) >= limit) break;
        out.push_back(l.text);
    }
    return out;
}

namespace {
bool inTable(int row, int upCard) {
    return row >= kFirstRow && row <= kLastRow && upCard >= kFirstCol && upCard <= kLastCol;
}
}  // namespace

CellGrid tallyCells(const std::vector<CellJudgement>& judged) {
    CellGrid grid{};
    for (const CellJudgement& j : judged) {
        // Rows and up cards index the grid directly, so a judgement outside the table must be
        // skipped before the lookup.
        if (!inTable(j.row, j.upCard)) continue;
        CellTally& c = grid[j.upCard][j.row];
        ++c.decisions;
        if (!j.right) ++c.mistakes;
    }
    return grid;
}

std::vector<CellWeight> weakCellWeights(const std::vector<CellJudgement>& judged, int64_t now) {
    std::map<std::pair<int, int>, double> sums;
    for (const CellJudgement& j : judged) {
        if (j.right || !cellDealable(j.row, j.upCard)) continue;
        // A mistake from the future (a clock set back) counts as new.
        const double ageDays =
            std::max<double>(0, static_cast<double>(now - j.time) / kSecondsPerDay);
        // A new key starts at 0. Mistakes made now, 14 and 28 days ago add 1, 0.5 and 0.25, so the
        // cell weighs 1.75. The map's key order gives the order by row, then up card.
        sums[{j.row, j.upCard}] += std::exp2(-ageDays / kMistakeHalfLifeDays);
    }
    std::vector<CellWeight> weights;
    for (const auto& [cell, w] : sums) weights.push_back({cell.first, cell.second, w});
    return weights;
}

std::optional<CellWeight> pickWeakCell(const std::vector<CellWeight>& weights, double u) {
    double total = 0;
    for (const CellWeight& w : weights) total += w.weight;
    // Written as a negation so that a total that is not a number is refused as well as 0.
    if (weights.empty() || !(total > 0)) return std::nullopt;
    const double target = std::clamp(u, 0.0, 1.0) * total;
    double sum = 0;
    for (const CellWeight& w : weights) {
        sum += w.weight;
        // With weights 1 and 3, u = 0.2 gives target 0.8 and the first cell, u = 0.25 gives target
        // 1 and the second. The strict comparison also means a cell of weight 0 is not chosen.
        if (target < sum) return w;
    }
    // u close to 1 and rounding: the last cell with a weight.
    for (auto it = weights.rbegin(); it != weights.rend(); ++it)
        if (it->weight > 0) return *it;
    return std::nullopt;
}

// The tests go from the highest rows down, pairs, then soft, then hard, so each needs just a lower
// bound. Rows between the groups' dealable ranges fall through to the last test and fail it.
bool cellDealable(int row, int upCard) {
    if (!inTable(row, upCard)) return false;
    if (row >= pairRow(2)) return true;              // 2-2 .. A-A
    if (row >= softRow(13)) return true;             // A2 .. A9
    return row >= hardRow(5) && row <= hardRow(19);  // hard 5..19
}

int twoCardRow(int value1, int value2) {
    // Equal values must be tested first: two aces are a pair and not soft 22, two eights a pair
    // and not hard 16.
    if (value1 == value2) return pairRow(value1);
    if (value1 == 11 || value2 == 11) return softRow(value1 + value2);
    return hardRow(value1 + value2);
}

namespace {
// A card of `value` (2..11) in a random suit; a ten is a 10, J, Q or K.
int cardOfValue(int value, Random& rng) {
    // Suit s and rank r give id s * 13 + r, so an ace in suit 2 is 27. The suit is drawn before
    // the rank, and a ten takes a second draw; changing that changes the hands a given random
    // sequence deals.
    const int suit = rng.below(4);
    const int rank = value == 11 ? 1 : value == 10 ? 10 + rng.below(4) : value;
    return suit * 13 + rank;
}
}  // namespace

std::optional<DrillHand> handForCell(int row, int upCard, Random& rng) {
    if (!cellDealable(row, upCard)) return std::nullopt;
    int v1 = 0, v2 = 0;
    if (row >= pairRow(2)) {
        v1 = v2 = row - pairRow(0);
    } else if (row >= softRow(13)) {
        v1 = 11;
        v2 = row - softRow(0) - 11;
    } else {
        // Two different values from 2..10 adding up to the total.
        const int total = row;
        // cellDealable has limited the total to 5..19, so the list cannot be empty. For 16 it is
        // 6, 7, 9 and 10: 8 would make a pair, which belongs to another row.
        std::vector<int> firsts;
        for (int a = 2; a <= 10; ++a) {
            const int b = total - a;
            if (b >= 2 && b <= 10 && a != b) firsts.push_back(a);
        }
        v1 = firsts[rng.below(static_cast<int>(firsts.size()))];
        v2 = total - v1;
    }
    DrillHand h;
    // The three cards are drawn independently, so the same card can turn up twice in a hand.
    h.card1 = cardOfValue(v1, rng);
    h.card2 = cardOfValue(v2, rng);
    h.upCardId = cardOfValue(upCard, rng);
    return h;
}

char drillAnswerForCell(const StrategyModel& sm, const GameSettings& gs, int row, int upCard) {
    if (!inTable(row, upCard)) return 0;
    const bool pair = row >= pairRow(2);
    switch (moveFromCode(sm.playTable[upCard][row])) {
        case Move::Hit:
        case Move::Surrender:
            return 'H';
        case Move::Stand:
            return 'S';
        case Move::Split:
            return pair ? 'P' : 'H';
        case Move::Double: {
            // A pair of fives is looked up under its own row here, and doublingRuleAllows treats
            // it as hard 10.
            if (doublingRuleAllows(gs, row)) return 'D';
            return row >= softRow(18) && row <= softRow(20) ? 'S' : 'H';
        }
        case Move::None:
            break;
    }
    return 0;
}

}  // namespace korvo
