// The simulator window's grid: 18 rows of 6 cells with the house rules,
// the seats' strategies and the money results of the last run, every text,
// bold cell and colour as the window shows it. The exports print from here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/statformats.h"
#include "core/settings/settings.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

struct SimCell {
    std::string text;
    // The spreadsheet export's form where it differs from the text: a plain
    // number ("1412.5" for "$1,413"), or a label that names its unit.
    std::string sheet;
    bool bold = false;
    TextColour colour = TextColour::Default;
};

struct SimGrid {
    static constexpr int kRows = 18, kCols = 6;
    // Each SimCell starts from its own initialisers; no "{}" here, which
    // crashes clang 14 (the fuzz build) when the grid is made.
    std::array<std::array<SimCell, kCols>, kRows> cells;

    const SimCell& at(int r, int c) const {
        return cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }
    SimCell& at(int r, int c) { return cells[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
    const std::string& text(int r, int c) const { return at(r, c).text; }
    const std::string& sheetText(int r, int c) const {
        const SimCell& cell = at(r, c);
        return cell.sheet.empty() ? cell.text : cell.sheet;
    }
    // Rows 5, 11 and 17: thin bands in the highlight colour, always empty.
    static constexpr bool separatorRow(int r) { return r == 5 || r == 11 || r == 17; }
};

// The grid rows of seat p's strategies and money results.
constexpr int strategyRow(int p) {
    return 7 + p;
}
constexpr int moneyRow(int p) {
    return 13 + p;
}

// Formats a starting bankroll; the window passes the system's currency
// format with no decimals.
using CurrencyFormat = std::function<std::string(double)>;

// The grid as the window opens: fixed texts and bold cells, the house rules
// (rows 0..4, the hands and time cells empty), the strategies of the seats in
// play (rows 8..10) and their starting bankrolls (rows 14..16, column 1).
SimGrid simGridLayout(const GameSettings& gs, const StrategyModel& sm,
                      const CurrencyFormat& currency = dollars);

// Row 3, column 3: the hands of the run in "#,##0".
void showRunHands(SimGrid& grid, int32_t hands);
// "Stopped after 1,234,567 hands".
std::string stoppedText(int32_t hands);
// A stopped run: row 3, column 4 says so (bold, red; the exports print it
// too); with `shown` (its results fill the grid) row 3, column 3 gives the
// hands played instead of those asked for, otherwise it is cleared.
void showRunStopped(SimGrid& grid, int32_t hands, bool shown);
// Row 4, column 3: the seconds the run took in "#,##0.0 s" ("0.4 s").
void showRunTime(SimGrid& grid, double seconds);
// Row 13 + p: ending bankroll, net won, total wagered and strategy value;
// the first, second and last red when negative, else black.
void showSeatResult(SimGrid& grid, int p, float endingBankroll, float netWon, int64_t totalWagered);

// The number of hands typed or chosen in the list: a whole number from 1 to
// 2,147,483,647, with "," allowed between digits ("100,000"). Blanks around
// it are ignored. Anything else gives nullopt.
std::optional<int32_t> parseHandsText(std::string_view text);
// "#,###": 100000 -> "100,000".
std::string handsText(int32_t hands);

}  // namespace korvo
