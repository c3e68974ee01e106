// Every seat's bankroll over the rounds of a game, for the charts. Kept
// bounded: when it holds kMaxPoints points, every second one is dropped and
// the spacing doubles, so the points stay evenly spaced over the whole game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/strategy/seats.h"

namespace korvo {

class BankrollTrail {
public:
    static constexpr size_t kMaxPoints = 2000;
    using Bankrolls = std::array<float, kSeats + 1>;  // seats 1..3

    // A new game: the trail starts with the bankrolls before its first round.
    void reset(const Bankrolls& start);
    // A round was settled: the bankrolls after it.
    void roundSettled(const Bankrolls& now);
    // Seat p starts anew from `bankroll` after the rounds so far, as its
    // statistics do when it leaves the table in the middle of a game.
    void restartSeat(int p, float bankroll);

    // Point i stands after i x spacing() rounds (point 0 before the first).
    const std::vector<Bankrolls>& points() const { return points_; }
    int64_t spacing() const { return spacing_; }
    int64_t rounds() const { return rounds_; }
    // Seat p's bankroll as (rounds since the seat's start, bankroll): the
    // whole game, or the rounds since restartSeat.
    std::vector<std::pair<double, double>> seatTrail(int p) const;

private:
    std::vector<Bankrolls> points_;
    int64_t spacing_ = 1;
    int64_t rounds_ = 0;
    // Where each seat's trail starts: after this many rounds, from this bankroll.
    std::array<int64_t, kSeats + 1> seatStart_{};
    Bankrolls seatStartBankroll_{};
};

}  // namespace korvo
