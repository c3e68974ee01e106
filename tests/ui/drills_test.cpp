// The two drills in their windows on the real main window, offscreen, with
// no delays: time passes only when the program pauses (GameClock), and the
// scripted player acts inside those pauses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <set>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/drills/frmdrill.h"
#include "ui/drills/frmpdrill.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/sounds.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmsave.h"
#include "ui/table/tabledisplay.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// The shipped set-up in a fresh data folder, with no delays.
class Drills : public ::testing::Test {
protected:
    Drills() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        gs.delayShuffle = gs.delayDeal = gs.delayPlay = gs.delayCollect = 0;
        msgbox::log().clear();
        soundLog().clear();
    }

    QAction* menu(const char* name) { return w.findChild<QAction*>(name); }
    QLabel* tableLabel(const QString& name) { return w.table()->findChild<QLabel*>(name); }
    // The picture a drill place shows: place 1 is imgP1(27), place 2 imgP1(41).
    int place(int n) {
        QLabel* l = tableLabel(n == 1 ? "imgP127" : "imgP141");
        return l && l->isVisible() ? l->property("picture").toInt() : 0;
    }
    bool dealerShows(int slot, int pictureId) {
        QLabel* l = tableLabel(QStringLiteral("imgD1%1").arg(slot));
        return l->isVisible() && l->pixmap().toImage() == picture(pictureId).toImage();
    }
    // Lets `ms` milliseconds pass while the program handles its events.
    void let(qint64 ms) { waitFor(ms, {}); }

    Engine& engine() { return w.engine(); }
    TableState& t() { return EngineTestAccess::table(w.engine()); }

    DataFolder data;
    GameClock clock;
    AppState state;
    GameSettings& gs = state.gs;
    FrmMain w;
};

// ---- The counting drill ------------------------------------------------------------

class CountingDrill : public Drills {
protected:
    FrmDrill* open(int decks) {
        gs.decks = static_cast<int16_t>(decks);
        menu("mnuDrill")->trigger();
        FrmDrill* d = w.countingDrill();
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
    // Hits until the chequered flag shows; the pictures turned on place 1.
    std::vector<int> hitToTheEnd(FrmDrill* d) {
        std::vector<int> turned;
        for (int guard = 0; d->cmdHit->isEnabled() && guard < 500; ++guard) {
            const int before = t().shoePos;
            d->cmdHit->click();
            if (t().shoePos > before) turned.push_back(place(1));
        }
        return turned;
    }
    std::string caption(FrmDrill* d) { return d->windowTitle().toStdString(); }
};

TEST_F(CountingDrill, SixDecksAreDealtAsEightForTheDrillOnlyAndTheHouseRulesStay) {
    w.updateMainCaption();
    FrmDrill* d = open(6);
    EXPECT_EQ(t().tableMode, kModeCountingDrill);
    EXPECT_EQ(gs.decks, 6);
    EXPECT_EQ(t().shoeCards, 8 * 52);
    EXPECT_EQ(t().shoePos, 1) << "the drill burns no card";
    EXPECT_TRUE(d->findChild<QAction*>("mnuDeck8")->isChecked());
    for (const char* other : {"mnuDeck1", "mnuDeck2", "mnuDeck4"})
        EXPECT_FALSE(d->findChild<QAction*>(other)->isChecked()) << other;
    EXPECT_TRUE(d->mnuOne->isChecked());
    EXPECT_FALSE(d->mnuTwo->isChecked());
    EXPECT_TRUE(d->cmdHit->isEnabled());
    EXPECT_TRUE(d->cmdRestart->isEnabled());
    EXPECT_TRUE(d->imgWflag->isVisible());
    EXPECT_FALSE(d->imgCflag->isVisible());
    EXPECT_EQ(d->txtClock->text(), "00:00:00");
    EXPECT_EQ(place(1), kCardBackPicture);
    EXPECT_EQ(place(2), 0);
    EXPECT_TRUE(soundLog().contains(kSoundShuffle));
    EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 6");
    // The Decks menu changes the drill's shoe, not the house rules.
    d->findChild<QAction*>("mnuDeck1")->trigger();
    EXPECT_EQ(t().shoeCards, 52);
    EXPECT_EQ(gs.decks, 6);
    EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 6");
    d->cmdHit->click();
    EXPECT_NE(place(1), kCardBackPicture);
    d->mnuExit->trigger();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(place(1), 0) << "closing clears the table";
    EXPECT_EQ(gs.decks, 6);
    EXPECT_EQ(t().tableMode, kModeCountingDrill) << "the drill leaves the mode until a command";
}

TEST_F(CountingDrill, FiveDecksLeaveHitDisabledUntilShuffleBuildsAFiveDeckShoe) {
    FrmDrill* d = open(5);
    for (QAction* a : d->mnuDecks) EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(d->cmdHit->isEnabled());
    EXPECT_FALSE(d->cmdRestart->isEnabled());
    EXPECT_FALSE(soundLog().contains(kSoundShuffle));
    d->drill().hit();  // not even the drill itself turns a card without its shoe
    d->drill().restart();
    EXPECT_EQ(place(1), 0);
    EXPECT_FALSE(d->drill().state().clockRunning);

    d->cmdShuffle->click();
    EXPECT_EQ(gs.decks, 5);
    EXPECT_EQ(t().shoeCards, 5 * 52);
    EXPECT_TRUE(d->cmdHit->isEnabled());
    EXPECT_TRUE(d->imgWflag->isVisible());
    // Every card of five decks, each exactly five times.
    std::map<int, int> seen;
    for (int i = 1; i <= 5 * 52; ++i) ++seen[t().shoe[i].id];
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [id, n] : seen) EXPECT_EQ(n, 5) << id;
}

TEST_F(CountingDrill, TheClockStartsWithTheFirstCardAndStopsAtTheFirstHitAfterTheLast) {
    FrmDrill* d = open(1);
    let(5000);  // time before the first card does not count
    EXPECT_FALSE(d->tmrClock->isActive());
    d->drill().clockTick();
    EXPECT_EQ(d->txtClock->text(), "00:00:00");

    d->cmdHit->click();
    const qint64 start = clock.now();
    EXPECT_TRUE(d->tmrClock->isActive());
    EXPECT_EQ(d->tmrClock->interval(), 100);
    EXPECT_FALSE(d->imgWflag->isVisible());
    let(12349);
    d->drill().clockTick();  // what the timer does every tenth
    EXPECT_EQ(d->txtClock->text(), "00:12:34");

    for (int i = 2; i <= 52; ++i) d->cmdHit->click();
    EXPECT_EQ(t().shoePos, 53);
    EXPECT_TRUE(d->tmrClock->isActive()) << "the last card does not stop the clock";
    EXPECT_FALSE(d->imgCflag->isVisible());
    let(start + 59700 - clock.now());
    d->cmdHit->click();
    EXPECT_EQ(d->txtClock->text(), "00:59:70");
    EXPECT_FALSE(d->tmrClock->isActive());
    EXPECT_TRUE(d->imgCflag->isVisible());
    EXPECT_FALSE(d->cmdHit->isEnabled());
    EXPECT_EQ(place(1), kCardBackPicture);
    let(3000);
    d->drill().clockTick();
    EXPECT_EQ(d->txtClock->text(), "00:59:70");

    // Restart: waiting again, and the clock starts again with the first card.
    d->cmdRestart->click();
    EXPECT_EQ(d->txtClock->text(), "00:00:00");
    EXPECT_TRUE(d->imgWflag->isVisible());
    EXPECT_FALSE(d->imgCflag->isVisible());
    let(60000);
    d->cmdHit->click();
    let(61005);
    d->drill().clockTick();
    EXPECT_EQ(d->txtClock->text(), "01:01:00");
}

TEST_F(CountingDrill, TwoAtATimeTurnsPairsAndAnOddLastCardShowsOnPlaceOneAlone) {
    FrmDrill* d = open(1);
    d->mnuTwo->trigger();
    EXPECT_TRUE(d->mnuTwo->isChecked());
    EXPECT_FALSE(d->mnuOne->isChecked());
    EXPECT_EQ(place(1), kCardBackPicture);
    EXPECT_EQ(place(2), kCardBackPicture);
    // The places are the table's imgP1(27) and imgP1(41), at their places.
    EXPECT_EQ(tableLabel("imgP127")->pos(), QPoint(334, 144));
    EXPECT_EQ(tableLabel("imgP141")->pos(), QPoint(259, 126));
    for (int pair = 0; pair < 26; ++pair) {
        d->cmdHit->click();
        EXPECT_EQ(place(1), cardPicture(t().shoe[2 * pair + 1].id));
        EXPECT_EQ(place(2), cardPicture(t().shoe[2 * pair + 2].id));
    }
    d->cmdHit->click();
    EXPECT_TRUE(d->imgCflag->isVisible());

    // One card at a time first, then pairs: the last card comes alone.
    d->cmdRestart->click();
    d->mnuOne->trigger();
    d->cmdHit->click();
    EXPECT_EQ(place(1), cardPicture(t().shoe[1].id));
    d->mnuTwo->trigger();  // the table is cleared and shows two backs
    EXPECT_EQ(place(1), kCardBackPicture);
    EXPECT_EQ(place(2), kCardBackPicture);
    EXPECT_EQ(t().shoePos, 2) << "switching keeps the place in the shoe";
    for (int pair = 0; pair < 25; ++pair) d->cmdHit->click();
    EXPECT_EQ(place(2), cardPicture(t().shoe[51].id));
    d->cmdHit->click();
    EXPECT_EQ(place(1), cardPicture(t().shoe[52].id));
    EXPECT_EQ(place(2), cardPicture(t().shoe[51].id)) << "place 2 keeps its card";
    EXPECT_FALSE(d->imgCflag->isVisible());
    d->cmdHit->click();
    EXPECT_TRUE(d->imgCflag->isVisible());
}

TEST_F(CountingDrill, TheShippedCountStartsAtMinusTwentyAndAFullDeckEndsFourHigher) {
    // The shipped seat 1 counts 2 to 7 +1, tens and aces -1, from -20.
    FrmDrill* d = open(1);
    EXPECT_EQ(d->drill().countSeat(), 1);
    EXPECT_EQ(caption(d), "Counting Drill    Count:-20");
    EXPECT_EQ(hitToTheEnd(d).size(), 52u);
    EXPECT_EQ(t().runningCount[1], -16);
    EXPECT_EQ(caption(d), "Counting Drill    Count:-16");
    d->cmdRestart->click();
    EXPECT_EQ(caption(d), "Counting Drill    Count:-20");
}

TEST_F(CountingDrill, RestartReplaysTheShoeCardForCardWithTheCountFromTheStart) {
    FrmDrill* d = open(2);
    const std::string start = caption(d);
    const std::vector<int> first = hitToTheEnd(d);
    ASSERT_EQ(first.size(), 104u);
    std::multiset<int> cards(first.begin(), first.end());
    for (int id = 1; id <= 52; ++id) EXPECT_EQ(cards.count(cardPicture(id)), 2u) << id;

    // Mid-shoe and at the end alike.
    d->cmdRestart->click();
    for (int i = 0; i < 30; ++i) d->cmdHit->click();
    d->cmdRestart->click();
    EXPECT_EQ(caption(d), start) << "the counts are back at their initial values";
    EXPECT_EQ(hitToTheEnd(d), first);

    // Shuffle deals a new order.
    d->cmdShuffle->click();
    EXPECT_NE(hitToTheEnd(d), first);
}

TEST_F(CountingDrill, TheCaptionShowsTheFirstHumanSeatsCountInItsOwnSystem) {
    // Seat 1 a computer with Hi-Lo; seat 2 the human with a system of its own.
    gs.seatType = {0, kSeatComputer, kSeatHuman, kSeatHuman};
    auto& sm = state.sm;
    for (int v = 2; v <= 11; ++v) sm.countValue[v][2] = static_cast<int16_t>(v <= 6 ? 2 : -1);
    sm.initialRunningCount[2] = -7;
    FrmDrill* d = open(1);
    EXPECT_EQ(d->drill().countSeat(), 2);
    EXPECT_EQ(caption(d), "Counting Drill    Count:-7");

    int expected = -7;
    for (int i = 1; i <= 20; ++i) {
        d->cmdHit->click();
        expected += sm.countValue[t().shoe[i].value][2];
        EXPECT_EQ(caption(d), "Counting Drill    Count:" + std::to_string(expected));
    }
    // Hidden by the menu at once; the count keeps running underneath.
    d->mnuToggle->trigger();
    EXPECT_EQ(caption(d), "Counting Drill");
    EXPECT_EQ(gs.displayCount, 0);
    for (int i = 21; i <= 30; ++i) {
        d->cmdHit->click();
        expected += sm.countValue[t().shoe[i].value][2];
        EXPECT_EQ(caption(d), "Counting Drill");
    }
    d->mnuToggle->trigger();
    EXPECT_EQ(caption(d), "Counting Drill    Count:" + std::to_string(expected));
    EXPECT_EQ(t().runningCount[2], expected);

    // The key C switches the count too; the caption follows at the next card.
    QTest::keyClick(d, Qt::Key_C);
    EXPECT_EQ(gs.displayCount, 0);
    EXPECT_EQ(caption(d), "Counting Drill    Count:" + std::to_string(expected));
    d->cmdHit->click();
    EXPECT_EQ(caption(d), "Counting Drill");
    QTest::keyClick(d->cmdHit, Qt::Key_C, Qt::ShiftModifier);  // either case, any control
    EXPECT_EQ(gs.displayCount, 1);
}

TEST_F(CountingDrill, NoHumanSeatCountsForTheLowestOccupiedSeat) {
    gs.seatType = {0, kSeatNone, kSeatComputer, kSeatComputer};
    state.sm.initialRunningCount = {0, 5, -3, 9};
    FrmDrill* d = open(1);
    EXPECT_EQ(d->drill().countSeat(), 2);
    EXPECT_EQ(caption(d), "Counting Drill    Count:-3");
}

TEST_F(CountingDrill, TheShuffleRunsWholeBeforeHitOrRestartAndClosingEndsIt) {
    FrmDrill* d = open(1);
    d->cmdHit->click();
    const int shown = place(1);
    gs.delayShuffle = 5;
    int during = 0;
    bool closeIt = false;
    clock.onIdle = [&] {
        if (!d->drill().shuffling()) return;
        ++during;
        EXPECT_FALSE(d->cmdHit->isEnabled());
        EXPECT_FALSE(d->cmdRestart->isEnabled());
        d->drill().hit();  // ignored until the new shoe is complete and shown
        d->drill().restart();
        d->drill().chooseDecks(2);
        EXPECT_EQ(t().shoePos, 2) << "the shuffle itself leaves the burn position";
        if (closeIt) d->close();
    };
    qint64 before = clock.now();
    d->cmdShuffle->click();
    EXPECT_GT(during, 0);
    EXPECT_GE(clock.now() - before, 3000) << "three blinks of five tenths on and off";
    EXPECT_EQ(t().shoePos, 1);
    EXPECT_EQ(d->drill().decks(), 1) << "Decks was ignored during the shuffle";
    EXPECT_EQ(t().shoeCards, 52);
    EXPECT_EQ(place(1), kCardBackPicture);
    EXPECT_NE(shown, 0);

    // Closed in the middle of the shuffle: the display ends at once and the
    // table is cleared.
    closeIt = true;
    before = clock.now();
    d->cmdShuffle->click();
    EXPECT_LT(clock.now() - before, 1000);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(place(1), 0);
    EXPECT_FALSE(d->cmdHit->isEnabled());
    EXPECT_EQ(w.table()->findChild<QLabel*>("lblShuffle")->text().trimmed(), "");
}

TEST_F(CountingDrill, ChosenDuringAGameEndsTheGameFirst) {
    gs.seatType = {0, kSeatHuman, kSeatNone, kSeatNone};
    bool asked = false;
    clock.onIdle = [&] {
        if (FrmBaction* bet = w.betDialog(); bet && bet->isVisible() && !asked) {
            asked = true;
            menu("mnuDrill")->trigger();  // the game is waiting for the bet
            EXPECT_EQ(w.countingDrill(), nullptr) << "opens only after the game returns";
        }
    };
    menu("mnuStart")->trigger();
    ASSERT_TRUE(asked);
    EXPECT_FALSE(engine().gameRunning());
    ASSERT_NE(w.countingDrill(), nullptr);
    EXPECT_TRUE(w.countingDrill()->isVisible());
    EXPECT_FALSE(w.betDialog()->isVisible());
    EXPECT_EQ(t().tableMode, kModeCountingDrill);
    EXPECT_EQ(t().shoePos, 1);
}

// ---- The playing drill ----------------------------------------------------------------

class PlayingDrill : public Drills {
protected:
    FrmPdrill* open() {
        menu("mnuPdrill")->trigger();
        FrmPdrill* d = w.playingDrill();
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
    // The drill deals these hands (1..32, none twice), then the lowest still
    // waiting. It takes the k-th of the hands not yet dealt, in ascending
    // order, for a draw in [k, k + 1) / waiting.
    void dealHands(std::vector<int> hands) {
        std::vector<int> waiting;
        for (int h = 1; h <= kBorderlineHands; ++h) waiting.push_back(h);
        EngineTestAccess::rng(engine()).setSource([hands, waiting, i = size_t{0}]() mutable {
            const int h = i < hands.size() ? hands[i++] : waiting.front();
            const auto at = std::find(waiting.begin(), waiting.end(), h);
            EXPECT_NE(at, waiting.end()) << "hand " << h << " was dealt already";
            const double draw = (static_cast<double>(at - waiting.begin()) + 0.5) /
                                static_cast<double>(waiting.size());
            if (at != waiting.end()) waiting.erase(at);
            return draw;
        });
    }
    // The nth (1, 2, ...) shipped hand whose right answer is `answer`.
    int handAnswered(FrmPdrill* d, char answer, int nth = 1) {
        const auto& hands = d->drill().hands();
        for (size_t i = 0; i < hands.size(); ++i)
            if (hands[i].answer == answer && --nth == 0) return static_cast<int>(i) + 1;
        ADD_FAILURE() << "no hand answered " << answer;
        return 1;
    }
    // Waiting for an answer: dealt and not yet answered.
    static bool asking(FrmPdrill* d) { return d->drill().state().answersEnabled; }
};

TEST_F(PlayingDrill, RightAndWrongAnswersSayWhatWasRightAndKeepTheScore) {
    FrmPdrill* d = open();
    EXPECT_EQ(t().tableMode, kModePlayingDrill);
    EXPECT_EQ(d->lblPlayer->text(), "0");
    EXPECT_EQ(d->lblHouse->text(), "0");
    EXPECT_FALSE(d->fmPlay->isVisible());
    ASSERT_TRUE(d->mnuStart->isEnabled());

    const int split = handAnswered(d, 'P'), dbl = handAnswered(d, 'D');
    const int stand = handAnswered(d, 'S'), split2 = handAnswered(d, 'P', 2);
    dealHands({split, dbl, stand, split2});
    const auto& hands = d->drill().hands();
    struct Step {
        int hand;
        QPushButton* button;
        QString ending;
        const char* house;
        const char* player;
        int light;
    };
    const std::vector<Step> script = {
        {split, d->cmdHit, "  Should've Split", "1", "0", int(DrillLight::Red)},
        {dbl, d->cmdStand, "  Should've Doubled", "2", "0", int(DrillLight::Red)},
        {stand, d->cmdStand, "  You're Right!", "2", "1", int(DrillLight::Green)},
        {split2, d->cmdSplit, "  You're Right!", "2", "2", int(DrillLight::Green)},
    };
    size_t step = 0;
    QString lights;  // the light as the pauses see it: G, R or B
    std::vector<QString> results;
    clock.onIdle = [&] {
        const int light = d->shpBlink->property("light").toInt();
        const QChar l = light == int(DrillLight::Green) ? 'G'
                        : light == int(DrillLight::Red) ? 'R'
                                                        : 'B';
        if (lights.isEmpty() || lights.back() != l) lights += l;
        if (light != int(DrillLight::Black) && results.size() < step)
            results.push_back(d->lblMessage->text());
        if (!asking(d)) return;
        if (step == script.size()) {
            d->mnuExit->trigger();
            return;
        }
        const Step& s = script[step];
        const BorderlineHand& h = hands[s.hand - 1];
        EXPECT_EQ(d->drill().currentHand(), s.hand);
        EXPECT_EQ(d->lblMessage->text().toStdString(), h.message);
        EXPECT_TRUE(d->fmPlay->isVisible());
        // The hand on the table: two cards up, the dealer's up card and the
        // hole card face down.
        EXPECT_EQ(place(1), cardPicture(h.card1));
        EXPECT_EQ(place(2), cardPicture(h.card2));
        EXPECT_TRUE(dealerShows(1, cardPicture(h.upCard)));
        EXPECT_TRUE(dealerShows(2, kCardBackPicture));
        if (step > 0) {  // the score of the hand before
            EXPECT_EQ(d->lblHouse->text(), script[step - 1].house);
            EXPECT_EQ(d->lblPlayer->text(), script[step - 1].player);
        }
        ++step;
        s.button->click();
        EXPECT_FALSE(d->fmPlay->isVisible());
        // The hand stays beside its verdict until the next deal.
        EXPECT_EQ(place(1), cardPicture(h.card1));
        EXPECT_TRUE(dealerShows(2, kCardBackPicture));
    };
    d->mnuStart->trigger();  // returns when the window closes

    EXPECT_EQ(step, script.size());
    ASSERT_EQ(results.size(), script.size());
    for (size_t i = 0; i < script.size(); ++i)
        EXPECT_EQ(results[i],
                  QString::fromStdString(hands[script[i].hand - 1].message) + script[i].ending);
    EXPECT_EQ(d->lblHouse->text(), "2");
    EXPECT_EQ(d->lblPlayer->text(), "2");
    EXPECT_EQ(lights, "BRBRBRBRBRBRBGBGBGBGBGBGB") << "three blinks per answer";
    // Each card with its sound: players' cards 203, dealer's 204.
    EXPECT_EQ(soundLog().mid(0, 4), (QList<int>{203, 203, 204, 204}));
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->drill().running());
    EXPECT_EQ(t().tableMode, kModePlayingDrill);
    EXPECT_FALSE(tableLabel("imgD11")->isVisible());
}

TEST_F(PlayingDrill, KeysCountOnlyWhileTheHandWaitsAndOnlyOnce) {
    FrmPdrill* d = open();
    // Before Start Drill.
    for (Qt::Key k : {Qt::Key_H, Qt::Key_S, Qt::Key_D, Qt::Key_P}) QTest::keyClick(d, k);
    // Before the first hand, the message says how to get one.
    EXPECT_EQ(d->lblMessage->text(), QString::fromUtf8(kStartDrillHint));
    EXPECT_EQ(d->lblHouse->text(), "0");

    dealHands({handAnswered(d, 'S'), handAnswered(d, 'S', 2)});
    int hands = 0, duringDeal = 0, duringResult = 0;
    clock.onIdle = [&] {
        if (d->drill().dealing()) {
            ++duringDeal;
            QTest::keyClick(d, Qt::Key_H);  // wrong answers, were they taken
            d->cmdHit->click();             // shown but not yet answering
            EXPECT_FALSE(d->cmdHit->isEnabled());
            return;
        }
        if (d->drill().state().light != DrillLight::Black) {
            ++duringResult;
            QTest::keyClick(d, Qt::Key_H);
            QTest::keyClick(d, Qt::Key_P);
            return;
        }
        if (!asking(d)) return;
        if (++hands > 2) {
            d->close();
            return;
        }
        // Lower case first time, upper case the second; the second key of
        // the same hand does nothing.
        QTest::keyClick(d->picBlink, Qt::Key_S, hands == 1 ? Qt::NoModifier : Qt::ShiftModifier);
        QTest::keyClick(d->picBlink, Qt::Key_H);
        d->cmdHit->click();
    };
    d->mnuStart->trigger();
    EXPECT_GT(duringDeal, 0);
    EXPECT_GT(duringResult, 0);
    EXPECT_EQ(d->lblPlayer->text(), "2");
    EXPECT_EQ(d->lblHouse->text(), "0");
    // C switches the count display in this window too.
    const int16_t shown = gs.displayCount;
    QTest::keyClick(d, Qt::Key_C);
    EXPECT_NE(gs.displayCount, shown);
}

TEST_F(PlayingDrill, ClosingInTheMiddleOfTheDealEndsTheLoop) {
    FrmPdrill* d = open();
    dealHands({5});
    int sounds = 0;
    qint64 closedAt = -1;
    clock.onIdle = [&] {
        if (closedAt < 0 && d->drill().dealing() && place(2) != 0) {
            sounds = static_cast<int>(soundLog().size());
            closedAt = clock.now();
            d->mnuExit->trigger();
        }
    };
    d->mnuStart->trigger();
    ASSERT_GE(closedAt, 0);
    EXPECT_EQ(clock.now(), closedAt) << "no wait is left behind";
    EXPECT_EQ(soundLog().size(), sounds) << "nothing more is dealt";
    EXPECT_FALSE(d->drill().running());
    EXPECT_EQ(place(1), 0);
    EXPECT_EQ(place(2), 0);
    EXPECT_FALSE(tableLabel("imgD11")->isVisible());
}

TEST_F(PlayingDrill, ExitFromTheProgramEndsTheLoopAtItsWait) {
    FrmPdrill* d = open();
    bool exited = false;
    int idlesAfter = 0;
    clock.onIdle = [&] {
        if (exited) {
            ++idlesAfter;
            return;
        }
        if (!asking(d)) return;
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<FrmSave*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->cmdExit->click();
        });
        exited = w.exitProgram();
    };
    d->mnuStart->trigger();
    EXPECT_TRUE(exited);
    EXPECT_FALSE(d->drill().running());
    EXPECT_EQ(idlesAfter, 0) << "no wait idles once the program is ending";
}

TEST_F(PlayingDrill, StartDrillAgainDropsTheHandAndDealsANewOneWithoutStacking) {
    FrmPdrill* d = open();
    dealHands({3, 9});
    std::vector<int> asked;
    int depth = 0;
    clock.onIdle = [&] {
        if (!asking(d)) return;
        asked.push_back(d->drill().currentHand());
        if (asked.size() == 1) {
            ++depth;
            d->mnuStart->trigger();  // returns at once: the running loop deals
            --depth;
            EXPECT_TRUE(d->drill().running());
        } else {
            d->close();
        }
    };
    d->mnuStart->trigger();
    EXPECT_EQ(asked, (std::vector<int>{3, 9}));
    EXPECT_EQ(d->lblHouse->text(), "0");
    EXPECT_EQ(d->lblPlayer->text(), "0");
    EXPECT_EQ(depth, 0);
}

TEST_F(PlayingDrill, AMissingShortOrDamagedFileSaysWhereAndStartDrillStaysDisabled) {
    struct Case {
        QByteArray content;  // empty: no file
        QString says;
    };
    QByteArray damaged = "\"Title\"\r\n";
    for (int i = 1; i <= 32; ++i)
        damaged += i == 7 ? "\"Twelve\",\"H\",10,15,60\r\n" : "\"Twelve\",\"H\",10,15,28\r\n";
    const Case cases[] = {
        {{}, "/borderline.dck: is missing"},
        {"\"Title\"\r\n\"Twelve\",\"H\",10,15,28\r\n",
         "/borderline.dck, line 3: the file ends early"},
        {damaged, "/borderline.dck, line 8: \"60\" is not a card code"},
    };
    // The file by its full path, as the messages of the other files name them.
    const QString folder = QDir::currentPath();
    for (const Case& c : cases) {
        QFile::remove("borderline.dck");
        if (!c.content.isEmpty()) {
            QFile f("borderline.dck");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        msgbox::log().clear();
        FrmPdrill* d = open();
        ASSERT_EQ(msgbox::log().size(), 1);
        EXPECT_TRUE(msgbox::log().first().startsWith(folder + c.says))
            << msgbox::log().first().toStdString();
        EXPECT_FALSE(d->mnuStart->isEnabled());
        d->drill().startDrill();  // nothing to deal
        EXPECT_FALSE(d->fmPlay->isVisible());
        EXPECT_EQ(place(1), 0);
        d->close();
    }
}

}  // namespace
