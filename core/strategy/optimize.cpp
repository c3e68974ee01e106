#include "core/strategy/optimize.h"

#include <initializer_list>

#include "core/strategy/strategyfile.h"

namespace korvo {

bool doubleAllowedOnRow(const HouseRules& rules, int row) {
    // 5-5 totals 10, so it doubles wherever 10 does.
    const bool ten = row == hardRow(10) || row == pairRow(5);
    switch (rules.doubling) {
        case Doubling::TenEleven:
            return ten || row == hardRow(11);
        case Doubling::NineToEleven:
            return ten || row == hardRow(9) || row == hardRow(11);
        case Doubling::AnyTwo:
            break;
    }
    return true;
}

void adjustForHouseRules(const HouseRules& rules, StrategyModel::Table& play) {
    constexpr int kAce = 11;
    auto set = [&](int row, std::initializer_list<int> dealerCards, const char* move) {
        for (int c : dealerCards) play[c][row] = move;
    };
    // The shipped chart is for a dealer who hits soft 17; one who stands
    // takes away the doubles that only pay against the weaker dealer hand.
    if (!rules.dealerHitsSoft17) {
        set(hardRow(11), {kAce}, "H");
        set(softRow(18), {2}, "S");
        set(softRow(19), {6}, "S");
        set(softRow(18), {kAce}, "S");
    }
    if (rules.doubleAfterSplit) {
        set(pairRow(2), {2, 3}, "P");
        set(pairRow(3), {2, 3}, "P");
        set(pairRow(4), {5, 6}, "P");
        set(pairRow(6), {2}, "P");
    }
    if (rules.surrenderOffered) {
        set(hardRow(16), {9, 10, kAce}, "R");
        set(hardRow(15), {10}, "R");
        if (rules.dealerHitsSoft17) set(hardRow(15), {kAce}, "R");
    }
    // A double the rules forbid: double, else stand on soft 18 to 20; hit
    // every other hand.
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        if (doubleAllowedOnRow(rules, row)) continue;
        const bool standInstead = row >= softRow(18) && row <= softRow(20);
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (play[c][row] == "D") play[c][row] = standInstead ? "S" : "H";
    }
}

std::optional<FileError> optimizedTables(const std::string& shippedDefault, const HouseRules& rules,
                                         StrategyModel& tables) {
    StrategyModel fresh = tables;
    const auto result = readStrategyFile(shippedDefault, fresh);
    if (!result.ok()) return result.error;
    adjustForHouseRules(rules, fresh.playTable);
    tables.playTable = std::move(fresh.playTable);
    tables.deviationTable = std::move(fresh.deviationTable);
    return std::nullopt;
}

}  // namespace korvo
