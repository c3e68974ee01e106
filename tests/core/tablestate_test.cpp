/*
 * Checks how card ids map to suits, ranks, values and pictures, and then what a table reset and a
 * round clearing do in each table mode. The table tests share a fixture in which one recording
 * fake table serves the engine as both of its view arguments. A test sets the table mode directly,
 * calls the engine, and compares the table state with what the fake was last told to show. State
 * is made dirty beforehand, so a reset that skips a field leaves a telltale value behind.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/engine/engine.h"
#include "tests/support/engineaccess.h"
#include "tests/support/faketable.h"

using namespace korvo;

// The expected values fit ids counted from 1 in suits of 13 cards: 45 is 3 * 13 + 6, so suit 3 and
// rank 6. Ids 13 and 14 sit on either side of a suit boundary, where an off-by-one would show. An
// ace counts 11 here and ranks 11 to 13 count 10.
TEST(Cards, IdsSuitsRanksAndValues) {
    struct Case {
        int id, suit, rank, value;
    };
    const Case cases[] = {
        {1, 0, 1, 11},                     // ace of clubs
        {13, 0, 13, 10},                   // king of clubs
        {14, 1, 1, 11},                    // ace of diamonds
        {23, 1, 10, 10},                   // ten of diamonds
        {24, 1, 11, 10},                   // jack of diamonds
        {40, 3, 1, 11},                    // ace of spades
        {45, 3, 6, 6},   {52, 3, 13, 10},  // king of spades
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardSuit(c.id), c.suit) << c.id;
        EXPECT_EQ(cardRank(c.id), c.rank) << c.id;
        EXPECT_EQ(cardFromId(c.id).value, c.value) << c.id;
        EXPECT_EQ(cardPicture(c.id), 100 + c.id);
    }
    // Any two ten-valued cards are a pair: the ten and the jack of diamonds.
    EXPECT_EQ(cardFromId(23).value, cardFromId(24).value);
}

// The third argument moves the image number by blocks of 21: block 1 ends at 21, block 2 starts at
// 22 and block 3 ends at 63.
TEST(Cards, PictureMaps) {
    EXPECT_EQ(defaultPlayerCardImage(1, 1, 1), 1);
    EXPECT_EQ(defaultPlayerCardImage(7, 3, 1), 21);
    EXPECT_EQ(defaultPlayerCardImage(1, 1, 2), 22);
    EXPECT_EQ(defaultPlayerCardImage(7, 3, 3), 63);
    EXPECT_EQ(betChipImage(1, 1), 1);
    EXPECT_EQ(betChipImage(3, 3), 11);
    EXPECT_EQ(extraChipImage(2), 8);
}

namespace {

// Remembers what the engine last showed.
struct RecordingView : test::FakeTable {
    // Kept in call order and compared as a whole list, so an extra, missing or reordered call
    // fails the test.
    std::vector<std::string> calls;
    bool discard = true;

    // Starts true, like discard, so that finding it false later proves the engine switched it off.
    RecordingView() { actions = true; }
    void closeBetDialog() override { calls.push_back("closeBetDialog"); }
    void closeDrills() override { calls.push_back("closeDrills"); }
    void showDiscardPile(bool v) override { discard = v; }
    void clearTableDisplay() override { calls.push_back("clearTableDisplay"); }
};

class TableStateTest : public ::testing::Test {
protected:
    // The settings are filled in after the engine is built, so these tests rely on the engine
    // reading gs and sm when it is called.
    TableStateTest() : engine(gs, sm, view, view) {
        // Index 0 is unused; seats run from 1. Seat 2 is empty yet has a bankroll and a count bet,
        // so its hidden labels must come from the seat type.
        gs.seatType = {0, kSeatHuman, kSeatNone, kSeatComputer};
        gs.countBet = {0, 1, 1, 0};
        gs.bankroll = {0, 1000, 500, 250};
        gs.shuffleType = 1;
        gs.decks = 6;
        sm.initialRunningCount = {0, -4, 0, 2};
    }
    // Puts values no reset would produce into every seat, the empty one included. The running
    // count of 9 differs from each initial count, and 1234.5 from each starting bankroll, so a
    // kept value can be told from a restored one.
    void dirtyStatistics() {
        for (int p = 1; p <= kSeats; ++p) {
            EngineTestAccess::table(engine).handsPlayed[p] = 10;
            EngineTestAccess::table(engine).handStats[kWon][p] = 3;
            EngineTestAccess::table(engine).countStats[2][7][p] = 40;
            EngineTestAccess::table(engine).errorLog[p] = "x";
            EngineTestAccess::table(engine).playingErrors[p] = 2;
            EngineTestAccess::table(engine).handTotal[2][p] = 15;
            EngineTestAccess::table(engine).currentBankroll[p] = 1234.5f;
            EngineTestAccess::table(engine).runningCount[p] = 9;
        }
    }
    // The engine is declared last because members are built in declaration order and destroyed in
    // reverse: the objects it is given outlive it.
    GameSettings gs;
    StrategyModel sm;
    RecordingView view;
    Engine engine;
};

}  // namespace

TEST_F(TableStateTest, NewGameRestoresBankrollsZeroesStatisticsAndShowsLabels) {
    dirtyStatistics();
    EngineTestAccess::table(engine).tableMode = kModeGame;
    engine.resetTable();
    for (int p = 1; p <= kSeats; ++p) {
        // Holds for the empty seat 2 as well, which gets its 500 back although no label shows it.
        EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[p], gs.bankroll[p]);
        EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[p], 0);
        EXPECT_EQ(EngineTestAccess::table(engine).handStats[kWon][p], 0);
        EXPECT_EQ(EngineTestAccess::table(engine).countStats[2][7][p], 0);
        EXPECT_EQ(EngineTestAccess::table(engine).errorLog[p], "");
        EXPECT_EQ(EngineTestAccess::table(engine).handTotal[2][p], 0);
    }
    EXPECT_EQ(EngineTestAccess::table(engine).discardSize, 6 * 52);
    EXPECT_EQ(view.bankroll[1], std::make_pair(true, 1000.f));
    EXPECT_EQ(view.bankroll[2].first, false);  // empty seat
    EXPECT_EQ(view.count[1], std::make_pair(true, -4));
    EXPECT_EQ(view.count[3].first, false);  // flat bettor: no count shown
    // Changed on the live settings; the count label follows only at the next reset, hence the
    // second call.
    gs.displayCount = 0;
    engine.resetTable();
    EXPECT_EQ(view.count[1].first, false);
}

TEST_F(TableStateTest, ResetKeepsBankrollsAndStatisticsAndHidesLabels) {
    dirtyStatistics();
    EngineTestAccess::table(engine).tableMode = kModeIdle;
    engine.resetTable();
    engine.clearRound();
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1], 10);
    EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 1234.5f);
    EXPECT_FALSE(view.actions);
    EXPECT_FALSE(view.discard);
    for (int p = 1; p <= kSeats; ++p) {
        EXPECT_FALSE(view.bankroll[p].first);
        EXPECT_FALSE(view.count[p].first);
    }
    // The list spans both calls above, so it fixes the overall order.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"closeBetDialog", "closeDrills", "clearTableDisplay"}));
}

TEST_F(TableStateTest, ReseatingZeroesOnlySeatsThatBecameEmpty) {
    dirtyStatistics();
    // Seat 2 still holds the dirty values, as if its player had just left.
    EngineTestAccess::table(engine).tableMode = kModeReseating;
    engine.resetTable();
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1], 10);
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[2], 0);  // seat 2 is empty now
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[3], 10);
    EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 1234.5f);
    EXPECT_EQ(view.bankroll[1], std::make_pair(true, 1234.5f));
    EXPECT_EQ(view.count[1], std::make_pair(true, 9));  // the current count
}

TEST_F(TableStateTest, DrillTakesTheTableAndZeroesEverySeat) {
    for (TableMode mode : {kModeCountingDrill, kModePlayingDrill, kModeSimulator}) {
        // Needed on every pass: the previous mode has already zeroed the statistics, and a mode
        // that zeroed nothing would otherwise pass.
        dirtyStatistics();
        view.actions = view.discard = true;
        EngineTestAccess::table(engine).tableMode = mode;
        engine.resetTable();
        for (int p = 1; p <= kSeats; ++p) {
            EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[p], 0);
            EXPECT_EQ(EngineTestAccess::table(engine).playingErrors[p], 0);
            EXPECT_FALSE(view.bankroll[p].first);
        }
        EXPECT_FALSE(view.actions);
        EXPECT_FALSE(view.discard);
    }
}

TEST_F(TableStateTest, ClearRoundPreparesTheRoundOnlyInAGame) {
    EngineTestAccess::table(engine).tableMode = kModeIdle;
    // 3 is neither the 1 expected for an occupied seat nor the 0 for an empty one, so both
    // outcomes below show that a write took place.
    EngineTestAccess::table(engine).handCount = {0, 3, 3, 3};
    engine.clearRound();
    EXPECT_EQ(EngineTestAccess::table(engine).handCount[1], 3);  // nothing prepared outside a game

    EngineTestAccess::table(engine).tableMode = kModeGame;
    EngineTestAccess::table(engine).hasSplit[1] = true;
    EngineTestAccess::table(engine).insuranceBet[3] = 5;
    EngineTestAccess::table(engine).doubled[2][1] = true;
    EngineTestAccess::table(engine).dealerResultText = "Busted";
    engine.clearRound();
    EXPECT_EQ(EngineTestAccess::table(engine).handCount[1], 1);
    EXPECT_EQ(EngineTestAccess::table(engine).handCount[2],
              0);  // an empty seat is skipped by everything
    EXPECT_EQ(EngineTestAccess::table(engine).handCount[3], 1);
    // Seats 1 and 3 are the occupied ones.
    EXPECT_EQ(EngineTestAccess::table(engine).seatsInPlay, 2);
    EXPECT_EQ(EngineTestAccess::table(engine).hasSplit[1], 0);
    EXPECT_EQ(EngineTestAccess::table(engine).insuranceBet[3], 0);
    EXPECT_EQ(EngineTestAccess::table(engine).doubled[2][1], 0);
    EXPECT_EQ(EngineTestAccess::table(engine).currentHand, 1);
    EXPECT_EQ(EngineTestAccess::table(engine).dealerResultText, "");
}
