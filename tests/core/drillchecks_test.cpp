// The drills and the practice record: "Check my count" in the counting drill
// (the hidden count, the questions at the stops and at the end, the clock
// standing still while the player answers, the shoe recorded) and "My weak
// hands" in the playing drill (hands from the cells the record got wrong,
// answered by the playing table, every answer recorded).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "core/drills/countingdrill.h"
#include "core/drills/playingdrill.h"
#include "core/drills/weakhands.h"
#include "tests/support/tablefixture.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Keeps every report in the order it arrives, so the tests can match entry i of a list with the
// i-th shoe or answer. The drills get a plain pointer to it, so it has to outlive them.
struct ListRecord : DrillRecordPort {
    void shoeDealt(ShoeEntry shoe) override { shoes.push_back(shoe); }
    void drillAnswered(DrillEntry answer) override { answers.push_back(answer); }
    std::vector<ShoeEntry> shoes;
    std::vector<DrillEntry> answers;
};

constexpr int64_t kNow = 1'700'000'000;

// Runs one counting drill on the fixture's table with a hand-moved clock and scripted answers. The
// drill reads the time from `now` and puts its questions to the callback set here, which notes
// each one in `asked` before answering from `answers`.
class CountCheckDrill : public TableTest {
protected:
    CountCheckDrill() {
        EngineTestAccess::table(engine).tableMode = kModeCountingDrill;
        engine.resetTable();
        engine.clearRound();
        drill.setRecord(&record);
        drill.setAskCount([this](const std::string& question) -> std::optional<int> {
            // shoePos stands one past the number of cards dealt: after the last card of a two-deck
            // shoe it is 105, which gives 104 here.
            const int dealt = EngineTestAccess::table(engine).shoePos - 1;
            const int count = EngineTestAccess::table(engine).runningCount[1];
            asked.push_back({question, dealt, count});
            EXPECT_TRUE(drill.asking());
            EXPECT_FALSE(drill.state().clockRunning) << "the clock stands still";
            // Time passes while the question is open. If the drill counted it, the recorded
            // elapsed time would grow by `thinking` for every stop.
            now += thinking;
            if (answers.empty()) return count;
            const auto a = answers.front();
            answers.erase(answers.begin());
            // Answers are offsets from the true count, because the shoe's order, and so the count
            // itself, is not known beforehand. With a count of 5, an entry of 2 answers 7, and an
            // empty entry skips the question.
            return a ? std::optional<int>(count + *a) : std::nullopt;
        });
    }
    // Hits until the chequered flag, `step` milliseconds apart.
    void hitToTheEnd(int step = 100) {
        // The guard ends the loop should Hit never become disabled, so a broken drill fails its
        // expectations instead of hanging. Even eight decks dealt singly are only 416 cards, well
        // below 1000.
        for (int guard = 0; drill.state().hitEnabled && guard < 1000; ++guard) {
            now += step;
            drill.hit();
        }
    }
    struct Asked {
        std::string question;
        int dealt;
        int rightCount;
    };
    // The drill's whole idea of time, in milliseconds. It moves only when a test or the question
    // callback adds to it, which makes the elapsed times exact.
    int64_t now = 0;
    int64_t thinking = 0;
    // How far off each answer is; none skips the question. Right once used up.
    std::vector<std::optional<int>> answers;
    std::vector<Asked> asked;
    ListRecord record;
    // Declared last, so `now`, `answers`, `asked` and `record` exist before the drill and are
    // destroyed after it. It holds a pointer to the record and callbacks that reach the others
    // through `this`.
    CountingDrill drill{engine, [this] { return now; }, nullptr};
};

}  // namespace

TEST_F(CountCheckDrill, TheCountStaysHiddenIsAskedAtEachStopAndTheEndAndTheShoeIsRecorded) {
    gs.decks = 2;
    drill.setCheckMyCount(true);
    drill.setStopEachDeck(true);
    drill.open();
    ASSERT_EQ(drill.stops().size(), 2u) << "one stop per deck";
    // Only a range is checked, not a position: the stop keeps at least 5 cards away from both ends
    // of its deck. For the second deck that means 57 to 99, so neighbouring stops lie at least 10
    // cards apart.
    EXPECT_GE(drill.stops()[0], 5);
    EXPECT_LE(drill.stops()[0], 47);
    EXPECT_GE(drill.stops()[1], 52 + 5);
    EXPECT_LE(drill.stops()[1], 52 + 47);
    EXPECT_EQ(drill.state().caption, "Counting Drill");
    EXPECT_FALSE(drill.state().toggleEnabled);
    // Called although the toggle is disabled, since the method itself must also refuse to reveal
    // the count.
    drill.toggleCount();
    EXPECT_EQ(drill.state().caption, "Counting Drill") << "the checked count stays hidden";

    answers = {0, std::nullopt, 2};  // right, skipped, two high
    thinking = 60000;
    for (int guard = 0; drill.state().hitEnabled && guard < 1000; ++guard) {
        now += 100;
        // Taken before the hit, to tell the hit that brought the first question from later ones.
        // The verdict stands in the caption only right after that hit. The next hit goes back to
        // the plain caption, and the skipped second question never shows a verdict.
        const size_t before = asked.size();
        drill.hit();
        if (asked.size() == 1 && before == 0) {
            EXPECT_EQ(drill.state().caption, "Count right: " + signedCount(asked[0].rightCount));
            EXPECT_TRUE(drill.state().clockRunning) << "the clock goes on after the answer";
        } else if (asked.size() < 3) {
            EXPECT_EQ(drill.state().caption, "Counting Drill") << "after " << asked.size();
        }
    }
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].dealt, drill.stops()[0]);
    EXPECT_EQ(asked[0].question, "Stop after " + std::to_string(drill.stops()[0]) +
                                     " cards: what is the running count?");
    EXPECT_EQ(asked[1].dealt, drill.stops()[1]);
    EXPECT_EQ(asked[2].dealt, 104);
    EXPECT_EQ(asked[2].question, "The shoe is finished. What is the running count?");
    const int endCount = asked[2].rightCount;
    EXPECT_EQ(drill.state().caption, "Count " + signedCount(endCount) + ", you said " +
                                         signedCount(endCount + 2) + " (2 high)");
    // 104 cards and the last Hit, 100 ms apart, without the two minutes of
    // thinking at the stops; the end's question comes after the clock stopped.
    EXPECT_EQ(drill.state().clockText, "00:10:40");
    ASSERT_EQ(record.shoes.size(), 1u);
    const ShoeEntry& shoe = record.shoes[0];
    EXPECT_EQ(shoe.decks, 2);
    EXPECT_EQ(shoe.cardsPerHit, 1);
    EXPECT_EQ(shoe.cardsDealt, 104);
    // 104 steps of 100 ms make 10400 ms, which the clock shows as 10 seconds and 40 hundredths.
    EXPECT_EQ(shoe.elapsedMs, 10400);
    EXPECT_EQ(shoe.checks, 2) << "a skipped question is not a check";
    EXPECT_EQ(shoe.checksRight, 1);
    // The shoe's answer and right count belong to the question at the end. The stops add only to
    // `checks` and `checksRight`.
    EXPECT_EQ(shoe.answer, endCount + 2);
    EXPECT_EQ(shoe.rightCount, endCount);

    // Restart: a new shoe's questions, new stops, and the count still hidden.
    drill.restart();
    EXPECT_EQ(drill.state().caption, "Counting Drill");
    // The three scripted answers are used up by now, so the callback gives the true count each
    // time and all three checks come out right.
    asked.clear();
    hitToTheEnd();
    EXPECT_EQ(asked.size(), 3u);
    ASSERT_EQ(record.shoes.size(), 2u);
    EXPECT_EQ(record.shoes[1].checks, 3);
    EXPECT_EQ(record.shoes[1].checksRight, 3);
}

TEST_F(CountCheckDrill, TwoAtATimeAsksOnceAtTheFirstHitPastEachStop) {
    gs.decks = 8;
    drill.setCheckMyCount(true);
    drill.setStopEachDeck(true);
    drill.open();
    drill.chooseCardsPerHit(2);
    ASSERT_EQ(drill.stops().size(), 8u);
    hitToTheEnd();
    // Eight stops and the question at the end of the shoe.
    ASSERT_EQ(asked.size(), 9u);
    for (size_t i = 0; i < 8; ++i) {
        const int stop = drill.stops()[i];
        // Two cards a hit reach only even positions. A stop at 36 is asked at 36, but one at 37 is
        // passed over and asked at 38.
        EXPECT_EQ(asked[i].dealt, stop % 2 ? stop + 1 : stop) << "stop " << stop;
    }
    ASSERT_EQ(record.shoes.size(), 1u);
    EXPECT_EQ(record.shoes[0].cardsPerHit, 2);
    EXPECT_EQ(record.shoes[0].checksRight, 9);
}

TEST_F(CountCheckDrill, WithoutTheCheckNothingIsAskedTheCountShowsAndTheShoeIsStillRecorded) {
    struct Case {
        bool check, stops;
        size_t questions;
    };
    // Stops alone ask nothing; they take effect only with the check on. The check without stops
    // leaves the single question at the end.
    const Case cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.check) + std::to_string(c.stops));
        // The same drill and record serve all the cases, so what the last shoe left behind must go
        // first. `now` runs on, which also shows that elapsed time is measured per shoe.
        asked.clear();
        record.shoes.clear();
        gs.decks = 1;
        drill.setCheckMyCount(c.check);
        drill.setStopEachDeck(c.stops);
        drill.open();
        EXPECT_EQ(drill.state().toggleEnabled, !c.check);
        if (!c.check) {
            EXPECT_EQ(drill.state().caption,
                      "Counting Drill    Count:" + std::to_string(engine.runningCount(1)));
        }
        hitToTheEnd();
        EXPECT_EQ(asked.size(), c.questions);
        ASSERT_EQ(record.shoes.size(), 1u);
        EXPECT_EQ(record.shoes[0].checks, static_cast<int>(c.questions));
        EXPECT_EQ(record.shoes[0].answer.has_value(), c.check);
        EXPECT_EQ(record.shoes[0].elapsedMs, 5200);
    }
    // A shoe left before its end is not recorded.
    record.shoes.clear();
    drill.restart();
    // The last case left the check on without stops, so these ten hits bring no question.
    for (int i = 0; i < 10; ++i) drill.hit();
    drill.shuffle();
    EXPECT_TRUE(record.shoes.empty());
}

TEST(WeakHandMessage, NamesTheHandTheDealersCardAndTheMistakes) {
    struct Case {
        int row, up, mistakes;
        const char* text;
    };
    // The cases cover the wording that varies: "an" before 8 and ace, "miss" or "misses", and no
    // bracket at all for zero mistakes. An ace is 11, both as the dealer's card and as a pair.
    const Case cases[] = {
        {hardRow(16), 10, 3, "Hard 16 against a 10 (3 misses)"},
        {hardRow(12), 8, 1, "Hard 12 against an 8 (1 miss)"},
        {softRow(18), 11, 2, "Soft 18 against an ace (2 misses)"},
        {pairRow(8), 2, 0, "Pair of 8s against a 2"},
        {pairRow(11), 9, 1, "Pair of aces against a 9 (1 miss)"},
        {pairRow(10), 6, 12, "Pair of 10s against a 6 (12 misses)"},
    };
    // The longest text here, the pair of 10s with 12 misses, has 35 characters. The verdict's 19
    // bring it to 54, one below the limit.
    for (const Case& c : cases) {
        EXPECT_EQ(weakHandMessage(c.row, c.up, c.mistakes), c.text);
        // With the longest verdict, "  Should've Doubled", it fits the
        // drill's message as the borderline hands do.
        EXPECT_LE(std::string(c.text).size() + 19, 55u) << c.text;
    }
}

namespace {

// Builds a decision on one cell. Nothing here makes it a mistake: the caller must pass a `chosen`
// that differs from `right`. The default time gives it an age of zero when the drill is asked at
// kNow.
DecisionEntry wrongMove(int row, int up, char right, char chosen, int64_t time = kNow) {
    return {time, 1, row, up, 0, right, chosen};
}

}  // namespace

class WeakHandsDrill : public TableTest {};

TEST_F(WeakHandsDrill, WithoutMistakesItSaysSoAndKeepsTheBorderlineHands) {
    PlayingDrill drill(engine, nullptr, nullptr);
    ASSERT_EQ(drill.open(resource("borderline.dck")), "");
    ProgressRecord r;
    // The first decision was played right, so it gives no weak hand. The other two are wrong but
    // name cells that cannot be dealt.
    r.decisions = {{kNow, 1, hardRow(16), 10, 0, 'H', 'H'},
                   wrongMove(hardRow(20), 10, 'S', 'H'),  // no two cards make a hard 20
                   wrongMove(hardRow(16), 1, 'H', 'S')};  // outside the table
    for (const ProgressRecord& record : {ProgressRecord{}, r}) {
        EXPECT_EQ(drill.useWeakHands(record, kNow, sm), kNoWeakHandsMessage);
        EXPECT_EQ(drill.state().source, DrillSource::Borderline);
        EXPECT_EQ(drill.state().caption, "Playing Drill");
        EXPECT_TRUE(drill.state().startEnabled);
    }
    // A cell whose table entry is no move cannot be answered: left out.
    r.decisions.push_back(wrongMove(hardRow(15), 10, 'H', 'S'));
    // The play table is indexed by the dealer's card first and then by row, the reverse of
    // wrongMove's arguments.
    sm.playTable[10][hardRow(15)] = "";
    EXPECT_EQ(drill.useWeakHands(r, kNow, sm), kNoWeakHandsMessage);
}

TEST_F(WeakHandsDrill, WithoutMistakesOrBorderlineHandsItSaysThereIsNothingToDeal) {
    PlayingDrill drill(engine, nullptr, nullptr);
    EXPECT_NE(drill.open(resource("no-such.dck")), "");
    EXPECT_EQ(drill.useWeakHands(ProgressRecord{}, kNow, sm), kNoWeakHandsNorBorderlineMessage);
    EXPECT_FALSE(drill.state().startEnabled);
}

TEST_F(WeakHandsDrill, DealsTheCellsGotWrongAnsweredByThePlayingTableAndRecordsEachAnswer) {
    gs.doubling = Doubling::TenEleven;  // the table's double on soft 18 is refused: stand
    PlayingDrill drill(engine, nullptr, nullptr);
    ASSERT_EQ(drill.open(resource("borderline.dck")), "");
    ListRecord record;
    drill.setRecord(&record);
    ProgressRecord r;
    // Four mistakes give three cells, because the two on hard 16 against a 10 fall together. The
    // one from 30 days back still counts, and so does the wrong answer from an earlier drill.
    r.decisions = {wrongMove(hardRow(16), 10, 'H', 'S'), wrongMove(hardRow(16), 10, 'H', 'S'),
                   wrongMove(softRow(18), 4, 'D', 'H', kNow - 30 * kSecondsPerDay)};
    r.drills = {{kNow, 35, 8, 10, pairRow(9), 10, 'S', 'P', DrillSource::Borderline}};
    ASSERT_EQ(drill.useWeakHands(r, kNow, sm), "");
    EXPECT_EQ(drill.state().source, DrillSource::WeakHands);
    EXPECT_EQ(drill.state().caption, "Playing Drill: My weak hands");
    ASSERT_EQ(drill.weakHands().cells().size(), 3u);

    std::vector<std::pair<int, int>> dealt;
    int hands = 0;
    double weightBefore = 0;
    // startDrill does not return until the drill is closed, so the test plays from inside this
    // wait callback: it checks the hand on the table, then answers it or closes the drill.
    view.onWait = [&](FakeTable&) {
        if (!drill.state().answersEnabled) return;
        const BorderlineHand& h = drill.current();
        const int row = twoCardRow(cardValue(h.card1), cardValue(h.card2));
        const int up = cardValue(h.upCard);
        dealt.push_back({row, up});
        EXPECT_EQ(drill.currentHand(), 0);
        EXPECT_EQ(h.answer, drillAnswerForCell(sm, gs, row, up));
        // A mistake count of 0 yields the text without its bracket, so it is a prefix of the
        // message however many misses the cell has.
        EXPECT_EQ(h.message.rfind(weakHandMessage(row, up, 0), 0), 0u) << h.message;
        if (row == softRow(18)) {
            EXPECT_EQ(h.answer, 'S') << "doubling is only on 10 and 11 here";
        }
        EXPECT_EQ(view.dealerCards[2], kCardBackPicture);
        // The 31st hand is noted in `dealt` but closed unanswered, hence 31 hands dealt and 30
        // answers below.
        if (++hands > 30) {
            drill.close();
            return;
        }
        // The first hand answered wrong, every other right.
        const char wrong = h.answer == 'H' ? 'S' : 'H';
        if (hands == 1) {
            for (const auto& c : drill.weakHands().cells())
                if (c.row == row && c.upCard == up) weightBefore = c.weight;
        }
        EXPECT_TRUE(drill.answer(hands == 1 ? wrong : h.answer));
        if (hands == 1) {
            for (const auto& c : drill.weakHands().cells())
                if (c.row == row && c.upCard == up) {
                    // The cell's weight rises by one while the drill is running, without another
                    // call to useWeakHands.
                    EXPECT_DOUBLE_EQ(c.weight, weightBefore + 1) << "missed again, now";
                }
        }
    };
    drill.startDrill();
    ASSERT_EQ(dealt.size(), 31u);
    const std::set<std::pair<int, int>> cells(dealt.begin(), dealt.end());
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{
                         {hardRow(16), 10}, {softRow(18), 4}, {pairRow(9), 10}}));
    // The same cell never comes twice running.
    for (size_t i = 1; i < dealt.size(); ++i) EXPECT_NE(dealt[i], dealt[i - 1]) << i;
    EXPECT_EQ(drill.state().wrong, 1);
    EXPECT_EQ(drill.state().right, 29);

    ASSERT_EQ(record.answers.size(), 30u);
    for (size_t i = 0; i < record.answers.size(); ++i) {
        const DrillEntry& e = record.answers[i];
        EXPECT_EQ(e.source, DrillSource::WeakHands);
        // Answers and hands were stored in the same order, so index i means the same hand in both;
        // only the last hand has no answer.
        EXPECT_EQ(std::make_pair(e.row, e.upCard), dealt[i]);
        EXPECT_EQ(e.upCard, cardValue(e.upCardId));
        EXPECT_EQ(e.right, drillAnswerForCell(sm, gs, e.row, e.upCard));
        EXPECT_EQ(e.isRight(), i != 0);
    }
}

TEST_F(WeakHandsDrill, BorderlineAnswersAreRecordedWithTheirCell) {
    PlayingDrill drill(engine, nullptr, nullptr);
    ASSERT_EQ(drill.open(resource("borderline.dck")), "");
    ListRecord record;
    drill.setRecord(&record);
    view.onWait = [&](FakeTable&) {
        if (!drill.state().answersEnabled) return;
        if (record.answers.size() == 3) {
            drill.close();
            return;
        }
        // Stands on every hand, right or wrong, so `given` is known while `right` has to come from
        // the hand itself.
        drill.answer('S');
    };
    drill.startDrill();
    ASSERT_EQ(record.answers.size(), 3u);
    for (const DrillEntry& e : record.answers) {
        EXPECT_EQ(e.source, DrillSource::Borderline);
        EXPECT_EQ(e.given, 'S');
        const auto& hands = drill.hands();
        // The entry carries no index into the list, so the hand is found again by its three cards.
        const auto h = std::find_if(hands.begin(), hands.end(), [&](const BorderlineHand& b) {
            return b.card1 == e.card1 && b.card2 == e.card2 && b.upCard == e.upCardId;
        });
        ASSERT_NE(h, hands.end());
        EXPECT_EQ(e.right, h->answer);
        EXPECT_EQ(e.row, twoCardRow(cardValue(h->card1), cardValue(h->card2)));
        EXPECT_EQ(e.upCard, cardValue(h->upCard));
    }
}
