// What the hand, count and error statistics windows show for a seat: every
// text and colour worked out from the table's statistics, so the windows
// only put them into their labels.
#pragma once

#include <array>
#include <string>

#include "core/engine/tablestate.h"
#include "core/formats/statformats.h"
#include "core/settings/settings.h"

namespace korvo {

// The seat a statistics window opens on: the first seat in play, else seat 1.
int firstSeatInPlay(const GameSettings& gs);

// ---- Hand statistics ---------------------------------------------------------

// The rows of the hand statistics window, top to bottom.
inline constexpr int kHandRows = 12;
struct HandRowSpec {
    const char* label;
    int counter;    // handStats index; -1 for the total row
    bool indented;  // a kind of the row above it ("Single", "BlackJack" ...)
};
inline constexpr std::array<HandRowSpec, kHandRows> kHandRowSpecs{{
    {"Hands Won", kWon, false},
    {"Single", kWonSingle, true},
    {"BlackJack", kWonBlackjack, true},
    {"Double Down", kWonDouble, true},
    {"Hands Lost", kLost, false},
    {"Surrender", kLostSurrender, true},
    {"Single", kLostSingle, true},
    {"Double Down", kLostDouble, true},
    {"Hands Pushed", kPushed, false},
    {"Total Hands", -1, false},
    {"Insurance Won", kInsuranceWon, false},
    {"Insurance Lost", kInsuranceLost, false},
}};
// The groups the window puts on grey bands: first row and number of rows.
inline constexpr std::array<std::array<int, 2>, 5> kHandGroups{
    {{0, 4}, {4, 4}, {8, 1}, {9, 1}, {10, 2}}};

struct HandStatsView {
    std::string caption;
    std::array<std::string, kHandRows> number;
    std::array<std::string, kHandRows> percent;
};

// Before a player button is pressed: "0" and "100%" everywhere.
HandStatsView handStatsDesignTexts();
// Player button p (1..3).
HandStatsView handStatsFor(const TableState& t, int p);

// ---- Count statistics --------------------------------------------------------

// Range labels of rows 0..13.
extern const std::array<const char*, kCountRanges> kCountRangeLabels;

struct CountRowView {
    std::string hands;
    std::string wagered;
    ColouredText won;
    ColouredText percent;
};
struct CountStatsView {
    std::array<CountRowView, kCountRanges> rows;
    CountRowView total;
};

CountStatsView countStatsDesignTexts();
// The seat's net result: during a table game, and after Reset ended one
// (tableMode Idle with hands played), its bankroll less its resultBase, so
// the total follows the game; otherwise the stored netWon (a simulation's
// result).
float seatNetWon(const TableState& t, int p);
// Player button p, with the total row's result from seatNetWon. The second
// form also stores that result as the seat's netWon.
CountStatsView countStatsFor(const TableState& t, const GameSettings& gs, int p);
CountStatsView countStatsFor(TableState& t, const GameSettings& gs, int p);

// ---- Betting and playing errors ----------------------------------------------

struct ErrorStatsView {
    std::string bettingTotal, bettingPercent, playingTotal, playingPercent;
    std::string log;  // errorLog: lines each begun with "\r\n"
};

ErrorStatsView errorStatsDesignTexts();
ErrorStatsView errorStatsFor(const TableState& t, int p);

}  // namespace korvo
