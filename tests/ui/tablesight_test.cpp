// What the table tells the eye and the screen reader: the labels say their
// values, each box of the settings has a name of its own, the empty table's
// hint keeps off the printed lettering, and the action buttons show disabled
// while a move's pauses run.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/presentation/picturedrawing.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/transpic.h"
#include "ui/shell/frminsurance.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmrules.h"
#include "ui/strategy/frmstrategy.h"
#include "ui/table/frmbaction.h"
#include "ui/table/tabledisplay.h"
#include "ui/table/tableplaces.h"

using namespace korvo;
using namespace korvo::test;

namespace {

QString said(QWidget* w, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(what) : QString();
}

class TableSight : public ::testing::Test {
protected:
    TableSight() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        gs.delayShuffle = gs.delayDeal = gs.delayCollect = 0;
    }
    DataFolder data;
    GameClock clock;
    AppState state;
    GameSettings& gs = state.gs;
    FrmMain w;
};

}  // namespace

TEST_F(TableSight, LabelsSayTheirValuesAndEveryBoxHasItsOwnName) {
    TableDisplay* t = w.table();
    DisplayPort& view = *t;
    view.showCount(2, true, -7);
    EXPECT_TRUE(said(t->lblCnt[2]).contains(QStringLiteral("Player 2")));
    EXPECT_TRUE(said(t->lblCnt[2]).contains(QStringLiteral("-7")))
        << said(t->lblCnt[2]).toStdString();
    view.showCount(2, true, 4);
    EXPECT_TRUE(said(t->lblCnt[2]).endsWith(QStringLiteral("4")));
    view.showHandTotal(1, 1, 2, "soft 18");
    EXPECT_TRUE(said(t->lblPtotal).contains(QStringLiteral("soft 18")))
        << said(t->lblPtotal).toStdString();
    view.showBankroll(3, true, 975.f);
    EXPECT_TRUE(said(t->lblTotal[3]).contains(t->lblTotal[3]->text()));
    EXPECT_TRUE(said(t->lblTotal[3]).contains(QStringLiteral("Player 3")));

    // The rules dialog's shuffle boxes each say what they hold.
    FrmRules rules(gs, &w);
    std::set<QString> names;
    for (QLineEdit* box : {rules.txtRiffle, rules.txtLoops, rules.txtWash}) {
        const QString name = said(box);
        EXPECT_FALSE(name.isEmpty()) << box->objectName().toStdString();
        EXPECT_NE(name, QStringLiteral("Shuffle Type"));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 3u);

    // The strategy's count values, one name a card.
    FrmStrategy s(state, KORVO_RESOURCES, &w);
    names.clear();
    for (QLineEdit* box : s.Text1) {
        const QString name = said(box);
        EXPECT_TRUE(name.startsWith(QStringLiteral("Count Value"))) << name.toStdString();
        names.insert(name);
    }
    EXPECT_EQ(names.size(), s.Text1.size());
    EXPECT_FALSE(said(s.txtIRC).isEmpty());
    // The Playing tab's two pairs of "Basic" and "Custom" say which is which.
    EXPECT_NE(s.optPsys[0]->toolTip(), s.optPstrat[0]->toolTip());
    EXPECT_NE(s.optPsys[1]->toolTip(), s.optPstrat[1]->toolTip());
    for (const char* label : {"lblPsysShows", "lblPstratPlays"})
        EXPECT_TRUE(s.findChild<QLabel*>(label)) << label;
}

TEST_F(TableSight, TheEmptyTablesHintKeepsOffThePrint) {
    const QRectF hint(w.table()->lblHint->geometry());
    EXPECT_TRUE(w.table()->lblHint->isVisible());
    EXPECT_FALSE(art::insurancePaysText().intersects(hint));
    EXPECT_FALSE(art::blackjackPaysText().intersects(hint));
    EXPECT_TRUE(places::kTableRect.contains(w.table()->lblHint->geometry()));
}

// During a hit's pause (its card shown, the bust not yet checked) every
// button of the frame, advice included, shows disabled and takes no click;
// once the move has ended they are back.
TEST_F(TableSight, TheActionButtonsShowDisabledWhileAMoveRuns) {
    gs.delayPlay = 3;
    gs.seatType = {0, kSeatHuman, kSeatNone, kSeatNone};
    gs.playingTutor = 1;
    gs.recordErrors = 1;
    TableDisplay* t = w.table();
    auto* tutor = t->findChild<Transpic*>("transtutor");
    ASSERT_TRUE(tutor);
    QAction* reset = w.findChild<QAction*>("mnuReset");
    int hits = 0, busyChecks = 0, afterMove = 0;
    bool moving = false;
    w.engine().seedRandom(5);  // the same shoe every run
    clock.onIdle = [&] {
        // An ace up asks about insurance: no.
        if (FrmInsurance* ins = w.insuranceDialog(); ins && ins->isVisible()) {
            ins->cmdNo->click();
            return;
        }
        if (FrmBaction* bet = w.betDialog(); bet && bet->isVisible()) {
            if (hits >= 3 || afterMove > 200) {
                reset->trigger();
                return;
            }
            bet->Command1->click();
            return;
        }
        if (!t->actionsVisible()) return;
        if (!moving && hits > 0) {
            EXPECT_TRUE(t->cmdHit->isEnabled());
            EXPECT_TRUE(t->cmdRec->isEnabled());
        }
        ++afterMove;
        if (hits >= 3) {
            QTest::keyClick(&w, Qt::Key_S);
            return;
        }
        // Inside the move's first pause: everything disabled, a click on the
        // advice does nothing.
        QTimer::singleShot(0, [&] {
            if (!moving || !t->actionsVisible()) return;
            ++busyChecks;
            for (QPushButton* b :
                 {t->cmdHit, t->cmdStand, t->cmdDouble, t->cmdSplit, t->cmdSurr, t->cmdRec})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            tutor->hide();
            t->cmdRec->click();
            QTest::keyClick(&w, Qt::Key_H);
            EXPECT_FALSE(tutor->isVisible());
        });
        moving = true;
        ++hits;
        QTest::keyClick(&w, Qt::Key_H);
        moving = false;
    };
    w.findChild<QAction*>("mnuStart")->trigger();
    EXPECT_GE(hits, 3);
    EXPECT_GT(busyChecks, 0);
    EXPECT_EQ(w.engine().table().tableMode, kModeIdle);
}

// A larger font makes the menu bar taller (two rows where its items no
// longer fit one): the window grows so the whole table, the dealer's cards
// at its top, stays below the bar.
TEST_F(TableSight, TheTableLiesBelowATallerMenuBar) {
    const int oneRow = w.menuBar()->height();
    QFont f = w.font();
    f.setPointSizeF(f.pointSizeF() * 3);
    w.setFont(f);
    QApplication::processEvents();
    EXPECT_GT(w.menuBar()->height(), oneRow);
    const QRect bar = w.menuBar()->geometry();
    const QRect table = w.table()->geometry();
    EXPECT_GT(table.top(), bar.bottom());
    EXPECT_EQ(table.size(), kTableSize);
    EXPECT_GE(w.height(), bar.height() + table.height());
    EXPECT_TRUE(w.rect().contains(table));
}

// The peek device slides down onto its place and back up without a frame
// reaching above the table's top edge: the part still on the table shows,
// its light keeping its place on the device.
TEST_F(TableSight, ThePeekDeviceSlidesWithinTheTable) {
    TableDisplay* t = w.table();
    DisplayPort& view = *t;
    auto* device = t->findChild<QLabel*>(QStringLiteral("imgPeek"));
    auto* light = t->findChild<QLabel*>(QStringLiteral("shpPeek"));
    ASSERT_TRUE(device && light);
    std::set<int> heights;
    auto frame = [&](const std::string& what) {
        SCOPED_TRACE(what);
        for (QLabel* l : {device, light})
            if (l->isVisible()) {
                EXPECT_TRUE(places::kTableRect.contains(l->geometry()))
                    << l->objectName().toStdString() << " at y " << l->y();
                EXPECT_EQ(l->pixmap().deviceIndependentSize().toSize(), l->size());
            }
        if (device->isVisible()) heights.insert(device->height());
        if (light->isVisible()) {
            EXPECT_TRUE(device->isVisible());
            // The light's bottom stays 24 pixels above the device's.
            EXPECT_EQ(device->geometry().bottom() - light->geometry().bottom(),
                      kPeekSize.height() - kPeekLightSize.height() -
                          (places::kPeekLight.y() - places::kPeek.y()));
        }
    };
    for (int step = 0; view.peekAnimationStep(PeekAnimation::Lower, step) >= 0; ++step)
        frame("lowering, step " + std::to_string(step));
    EXPECT_EQ(device->geometry(), QRect(places::kPeek, kPeekSize));
    EXPECT_EQ(light->geometry(), QRect(places::kPeekLight, kPeekLightSize));
    for (int step = 0; view.peekAnimationStep(PeekAnimation::FlashGreen, step) >= 0; ++step)
        frame("flashing, step " + std::to_string(step));
    for (int step = 0; view.peekAnimationStep(PeekAnimation::Raise, step) >= 0; ++step)
        frame("raising, step " + std::to_string(step));
    EXPECT_FALSE(device->isVisible());
    EXPECT_FALSE(light->isVisible());
    EXPECT_GE(heights.size(), 4u) << "the device does not slide";
}
