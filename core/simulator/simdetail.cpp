#include "simulator/simdetail.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "simulator/itemlines.h"
#include "stats/statformats.h"

namespace korvo {

namespace {

constexpr double kHuge = 1e300;
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Big = int64_t{1} << 53;  // still exact in a double
// Standard errors are written as -1 where they cannot be estimated.
std::optional<double> errorItem(ItemLines& in, size_t i) {
    const double v = in.decimal(i, -1, kHuge);
    if (in.failed()) return std::nullopt;
    if (v == -1) return std::nullopt;
    if (v < 0) {
        in.fail("a standard error below zero");
        return std::nullopt;
    }
    return v;
}

// Two decimals with a point whatever the locale: 28.40.
std::string twoDecimals(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::isfinite(v) ? v : 0.0,
                                 std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

}  // namespace

std::optional<FileError> readSimDetail(const std::string& path,
                                       const std::array<int16_t, kSeats + 1>& seatType,
                                       SimDetail& out) {
    SimDetail d;
    for (int p = 1; p <= kSeats; ++p)
        if (seatType[p] != 0) {
            SimSeatDetail s;
            s.seat = p;
            d.seats.push_back(s);
        }
    ItemLines in(path);
    if (in.next(2) && in.label(0, "Simulation detail") &&
        in.whole(1, 0, kInt32Max) != kSimDetailVersion && !in.failed())
        in.fail("a layout this program does not know");
    if (in.next(6) && in.label(0, "Rounds") && in.label(2, "Batch rounds") &&
        in.label(4, "Batches")) {
        d.rounds = in.whole(1, 0, kInt64Big);
        d.batchRounds = in.whole(3, 1, kInt64Big);
        d.batches = static_cast<int32_t>(in.whole(5, 0, kInt32Max));
    }
    for (SimSeatDetail& s : d.seats) {
        if (in.next(4) && in.label(0, "Seat") && in.label(2, "Hands")) {
            if (in.whole(1, 1, kSeats) != s.seat && !in.failed())
                in.fail("the detail is for another seat than seat " + std::to_string(s.seat));
            s.handsPlayed = static_cast<int32_t>(in.whole(3, 0, kInt32Max));
        }
        if (in.next(3) && in.label(0, "Value")) {
            s.value = in.decimal(1, -kHuge, kHuge);
            s.valueError = errorItem(in, 2);
        }
        if (in.next(3) && in.label(0, "Round")) {
            s.meanPerRound = in.decimal(1, -kHuge, kHuge);
            s.sdPerRound = in.decimal(2, 0, kHuge);
        }
        for (int r = 0; r < kCountRanges; ++r) {
            if (in.next(3) && in.label(0, "Range") && in.whole(1, 0, kCountRanges - 1) != r &&
                !in.failed())
                in.fail("the count ranges are out of order");
            s.rangeError[static_cast<size_t>(r)] = errorItem(in, 2);
        }
        if (in.next(2, true) && in.label(0, "Bankroll")) {
            const auto n = static_cast<size_t>(in.whole(1, 0, kMaxBankrollSamples));
            if (!in.failed() && in.items() != 2 + 2 * n)
                in.fail("the bankroll line should hold " + std::to_string(n) +
                        " pairs of rounds and bankroll");
            int64_t last = 0;
            for (size_t i = 0; i < n && !in.failed(); ++i) {
                SimSeatDetail::Sample sample;
                sample.rounds = in.whole(2 + 2 * i, last + 1, kInt64Big);
                sample.bankroll = in.decimal(3 + 2 * i, -kHuge, kHuge);
                last = sample.rounds;
                s.bankroll.push_back(sample);
            }
        }
    }
    in.expectEnd("more lines than the seats in play give");
    if (in.failed()) return in.error();
    out = std::move(d);
    return std::nullopt;
}

bool detailMatches(const SimDetail& detail, const SimResults& results) {
    if (detail.seats.size() != results.seats.size()) return false;
    for (size_t i = 0; i < detail.seats.size(); ++i)
        if (detail.seats[i].seat != results.seats[i].seat ||
            detail.seats[i].handsPlayed != results.seats[i].handsPlayed)
            return false;
    return true;
}

SeatPrecision seatPrecision(const SimSeatDetail& d, int betUnit) {
    SeatPrecision s;
    s.value = d.value;
    if (d.valueError) {
        s.low95 = d.value - 1.96 * *d.valueError;
        s.high95 = d.value + 1.96 * *d.valueError;
    }
    s.sdDollars = d.sdPerRound;
    s.sdUnits = betUnit > 0 ? d.sdPerRound / betUnit : 0;
    if (d.meanPerRound != 0) {
        const double ratio = d.sdPerRound / d.meanPerRound;
        s.n0 = ratio * ratio;
    }
    return s;
}

std::string percentTwoDecimals(double ratio) {
    const double hundredths = std::round(ratio * 10000.0);
    if (!std::isfinite(hundredths)) return "-";
    const auto v = static_cast<long long>(hundredths);
    const unsigned long long m = v < 0 ? static_cast<unsigned long long>(-v) : v;
    std::string frac = std::to_string(m % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return (v < 0 ? "-" : "") + std::to_string(m / 100) + "." + frac + "%";
}

std::vector<std::string> seatPrecisionLines(const SeatPrecision& s) {
    std::vector<std::string> lines;
    std::string value = "Strategy value " + percentTwoDecimals(s.value);
    if (s.low95 && s.high95) {
        value += " \xC2\xB1 " + percentTwoDecimals((*s.high95 - *s.low95) / 2);
        lines.push_back(value);
        lines.push_back("95% interval " + percentTwoDecimals(*s.low95) + " to " +
                        percentTwoDecimals(*s.high95));
    } else {
        lines.push_back(value);
        lines.push_back("95% interval: too few rounds to tell");
    }
    lines.push_back("SD per round $" + twoDecimals(s.sdDollars) + " (" + twoDecimals(s.sdUnits) +
                    " units)");
    if (s.n0 && std::isfinite(*s.n0))
        lines.push_back("N0 " + groupedNumber(*s.n0) + " rounds");
    else
        lines.push_back("N0: no expected win or loss");
    return lines;
}

}  // namespace korvo
