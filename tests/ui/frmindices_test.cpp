// "Generate Indices" from the strategy editor, with a stand-in for the
// library's generator: Run fills the table, Apply changes the grid, closing
// the dialog mid-run stops the run, bad input writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/support/indexstandin.h"
#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/simulator/simrunner.h"
#include "ui/strategy/frmindices.h"
#include "ui/strategy/frmstrategy.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Gives an empty string when nothing is logged, because last() must not be called on an empty
// list. That lets failure messages stream it whether or not a message box came up.
QString lastMessage() {
    return msgbox::log().isEmpty() ? QString() : msgbox::log().last();
}

// Holds a preset answer for the message boxes until the end of the scope. The destructor goes back
// to Ok, not to whatever was set before, so two of these must not be nested.
struct Answer {
    explicit Answer(QMessageBox::StandardButton answer) { msgbox::presetAnswer(answer); }
    ~Answer() { msgbox::presetAnswer(QMessageBox::Ok); }
};

// Acts on the dialog once it is shown modally, and closes it if the act left it open.
void whenShown(std::function<void(FrmIndices*)> act) {
    // The zero timer fires only once an event loop runs, which is the dialog's own modal loop. So
    // whenShown must come before the click that opens the dialog, and whatever the act captures by
    // reference must live until that click returns.
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<FrmIndices*>(QApplication::activeModalWidget());
        EXPECT_NE(d, nullptr);
        if (!d) return;
        act(d);
        // An ASSERT that fails inside the act returns from the act alone, so control still gets
        // here. Without the reject the modal loop would go on and the test would hang in the
        // click.
        if (d->isVisible()) d->reject();
    });
}

// Looks a row up by the cell in column 0 and the alternative in column 2, since one cell can have
// several rows. Hidden rows are found too. Callers check for -1 before they use the row, as item()
// has nothing to return there.
int rowOf(QTableWidget* g, const QString& cell, const QString& alternative) {
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0)->text() == cell && g->item(r, 2)->text() == alternative) return r;
    return -1;
}

}  // namespace

// The shipped settings and strategy in a fresh data folder, the editor open
// on its playing table, and the stand-in as the program's generator.
class Indices : public ::testing::Test {
protected:
    // The settings are loaded before the editor is built on the same state. The two files are read
    // last, as the baseline that later checks compare with.
    Indices() {
        EXPECT_TRUE(loadSettings(state.gs, state.sm, KORVO_RESOURCES "/default.stg").clean());
        msgbox::log().clear();
        // The shared runner outlives each test, so what is installed here has to be taken out
        // again in the destructor.
        SimRunner::shared().setIndicesStandIn(standIn.indices(), standIn.stop());
        s = std::make_unique<FrmStrategy>(state, KORVO_RESOURCES, nullptr);
        s->show();
        s->tabStrategy->setCurrentIndex(1);
        bjRul = fileBytes(QStringLiteral("bj.rul"));
        stg = fileBytes(QStringLiteral("default.stg"));
    }
    ~Indices() override {
        s.reset();
        SimRunner::shared().setIndicesStandIn({});
        msgbox::presetAnswer(QMessageBox::Ok);
    }

    // Clicks with real mouse events, so Shift extends the selection as it does for a player. The
    // rectangle is in viewport coordinates, hence the viewport as target. For the hard hands used
    // here the row is the total less 5 and the column the dealer's card less 2: 16 against 10 is
    // row 11, column 8.
    void clickCell(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTableWidget* g = s->grdPlay;
        const QRect r = g->visualItemRect(g->item(row, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, r.center());
    }

    // Runs `budget` hands for the selected cells and waits for the results.
    static void runSelection(FrmIndices* d, const char* budget = "5,000") {
        // The budget applies to the grid selection only while this first choice is on, so a cell
        // must have been clicked before the dialog opened.
        EXPECT_TRUE(d->optCells[0]->isChecked());
        d->cboUnit->setCurrentIndex(0);
        d->txtBudget->setText(QString::fromLatin1(budget));
        d->cmdRun->click();
        // The run goes on after click() returns, so the dialog must report it at once. The wait
        // below keeps the event loop turning until the results are in.
        EXPECT_TRUE(d->running()) << lastMessage().toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 10000);
    }

    DataFolder data;
    AppState state;
    IndexStandIn standIn;
    std::unique_ptr<FrmStrategy> s;
    QByteArray bjRul, stg;
};

TEST_F(Indices, RunFillsTheTableAndApplyShowsTheDeviationInTheGrid) {
    // Indexed by dealer card, then hand total. Both cells are emptied so that Apply has no
    // deviation to replace there.
    state.sm.deviationTable[10][16].clear();
    state.sm.deviationTable[10][15].clear();
    clickCell(10, 8);                     // hard 15 against 10
    clickCell(11, 8, Qt::ShiftModifier);  // to hard 16 against 10
    whenShown([&](FrmIndices* d) {
        EXPECT_EQ(d->objectName(), "frmIndices");
        EXPECT_EQ(d->optCells[0]->text(), "Selected in the grid: 15v10 to 16v10 (2 cells)");
        EXPECT_TRUE(d->cboSeat->currentText().startsWith("Player 1: "));
        EXPECT_FALSE(d->cmdApply->isEnabled());
        runSelection(d);
        EXPECT_TRUE(standIn.sawRequest);
        EXPECT_EQ(standIn.request.seat, 1);
        EXPECT_EQ(standIn.request.hands, 5000);
        ASSERT_EQ(standIn.request.cells.size(), 2u);
        // The run read the editor's strategy, not the player's files.
        EXPECT_TRUE(QFile::exists(QStringLiteral("sim.rul")));
        EXPECT_EQ(fileBytes(QStringLiteral("bj.rul")), bjRul);
        EXPECT_EQ(fileBytes(QStringLiteral("default.stg")), stg);

        QTableWidget* g = d->grdIndices;
        const int stand16 = rowOf(g, "16v10", "Stand");
        const int surrender16 = rowOf(g, "16v10", "Surrender");
        const int stand15 = rowOf(g, "15v10", "Stand");
        ASSERT_GE(stand16, 0);
        ASSERT_GE(surrender16, 0);
        ASSERT_GE(stand15, 0);
        EXPECT_EQ(g->item(stand16, 1)->text(), "Hit");
        EXPECT_EQ(g->item(stand16, 3)->text(), ">= -4");
        EXPECT_TRUE(g->item(stand16, 4)->text().startsWith(QString::fromUtf8("\xC2\xB1 ")));
        EXPECT_FALSE(g->item(stand16, 5)->text().isEmpty());
        // 16v10 has two alternatives to Hit, but only Stand starts ticked. The ticks decide what
        // Apply writes.
        EXPECT_EQ(g->item(stand16, 0)->checkState(), Qt::Checked);
        EXPECT_EQ(g->item(surrender16, 0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(g->item(stand15, 3)->text(), ">= 0");
        EXPECT_TRUE(d->lblStatus->text().contains("hands in"))
            << d->lblStatus->text().toStdString();
        EXPECT_EQ(d->prgRun->value(), 1000);
        // The chart follows the selected row.
        g->setCurrentCell(stand15, 2);
        EXPECT_TRUE(d->chtGain->chart()->title().startsWith("15v10: Stand rather than Hit"));
        EXPECT_GT(d->chtGain->chart()->series().size(), 3);
        EXPECT_TRUE(d->lblRow->text().contains("when the running count is 0 or more"));

        // The player leaves 15v10 out and applies.
        g->item(stand15, 0)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(d->cmdApply->isEnabled());
        d->cmdApply->click();
        // With 15v10 unticked only 16v10 is left, hence one deviation and the still empty entry
        // for 15 below.
        EXPECT_TRUE(lastMessage().startsWith("1 deviation was written"))
            << lastMessage().toStdString();
        d->cmdClose->click();
    });
    // Returns only after the dialog has closed, so the checks below see the final model.
    s->cmdIndices->click();
    // The move's letter joined to the index in the table: Stand with ">= -4" becomes S>=-4.
    EXPECT_EQ(state.sm.deviationTable[10][16], "S>=-4");
    EXPECT_EQ(state.sm.deviationTable[10][15], "");
    EXPECT_TRUE(s->optPsys[1]->isChecked());
    EXPECT_EQ(s->grdPlay->item(11, 8)->text(), "S>=-4");
    EXPECT_EQ(fileBytes(QStringLiteral("default.stg")), stg);  // saved only by Save
}

TEST_F(Indices, ApplyAsksBeforeItReplacesADeviation) {
    // Yes replaces what is there, No keeps it but still fills empty cells, and Cancel writes
    // nothing. Each pass sets the model up again, because the one before may have changed it.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes, QMessageBox::Cancel}) {
        state.sm.deviationTable[10][16] = "R>=0";
        state.sm.deviationTable[3][12].clear();
        state.sm.insureByCount[1] = 1;
        state.sm.insureAtCount[1] = 8;
        msgbox::log().clear();
        whenShown([&](FrmIndices* d) {
            d->optCells[2]->click();  // the most valuable, and insurance
            d->cboUnit->setCurrentIndex(1);
            d->txtBudget->setText(QStringLiteral("3"));
            d->cmdRun->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 10000);
            EXPECT_TRUE(standIn.request.valuable && standIn.request.insurance);
            EXPECT_EQ(standIn.request.seconds, 3);
            // A move without an index is hidden until the player asks for it.
            const int none = rowOf(d->grdIndices, "13v2", "Hit");
            ASSERT_GE(none, 0);
            EXPECT_EQ(d->grdIndices->item(none, 3)->text(), "none");
            EXPECT_TRUE(d->grdIndices->isRowHidden(none));
            EXPECT_EQ(d->chkNone->text(), "Show the move without an index");
            d->chkNone->click();
            EXPECT_FALSE(d->grdIndices->isRowHidden(none));
            const int insurance = rowOf(d->grdIndices, "Insurance", "Insure");
            ASSERT_GE(insurance, 0);
            EXPECT_EQ(d->grdIndices->item(insurance, 3)->text(), ">= 3");
            // Set only now, so that it covers the question Apply asks, and dropped when the act
            // ends.
            Answer a(answer);
            d->cmdApply->click();
            // The question is the first message of this pass, since the log was cleared above; a
            // report from Apply may follow it.
            EXPECT_TRUE(msgbox::log().first().contains("16v10 (now R>=0)"))
                << msgbox::log().first().toStdString();
            EXPECT_TRUE(msgbox::log().first().contains("insurance of player 1 (now at 8 or more)"));
        });
        s->cmdIndices->click();
        EXPECT_EQ(state.sm.deviationTable[10][16], answer == QMessageBox::Yes ? "S>=-4" : "R>=0");
        EXPECT_EQ(state.sm.insureAtCount[1], answer == QMessageBox::Yes ? 3 : 8);
        // Cells that held nothing are written unless the player cancelled.
        EXPECT_EQ(state.sm.deviationTable[3][12] == "S>=2", answer != QMessageBox::Cancel)
            << state.sm.deviationTable[3][12];
        // After an Apply the seat's boxes show the insurance the model holds.
        if (answer != QMessageBox::Cancel) {
            // That is 3 after Yes and 8 after No.
            EXPECT_EQ(s->txtIns->text().toInt(), state.sm.insureAtCount[1]);
        }
    }
}

TEST_F(Indices, ClosingTheDialogMidRunStopsTheRunAndKeepsNothing) {
    standIn.steps = -1;  // runs until it is stopped
    state.sm.deviationTable[10][16].clear();
    // A full copy, so that a change anywhere in the model shows up, not just in the clicked cell.
    const StrategyModel before = state.sm;
    clickCell(11, 8);
    whenShown([&](FrmIndices* d) {
        d->cmdRun->click();
        ASSERT_TRUE(d->running());
        EXPECT_FALSE(d->cmdRun->isEnabled());
        EXPECT_TRUE(d->cmdCancel->isEnabled());
        EXPECT_FALSE(d->cmdApply->isEnabled());
        // The window goes on while the run does: the bar moves.
        QTRY_VERIFY_WITH_TIMEOUT(d->prgRun->value() > 0, 10000);
        EXPECT_TRUE(SimRunner::shared().running());
        d->cmdClose->click();
        // There is no wait after the click: by the time Close returns, the stop has been asked
        // for, the runner is idle and the dialog is hidden.
        EXPECT_TRUE(standIn.stopAsked);
        EXPECT_FALSE(SimRunner::shared().running());
        EXPECT_FALSE(d->isVisible());
    });
    s->cmdIndices->click();
    EXPECT_EQ(state.sm, before);
    EXPECT_TRUE(msgbox::log().isEmpty()) << lastMessage().toStdString();
}

TEST_F(Indices, CancelStopsTheRunAndShowsWhatItFound) {
    // The run has no end of its own, so only Cancel can finish it.
    standIn.steps = -1;
    clickCell(11, 8);
    whenShown([&](FrmIndices* d) {
        d->cmdRun->click();
        // Waits for some progress first, so that there are partial results to show.
        QTRY_VERIFY_WITH_TIMEOUT(d->prgRun->value() > 0, 10000);
        d->cmdCancel->click();
        // Unlike Close, Cancel leaves the dialog open and the run winds down while events are
        // handled, so this has to wait.
        QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 10000);
        EXPECT_TRUE(d->lblStatus->text().startsWith("Cancelled after "))
            << d->lblStatus->text().toStdString();
        EXPECT_TRUE(d->lblStatus->text().contains("stopped before the budget was spent"));
        EXPECT_GE(rowOf(d->grdIndices, "16v10", "Stand"), 0);
        EXPECT_TRUE(d->cmdRun->isEnabled());
        EXPECT_TRUE(d->cmdApply->isEnabled());
    });
    s->cmdIndices->click();
    EXPECT_TRUE(msgbox::log().isEmpty()) << lastMessage().toStdString();
}

TEST_F(Indices, BadInputGetsAMessageAndWritesNothing) {
    // A budget out of range: refused, the old value back in its box.
    clickCell(11, 8);
    whenShown([&](FrmIndices* d) {
        d->cboUnit->setCurrentIndex(0);
        const QString old = d->txtBudget->text();
        // 12 is below the lowest budget of 1,000 hands.
        d->txtBudget->setText(QStringLiteral("12"));
        d->cmdRun->click();
        EXPECT_FALSE(d->running());
        EXPECT_TRUE(lastMessage().contains("\"Budget\" takes a whole number of hands from 1,000"))
            << lastMessage().toStdString();
        EXPECT_EQ(d->txtBudget->text(), old);
    });
    s->cmdIndices->click();
    // No run file, so the input was refused before anything was written for the generator.
    EXPECT_FALSE(QFile::exists(QStringLiteral("simindex.sim")));

    // A seat with no count values.
    for (int c = 2; c <= 11; ++c) state.sm.countValue[c][2] = 0;
    whenShown([&](FrmIndices* d) {
        EXPECT_TRUE(d->cboSeat->itemText(1).contains("no count values"));
        d->cboSeat->setCurrentIndex(1);
        d->cmdRun->click();
        EXPECT_FALSE(d->running());
        EXPECT_TRUE(lastMessage().startsWith("Player 2 has no count values"));
    });
    s->cmdIndices->click();
    EXPECT_FALSE(QFile::exists(QStringLiteral("simindex.sim")));
    // Covers both refusals above: neither got as far as the generator.
    EXPECT_EQ(standIn.calls, 0);

    // No library: the program's runner cannot load one that is not there.
    SimRunner missing;
    missing.setLibraryPath(QDir::current().filePath(QStringLiteral("nothing-here.so")));
    // Never shown, so no whenShown is needed; the button works by click() all the same. The cell
    // is given as total, then dealer card, the other way round from deviationTable.
    FrmIndices d(state.gs, state.sm, 1, {{16, 10}}, s.get(), &missing);
    d.cmdRun->click();
    EXPECT_FALSE(d.running());
    EXPECT_TRUE(lastMessage().startsWith("The simulation library cannot be loaded"))
        << lastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("simindex.sim")));
    // The load fails before the rules file is written, so the folder stays as it was.
    EXPECT_FALSE(QFile::exists(QStringLiteral("sim.rul")));
}

TEST_F(Indices, TheProgramsLibraryRunsFromTheDialog) {
    SimRunner::shared().setIndicesStandIn({});  // the library beside the program
    whenShown([&](FrmIndices* d) {
        d->optCells[1]->click();  // insurance
        d->cboUnit->setCurrentIndex(0);
        d->txtBudget->setText(QStringLiteral("20,000"));
        d->cmdRun->click();
        ASSERT_TRUE(d->running()) << lastMessage().toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(!d->running(), 60000);
        EXPECT_TRUE(msgbox::log().isEmpty()) << lastMessage().toStdString();
        // Only the row's presence is checked, not its index, as the figure comes from a real
        // simulation.
        EXPECT_GE(rowOf(d->grdIndices, "Insurance", "Insure"), 0);
        EXPECT_TRUE(d->lblStatus->text().contains("hands in"))
            << d->lblStatus->text().toStdString();
    });
    s->cmdIndices->click();
    EXPECT_EQ(standIn.calls, 0);
}
