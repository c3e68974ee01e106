// A table for single rounds: one deck, no delays, the shipped basic
// strategy, seat 1 a human who bets $10; cards staged by value.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/strategy/strategyfile.h"
#include "tests/support/engineaccess.h"
#include "tests/support/faketable.h"
#include "tests/support/testutil.h"

namespace korvo::test {

class TableTest : public ::testing::Test {
protected:
    TableTest() : engine(gs, sm, view, view) {
        designDefaults(gs, sm);
        EXPECT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
        gs.decks = 1;
        gs.penetration = "75%";
        gs.shuffleType = 0;
        gs.seatType = {0, kSeatHuman, kSeatNone, kSeatNone};
        gs.countBet = {0, 0, 0, 0};
        gs.customPlay = {0, 0, 0, 0};
        gs.bankroll = {0, 1000, 1000, 1000};
        gs.betUnit = {0, 10, 10, 10};
        gs.insuranceOffered = 0;
        gs.surrenderOffered = 0;
        gs.handsDown = 0;
        gs.recordErrors = 0;
        gs.bettingTutor = gs.playingTutor = 0;
        gs.delayShuffle = gs.delayDeal = gs.delayPlay = gs.delayCollect = 0;
        engine.seedRandom(5);
        view.engine = &engine;
        view.onBet = [this](FakeTable& v) {
            EXPECT_EQ(engine.betOk(std::to_string(betFor[v.bet.seat])), "");
        };
        view.onInsurance = [this](FakeTable&) { engine.insuranceAnswer(insure); };
        view.onTurn = [this](FakeTable&) {
            // The next scripted key; a stand once the script is used up.
            const char key = nextMove < moves.size() ? moves[nextMove++] : 'S';
            if (!engine.playKey(key)) refused += key;
        };
    }

    // A game's table with a fresh shoe, ready for a round.
    void openTable() {
        EngineTestAccess::table(engine).tableMode = kModeGame;
        engine.resetTable();
        engine.clearRound();
        engine.newShoe();
    }

    // One round whose cards come in this order of values: each seat's first
    // card, the dealer's up card, each seat's second card, the hole card,
    // then every card drawn. The human plays `script` (keys H S D P R).
    void round(const std::vector<int>& values, const std::string& script = "") {
        if (EngineTestAccess::table(engine).shoeCards == 0) openTable();
        if (engine.shuffleDue()) engine.newShoe();  // so the staged cards are dealt
        moves = script;
        nextMove = 0;
        refused.clear();
        view.peek.clear();
        engine.clearRound();
        try {
            stageValues(engine, values);
        } catch (const std::runtime_error&) {  // the deck ran short of a value
            engine.newShoe();
            stageValues(engine, values);
        }
        for (int p = 1; p <= kSeats; ++p)
            start[p] = EngineTestAccess::table(engine).currentBankroll[p];
        view.results.clear();
        view.chips.clear();
        EngineTestAccess::playRound(engine);
    }
    float won(int seat) const { return engine.table().currentBankroll[seat] - start.at(seat); }

    // Seat 1 plays hand `hand` holding `cards`, set up directly.
    void setHand(const std::vector<int>& cards, int handCount, bool hasSplit, int hand = 1) {
        auto& t = EngineTestAccess::table(engine);
        t.currentSeat = 1;
        t.currentHand = static_cast<int16_t>(hand);
        t.handCount[1] = static_cast<int16_t>(handCount);
        t.hasSplit[1] = hasSplit;
        t.cardCount = static_cast<int16_t>(cards.size());
        int16_t total = 0, soft = 0;
        for (int k = 1; k <= kMaxHandCards; ++k) t.playerCards[k][hand][1] = 0;
        for (size_t k = 0; k < cards.size(); ++k) {
            t.playerCards[k + 1][hand][1] = static_cast<int16_t>(cards[k]);
            total = static_cast<int16_t>(total + cards[k]);
            if (cards[k] == 11) ++soft;
            normaliseTotal(total, soft);
        }
        t.handTotal[hand][1] = total;
        t.softAces[1] = soft;
    }

    // The generator gives these draws, in order.
    void drawsWillBe(std::vector<double> draws) {
        EngineTestAccess::rng(engine).setSource(
            [draws, i = size_t{0}]() mutable { return draws.at(i++); });
    }

    GameSettings gs;
    StrategyModel sm;
    FakeTable view;
    Engine engine;
    std::map<int, int> betFor{{1, 10}, {2, 10}, {3, 10}};
    std::map<int, float> start;
    bool insure = false;
    std::string moves;
    size_t nextMove = 0;
    std::string refused;  // scripted keys the table did not take
};

}  // namespace korvo::test
