// The tutor's texts: advice, error messages and the lines of the error log.
#include "core/strategy/tutor.h"

#include <cstdio>

namespace korvo {

namespace {

// Null for Move::None or a value outside the five codes; callers must test it before building a
// string, and they return an empty text instead.
const char* moveWord(Move move) {
    switch (move) {
        case Move::Hit:
            return "HIT";
        case Move::Stand:
            return "STAND";
        case Move::Double:
            return "DOUBLE";
        case Move::Split:
            return "SPLIT";
        case Move::Surrender:
            return "SURRENDER";
        case Move::None:
            break;
    }
    return nullptr;
}

}  // namespace

std::string moveAdviceText(Move move) {
    const char* word = moveWord(move);
    return word ? std::string("You should ") + word : std::string();
}

// Spelled out in full because the past forms are irregular (STOOD, SPLIT) and cannot be built from
// moveWord.
std::string shouldHaveText(Move move) {
    switch (move) {
        case Move::Hit:
            return "Should have HIT";
        case Move::Stand:
            return "Should have STOOD";
        case Move::Double:
            return "Should have DOUBLED";
        case Move::Split:
            return "Should have SPLIT";
        case Move::Surrender:
            return "Should have SURRENDERED";
        case Move::None:
            break;
    }
    return {};
}

std::string chosenText(Move move) {
    const char* word = moveWord(move);
    return word ? std::string(" , not ") + word : std::string();
}

std::string betAdviceText(int units) {
    return "You should bet " + std::to_string(units) + (units == 1 ? " Unit" : " Units");
}

std::string bettingErrorMessage(int units) {
    // Zero takes the singular here, "0 unit", while betAdviceText gives "0 Units".
    return "Should have bet " + std::to_string(units) + (units < 2 ? " unit" : " units");
}

std::string shortDecimal(double value) {
    char buf[40];
    // %g drops trailing zeros, and 15 digits hide binary rounding noise, so 0.1 + 0.2 prints as
    // 0.3. The longest result, with sign, point and exponent, fits well inside the 40 bytes.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

// The right bet comes in units but the placed bet as an amount, so it is divided by betUnit as a
// double to keep fractions: 25 at a unit of 10 logs "2.5".
std::string bettingErrorLine(int handNumber, int units, int bet, int betUnit, int runningCount) {
    return "Hand " + std::to_string(handNumber) + ": " + bettingErrorMessage(units) + " not " +
           shortDecimal(static_cast<double>(bet) / betUnit) + ", on count of " +
           std::to_string(runningCount);
}

std::string playingErrorLine(int handNumber, Move right, Move chosen, int row, int dealerUpCard,
                             int deviationCount, int runningCount) {
    const std::string dealer = dealerUpCard == 11 ? "Ace" : std::to_string(dealerUpCard);
    std::string line = "Hand " + std::to_string(handNumber) + ": " + shouldHaveText(right) +
                       " on " + rowLabel(row) + ", with dealer showing " + dealer +
                       chosenText(chosen);
    // The limit serves only as a flag here; what gets printed is the running count. A limit of 3
    // at a running count of 5 adds " on count of 5", while 100 adds nothing.
    if (deviationCount != kNoDeviationCount) line += " on count of " + std::to_string(runningCount);
    return line;
}

}  // namespace korvo
