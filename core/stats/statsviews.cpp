/*
 * Turns the table's counters into the texts and colours of the statistics views. Each view starts
 * from its design texts and overwrites them only for a valid seat, so a bad seat number shows
 * those defaults instead of indexing outside the arrays. The count view's total takes its money
 * from seatNetWon, which picks the bankroll or the stored result by table mode.
 */
#include "core/stats/statsviews.h"

#include <utility>

namespace korvo {

// The order must follow the range index of countStats, as a label carries no other link to its
// row.
const std::array<const char*, kCountRanges> kCountRangeLabels = {
    "<=-10", "<=- 8", "<=- 6", "<=- 4", "<=- 2", "<=  0", "<=+1",
    "<=+2",  "<=+3",  "<=+4",  "<=+6",  "<=+8",  "<=+10", ">  +10"};

namespace {

bool validSeat(int p) {
    return p >= 1 && p <= kSeats;
}

ColouredText lossColoured(const std::string& text, bool loss) {
    return {text, loss ? TextColour::Red : TextColour::Black};
}

}  // namespace

// Falls back to seat 1 when no seat is in play, so the result is always a valid seat number.
int firstSeatInPlay(const GameSettings& gs) {
    for (int p = 1; p <= kSeats; ++p)
        if (gs.seatType[p] != kSeatNone) return p;
    return 1;
}

// ---- Hand statistics ---------------------------------------------------------

HandStatsView handStatsDesignTexts() {
    HandStatsView v;
    v.caption = "Hand Statistics";
    v.number.fill("0");
    v.percent.fill("100%");
    return v;
}

HandStatsView handStatsFor(const TableState& t, int p) {
    HandStatsView v = handStatsDesignTexts();
    if (!validSeat(p)) return v;
    v.caption = "Hand Statistics    Player:" + std::to_string(p);
    const int64_t played = t.handsPlayed[p];
    // Won and lost insurance together are the base for the percentages of those two rows. The cast
    // makes the sum 64 bits wide.
    const int64_t insured =
        static_cast<int64_t>(t.handStats[kInsuranceWon][p]) + t.handStats[kInsuranceLost][p];
    for (int i = 0; i < kHandRows; ++i) {
        const int k = kHandRowSpecs[static_cast<size_t>(i)].counter;
        // A negative counter marks the total row and must be caught before it is used as an index
        // into handStats.
        if (k < 0) {  // "Total Hands"
            v.number[i] = plainNumber(played);
            v.percent[i] = "100%";
            continue;
        }
        const int64_t n = t.handStats[k][p];
        v.number[i] = plainNumber(n);
        // With 3 insurance bets won and 7 lost, the shares are taken of 10, not of the hands
        // played. Testing n for 0 also keeps `insured` from being 0 in the division, since n is
        // part of it.
        if (k == kInsuranceWon || k == kInsuranceLost)
            v.percent[i] = n == 0 ? "0%" : floorPercent(n, insured);
        else
            v.percent[i] = played == 0 ? "0%" : floorPercent(n, played);
    }
    return v;
}

// ---- Count statistics --------------------------------------------------------

CountStatsView countStatsDesignTexts() {
    CountStatsView v;
    const CountRowView zero{"0", "$0", {"$0", TextColour::Black}, {"0%", TextColour::Black}};
    v.rows.fill(zero);
    v.total = zero;
    return v;
}

// With a base of 1,000 and a bankroll of 1,150 the result is 150; adding 500 to both leaves it at
// 150.
float seatNetWon(const TableState& t, int p) {
    // A game's result lives in the bankroll. After Reset (tableMode Idle) the
    // game's figures stay on the table, so its total must still follow the
    // bankroll; the stored netWon would read $0 beside the ranges' losses.
    const bool gameFigures =
        t.tableMode == kModeGame || (t.tableMode == kModeIdle && t.handsPlayed[p] > 0);
    // The base, not the bankroll setting: a bankroll set in the players
    // dialog during the game moves both, and the results so far stay.
    return gameFigures ? t.currentBankroll[p] - t.resultBase[p] : t.netWon[p];
}

// Stores the seat's result in the table before building the view. as_const selects the const
// overload below; without it this function would call itself without end. The second seatNetWon
// call there gives the same result, as the stored value is either not used or returned unchanged.
CountStatsView countStatsFor(TableState& t, const GameSettings& gs, int p) {
    if (validSeat(p)) t.netWon[p] = seatNetWon(t, p);
    return countStatsFor(std::as_const(t), gs, p);
}

CountStatsView countStatsFor(const TableState& t, [[maybe_unused]] const GameSettings& gs, int p) {
    CountStatsView v = countStatsDesignTexts();
    if (!validSeat(p)) return v;
    for (int r = 0; r < kCountRanges; ++r) {
        const int64_t hands = t.countStats[1][r][p];
        const int64_t wagered = t.countStats[2][r][p];
        const int64_t won = t.countStats[3][r][p];
        CountRowView& row = v.rows[static_cast<size_t>(r)];
        row.hands = plainNumber(hands);
        row.wagered = dollars(static_cast<double>(wagered));
        row.won = lossColoured(dollars(static_cast<double>(won)), won < 0);
        // The colour follows the money won, not the percent text, so a loss too small to show in
        // the percentage is still red.
        if (wagered != 0)
            row.percent = lossColoured(
                percentWhole(static_cast<double>(won) / static_cast<double>(wagered)), won < 0);
        else
            row.percent = {"0%", TextColour::Black};
    }
    // The totals come from the seat's own counters, not from adding up the rows above.
    const double net = seatNetWon(t, p);
    v.total.hands = plainNumber(t.handsPlayed[p]);
    v.total.wagered = dollars(static_cast<double>(t.totalWagered[p]));
    v.total.won = lossColoured(dollars(net), net < 0);
    // Sets the colour for good; the line below replaces only the text, and only when there is a
    // wager to divide by.
    v.total.percent = lossColoured("0%", net < 0);
    if (t.totalWagered[p] != 0)
        v.total.percent.text = percentOneDecimal(net / static_cast<double>(t.totalWagered[p]));
    return v;
}

// ---- Betting and playing errors ----------------------------------------------

ErrorStatsView errorStatsDesignTexts() {
    return {"0", "0%", "0", "0%", ""};
}

ErrorStatsView errorStatsFor(const TableState& t, int p) {
    ErrorStatsView v = errorStatsDesignTexts();
    if (!validSeat(p)) return v;
    v.bettingTotal = plainNumber(t.bettingErrors[p]);
    v.playingTotal = plainNumber(t.playingErrors[p]);
    // Before the first hand the percentages keep their design text of 0%, which avoids dividing by
    // zero.
    if (t.handsPlayed[p] != 0) {
        v.bettingPercent = floorPercent(t.bettingErrors[p], t.handsPlayed[p]);
        v.playingPercent = floorPercent(t.playingErrors[p], t.handsPlayed[p]);
    }
    v.log = t.errorLog[p];
    return v;
}

}  // namespace korvo
