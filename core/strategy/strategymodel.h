// How each seat counts, bets and insures, and the table-wide playing table
// with its count deviations.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/strategy/seats.h"

namespace korvo {

constexpr int kBetRows = 10;
constexpr int kFirstRow = 2, kLastRow = 39;  // table rows
constexpr int kFirstCol = 2, kLastCol = 11;  // dealer up card value, 11 = ace
constexpr int kFirstStoredRow = 5;           // rows 2..4 are never stored

// Move codes of the playing table, the deviations and the error records.
enum class Move : char {
    None = 0,  // a cell that holds no move code
    Hit = 'H',
    Stand = 'S',
    Double = 'D',
    Split = 'P',
    Surrender = 'R',
};

// The move a cell's text names; Move::None for anything but the five codes.
Move moveFromCode(std::string_view cell);

// The deviation limit recorded when a cell has no deviation.
constexpr int kNoDeviationCount = 100;

// A deviation text read by character position: the move, ">=" or "<=", and
// the count limit. `active` is false for an empty text or another comparison.
struct Deviation {
    bool active = false;
    Move move = Move::None;
    bool atOrAbove = true;  // ">=" when true, "<=" when false
    int limit = 0;

    // Whether the deviation applies at this running count.
    bool appliesAt(int runningCount) const {
        return active && (atOrAbove ? runningCount >= limit : runningCount <= limit);
    }
};
Deviation parseDeviation(std::string_view text);

// Row label of a table row: "5".."21", "A2".."A9", "2-2".."A-A"; rows 2..4
// read "2", "3", "4".
std::string rowLabel(int row);
// Column label of a dealer card: "2".."10", "A".
std::string columnLabel(int col);

// Table rows for the hands that use them.
constexpr int hardRow(int total) {
    return total;
}  // hard 5..21
constexpr int softRow(int softTotal) {
    return softTotal + 9;
}  // soft 13..20
constexpr int pairRow(int cardValue) {
    return cardValue + 28;
}  // 2-2 .. A-A

// Per-seat values are indexed by seat 1..3 (index 0 unused); bet rows 1..10;
// count values by card value 2..11. The tables are [column][row].
struct StrategyModel {
    std::array<std::string, kSeats + 1> countName{};
    std::array<std::array<int16_t, kSeats + 1>, 12> countValue{};  // [c][p]
    std::array<int16_t, kSeats + 1> initialRunningCount{};
    std::array<std::string, kSeats + 1> betName{};
    std::array<std::array<int16_t, kSeats + 1>, kBetRows + 1> betCountLimit{};  // [i][p]
    std::array<std::array<int16_t, kSeats + 1>, kBetRows + 1> betUnits{};       // [i][p]
    std::array<int16_t, kSeats + 1> insureByCount{};
    std::array<int16_t, kSeats + 1> insureAtCount{};

    using Table = std::array<std::array<std::string, kLastRow + 1>, kLastCol + 1>;
    Table playTable{};       // [c][r]
    Table deviationTable{};  // [c][r]

    bool operator==(const StrategyModel&) const = default;
};

}  // namespace korvo
