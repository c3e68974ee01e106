// Optimize: the shipped basic strategy adjusted to the house rules it
// depends on. Given only those rules, so the strategy model never needs the
// whole settings record.
#pragma once

#include <optional>
#include <string>

#include "core/formats/itemreader.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

// Which two-card hands may double.
enum class Doubling { AnyTwo = 0, NineToEleven = 1, TenEleven = 2 };

// The house rules the playing table depends on.
struct HouseRules {
    bool dealerHitsSoft17 = false;
    bool doubleAfterSplit = false;
    bool surrenderOffered = false;
    Doubling doubling = Doubling::AnyTwo;
};

// Whether the doubling rule lets a hand of this table row double at all.
bool doubleAllowedOnRow(const HouseRules& rules, int row);

// The house rule adjustments of Optimize on a playing table that is the
// multi-deck basic strategy for doubling on any two cards, a dealer who hits
// soft 17, no doubling after a split and no surrender (the shipped chart).
// A double the house rules forbid becomes "S" on soft 18 to 20 and "H" on
// every other hand.
void adjustForHouseRules(const HouseRules& rules, StrategyModel::Table& play);

// The tables of the shipped default.stg at `shippedDefault` into `tables`
// (only its playing and deviation tables change), the playing table adjusted
// to `rules`. A file that cannot be read changes nothing.
std::optional<FileError> optimizedTables(const std::string& shippedDefault, const HouseRules& rules,
                                         StrategyModel& tables);

}  // namespace korvo
