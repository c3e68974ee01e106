// Reading simoutput.sim, the library's results, back into the seats'
// statistics. Every number is range-checked and the file must hold exactly
// the seats in play; a missing, short or damaged file changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/tablestate.h"
#include "core/formats/itemform.h"
#include "core/settings/settings.h"

namespace korvo {

// One seat's results as the file gives them.
struct SimSeatResults {
    int seat = 0;
    int32_t handsPlayed = 0;
    std::array<int32_t, kHandStats> handStats{};
    // [r][0] hands, [r][1] dollars wagered, [r][2] dollars won, r = 0..13
    std::array<std::array<int32_t, 3>, kCountRanges> countStats{};
    float currentBankroll = 0;
    float netWon = 0;
    int32_t totalWagered = 0;
};

struct SimResults {
    std::vector<SimSeatResults> seats;  // the seats in play, in seat order
};

// Reads the file at `path` for the seats whose seatType (1..3) is not 0.
// Counters are whole numbers from 0, money sums whole numbers, all within
// the 32-bit fields of the statistics; the seat number of each "Player"
// line must be the seat in play it stands for; nothing may follow the last
// seat's money line. All or nothing: on an error `out` is unchanged.
std::optional<FileError> readSimResults(const std::string& path,
                                        const std::array<int16_t, kSeats + 1>& seatType,
                                        SimResults& out);

// Stores the results in the table's statistics (handsPlayed, handStats,
// countStats, currentBankroll, netWon, totalWagered of each seat read).
void applySimResults(const SimResults& results, TableState& t);

}  // namespace korvo
