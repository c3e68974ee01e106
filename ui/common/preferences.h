// The program's own preferences, which bj.rul does not hold: kept with
// QSettings in an ini file in the data folder (the current directory while
// the program runs).
#pragma once

#include "simulator/simrisk.h"

namespace korvo::preferences {

// "Show Hand Totals": the total of the hand being played beside its cards.
bool showHandTotals();
void setShowHandTotals(bool on);

// The simulator window's settings for the risk figures: rounds per hour,
// trip hours and target risk (values out of range read as the nearest
// allowed one).
RiskSettings simulatorRiskSettings();
void setSimulatorRiskSettings(const RiskSettings& s);

}  // namespace korvo::preferences
