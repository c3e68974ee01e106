// The simulation's companion file simdetail.sim: the error of each seat's
// results, worked out by the library from batch means of whole rounds, and
// each seat's bankroll over the run. The layout is in the README ("The
// simulator's error file"). This reads it with range checks and turns it
// into what the simulator window and the charts show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/tablestate.h"
#include "core/formats/itemform.h"
#include "core/simulator/simresults.h"

namespace korvo {

inline constexpr int kSimDetailVersion = 2;  // 1 lacks the risk inputs
inline constexpr int kMaxBankrollSamples = 500;
// The running counts the risk inputs are kept by; the ends stand for every
// count beyond them.
inline constexpr int kRiskCountLow = -30, kRiskCountHigh = 30;
inline constexpr int kRiskCounts = kRiskCountHigh - kRiskCountLow + 1;

// What the library gathers for the risk figures (layout 2 and later).
struct SimRiskInputs {
    std::optional<double> meanError;  // standard error of the dollars won per round
    // The flat-bet baseline: each round's result over its opening bet,
    // without insurance: mean (units per round), its standard error, SD.
    double flatMean = 0;
    std::optional<double> flatError;
    double flatSd = 0;
    // Trips of tripRounds rounds from `tripBankroll` dollars: played, broke.
    int64_t tripRounds = 0, trips = 0, tripsBroke = 0;
    double tripBankroll = 0;
    // By the running count a round started with: rounds, and the sums of a
    // round's result over its opening bet and of its square (insurance in).
    struct Count {
        int64_t rounds = 0;
        double units = 0, squares = 0;
        bool operator==(const Count&) const = default;
    };
    std::array<Count, kRiskCounts> counts{};  // [count - kRiskCountLow]
};

struct SimSeatDetail {
    int seat = 0;
    int64_t handsPlayed = 0;           // as in simoutput.sim, to pair the two files
    double value = 0;                  // dollars won / dollars wagered over the run
    std::optional<double> valueError;  // its standard error; none when not estimable
    double meanPerRound = 0;           // dollars won per round
    double sdPerRound = 0;             // standard deviation of one round's result, dollars
    // Standard error of each count range's win rate (won / wagered); none
    // where it cannot be estimated (too few batches wagered in the range).
    std::array<std::optional<double>, kCountRanges> rangeError{};
    // The bankroll after so many rounds, at up to 500 evenly spaced points
    // of the run, rounds rising.
    struct Sample {
        int64_t rounds = 0;
        double bankroll = 0;
        bool operator==(const Sample&) const = default;
    };
    std::vector<Sample> bankroll;
    std::optional<SimRiskInputs> risk;  // none from a file of layout 1
};

struct SimDetail {
    int64_t rounds = 0;       // rounds played
    int64_t batchRounds = 0;  // rounds per batch
    int32_t batches = 0;      // batches the errors come from
    int32_t workers = 0;      // layout 2: the run's workers and seed
    std::optional<uint64_t> seed;
    std::vector<SimSeatDetail> seats;  // the seats in play, in seat order

    const SimSeatDetail* seat(int p) const {
        for (const auto& s : seats)
            if (s.seat == p) return &s;
        return nullptr;
    }
};

// Reads the file at `path` for the seats in play. All or nothing: on an
// error `out` is unchanged.
std::optional<FileError> readSimDetail(const std::string& path,
                                       const std::array<int16_t, kSeats + 1>& seatType,
                                       SimDetail& out);

// Whether the detail belongs to these results: the same seats with the same
// numbers of hands.
bool detailMatches(const SimDetail& detail, const SimResults& results);

// What the simulator window shows beside its grid for one seat.
struct SeatPrecision {
    double value = 0;
    std::optional<double> error;          // one standard error of the value
    std::optional<double> low95, high95;  // value -/+ 1.96 standard errors
    double sdDollars = 0, sdUnits = 0;    // per round
    // Rounds for the expected win to equal one SD; only for a seat that wins
    // on average (for any other it means nothing).
    std::optional<double> n0;
};
SeatPrecision seatPrecision(const SimSeatDetail& d, int betUnit);

// Why a seat's N0 reads as a dash.
inline constexpr const char* kNoN0Reason =
    "N0 is the number of rounds it takes for the expected win to equal one standard deviation. "
    "A seat that does not win on average never gets there, so it has no N0.";

// The error figures of a whole run, as the panel and the exports show them.
struct RunPrecision {
    int64_t rounds = 0, batchRounds = 0;
    int32_t batches = 0;
    struct Seat {
        int seat = 0;
        SeatPrecision figures;
    };
    std::vector<Seat> seats;  // in seat order
};
// `betUnit` is indexed by seat.
RunPrecision runPrecision(const SimDetail& d, const std::array<int16_t, kSeats + 1>& betUnit);
// "100,000 rounds in 100 batches of 1,000"
std::string runPrecisionHeading(const RunPrecision& p);

// The panel's lines for one seat, e.g. (± is one standard error)
//   "Strategy value -0.52% ± 0.16%"
//   "95% interval -0.83% to -0.21%"
//   "SD per round $28.40 (2.84 units)"
//   "N0 123,456 rounds", or "N0 \xE2\x80\x94" for a seat that does not win on average
std::vector<std::string> seatPrecisionLines(const SeatPrecision& s);

// "0.00%" of a ratio, for the error figures.
std::string percentTwoDecimals(double ratio);

}  // namespace korvo
