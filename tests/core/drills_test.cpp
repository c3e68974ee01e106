// The drills' rules without a window: the clock text, the count seat, and
// borderline.dck, whose 32 shipped hands must be what default.stg plays.
#include <gtest/gtest.h>

#include <set>

#include "core/drills/borderline.h"
#include "core/drills/countingdrill.h"
#include "core/drills/playingdrill.h"
#include "core/strategy/strategyfile.h"
#include "tests/support/tablefixture.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;

// The last field is whole hundredths of a second, so the spare milliseconds are dropped: 12349 ms
// is 12 s and 349 ms, shown as 34, and 59999 ms stays at 00:59:99 instead of turning into a
// minute. Minutes do not wrap at sixty, so 6000000 ms reads 100:00:00.
TEST(DrillClock, MinutesSecondsAndHundredthsAreCutNotRounded) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},        {9, "00:00:00"},     {12349, "00:12:34"}, {59700, "00:59:70"},
        {59999, "00:59:99"},    {60000, "01:00:00"}, {61005, "01:01:00"}, {3599990, "59:59:99"},
        {6000000, "100:00:00"}, {-5, "00:00:00"},  // a clock never runs backwards; this reads as no
                                                   // time
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(drillClockText(ms), text) << ms;
}

TEST(DrillCountSeat, TheFirstHumanElseTheFirstOccupiedElseSeatOne) {
    struct Case {
        std::array<int16_t, 4> seats;
        int expected;
    };
    // Index 0 is a filler, so seats run from 1 to 3. A human wins over an earlier computer: in the
    // second case seat 1 is taken, yet the human in seat 3 is the one whose count is used. An
    // empty table still yields seat 1, so the result is a valid seat index in each case.
    const Case cases[] = {
        {{0, kSeatHuman, kSeatHuman, kSeatNone}, 1},
        {{0, kSeatComputer, kSeatNone, kSeatHuman}, 3},
        {{0, kSeatNone, kSeatComputer, kSeatComputer}, 2},  // the human waits to wong in
        {{0, kSeatNone, kSeatNone, kSeatNone}, 1},
    };
    for (const Case& c : cases) {
        GameSettings gs;
        gs.seatType = c.seats;
        EXPECT_EQ(drillCountSeat(gs), c.expected);
    }
}

namespace {

// Builds a deck file in memory: a title line, then the given number of records, each ended by CR
// LF. Record number at, counted from 1, is swapped for replaceLine; the default 0 matches no
// record. Because of the title, record n stands on file line n + 1 and lands in hands[n - 1],
// which the expected lines and indexes in the tests below rely on.
std::string borderlineText(int records, const std::string& replaceLine = {}, int at = 0) {
    std::string text = "\"Test hands\"\r\n";
    for (int i = 1; i <= records; ++i)
        text += (i == at ? replaceLine : "\"Twelve against a deuce.\",\"H\",10,15,28") +
                std::string("\r\n");
    return text;
}

}  // namespace

TEST(BorderlineFile, TheShippedHandsAreWhatTheShippedStrategyPlays) {
    StrategyModel sm;
    ASSERT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
    std::vector<BorderlineHand> hands;
    const auto err = readBorderlineFile(resource("borderline.dck"), hands);
    ASSERT_FALSE(err) << err->message();
    ASSERT_EQ(hands.size(), 32u);

    // CR LF line ends and quoted strings, as every file of the game.
    const std::string raw = readFile(resource("borderline.dck"));
    EXPECT_EQ(raw.substr(0, 1), "\"");
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
    size_t lf = 0;
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '\n') {
            ++lf;
            EXPECT_EQ(raw[i - 1], '\r') << "a bare line feed at " << i;
        }
    // The title and the 32 hands make 33 lines, and the last one must be terminated too.
    EXPECT_EQ(lf, 33u);

    std::set<char> answers;
    std::set<std::tuple<int, int, int>> distinct;
    for (size_t i = 0; i < hands.size(); ++i) {
        const BorderlineHand& h = hands[i];
        const int v1 = cardValue(h.card1), v2 = cardValue(h.card2), up = cardValue(h.upCard);
        // The strategy table is read by up card first and then by row. The cell is compared as a
        // whole string, so it must hold exactly the hand's one answer letter.
        const int row = twoCardRow(v1, v2);
        SCOPED_TRACE("hand " + std::to_string(i + 1) + " (" + rowLabel(row) + " against " +
                     columnLabel(up) + "): " + h.message);
        EXPECT_FALSE(v1 + v2 == 21) << "a blackjack is no question";
        EXPECT_EQ(std::string(1, h.answer), sm.playTable[up][row]);
        EXPECT_FALSE(h.message.empty());
        EXPECT_LE(h.message.size(), 50u) << "the message must fit the drill's window";
        answers.insert(h.answer);
        // Ordering the two values makes 10,6 and 6,10 the same question, and using values instead
        // of card codes keeps a mere change of suit from passing as a new one.
        distinct.insert({std::min(v1, v2), std::max(v1, v2), up});
    }
    // Each of the four answers must occur at least once among the shipped hands, so none of the
    // drill's buttons is idle.
    EXPECT_EQ(answers, (std::set<char>{'H', 'S', 'D', 'P'}));
    EXPECT_EQ(distinct.size(), 32u) << "each hand is its own question";
}

TEST(BorderlineFile, ReadsTheTitleAndExactly32HandsIgnoringWhatFollows) {
    ScratchFolder dir;
    // Record 5 is the odd one out, so finding it at hands[4] with the ordinary record still at
    // hands[0] shows that the title is skipped and no hand is shifted. The unclosed quote after
    // record 32 would be an error if it were parsed; the read succeeds only because it stops at
    // the 32nd hand.
    writeFile("b.dck", borderlineText(32, "\"Soft 18, dealer 9\",\"H\",27,7,48", 5) +
                           "anything at all, \"unclosed\r\n");
    std::vector<BorderlineHand> hands;
    const auto err = readBorderlineFile("b.dck", hands);
    ASSERT_FALSE(err) << err->message();
    ASSERT_EQ(hands.size(), 32u);
    EXPECT_EQ(hands[4].message, "Soft 18, dealer 9");  // a comma inside the quotes
    EXPECT_EQ(hands[4].answer, 'H');
    EXPECT_EQ(hands[4].card1, 27);
    EXPECT_EQ(hands[4].card2, 7);
    EXPECT_EQ(hands[4].upCard, 48);
    EXPECT_EQ(hands[0].card1, 10);
}

TEST(BorderlineFile, AMissingShortOrDamagedFileNamesTheLineAndChangesNothing) {
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    const Case cases[] = {
        {borderlineText(31), 33, "ends early"},
        {"", 1, "ends early"},
        {borderlineText(32, "\"m\",\"H\",0,15,28", 3), 4, "\"0\" is not a card code 1 to 52"},
        {borderlineText(32, "\"m\",\"H\",10,53,28", 7), 8, "\"53\" is not a card code"},
        {borderlineText(32, "\"m\",\"H\",10,15,ten", 9), 10, "\"ten\" is not a card code"},
        {borderlineText(32, "\"m\",\"R\",10,15,28", 2), 3, "\"R\" is not H, S, D or P"},
        {borderlineText(32, "\"m\",\"h\",10,15,28", 2), 3, "\"h\" is not H, S, D or P"},
        {borderlineText(32, "\"m\",\"H\",10,15", 32), 33, "five items"},
        {borderlineText(32, "\"m\",\"H\",10,15,28,3", 1), 2, "five items"},
        {borderlineText(32, "\"m,\"H\",10,15,28", 12), 13, "unexpected text"},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        writeFile("b.dck", c.text);
        // The list starts with one marked hand, so a reader that cleared it or appended to it
        // before failing would be noticed. The five-item case in record 32 is the sharpest: 31
        // good hands precede the fault, and still none may reach the caller.
        std::vector<BorderlineHand> hands(1);
        hands[0].message = "kept";
        const auto err = readBorderlineFile("b.dck", hands);
        ASSERT_TRUE(err) << c.says;
        EXPECT_EQ(err->line, c.line) << err->message();
        EXPECT_NE(err->message().find("b.dck"), std::string::npos) << err->message();
        // The reason is looked for in what, while message() must carry the file name as well.
        EXPECT_NE(err->what.find(c.says), std::string::npos) << err->message();
        ASSERT_EQ(hands.size(), 1u);
        EXPECT_EQ(hands[0].message, "kept");
    }
    std::vector<BorderlineHand> hands;
    const auto err = readBorderlineFile("absent.dck", hands);
    ASSERT_TRUE(err);
    // The full text is compared here: a file that cannot be found has no line to name.
    EXPECT_EQ(err->message(), "absent.dck: is missing");
}

// Both drills through the engine with the recording table: what the windows
// run, without a screen (and under the sanitizers).
class DrillsOnTheTable : public TableTest {};

TEST_F(DrillsOnTheTable, ACountingShoeDealsEveryCardOnceFromTheFirstAndRestartsTheSame) {
    gs.decks = 2;
    EngineTestAccess::table(engine).tableMode = kModeCountingDrill;
    engine.resetTable();
    engine.clearRound();
    // The drill reads its time through the lambda, which captures this variable by reference, so
    // the test moves the clock by changing it and no real time passes.
    int64_t now = 0;
    CountingDrill drill(
        engine, [&] { return now; }, nullptr);
    drill.open();
    EXPECT_EQ(drill.state().checkedDecks, 2);
    // One shuffle announces itself three times, so three texts mean the shoe was shuffled exactly
    // once by now.
    EXPECT_EQ(view.shuffleTexts, std::vector<std::string>(3, "Shuffling"));
    drill.chooseCardsPerHit(2);
    std::vector<int> turned;
    // The guard only ends the loop if the hit button never goes off; two decks at two cards a hit
    // need far fewer than 200 turns.
    for (int guard = 0; drill.state().hitEnabled && guard < 200; ++guard) {
        now += 250;
        const int before = EngineTestAccess::table(engine).shoePos;
        drill.hit();
        // The advance of shoePos tells how many cards the hit dealt. The card at shoe index before
        // lies in drill slot 1, the next in slot 2, and a hit that deals nothing adds nothing.
        for (int k = before; k < EngineTestAccess::table(engine).shoePos; ++k)
            turned.push_back(view.drillCards[k - before + 1]);
    }
    ASSERT_EQ(turned.size(), 104u);
    std::map<int, int> seen;
    for (int p : turned) ++seen[p];
    // Two decks hold every picture twice, so a skipped or repeated card shows up here even when
    // the total of 104 is right.
    for (int id = 1; id <= 52; ++id) EXPECT_EQ(seen[cardPicture(id)], 2) << id;
    EXPECT_EQ(drill.state().clockText, "00:13:00") << "52 hits and the last, 250 ms apart";
    EXPECT_EQ(EngineTestAccess::table(engine).runningCount[1], sm.initialRunningCount[1])
        << "Hi-Lo counts back to zero";

    drill.restart();
    // The restart must replay the same shoe from its first card, still at two cards a hit: five
    // hits are compared with the first ten cards recorded above.
    for (size_t i = 0; i < 10; i += 2) {
        drill.hit();
        EXPECT_EQ(view.drillCards[1], turned[i]);
        EXPECT_EQ(view.drillCards[2], turned[i + 1]);
    }
    drill.close();
    EXPECT_TRUE(view.drillCards.empty());
}

TEST_F(DrillsOnTheTable, TheCountingDrillsDecksAreItsOwnAndTheHouseRulesStay) {
    EngineTestAccess::table(engine).tableMode = kModeCountingDrill;
    engine.resetTable();
    engine.clearRound();
    for (const int house : {6, 3}) {
        gs.decks = static_cast<int16_t>(house);
        // Cleared before the drill opens, so the final check covers opening, all four deck choices
        // and closing.
        view.captionUpdates = 0;
        CountingDrill drill(
            engine, [] { return int64_t{0}; }, nullptr);
        drill.open();
        if (house == 6) {
            EXPECT_EQ(drill.state().checkedDecks, 8) << "six are dealt as eight";
            EXPECT_EQ(EngineTestAccess::table(engine).shoeCards, 8 * 52);
        }
        for (const int decks : {1, 2, 4, 8}) {
            // The choice changes the shoe at once, 52 cards a deck, while gs.decks, which belongs
            // to the house rules, keeps its value throughout.
            drill.chooseDecks(decks);
            EXPECT_EQ(drill.state().checkedDecks, decks);
            EXPECT_EQ(drill.decks(), decks);
            EXPECT_EQ(EngineTestAccess::table(engine).shoeCards, decks * 52);
            EXPECT_EQ(gs.decks, house) << "the house rules are not the drill's";
        }
        drill.close();
        EXPECT_EQ(gs.decks, house);
        EXPECT_EQ(view.captionUpdates, 0) << "the caption's decks never changed";
    }
}

TEST_F(DrillsOnTheTable, ThePlayingDrillDealsJudgesAndEndsWhenClosed) {
    PlayingDrill drill(engine, nullptr, nullptr);
    ASSERT_EQ(drill.open(resource("borderline.dck")), "");
    EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModePlayingDrill);
    int answered = 0;
    std::vector<int> dealt;
    view.logging = true;
    // The callback plays the user's part whenever the table waits. startDrill() does not return
    // until the callback closes the drill, so the totals below it are final.
    view.onWait = [&](FakeTable& v) {
        // Waits that come while no answer can be given are let pass, so each hand is handled once.
        if (!drill.state().answersEnabled) return;
        // currentHand() counts from 1, the list of hands from 0.
        const BorderlineHand& h = drill.hands()[drill.currentHand() - 1];
        // The hand as dealt: two cards with 203, the up card and the hole
        // card face down with 204.
        const std::vector<std::string> deal(v.log.end() - 8, v.log.end());
        EXPECT_EQ(deal, (std::vector<std::string>{
                            "sound 203", "drill 1 " + std::to_string(cardPicture(h.card1)),
                            "sound 203", "drill 2 " + std::to_string(cardPicture(h.card2)),
                            "sound 204", "dealer 1 " + std::to_string(cardPicture(h.upCard)),
                            "sound 204", "dealer 2 100"}));
        // Emptying the log makes sure the last eight entries at the next question come from the
        // next deal.
        v.log.clear();
        // The 41st hand closes the drill unanswered, which leaves exactly 40 judged hands.
        if (++answered > 40) {
            drill.close();
            return;
        }
        dealt.push_back(drill.currentHand());
        const char wrong = h.answer == 'H' ? 'S' : 'H';
        EXPECT_FALSE(drill.answer('R')) << "the drill has no surrender";
        // Odd hands get the right answer and even ones a wrong one, giving 20 of each. The
        // repeated answer below is always the right one, so if it counted, the totals would go
        // past 40 and 20.
        EXPECT_TRUE(drill.answer(answered % 2 ? h.answer : wrong));
        drill.answer(h.answer);  // a second answer to the same hand does not count
        // The hand stays on the table beside its verdict until the next deal.
        EXPECT_EQ(v.drillCards[1], cardPicture(h.card1));
        EXPECT_EQ(v.dealerCards[2], kCardBackPicture);
    };
    drill.startDrill();
    EXPECT_FALSE(drill.running());
    EXPECT_EQ(drill.state().right + drill.state().wrong, 40);
    EXPECT_EQ(drill.state().right, 20);
    // Every one of the 32 hands once before any comes back.
    ASSERT_EQ(dealt.size(), 40u);
    // The first 32 deals form a full round. The other eight open the second round and must differ
    // among themselves, though they may repeat hands of the first.
    EXPECT_EQ(std::set<int>(dealt.begin(), dealt.begin() + 32).size(), 32u);
    EXPECT_EQ(std::set<int>(dealt.begin() + 32, dealt.end()).size(), 8u);
}

TEST(PlayingDrillOrder, EveryHandOnceARoundAndNeverTwiceInARow) {
    for (int hands : {1, 2, 3, 32}) {
        Random rng;
        // A fixed seed for each size makes a failure repeatable.
        rng.seed(static_cast<uint64_t>(hands) * 7919);
        HandOrder order(hands);
        std::vector<int> dealt;
        for (int i = 0; i < hands * 50; ++i) dealt.push_back(order.next(rng));
        // Each slice of the given length is one round. As many distinct numbers as there are
        // hands, with 1 the lowest and the count the highest, can only be every hand once.
        for (size_t round = 0; round < dealt.size(); round += hands) {
            const std::set<int> seen(dealt.begin() + round, dealt.begin() + round + hands);
            EXPECT_EQ(seen.size(), static_cast<size_t>(hands)) << "round at " << round;
            EXPECT_EQ(*seen.begin(), 1);
            EXPECT_EQ(*seen.rbegin(), hands);
        }
        // A single hand has to follow itself, so the rule starts at two hands. The comparison also
        // spans the seam between rounds, where the last hand of one could otherwise open the next.
        if (hands > 1) {
            for (size_t i = 1; i < dealt.size(); ++i)
                EXPECT_NE(dealt[i], dealt[i - 1]) << hands << " hands, deal " << i;
        }
    }
}

TEST(PlayingDrillOrder, TheDrawPicksAmongTheHandsStillWaitingInAscendingOrder) {
    // A draw of 0.99 takes the last hand waiting, 0 the first.
    Random rng;
    HandOrder order(4);
    rng.setSource([] { return 0.99; });
    // With 1 to 4 waiting, 0.99 of four is 3.96, index 3, hand 4. With 1 to 3 left, 2.97 gives
    // index 2, hand 3. The draw of 0 then takes hand 1 and leaves only hand 2.
    EXPECT_EQ(order.next(rng), 4);
    EXPECT_EQ(order.next(rng), 3);
    rng.setSource([] { return 0.0; });
    EXPECT_EQ(order.next(rng), 1);
    EXPECT_EQ(order.waiting(), std::vector<int>{2});
    EXPECT_EQ(order.next(rng), 2);
    EXPECT_EQ(order.next(rng), 1) << "the new round cannot open with hand 2";
}
