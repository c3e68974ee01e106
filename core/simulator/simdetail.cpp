/*
 * Loads a simulation's detail file and turns it into the precision figures the window and exports
 * show. readSimDetail works through the items in a fixed order, filling a local SimDetail, and
 * passes each seat to readRiskInputs when the layout is 2. Reads are chained through one `ok`
 * flag, so the first failure stops the reading and the ItemReader supplies the error. After that
 * runPrecision calls seatPrecision for each seat, and seatPrecisionLines and runPrecisionHeading
 * make the text.
 */
#include "core/simulator/simdetail.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/formats/itemreader.h"
#include "core/formats/statformats.h"

namespace korvo {

namespace {

// Bound for decimals with no natural limit. It fits a double, but its square does not, so
// seatPrecision tests its squared ratio before keeping it.
constexpr double kHuge = 1e300;
constexpr long long kInt32Max = std::numeric_limits<int32_t>::max();
constexpr long long kInt64Big = 1LL << 53;  // still exact in a double
// The file grows with its bankroll samples: up to 500 pairs for each seat.
constexpr std::size_t kMaxDetailBytes = 256 * 1024;

// The next item as a plain decimal within [lo, hi].
bool decimal(ItemReader& in, double& out, const char* name, double lo, double hi) {
    std::string text;
    if (!in.text(text)) return false;
    const auto v = parseDecimal(text);
    if (!v || *v < lo || *v > hi)
        return in.fail(std::string(name) + " \"" + text + "\" is out of range");
    // Written only once the range check has passed, so a refused item leaves the caller's value as
    // it was.
    out = *v;
    return true;
}

// The next item as a standard error: -1 where it cannot be estimated.
bool standardError(ItemReader& in, std::optional<double>& out, const char* name) {
    double v = 0;
    // The lower bound of -1 lets the marker through, and the next line refuses other negatives: -1
    // gives nullopt, -0.5 fails, 0 is a real error of zero.
    if (!decimal(in, v, name, -1, kHuge)) return false;
    if (v < 0 && v != -1) return in.fail(std::string(name) + " is below zero");
    out = v < 0 ? std::nullopt : std::optional<double>(v);
    return true;
}

// The next item must be the label `expected`.
bool label(ItemReader& in, const char* expected) {
    std::string text;
    if (!in.text(text)) return false;
    return text == expected || in.fail(std::string("expected the label \"") + expected + "\"");
}

// Two decimals with a point whatever the locale: 28.40.
std::string twoDecimals(double v) {
    char buf[64];
    // A value that is not finite prints as 0.00.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::isfinite(v) ? v : 0.0,
                                 std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// The risk inputs after a seat's bankroll samples.
bool readRiskInputs(ItemReader& in, SimSeatDetail& s) {
    // Collected in a local and stored in s.risk only at the end, so a seat never holds half-read
    // risk inputs. The number given to in.line matches the items taken from that line, label
    // included.
    SimRiskInputs r;
    bool ok = in.line(2) && label(in, "Round error") &&
              standardError(in, r.meanError, "The win's standard error");
    ok = ok && in.line(4) && label(in, "Flat") &&
         decimal(in, r.flatMean, "The flat-bet result", -kHuge, kHuge) &&
         standardError(in, r.flatError, "The flat-bet result's standard error") &&
         decimal(in, r.flatSd, "The flat-bet SD", 0, kHuge);
    ok = ok && in.line(5) && label(in, "Trips") &&
         in.whole(r.tripRounds, "The rounds of a trip", 0, kInt64Big) &&
         in.whole(r.trips, "The trips", 0, kInt64Big) &&
         in.whole(r.tripsBroke, "The trips gone broke", 0, kInt64Big) &&
         decimal(in, r.tripBankroll, "The trips' bankroll", -kHuge, kHuge);
    // Each count has passed its own range by now; this compares the two, so 5 broke out of 3
    // played is refused.
    if (ok && r.tripsBroke > r.trips) ok = in.fail("more trips went broke than were played");
    int n = 0;
    // With equal lower and upper bounds the range check is a test for equality: the file must
    // announce exactly kRiskCounts rows, which is 30 - (-30) + 1 = 61.
    ok = ok && in.line(2) && label(in, "Counts") &&
         in.whole(n, "The running counts", kRiskCounts, kRiskCounts);
    for (int c = 0; ok && c < kRiskCounts; ++c) {
        int count = 0;
        SimRiskInputs::Count& row = r.counts[static_cast<size_t>(c)];
        // Each row must name its own running count, from -30 at c = 0 to 30 at c = 60. A missing
        // or swapped row therefore fails instead of shifting the figures to a wrong count.
        ok = in.line(4) &&
             in.whole(count, "The running count", kRiskCountLow + c, kRiskCountLow + c) &&
             in.whole(row.rounds, "The rounds at a count", 0, kInt64Big) &&
             decimal(in, row.units, "The units won at a count", -kHuge, kHuge) &&
             decimal(in, row.squares, "The squared units at a count", 0, kHuge);
    }
    if (ok) s.risk = r;
    return ok;
}

}  // namespace

std::optional<FileError> readSimDetail(const std::string& path,
                                       const std::array<int16_t, kSeats + 1>& seatType,
                                       SimDetail& out) {
    SimDetail d;
    // The seats in play come from the caller, in rising order, before anything is read. The file
    // must then hold one block for each of them in that same order.
    for (int p = 1; p <= kSeats; ++p)
        if (seatType[p] != 0) {
            SimSeatDetail s;
            s.seat = p;
            d.seats.push_back(s);
        }
    ItemReader in;
    int version = 0;
    bool ok = in.open(path, kMaxDetailBytes) && in.line(2) && label(in, "Simulation detail") &&
              in.whole(version, "The layout", 0, kInt32Max);
    // The layout is read with a wide range first, so that an unknown number gets this message and
    // not the one about ranges.
    if (ok && (version < 1 || version > kSimDetailVersion))
        ok = in.fail("a layout this program does not know");
    ok = ok && in.line(6) && label(in, "Rounds") &&
         in.whole(d.rounds, "The rounds", 0, kInt64Big) && label(in, "Batch rounds") &&
         in.whole(d.batchRounds, "The rounds of a batch", 1, kInt64Big) && label(in, "Batches") &&
         in.whole(d.batches, "The batches", 0, kInt32Max);
    // A layout 1 file has no such line: workers stays 0 and seed stays empty.
    if (ok && version >= 2) {
        std::string seed;
        ok = in.line(4) && label(in, "Workers") && in.whole(d.workers, "The workers", 1, 64) &&
             label(in, "Seed") && in.text(seed);
        uint64_t v = 0;
        // The seed may use all 64 bits, beyond the kInt64Big limit put on the other whole numbers,
        // so it is read as text and converted here. The conversion must use up the whole text:
        // "12x" stops at the x and is refused. After a failed read the result is ignored, because
        // both tests below need `ok`.
        const auto r = std::from_chars(seed.data(), seed.data() + seed.size(), v);
        if (ok && (seed.empty() || r.ec != std::errc() || r.ptr != seed.data() + seed.size()))
            ok = in.fail("The seed \"" + seed + "\" is not a whole number");
        if (ok) d.seed = v;
    }
    for (SimSeatDetail& s : d.seats) {
        int seat = 0;
        ok = ok && in.line(4) && label(in, "Seat") && in.whole(seat, "The seat", 1, kSeats);
        // Catches a file written for other seats: with seats 1 and 3 in play, a second block for
        // seat 2 stops here.
        if (ok && seat != s.seat)
            ok = in.fail("the detail is for seat " + std::to_string(seat) + ", not seat " +
                         std::to_string(s.seat));
        ok = ok && label(in, "Hands") && in.whole(s.handsPlayed, "The hands", 0, kInt64Big);
        ok = ok && in.line(3) && label(in, "Value") &&
             decimal(in, s.value, "The strategy value", -kHuge, kHuge) &&
             standardError(in, s.valueError, "The value's standard error");
        ok = ok && in.line(3) && label(in, "Round") &&
             decimal(in, s.meanPerRound, "The mean per round", -kHuge, kHuge) &&
             decimal(in, s.sdPerRound, "The standard deviation", 0, kHuge);
        for (int r = 0; r < kCountRanges; ++r) {
            int range = -1;
            ok = ok && in.line(3) && label(in, "Range") &&
                 in.whole(range, "The count range", 0, kCountRanges - 1);
            // The index is stored in the file only as a check; the errors go in by loop position,
            // so the ranges must come as 0, 1, 2 and so on.
            if (ok && range != r) ok = in.fail("the count ranges are out of order");
            ok = ok && standardError(in, s.rangeError[static_cast<size_t>(r)],
                                     "A range's standard error");
        }
        // "Bankroll", n, then n lines of rounds (rising) and bankroll.
        int n = 0;
        ok = ok && in.line(2) && label(in, "Bankroll") &&
             in.whole(n, "The bankroll samples", 0, kMaxBankrollSamples);
        // The lower bound for the next sample is last + 1, which makes the rounds strictly rising:
        // after a sample at 1000 the next must be at 1001 or later, and the first at 1 or later.
        long long last = 0;
        for (int i = 0; ok && i < n; ++i) {
            SimSeatDetail::Sample sample;
            ok = in.line(2) &&
                 in.whole(sample.rounds, "The rounds of a sample", last + 1, kInt64Big) &&
                 decimal(in, sample.bankroll, "A bankroll", -kHuge, kHuge);
            last = sample.rounds;
            s.bankroll.push_back(sample);
        }
        if (ok && version >= 2) ok = readRiskInputs(in, s);
    }
    ok = ok && in.end();
    if (!ok) return in.error();
    // The only write to `out`, reached after the last check.
    out = std::move(d);
    return std::nullopt;
}

bool detailMatches(const SimDetail& detail, const SimResults& results) {
    if (detail.seats.size() != results.seats.size()) return false;
    // Compares position by position, so both lists must hold their seats in the same order. The
    // size test above keeps the index valid for both.
    for (size_t i = 0; i < detail.seats.size(); ++i)
        if (detail.seats[i].seat != results.seats[i].seat ||
            detail.seats[i].handsPlayed != results.seats[i].handsPlayed)
            return false;
    return true;
}

SeatPrecision seatPrecision(const SimSeatDetail& d, int betUnit) {
    SeatPrecision s;
    s.value = d.value;
    // The error and both bounds are set together or not at all. A value of -0.0052 with an error
    // of 0.0016 gives 1.96 * 0.0016 = 0.003136, so the interval runs from -0.008336 to -0.002064.
    if (d.valueError) {
        s.error = *d.valueError;
        s.low95 = d.value - 1.96 * *d.valueError;
        s.high95 = d.value + 1.96 * *d.valueError;
    }
    s.sdDollars = d.sdPerRound;
    // A unit of 0 gives 0 units instead of a division by zero; $28.40 at a unit of $10 is 2.84.
    s.sdUnits = betUnit > 0 ? d.sdPerRound / betUnit : 0;
    // N0 means something only for a seat that wins on average.
    if (d.meanPerRound > 0) {
        // After n rounds the expected win is n * mean and the SD is sqrt(n) * sd; they are equal
        // at n = (sd / mean) squared. An SD of 28.4 and a mean of 0.1 give 284 * 284 = 80,656
        // rounds. A tiny mean can push the square past a double, and n0 then stays empty.
        const double ratio = d.sdPerRound / d.meanPerRound;
        if (std::isfinite(ratio * ratio)) s.n0 = ratio * ratio;
    }
    return s;
}

std::string percentTwoDecimals(double ratio) {
    // Works in whole hundredths of a percent: -0.0052 becomes -52 and prints as "-0.52%". The sign
    // is added separately because 52 / 100 is 0 and would lose it. Rounding comes first, so a tiny
    // loss that rounds to zero prints without a minus.
    const double hundredths = std::round(ratio * 10000.0);
    if (!std::isfinite(hundredths)) return "-";
    const auto v = static_cast<long long>(hundredths);
    const unsigned long long m = v < 0 ? static_cast<unsigned long long>(-v) : v;
    std::string frac = std::to_string(m % 100);
    // Keeps the leading zero: 105 hundredths must read 1.05, not 1.5.
    if (frac.size() < 2) frac.insert(0, "0");
    return (v < 0 ? "-" : "") + std::to_string(m / 100) + "." + frac + "%";
}

std::vector<std::string> seatPrecisionLines(const SeatPrecision& s) {
    std::vector<std::string> lines;
    std::string value = "Strategy value " + percentTwoDecimals(s.value);
    if (s.error && s.low95 && s.high95) {
        value += " \xC2\xB1 " + percentTwoDecimals(*s.error);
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
        lines.push_back("N0 \xE2\x80\x94");
    return lines;
}

RunPrecision runPrecision(const SimDetail& d, const std::array<int16_t, kSeats + 1>& betUnit) {
    RunPrecision p;
    p.rounds = d.rounds;
    p.batchRounds = d.batchRounds;
    p.batches = d.batches;
    // The bet unit is looked up by seat number, not by position in the list, since empty seats are
    // missing from d.seats.
    for (const SimSeatDetail& s : d.seats)
        p.seats.push_back({s.seat, seatPrecision(s, betUnit[static_cast<size_t>(s.seat)])});
    return p;
}

std::string runPrecisionHeading(const RunPrecision& p) {
    return groupedNumber(static_cast<double>(p.rounds)) + " rounds in " +
           std::to_string(p.batches) + " batches of " +
           groupedNumber(static_cast<double>(p.batchRounds));
}

}  // namespace korvo
