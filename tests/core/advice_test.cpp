// The move and bet decisions, the bet dialog's rules, the tutor's texts and
// the error records.
#include <gtest/gtest.h>

#include "core/settings/settings.h"
#include "core/strategy/tutor.h"
#include "tests/support/tablefixture.h"

using namespace korvo;
using namespace korvo::test;

// ---- Move decision ----------------------------------------------------------------

class Decision : public TableTest {
protected:
    // The decision for a hand of seat 1 set up directly.
    MoveDecision decide(std::vector<int> cards, int dealer, int handCount = 1, int hand = 1,
                        bool split = false, int count = 0) {
        setHand(cards, handCount, split, hand);
        EngineTestAccess::table(engine).dealerUpCard = static_cast<int16_t>(dealer);
        EngineTestAccess::table(engine).runningCount[1] = static_cast<int16_t>(count);
        return engine.decideMove();
    }
    static std::string code(const MoveDecision& d) {
        return d.move == Move::None ? "-" : std::string(1, char(d.move));
    }
};

TEST_F(Decision, RowsAndRuleChecks) {
    gs.surrenderOffered = 1;
    sm.playTable[10][16] = "R";
    struct Case {
        std::vector<int> cards;
        int dealer, handCount, hand;
        bool split;
        int nine, ten, das;
        const char* move;
        int row;
    };
    const Case cases[] = {
        {{8, 8}, 10, 1, 1, false, 0, 0, 0, "P", 36},
        {{8, 8}, 10, 3, 1, true, 0, 0, 0, "H", 16},        // three hands: the hard row
        {{10, 13 - 3}, 6, 1, 1, false, 0, 0, 0, "S", 38},  // any two tens: 10-10
        {{11, 5, 5}, 6, 1, 1, false, 0, 0, 0, "S", 21},    // soft 21 uses row 21
        {{11, 2}, 5, 1, 1, false, 0, 0, 0, "D", 22},
        // Two fives are read on their pair row but double as a hard 10.
        {{5, 5}, 6, 1, 1, false, 1, 0, 0, "D", 33},
        {{5, 5}, 6, 1, 1, false, 0, 1, 0, "D", 33},
        {{4, 4}, 6, 1, 1, false, 1, 0, 0, "H", 32},  // another pair row: no double
        {{6, 4}, 6, 1, 1, false, 1, 0, 0, "D", 10},
        {{11, 6}, 4, 1, 1, false, 1, 0, 0, "H", 26},  // soft rows never double under 9-11
        {{6, 4}, 6, 2, 2, true, 0, 0, 0, "H", 10},    // no doubling after a split
        {{6, 4}, 6, 2, 2, true, 0, 0, 1, "D", 10},
        {{6, 4, 1 + 1}, 6, 1, 1, false, 0, 0, 0, "S", 12},
        {{10, 6}, 10, 1, 1, false, 0, 0, 0, "R", 16},
        {{10, 3, 3}, 10, 1, 1, false, 0, 0, 0, "H", 16},  // surrender needs two cards
        {{10, 6}, 10, 2, 1, true, 0, 0, 0, "H", 16},      // ... and no split
        {{10, 6}, 10, 2, 2, true, 0, 0, 0, "H", 16},
        {{3}, 6, 2, 2, true, 0, 0, 0, "H", 3},  // a one-card hand of 3: row 3
    };
    for (const Case& c : cases) {
        gs.doubling = c.nine  ? Doubling::NineToEleven
                      : c.ten ? Doubling::TenEleven
                              : Doubling::AnyTwo;
        gs.doubleAfterSplit = static_cast<int16_t>(c.das);
        const MoveDecision d = decide(c.cards, c.dealer, c.handCount, c.hand, c.split);
        EXPECT_EQ(code(d), c.move) << ::testing::PrintToString(c.cards) << " vs " << c.dealer;
        EXPECT_EQ(d.row, c.row) << ::testing::PrintToString(c.cards) << " vs " << c.dealer;
        EXPECT_EQ(d.deviationCount, MoveDecision::kNoDeviation);
    }
    // A hard 8 whose cell says "D": doubled under 9-11 (no lower bound), hit under 10-11.
    sm.playTable[6][8] = "D";
    gs.doubling = Doubling::NineToEleven;
    EXPECT_EQ(code(decide({5, 3}, 6)), "D");
    gs.doubling = Doubling::TenEleven;
    EXPECT_EQ(code(decide({5, 3}, 6)), "H");
    // A split on a row that is not a pair row is a hit; a cell without a code is no move.
    sm.playTable[10][15] = "P";
    EXPECT_EQ(code(decide({10, 5}, 10)), "H");
    sm.playTable[10][14] = "x";
    EXPECT_EQ(code(decide({10, 4}, 10)), "-");
    // A busted hand has no row: 23 is not the soft row of A3.
    const MoveDecision bust = decide({10, 6, 7}, 10);
    EXPECT_EQ(code(bust), "-");
    EXPECT_EQ(bust.row, 0);
    // A pair of eights on the third hand is the hard 16 row.
    EXPECT_EQ(decide({8, 8}, 10, 3, 3, true).row, 16);
}

// Where the rules refuse a "D" the shipped table holds on soft 18 and 19
// (A7 against 2-6, A8 against 6), the hand stands: "double, else stand".
// Other refused doubles still hit.
TEST_F(Decision, ASoftEighteenToTwentyThatCannotDoubleStands) {
    struct Case {
        std::vector<int> cards;
        int handCount;
        bool split;
        const char *anyTwo, *nineToEleven, *tenEleven;  // moves against 2..10, A
    };
    const Case cases[] = {
        {{11, 2, 6}, 1, false, "SSSSSSSSSS", "SSSSSSSSSS", "SSSSSSSSSS"},  // soft 19
        {{11, 3, 4}, 1, false, "SSSSSSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},  // soft 18
        {{11, 11, 6}, 1, false, "SSSSSSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},
        {{11, 7}, 1, false, "DDDDDSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},
        {{11, 8}, 1, false, "SSSSDSSSSS", "SSSSSSSSSS", "SSSSSSSSSS"},
        {{7, 11}, 2, true, "SSSSSSSHHH", "SSSSSSSHHH", "SSSSSSSHHH"},      // after a split, no DAS
        {{11, 2}, 1, false, "HHHDDHHHHH", "HHHHHHHHHH", "HHHHHHHHHH"},     // soft 13 hits
        {{11, 2, 4}, 1, false, "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH"},  // soft 17
        {{5, 2, 4}, 1, false, "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH"},   // hard 11
    };
    for (const Case& c : cases) {
        int rule = 0;
        for (const char* moves : {c.anyTwo, c.nineToEleven, c.tenEleven}) {
            gs.doubling = static_cast<Doubling>(rule);
            for (int dealer = 2; dealer <= 11; ++dealer) {
                const MoveDecision d = decide(c.cards, dealer, c.handCount, 1, c.split);
                EXPECT_EQ(code(d), std::string(1, moves[dealer - 2]))
                    << ::testing::PrintToString(c.cards) << " vs " << dealer << ", rule " << rule;
            }
            ++rule;
        }
    }
    // A deviation's refused double is judged alike.
    gs.doubling = Doubling::AnyTwo;
    gs.customPlay[1] = 1;
    sm.deviationTable[9][29] = "D>=2";
    sm.deviationTable[9][17] = "D>=2";
    EXPECT_EQ(code(decide({11, 9}, 9, 1, 1, false, 2)), "D");
    EXPECT_EQ(code(decide({11, 4, 5}, 9, 1, 1, false, 2)), "S");
    EXPECT_EQ(code(decide({10, 4, 3}, 9, 1, 1, false, 2)), "H");
}

// Under "split once" a pair after a split is played on its total's row, as
// a pair on the third hand is; splitting up to three hands splits it.
TEST_F(Decision, APairAfterASplitIsSplitOnlyWhereTheHouseAllowsIt) {
    struct Case {
        std::vector<int> cards;
        int dealer, handCount, hand;
        bool split;
        int once;
        const char* move;
        int row;
    };
    const Case cases[] = {
        {{8, 8}, 10, 2, 1, true, 1, "H", 16},  {{8, 8}, 10, 2, 2, true, 1, "H", 16},
        {{8, 8}, 6, 2, 1, true, 1, "S", 16},   {{8, 8}, 10, 2, 1, true, 0, "P", 36},
        {{8, 8}, 10, 2, 2, true, 0, "P", 36},  {{8, 8}, 10, 1, 1, false, 1, "P", 36},
        {{8, 8}, 10, 3, 1, true, 0, "H", 16},  {{5, 5}, 6, 2, 1, true, 1, "H", 10},
        {{10, 10}, 6, 2, 2, true, 1, "S", 20},
    };
    for (const Case& c : cases) {
        gs.splitOnce = static_cast<int16_t>(c.once);
        gs.splitMultiple = static_cast<int16_t>(1 - c.once);
        const MoveDecision d = decide(c.cards, c.dealer, c.handCount, c.hand, c.split);
        EXPECT_EQ(code(d), c.move) << ::testing::PrintToString(c.cards) << " vs " << c.dealer
                                   << " once " << c.once << " hands " << c.handCount;
        EXPECT_EQ(d.row, c.row) << ::testing::PrintToString(c.cards) << " vs " << c.dealer;
    }
}

TEST_F(Decision, DeviationsByTheRunningCount) {
    sm.deviationTable[10][16] = "S>=2";
    sm.deviationTable[4][12] = "H<=-1";
    sm.deviationTable[2][13] = "H==0";  // never deviates, still reports its limit
    sm.deviationTable[9][10] = "D>=1";
    gs.customPlay[1] = 1;
    struct Case {
        std::vector<int> cards;
        int dealer, count;
        const char* move;
        int deviation;
    };
    const Case cases[] = {
        {{10, 6}, 10, 2, "S", 2},  {{10, 6}, 10, 1, "H", 2},   {{10, 6}, 10, 9, "S", 2},
        {{10, 2}, 4, -1, "H", -1}, {{10, 2}, 4, 0, "S", -1},   {{10, 3}, 2, 0, "S", 0},
        {{10, 3}, 2, 5, "S", 0},   {{10, 7}, 10, 5, "S", 100},
    };
    for (const Case& c : cases) {
        const MoveDecision d = decide(c.cards, c.dealer, 1, 1, false, c.count);
        EXPECT_EQ(code(d), c.move)
            << c.cards[0] + c.cards[1] << " vs " << c.dealer << " at " << c.count;
        EXPECT_EQ(d.deviationCount, c.deviation) << c.cards[0] + c.cards[1] << " vs " << c.dealer;
    }
    // A deviation's move passes the same rule checks: a double on three cards hits.
    EXPECT_EQ(code(decide({4, 3, 3}, 9, 1, 1, false, 3)), "H");
    // Basic play ignores every deviation.
    gs.customPlay[1] = 0;
    const MoveDecision basic = decide({10, 6}, 10, 1, 1, false, 5);
    EXPECT_EQ(code(basic), "H");
    EXPECT_EQ(basic.deviationCount, MoveDecision::kNoDeviation);
}

TEST_F(Decision, AComputerSeatStandsOnACellWithoutAMove) {
    gs.seatType = {0, kSeatComputer, kSeatNone, kSeatNone};
    sm.playTable[10][16] = "?";
    round({10, 10, 6, 8});
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 16 Lose"}));
}

// ---- Bets ------------------------------------------------------------------------

class Bets : public TableTest {};

TEST_F(Bets, TheFirstRowAtOrAboveTheCountGivesTheUnits) {
    const int limits[] = {0, -1, 0, 1, 2, 3, 4, 5, 6, 7, -50};
    for (int i = 1; i <= kBetRows; ++i) {
        sm.betCountLimit[i][1] = static_cast<int16_t>(limits[i]);
        sm.betUnits[i][1] = static_cast<int16_t>(i);
    }
    EngineTestAccess::table(engine).currentSeat = 1;
    const std::pair<int, int> cases[] = {{-9, 1}, {-1, 1}, {0, 2},  {1, 3},
                                         {7, 9},  {8, 10}, {99, 10}};
    for (auto [count, units] : cases) {
        EngineTestAccess::table(engine).runningCount[1] = static_cast<int16_t>(count);
        EXPECT_EQ(engine.betUnitsForCount(), units) << count;
    }
}

// The game reads the shipped set-up as the help pages teach it: seats 1 and
// 2 start every shoe at -20, bet one unit below the key count -2 and more
// from there, never fewer than 1 nor more than 12 units, rising with the
// count, and insure from +3.
TEST_F(Bets, ShippedSeatsStartBelowZeroAndRaiseFromTheKeyCount) {
    ASSERT_FALSE(readSettingsFile(resource("bj.rul"), gs, sm));
    gs.delayShuffle = gs.delayDeal = gs.delayPlay = gs.delayCollect = 0;
    openTable();
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(EngineTestAccess::table(engine).runningCount[p], -20);
        EXPECT_EQ(sm.insureByCount[p], 1);
        EXPECT_EQ(sm.insureAtCount[p], 3);
        EngineTestAccess::table(engine).currentSeat = static_cast<int16_t>(p);
        int last = 1;
        for (int count = -64; count <= 64; ++count) {
            EngineTestAccess::table(engine).runningCount[p] = static_cast<int16_t>(count);
            const int units = engine.betUnitsForCount();
            EXPECT_GE(units, last) << count;
            EXPECT_LE(units, 12) << count;
            if (count < -2) {
                EXPECT_EQ(units, 1) << count;
            } else if (count == -2) {
                EXPECT_GT(units, 1);
            }
            last = units;
        }
        EXPECT_EQ(last, 12);
    }
}

TEST_F(Bets, ComputerSeatsBetFlatOrByCountWithinTheWagerLimits) {
    gs.seatType = {0, kSeatComputer, kSeatComputer, kSeatComputer};
    gs.countBet = {0, 0, 1, 1};
    gs.betUnit = {0, 25, 10, 100};
    for (int i = 1; i <= kBetRows; ++i) {
        sm.betCountLimit[i] = {0, 99, 99, 99};
        sm.betUnits[i] = {0, 7, 3, 5000};
    }
    round({10, 10, 10, 10, 7, 7, 7, 11});         // a dealer blackjack ends it quickly
    EXPECT_EQ(view.chips[0], "place 1 1 25");     // flat: one unit
    EXPECT_EQ(view.chips[1], "place 2 1 30");     // by count: 3 units of 10
    EXPECT_EQ(view.chips[2], "place 3 1 32767");  // 500000 is more than a wager can be
    sm.betUnits[1][3] = 0;
    round({10, 10, 10, 10, 7, 7, 7, 11});
    EXPECT_EQ(view.chips[2], "place 3 1 1");  // at least a dollar
}

TEST_F(Bets, WagersAreJudgedByTheirNearestWholeNumberOfUnits) {
    gs.recordErrors = 1;
    gs.countBet[1] = 1;
    EngineTestAccess::table(engine).currentSeat = 1;
    EngineTestAccess::table(engine).runningCount[1] = 0;
    for (int i = 1; i <= kBetRows; ++i) {
        sm.betCountLimit[i][1] = 99;
        sm.betUnits[i][1] = 2;
    }
    struct Case {
        int bet, unit, recommended;
        bool error;
    };
    const Case cases[] = {
        {12, 5, 2, false}, {25, 10, 2, false}, {35, 10, 4, false},
        {35, 10, 3, true}, {10, 10, 2, true},
    };
    for (const Case& c : cases) {
        for (int i = 1; i <= kBetRows; ++i) sm.betUnits[i][1] = static_cast<int16_t>(c.recommended);
        EngineTestAccess::table(engine).bet[1] = static_cast<int16_t>(c.bet);
        gs.betUnit[1] = static_cast<int16_t>(c.unit);
        const int before = EngineTestAccess::table(engine).bettingErrors[1];
        EngineTestAccess::checkBet(engine);
        EXPECT_EQ(EngineTestAccess::table(engine).bettingErrors[1] - before, c.error ? 1 : 0)
            << c.bet << "/" << c.unit;
    }
    gs.countBet[1] = 0;  // a flat bettor is never judged
    EngineTestAccess::checkBet(engine);
    EXPECT_EQ(EngineTestAccess::table(engine).bettingErrors[1], 2);
}

class BetDialog : public TableTest {
protected:
    // Runs one round in which the human does `steps` with the dialog showing.
    void withDialog(std::function<void()> steps) {
        view.onBet = [this, steps](FakeTable&) {
            steps();
            if (engine.betDialog().visible) {
                EXPECT_EQ(engine.betOk(engine.betDialog().wager), "");
            }
        };
        round({10, 10, 10, 11});  // a dealer blackjack ends it at once
    }
};

TEST_F(BetDialog, UnitsMultiplesAndKeys) {
    gs.betUnit[1] = 5;
    withDialog([&] {
        const BetDialogState& d = engine.betDialog();
        EXPECT_EQ(d.caption, "Player 1 Bet");
        EXPECT_EQ(d.unit, 5);
        EXPECT_EQ(d.wager, "5");  // first loading: one unit
        EXPECT_TRUE(engine.betUnitChosen(25));
        engine.betMultipleChosen(3);
        EXPECT_EQ(d.wager, "100");
        EXPECT_TRUE(engine.betUnitChosen(10));
        EXPECT_EQ(d.wager, "40");
        EXPECT_EQ(gs.betUnit[1], 10);  // the unit is the seat's setting
        EXPECT_FALSE(engine.betUnitChosen(0));
        EXPECT_FALSE(engine.betUnitChosen(40000));
        EXPECT_TRUE(engine.betKey('0'));
        EXPECT_EQ(d.wager, "100");
        EXPECT_TRUE(engine.betKey('2'));
        EXPECT_EQ(d.wager, "20");
        EXPECT_EQ(view.bet.wager, "20");  // the view shows each change
        EXPECT_TRUE(engine.betKey('c'));
        EXPECT_EQ(gs.displayCount, 0);
        EXPECT_FALSE(engine.betKey('x'));
        engine.betWagerFocused();  // typing into the box: keys go to it from now on
        EXPECT_FALSE(engine.betKey('5'));
        EXPECT_EQ(d.wager, "20");
    });
    EXPECT_EQ(view.chips[0], "place 1 1 20");
    // The next bet opens with the same multiple of the seat's unit, keys still off.
    withDialog([&] {
        EXPECT_EQ(engine.betDialog().wager, "20");
        EXPECT_FALSE(engine.betKey('3'));
    });
    // Unloaded by a reset, the dialog starts again from one unit with keys first.
    engine.resetGame();
    EngineTestAccess::table(engine).shoeCards = 0;
    withDialog([&] {
        EXPECT_EQ(engine.betDialog().wager, "10");
        EXPECT_TRUE(engine.betKey('3'));
    });
}

TEST_F(BetDialog, OkTakesOnlyAWholeNumberOfDollarsFromOneTo32767) {
    withDialog([&] {
        for (const char* bad : {"", "abc", "0", "-5", "32768", "12.5", "1e3", "99999999999"}) {
            EXPECT_EQ(engine.betOk(bad),
                      "The wager must be a whole number of dollars from 1 to 32767.")
                << bad;
            EXPECT_TRUE(engine.betDialog().visible);
        }
        EXPECT_EQ(engine.betOk(" 40 "), "");
        EXPECT_FALSE(engine.betDialog().visible);
    });
    EXPECT_EQ(EngineTestAccess::table(engine).bet[1], 40);
    EXPECT_EQ(view.chips[0], "place 1 1 40");
    withDialog([&] { EXPECT_EQ(engine.betOk("32767"), ""); });
    EXPECT_EQ(EngineTestAccess::table(engine).bet[1], 32767);
}

TEST_F(BetDialog, RecommendGivesTheAdviceAndSelectsItsMultiple) {
    gs.betUnit[1] = 10;
    for (int i = 1; i <= kBetRows; ++i) {
        sm.betCountLimit[i][1] = 99;
        sm.betUnits[i][1] = 3;
    }
    withDialog([&] {
        engine.betRecommend();
        EXPECT_EQ(engine.betDialog().selectedMultiple, 2);
        EXPECT_EQ(engine.betDialog().wager, "30");
        EXPECT_TRUE(engine.betKey('t'));
    });
    EXPECT_EQ(view.tutor,
              (std::vector<std::string>{"You should bet 3 Units", "You should bet 3 Units"}));
    EXPECT_EQ(
        view.sounds[std::find(view.sounds.begin(), view.sounds.end(), 214) - view.sounds.begin()],
        214);
    // Twelve units have no button: the wager says it and no multiple is selected.
    for (int i = 1; i <= kBetRows; ++i) sm.betUnits[i][1] = 12;
    withDialog([&] {
        engine.betRecommend();
        EXPECT_EQ(engine.betDialog().selectedMultiple, -1);
        EXPECT_EQ(engine.betDialog().wager, "120");
    });
    EXPECT_EQ(EngineTestAccess::table(engine).bet[1], 120);
}

// ---- Tutor texts and error records ----------------------------------------------------

TEST(TutorTexts, AdviceAndErrorWordsForEveryMove) {
    struct Case {
        Move move;
        const char *advice, *should, *chosen;
    };
    const Case cases[] = {
        {Move::Hit, "You should HIT", "Should have HIT", " , not HIT"},
        {Move::Stand, "You should STAND", "Should have STOOD", " , not STAND"},
        {Move::Double, "You should DOUBLE", "Should have DOUBLED", " , not DOUBLE"},
        {Move::Split, "You should SPLIT", "Should have SPLIT", " , not SPLIT"},
        {Move::Surrender, "You should SURRENDER", "Should have SURRENDERED", " , not SURRENDER"},
        {Move::None, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moveAdviceText(c.move), c.advice);
        EXPECT_EQ(shouldHaveText(c.move), c.should);
        EXPECT_EQ(chosenText(c.move), c.chosen);
    }
    EXPECT_EQ(betAdviceText(1), "You should bet 1 Unit");
    EXPECT_EQ(betAdviceText(3), "You should bet 3 Units");
    EXPECT_EQ(betAdviceText(0), "You should bet 0 Units");
    EXPECT_EQ(betAdviceText(-2), "You should bet -2 Units");
    EXPECT_EQ(bettingErrorMessage(0), "Should have bet 0 unit");
    EXPECT_EQ(bettingErrorMessage(1), "Should have bet 1 unit");
    EXPECT_EQ(bettingErrorMessage(2), "Should have bet 2 units");
}

TEST(TutorTexts, ErrorLines) {
    EXPECT_EQ(bettingErrorLine(12, 3, 10, 10, 4),
              "Hand 12: Should have bet 3 units not 1, on count of 4");
    EXPECT_EQ(bettingErrorLine(1, 1, 25, 10, -3),
              "Hand 1: Should have bet 1 unit not 2.5, on count of -3");
    EXPECT_EQ(bettingErrorLine(2, 2, 2, 5, 0),
              "Hand 2: Should have bet 2 units not 0.4, on count of 0");
    EXPECT_EQ(bettingErrorLine(2, 2, 10, 3, 0),
              "Hand 2: Should have bet 2 units not 3.33333333333333, on count of 0");
    EXPECT_EQ(playingErrorLine(7, Move::Stand, Move::Hit, 16, 10, 2, 2),
              "Hand 7: Should have STOOD on 16, with dealer showing 10 , not HIT on count of 2");
    EXPECT_EQ(playingErrorLine(7, Move::Stand, Move::Hit, 16, 10, MoveDecision::kNoDeviation, 2),
              "Hand 7: Should have STOOD on 16, with dealer showing 10 , not HIT");
    EXPECT_EQ(playingErrorLine(3, Move::Split, Move::Double, 39, 11, 100, -1),
              "Hand 3: Should have SPLIT on A-A, with dealer showing Ace , not DOUBLE");
    EXPECT_EQ(playingErrorLine(4, Move::Hit, Move::Stand, 3, 6, 100, 0),
              "Hand 4: Should have HIT on 3, with dealer showing 6 , not STAND");
    EXPECT_EQ(playingErrorLine(5, Move::Double, Move::Hit, 23, 5, -4, -7),
              "Hand 5: Should have DOUBLED on A3, with dealer showing 5 , not HIT on count of -7");
}

class Errors : public TableTest {
protected:
    Errors() {
        gs.recordErrors = 1;
        gs.countBet[1] = 1;
        sm.initialRunningCount[1] = 4;
        for (int i = 1; i <= kBetRows; ++i) {
            sm.betCountLimit[i][1] = 99;
            sm.betUnits[i][1] = 3;
        }
    }
};

TEST_F(Errors, ABettingErrorOnTheFirstHandOfAGameNamesHandOne) {
    gs.bettingTutor = 1;
    round({10, 10, 10, 11});  // bets 1 unit of 10 where 3 are right
    EXPECT_EQ(EngineTestAccess::table(engine).bettingErrors[1], 1);
    EXPECT_EQ(EngineTestAccess::table(engine).errorLog[1],
              "\r\nHand 1: Should have bet 3 units not 1, on count of 4");
    EXPECT_EQ(view.tutor, (std::vector<std::string>{"Should have bet 3 units"}));
    EXPECT_NE(std::find(view.sounds.begin(), view.sounds.end(), 213), view.sounds.end());
    // A right bet is no error; with the tutor off an error is logged but not shown.
    betFor[1] = 30;
    round({10, 10, 10, 11});
    EXPECT_EQ(EngineTestAccess::table(engine).bettingErrors[1], 1);
    gs.bettingTutor = 0;
    betFor[1] = 10;
    view.tutor.clear();
    round({10, 10, 10, 11});
    EXPECT_EQ(EngineTestAccess::table(engine).bettingErrors[1], 2);
    EXPECT_TRUE(view.tutor.empty());
    // Flat bettors and games without error recording are not judged.
    gs.countBet[1] = 0;
    round({10, 10, 10, 11});
    gs.countBet[1] = 1;
    gs.recordErrors = 0;
    round({10, 10, 10, 11});
    EXPECT_EQ(EngineTestAccess::table(engine).bettingErrors[1], 2);
}

TEST_F(Errors, APlayingErrorIsJudgedBeforeTheMoveAndCarriesTheCountOnlyWithADeviation) {
    betFor[1] = 30;
    gs.playingTutor = 1;
    round({10, 10, 6, 7}, "S");  // 16 against 10: the table hits
    EXPECT_EQ(EngineTestAccess::table(engine).playingErrors[1], 1);
    EXPECT_EQ(EngineTestAccess::table(engine).errorLog[1],
              "\r\nHand 1: Should have HIT on 16, with dealer showing 10 , not STAND");
    EXPECT_EQ(view.tutor, (std::vector<std::string>{"Should have HIT"}));
    gs.customPlay[1] = 1;
    sm.deviationTable[10][16] = "S>=9";
    round({10, 10, 6, 7}, "S");
    EXPECT_EQ(
        EngineTestAccess::table(engine).errorLog[1].substr(
            EngineTestAccess::table(engine).errorLog[1].rfind("\r\n")),
        "\r\nHand 2: Should have HIT on 16, with dealer showing 10 , not STAND on count of 4");
    // The right move is no error.
    round({10, 10, 6, 7, 2}, "HS");
    EXPECT_EQ(EngineTestAccess::table(engine).playingErrors[1], 2);
}

TEST_F(Errors, TheAdviceButtonTellsTheMove) {
    betFor[1] = 30;
    view.onTurn = [this](FakeTable&) {
        engine.recommendButton();
        engine.playKey('S');
    };
    round({10, 10, 6, 7});
    EXPECT_EQ(view.tutor, (std::vector<std::string>{"You should HIT"}));
    EXPECT_EQ(EngineTestAccess::table(engine).playingErrors[1], 1);
    // A cell without a move code gives an empty advice.
    sm.playTable[10][16] = "Q";
    view.tutor.clear();
    round({10, 10, 6, 7});
    EXPECT_EQ(view.tutor, (std::vector<std::string>{""}));
    EXPECT_EQ(EngineTestAccess::table(engine).playingErrors[1], 1);  // and no error to record
}

// Advice asked while a move runs is not given: a hit card is checked for a
// bust only after its pause, and a wrong move's balloon is still showing.
// The buttons show disabled meanwhile, and take no key either.
TEST_F(Errors, NoAdviceWhileAMoveRuns) {
    betFor[1] = 30;
    gs.delayPlay = 5;  // the pause after a hit card lands
    gs.playingTutor = 1;
    int busyPauses = 0;
    bool moving = false;  // a key of the script is being carried out
    view.onTurn = [&](FakeTable&) {
        const char key = nextMove < moves.size() ? moves[nextMove++] : 'S';
        moving = true;
        if (!engine.playKey(key)) refused += key;
        moving = false;
    };
    view.onPause = [&](FakeTable& v, float) {
        if (!moving || !v.actions) return;
        if (v.actionsBusy) ++busyPauses;
        engine.recommendButton();
        EXPECT_FALSE(engine.playKey('H'));
    };
    struct Case {
        const char* what;
        std::vector<int> cards;
        const char* script;
        std::vector<std::string> tutor;
        const char* result;
    };
    const Case cases[] = {
        {"16 against 10 hits a 7: 23, bust", {10, 10, 6, 10, 7}, "H", {}, "1 1 23 Bust"},
        {"16 against 10 stands: the balloon says so, no advice beside it",
         {10, 10, 6, 7},
         "S",
         {"Should have HIT"},
         "1 1 16 Lose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.tutor.clear();
        busyPauses = 0;
        round(c.cards, c.script);
        EXPECT_EQ(view.tutor, c.tutor);
        if (c.tutor.empty()) {
            EXPECT_FALSE(view.tutorShowing);  // no balloon left by the bust
        }
        EXPECT_GT(busyPauses, 0);
        EXPECT_FALSE(view.actionsBusy);
        ASSERT_FALSE(view.results.empty());
        EXPECT_EQ(view.results.front(), c.result);
    }
    // Between moves the advice button works as before.
    view.onPause = nullptr;
    view.onTurn = [this](FakeTable&) {
        engine.recommendButton();
        engine.playKey('S');
    };
    view.tutor.clear();
    round({10, 10, 7, 7});
    EXPECT_EQ(view.tutor, (std::vector<std::string>{"You should STAND"}));
}

// The human who stands on a soft 18 or 19 that cannot be doubled, or does
// not split a pair the house will not split again, plays right: the tutor
// advises it and no error is recorded.
TEST_F(Errors, StandingOnASoftEighteenThatCannotDoubleAndNotResplittingAreRight) {
    betFor[1] = 30;
    view.onTurn = [this](FakeTable&) {
        engine.recommendButton();
        const char key = nextMove < moves.size() ? moves[nextMove++] : 'S';
        if (!engine.playKey(key)) refused += key;
    };
    struct Case {
        const char* name;
        std::vector<int> cards;
        const char* script;
        int tenEleven, once;
        std::vector<std::string> advice;
        int errors;
    };
    const Case cases[] = {
        {"A,3 hits to A,3,4 against 2 and stands",
         {11, 2, 3, 10, 4},
         "HS",
         0,
         0,
         {"You should HIT", "You should STAND"},
         0},
        {"A,7 against 6 under 10-11 stands", {11, 6, 7, 10}, "S", 1, 0, {"You should STAND"}, 0},
        {"A,7 against 6 under any two doubles: standing is an error",
         {11, 6, 7, 10},
         "S",
         0,
         0,
         {"You should DOUBLE"},
         1},
        {"split once: the second 8-8 against 10 is a hard 16",
         {8, 10, 8, 7, 8, 3, 10},
         "PHHSHS",
         0,
         1,
         {"You should SPLIT", "You should HIT", "You should HIT", "You should STAND",
          "You should HIT", "You should STAND"},
         0},
        {"split up to three hands: not splitting the second 8-8 is an error",
         {8, 10, 8, 7, 8, 3, 10},
         "PHHSHS",
         0,
         0,
         {"You should SPLIT", "You should HIT", "You should SPLIT", "You should STAND",
          "You should HIT", "You should STAND"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs.doubling = c.tenEleven ? Doubling::TenEleven : Doubling::AnyTwo;
        gs.splitOnce = static_cast<int16_t>(c.once);
        gs.splitMultiple = static_cast<int16_t>(1 - c.once);
        EngineTestAccess::table(engine).shoeCards = 0;  // a fresh game and deck for every case
        view.tutor.clear();
        round(c.cards, c.script);
        EXPECT_EQ(refused, "");
        EXPECT_EQ(view.tutor, c.advice);
        EXPECT_EQ(EngineTestAccess::table(engine).playingErrors[1], c.errors);
    }
}

// Two fives are a hard 10 under "9-11" and "10-11": the tutor advises the
// double the chart holds, doubling is no error, and a computer seat doubles.
TEST_F(Errors, APairOfFivesDoublesAsAHardTenUnderTheRestrictedRules) {
    betFor[1] = 30;
    view.onTurn = [this](FakeTable&) {
        engine.recommendButton();
        const char key = nextMove < moves.size() ? moves[nextMove++] : 'S';
        if (!engine.playKey(key)) refused += key;
    };
    const auto& t = EngineTestAccess::table(engine);
    for (const Doubling rule : {Doubling::NineToEleven, Doubling::TenEleven}) {
        SCOPED_TRACE(static_cast<int>(rule));
        gs.doubling = rule;
        gs.seatType[1] = kSeatHuman;
        view.tutor.clear();
        const int errors = t.playingErrors[1], doubled = t.handStats[kWonDouble][1];
        round({5, 6, 5, 10, 10, 10}, "D");  // 5-5 against 6 doubles to 20; the dealer busts
        EXPECT_EQ(refused, "");
        EXPECT_EQ(view.tutor, (std::vector<std::string>{"You should DOUBLE"}));
        EXPECT_EQ(t.playingErrors[1], errors);
        EXPECT_EQ(t.handStats[kWonDouble][1], doubled + 1);
        // Hitting it is the error now.
        round({5, 6, 5, 10, 2, 10}, "HS");
        EXPECT_EQ(t.playingErrors[1], errors + 1);
        EXPECT_NE(t.errorLog[1].find("Should have DOUBLED on 5-5, with dealer showing 6 , not HIT"),
                  std::string::npos)
            << t.errorLog[1];
        gs.seatType[1] = kSeatComputer;
        round({5, 6, 5, 10, 10, 10});
        EXPECT_EQ(t.handStats[kWonDouble][1], doubled + 2);
    }
}

// Computer seats split a second pair only where the house allows it.
TEST_F(Decision, AComputerSeatResplitsOnlyUnderMultipleSplits) {
    gs.seatType = {0, kSeatComputer, kSeatNone, kSeatNone};
    for (const int once : {1, 0}) {
        gs.splitOnce = static_cast<int16_t>(once);
        gs.splitMultiple = static_cast<int16_t>(1 - once);
        EngineTestAccess::table(engine).shoeCards = 0;
        round({8, 10, 8, 7, 8, 3, 10, 10, 10, 10});
        EXPECT_EQ(view.results.size(), once ? 2u : 3u) << "once " << once;
    }
}

// Computer seats stand on a soft 18 of three cards against 2-6 and hit a soft 17.
TEST_F(Decision, AComputerSeatStandsOnASoftEighteenOfThreeCards) {
    gs.seatType = {0, kSeatComputer, kSeatNone, kSeatNone};
    round({11, 4, 3, 10, 4, 3});  // A,3 hits to soft 18 against 4, stands; dealer 14 draws 3
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 18 Win"}));
    // A,2 hits to soft 17 against 4, whose "D" is a hit on three cards: hard 12 stands.
    round({11, 4, 2, 10, 4, 5, 10});
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 12 Win"}));
}
