// The program's settings record and strategy model: one of each, owned by
// main() and shared by every window.
#pragma once

#include "settings/settings.h"
#include "strategy/strategymodel.h"

namespace korvo {

struct AppState {
    GameSettings gs;
    StrategyModel sm;
    // The seat the strategy editor shows; 0 until it is first opened.
    int editorSeat = 0;
};

}  // namespace korvo
