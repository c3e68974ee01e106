// What a player notices first: the playing table in colour, names that fit
// in the simulator, grids a screen reader can read, windows used from the
// keyboard alone, and windows that open where the player left them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <set>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/movechart.h"
#include "ui/common/screenfit.h"
#include "ui/drills/frmpdrill.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmoptions.h"
#include "ui/shell/frmplayers.h"
#include "ui/shell/frmrules.h"
#include "ui/shell/frmsave.h"
#include "ui/simulator/frmsimulate.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmerrors.h"
#include "ui/stats/frmhstats.h"
#include "ui/strategy/frmdeviation.h"
#include "ui/strategy/frmstrategy.h"
#include "ui/table/frmbaction.h"

using namespace korvo;
using namespace korvo::test;

namespace {

class Polish : public ::testing::Test {
protected:
    Polish() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
    }
    ~Polish() override { rememberWindowPositions(false); }
    DataFolder data{"hilo.rul"};
    AppState state;
    FrmMain w;
};

// The colour the grid paints inside a cell, away from its letter.
QColor paintedIn(QTableWidget* g, const QImage& shot, int row, int col) {
    const QRect r = g->visualItemRect(g->item(row, col));
    const QPoint at = g->viewport()->mapTo(g->window(), r.topLeft() + QPoint(5, r.height() - 5));
    return shot.pixelColor(at * shot.devicePixelRatio());
}

}  // namespace

TEST_F(Polish, ThePlayingTableShowsEachMoveInItsColourAndMarksDeviations) {
    state.sm.deviationTable[10][16] = "S>=0";  // hard 16 against 10
    FrmStrategy s(state, KORVO_RESOURCES, &w);
    s.show();
    s.tabStrategy->setCurrentIndex(1);
    QTableWidget* g = s.grdPlay;
    g->scrollToTop();
    QApplication::processEvents();
    const QImage shot = s.grab().toImage();
    const std::pair<int, int> hardSixteen{11, 8}, hardTwelveVsFour{7, 2};
    for (auto [row, col] : {hardSixteen, hardTwelveVsFour, std::pair{0, 0}, std::pair{6, 8}}) {
        const Move m = moveFromCode(g->item(row, col)->text().toStdString());
        ASSERT_TRUE(hasMoveColour(m)) << row << "," << col;
        EXPECT_EQ(paintedIn(g, shot, row, col), moveQColor(m))
            << g->item(row, col)->text().toStdString() << " at " << row << "," << col;
    }
    // The letter stays for whoever cannot tell the colours apart.
    EXPECT_EQ(g->item(11, 8)->text(), "H");
    EXPECT_EQ(g->item(11, 8)->data(kDeviationRole).toString(), "S>=0");
    EXPECT_EQ(g->item(11, 8)->toolTip(), "Deviation: S>=0");
    EXPECT_TRUE(g->item(11, 7)->data(kDeviationRole).toString().isEmpty());
    // The corner mark: dark at the top right of the cell with a deviation.
    const QRect r = g->visualItemRect(g->item(11, 8));
    const QPoint corner = g->viewport()->mapTo(&s, r.topRight() + QPoint(-1, 1));
    EXPECT_LT(shot.pixelColor(corner).lightness(), 60);
    const QRect plain = g->visualItemRect(g->item(11, 7));
    EXPECT_GT(
        shot.pixelColor(g->viewport()->mapTo(&s, plain.topRight() + QPoint(-1, 1))).lightness(),
        60);
    // The legend names every move.
    auto* legend = s.findChild<QWidget*>("moveLegend");
    ASSERT_TRUE(legend);
    for (const char* word : {"Hit", "Stand", "Double", "Split", "Surrender"})
        EXPECT_TRUE(legend->accessibleName().contains(word)) << word;
    // The Custom view shows the deviations themselves: no marks there.
    s.optPsys[1]->click();
    EXPECT_EQ(g->item(11, 8)->text(), "S>=0");
    EXPECT_TRUE(g->item(11, 8)->data(kDeviationRole).toString().isEmpty());
}

TEST_F(Polish, TheSimulatorShowsLongNamesWholeAndItsLabelsUncut) {
    state.sm.countName[1] = "Unbalanced 2";
    state.sm.betName[1] = "1-12 from key -2";
    state.sm.countName[2] = "Hi-Lo 1-8 spread, a long name";
    auto* sim = new FrmSimulate(w.engine(), state.sim, &w);
    sim->show();
    QApplication::processEvents();
    QTableWidget* g = sim->grdSim;
    int total = 0;
    for (int c = 0; c < g->columnCount(); ++c) total += g->columnWidth(c);
    EXPECT_EQ(total, g->width() - 2 * g->frameWidth());
    std::set<QString> seen;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) {
            QTableWidgetItem* item = g->item(r, c);
            if (item->text().isEmpty() || g->columnSpan(r, c) > 1) continue;
            seen.insert(item->text());
            const int room = g->columnWidth(c);
            const int need = QFontMetrics(item->font()).horizontalAdvance(item->text());
            // A text that does not fit has its whole self in the tooltip.
            if (need > room - 4) {
                EXPECT_EQ(item->toolTip(), item->text()) << item->text().toStdString();
            }
        }
    for (const char* name : {"Unbalanced 2", "1-12 from key -2"}) {
        EXPECT_TRUE(seen.count(QString::fromLatin1(name)))
            << name << " in " << QStringList(seen.begin(), seen.end()).join("|").toStdString();
    }
    for (const char* label : {"Label1", "Label2"}) {
        auto* l = sim->findChild<QLabel*>(label);
        ASSERT_TRUE(l);
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }
    sim->close();
}

// The shipped count's name on every seat: the grid widens for it, where the
// screen has room, rather than cut it.
TEST_F(Polish, TheSimulatorGridWidensForTheShippedCountsName) {
    for (int p = 1; p <= kSeats; ++p) state.sm.countName[p] = "Unbalanced 2-7";
    auto* sim = new FrmSimulate(w.engine(), state.sim, &w);
    sim->show();
    QApplication::processEvents();
    QTableWidget* g = sim->grdSim;
    int shown = 0;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) {
            QTableWidgetItem* item = g->item(r, c);
            if (item->text() != QLatin1String("Unbalanced 2-7")) continue;
            ++shown;
            EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(item->text()), g->columnWidth(c))
                << "row " << r;
            EXPECT_TRUE(item->toolTip().isEmpty());
        }
    EXPECT_GE(shown, 1);
    // The column beside the grid moved along and the window holds it all.
    EXPECT_GT(sim->cmdCharts->x(), g->geometry().right());
    EXPECT_LE(sim->cmdCharts->geometry().right(), sim->width());
    sim->close();
}

TEST_F(Polish, AScreenReaderReadsTheSimulatorGridAndTheStatisticsCells) {
    auto* sim = new FrmSimulate(w.engine(), state.sim, &w);
    sim->show();
    QApplication::processEvents();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(sim->grdSim);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    EXPECT_EQ(grid->text(QAccessible::Name), "Simulation results");
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowCount(), SimGrid::kRows);
    EXPECT_EQ(table->columnCount(), SimGrid::kCols);
    QAccessibleInterface* hiLo = table->cellAt(strategyRow(1), 1);
    ASSERT_TRUE(hiLo);
    EXPECT_EQ(hiLo->text(QAccessible::Name), "Hi-Lo");
    const QString seat = (sim->grdSim->item(strategyRow(1) - 1, 0)->text() + " " +
                          sim->grdSim->item(strategyRow(1), 0)->text())
                             .simplified();
    const QString head = sim->grdSim->item(strategyRow(1) - 1, 1)->text().simplified();
    EXPECT_FALSE(head.isEmpty());
    EXPECT_EQ(hiLo->text(QAccessible::Description), seat + ", " + head);
    QAccessibleInterface* bankroll = table->cellAt(moneyRow(1), 1);
    ASSERT_TRUE(bankroll);
    EXPECT_EQ(bankroll->text(QAccessible::Name), "$1,000");
    EXPECT_TRUE(bankroll->text(QAccessible::Description).startsWith(seat + ", "));
    sim->close();

    FrmHstats hands(EngineTestAccess::table(w.engine()), &w);
    QAccessibleInterface* number = QAccessible::queryAccessibleInterface(hands.lblNumber[1]);
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->text(QAccessible::Description).endsWith(", Number"))
        << number->text(QAccessible::Description).toStdString();
    FrmCstats counts(EngineTestAccess::table(w.engine()), state.gs, &w);
    EXPECT_TRUE(counts.lblWon[0]->accessibleDescription().endsWith(", $ Won"))
        << counts.lblWon[0]->accessibleDescription().toStdString();
    FrmErrors errors(EngineTestAccess::table(w.engine()), &w);
    EXPECT_EQ(errors.lblPerrP->accessibleDescription(), "Playing Errors, % of Hands");
}

// Tab from the first control visits every enabled control the window offers
// the keyboard, and comes back round: a group of options at its checked one
// (the rules' "Multiple", the error statistics' seat 1), and past a text box
// of several lines.
TEST_F(Polish, EveryWindowCanBeWalkedWithTheTabKey) {
    auto walk = [](QWidget* window) {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        std::set<QWidget*> wanted;
        for (QWidget* c : window->findChildren<QWidget*>())
            if (c->isVisibleTo(window) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) &&
                c->window() == window && !c->focusProxy() &&
                !qobject_cast<QTabWidget*>(c->parentWidget()))
                wanted.insert(c);
        // A group of radio buttons is one stop: the checked one (or the
        // first) takes the Tab; the arrows move inside it.
        auto oneOfAGroup = [](QWidget* c) {
            auto* b = qobject_cast<QAbstractButton*>(c);
            if (!b || b->isChecked()) return false;
            return b->autoExclusive() || (b->group() && b->group()->exclusive());
        };
        std::set<QWidget*> visited;
        QWidget* first = window->focusWidget();
        if (!first) {
            QTest::keyClick(window, Qt::Key_Tab);
            first = QApplication::focusWidget();
        }
        QWidget* at = first;
        for (int i = 0; i < 200 && at; ++i) {
            visited.insert(at);
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            if (at == first) break;
        }
        QStringList missed;
        for (QWidget* c : wanted)
            if (!visited.count(c) && !oneOfAGroup(c))
                missed << c->metaObject()->className() + QStringLiteral(" ") + c->objectName() +
                              QStringLiteral(" '") +
                              (qobject_cast<QAbstractButton*>(c)
                                   ? qobject_cast<QAbstractButton*>(c)->text()
                                   : QString()) +
                              QStringLiteral("'");
        EXPECT_TRUE(missed.isEmpty())
            << window->objectName().toStdString() << " misses " << missed.join(", ").toStdString();
        window->close();
    };
    walk(new FrmRules(state.gs, &w));
    walk(new FrmOptions(w.engine(), state.gs, &w));
    walk(new FrmPlayers(state, w.engine(), KORVO_RESOURCES, &w));
    walk(new FrmSave(state, w.engine().table(), &w));
    walk(new FrmStrategy(state, KORVO_RESOURCES, &w));
    walk(new FrmDeviation("", 12, 10, &w));
    walk(new FrmBaction(w.engine(), &w));
    auto onSeat = [](StatsWindow* s) {
        s->choosePlayer(1);  // as the menu opens them
        return s;
    };
    walk(onSeat(new FrmHstats(EngineTestAccess::table(w.engine()), &w)));
    walk(onSeat(new FrmCstats(EngineTestAccess::table(w.engine()), state.gs, &w)));
    walk(onSeat(new FrmErrors(EngineTestAccess::table(w.engine()), &w)));
    // The seat shown further down its group takes the Tab all the same.
    auto* third = new FrmErrors(EngineTestAccess::table(w.engine()), &w);
    third->choosePlayer(3);
    walk(third);
    walk(new FrmSimulate(w.engine(), state.sim, &w));
}

TEST_F(Polish, AWindowOpensWhereThePlayerLeftItAtItsDesignedSize) {
    rememberWindowPositions(true);
    auto* rules = new FrmRules(state.gs, &w);
    rules->show();
    QApplication::processEvents();
    const QSize designed = rules->size();
    rules->move(37, 41);
    rules->hide();  // Cancel
    QApplication::processEvents();

    auto* again = new FrmRules(state.gs, &w);
    again->show();
    QApplication::processEvents();
    EXPECT_EQ(again->pos(), QPoint(37, 41)) << [] {
        QFile f(QStringLiteral("korvoplay.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("no ini");
    }();
    EXPECT_EQ(again->size(), designed);
    again->hide();
    // Kept among the program's preferences, never in the rules file.
    QFile rul(QStringLiteral("bj.rul"));
    ASSERT_TRUE(rul.open(QIODevice::ReadOnly));
    EXPECT_FALSE(rul.readAll().contains("frmRules"));
    QFile ini(QStringLiteral("korvoplay.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("frmRules"));

    // A place off every screen is brought back onto it.
    auto* far = new FrmRules(state.gs, &w);
    far->show();
    far->move(9000, 9000);
    far->hide();
    auto* back = new FrmRules(state.gs, &w);
    back->show();
    QApplication::processEvents();
    EXPECT_TRUE(
        QGuiApplication::primaryScreen()->availableGeometry().contains(back->frameGeometry()));
    back->hide();
}
