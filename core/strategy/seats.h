// The table's seats, numbered 1..kSeats: what the table state, the bankroll
// trail and the strategy model index by, without the rest of the model.
#pragma once

namespace korvo {

constexpr int kSeats = 3;

}  // namespace korvo
