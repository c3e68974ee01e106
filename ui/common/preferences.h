// The program's own preferences, which the game's files do not hold (never
// bj.rul, whose lines the simulation library also reads): an INI file of
// QSettings in the data folder.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>

#include "core/simulator/simrisk.h"

namespace korvo::preferences {

// Keys.
inline constexpr const char* kShowHandTotals = "table/showHandTotals";     // on by default
inline constexpr const char* kKeepPracticeRecord = "progress/keepRecord";  // on by default
inline constexpr const char* kCheckMyCount = "countingDrill/checkMyCount";
inline constexpr const char* kStopEachDeck = "countingDrill/stopEachDeck";
inline constexpr const char* kWeakHands = "playingDrill/weakHands";
inline constexpr const char* kWeakCellsLastN = "progress/weakCellsLastN";

bool flag(const char* key, bool fallback);
void setFlag(const char* key, bool on);
int number(const char* key, int fallback);
void setNumber(const char* key, int value);

// "Show Hand Totals": the total of the hand being played beside its cards.
inline bool showHandTotals() {
    return flag(kShowHandTotals, true);
}
inline void setShowHandTotals(bool on) {
    setFlag(kShowHandTotals, on);
}

// The file: "korvoplay.ini" in the data folder (the current folder while
// the program runs).
QString file();

// With no data folder the preferences are kept in memory for this run and
// no file is read or written anywhere (the current folder is then the
// shipped one, which is never written). Start-up decides; off by default.
void keepInMemory(bool on);

// Where the player left the window named `window` (its frame's top left
// corner); nothing when it was never moved away or the value is damaged.
std::optional<QPoint> windowPosition(const QString& window);
void setWindowPosition(const QString& window, QPoint at);

// The simulator window's settings for the risk figures: rounds per hour,
// trip hours and target risk (values out of range read as the nearest
// allowed one).
RiskSettings simulatorRiskSettings();
void setSimulatorRiskSettings(const RiskSettings& s);

}  // namespace korvo::preferences
