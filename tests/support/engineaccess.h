// The round's private steps, for tests that stage one round at a time.
#pragma once

#include "engine/engine.h"

namespace korvo {

struct EngineTestAccess {
    static void playRound(Engine& e) { e.playRound(); }
    static void checkBet(Engine& e) { e.checkBet(); }
    static void recordStatistics(Engine& e) { e.recordStatistics(); }
};

}  // namespace korvo
