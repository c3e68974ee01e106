// The program's settings record and strategy model, and the simulator's
// memory between openings: one of each, owned by main() and shared by every
// window.
#pragma once

#include "core/settings/settings.h"
#include "core/simulator/simsession.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

struct AppState {
    GameSettings gs;
    StrategyModel sm;
    // The seat the strategy editor shows; 0 until it is first opened.
    int editorSeat = 0;
    // What the simulator keeps from one opening to the next.
    SimulatorMemory sim;
};

}  // namespace korvo
