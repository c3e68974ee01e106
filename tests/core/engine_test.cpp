// The table's rules case by case: shoe and shuffles, counting and hand
// values, the deal and the peek, insurance, settlement and chips, splits and
// doubles, statistics, and the round driver's commands.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/engine/tablecheck.h"
#include "tests/support/tablefixture.h"

using namespace korvo;
using namespace korvo::test;

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

}  // namespace

// ---- Hand values and counting ----------------------------------------------

TEST(HandValues, AcesCountElevenUntilTheHandWouldBust) {
    struct Case {
        std::vector<int> cards;
        int total, soft;
    };
    const Case cases[] = {
        {{11, 11}, 12, 1},
        {{11, 11, 9}, 21, 1},
        {{11, 11, 10}, 12, 0},
        {{11, 11, 9, 10}, 21, 0},
        {{11, 5, 11}, 17, 1},
        {{3, 11, 11, 9}, 14, 0},
        {{11, 6}, 17, 1},
        {{11, 6, 10}, 17, 0},
        {{10, 11}, 21, 1},
        {{10, 10, 5}, 25, 0},
        {{11, 11, 11, 11, 10, 10}, 24, 0},
        {{11, 10, 10}, 21, 0},
        {{9, 11, 11, 11}, 12, 0},
    };
    for (const Case& c : cases) {
        int16_t total = 0, soft = 0;
        for (int v : c.cards) {
            total = static_cast<int16_t>(total + v);
            if (v == 11) ++soft;
            normaliseTotal(total, soft);
        }
        EXPECT_EQ(total, c.total) << ::testing::PrintToString(c.cards);
        EXPECT_EQ(soft, c.soft) << ::testing::PrintToString(c.cards);
    }
}

class Counting : public TableTest {};

TEST_F(Counting, EveryCardMovesEverySeatsCountByItsOwnValues) {
    gs.seatType = {0, kSeatHuman, kSeatNone, kSeatComputer};
    gs.countBet = {0, 1, 1, 0};
    sm.countValue[5] = {0, 1, 0, 2};
    sm.initialRunningCount = {0, 0, -3, 4};
    openTable();
    view.count.clear();
    engine.countCard(5);
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[1], 1);
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[2], -3);
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[3],
              6);  // empty or flat, every seat counts
    // Only the labels that show are rewritten: seat 1 bets by count.
    EXPECT_EQ(view.count[1], std::make_pair(true, 1));
    EXPECT_EQ(view.count.count(3), 0u);
    // "C" shows every occupied seat's label, flat bettors too, and keeps them current.
    engine.playKey('C');  // off
    engine.playKey('c');  // on
    EXPECT_EQ(view.count[3], std::make_pair(true, 6));
    engine.countCard(5);
    EXPECT_EQ(view.count[3], std::make_pair(true, 8));
    EXPECT_FALSE(view.count[2].first);  // the empty seat's label stays hidden
    engine.countCard(1);                // not a card value: nothing moves
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[3], 8);
}

TEST_F(Counting, FaceDownCardsCountWhenTurnedUp) {
    sm.countValue[2] = {0, 1, 1, 1};      // the double card
    sm.countValue[11] = {0, 10, 10, 10};  // the hole card
    openTable();
    // 6,5 doubled to 13 by a two; the dealer's ace in the hole shows at the end.
    view.logging = true;
    round({6, 9, 5, 11, 2}, "D");
    const auto& log = view.log;
    const size_t down = indexOf(log, "card 1 1 3 100");
    ASSERT_LT(down, log.size());
    size_t up = down + 1;
    while (up < log.size() && log[up].rfind("card 1 1 3 ", 0) != 0) ++up;
    ASSERT_LT(up, log.size()) << "the double card is turned up at settlement";
    EXPECT_NE(log[up], "card 1 1 3 100");
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[1],
              11);  // both turned up by the end of the round
}

// ---- Shoe and shuffles --------------------------------------------------------

class Shoe : public TableTest {
protected:
    // A casino game whose tray holds the burn card, the ace of clubs, and
    // whose shoe the rest of the deck in order.
    void orderedCasinoShoe(int riffle, int loops) {
        gs.shuffleType = 1;
        gs.riffleSize = riffle;
        gs.shuffleLoops = loops;
        gs.washEvery = 1000;
        if (EngineTestAccess::table(engine).shoeCards == 0) openTable();
        EngineTestAccess::table(engine).discardTray[1] = cardFromId(1);
        for (int i = 2; i <= 52; ++i) EngineTestAccess::table(engine).shoe[i] = cardFromId(i);
        EngineTestAccess::table(engine).shoePos = EngineTestAccess::table(engine).discardPos = 2;
    }
};

TEST_F(Shoe, CutCardAndReserve) {
    struct Case {
        int decks;
        const char* penetration;
        int seats, cut, reserve;
    };
    const Case cases[] = {
        {1, "65%", 1, 34, 42}, {1, "75%", 1, 39, 42},   {1, "80%", 1, 42, 42},
        {1, "75%", 3, 39, 32}, {6, "75%", 3, 234, 292}, {8, "50%", 2, 208, 401},
    };
    for (const Case& c : cases) {
        gs.decks = static_cast<int16_t>(c.decks);
        gs.penetration = c.penetration;
        gs.seatType = {0, kSeatHuman, c.seats >= 2 ? kSeatComputer : kSeatNone,
                       c.seats >= 3 ? kSeatComputer : kSeatNone};
        openTable();
        EXPECT_EQ(EngineTestAccess::table(engine).cutCard, c.cut)
            << c.decks << " " << c.penetration;
        EXPECT_EQ(EngineTestAccess::table(engine).shoeReserve, c.reserve)
            << c.decks << " " << c.seats;
        // A round starting at either index shuffles first; one before does not.
        const int due = std::min(c.cut, c.reserve);
        EngineTestAccess::table(engine).shoePos = static_cast<int16_t>(due - 1);
        EXPECT_FALSE(engine.shuffleDue());
        EngineTestAccess::table(engine).shoePos = static_cast<int16_t>(due);
        EXPECT_TRUE(engine.shuffleDue());
    }
}

TEST_F(Shoe, RandomShuffleDrawsFromThePileBurnsTheFirstCardAndResetsCounts) {
    sm.initialRunningCount = {0, 2, -1, 0};
    EngineTestAccess::table(engine).runningCount = {0, 9, 9, 9};
    // Always the first card of the pile: the ordered deck lands reversed.
    EngineTestAccess::rng(engine).setSource([] { return 0.0; });
    openTable();
    for (int i = 1; i <= 52; ++i)
        ASSERT_EQ(EngineTestAccess::table(engine).shoe[i], cardFromId(53 - i)) << i;
    // Always the last card of the pile: the order stays.
    EngineTestAccess::rng(engine).setSource([] { return 0.999999; });
    engine.newShoe();
    for (int i = 1; i <= 52; ++i)
        ASSERT_EQ(EngineTestAccess::table(engine).shoe[i], cardFromId(i)) << i;
    EXPECT_EQ(EngineTestAccess::table(engine).shoePos, 2);
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[1], 2);
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[2], -1);
    EXPECT_EQ(view.shuffleTexts, (std::vector<std::string>(6, "Shuffling")));
    // The burn card (the ace of clubs) is never shown: the first card dealt
    // is index 2, the two of clubs.
    view.logging = true;
    round({});
    EXPECT_TRUE(contains(view.log, "card 1 1 1 102"));
    EXPECT_FALSE(contains(view.log, "card 1 1 1 101"));
}

TEST_F(Shoe, CasinoShuffleRifflesPacketsAndCuts) {
    orderedCasinoShoe(1, 1);
    EXPECT_EQ(view.shuffleTexts.back(), "Washing Cards");  // a game's first shoe is washed
    drawsWillBe({0.0, 0.0});  // the first packet has 18 cards; the cut is after 5
    engine.reshuffle();
    std::vector<int> riffled;  // one card from each packet in turn, then the rest
    for (int j = 0; j < 18; ++j) riffled.insert(riffled.end(), {1 + j, 19 + j});
    for (int id = 37; id <= 52; ++id) riffled.push_back(id);
    std::vector<int> expected(riffled.begin() + 5, riffled.end());
    expected.insert(expected.end(), riffled.begin(), riffled.begin() + 5);
    for (int i = 1; i <= 52; ++i)
        ASSERT_EQ(EngineTestAccess::table(engine).shoe[i].id, expected[i - 1]) << i;
    EXPECT_EQ(view.shuffleTexts.back(), "Shuffling");
    EXPECT_EQ(EngineTestAccess::table(engine).discardTray[1],
              EngineTestAccess::table(engine).shoe[1]);  // the new burn card
    EXPECT_EQ(EngineTestAccess::table(engine).discardPos, 2);
    EXPECT_EQ(EngineTestAccess::table(engine).shoePos, 2);
}

TEST_F(Shoe, CasinoShuffleWithALargeRiffleIsAPlainCut) {
    orderedCasinoShoe(30, 3);  // riffles larger than the first packet
    drawsWillBe({0.5, 0.0});
    engine.reshuffle();
    for (int i = 1; i <= 52; ++i)
        ASSERT_EQ(EngineTestAccess::table(engine).shoe[i].id, (i + 4) % 52 + 1) << i;
}

TEST_F(Shoe, CasinoWashesEveryWashEveryHands) {
    gs.shuffleType = 1;
    gs.riffleSize = 2;
    gs.shuffleLoops = 2;
    gs.washEvery = 5;
    openTable();
    round({10, 9, 8, 8}, "S");  // one seat: the dealer's hand and the seat's
    EXPECT_EQ(EngineTestAccess::table(engine).handsSinceWash, 2);
    view.shuffleTexts.clear();
    engine.reshuffle();
    EXPECT_EQ(view.shuffleTexts.back(), "Shuffling");
    EXPECT_EQ(EngineTestAccess::table(engine).handsSinceWash, 2);
    EngineTestAccess::table(engine).handsSinceWash = 5;
    engine.reshuffle();
    EXPECT_EQ(view.shuffleTexts.back(), "Washing Cards");
    EXPECT_EQ(EngineTestAccess::table(engine).handsSinceWash, 0);
}

TEST_F(Shoe, ANewShoeForChangedRulesStartsTheWashCountAgain) {
    gs.shuffleType = 1;
    gs.washEvery = 100;
    openTable();
    round({10, 9, 8, 8}, "S");
    EngineTestAccess::table(engine).handsSinceWash = 90;
    gs.decks = 2;  // the rules dialog changed the shoe
    engine.clearRound();
    engine.reshuffle();
    EXPECT_EQ(EngineTestAccess::table(engine).shoeCards, 104);
    EXPECT_EQ(EngineTestAccess::table(engine).handsSinceWash, 0);
    // The counter stops at its top instead of wrapping to a negative count.
    EngineTestAccess::table(engine).handsSinceWash = INT16_MAX;
    round({10, 9, 8, 8}, "S");
    EXPECT_EQ(EngineTestAccess::table(engine).handsSinceWash, INT16_MAX);
}

TEST_F(Shoe, BadRiffleSettingsAreReadAsOneAndZero) {
    // The same discards and draws, shuffled with the given riffle settings.
    auto shuffled = [&](int riffle, int loops) {
        orderedCasinoShoe(riffle, loops);
        drawsWillBe({0.3, 0.6});
        engine.reshuffle();
        std::vector<int> ids;
        for (int i = 1; i <= 52; ++i) ids.push_back(EngineTestAccess::table(engine).shoe[i].id);
        return ids;
    };
    EXPECT_EQ(shuffled(0, 2), shuffled(1, 2));
    EXPECT_EQ(shuffled(-4, 2), shuffled(1, 2));
    EXPECT_EQ(shuffled(3, -2), shuffled(3, 0));
    EXPECT_NE(shuffled(1, 2), shuffled(3, 0));
}

TEST_F(Shoe, TheCountingDrillShufflesWithoutATray) {
    gs.shuffleType = 1;
    EngineTestAccess::table(engine).tableMode = kModeCountingDrill;
    engine.resetTable();
    engine.clearRound();
    engine.newShoe();
    EXPECT_EQ(view.shuffleTexts.back(), "Shuffling");
    EXPECT_EQ(EngineTestAccess::table(engine).discardTray[1].id, 0);
    EXPECT_EQ(EngineTestAccess::table(engine).shoePos, 2);
}

TEST_F(Shoe, TheCardCheckFindsACardInTwoPlacesOrInNone) {
    for (const int casino : {1, 0}) {
        gs.shuffleType = static_cast<int16_t>(casino);
        gs.washEvery = 1000;
        openTable();
        round({10, 9, 10, 8}, "S");
        const TableState& t = engine.table();
        ASSERT_EQ(tableCardsFault(t), "") << casino;
        const int next = t.shoe[t.shoePos].id;

        TableState twice = t;  // the next card also on the table
        twice.tableCards[1][1][1] = twice.shoe[twice.shoePos];
        EXPECT_EQ(tableCardsFault(twice), "card " + std::to_string(next) + " held 2 times")
            << casino;

        TableState duplicate = t;  // a card of another id in the next card's place
        duplicate.shoe[duplicate.shoePos] = cardFromId(next % 52 + 1);
        EXPECT_NE(tableCardsFault(duplicate), "") << casino;

        if (casino != 0) {
            TableState lost = t;  // the next card dealt into no place
            ++lost.shoePos;
            EXPECT_EQ(tableCardsFault(lost), "card " + std::to_string(next) + " held 0 times");
        }
    }
}

TEST_F(Shoe, ANewNumberOfDecksTakesEffectAtTheNextShuffleBetweenRounds) {
    openTable();
    gs.decks = 2;
    gs.shuffleType = 1;
    gs.washEvery = 100;
    round({10, 9, 8, 8}, "S");
    EXPECT_EQ(EngineTestAccess::table(engine).shoeCards, 52);  // the running shoe stays
    EngineTestAccess::table(engine).shoePos = EngineTestAccess::table(engine).cutCard;
    EngineTestAccess::playRound(engine);  // shuffles first
    EXPECT_EQ(EngineTestAccess::table(engine).shoeCards, 104);
    EXPECT_EQ(EngineTestAccess::table(engine).shoeCasino, 1);
}

TEST_F(Shoe, TheDiscardPileGrowsByTheCardsPickedUp) {
    openTable();
    round({10, 9, 8, 8}, "S");
    // Two player cards and two dealer cards of 52: 2 + 4 / 52 x 100 pixels.
    EXPECT_EQ(view.discardWidth, 9);
    EXPECT_FLOAT_EQ(EngineTestAccess::table(engine).discardPileWidth, 2.0f + 400.0f / 52.0f);
}

// ---- The deal, the peek and insurance ----------------------------------------------

class Deal : public TableTest {};

TEST_F(Deal, ADealerTenPeeksAndABlackjackEndsTheRoundAtOnce) {
    view.logging = true;
    round({10, 10, 7, 11});
    EXPECT_EQ(view.peek, "vRRR^");
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 17 Lose"}));
    EXPECT_EQ(view.dealerResult, "21 BlackJack");
    EXPECT_EQ(nextMove, 0u) << "no seat plays";
    for (const auto& s : view.log) EXPECT_NE(s.rfind("frame", 0), 0u) << s;
    // A blackjack against it pushes.
    round({11, 10, 10, 11});
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 21 Push"}));
    EXPECT_EQ(won(1), 0);
    // Without a blackjack the light shows green.
    round({10, 10, 7, 9}, "S");
    EXPECT_EQ(view.peek, "vGGG^");
}

TEST_F(Deal, AnAceWithoutInsuranceOfferedStillEndsTheRoundBeforeAnySeatPlays) {
    round({10, 11, 7, 10}, "H");
    EXPECT_EQ(view.peek, "");  // no device
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 17 Lose"}));
    EXPECT_EQ(nextMove, 0u);
}

TEST_F(Deal, InsuranceMoney) {
    gs.insuranceOffered = 1;
    sm.insureByCount[1] = 1;
    betFor[1] = 15;
    insure = true;
    // A dealer blackjack: the stake of 7.5 (its chip reads 7) wins 15; the hand loses 15.
    round({10, 11, 7, 10});
    EXPECT_TRUE(contains(view.chips, "place 1 4 7"));
    EXPECT_TRUE(contains(view.chips, "win 1 15"));
    EXPECT_EQ(won(1), 0);
    EXPECT_EQ(EngineTestAccess::table(engine).handStats[kInsuranceWon][1], 1);
    EXPECT_EQ(view.peek, "vRRR^");
    // No dealer 21: the stake is lost, then the hand is played (17 against 20).
    round({10, 11, 7, 9}, "S");
    EXPECT_TRUE(contains(view.chips, "lose 1 4"));
    EXPECT_FLOAT_EQ(won(1), -7.5f - 15);
    EXPECT_EQ(EngineTestAccess::table(engine).handStats[kInsuranceLost][1], 1);
    EXPECT_EQ(view.peek, "vGGG^");
    // "No": nothing staked.
    insure = false;
    round({10, 11, 7, 10});
    EXPECT_FLOAT_EQ(won(1), -15);
    EXPECT_EQ(EngineTestAccess::table(engine).handStats[kInsuranceWon][1], 1);
}

TEST_F(Deal, WhoIsAskedAboutInsurance) {
    gs.insuranceOffered = 1;
    gs.seatType = {0, kSeatHuman, kSeatComputer, kSeatComputer};
    sm.insureByCount = {0, 0, 1, 1};  // seat 1 never insures: not asked
    sm.insureAtCount = {0, 0, 2, 3};
    sm.initialRunningCount = {0, 0, 2, 2};
    for (int c = 2; c <= 11; ++c) sm.countValue[c] = {0, 0, 0, 0};
    view.logging = true;
    round({10, 10, 10, 11, 7, 9, 9, 10}, "S");
    for (const auto& s : view.log) EXPECT_NE(s.rfind("insurance", 0), 0u) << s;
    EXPECT_EQ(EngineTestAccess::table(engine).insuranceBet[1], 0);
    EXPECT_EQ(EngineTestAccess::table(engine).insuranceBet[2], 5);  // count 2 reaches 2
    EXPECT_EQ(EngineTestAccess::table(engine).insuranceBet[3], 0);  // count 2 is below 3
}

TEST_F(Deal, AHandsDownComputerInsuresOnItsOwnFaceDownCards) {
    gs.insuranceOffered = 1;
    gs.handsDown = 1;
    gs.seatType = {0, kSeatComputer, kSeatNone, kSeatNone};
    sm.insureByCount[1] = 1;
    sm.insureAtCount[1] = 2;
    for (int c = 2; c <= 11; ++c) sm.countValue[c][1] = c <= 6 ? 1 : 0;
    round({5, 11, 6, 10});  // both face down, +1 each
    EXPECT_EQ(EngineTestAccess::table(engine).insuranceBet[1], 5);
}

TEST_F(Deal, ABlackjackIsPaidAtOnceAndTheSeatTakesNoTurn) {
    betFor[1] = 5;
    round({11, 9, 10, 7}, "H");
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 21 BlackJack"}));
    EXPECT_FLOAT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 1007.5f);
    EXPECT_EQ(nextMove, 0u);
    // Every seat had a blackjack: the hole card shows, the dealer draws nothing.
    EXPECT_EQ(EngineTestAccess::table(engine).dealerCardCount, 2);
    EXPECT_NE(view.dealerCards[2], kCardBackPicture);
    EXPECT_EQ(EngineTestAccess::table(engine).countStats[3][5][1],
              8);  // 7.5 recorded as the even 8
}

// ---- Settlement -------------------------------------------------------------------

class Settlement : public TableTest {};

TEST_F(Settlement, EveryResultWithItsMoneyTextAndChips) {
    gs.surrenderOffered = 1;
    struct Case {
        std::vector<int> cards;
        const char* script;
        std::vector<std::string> results;
        float won;
        std::vector<std::string> chips;  // besides the bet chip
        const char* dealer;
    };
    const Case cases[] = {
        {{10, 10, 9, 7}, "S", {"1 1 19 Win"}, 10, {"win 1 10"}, "17 "},
        {{10, 10, 7, 9}, "S", {"1 1 17 Lose"}, -10, {"lose 1 1"}, "19 "},
        {{10, 10, 8, 8}, "S", {"1 1 18 Push"}, 0, {}, "18 "},
        {{6, 10, 5, 7, 10}, "D", {"1 1 21 DD Win"}, 20, {"place 1 4 10", "win 1 20"}, "17 "},
        {{6, 10, 5, 9, 2},
         "D",
         {"1 1 13 DD Loss"},
         -20,
         {"place 1 4 10", "lose 1 4", "lose 1 1"},
         "19 "},
        // With no hand left the dealer shows no total.
        {{10, 10, 6, 7, 10}, "H", {"1 1 26 Bust"}, -10, {"lose 1 1"}, ""},
        {{10, 10, 10, 7, 5},
         "D",
         {"1 1 25 Bust"},
         -20,
         {"place 1 4 10", "lose 1 4", "lose 1 1"},
         ""},
        {{10, 10, 6, 6, 10}, "S", {"1 1 16 Win"}, 10, {"win 1 10"}, "26 Busted"},
        {{6, 10, 5, 6, 2, 10},
         "D",
         {"1 1 13 DD Win"},
         20,
         {"place 1 4 10", "win 1 20"},
         "26 Busted"},
        {{10, 10, 6, 7}, "R", {"1 1 16 Surrender"}, -5, {"half 1 1 5"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results.front());
        EngineTestAccess::table(engine).shoeCards = 0;  // a fresh table each time
        round(c.cards, c.script);
        EXPECT_EQ(view.results, c.results);
        EXPECT_FLOAT_EQ(won(1), c.won);
        std::vector<std::string> expectedChips{"place 1 1 10"};
        expectedChips.insert(expectedChips.end(), c.chips.begin(), c.chips.end());
        EXPECT_EQ(view.chips, expectedChips);
        EXPECT_EQ(view.dealerResult, c.dealer);
        EXPECT_EQ(view.bankroll[1],
                  std::make_pair(true, EngineTestAccess::table(engine).currentBankroll[1]));
    }
}

TEST_F(Settlement, SoftSeventeen) {
    // A,6 stands with the dealer standing on soft 17 and draws with H17;
    // A,6,10 is a hard 17 and stands either way.
    for (int h17 : {0, 1}) {
        gs.dealerHitsSoft17 = static_cast<int16_t>(h17);
        EngineTestAccess::table(engine).shoeCards = 0;
        round({10, 11, 8, 6, 2}, "S");
        EXPECT_EQ(EngineTestAccess::table(engine).dealerCardCount, 2 + h17) << h17;
    }
    gs.dealerHitsSoft17 = 1;
    EngineTestAccess::table(engine).shoeCards = 0;
    round({10, 11, 8, 5, 10}, "S");  // A,5 = soft 16 draws a ten: hard 16, draws again
    EXPECT_GE(EngineTestAccess::table(engine).dealerCardCount, 4);
    EngineTestAccess::table(engine).shoeCards = 0;
    round({10, 6, 8, 11, 10}, "S");  // 6,A soft 17 draws the ten: hard 17 stands
    EXPECT_EQ(EngineTestAccess::table(engine).dealerCardCount, 3);
    EXPECT_EQ(EngineTestAccess::table(engine).dealerTotal, 17);
}

TEST_F(Settlement, AllHandsBustAndTheDealerDrawsNothing) {
    round({10, 6, 6, 10, 10}, "H");
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 26 Bust"}));
    EXPECT_EQ(EngineTestAccess::table(engine).dealerCardCount, 2);
    EXPECT_NE(view.dealerCards[2], kCardBackPicture);  // the hole card still shows
}

// ---- Splits and doubles -----------------------------------------------------------

class Actions : public TableTest {
protected:
    // The buttons for a hand set up directly.
    std::string buttons(std::vector<int> cards, int handCount, bool hasSplit, int hand = 1) {
        setHand(cards, handCount, hasSplit, hand);
        return FakeTable::buttonsText(engine.allowedActions());
    }
};

TEST_F(Actions, WhichButtonsAHandAllows) {
    struct Case {
        std::vector<int> cards;
        int handCount;
        bool split;
        int any, nine, ten, once, das, surr;
        const char* buttons;
    };
    const Case cases[] = {
        {{11, 6}, 1, false, 1, 0, 0, 0, 0, 0, "HSD"},  // soft 17 doubles on any two cards
        {{11, 6}, 1, false, 0, 1, 0, 0, 0, 0, "HS"},   // ... not under 9-11
        {{11, 6}, 1, false, 0, 0, 1, 0, 0, 0, "HS"},   // ... nor 10-11
        {{5, 4}, 1, false, 0, 1, 0, 0, 0, 0, "HSD"},
        {{5, 4}, 1, false, 0, 0, 1, 0, 0, 0, "HS"},
        {{6, 4}, 1, false, 0, 0, 1, 0, 0, 0, "HSD"},
        {{6, 4, 2}, 1, false, 1, 0, 0, 0, 0, 0, "HS"},  // three cards
        {{8, 8}, 1, false, 1, 0, 0, 1, 0, 0, "HSDP"},
        {{8, 8}, 2, true, 1, 0, 0, 1, 1, 0, "HSD"},   // once: no second split
        {{8, 8}, 2, true, 1, 0, 0, 0, 1, 0, "HSDP"},  // multiple: up to three hands
        {{8, 8}, 3, true, 1, 0, 0, 0, 1, 0, "HSD"},
        {{8, 8}, 2, true, 1, 0, 0, 0, 0, 0, "HSP"},       // no doubling after a split
        {{10, 10}, 1, false, 1, 0, 0, 0, 0, 1, "HSDPR"},  // any two tens are a pair
        {{10, 6}, 1, false, 1, 0, 0, 0, 0, 1, "HSDR"},
        {{10, 6}, 2, true, 1, 0, 0, 0, 1, 1, "HSD"},  // no surrender after a split
        {{10, 6, 2}, 1, false, 1, 0, 0, 0, 0, 1, "HS"},
        {{8}, 2, true, 1, 0, 0, 0, 1, 1, "HS"},  // one card after a split
    };
    for (const Case& c : cases) {
        gs.doubleAnyTwo = static_cast<int16_t>(c.any);
        gs.doubleNineToEleven = static_cast<int16_t>(c.nine);
        gs.doubleTenEleven = static_cast<int16_t>(c.ten);
        gs.splitOnce = static_cast<int16_t>(c.once);
        gs.splitMultiple = static_cast<int16_t>(1 - c.once);
        gs.doubleAfterSplit = static_cast<int16_t>(c.das);
        gs.surrenderOffered = static_cast<int16_t>(c.surr);
        EXPECT_EQ(buttons(c.cards, c.handCount, c.split), c.buttons)
            << ::testing::PrintToString(c.cards);
    }
    gs.doubleAfterSplit = 0;
    buttons({8, 3}, 2, true);
    EXPECT_FALSE(engine.allowedActions().focusRec);  // no double after a split: focus stays
    gs.doubleAfterSplit = 1;
    EXPECT_TRUE(engine.allowedActions().focusRec);
}

TEST_F(Actions, SplittingEightsPlaysEachHandFromOneCard) {
    view.logging = true;
    round({8, 10, 8, 7, 3, 10}, "PHSHS");
    EXPECT_EQ(refused, "");
    EXPECT_TRUE(contains(view.log, "move 1 1 2 2 1"));
    EXPECT_TRUE(contains(view.chips, "place 1 2 10"));
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 11 Lose", "1 2 18 Win"}));
    EXPECT_EQ(won(1), 0);
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1], 2);
    EXPECT_EQ(EngineTestAccess::table(engine).handsSinceWash,
              3);  // the dealer's hand, the seat's, the split
}

TEST_F(Actions, SplitAcesTakeOneCardEachAndEndTheTurn) {
    round({11, 10, 11, 7, 10, 9}, "PH");
    EXPECT_EQ(nextMove, 1u);  // the H was never asked for
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 21 Win", "1 2 20 Win"}));
    EXPECT_EQ(won(1), 20);  // ace and ten after a split is 21, not a blackjack
}

TEST_F(Actions, SplitsUpToThreeHandsOrOnce) {
    gs.splitOnce = 0;
    gs.splitMultiple = 1;
    round({8, 10, 8, 7, 8, 3, 2, 10}, "PHPHSHSHS");
    EXPECT_EQ(refused, "");
    EXPECT_EQ(EngineTestAccess::table(engine).handCount[1], 3);
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 11 Lose", "1 2 10 Lose", "1 3 18 Win"}));
    gs.splitOnce = 1;
    gs.splitMultiple = 0;
    EngineTestAccess::table(engine).shoeCards = 0;  // a fresh deck with four eights
    round({8, 10, 8, 7, 8, 3}, "PHPS");
    EXPECT_EQ(refused, "P");  // the second pair cannot be split
    EXPECT_EQ(EngineTestAccess::table(engine).handCount[1], 2);
}

TEST_F(Actions, ADoubledHandThatBustsShowsItsCardAndPlayMovesOn) {
    gs.doubleAfterSplit = 1;
    view.logging = true;
    round({10, 10, 10, 7, 10, 5, 9}, "PHDHS");
    EXPECT_EQ(refused, "");
    EXPECT_EQ(view.results, (std::vector<std::string>{"1 1 25 Bust", "1 2 19 Win"}));
    EXPECT_EQ(won(1), -10);
    EXPECT_LT(indexOf(view.log, "card 1 1 3 100"), view.log.size());
    EXPECT_EQ(EngineTestAccess::table(engine).handStats[kLostDouble][1], 1);
}

TEST_F(Actions, NoSurrenderAfterASplit) {
    gs.surrenderOffered = 1;
    gs.doubleAfterSplit = 1;
    round({10, 10, 10, 7, 6, 9}, "PHRS");  // 10,6 on the first split hand
    EXPECT_EQ(refused, "R");
    EXPECT_EQ(EngineTestAccess::table(engine).handStats[kLostSurrender][1], 0);
}

TEST_F(Actions, HandsDownCardsTurnUpAtTheirMoment) {
    gs.handsDown = 1;
    gs.seatType = {0, kSeatComputer, kSeatHuman, kSeatNone};
    view.logging = true;
    // Seat 1 (computer) 10,7 stands; seat 2 (human) 9,9 stands; dealer 10,8.
    round({10, 9, 10, 7, 9, 8}, "S");
    const auto& log = view.log;
    EXPECT_LT(indexOf(log, "card 1 1 1 100"), log.size());
    // The human's cards turn up at its turn, before the dealer's hole card;
    // the computer's when its hand is settled, after it.
    size_t humanUp = 0, holeUp = 0, computerUp = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind("card 2 1 1 ", 0) == 0 && log[i] != "card 2 1 1 100") humanUp = i;
        if (log[i].rfind("dealer 2 ", 0) == 0 && log[i] != "dealer 2 100") holeUp = i;
        if (log[i].rfind("card 1 1 1 ", 0) == 0 && log[i] != "card 1 1 1 100") computerUp = i;
    }
    EXPECT_GT(humanUp, 0u);
    EXPECT_LT(humanUp, holeUp);
    EXPECT_LT(holeUp, computerUp);
}

TEST_F(Actions, HandsDownSwitchedDuringARoundStrandsNoCard) {
    gs.seatType = {0, kSeatComputer, kSeatHuman, kSeatNone};
    for (int c = 2; c <= 11; ++c) sm.countValue[c][1] = sm.countValue[c][2] = 1;
    // The options dialog switches "Hands Down Game" on after the deal's
    // `onAt`-th card (0: on from the start) and off during seat 2's turn.
    for (const int onAt : {0, 2}) {
        SCOPED_TRACE(onAt);
        openTable();
        gs.handsDown = onAt == 0 ? 1 : 0;
        gs.delayDeal = 1;
        int pauses = 0;
        view.onPause = [&](FakeTable&, float tenths) {
            if (tenths == gs.delayDeal && ++pauses == onAt) gs.handsDown = 1;
        };
        view.onTurn = [&](FakeTable&) {
            gs.handsDown = 0;
            engine.playKey('S');
        };
        view.logging = true;
        view.log.clear();
        // Seat 1 (computer) 10,10; seat 2 (human) 9,7; dealer 5,8 and draws.
        // With onAt 2, seat 1's second card is face down while its first is not.
        round({10, 9, 5, 10, 7, 8});
        gs.delayDeal = 0;
        // Each of the four cards was last shown face up, and counted.
        for (const char* slot : {"card 1 1 1 ", "card 1 1 2 ", "card 2 1 1 ", "card 2 1 2 "}) {
            std::string last;
            for (const auto& entry : view.log)
                if (entry.rfind(slot, 0) == 0) last = entry;
            EXPECT_FALSE(last.empty()) << slot;
            EXPECT_NE(last, std::string(slot) + std::to_string(kCardBackPicture));
        }
        EXPECT_EQ(EngineTestAccess::table(engine).runningCount[1], view.expectedCount[1]);
        EXPECT_EQ(EngineTestAccess::table(engine).hiddenCards,
                  decltype(EngineTestAccess::table(engine).hiddenCards){});
    }
}

TEST_F(Actions, ADroppedRoundForgetsItsHiddenCards) {
    gs.handsDown = 1;
    gs.seatType = {0, kSeatComputer, kSeatNone, kSeatNone};
    openTable();
    EngineTestAccess::table(engine).hiddenCards[1][1] = Card{5, 3};
    engine.clearRound();
    EXPECT_EQ(EngineTestAccess::table(engine).hiddenCards[1][1].id, 0);
}

// ---- Statistics ----------------------------------------------------------------------

TEST(Statistics, CountRanges) {
    const std::pair<int, int> cases[] = {{-30, 0}, {-10, 0}, {-9, 1}, {-8, 1},  {-7, 2},  {-6, 2},
                                         {-5, 3},  {-4, 3},  {-3, 4}, {-2, 4},  {-1, 5},  {0, 5},
                                         {1, 6},   {2, 7},   {3, 8},  {4, 9},   {5, 10},  {6, 10},
                                         {7, 11},  {8, 11},  {9, 12}, {10, 12}, {11, 13}, {40, 13}};
    for (auto [count, range] : cases) EXPECT_EQ(countRange(count), range) << count;
}

class Stats : public TableTest {};

TEST_F(Stats, EachResultCountsItsHandWagerAndWin) {
    struct Case {
        float factor;
        int bet;
        std::vector<int> counters;
        int wager, win;
    };
    const Case cases[] = {
        {1, 20, {kWon, kWonSingle}, 20, 20},          {1.5f, 5, {kWon, kWonBlackjack}, 5, 8},
        {1.5f, 7, {kWon, kWonBlackjack}, 7, 10},      {2, 10, {kWon, kWonDouble}, 20, 20},
        {-0.5f, 10, {kLost, kLostSurrender}, 10, -5}, {-0.5f, 5, {kLost, kLostSurrender}, 5, -2},
        {-0.5f, 7, {kLost, kLostSurrender}, 7, -4},   {-1, 10, {kLost, kLostSingle}, 10, -10},
        {-2, 10, {kLost, kLostDouble}, 20, -20},      {0, 10, {kPushed}, 0, 0},
        {2, 32767, {kWon, kWonDouble}, 65534, 65534},  // a wide enough wager
    };
    for (const Case& c : cases) {
        EngineTestAccess::table(engine) = TableState{};
        EngineTestAccess::table(engine).currentSeat = 2;
        EngineTestAccess::table(engine).bet[2] = static_cast<int16_t>(c.bet);
        EngineTestAccess::table(engine).payoutFactor = c.factor;
        EngineTestAccess::table(engine).roundStartCount[2] = 5;
        EngineTestAccess::recordStatistics(engine);
        for (int s = 0; s < kHandStats; ++s) {
            const bool expected = std::count(c.counters.begin(), c.counters.end(), s) > 0;
            EXPECT_EQ(EngineTestAccess::table(engine).handStats[s][2], expected ? 1 : 0)
                << c.factor << " counter " << s;
        }
        EXPECT_EQ(EngineTestAccess::table(engine).settledWager, c.wager) << c.factor;
        EXPECT_EQ(EngineTestAccess::table(engine).settledWin, c.win) << c.factor;
        EXPECT_EQ(EngineTestAccess::table(engine).totalWagered[2], c.wager);
        EXPECT_EQ(EngineTestAccess::table(engine).countStats[1][10][2], 1);
        EXPECT_EQ(EngineTestAccess::table(engine).countStats[2][10][2], c.wager);
        EXPECT_EQ(EngineTestAccess::table(engine).countStats[3][10][2], c.win);
    }
}

TEST_F(Stats, TheFirstRoundAfterAShuffleCountsUnderTheInitialCount) {
    sm.initialRunningCount[1] = 5;
    for (int c = 2; c <= 11; ++c) sm.countValue[c][1] = 1;
    round({10, 10, 9, 7}, "S");
    EXPECT_EQ(EngineTestAccess::table(engine).countStats[1][countRange(5)][1], 1);
    EXPECT_EQ(EngineTestAccess::table(engine).countStats[3][countRange(5)][1], 10);
    EXPECT_GT(EngineTestAccess::table(engine).runningCount[1], 5);
}

// ---- Sounds and pauses ----------------------------------------------------------

TEST_F(Settlement, SoundSwitchesSkipTheSoundsAndTheirPauses) {
    struct Case {
        int casino, action;
        double paused;
    };
    // Bet chip 2; two cards to the seat 1 + 1; dealer 1 + 1; hole card 1;
    // win 5, then its chip 2. Whatever the switches, the pointer slides to
    // the seat and home in five steps of 0.1 each and rests 0.2 there.
    const double pointer = 10 * 0.1 + 0.2;
    const Case cases[] = {{1, 1, 14}, {0, 1, 5}, {1, 0, 9}, {0, 0, 0}};
    for (const Case& c : cases) {
        gs.casinoSounds = static_cast<int16_t>(c.casino);
        gs.actionSounds = static_cast<int16_t>(c.action);
        EngineTestAccess::table(engine).shoeCards = 0;
        openTable();
        view.pausedTenths = 0;
        view.sounds.clear();
        round({10, 9, 9, 8}, "S");  // no peek with a nine up
        EXPECT_NEAR(view.pausedTenths, c.paused + pointer, 1e-5) << c.casino << c.action;
        for (int id : view.sounds) EXPECT_TRUE(id < 205 ? c.casino : c.action) << id;
    }
}
