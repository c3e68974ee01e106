// The library's inputs: its own readers of sim.rul (settings layout) and
// simtable.sim (strategy file layout). Standard C++ only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvosim {

inline constexpr int kSeats = 3;     // seats 1..3
inline constexpr int kFirstRow = 2;  // table rows 2..39
inline constexpr int kLastRow = 39;
inline constexpr int kMaxDecks = 8;
// Trip length in rounds when the caller gives none (100 rounds an hour for
// ten hours).
inline constexpr int64_t kDefaultTripRounds = 1000;
// No valid sim.rul or simtable.sim is larger; a larger file is refused
// before it is read.
inline constexpr size_t kMaxInputBytes = 64 * 1024;

// Everything a run takes from sim.rul and simtable.sim. Per-seat arrays are
// indexed 1..3, card values 2..11, bet rows 1..10, table rows 2..39; index 0
// (and 1 for cards and rows) is unused so the indexes read like the files.
struct SimSettings {
    int32_t decks = 0;
    std::string penetration;
    int32_t shuffleType = 0, riffleSize = 0, shuffleLoops = 0, washEvery = 0;
    int32_t doubleAnyTwo = 0, doubleNineToEleven = 0, doubleTenEleven = 0;
    int32_t splitOnce = 0, splitMultiple = 0;
    int32_t doubleAfterSplit = 0, dealerHitsSoft17 = 0, insuranceOffered = 0, surrenderOffered = 0;

    std::array<int32_t, kSeats + 1> seatType{}, countBet{}, customPlay{}, betUnit{};
    std::array<double, kSeats + 1> bankroll{};
    std::array<int32_t, kSeats + 1> initialRunningCount{}, insureByCount{}, insureAtCount{};
    int32_t countValue[12][kSeats + 1]{};     // [card value][seat]
    int32_t betCountLimit[11][kSeats + 1]{};  // [bet row][seat]
    int32_t betUnits[11][kSeats + 1]{};

    std::string playTable[12][kLastRow + 1];       // [dealer card][row]
    std::string deviationTable[12][kLastRow + 1];  // empty: no deviation

    int32_t cutCard = 0;  // from the penetration, before the seat limit

    // From the optional simoptions.sim (simoptions.h).
    int64_t tripRounds = kDefaultTripRounds;  // rounds of a simulated trip; 0: none
};

// Both readers take and refuse exactly the files the program's own readers
// take and refuse: the same line and item rules (LF or CR LF line ends), the
// same bounds for every value, nothing but empty lines after the last line.

// How reading one of the library's input files went.
enum class InputRead { Absent, Read, Refused };
// Reads the whole of an input file (sim.rul, simtable.sim, simoptions.sim,
// simindex.sim) into `text`. The file is opened without blocking, so that a
// pipe in its place cannot make the run wait, and checked on the open file
// before a byte is read: anything but a regular file of at most
// kMaxInputBytes (a pipe, a device such as /dev/zero through a link, a
// folder, a larger file) is Refused. Absent when there is no such file.
InputRead readInputFile(const std::filesystem::path& file, std::string& text);

// Reads sim.rul. False when the file is missing, not a regular file, larger
// than kMaxInputBytes, short, garbled, followed by more text or holds a value
// outside its bounds; `s` is then unspecified.
bool readSimInputs(const std::filesystem::path& file, SimSettings& s);
bool readSimInputsText(std::string_view text, SimSettings& s);

// Reads simtable.sim into playTable/deviationTable; rows 2..4 become "H" and
// no deviation. False when the file is missing, too large, short, garbled or
// followed by more text. A cell that holds no move code is kept (a seat
// stands on it), as the program keeps it.
bool readSimTables(const std::filesystem::path& file, SimSettings& s);
bool readSimTablesText(std::string_view text, SimSettings& s);

// The cut card for a penetration text: (P x N / 100 rounded up) - 1, where P
// is the number formed by the text's first two characters and N = 52 x decks.
int32_t cutCardFor(int32_t decks, std::string_view penetration);

// Leading numeric text of `text` (blanks, sign, digits, decimal point and,
// with `exponent`, an exponent). False when it does not begin with a number.
bool leadingNumber(std::string_view text, double& value, bool exponent = true);

// Rounds to the nearest whole number, a half to the even one.
double roundHalfEven(double v);

}  // namespace korvosim
