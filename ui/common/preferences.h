// The program's own preferences, which bj.rul does not hold: kept with
// QSettings in an ini file in the data folder (the current directory while
// the program runs).
#pragma once

#include <QPoint>
#include <QString>
#include <optional>

namespace korvo::preferences {

// "Show Hand Totals": the total of the hand being played beside its cards.
bool showHandTotals();
void setShowHandTotals(bool on);

// Where the player left the window named `window` (its frame's top left
// corner); nothing when it was never moved away or the value is damaged.
std::optional<QPoint> windowPosition(const QString& window);
void setWindowPosition(const QString& window, QPoint at);

}  // namespace korvo::preferences
