// Pictures of the drills' practice-record features for a person to look at:
// "Check my count" (its menu, the question, the verdict in the caption) and
// "My weak hands" (its menu and a weak hand on the table). Part of
// korvo_shots; writes PNG files when KORVO_SHOTS_OUT names a folder:
//   KORVO_SHOTS_OUT=/tmp/shots QT_QPA_PLATFORM=offscreen build/bin/korvo_shots
//   --gtest_filter='DrillShots.*'
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "tools/shots/shotfiles.h"
#include "ui/drills/frmcountcheck.h"
#include "ui/drills/frmdrill.h"
#include "ui/drills/frmpdrill.h"
#include "ui/progress/progressrecorder.h"
#include "ui/shell/frmmain.h"

using namespace korvo;
using namespace korvo::test;
using namespace korvo::shots;

namespace {

// The main window with the drill window over it, the drill's caption drawn
// as a title bar (the offscreen screen draws no frames), and `popup` (a
// menu or a dialog) where it shows, if any.
void saveScene(FrmMain& w, QWidget* drill, const QString& name, QWidget* popup = nullptr) {
    constexpr int kTitle = 22;
    const QPixmap table = w.grab();
    const QPixmap window = drill->grab();
    // Both windows' positions are on the screen, so their difference places the drill within the
    // main window's picture. The drill moves down by the title's height so that the bar fits above
    // it: a drill 50 pixels below the main window's top gets its bar at y 50 and its content at y
    // 72.
    const QPoint at = drill->geometry().topLeft() - w.geometry().topLeft() + QPoint(0, kTitle);
    // The picture grows only to the right and downwards, as the main window stays at 0, 0.
    QSize size = table.size().expandedTo(QSize(at.x() + window.width(), at.y() + window.height()));
    QPixmap extra;
    QPoint extraAt;
    if (popup) {
        extra = popup->grab();
        extraAt = popup->geometry().topLeft() - w.geometry().topLeft() + QPoint(0, kTitle);
        size = size.expandedTo(QSize(extraAt.x() + extra.width(), extraAt.y() + extra.height()));
    }
    QPixmap shot(size);
    shot.fill(Qt::darkGray);
    QPainter p(&shot);
    p.drawPixmap(0, 0, table);
    const QRect title(at.x(), at.y() - kTitle, window.width(), kTitle);
    p.fillRect(title, QColor(0x3c, 0x4a, 0x62));
    p.setPen(Qt::white);
    p.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, drill->windowTitle());
    p.drawPixmap(at, window);
    p.setPen(Qt::black);
    // An outline one pixel wide reaches one pixel past a rectangle's right and bottom edges.
    // Moving only the top left corner out by one puts the line just outside the window on each
    // side.
    p.drawRect(QRect(title.topLeft(), QSize(window.width(), window.height() + kTitle))
                   .adjusted(-1, -1, 0, 0));
    if (popup) {
        p.drawPixmap(extraAt, extra);
        p.drawRect(QRect(extraAt, extra.size()).adjusted(-1, -1, 0, 0));
    }
    p.end();
    savePixmap(shot, name);
}

// The order of the members matters: `state` is built before the window that uses it, and `record`
// before `rec`, whose file lies in that temporary folder. They are destroyed in reverse, so the
// recorder goes before its folder is removed.
class DrillShots : public ::testing::Test {
protected:
    DrillShots() : w(state, KORVO_RESOURCES), rec(record.filePath("progress.sqlite")) {
        w.show();
        w.start();
        state.gs.delayShuffle = 0;
        rec.open(nullptr);
    }
    DataFolder data;
    GameClock clock;
    AppState state;
    FrmMain w;
    QTemporaryDir record;
    ProgressRecorder rec;
};

}  // namespace

TEST_F(DrillShots, CheckMyCount) {
    if (shotsFolder().isEmpty()) GTEST_SKIP();
    state.gs.decks = 1;
    w.engine().takeTable(kModeCountingDrill);
    FrmDrill drill(w.engine(), &w, &rec);
    drill.begin();
    drill.mnuCheckCount->trigger();
    drill.mnuStopEachDeck->trigger();
    auto* menu = drill.findChild<QMenu*>("mnuCountDown");
    // popup() returns at once, unlike exec(), so the open menu can be grabbed here.
    menu->popup(drill.mapToGlobal(QPoint(40, 0)));
    QApplication::processEvents();
    saveScene(w, &drill, "check_my_count_menu", menu);
    menu->hide();

    // The stop: the question over the drill, then a right answer.
    const int stop = drill.drill().stops().at(0);
    // One click short of the stop: for a stop at 20 this clicks 19 times, and the click after the
    // timer is set makes the 20th.
    for (int i = 1; i < stop; ++i) drill.cmdHit->click();
    // Set before the click, because the click does not return while the modal question is open;
    // the timer fires in the question's own event loop and answers it.
    QTimer::singleShot(0, [&] {
        auto* ask = qobject_cast<FrmCountCheck*>(QApplication::activeModalWidget());
        ASSERT_TRUE(ask);
        ask->txtCount->setText(QStringLiteral("-3"));
        QApplication::processEvents();
        saveScene(w, &drill, "check_my_count_question", ask);
        // The -3 was only for the picture. The engine's own count replaces it before OK, so the
        // verdict is "right".
        ask->txtCount->setText(QString::number(w.engine().runningCount(1)));
        ask->cmdOK->click();
    });
    drill.cmdHit->click();
    saveScene(w, &drill, "check_my_count_right");

    // The end, two low.
    while (drill.cmdHit->isEnabled() && EngineTestAccess::table(w.engine()).shoePos <= 52)
        drill.cmdHit->click();
    QTimer::singleShot(0, [&] {
        auto* ask = qobject_cast<FrmCountCheck*>(QApplication::activeModalWidget());
        ASSERT_TRUE(ask);
        ask->txtCount->setText(QString::number(w.engine().runningCount(1) - 2));
        ask->cmdOK->click();
    });
    drill.cmdHit->click();
    saveScene(w, &drill, "check_my_count_wrong");
    drill.close();
}

TEST_F(DrillShots, MyWeakHands) {
    if (shotsFolder().isEmpty()) GTEST_SKIP();
    const int64_t now = ProgressRecorder::now();
    // The two moves in each entry differ, so each one records a mistake. They are stored before
    // the weak hands are chosen in the menu.
    for (int i = 0; i < 3; ++i) rec.store()->addDecision({now, 1, hardRow(16), 10, 0, 'H', 'S'});
    rec.store()->addDecision({now, 1, softRow(18), 9, 0, 'H', 'S'});
    FrmPdrill drill(w.engine(), w.engine().strategy(), &w, &rec);
    drill.begin();
    auto* menu = drill.findChild<QMenu*>("mnuHands");
    drill.mnuWeakHands->trigger();
    menu->popup(drill.mapToGlobal(QPoint(40, 0)));
    QApplication::processEvents();
    saveScene(w, &drill, "weak_hands_menu", menu);
    menu->hide();
    int shots = 0;
    // `shots` carries the steps from one idle call to the next: 0 takes the hand and answers it, 1
    // waits for the light to leave black and takes the verdict, and the next hand that accepts
    // answers closes the drill.
    clock.onIdle = [&] {
        if (drill.drill().state().answersEnabled) {
            if (shots == 0) {
                saveScene(w, &drill, "weak_hands_hand");
                // Counted before the click, so an idle call made during the click already sees 1
                // and does not answer again.
                ++shots;
                drill.cmdStand->click();
            } else {
                drill.close();
            }
        } else if (shots == 1 && drill.drill().state().light != DrillLight::Black) {
            saveScene(w, &drill, "weak_hands_answer");
            ++shots;
        }
    };
    w.engine().seedRandom(3);
    drill.mnuStart->trigger();
    EXPECT_EQ(shots, 2);
}
