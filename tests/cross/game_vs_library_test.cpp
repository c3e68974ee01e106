// The game and the simulation library are two implementations of the same
// blackjack. Computer seats playing the shipped basic strategy flat must
// lose the same share of their bets in both, within statistical error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "simlib/simworkers.h"
#include "tests/support/houseedge.h"
#include "tests/support/simtestutil.h"
#include "tests/support/tablefixture.h"

namespace {

// Seats lose the same share of their bets in a game and in the library.
class GameVsLibrary : public korvo::test::TableTest {
protected:
    // Three computer seats of the library, the same rules, bets of 1, two
    // workers.
    static korvo::test::EdgeEstimate libraryEdge(long hands) {
        using namespace korvosim;
        auto s = test::shippedSettings();
        test::basicStrategyRules(*s);
        s->seatType = {0, 2, 2, 2};
        s->countBet = {0, 0, 0, 0};
        s->customPlay = {0, 0, 0, 0};
        s->betUnit = {0, 1, 1, 1};
        s->bankroll = {0, 0, 0, 0};
        s->insureByCount = {0, 0, 0, 0};
        s->insuranceOffered = 0;
        const auto e = mergeWorkers(playWorkers(*s, 777, hands, 2, nullptr));
        const double rounds = static_cast<double>(e->roundsPlayed);
        const double lost =
            -(e->seat[1].currentBankroll + e->seat[2].currentBankroll + e->seat[3].currentBankroll);
        // Seat results of one round are correlated through the dealer; about
        // 1.15 initial bets of spread per hand is a safe bound either way.
        return {lost / (3.0 * rounds) * 100, 1.15 / std::sqrt(rounds) * 100};
    }
};

}  // namespace

TEST_F(GameVsLibrary, FlatBasicStrategyLosesTheSameShareInBoth) {
    korvo::test::basicStrategyTable(gs);
    engine.seedRandom(424242);
    const auto game = korvo::test::playFlatRounds(engine, view, 2'000'000);
    const auto library = libraryEdge(10'000'000);
    const double allowed = 4 * std::hypot(game.standardError, library.standardError);
    std::printf("game %.3f%% +- %.3f%%, library %.3f%% +- %.3f%%\n", game.percent,
                game.standardError, library.percent, library.standardError);
    EXPECT_NEAR(game.percent, library.percent, allowed);
}
