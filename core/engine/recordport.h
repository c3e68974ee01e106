// What the engine tells the practice record: each human move and bet the
// tutors judged, and the start and end of each game. The Qt side implements
// it and stamps the time; the engine knows nothing of how it is stored.
#pragma once

#include "core/strategy/strategymodel.h"

namespace korvo {

// A human move the playing tutor judged: the seat, the playing table's row,
// the dealer's up card (2..11), the seat's running count, the strategy's move
// and the move chosen.
struct JudgedMove {
    int seat = 0;
    int row = 0;
    int upCard = 0;
    int runningCount = 0;
    Move right = Move::None;
    Move chosen = Move::None;
};

// A human bet the betting tutor judged, in units of the seat's bet unit.
struct JudgedBet {
    int seat = 0;
    int runningCount = 0;
    int rightUnits = 0;
    int chosenUnits = 0;
};

// One game from "Start Game" to its end: rounds dealt to the end, hands the
// human seats played in them, and the human seats' bankroll change.
struct GameTotals {
    int rounds = 0;
    int hands = 0;
    double bankrollChange = 0;
};

class RecordPort {
public:
    virtual ~RecordPort() = default;
    // Called while a round runs, before its animations: must cost next to
    // nothing.
    virtual void moveJudged(const JudgedMove& move) = 0;
    virtual void betJudged(const JudgedBet& bet) = 0;
    virtual void gameStarted() = 0;
    virtual void gameEnded(const GameTotals& totals) = 0;
};

}  // namespace korvo
