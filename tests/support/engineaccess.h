// The engine's private state and the round's private steps, for tests that
// stage a table or play one round at a time.
#pragma once

#include "core/engine/engine.h"

namespace korvo {

struct EngineTestAccess {
    static TableState& table(Engine& e) { return e.t; }
    static Random& rng(Engine& e) { return e.rng; }
    static void playRound(Engine& e) { e.playRound(); }
    static void checkBet(Engine& e) { e.checkBet(); }
    static void recordStatistics(Engine& e) { e.recordStatistics(); }
};

}  // namespace korvo
