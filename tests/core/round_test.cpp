// The round driver as the windows use it: Start Game, Reset, the players
// dialog, Wong-In, the play keys, and rounds that end early.
#include <gtest/gtest.h>

#include "tests/support/tablefixture.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// startGame() runs the whole game before it returns, so the tests steer it through the view's
// callbacks. This fixture seats one human, answers each bet dialog and resets the game after
// lastRound rounds. A test that replaces onRoundEnd has to end the game itself.
class Driver : public TableTest {
protected:
    Driver() {
        gs.seatType = {0, kSeatHuman, kSeatNone, kSeatNone};
        view.onBet = [this](FakeTable& v) {
            // rounds counts finished rounds, so a bet dialog belongs to the round after it; the
            // first one is stored under 1.
            captions[rounds + 1].push_back(v.bet.caption);
            EXPECT_EQ(engine.betOk(std::to_string(betFor[v.bet.seat])), "");
        };
        view.onRoundEnd = [this](FakeTable&) {
            ++rounds;
            // The test's hook runs after the count goes up and before the reset, so it sees the
            // number of the round just finished while the game still runs.
            if (afterRound) afterRound(rounds);
            if (rounds >= lastRound) engine.resetGame();
        };
    }
    // Whatever was shown after the given log entry.
    std::vector<std::string> shownAfter(const std::string& marker) const {
        // Keeps only cards, dealer cards and results, so other log entries made while a game
        // unwinds do not count as play going on.
        std::vector<std::string> shown;
        bool after = false;
        for (const auto& s : view.log) {
            if (s == marker)
                after = true;
            else if (after && (s.rfind("card", 0) == 0 || s.rfind("dealer", 0) == 0 ||
                               s.rfind("result", 0) == 0))
                shown.push_back(s);
        }
        return shown;
    }

    int rounds = 0, lastRound = 3;
    std::function<void(int)> afterRound;
    std::map<int, std::vector<std::string>> captions;  // round -> bet dialogs
};

}  // namespace

TEST_F(Driver, AWongSeatSitsOutUntilWongInThenBetsFromTheNextRound) {
    gs.bankroll[2] = 700;
    // The count display has to be on, as the waiting seat's count label is switched along with it.
    gs.displayCount = 1;
    afterRound = [&](int r) {
        if (r == 1) {
            gs.seatType[2] = kSeatHuman;  // the players dialog stored a human with "Wong In"
            engine.playersConfirmed(2);
            EXPECT_EQ(gs.seatType[2], kSeatNone);
            EXPECT_EQ(view.wongButton, 2);
            // The waiting seat watches the count to know when to join; its
            // label follows the cards, and the count display switches it too.
            EXPECT_TRUE(view.count[2].first);
            EXPECT_EQ(view.count[2].second, EngineTestAccess::table(engine).runningCount[2]);
            engine.setCountDisplay(false);
            EXPECT_FALSE(view.count[2].first);
            engine.setCountDisplay(true);
            EXPECT_TRUE(view.count[2].first);
        }
        if (r == 2) {
            EXPECT_TRUE(view.count[2].first);
            EXPECT_EQ(view.count[2].second, EngineTestAccess::table(engine).runningCount[2]);
            engine.wongIn();
            EXPECT_EQ(gs.seatType[2], kSeatHuman);
            EXPECT_EQ(view.wongButton, 0);
            EXPECT_EQ(EngineTestAccess::table(engine).wongSeat, 0);
            // The bankroll it had when the game started.
            EXPECT_EQ(view.bankroll[2], std::make_pair(true, 700.0f));
        }
    };
    // Returns only after the third round. Seat 2 joins at the end of the second, so it bets and is
    // dealt a hand in the third alone.
    engine.startGame();
    EXPECT_EQ(captions[1], (std::vector<std::string>{"Player 1 Bet"}));
    EXPECT_EQ(captions[2], (std::vector<std::string>{"Player 1 Bet"}));
    EXPECT_EQ(captions[3], (std::vector<std::string>{"Player 1 Bet", "Player 2 Bet"}));
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[2], 1);
}

TEST_F(Driver, WongInDuringTheBetsJoinsFromTheNextRound) {
    gs.seatType[2] = kSeatHuman;
    // The table is in game mode only while the dialog is confirmed, and goes back to idle before
    // startGame() below, so the game begins from an idle table with seat 2 already waiting.
    EngineTestAccess::table(engine).tableMode = kModeGame;
    engine.playersConfirmed(2);  // before the game: only stores the waiting seat
    EXPECT_EQ(EngineTestAccess::table(engine).wongSeat, 2);
    view.onBet = [this](FakeTable& v) {
        captions[rounds + 1].push_back(v.bet.caption);
        // Called while seat 1's dialog for the first round is still open. Seat 2 must not be asked
        // in that same round, so its first dialog comes in round 2.
        if (rounds == 0) engine.wongIn();
        EXPECT_EQ(engine.betOk("10"), "");
    };
    lastRound = 2;
    EngineTestAccess::table(engine).tableMode = kModeIdle;
    engine.startGame();
    EXPECT_EQ(captions[1], (std::vector<std::string>{"Player 1 Bet"}));
    EXPECT_EQ(captions[2], (std::vector<std::string>{"Player 1 Bet", "Player 2 Bet"}));
}

TEST_F(Driver, ResetEndsTheRoundAtOnceAndKeepsTheStatistics) {
    view.logging = true;
    view.onTurn = [this](FakeTable& v) {
        v.note("reset");
        engine.resetGame();
    };
    // The fixture calls this hook from the end of a round, so reaching it at all means the round
    // was played on after the reset.
    afterRound = [&](int) { ADD_FAILURE() << "the game went on after Reset"; };
    engine.startGame();
    EXPECT_FALSE(engine.gameRunning());
    EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModeIdle);
    // front() is evaluated only when the check fails, and then the list has an entry; on success
    // it is never called on an empty list.
    EXPECT_TRUE(shownAfter("reset").empty()) << shownAfter("reset").front();
    EXPECT_TRUE(view.results.empty());
    EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 1000);
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1], 1);  // dealt, never settled
    EXPECT_FALSE(view.bankroll[1].first);
    EXPECT_FALSE(view.actions);
}

TEST_F(Driver, AResetDuringAPauseEndsTheRoundThere) {
    // A delay while dealing gives the test pauses to act in before the deal is complete.
    gs.delayDeal = 1;
    view.logging = true;
    int pauses = 0;
    view.onPause = [&](FakeTable& v, float) {
        if (++pauses == 6) {  // in the middle of the deal
            v.note("reset");
            engine.resetGame();
        }
    };
    engine.startGame();
    EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModeIdle);
    EXPECT_TRUE(shownAfter("reset").empty());
    EXPECT_EQ(rounds, 0);
}

TEST_F(Driver, ThePlayersDialogDropsTheRoundAndTheGameGoesOnWithTheNewSeats) {
    gs.seatType[2] = kSeatComputer;
    // The first round deals seat 1 a pair of eights, which it splits.
    view.onBoundary = [&](FakeTable&) {
        // Staged only once the shoe holds cards, and only for the first round. With two seats the
        // order is seat 1, seat 2, dealer, then again: seat 1 gets the first and fourth cards,
        // both eights, and seat 2 gets 19 against the dealer's ten.
        if (rounds == 0 && EngineTestAccess::table(engine).shoeCards > 0)
            stageValues(engine, {8, 10, 10, 8, 9, 7});
    };
    int turns = 0;
    view.onTurn = [&](FakeTable&) {
        // The first turn splits the eights. On the next turn of the same round this test fails,
        // and the branch below takes seat 2 away while the split hands are still in play.
        if (rounds == 0 && turns++ == 0) {
            EXPECT_TRUE(engine.playKey('P'));
            return;
        }
        if (rounds == 0) {
            gs.seatType[2] = kSeatNone;
            engine.playersConfirmed(0);
            return;
        }
        engine.playKey('S');
    };
    afterRound = [&](int r) {
        // Only the dropped round is checked here; the second one is settled normally.
        if (r != 1) return;
        // Nothing of the dropped round was settled; its split hands are gone.
        EXPECT_TRUE(view.results.empty());
        EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 1000);
        for (int p = 1; p <= kSeats; ++p)
            for (int h = 1; h <= kMaxHands; ++h)
                EXPECT_EQ(EngineTestAccess::table(engine).handTotal[h][p], 0);
        EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1],
                  2);  // the deal and the split count
        EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[2],
                  0);  // seat 2 left: its statistics are cleared
    };
    lastRound = 2;
    engine.startGame();
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(EngineTestAccess::table(engine).handCount[2], 0);
    // The two hands counted in the dropped round are kept and the second round adds one.
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1], 3);
}

TEST_F(Driver, StartGameDuringAGameEndsItFirstThenStartsAfresh) {
    int starts = 0;
    view.onBoundary = [&](FakeTable&) {
        // The shoe is empty at a boundary only when a game has just begun, so this counts games
        // and not rounds.
        if (EngineTestAccess::table(engine).shoeCards == 0) ++starts;
    };
    view.onTurn = [&](FakeTable&) {
        // True once, in the second round of the first game. Without the check on starts, the new
        // game could be restarted as well.
        if (rounds == 1 && starts == 1) {
            engine.startGame();  // returns at once; the running game unwinds
            EXPECT_TRUE(engine.gameRunning());
            return;
        }
        engine.playKey('S');
    };
    lastRound = 3;
    engine.startGame();
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(engine.gameRunning());
    // The new game's statistics hold its own two rounds only.
    EXPECT_EQ(rounds, 3);
    // Of the three finished rounds one belongs to the first game; the round cut off by the restart
    // is not among them.
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1], 2);
}

TEST_F(Driver, PlayKeysActOnlyForAHumanOnItsTurn) {
    EXPECT_FALSE(engine.playKey('H'));  // no game
    EXPECT_FALSE(engine.playKey('c'));
    gs.seatType = {0, kSeatComputer, kSeatHuman, kSeatNone};
    int tried = 0;
    view.onPause = [&](FakeTable&, float) {
        // Seat 1 is played by the computer, so in its pauses the actions are hidden and H must be
        // refused without drawing a card.
        if (EngineTestAccess::table(engine).currentSeat == 1 && !engine.actionsShown() &&
            EngineTestAccess::table(engine).tableMode == kModeGame) {
            const int cards = EngineTestAccess::table(engine).cardCount;
            EXPECT_FALSE(engine.playKey('H'));
            EXPECT_EQ(EngineTestAccess::table(engine).cardCount, cards);
            ++tried;
        }
    };
    view.onBet = [&](FakeTable&) {
        EXPECT_TRUE(engine.playKey('C'));  // works in every phase of a game
        EXPECT_EQ(engine.betOk("10"), "");
    };
    view.onTurn = [&](FakeTable& v) {
        EXPECT_EQ(v.actionSeat, 2);
        EXPECT_FALSE(engine.playKey('x'));
        engine.playKey('S');
        EXPECT_FALSE(engine.playKey('S'));  // the seat is done
    };
    // An odd number of rounds, with one press of C in each bet dialog, leaves the count display
    // switched over from where it began.
    lastRound = 5;
    engine.startGame();
    // Shows that the pause hook really tried the key during the computer's turn; without it the
    // checks in there could pass by never running.
    EXPECT_GT(tried, 0);
    EXPECT_EQ(gs.displayCount, 0);  // five presses of C
}

TEST_F(Driver, AWindowThatCanWaitNoLongerStopsTheGame) {
    // Returns with the bet still open. The engine has to take that as the end of the game and
    // close the dialog instead of asking again.
    view.onBet = [](FakeTable&) {};  // nobody answers: the program is closing
    afterRound = [&](int) { ADD_FAILURE() << "a round was played"; };
    engine.startGame();
    EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModeIdle);
    EXPECT_FALSE(engine.gameRunning());
    EXPECT_FALSE(engine.betDialog().visible);
}

TEST_F(Driver, APlayersDialogBetweenGamesDoesNotCutTheNextGameShort) {
    gs.delayShuffle = 1;
    engine.playersConfirmed(0);  // no game runs: only the seats change
    lastRound = 1;
    engine.startGame();
    EXPECT_EQ(rounds, 1);
    // All three texts show that the shuffle ran to its end and was not cut short by the dialog
    // confirmed before the game.
    EXPECT_EQ(view.shuffleTexts, (std::vector<std::string>(3, "Shuffling")));
}

TEST_F(Driver, AResetDuringThePointersSlideLeavesNoPointer) {
    int steps = 0;
    view.onPause = [&](FakeTable& v, float) {
        // Counts only the pauses in which the pointer is heading for seat 1, and resets on the
        // second of them, in the middle of the slide.
        if (v.pointerTarget == 1 && ++steps == 2) engine.resetGame();
    };
    engine.startGame();
    EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModeIdle);
    ASSERT_EQ(view.pointerSlides.size(), 1u);
    EXPECT_EQ(view.pointerSlides[0], "seat 1 steps 12");  // no step after the reset
    EXPECT_FALSE(view.pointer);
}

TEST_F(Driver, AGameWithEverySeatEmptyWaitsForASeatAndDealsNothing) {
    gs.seatType = {0, kSeatNone, kSeatNone, kSeatNone};
    view.logging = true;
    view.onIdle = [this](FakeTable& v) {
        v.note("idle");
        // The seat is filled during the first wait, so exactly one wait is expected before the
        // round is dealt.
        if (v.idleWaits == 1) {
            EXPECT_TRUE(view.dealerCards.empty());  // no dealer-only rounds
            gs.seatType[2] = kSeatHuman;
            engine.playersConfirmed(0);
        }
    };
    lastRound = 1;
    engine.startGame();
    EXPECT_EQ(view.idleWaits, 1);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[2], 1);
    // Nothing was dealt before the seat was taken.
    const auto idle = std::find(view.log.begin(), view.log.end(), "idle");
    // The loop below needs this entry as its end; without it the loop would run over the whole
    // log, dealt cards included.
    ASSERT_NE(idle, view.log.end());
    for (auto it = view.log.begin(); it != idle; ++it) EXPECT_NE(it->rfind("dealer", 0), 0u) << *it;
}

TEST_F(Driver, AnEmptyTableStopsWaitingWhenTheGameIsReset) {
    gs.seatType = {0, kSeatNone, kSeatNone, kSeatNone};
    // A reset is the only way out here, as no seat is ever taken; the wait has to notice it and
    // return.
    view.onIdle = [this](FakeTable&) { engine.resetGame(); };
    engine.startGame();
    EXPECT_EQ(view.idleWaits, 1);
    EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModeIdle);
    EXPECT_FALSE(view.stuck);
}

// The total counts each soft ace as 11, and the text brings it down by 10 an ace while it is over
// 21. Two aces are 22 and become soft 12, with one still worth 11; 27 with one ace becomes a plain
// 17; 25 with no ace left to lower is a bust and gives no text.
TEST(HandTotalText, HardSoftAndNothingForABust) {
    struct Case {
        int total, softAces;
        const char* text;
    };
    const Case cases[] = {
        {13, 0, "13"}, {18, 1, "soft 18"}, {22, 2, "soft 12"},  // A,A: one ace counts 1
        {27, 1, "17"}, {21, 1, "soft 21"}, {25, 0, ""},         // bust: the result says so
        {0, 0, ""},    {8, 0, "8"},                             // a split hand's first card
    };
    for (const Case& c : cases)
        EXPECT_EQ(handTotalText(c.total, c.softAces), c.text) << c.total << " " << c.softAces;
}

TEST_F(Driver, TheHumansHandShowsItsTotalWhileItIsPlayed) {
    gs.handsDown = 1;  // the total waits until the cards are turned up
    int turns = 0;
    view.onTurn = [&](FakeTable& v) {
        const int h = EngineTestAccess::table(engine).currentHand;
        const std::string want = handTotalText(EngineTestAccess::table(engine).handTotal[h][1],
                                               EngineTestAccess::table(engine).softAces[1]);
        EXPECT_NE(v.handTotal, "");
        // Compares only the last word, so "soft 18" is matched by its 18. For a text without a
        // space, rfind() gives npos, and adding 1 wraps to 0, which keeps the whole text.
        EXPECT_EQ(v.handTotal.substr(v.handTotal.rfind(' ') + 1), want.substr(want.rfind(' ') + 1));
        // The label has to begin with the seat and the hand in play, so after a split it must
        // follow the current hand.
        EXPECT_EQ(v.handTotal.rfind("1 " + std::to_string(h) + " ", 0), 0u) << v.handTotal;
        ++turns;
        // Hits only on odd turns with a total below 15 and stands otherwise, so the run shows
        // hands both before and after a drawn card.
        engine.playKey(EngineTestAccess::table(engine).handTotal[h][1] < 15 && turns % 2 ? 'H'
                                                                                         : 'S');
    };
    // Replaces the fixture's handler, so it has to count the rounds and reset the game itself, or
    // startGame() would not return.
    view.onRoundEnd = [&](FakeTable& v) {
        EXPECT_EQ(v.handTotal, "") << "gone once the seat is done";
        if (++rounds >= 30) engine.resetGame();
    };
    engine.startGame();
    // More turns than rounds means that some hands were shown again after a hit.
    EXPECT_GT(turns, 30);
    EXPECT_FALSE(view.handTotals.empty());
}

TEST_F(Driver, TheTutorsAdviceStaysUpUntilThePlayerActs) {
    gs.recordErrors = 0;
    int advised = 0;
    view.onTurn = [&](FakeTable& v) {
        engine.recommendButton();
        EXPECT_TRUE(v.tutorShowing) << "still up after the advice's pause";
        ++advised;
        engine.playKey('S');
        // Checked straight after the key, so the advice has to be gone by the time playKey()
        // returns and not just by the next round.
        EXPECT_FALSE(v.tutorShowing) << "the move takes it away";
    };
    view.onBet = [&](FakeTable& v) {
        EXPECT_EQ(engine.betOk("10"), "");
        EXPECT_FALSE(v.tutorShowing);
    };
    engine.startGame();
    EXPECT_GT(advised, 0);
}
