// The game's house edge for computer seats playing the shipped basic
// strategy flat, against the published figure for the same rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tablefixture.h"

using namespace korvo;
using namespace korvo::test;

namespace {

class HouseEdge : public TableTest {};

}  // namespace

// Six decks dealt to 75%, the dealer hitting soft 17, doubling on any two
// cards, no doubling after a split, no surrender, splits to three hands,
// split aces one card each, no insurance. Published basic-strategy edge for
// these rules: about 0.78% to 0.81% of the initial bet.
TEST_F(HouseEdge, ComputerSeatsPlayingTheShippedStrategyFlatLoseTheKnownEdge) {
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
    engine.rng.seed(20240611);

    const char* env = std::getenv("KORVO_EDGE_ROUNDS");
    const long rounds = env ? std::atol(env) : 3'000'000;
    // Each round's result for the table, in initial bets.
    double sum = 0, sumSquares = 0, last = 0;
    long played = 0;
    view.onRoundEnd = [&](FakeTable&) {
        const double now = static_cast<double>(engine.t.currentBankroll[1]) + engine.t.currentBankroll[2] +
                           engine.t.currentBankroll[3];
        const double x = (now - last) / 30.0;
        last = now;
        sum += x;
        sumSquares += x * x;
        view.results.clear();
        view.chips.clear();
        if (++played >= rounds) engine.resetGame();
    };
    engine.startGame();
    ASSERT_EQ(played, rounds);
    const double mean = sum / played;
    const double se = std::sqrt((sumSquares / played - mean * mean) / played);
    const double edge = -mean * 100, sePercent = se * 100;
    std::printf("house edge %.3f%% +- %.3f%% over %ld rounds of three seats\n", edge, sePercent, played);
    // Within four standard errors of the published range.
    EXPECT_GT(edge, 0.78 - 4 * sePercent);
    EXPECT_LT(edge, 0.81 + 4 * sePercent);
}
