// The game engine: the table state and the operations that work on it, with
// the settings and the strategy model they read and the view they show on.
#pragma once

#include "app/settings.h"
#include "engine/tablestate.h"
#include "engine/tableview.h"
#include "strategy/strategymodel.h"

namespace korvo {

class Engine {
public:
    Engine(GameSettings& settings, StrategyModel& strategy, TableView& view)
        : gs(settings), sm(strategy), view(view) {}

    // Resets the table for the current tableMode: 0 Reset, 1 new game,
    // -1 re-seating during a game, 2 or 3 a drill or the simulator window.
    void resetTable();
    // Clears the table's pictures and, in a game, prepares the next round.
    void clearRound();

    // Puts every seat's running count back to its initial value.
    void resetRunningCounts();

    GameSettings& gs;
    StrategyModel& sm;
    TableView& view;
    TableState t;

private:
    void bindPictureMaps();
    void zeroSeatStatistics(int p);
    void showSeatLabels(bool current);
};

}  // namespace korvo
