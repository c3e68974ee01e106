// The game's house edge for computer seats playing the shipped basic
// strategy flat, against the published figure for the same rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/support/houseedge.h"
#include "tests/support/tablefixture.h"

using namespace korvo;
using namespace korvo::test;

namespace {

class HouseEdge : public TableTest {};

}  // namespace

// Six decks dealt to 75%, the dealer hitting soft 17, doubling on any two
// cards, no doubling after a split, no surrender, splits to three hands,
// split aces one card each, no insurance, soft 18 and 19 that cannot double
// stand ("double, else stand"). Published basic-strategy edge for these
// rules with resplits to four hands: about 0.75% to 0.77% of the initial
// bet; with our limit of three hands 0.76% to 0.79%.
TEST_F(HouseEdge, ComputerSeatsPlayingTheShippedStrategyFlatLoseTheKnownEdge) {
    basicStrategyTable(gs);
    engine.seedRandom(20240611);
    const char* env = std::getenv("KORVO_EDGE_ROUNDS");
    const long rounds = env ? std::atol(env) : 3'000'000;
    const EdgeEstimate edge = playFlatRounds(engine, view, rounds);
    std::printf("house edge %.3f%% +- %.3f%% over %ld rounds of three seats\n", edge.percent,
                edge.standardError, rounds);
    // Within four standard errors of the published range.
    EXPECT_GT(edge.percent, 0.76 - 4 * edge.standardError);
    EXPECT_LT(edge.percent, 0.79 + 4 * edge.standardError);
}
