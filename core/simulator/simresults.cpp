#include "simulator/simresults.h"

#include <limits>

#include "simulator/itemlines.h"

namespace korvo {

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr double kMaxSingle = std::numeric_limits<float>::max();

}  // namespace

std::optional<FileError> readSimResults(const std::string& path,
                                        const std::array<int16_t, kSeats + 1>& seatType,
                                        SimResults& out) {
    SimResults r;
    for (int p = 1; p <= kSeats; ++p)
        if (seatType[p] != 0) r.seats.push_back(SimSeatResults{p});
    if (r.seats.empty()) return FileError{path, 0, "no seat is in play"};

    ItemLines in(path);
    auto counter = [&in] { return static_cast<int32_t>(in.whole(1, 0, kInt32Max)); };
    for (SimSeatResults& s : r.seats) {
        if (in.next(2) && in.label(0) && in.whole(1, 1, kSeats) != s.seat)
            in.fail("the results are for another seat than seat " + std::to_string(s.seat));
        if (in.next(2) && in.label(0)) s.handsPlayed = counter();
        for (auto& stat : s.handStats)
            if (in.next(2) && in.label(0)) stat = counter();
    }
    for (SimSeatResults& s : r.seats) {
        for (auto& range : s.countStats) {
            if (!in.next(3)) break;
            range[0] = static_cast<int32_t>(in.whole(0, 0, kInt32Max));
            range[1] = static_cast<int32_t>(in.whole(1, 0, kInt32Max));
            range[2] = static_cast<int32_t>(in.whole(2, kInt32Min, kInt32Max));
        }
    }
    for (SimSeatResults& s : r.seats) {
        if (!in.next(3)) break;
        s.currentBankroll = static_cast<float>(in.decimal(0, -kMaxSingle, kMaxSingle));
        s.netWon = static_cast<float>(in.decimal(1, -kMaxSingle, kMaxSingle));
        s.totalWagered = static_cast<int32_t>(in.whole(2, 0, kInt32Max));
    }
    in.expectEnd("more lines than the seats in play give");
    if (in.failed()) return in.error();
    out = std::move(r);
    return std::nullopt;
}

void applySimResults(const SimResults& results, TableState& t) {
    for (const SimSeatResults& s : results.seats) {
        const int p = s.seat;
        t.handsPlayed[p] = s.handsPlayed;
        for (int k = 0; k < kHandStats; ++k)
            t.handStats[k][p] = s.handStats[static_cast<size_t>(k)];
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
