// Window preferences the game's own files do not hold (never bj.rul, whose
// lines the simulation library also reads): an INI file of QSettings in the
// data folder.
#pragma once

#include <QString>

namespace korvo::preferences {

// Keys.
inline constexpr const char* kKeepPracticeRecord = "progress/keepRecord";  // on by default
inline constexpr const char* kCheckMyCount = "countingDrill/checkMyCount";
inline constexpr const char* kStopEachDeck = "countingDrill/stopEachDeck";
inline constexpr const char* kWeakHands = "playingDrill/weakHands";
inline constexpr const char* kWeakCellsLastN = "progress/weakCellsLastN";

bool flag(const char* key, bool fallback);
void setFlag(const char* key, bool on);
int number(const char* key, int fallback);
void setNumber(const char* key, int value);

// The file: "preferences.ini" in the data folder.
QString file();

}  // namespace korvo::preferences
