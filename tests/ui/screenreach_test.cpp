// Every window within reach on a small screen and by the keyboard: each
// window opened on the screen the tests run on (800 x 600 by default; the
// same tests run again at twice the scale on 1280 x 1024) keeps every one of
// its buttons on the screen or in a scroll area that is; the strategy grid is
// one stop of the Tab key; every button of the strategy editor has its own
// mnemonic.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>
#include <map>
#include <set>

#include "core/simulator/indexgen.h"
#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/drills/frmcountcheck.h"
#include "ui/progress/frmprogress.h"
#include "ui/progress/progressstore.h"
#include "ui/shell/frminsurance.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmoptions.h"
#include "ui/shell/frmplayers.h"
#include "ui/shell/frmrules.h"
#include "ui/shell/frmsave.h"
#include "ui/simulator/frmsimulate.h"
#include "ui/stats/frmcharts.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmerrors.h"
#include "ui/stats/frmhstats.h"
#include "ui/strategy/frmdeviation.h"
#include "ui/strategy/frmindices.h"
#include "ui/strategy/frmstrategy.h"
#include "ui/table/frmbaction.h"
#include "ui/table/tabledisplay.h"

using namespace korvo;
using namespace korvo::test;

namespace {

QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The outermost scroll area whose inside holds `w`, if any: scrolling it
// brings any scroll area inside it, and so `w`, into sight.
const QScrollArea* scrollAreaOf(const QWidget* w) {
    const QScrollArea* outer = nullptr;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(p))
            if (area->widget() && area->widget()->isAncestorOf(w)) outer = area;
    return outer;
}

// Every button that shows in `window` can be reached: it lies on the
// screen's free area, or inside a scroll area whose visible part does.
void expectButtonsInReach(QWidget* window, const std::string& what, bool someButton = true) {
    const QRect screen = screenArea();
    int buttons = 0;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || !b->isVisible()) continue;
        ++buttons;
        const QWidget* holder = scrollAreaOf(b);
        const QRect where = holder ? globalRect(static_cast<const QScrollArea*>(holder)->viewport())
                                   : globalRect(b);
        EXPECT_TRUE(screen.contains(where))
            << what << ": " << b->objectName().toStdString() << " \"" << b->text().toStdString()
            << "\" at " << where.x() << "," << where.y() << " " << where.width() << "x"
            << where.height() << " on " << screen.width() << "x" << screen.height();
    }
    if (someButton) {
        EXPECT_GT(buttons, 0) << what;
    }
}

class InReach : public ::testing::Test {
protected:
    InReach() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        msgbox::log().clear();
    }

    // Opens `window`, checks it, closes it.
    void check(QWidget* window, const std::string& what) {
        ASSERT_TRUE(window);
        window->show();
        QApplication::processEvents();
        expectButtonsInReach(window, what);
        EXPECT_TRUE(screenArea().contains(window->geometry()))
            << what << " " << window->width() << "x" << window->height();
        window->close();
    }

    DataFolder data;
    AppState state;
    FrmMain w;
};

}  // namespace

TEST_F(InReach, EveryWindowKeepsItsButtonsOnTheScreen) {
    std::cout << "screen " << screenArea().width() << "x" << screenArea().height() << " at scale "
              << QGuiApplication::primaryScreen()->devicePixelRatio() << "\n";
    expectButtonsInReach(&w, "main window", false);
    EXPECT_TRUE(screenArea().contains(w.frameGeometry()));

    auto* strategy = new FrmStrategy(state, KORVO_RESOURCES, &w);
    strategy->show();
    QApplication::processEvents();
    for (int tab = 0; tab < strategy->tabStrategy->count(); ++tab) {
        strategy->tabStrategy->setCurrentIndex(tab);
        QApplication::processEvents();
        expectButtonsInReach(
            strategy, "strategy editor, " + strategy->tabStrategy->tabText(tab).toStdString());
    }
    EXPECT_TRUE(screenArea().contains(strategy->geometry()));
    strategy->close();

    check(new FrmProgress(nullptr, &w), "progress");
    check(new FrmIndices(state.gs, state.sm, 1, std::vector<IndexCell>{{16, 10}}, &w), "indices");
    w.findChild<QAction*>("mnuCharts")->trigger();
    check(w.findChild<FrmCharts*>(), "charts");
    check(new FrmHstats(EngineTestAccess::table(w.engine()), &w), "hand stats");
    check(new FrmCstats(EngineTestAccess::table(w.engine()), state.gs, &w), "count stats");
    check(new FrmErrors(EngineTestAccess::table(w.engine()), &w), "error stats");
    check(new FrmRules(state.gs, &w), "rules");
    check(new FrmOptions(w.engine(), state.gs, &w), "options");
    check(new FrmPlayers(state, w.engine(), KORVO_RESOURCES, &w), "players");
    check(new FrmSave(state, w.engine().table(), &w), "save");
    check(new FrmDeviation("", 12, 10, &w), "deviation");
    check(new FrmBaction(w.engine(), &w), "bet");
    check(new FrmInsurance(1, &w), "insurance");
    check(new FrmCountCheck(QStringLiteral("What is the running count?"), &w), "count check");
    check(new FrmSimulate(w.engine(), state.sim, &w), "simulator");
}

// The grid is one stop of Tab: the arrow keys move inside it, Tab and
// Shift+Tab go on to the controls beside it.
TEST_F(InReach, TabLeavesTheStrategyGridAndEveryEditorButtonHasItsOwnMnemonic) {
    FrmStrategy s(state, KORVO_RESOURCES, &w);
    s.show();
    s.tabStrategy->setCurrentIndex(1);
    QApplication::processEvents();
    s.activateWindow();
    QTableWidget* grid = s.grdPlay;
    grid->setFocus();
    grid->setCurrentCell(3, 3);
    QApplication::processEvents();
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentColumn(), 4);
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_FALSE(grid->hasFocus()) << "Tab stays in the grid";
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_FALSE(grid->hasFocus()) << "Shift+Tab stays in the grid";

    // A Tab walk from the first control comes back round without sticking.
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start);
    int stops = 0;
    for (; stops < 200; ++stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == start) break;
    }
    EXPECT_LT(stops, 200) << "the Tab walk never came back";

    // Every button of the editor, on every tab, has a mnemonic of its own.
    std::map<QChar, QString> seen;
    for (const QAbstractButton* b : s.findChildren<QAbstractButton*>()) {
        const QString text = b->text();
        if (text.isEmpty() || text == QLatin1String("?")) continue;  // tab bar arrows, help
        if (b->objectName().startsWith(QLatin1String("optPsys")) ||
            b->objectName().startsWith(QLatin1String("optPstrat")) ||
            b->objectName().startsWith(QLatin1String("optBet")) ||
            b->objectName().startsWith(QLatin1String("optIns")))
            continue;  // options: their group is one Tab stop
        const int amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << b->objectName().toStdString() << " \"" << text.toStdString()
                          << "\" has no mnemonic";
        const QChar key = text.at(amp + 1).toLower();
        EXPECT_TRUE(seen.emplace(key, b->objectName()).second)
            << "Alt+" << QString(key).toStdString() << ": " << b->objectName().toStdString()
            << " and " << seen[key].toStdString();
    }
    EXPECT_GE(seen.size(), 12u);
}

// The charts' dates: whether the record spans hours, days or months, no two
// ticks of a time axis name the same day.
TEST(ProgressCharts, NoDateLabelRepeats) {
    constexpr int64_t kDay = 24 * 3600;
    const int64_t start = 1'700'000'000;
    for (const int64_t span :
         {int64_t{0}, 3600 * int64_t{5}, kDay + 7, 3 * kDay, 9 * kDay, 75 * kDay}) {
        SCOPED_TRACE("span " + std::to_string(span) + " s");
        QTemporaryDir dir;
        ProgressStore store(dir.filePath("progress.sqlite"));
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(store.addShoe({start, 1, 1, 52, 30000, 1, 1, 2, 2}));
        ASSERT_TRUE(store.addShoe({start + span, 1, 1, 52, 25000, 1, 0, 2, 3}));
        ASSERT_TRUE(store.addDecision({start, 1, hardRow(16), 10, 0, 'H', 'S'}));
        ASSERT_TRUE(store.addDecision({start + span, 1, hardRow(16), 10, 0, 'H', 'H'}));
        FrmProgress w(&store, nullptr, start + span + 60, 3600);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        for (QChartView* view : {w.chtCounting, w.chtPlaying}) {
            const auto axes = view->chart()->axes(Qt::Horizontal);
            ASSERT_EQ(axes.size(), 1);
            const auto* axis = qobject_cast<const QDateTimeAxis*>(axes.front());
            ASSERT_TRUE(axis);
            const qint64 lo = axis->min().toMSecsSinceEpoch(), hi = axis->max().toMSecsSinceEpoch();
            const int ticks = axis->tickCount();
            ASSERT_GE(ticks, 2);
            std::set<QString> labels;
            for (int i = 0; i < ticks; ++i)
                labels.insert(QDateTime::fromMSecsSinceEpoch(lo + (hi - lo) * i / (ticks - 1))
                                  .toString(axis->format()));
            EXPECT_EQ(labels.size(), static_cast<size_t>(ticks))
                << view->objectName().toStdString() << ": "
                << QStringList(labels.begin(), labels.end()).join(", ").toStdString();
            EXPECT_LE(ticks, 7);
        }
    }
}

// The strategy editor opens large enough for its largest tab where the
// screen has room: no tab scrolls there.
TEST_F(InReach, TheStrategyEditorScrollsOnlyWhereTheScreenIsTooSmall) {
    FrmStrategy s(state, KORVO_RESOURCES, &w);
    s.show();
    QApplication::processEvents();
    const auto* body = s.findChild<QScrollArea*>();
    ASSERT_TRUE(body);
    const bool room = s.size() == s.maximumSize();
    for (int tab = 0; tab < s.tabStrategy->count(); ++tab) {
        s.tabStrategy->setCurrentIndex(tab);
        QApplication::processEvents();
        const QSize need = s.tabStrategy->minimumSizeHint();
        const QSize have = body->viewport()->size();
        SCOPED_TRACE(s.tabStrategy->tabText(tab).toStdString());
        if (room) {
            EXPECT_GE(have.width(), need.width());
            EXPECT_GE(have.height(), need.height());
        }
        // Scrolled or not, the tab has all the room it asks for.
        EXPECT_GE(s.tabStrategy->width(), need.width());
        EXPECT_GE(s.tabStrategy->height(), need.height());
    }
    if (screenArea().width() >= 800) {
        EXPECT_TRUE(room) << "the editor is cut on a screen with room for it";
    }
}

// Generate Indices opens at its whole size where the screen has room for
// it, and as large as the screen allows where it has not: its body never
// scrolls for want of a larger window.
TEST_F(InReach, GenerateIndicesTakesTheRoomTheScreenHas) {
    auto* d = new FrmIndices(state.gs, state.sm, 1, std::vector<IndexCell>{{16, 10}}, &w);
    d->show();
    QApplication::processEvents();
    const QSize want = d->sizeHint();
    const QRect screen = screenArea();
    const QRect frame = d->frameGeometry();
    const int spareW = screen.width() - frame.width(), spareH = screen.height() - frame.height();
    EXPECT_TRUE(d->width() >= want.width() || spareW < want.width() - d->width())
        << d->width() << " of " << want.width() << " with " << spareW << " to spare";
    EXPECT_TRUE(d->height() >= want.height() || spareH < want.height() - d->height())
        << d->height() << " of " << want.height() << " with " << spareH << " to spare";
    d->close();
}
