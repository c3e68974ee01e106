// Computer seats playing the shipped basic strategy flat, as the house-edge
// checks of the game play them.
#pragma once

#include <cmath>

#include "tests/support/engineaccess.h"
#include "tests/support/faketable.h"

namespace korvo::test {

struct EdgeEstimate {
    double percent;        // share of the initial bets lost
    double standardError;  // of that share, in percent
};

// Three computer seats, six decks dealt to 75% with a random shuffle, the
// dealer hitting soft 17, doubling on any two cards, no doubling after a
// split, no surrender, splits to three hands, no insurance, flat bets: the
// rules the shipped basic strategy is for.
inline void basicStrategyTable(GameSettings& gs) {
    gs.decks = 6;
    gs.penetration = "75%";
    gs.shuffleType = 0;
    gs.doubleAnyTwo = 1;
    gs.doubleNineToEleven = gs.doubleTenEleven = 0;
    gs.splitOnce = 0;
    gs.splitMultiple = 1;
    gs.doubleAfterSplit = 0;
    gs.dealerHitsSoft17 = 1;
    gs.insuranceOffered = 0;
    gs.surrenderOffered = 0;
    gs.peekDevice = 0;
    gs.casinoSounds = gs.actionSounds = 0;
    gs.seatType = {0, kSeatComputer, kSeatComputer, kSeatComputer};
    gs.countBet = {0, 0, 0, 0};
    gs.customPlay = {0, 0, 0, 0};
    gs.betUnit = {0, 10, 10, 10};
    gs.bankroll = {0, 0, 0, 0};
}

// Plays `rounds` rounds of a game and measures what the three seats lose.
inline EdgeEstimate playFlatRounds(Engine& engine, FakeTable& view, long rounds) {
    double sum = 0, sumSquares = 0, last = 0;
    long played = 0;
    view.onRoundEnd = [&](FakeTable&) {
        const double now = double(EngineTestAccess::table(engine).currentBankroll[1]) +
                           EngineTestAccess::table(engine).currentBankroll[2] +
                           EngineTestAccess::table(engine).currentBankroll[3];
        const double x =
            (now - last) / (3.0 * engine.settings().betUnit[1]);  // the round, in initial bets
        last = now;
        sum += x;
        sumSquares += x * x;
        view.results.clear();
        view.chips.clear();
        if (++played >= rounds) engine.resetGame();
    };
    engine.startGame();
    view.onRoundEnd = nullptr;
    const double mean = sum / played;
    return {-mean * 100, std::sqrt((sumSquares / played - mean * mean) / played) * 100};
}

}  // namespace korvo::test
