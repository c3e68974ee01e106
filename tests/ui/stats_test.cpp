// The statistics windows and the charts window offscreen: design texts
// before a player button, the seat's figures after it, colours, OK, help,
// and how the Statistics menu opens them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/shell/frmmain.h"
#include "ui/simulator/frmsimulate.h"
#include "ui/stats/frmcharts.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmerrors.h"
#include "ui/stats/frmhstats.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Seeds one seat's statistics straight into the engine's table, then reads the labels, colours and
// chart data that the statistics and charts windows derive from them. Some tests build a window
// directly on that table, others trigger the main window's menu actions and find the window among
// its children. Selecting a player button is what makes a window read the table for that seat, so
// tests change the table first and click afterwards. The errors window is modal, so its checks are
// queued before the menu action that blocks.
QColor textColour(const QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}
const QColor kRed(255, 0, 0), kBlack(0, 0, 0);

// The figures are small enough to work out by hand and belong to seat 2 only. Seat 1 stays at
// zero, which lets a test check the empty case as well.
class StatsWindows : public ::testing::Test {
protected:
    StatsWindows() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        msgbox::log().clear();
        TableState& t = EngineTestAccess::table(w.engine());
        // The mode decides where the count window's total comes from: here it is netWon, in a game
        // it is the change in bankroll.
        t.tableMode = kModeSimulator;
        t.handsPlayed[2] = 3;
        t.handStats[kWon][2] = 2;
        t.handStats[kWonSingle][2] = 2;
        t.handStats[kLost][2] = 1;
        t.handStats[kInsuranceWon][2] = 1;
        t.handStats[kInsuranceLost][2] = 3;
        // The first index picks the figure (1 hands, 2 amount wagered, 3 amount won), the second
        // the count range, the third the seat.
        t.countStats[1][4][2] = 3;
        t.countStats[2][4][2] = 1000;
        t.countStats[3][4][2] = -50;
        t.totalWagered[2] = 1000;
        t.netWon[2] = -262;
        t.bettingErrors[2] = 1;
        t.playingErrors[2] = 2;
        t.errorLog[2] = "\r\nHand 2: bet 1 unit(s), should have bet 2\r\nHand 3: HIT, should STAND";
    }
    // Members are built in this order and destroyed in reverse. The window's constructor takes
    // state, so state must stay declared before w.
    DataFolder data;
    AppState state;
    FrmMain w;
};

}  // namespace

TEST_F(StatsWindows, HandStatsShowDesignTextsThenTheSeatRoundingDown) {
    int afterClose = 0;
    auto* h =
        new FrmHstats(EngineTestAccess::table(w.engine()), &w, [&afterClose] { ++afterClose; });
    // The window is deleted once closed, so the raw pointer must not be used after OK. The
    // QPointer turns null at that moment and can be tested.
    QPointer<FrmHstats> alive = h;
    h->show();
    EXPECT_EQ(h->objectName(), "frmHstats");
    EXPECT_EQ(h->windowTitle(), "Hand Statistics");
    EXPECT_EQ(h->findChild<QLabel*>("lblThands")->text(), "0");
    EXPECT_EQ(h->lblPercent[0]->text(), "100%");
    EXPECT_EQ(h->findChild<QLabel*>("Label3")->text(), "Number");
    h->optPlayer[2]->click();
    EXPECT_EQ(h->windowTitle(), "Hand Statistics    Player:2");
    EXPECT_EQ(h->lblNumber[0]->text(), "2");
    // 2 won of 3 played is 66.7%, and the fraction is dropped rather than rounded up to 67.
    EXPECT_EQ(h->lblPercent[0]->text(), "66%");
    EXPECT_EQ(h->findChild<QLabel*>("lblThands")->text(), "3");
    // Insurance percentages are taken from the insurance bets, not the hands: 1 won and 3 lost
    // make 4, so 25% here and 75% for the losses.
    EXPECT_EQ(h->lblPercent[10]->text(), "25%");
    EXPECT_EQ(h->lblPercent[11]->text(), "75%");
    h->optPlayer[1]->click();  // nothing played: 0%
    EXPECT_EQ(h->lblPercent[0]->text(), "0%");
    EXPECT_EQ(h->lblPercent[10]->text(), "0%");
    h->cmdOK->click();
    // Deletion may wait for the event loop, so this keeps processing events until the pointer
    // clears.
    QTRY_VERIFY(alive.isNull());
    EXPECT_EQ(afterClose, 1);
}

TEST_F(StatsWindows, CountStatsShowLossesInRedAndFollowTheGamesBankroll) {
    auto* c = new FrmCstats(EngineTestAccess::table(w.engine()), state.gs, &w);
    c->show();
    EXPECT_EQ(c->lblWon[4]->text(), "$0");
    EXPECT_EQ(c->Label11->text(), "0%");
    c->optPlayer[2]->click();
    EXPECT_EQ(c->lblHands[4]->text(), "3");
    EXPECT_EQ(c->lblWagered[4]->text(), "$1,000");
    EXPECT_EQ(c->lblWon[4]->text(), "-$50");
    EXPECT_EQ(textColour(c->lblWon[4]), kRed);
    // -50 won on 1000 wagered is -5%.
    EXPECT_EQ(c->lblPercent[4]->text(), "-5%");
    EXPECT_EQ(textColour(c->lblPercent[4]), kRed);
    // Nothing was wagered in range 5. It must show a plain 0% in black, with no division by zero.
    EXPECT_EQ(c->lblPercent[5]->text(), "0%");
    EXPECT_EQ(textColour(c->lblPercent[5]), kBlack);
    EXPECT_EQ(c->Label10->text(), "-$262");
    EXPECT_EQ(textColour(c->Label10), kRed);
    // The total keeps one decimal: -262 / 1000 = -26.2%.
    EXPECT_EQ(c->Label11->text(), "-26.2%");

    // During a game the total row follows the bankroll.
    TableState& t = EngineTestAccess::table(w.engine());
    t.tableMode = kModeGame;
    t.resultBase[2] = state.gs.bankroll[2];  // as the start of the game set it
    // Current bankroll less the base gives 40, and 40 / 1000 wagered gives 4.0%. The seeded netWon
    // of -262 must no longer show.
    t.currentBankroll[2] = state.gs.bankroll[2] + 40;
    // Clicking the seat already selected still refreshes the labels from the changed table.
    c->optPlayer[2]->click();
    EXPECT_EQ(c->Label10->text(), "$40");
    EXPECT_EQ(textColour(c->Label10), kBlack);
    EXPECT_EQ(c->Label11->text(), "4.0%");
    c->cmdOK->click();
}

TEST_F(StatsWindows, ErrorsOpenModalFromTheMenuWithF1ForTheStatsPage) {
    QStringList topics;
    setHelpOpener([&topics](const QUrl& url) {
        topics << QFileInfo(url.toLocalFile()).baseName();
        return true;
    });
    bool checked = false;
    // Triggering the menu action blocks in the dialog's own event loop, so this must be queued
    // first; it then runs inside that loop. A failed ASSERT leaves only the lambda, which is why
    // the flag is checked afterwards.
    QTimer::singleShot(0, [&] {
        auto* e = qobject_cast<FrmErrors*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        checked = true;
        EXPECT_EQ(e->windowTitle(), "Betting/Playing Errors");
        EXPECT_EQ(e->lblBerrT->text(), "0");
        EXPECT_EQ(e->lblPerrP->text(), "0%");
        EXPECT_TRUE(e->txtErrors->toPlainText().isEmpty());
        e->optPlayer[2]->click();
        EXPECT_EQ(e->lblBerrT->text(), "1");
        // Both error rates are per hand played and round down: 1 of 3 is 33%, 2 of 3 is 66%.
        EXPECT_EQ(e->lblBerrP->text(), "33%");
        EXPECT_EQ(e->lblPerrT->text(), "2");
        EXPECT_EQ(e->lblPerrP->text(), "66%");
        // The log is stored with CR LF line ends, but the text box gives back bare line feeds.
        EXPECT_EQ(e->txtErrors->toPlainText(),
                  "\nHand 2: bet 1 unit(s), should have bet 2\nHand 3: HIT, should STAND");
        EXPECT_EQ(e->txtErrors->palette().color(QPalette::Text), kRed);
        QTest::keyClick(e->txtErrors, Qt::Key_F1);
        // Closing the dialog ends its loop and lets the trigger call return.
        e->cmdOK->click();
    });
    w.findChild<QAction*>("mnuErrors")->trigger();
    EXPECT_TRUE(checked);
    EXPECT_EQ(topics, QStringList{"stats"});
    // The opener holds a reference to the local topics list, so it must be removed before the test
    // returns.
    setHelpOpener({});
}

TEST_F(StatsWindows, HandAndCountStatsOpenWithoutBlockingFromTheMenu) {
    w.findChild<QAction*>("mnuHstats")->trigger();
    w.findChild<QAction*>("mnuCstats")->trigger();
    auto* h = w.findChild<FrmHstats*>();
    auto* c = w.findChild<FrmCstats*>();
    ASSERT_TRUE(h && c);
    EXPECT_TRUE(h->isVisible() && !h->isModal());
    EXPECT_TRUE(c->isVisible() && !c->isModal());
    h->cmdOK->click();
    c->cmdOK->click();
}

TEST_F(StatsWindows, EachWindowOpensOnTheFirstSeatInPlay) {
    // Entry 0 is a filler, as seats count from 1. Seat 1 is empty and a computer seat counts as in
    // play, so the windows must open on seat 2 without a click.
    state.gs.seatType = {0, kSeatNone, kSeatComputer, kSeatHuman};
    w.findChild<QAction*>("mnuHstats")->trigger();
    w.findChild<QAction*>("mnuCstats")->trigger();
    auto* h = w.findChild<FrmHstats*>();
    auto* c = w.findChild<FrmCstats*>();
    ASSERT_TRUE(h && c);
    EXPECT_TRUE(h->optPlayer[2]->isChecked());
    EXPECT_EQ(h->windowTitle(), "Hand Statistics    Player:2");
    EXPECT_EQ(h->lblNumber[9]->text(), "3");  // "Total Hands"
    EXPECT_EQ(h->lblPercent[0]->text(), "66%");
    EXPECT_TRUE(c->optPlayer[2]->isChecked());
    EXPECT_EQ(c->lblWon[4]->text(), "-$50");
    h->cmdOK->click();
    c->cmdOK->click();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* e = qobject_cast<FrmErrors*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        checked = true;
        EXPECT_TRUE(e->optPlayer[2]->isChecked());
        EXPECT_EQ(e->lblPerrT->text(), "2");
        e->cmdOK->click();
    });
    w.findChild<QAction*>("mnuErrors")->trigger();
    EXPECT_TRUE(checked);
}

TEST_F(StatsWindows, ChartsShowTheGamesBankrollAndTheRangesWinRates) {
    TableState& t = EngineTestAccess::table(w.engine());
    t.tableMode = kModeGame;
    // The starting bankrolls are the first point and each settled round adds one. Seat 2 goes
    // 1000, 1010, 1020, so its third point is round 2 at 1020.
    t.bankrollTrail.reset({0, 1000, 1000, 1000});
    t.bankrollTrail.roundSettled({0, 990, 1010, 1000});
    t.bankrollTrail.roundSettled({0, 1005, 1020, 1000});
    w.findChild<QAction*>("mnuCharts")->trigger();
    auto* ch = w.findChild<FrmCharts*>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->shown().seat, 1);  // the first seat in play
    ch->optPlayer[2]->click();
    const SeatCharts& s = ch->shown();
    EXPECT_EQ(s.source, ChartSource::Game);
    ASSERT_EQ(s.bankroll.size(), 3u);
    EXPECT_EQ(s.bankroll[2], (std::pair<double, double>{2, 1020}));
    ASSERT_TRUE(s.ranges[4].winRate);
    EXPECT_DOUBLE_EQ(*s.ranges[4].winRate, -0.05);
    EXPECT_FALSE(s.ranges[4].error95);  // error bars only after a simulation
    // All the seeded play lies in range 4, so its share is the whole.
    EXPECT_DOUBLE_EQ(s.ranges[4].share, 1.0);
    auto* bars = qobject_cast<QBarSeries*>(ch->chtWinRate->chart()->series().first());
    ASSERT_NE(bars, nullptr);
    // The data holds the rate as a fraction, -0.05, while the bar is drawn in percent, -5.
    EXPECT_DOUBLE_EQ(bars->barSets().first()->at(4), -5.0);
    EXPECT_EQ(ch->chtBankroll->chart()->series().size(), 1);
    EXPECT_TRUE(ch->lblSource->text().contains("rounds played"));
    ch->cmdOK->click();
}
