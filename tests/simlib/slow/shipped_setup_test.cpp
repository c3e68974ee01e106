// The set-up we ship is the example a player copies: its counting seat must
// beat the house in the library's game, and the same game bet flat must not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/simtestutil.h"
#include "tests/support/strategyvalue.h"

using namespace korvosim;
using namespace korvosim::test;

TEST(ShippedSetup, CountingSeatBeatsTheHouseWhereFlatBettingLoses) {
    auto s = shippedSettings();  // the shipped bj.rul and default.stg, as they are
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->seatType[1], 0);
    ASSERT_EQ(s->countBet[1], 1);

    // Twenty million hands: a standard error near 0.045% of the money bet.
    const int64_t hands = 20000000;
    const auto counted = measureStrategyValue(*s, 1, 20240601, hands);
    s->countBet[1] = 0;  // the same cards, one unit a round and no insurance
    s->insureByCount[1] = 0;
    const auto flat = measureStrategyValue(*s, 1, 20240601, hands);

    std::printf(
        "seat 1 counting: %+.3f%% +- %.3f%%, average bet %.2f units; flat: %+.3f%% +- %.3f%%\n",
        100 * counted.value, 100 * counted.standardError, counted.averageBet, 100 * flat.value,
        100 * flat.standardError);
    RecordProperty("strategy_value_percent", std::to_string(100 * counted.value));
    RecordProperty("flat_value_percent", std::to_string(100 * flat.value));
    EXPECT_GE(counted.hands, hands);
    EXPECT_GT(counted.batches, 1000);
    EXPECT_GT(counted.value, 3 * counted.standardError) << "the shipped count no longer wins";
    EXPECT_LT(flat.value, -3 * flat.standardError) << "flat bets should lose to the house";
}
