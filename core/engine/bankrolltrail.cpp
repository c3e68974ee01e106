#include "engine/bankrolltrail.h"

namespace korvo {

void BankrollTrail::reset(const Bankrolls& start) {
    points_.clear();
    points_.push_back(start);
    spacing_ = 1;
    rounds_ = 0;
}

void BankrollTrail::roundSettled(const Bankrolls& now) {
    if (points_.empty()) points_.push_back(now);  // no reset: start from here
    ++rounds_;
    if (rounds_ % spacing_ != 0) return;
    points_.push_back(now);
    if (points_.size() < kMaxPoints) return;
    // Keep points 0, 2, 4 ...: they stand at multiples of twice the spacing.
    size_t kept = 0;
    for (size_t i = 0; i < points_.size(); i += 2) points_[kept++] = points_[i];
    points_.resize(kept);
    spacing_ *= 2;
}

}  // namespace korvo
