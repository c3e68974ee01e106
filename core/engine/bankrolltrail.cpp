/*
 * Records all seats' bankrolls at evenly spaced rounds and thins the points as the game grows.
 * Each seat also has its own start, so seatTrail can measure from a restart without touching the
 * shared points.
 */
#include "core/engine/bankrolltrail.h"

namespace korvo {

void BankrollTrail::reset(const Bankrolls& start) {
    points_.clear();
    points_.push_back(start);
    spacing_ = 1;
    rounds_ = 0;
    seatStart_.fill(0);
    seatStartBankroll_ = start;
}

void BankrollTrail::roundSettled(const Bankrolls& now) {
    if (points_.empty()) {  // no reset: start from here
        points_.push_back(now);
        seatStart_.fill(rounds_);
        seatStartBankroll_ = now;
    }
    ++rounds_;
    if (rounds_ % spacing_ != 0) return;
    points_.push_back(now);
    // At spacing 1 the limit of 2000 is reached after round 1999. Points 0 to 1998 in steps of two
    // remain, 1000 in all, and the next is stored at round 2000.
    if (points_.size() < kMaxPoints) return;
    // Keep points 0, 2, 4 ...: they stand at multiples of twice the spacing.
    size_t kept = 0;
    for (size_t i = 0; i < points_.size(); i += 2) points_[kept++] = points_[i];
    points_.resize(kept);
    spacing_ *= 2;
}

void BankrollTrail::restartSeat(int p, float bankroll) {
    if (p < 1 || p > kSeats) return;
    seatStart_[static_cast<size_t>(p)] = rounds_;
    seatStartBankroll_[static_cast<size_t>(p)] = bankroll;
}

std::vector<std::pair<double, double>> BankrollTrail::seatTrail(int p) const {
    std::vector<std::pair<double, double>> out;
    if (p < 1 || p > kSeats || points_.empty()) return out;
    const auto seat = static_cast<size_t>(p);
    const int64_t start = seatStart_[seat];
    out.emplace_back(0.0, seatStartBankroll_[seat]);
    for (size_t i = 1; i < points_.size(); ++i) {
        const int64_t round = static_cast<int64_t>(i) * spacing_;
        // With spacing 4 and a restart after round 10, the points at rounds 12 and 16 appear at 2
        // and 6.
        if (round > start) out.emplace_back(static_cast<double>(round - start), points_[i][seat]);
    }
    return out;
}

}  // namespace korvo
