// The game and the simulation library are two implementations of the same
// blackjack. Computer seats playing the shipped basic strategy flat must
// lose the same share of their bets in both, within statistical error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "simtestutil.h"
#include "tablefixture.h"

namespace {

struct Edge {
    double percent, standardError;
};

// Three computer seats, six decks dealt to 75% with a random shuffle, dealer
// hits soft 17, double any two, no double after split, no surrender, no
// insurance: the rules the shipped basic strategy is for.
class GameVsLibrary : public korvo::test::TableTest {
protected:
    Edge gameEdge(long rounds) {
        using namespace korvo;
        gs.decks = 6;
        gs.penetration = "75%";
        gs.shuffleType = 0;
        gs.doubleAnyTwo = 1;
        gs.doubleNineToEleven = gs.doubleTenEleven = 0;
        gs.splitOnce = 0;
        gs.splitMultiple = 1;
        gs.doubleAfterSplit = 0;
        gs.dealerHitsSoft17 = 1;
        gs.insuranceOffered = gs.surrenderOffered = 0;
        gs.peekDevice = 0;
        gs.casinoSounds = gs.actionSounds = 0;
        gs.seatType = {0, kSeatComputer, kSeatComputer, kSeatComputer};
        gs.bankroll = {0, 0, 0, 0};
        engine.rng.seed(424242);
        double sum = 0, sumSquares = 0, last = 0;
        long played = 0;
        view.onRoundEnd = [&](korvo::test::FakeTable&) {
            const double now = double(engine.t.currentBankroll[1]) + engine.t.currentBankroll[2] +
                               engine.t.currentBankroll[3];
            const double x = (now - last) / (3.0 * gs.betUnit[1]);  // per initial bet
            last = now;
            sum += x;
            sumSquares += x * x;
            view.results.clear();
            view.chips.clear();
            if (++played >= rounds) engine.resetGame();
        };
        engine.startGame();
        const double mean = sum / played;
        return {-mean * 100, std::sqrt((sumSquares / played - mean * mean) / played) * 100};
    }

    static Edge libraryEdge(long rounds) {
        using namespace korvosim;
        auto s = test::shippedSettings();
        s->seatType = {0, 2, 2, 2};
        s->countBet = {0, 0, 0, 0};
        s->customPlay = {0, 0, 0, 0};
        s->betUnit = {0, 1, 1, 1};
        s->bankroll = {0, 0, 0, 0};
        s->insureByCount = {0, 0, 0, 0};
        s->decks = 6;
        s->penetration = "75%";
        s->cutCard = cutCardFor(6, "75%");
        s->shuffleType = 0;
        s->dealerHitsSoft17 = 1;
        s->doubleAnyTwo = 1, s->doubleNineToEleven = 0, s->doubleTenEleven = 0;
        s->doubleAfterSplit = 0;
        s->surrenderOffered = 0;
        s->insuranceOffered = 0;
        auto e = test::startEngine(*s, 777);
        for (long i = 0; i < rounds; ++i) e->simRound();
        e->finishStats();
        const double lost = -(e->seat[1].currentBankroll + e->seat[2].currentBankroll + e->seat[3].currentBankroll);
        // Seat results of one round are correlated through the dealer; about
        // 1.15 initial bets of spread per hand is a safe bound either way.
        return {lost / (3.0 * rounds) * 100, 1.15 / std::sqrt(double(rounds)) * 100};
    }
};

}  // namespace

TEST_F(GameVsLibrary, FlatBasicStrategyLosesTheSameShareInBoth) {
    const Edge game = gameEdge(2'000'000);
    const Edge library = libraryEdge(10'000'000);
    const double allowed = 4 * std::hypot(game.standardError, library.standardError);
    std::printf("game %.3f%% +- %.3f%%, library %.3f%% +- %.3f%%\n", game.percent, game.standardError,
                library.percent, library.standardError);
    EXPECT_NEAR(game.percent, library.percent, allowed);
}
