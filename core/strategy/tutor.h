// The tutor's advice texts and the lines of the error log.
#pragma once

#include <string>

#include "core/strategy/strategymodel.h"

namespace korvo {

// "You should HIT" ...; "" for Move::None.
std::string moveAdviceText(Move move);
// "Should have HIT", "Should have STOOD" ...; "" for Move::None.
std::string shouldHaveText(Move move);
// " , not HIT" ...; "" for Move::None.
std::string chosenText(Move move);
// "You should bet 1 Unit", "You should bet 3 Units".
std::string betAdviceText(int units);
// "Should have bet 1 unit", "Should have bet 3 units".
std::string bettingErrorMessage(int units);
// A number as the log writes it: up to 15 significant digits, no trailing
// zeros ("2", "2.5", "0.4", "3.33333333333333").
std::string shortDecimal(double value);
// "Hand 12: Should have bet 3 units not 1, on count of 4".
std::string bettingErrorLine(int handNumber, int units, int bet, int betUnit, int runningCount);
// "Hand 7: Should have STOOD on 16, with dealer showing 10 , not HIT on count
// of 2"; the count only when a deviation was looked at.
std::string playingErrorLine(int handNumber, Move right, Move chosen, int row, int dealerUpCard,
                             int deviationCount, int runningCount);

}  // namespace korvo
