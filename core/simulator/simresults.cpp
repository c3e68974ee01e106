/*
 * Reads the library's results in three passes over the seats in play and copies them into the
 * table's statistics. Three passes are needed because the file holds the counters of all the seats
 * first, then their count ranges, then their money lines. The reading fills a local SimResults,
 * which replaces the caller's object after a complete read; applySimResults can then spread it
 * over the TableState arrays.
 */
#include "core/simulator/simresults.h"

#include <limits>

#include "core/formats/itemreader.h"

namespace korvo {

namespace {

constexpr long long kInt32Max = std::numeric_limits<int32_t>::max();
constexpr long long kInt32Min = std::numeric_limits<int32_t>::min();

}  // namespace

std::optional<FileError> readSimResults(const std::string& path,
                                        const std::array<int16_t, kSeats + 1>& seatType,
                                        SimResults& out) {
    SimResults r;
    // Seats count from 1, so index 0 of seatType is not looked at. The rising loop sets the seat
    // order the file is checked against.
    for (int p = 1; p <= kSeats; ++p)
        if (seatType[p] != 0) r.seats.push_back(SimSeatResults{p});
    if (r.seats.empty()) return FileError{path, 0, "no seat is in play"};

    ItemReader in;
    in.expectLines(28 * static_cast<int>(r.seats.size()));
    std::string label;
    bool ok = in.open(path);
    for (SimSeatResults& s : r.seats) {
        int seat = 0;
        // Reads are chained on ok, so the first failure stops the later ones and in.error() is
        // what the caller gets.
        ok = ok && in.line(2) && in.text(label) && in.whole(seat, "The seat", 1, kSeats);
        if (ok && seat != s.seat)
            ok = in.fail("the results are for seat " + std::to_string(seat) + ", not seat " +
                         std::to_string(s.seat));
        ok = ok && in.line(2) && in.text(label) &&
             in.whole(s.handsPlayed, "The number of hands", 0, kInt32Max);
        for (auto& stat : s.handStats)
            ok = ok && in.line(2) && in.text(label) && in.whole(stat, "A counter", 0, kInt32Max);
    }
    for (SimSeatResults& s : r.seats)
        for (auto& range : s.countStats)
            ok = ok && in.line(3) &&
                 in.whole(range[0], "The hands of a count range", 0, kInt32Max) &&
                 in.whole(range[1], "The dollars wagered in a count range", 0, kInt32Max) &&
                 in.whole(range[2], "The dollars won in a count range", kInt32Min, kInt32Max);
    for (SimSeatResults& s : r.seats)
        ok = ok && in.line(3) && in.single(s.currentBankroll, "The ending bankroll") &&
             in.single(s.netWon, "The net result") &&
             in.whole(s.totalWagered, "The total wagered", 0, kInt32Max);
    ok = ok && in.end();
    if (!ok) return in.error();
    out = std::move(r);
    return std::nullopt;
}

void applySimResults(const SimResults& results, TableState& t) {
    for (const SimSeatResults& s : results.seats) {
        const int p = s.seat;
        t.handsPlayed[p] = s.handsPlayed;
        for (int k = 0; k < kHandStats; ++k)
            t.handStats[k][p] = s.handStats[static_cast<size_t>(k)];
        // The table holds hands, wagered and won (i = 0, 1, 2) under first index 1 to 3, then the
        // range, then the seat, so the indexes change places here.
        for (int r = 0; r < kCountRanges; ++r)
            for (int i = 0; i < 3; ++i)
                t.countStats[static_cast<size_t>(i + 1)][static_cast<size_t>(r)][p] =
                    s.countStats[static_cast<size_t>(r)][static_cast<size_t>(i)];
        t.currentBankroll[p] = s.currentBankroll;
        t.netWon[p] = s.netWon;
        t.totalWagered[p] = s.totalWagered;
    }
}

}  // namespace korvo
