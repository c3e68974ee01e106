// One round of the library's game with staged cards: the deal, insurance,
// blackjacks, the seat's moves, the dealer and the settlement.
#include <gtest/gtest.h>

#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

// The staged rounds of the rules that both the game and the library read
// are played by both engines in tests/cross/rule_cases_test.cpp. Here: a
// setting only the library's reader takes.
TEST(SimPlay, OnlyDealerHitsSoft17EqualToOneHitsSoft17) {
    auto s = oneSeatSettings();
    s->dealerHitsSoft17 = 2;
    auto e = startEngine(*s);
    ASSERT_TRUE(e->stageShoe({10, 11, 8, 5, 11, 3}));
    const int before = e->shoePos;
    e->simRound();
    e->finishStats();
    const SimSeat& st = e->seat[1];
    EXPECT_DOUBLE_EQ(st.currentBankroll - 1000, 10);
    EXPECT_EQ(e->shoePos - before, 5);
    EXPECT_EQ(st.handStats[StatWonSingle], 1);
}

TEST(SimPlay, SettlementColumnsRoundWinsHalfToEven) {
    struct Case {
        const char* name;
        std::vector<int> cards;
        int bet;
        bool surrender;
        int64_t wagered, won;
    };
    for (const Case& c : {Case{"blackjack on 5", {11, 9, 10, 7}, 5, false, 5, 8},
                          Case{"blackjack on 15", {11, 9, 10, 7}, 15, false, 15, 22},
                          Case{"blackjack on 10", {11, 9, 10, 7}, 10, false, 10, 15},
                          Case{"surrender on 5", {10, 10, 6, 7}, 5, true, 5, -2},
                          Case{"surrender on 7", {10, 10, 6, 7}, 7, true, 7, -4},
                          Case{"doubled win on 10", {5, 4, 4, 10, 10, 10}, 10, false, 20, 20},
                          Case{"push", {9, 11, 9, 7}, 10, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto s = oneSeatSettings();
        s->betUnit[1] = c.bet;
        s->surrenderOffered = c.surrender;
        if (c.surrender) s->playTable[10][16] = "R";
        auto e = startEngine(*s);
        ASSERT_TRUE(e->stageShoe(c.cards));
        e->simRound();
        e->finishStats();
        const SimSeat& st = e->seat[1];
        const int r = countRange(0);
        EXPECT_EQ(st.countStats[1][r], 1);
        EXPECT_EQ(st.countStats[2][r], c.wagered);
        EXPECT_EQ(st.countStats[3][r], c.won);
        EXPECT_EQ(st.totalWagered, c.wagered);
    }
}

TEST(SimPlay, HoleCardIsCountedOnlyWhenTurned) {
    // Hi-Lo: tens and aces -1, 2 to 6 +1. Up card ace, hole card ten.
    auto s = oneSeatSettings();
    s->insureByCount[1] = 1;
    s->insureAtCount[1] = -1;  // insures at -1: the count before the hole card
    auto e = startEngine(*s);
    ASSERT_TRUE(e->stageShoe({5, 11, 5, 10}));
    e->simRound();
    e->finishStats();
    EXPECT_EQ(e->seat[1].handStats[StatInsuranceWon], 1);  // +1 -1 +1 = 1 >= -1
    EXPECT_EQ(e->runningCount[1], 0);                      // the hole card counted after

    // Every hand bust: the hole card is still counted.
    auto e2 = startEngine(*oneSeatSettings());
    ASSERT_TRUE(e2->stageShoe({10, 10, 6, 6, 10}));
    e2->simRound();
    EXPECT_EQ(e2->runningCount[1], -1);
}

TEST(SimPlay, BetUnitsTakeTheFirstRowAtOrAboveTheCount) {
    auto s = oneSeatSettings();
    s->countBet[1] = 1;
    s->betUnit[1] = 10;
    for (int i = 1; i <= 9; ++i) {
        s->betCountLimit[i][1] = 2 * (i - 1);  // 0, 2, 4, ... 16
        s->betUnits[i][1] = i;
    }
    s->betCountLimit[10][1] = -50;  // row 10 applies whatever its own limit
    s->betUnits[10][1] = 12;
    struct Case {
        int32_t count, units;
    };
    for (const Case c : {Case{3, 3}, Case{4, 3}, Case{0, 1}, Case{-7, 1}, Case{16, 9}, Case{17, 12},
                         Case{-100000, 1}, Case{100000, 12}, Case{63, 12}, Case{-64, 1}}) {
        auto e = startEngine(*s);
        e->runningCount[1] = c.count;
        e->simRound();
        EXPECT_EQ(e->seat[1].bet, 10 * c.units) << "running count " << c.count;
    }
}

TEST(SimPlay, CountRangesOfTheRoundStartCount) {
    struct Case {
        int32_t count;
        int range;
    };
    for (const Case c :
         {Case{-1000, 0}, Case{-10, 0}, Case{-9, 1},   Case{-8, 1}, Case{-7, 2}, Case{-4, 3},
          Case{-2, 4},    Case{-1, 5},  Case{0, 5},    Case{1, 6},  Case{2, 7},  Case{3, 8},
          Case{4, 9},     Case{5, 10},  Case{6, 10},   Case{7, 11}, Case{8, 11}, Case{9, 12},
          Case{10, 12},   Case{11, 13}, Case{5000, 13}}) {
        EXPECT_EQ(countRange(c.count), c.range) << c.count;
    }
    // A round is filed under the count it started with, not the count at
    // settlement.
    auto e = startEngine(*oneSeatSettings());
    e->runningCount[1] = 5;
    ASSERT_TRUE(e->stageShoe({2, 3, 4, 5, 6, 10}));  // low cards raise the count during the round
    e->simRound();
    e->finishStats();
    EXPECT_EQ(e->seat[1].countStats[1][10], 1);
    EXPECT_EQ(e->roundStartCount[1], 5);
}

TEST(SimPlay, RoundsAreFiledUnderTheRangeOfAnyStartCount) {
    // Usual counts are looked up in a table made at the start of the run,
    // the rest worked out: both must file the round alike.
    for (const int32_t count : {-100000, -65, -64, -10, 0, 11, 63, 64, 100000}) {
        auto e = startEngine(*oneSeatSettings());
        e->runningCount[1] = count;
        e->simRound();
        e->finishStats();
        EXPECT_EQ(e->seat[1].countStats[1][countRange(count)], e->seat[1].handsPlayed) << count;
        EXPECT_EQ(e->seat[1].range, countRange(count)) << count;
    }
}

TEST(SimPlay, LongHandsHoldTwentyTwoCards) {
    // Eight decks hold 32 aces: hitting every total, a hand takes 21 aces
    // (hard 21) and busts on the 22nd card.
    auto s = oneSeatSettings();
    s->decks = 8;
    s->shuffleType = 1;
    for (int c = 2; c <= 11; ++c)
        for (int r = 2; r <= 39; ++r) s->playTable[c][r] = "H";
    auto e = startEngine(*s);
    std::vector<int> cards = {11, 10, 11, 7};
    for (int i = 0; i < 20; ++i) cards.push_back(11);  // 22 aces dealt to the seat in all
    ASSERT_TRUE(e->stageShoe(cards));
    e->simRound();
    e->finishStats();
    EXPECT_EQ(e->seat[1].handsPlayed, 1);
    EXPECT_EQ(e->seat[1].handStats[StatLostSingle], 1);
    EXPECT_EQ(e->census(), fullShoe(8));
}

// Where the rules refuse a "D" on soft 18 to 20 the seat stands ("double,
// else stand"); elsewhere it hits. The same cases as the game's decision,
// played through the tables of unsplit hands and move by move (a seat with
// deviations), with three-card hands and after a split.
TEST(SimPlay, ASoftEighteenToTwentyThatCannotDoubleStands) {
    struct Case {
        const char* name;
        std::vector<int> seatCards;                     // the seat's first and second card
        std::vector<int> draws;                         // the seat's cards before it decides
        int held;                                       // cards in hand 1 when it decides
        const char *anyTwo, *nineToEleven, *tenEleven;  // moves against 2..10, A
        bool das = false;
    };
    const Case cases[] = {
        {"A,2,6", {11, 2}, {6}, 3, "SSSSSSSSSS", "SSSSSSSSSS", "SSSSSSSSSS"},
        {"A,3,4", {11, 3}, {4}, 3, "SSSSSSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},
        {"A,A,6", {11, 11}, {6}, 3, "SSSSSSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},
        {"A,7", {11, 7}, {}, 2, "DDDDDSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},
        {"A,8", {11, 8}, {}, 2, "SSSSDSSSSS", "SSSSSSSSSS", "SSSSSSSSSS"},
        {"7,A after a split, no DAS", {7, 7}, {11}, 2, "SSSSSSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},
        {"7,A after a split, DAS", {7, 7}, {11}, 2, "DDDDDSSHHH", "SSSSSSSHHH", "SSSSSSSHHH", true},
        {"A,2,4 (soft 17)", {11, 2}, {4}, 3, "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH"},
    };
    for (const Case& c : cases) {
        for (const int custom : {0, 1}) {
            int rule = 0;
            for (const char* moves : {c.anyTwo, c.nineToEleven, c.tenEleven}) {
                for (int up = 2; up <= 11; ++up) {
                    SCOPED_TRACE(std::string(c.name) + " against " + std::to_string(up) +
                                 ", rule " + std::to_string(rule) + ", custom " +
                                 std::to_string(custom));
                    auto s = oneSeatSettings();
                    s->shuffleType = 0;  // nothing is picked up: the hands stay to be read
                    s->customPlay[1] = custom;
                    s->doubleAfterSplit = c.das;
                    s->doubleAnyTwo = rule == 0;
                    s->doubleNineToEleven = rule == 1;
                    s->doubleTenEleven = rule == 2;
                    for (int d = 2; d <= 11; ++d) {
                        s->playTable[d][22] = s->playTable[d][23] = "H";  // A,2 and A,3 hit
                        s->playTable[d][39] = "H";                        // A,A hits
                        s->playTable[d][35] = "P";                        // 7,7 splits
                    }
                    auto e = startEngine(*s);
                    std::vector<int> cards = {c.seatCards[0], up, c.seatCards[1], 2};
                    cards.insert(cards.end(), c.draws.begin(), c.draws.end());
                    cards.insert(cards.end(), {10, 10, 10});
                    ASSERT_TRUE(e->stageShoe(cards));
                    e->simRound();
                    const SimHand& h = e->seat[1].hand[1];
                    const char move = h.doubled ? 'D' : h.held == c.held ? 'S' : 'H';
                    EXPECT_EQ(move, moves[up - 2]);
                }
                ++rule;
            }
        }
    }
}
