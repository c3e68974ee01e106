// The settings record and the settings file bj.rul (also written as sim.rul
// for the simulation library): 50 lines of items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/itemform.h"
#include "core/formats/itemreader.h"
#include "core/strategy/optimize.h"
#include "core/strategy/strategyfile.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

// House rules, seats, play options and delays. Per-seat arrays are indexed
// by seat 1..3 (index 0 unused).
struct GameSettings {
    int16_t decks = 1;
    std::string penetration = "50%";
    int32_t shuffleType = 0;  // 1 casino, 0 random
    int32_t riffleSize = 0;
    int32_t shuffleLoops = 0;
    int32_t washEvery = 0;
    // Stored as three 0/1 flags, exactly one of them set.
    Doubling doubling = Doubling::AnyTwo;
    bool splitOnce = false;
    bool splitMultiple = false;
    bool doubleAfterSplit = false;
    bool dealerHitsSoft17 = false;
    bool insuranceOffered = false;
    bool surrenderOffered = false;
    std::array<int16_t, kSeats + 1> seatType{};  // 0 None, 1 Human, 2 Computer
    std::array<bool, kSeats + 1> countBet{};     // by count, else flat
    std::array<bool, kSeats + 1> customPlay{};   // with deviations, else basic
    std::array<float, kSeats + 1> bankroll{};
    std::array<int16_t, kSeats + 1> betUnit{};
    bool casinoSounds = true;
    bool actionSounds = true;
    bool peekDevice = true;
    bool recordErrors = true;
    bool bettingTutor = true;
    bool playingTutor = true;
    bool handsDown = true;
    float delayShuffle = 0;
    float delayDeal = 0;
    float delayPlay = 0;
    float delayCollect = 0;
    std::string strategyFile = "default.stg";
    bool displayCount = true;  // not stored; on after every start
    std::string settingsPath;  // the file saveSettings writes

    bool operator==(const GameSettings&) const = default;
};

// The rules Optimize adjusts the playing table to.
HouseRules houseRules(const GameSettings& gs);

// Whether the doubling rule lets a hand played on table row `row` double,
// as the move decision tests it: the restricted rules test the row, so soft
// and pair rows never double under them, but a pair of fives is a hard 10.
bool doublingRuleAllows(const GameSettings& gs, int row);

enum SeatType : int16_t { kSeatNone = 0, kSeatHuman = 1, kSeatComputer = 2 };

// The casino shuffle's numbers, bounded to what a real shuffle uses (a huge
// loop count would hold the table at every shuffle). The reader refuses a
// value above its bound; a riffle size below 1 is read as 1 and a loop count
// below 0 as 0, the values the shuffle uses for them. The rules dialog offers
// the same ranges. The wash counter counts to 32767.
inline constexpr int32_t kRiffleSizeMin = 1;
inline constexpr int32_t kRiffleSizeMax = 52;
inline constexpr int32_t kShuffleLoopsMin = 0;
inline constexpr int32_t kShuffleLoopsMax = 20;
inline constexpr int32_t kWashEveryMin = 0;
inline constexpr int32_t kWashEveryMax = 32767;

constexpr const char* kSettingsFile = "bj.rul";
// The simulation library's files in the data folder: the settings and the
// table it runs, its results and error detail, and what a run takes beside
// sim.rul, whose 50 lines stay as they are (the simulated trips' length, and
// for the command line a seed and workers).
constexpr const char* kSimSettingsFile = "sim.rul";
inline constexpr const char* kSimTableFile = "simtable.sim";
inline constexpr const char* kSimResultsFile = "simoutput.sim";
inline constexpr const char* kSimDetailFile = "simdetail.sim";
inline constexpr const char* kSimOptionsFile = "simoptions.sim";

extern const char* const kRulesHeader;  // line 1
extern const char* const kCountHeader;  // line 25
extern const char* const kBetHeader;    // line 38

// The values the settings dialogs show before any file is read: one deck,
// 50%, doubling on any two cards, every option on, delays 0, seat 1 a human
// with $1000 and $25 units, the other seats empty, no counting or betting
// strategy, "default.stg". Used when bj.rul is missing or damaged.
void designDefaults(GameSettings& gs, StrategyModel& sm);

// The 50 lines of the settings file for these values.
std::string settingsFileText(const GameSettings& gs, const StrategyModel& sm);

// Reads the 50 lines at `path` into `gs` and the per-seat values of `sm`;
// only blank lines may follow them. All or nothing: on an error nothing
// changes. A strategyFile item that is not a bare ".stg" name becomes
// "default.stg", and `warning` says so.
std::optional<FileError> readSettingsFile(const std::string& path, GameSettings& gs,
                                          StrategyModel& sm, std::string* warning = nullptr);
// The same from a reader already opened (or given its text).
std::optional<FileError> readSettings(ItemReader& in, GameSettings& gs, StrategyModel& sm,
                                      std::string* warning = nullptr);

// Why these values cannot be stored in the settings file (a name holding a
// double quote or a control character), or nothing.
std::optional<std::string> settingsNotStorable(const GameSettings& gs, const StrategyModel& sm);

// Writes the 50 lines to `path` atomically. A name holding a double quote or
// a control character cannot be stored and is refused before anything is
// written.
std::optional<FileError> writeSettingsFile(const std::string& path, const GameSettings& gs,
                                           const StrategyModel& sm);

// What loadSettings found; `problems` holds one message per file that could
// not be used, `warnings` things that were read but look wrong.
struct LoadReport {
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
    bool clean() const { return problems.empty() && warnings.empty(); }
};

// Start-up: reads bj.rul from the current folder and then the strategy file it
// names. A missing or damaged bj.rul gives the design values; a missing or
// damaged strategy file gives the tables of `fallbackStrategy` (the shipped
// default.stg). Damaged files stay on disk untouched; messages name them by
// their full paths. Sets settingsPath to the absolute path of bj.rul and
// displayCount to 1.
LoadReport loadSettings(GameSettings& gs, StrategyModel& sm, const std::string& fallbackStrategy);

// Writes the settings to settingsPath and the tables to strategyFile in the
// current folder as one save: both files are written in full before either
// replaces its old file, so a failure leaves both as they were. The strategy
// file replaces its old file first and the settings last, so at every moment
// the settings on the disk name a whole strategy file. Returns the failure.
std::optional<FileError> saveSettings(const GameSettings& gs, const StrategyModel& sm);

}  // namespace korvo
