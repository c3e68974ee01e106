// The program's own preferences, which bj.rul does not hold: kept with
// QSettings in an ini file in the data folder (the current directory while
// the program runs).
#pragma once

namespace korvo::preferences {

// "Show Hand Totals": the total of the hand being played beside its cards.
bool showHandTotals();
void setShowHandTotals(bool on);

}  // namespace korvo::preferences
