// The drills' windows and the practice record, offscreen: "Check my count"
// in the counting drill (the menu and its preference, the dialog that asks,
// a typed value refused and kept, the verdict in the caption, the shoe in
// the record) and "My weak hands" in the playing drill (the Hands menu, the
// fallback with its message, hands from the record, answers recorded). Each
// test keeps its own record in a temporary folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/drills/frmcountcheck.h"
#include "ui/drills/frmdrill.h"
#include "ui/drills/frmpdrill.h"
#include "ui/progress/progressrecorder.h"
#include "ui/shell/frmmain.h"

using namespace korvo;
using namespace korvo::test;

namespace {

class DrillChecks : public ::testing::Test {
protected:
    DrillChecks() : w(state, KORVO_RESOURCES), rec(record.filePath("progress.sqlite")) {
        w.start();
        w.show();
        gs.delayShuffle = gs.delayDeal = gs.delayPlay = gs.delayCollect = 0;
        msgbox::log().clear();
        rec.open(nullptr);
    }

    FrmDrill* openCountingDrill(int decks) {
        gs.decks = static_cast<int16_t>(decks);
        w.engine().takeTable(kModeCountingDrill);
        auto* d = new FrmDrill(w.engine(), &w, &rec);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->begin();
        return d;
    }
    FrmPdrill* openPlayingDrill() {
        auto* d = new FrmPdrill(w.engine(), w.engine().strategy(), &w, &rec);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->begin();
        return d;
    }
    // Answers the count dialog, once it opens, with each text in turn.
    void answerCount(QStringList texts) {
        QTimer::singleShot(0, [this, texts]() mutable {
            auto* dialog = qobject_cast<FrmCountCheck*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no question";
            questions << dialog->lblQuestion->text();
            for (const QString& text : texts) {
                dialog->txtCount->setText(text);
                if (text == QLatin1String("skip"))
                    dialog->cmdSkip->click();
                else
                    dialog->cmdOK->click();
            }
            EXPECT_FALSE(dialog->isVisible()) << "the dialog stays open";
        });
    }
    TableState& t() { return EngineTestAccess::table(w.engine()); }

    DataFolder data;
    GameClock clock;
    AppState state;
    GameSettings& gs = state.gs;
    FrmMain w;
    QTemporaryDir record;
    ProgressRecorder rec;
    QStringList questions;
};

}  // namespace

TEST_F(DrillChecks, CheckMyCountHidesTheCountAsksAtTheEndAndRecordsTheShoe) {
    FrmDrill* d = openCountingDrill(1);
    EXPECT_FALSE(d->mnuCheckCount->isChecked());
    EXPECT_FALSE(d->mnuStopEachDeck->isEnabled()) << "only with the check";
    EXPECT_TRUE(d->windowTitle().startsWith("Counting Drill    Count:"));

    d->mnuCheckCount->trigger();
    EXPECT_TRUE(preferences::flag(preferences::kCheckMyCount, false));
    EXPECT_EQ(d->windowTitle(), "Counting Drill");
    EXPECT_FALSE(d->mnuToggle->isEnabled());
    EXPECT_TRUE(d->mnuStopEachDeck->isEnabled());

    for (int i = 0; i < 52; ++i) d->cmdHit->click();
    EXPECT_EQ(d->windowTitle(), "Counting Drill");
    const int count = t().runningCount[d->drill().countSeat()];
    // A word is refused with a message and stays in the box; then the count,
    // two high.
    answerCount({QStringLiteral("ten"), QString::number(count + 2)});
    d->cmdHit->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "The shoe is finished. What is the running count?");
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].startsWith("\"ten\" is not a running count"))
        << msgbox::log()[0].toStdString();
    const std::string verdict =
        "Count " + signedCount(count) + ", you said " + signedCount(count + 2) + " (2 high)";
    EXPECT_EQ(d->windowTitle().toStdString(), verdict);
    EXPECT_TRUE(d->imgCflag->isVisible());
    // The verdict also shows in the window, where a screen reader finds it.
    EXPECT_TRUE(d->lblVerdict->isVisible());
    EXPECT_EQ(d->lblVerdict->text().toStdString(), verdict);
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(d->lblVerdict);
    ASSERT_TRUE(said);
    EXPECT_TRUE(said->text(QAccessible::Name).contains(QString::fromStdString(verdict)))
        << said->text(QAccessible::Name).toStdString();

    const ProgressRecord r = rec.store()->load();
    ASSERT_EQ(r.shoes.size(), 1u);
    EXPECT_EQ(r.shoes[0].decks, 1);
    EXPECT_EQ(r.shoes[0].cardsDealt, 52);
    EXPECT_EQ(r.shoes[0].checks, 1);
    EXPECT_EQ(r.shoes[0].checksRight, 0);
    EXPECT_EQ(r.shoes[0].answer, count + 2);
    EXPECT_EQ(r.shoes[0].rightCount, count);
    d->close();

    // The options stay for the next drill; a stop per deck asks mid-shoe,
    // and a skipped question is no check.
    d = openCountingDrill(1);
    EXPECT_TRUE(d->mnuCheckCount->isChecked());
    d->mnuStopEachDeck->trigger();
    EXPECT_TRUE(preferences::flag(preferences::kStopEachDeck, false));
    ASSERT_EQ(d->drill().stops().size(), 1u);
    const int stop = d->drill().stops()[0];
    for (int i = 1; i < stop; ++i) d->cmdHit->click();
    EXPECT_TRUE(questions.size() == 1);
    answerCount({QStringLiteral("skip")});
    d->cmdHit->click();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[1],
              QStringLiteral("Stop after %1 cards: what is the running count?").arg(stop));
    EXPECT_EQ(d->windowTitle(), "Counting Drill");
    EXPECT_FALSE(d->lblVerdict->isVisible());
    d->close();
    EXPECT_EQ(rec.store()->load().shoes.size(), 1u) << "a shoe left early is not recorded";
}

TEST_F(DrillChecks, MyWeakHandsFallsBackWithAMessageThenDealsTheRecordsMistakes) {
    FrmPdrill* d = openPlayingDrill();
    EXPECT_TRUE(d->mnuBorderline->isChecked());
    EXPECT_EQ(d->windowTitle(), "Playing Drill");

    // No mistakes yet: it says so and keeps the borderline hands.
    d->mnuWeakHands->trigger();
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_EQ(msgbox::log()[0], QString::fromUtf8(kNoWeakHandsMessage));
    EXPECT_TRUE(d->mnuBorderline->isChecked());
    EXPECT_EQ(d->windowTitle(), "Playing Drill");
    EXPECT_TRUE(preferences::flag(preferences::kWeakHands, false)) << "the player's choice stays";
    d->close();

    // Two mistakes on hard 16 against a 10 in the game: the drill deals it.
    const int64_t now = ProgressRecorder::now();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(rec.store()->addDecision({now - 60, 1, hardRow(16), 10, 3, 'H', 'S'}));
    msgbox::log().clear();
    d = openPlayingDrill();
    EXPECT_TRUE(msgbox::log().isEmpty());
    EXPECT_TRUE(d->mnuWeakHands->isChecked());
    EXPECT_EQ(d->windowTitle(), "Playing Drill: My weak hands");
    int hands = 0;
    clock.onIdle = [&] {
        if (!d->drill().state().answersEnabled) return;
        if (++hands > 2) {
            d->mnuExit->trigger();
            return;
        }
        EXPECT_EQ(d->lblMessage->text(),
                  "Hard 16 against a 10 (" + QString::number(hands + 1) + " misses)");
        const BorderlineHand& h = d->drill().current();
        EXPECT_EQ(cardValue(h.card1) + cardValue(h.card2), 16);
        EXPECT_EQ(cardValue(h.upCard), 10);
        QTest::keyClick(d->picBlink, Qt::Key_S);  // wrong: the table hits
    };
    d->mnuStart->trigger();
    EXPECT_EQ(d->lblHouse->text(), "2");
    const ProgressRecord r = rec.store()->load();
    ASSERT_EQ(r.drills.size(), 2u);
    for (const DrillEntry& e : r.drills) {
        EXPECT_EQ(e.source, DrillSource::WeakHands);
        EXPECT_EQ(e.row, hardRow(16));
        EXPECT_EQ(e.upCard, 10);
        EXPECT_EQ(e.right, 'H');
        EXPECT_EQ(e.given, 'S');
    }
}

TEST_F(DrillChecks, BorderlineHandsAgainFromTheMenuAndTheChoiceIsKept) {
    ASSERT_TRUE(
        rec.store()->addDecision({ProgressRecorder::now(), 1, pairRow(8), 10, 0, 'P', 'H'}));
    FrmPdrill* d = openPlayingDrill();
    d->mnuWeakHands->trigger();
    EXPECT_EQ(d->windowTitle(), "Playing Drill: My weak hands");
    d->mnuBorderline->trigger();
    EXPECT_EQ(d->windowTitle(), "Playing Drill");
    EXPECT_FALSE(preferences::flag(preferences::kWeakHands, true));
    EXPECT_EQ(d->drill().state().source, DrillSource::Borderline);
    d->close();
}
