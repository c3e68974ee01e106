/*
 * Fills the simulator's grid in two stages. simGridLayout makes a new grid with the labels, the
 * table rules and each seat's settings; the show functions then overwrite single cells with what a
 * run produced, so they need a grid already laid out. Many cells carry two forms, `text` for
 * display and `sheet` for a plain number or a label with its unit, and a change to one usually
 * needs the other. parseHandsText and handsText convert the number of hands between typed text and
 * a count.
 */
#include "core/simulator/simgrid.h"

#include <cmath>
#include <limits>

namespace korvo {

namespace {

const char* yesNo(int16_t flag) {
    return flag != 0 ? "Yes" : "No";
}

std::string doublingRule(const GameSettings& gs) {
    if (gs.doubling == Doubling::AnyTwo) return "DA2";
    if (gs.doubling == Doubling::NineToEleven) return "D9";
    return "D10";
}

void setRow(SimGrid& g, int r, std::initializer_list<const char*> texts) {
    int c = 0;
    // Fills from column 0 and sets only `text`, so bold set earlier survives and columns beyond
    // the list are untouched. The list must not be longer than the grid is wide.
    for (const char* t : texts) g.at(r, c++).text = t;
}

// Money for the spreadsheet: dollars and cents as a plain number.
std::string sheetMoney(double v) {
    return decimalNumber(v, 2);
}

// "75%" -> "75"; nullopt when the text is not a number and a percent sign.
std::optional<std::string> percentNumber(const std::string& text) {
    // A lone "%" is too short and is refused, so the digits are never empty.
    if (text.size() < 2 || text.back() != '%') return std::nullopt;
    const std::string digits = text.substr(0, text.size() - 1);
    for (const char c : digits)
        if ((c < '0' || c > '9') && c != '.') return std::nullopt;
    return digits;
}

TextColour lossColour(double v) {
    // Zero counts as no loss and stays black.
    return v < 0 ? TextColour::Red : TextColour::Black;
}

}  // namespace

SimGrid simGridLayout(const GameSettings& gs, const StrategyModel& sm,
                      const CurrencyFormat& currency) {
    SimGrid g;
    for (int r = 0; r < SimGrid::kRows; ++r) g.at(r, 0).bold = true;
    // Both tables have headings of two rows, 6 with 7 and 12 with 13.
    for (int r : {6, 7, 12, 13})
        for (int c = 0; c < SimGrid::kCols; ++c) g.at(r, c).bold = true;
    for (int r = 0; r <= 4; ++r) g.at(r, 2).bold = true;

    setRow(g, 0, {"Double:", "", "Decks:"});
    setRow(g, 1, {"DAS:", "", "Penetrate:"});
    setRow(g, 2, {"Dealer:", "", "Shuffle:"});
    setRow(g, 3, {"Surrender:", "", "Hands:"});
    setRow(g, 4, {"Insurance:", "", "Sim Time:"});
    setRow(g, 6, {"", "Counting", "Playing", "Betting", "Betting", ""});
    setRow(g, 7, {"Player", "Strategy", "System", "Strategy", "Unit", "Insurance"});
    setRow(g, 12, {"", "Starting", "Ending", "Total", "Total", "Strategy"});
    setRow(g, 13, {"Player", "Bankroll", "Bankroll", "Won", "Wagered", "Value"});
    // The spreadsheet holds plain numbers: its labels carry the units.
    g.at(1, 2).sheet = "Penetrate (%):";
    g.at(4, 2).sheet = "Sim Time (s):";
    g.at(7, 4).sheet = "Unit ($)";
    // Built from the text that setRow has just placed, so it must come after it: "Won" becomes
    // "Won ($)".
    for (int c = 1; c <= 4; ++c) g.at(13, c).sheet = g.text(13, c) + " ($)";
    g.at(13, 5).sheet = "Value (%)";

    g.at(0, 1).text = doublingRule(gs);
    g.at(0, 3).text = std::to_string(gs.decks);
    g.at(1, 1).text = yesNo(gs.doubleAfterSplit);
    g.at(1, 3).text = gs.penetration;
    // "75%" gives the sheet a plain 75; for other text no separate sheet form is set.
    if (const auto pct = percentNumber(gs.penetration)) g.at(1, 3).sheet = *pct;
    g.at(2, 1).text = gs.dealerHitsSoft17 ? "H17" : "S17";
    g.at(2, 3).text = gs.shuffleType != 0 ? "Casino" : "Random";
    g.at(3, 1).text = yesNo(gs.surrenderOffered);
    g.at(4, 1).text = yesNo(gs.insuranceOffered);

    for (int p = 1; p <= kSeats; ++p) {
        const int sr = strategyRow(p), mr = moneyRow(p);
        // Numbered before the test for an empty seat, so every seat keeps its number in both
        // tables even when the rest of its row is blank.
        g.at(sr, 0).text = g.at(mr, 0).text = std::to_string(p);
        if (gs.seatType[p] == kSeatNone) continue;
        g.at(sr, 1).text = sm.countName[p];
        g.at(sr, 2).text = gs.customPlay[p] ? "Custom" : "Basic";
        g.at(sr, 3).text = sm.betName[p];
        g.at(sr, 4).text = "$" + std::to_string(gs.betUnit[p]);
        g.at(sr, 4).sheet = std::to_string(gs.betUnit[p]);
        g.at(sr, 5).text =
            sm.insureByCount[p] == 1 ? "Yes: " + std::to_string(sm.insureAtCount[p]) : "No";
        g.at(mr, 1).text = currency(gs.bankroll[p]);
        g.at(mr, 1).sheet = sheetMoney(gs.bankroll[p]);
    }
    return g;
}

void showRunHands(SimGrid& grid, int32_t hands) {
    grid.at(3, 3).text = groupedNumber(hands);
    grid.at(3, 3).sheet = std::to_string(hands);
}

std::string stoppedText(int32_t hands) {
    return "Stopped after " + groupedNumber(hands) + (hands == 1 ? " hand" : " hands");
}

void showRunStopped(SimGrid& grid, int32_t hands, bool shown) {
    // When the count is not to be shown the whole cell is cleared, so no number from before
    // remains beside the notice.
    if (shown)
        showRunHands(grid, hands);
    else
        grid.at(3, 3) = {};
    // Replaces the entire cell: no sheet form, bold, red. In the printed report this cell starts
    // the third pair of its row.
    grid.at(3, 4) = {stoppedText(hands), "", true, TextColour::Red};
}

void showRunTime(SimGrid& grid, double seconds) {
    grid.at(4, 3).text = groupedOneDecimal(seconds) + " s";
    // Rounded to tenths before formatting: 12.34 becomes 123.4, then 123, then 12.3.
    grid.at(4, 3).sheet = decimalNumber(std::round(seconds * 10.0) / 10.0, 1);
}

void showSeatResult(SimGrid& grid, int p, float endingBankroll, float netWon,
                    int64_t totalWagered) {
    const int r = moneyRow(p);
    // Whole cells are assigned here, so text, sheet form and colour from an earlier run are all
    // replaced together.
    grid.at(r, 2) = {dollars(endingBankroll), sheetMoney(endingBankroll), false,
                     lossColour(endingBankroll)};
    grid.at(r, 3) = {dollars(netWon), sheetMoney(netWon), false, lossColour(netWon)};
    grid.at(r, 4) = {dollars(static_cast<double>(totalWagered)), std::to_string(totalWagered),
                     false, TextColour::Default};
    // A run whose hands all pushed wagered nothing: its value reads 0.0%.
    const double value =
        totalWagered != 0 ? static_cast<double>(netWon) / static_cast<double>(totalWagered) : 0.0;
    // A net loss of 26 on 5,000 wagered is -0.0052; the sheet gets -0.52 with up to four decimals,
    // under a label that already names the percent.
    grid.at(r, 5) = {percentOneDecimal(value), decimalNumber(value * 100.0, 4), false,
                     lossColour(value)};
}

std::optional<int32_t> parseHandsText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // Wider than the result on purpose: v is at most 2,147,483,647 before each step, so
    // multiplying by 10 and adding a digit cannot overflow 64 bits before the limit test.
    int64_t v = 0;
    bool lastWasDigit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            if (v > std::numeric_limits<int32_t>::max()) return std::nullopt;
            lastWasDigit = true;
        } else if (c == ',' && lastWasDigit) {
            // A comma must follow a digit, which refuses ",5" and "1,,000". The groups need not be
            // of three: "1,00" reads as 100.
            lastWasDigit = false;
        } else {
            return std::nullopt;
        }
    }
    // Refuses a trailing comma and zero, so a returned count is at least 1.
    if (!lastWasDigit || v < 1) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string handsText(int32_t hands) {
    return groupedNumber(hands);
}

}  // namespace korvo
