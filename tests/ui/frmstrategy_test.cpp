// The strategy editor window and its deviation dialog, driven as a player
// would: clicks in the grid, the move buttons, typing, Load, Save, Optimize.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/support/uitestutil.h"
#include "ui/common/filedialogs.h"
#include "ui/common/msgbox.h"
#include "ui/strategy/frmdeviation.h"
#include "ui/strategy/frmstrategy.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Names the shipped original, while dataPath() names the copy in the data folder. Tests compare
// the two, so they must not be mixed up.
QString resource(const char* name) {
    return QDir(KORVO_RESOURCES).filePath(QString::fromLatin1(name));
}

QString fixture(const char* name) {
    return QDir(KORVO_FIXTURES).filePath(QString::fromLatin1(name));
}

// Reads into a fresh model, so the result owes nothing to the editor's state. EXPECT is used
// because ASSERT cannot leave a function that returns a value; after a failed read the test goes
// on with whatever was filled in.
StrategyModel tablesOf(const QString& path) {
    StrategyModel sm;
    EXPECT_TRUE(readStrategyFile(path.toStdString(), sm).ok()) << path.toStdString();
    return sm;
}

// Sends real key events, so the box reacts as it does to a player. Selecting the old text first
// makes the first key replace it; an empty `text` sends no key and leaves the old content
// standing.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// last() must not be called on an empty list, so no message gives an empty string, and a
// comparison with expected text then fails normally.
QString lastMessage() {
    return msgbox::log().isEmpty() ? QString() : msgbox::log().last();
}

// Queues `act` for the next modal dialog, so it has to be called before the click that opens it.
// The zero timer fires inside the dialog's own event loop, and `act` is expected to close the
// dialog.
template <class D>
void whenShown(std::function<void(D*)> act) {
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        EXPECT_NE(d, nullptr);
        // EXPECT_NE only records the failure, so this return is what keeps a null pointer from
        // reaching `act`.
        if (!d) return;
        act(d);
        // A dialog still open would block the click that opened it for good. It is reported and
        // closed, so the test fails and does not hang.
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            d->done(QDialog::Rejected);
        }
    });
}

// A deviation dialog that opens where none should is closed again, so that
// the test fails instead of waiting for it. Stops looking when it goes.
struct NoDeviationDialog {
    // The timer is armed at once but fires only when an event loop runs. If a click wrongly opens
    // the dialog, that dialog's own loop triggers the check and the dialog is rejected.
    NoDeviationDialog() {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<FrmDeviation*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the deviation dialog opened: " << d->windowTitle().toStdString();
                d->reject();
            }
        });
        timer.start(0);
    }
    // Held as a member so that it stops with the guard; a free single shot could still fire later
    // and close a dialog that another step opened on purpose.
    QTimer timer;
};

// Answers every message box with `answer` for the life of the object.
struct Answer {
    explicit Answer(QMessageBox::StandardButton answer) { msgbox::presetAnswer(answer); }
    // Goes back to Ok, not to the answer set before, so an inner Answer would not restore an outer
    // one. The tests keep each one in its own block.
    ~Answer() { msgbox::presetAnswer(QMessageBox::Ok); }
};

}  // namespace

// The shipped settings and default.stg in a fresh data folder, and the
// editor open on its playing table.
class Editor : public ::testing::Test {
protected:
    // The settings are loaded before the window is built, because the window fills its boxes from
    // `state`. Both logs are cleared between the two, so whatever a test finds there comes from
    // the editor.
    Editor() {
        const LoadReport report =
            loadSettings(state.gs, state.sm, resource("default.stg").toStdString());
        EXPECT_TRUE(report.clean());
        shipped = tablesOf(resource("default.stg"));
        msgbox::log().clear();
        filedialogs::log().clear();
        s = std::make_unique<FrmStrategy>(state, KORVO_RESOURCES, nullptr);
        s->show();
        // Tab 1 holds the playing grid. clickCell() sends its clicks to that grid, so tests that
        // move to another tab come back here before using it.
        s->tabStrategy->setCurrentIndex(1);
    }
    // Preset file answers live outside the fixture, so they are emptied here and cannot answer a
    // file dialog of the next test.
    ~Editor() override { filedialogs::presetAnswers({}); }

    QString dataPath(const char* name) const { return QDir::current().filePath(name); }

    // Takes grid positions counted from 0. The model is indexed column first and with offsets:
    // grid cell (row, col) is table[col + 2][row + 5], so clickCell(11, 8) reaches [10][16], hard
    // 16 against 10.
    void clickCell(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTableWidget* g = s->grdPlay;
        // visualItemRect() answers in viewport coordinates, so the click goes to the viewport;
        // sent to the table itself it would be off by the size of the headers.
        const QRect r = g->visualItemRect(g->item(row, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, r.center());
    }

    // Members are built in this order and destroyed in reverse. The data folder is therefore there
    // before the constructor body loads or writes anything, and it goes last.
    DataFolder data{"hilo.rul"};
    AppState state;
    // An untouched copy of the shipped tables, against which tests check what an action changed
    // and what it left alone.
    StrategyModel shipped;
    // Declared after `state` so that it is destroyed first: the editor writes to that object while
    // it lives.
    std::unique_ptr<FrmStrategy> s;
};

TEST_F(Editor, OpensOnSeatOneWithTheGridHeadsAndNoCurrentCell) {
    EXPECT_EQ(s->objectName(), "frmStrategy");
    EXPECT_EQ(s->windowTitle(), "Player 1 Strategy    Strategy File: default.stg");
    EXPECT_EQ(s->lblPstrat->text(), "Player 1 Playing Strategy");
    EXPECT_TRUE(s->optPlayer[1]->isChecked());
    EXPECT_TRUE(s->optPsys[0]->isChecked());
    EXPECT_TRUE(s->frmPlay->isEnabled());
    EXPECT_EQ(s->tabStrategy->tabText(0), "Counting Strategy");
    EXPECT_EQ(s->tabStrategy->tabText(1), "Playing Strategy");
    EXPECT_EQ(s->tabStrategy->tabText(2), "Betting Strategy");
    QTableWidget* g = s->grdPlay;
    ASSERT_EQ(g->rowCount(), 35);
    ASSERT_EQ(g->columnCount(), 10);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "2");
    EXPECT_EQ(g->horizontalHeaderItem(9)->text(), "A");
    EXPECT_EQ(g->horizontalHeaderItem(9)->foreground().color(), QColor(Qt::blue));
    EXPECT_TRUE(g->horizontalHeaderItem(9)->font().bold());
    EXPECT_EQ(g->verticalHeaderItem(0)->text(), "5");
    // Grid rows run through hard totals from 5, then soft hands from row 17, then pairs up to A-A
    // in row 34.
    EXPECT_EQ(g->verticalHeaderItem(17)->text(), "A2");
    EXPECT_EQ(g->verticalHeaderItem(34)->text(), "A-A");
    EXPECT_TRUE(g->verticalHeaderItem(34)->font().bold());
    for (int c = 0; c < 10; ++c) EXPECT_EQ(g->columnWidth(c), 50);
    EXPECT_EQ(g->verticalHeader()->width(), 50);
    EXPECT_EQ(g->item(11, 8)->text(), "H");  // hard 16 against 10
    EXPECT_EQ(g->item(34, 9)->text(), "P");
    // No cell counts as chosen on opening, although the grid is already showing; the move buttons
    // and Deviate depend on this.
    EXPECT_FALSE(s->editor().hasCurrentCell());
    // The seat's boxes.
    EXPECT_EQ(s->txtCstrategy->text(), "Hi-Lo");
    // Text1[i] belongs to card i + 2, so index 0 is the 2 and index 9 the ace.
    EXPECT_EQ(s->Text1[0]->text(), "1");
    EXPECT_EQ(s->Text1[9]->text(), "-1");
    EXPECT_EQ(s->txtIRC->text(), "0");
    EXPECT_TRUE(s->optBet[1]->isChecked());
    EXPECT_TRUE(s->optIns[1]->isChecked());
    EXPECT_EQ(s->txtIns->text(), "10");
    // The bet boxes count from 0 but their tables from 1: txtUnit[9] is the tenth bet row, stored
    // in betUnits[10].
    EXPECT_EQ(s->txtCount[9]->text(), "99");
    EXPECT_EQ(s->txtUnit[9]->text(), "8");
    EXPECT_TRUE(s->optPstrat[0]->isChecked());
}

TEST_F(Editor, ABlockSelectedFromItsLowerRightCornerIsSetByOnePress) {
    clickCell(11, 8);                    // hard 16 against 10
    clickCell(8, 5, Qt::ShiftModifier);  // up to hard 13 against 7
    s->optSurr->click();
    EXPECT_TRUE(msgbox::log().isEmpty()) << lastMessage().toStdString();
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c) {
            // The clicks at grid (11, 8) and (8, 5) span rows 8 to 11 and columns 5 to 8, which
            // are table rows 13 to 16 and columns 7 to 10: 16 cells. Starting at the lower right
            // checks that the corners may come in either order.
            const bool inBlock = r >= 13 && r <= 16 && c >= 7 && c <= 10;
            EXPECT_EQ(state.sm.playTable[c][r], inBlock ? "R" : shipped.playTable[c][r])
                << rowLabel(r) << " vs " << columnLabel(c);
            // Table row 5 is grid row 0, so r - 5 would be negative for smaller rows; below
            // kFirstStoredRow only the model is compared.
            if (r >= kFirstStoredRow) {
                EXPECT_EQ(s->grdPlay->item(r - 5, c - 2)->text().toStdString(),
                          state.sm.playTable[c][r]);
            }
        }
    EXPECT_EQ(state.sm.deviationTable, shipped.deviationTable);
    EXPECT_FALSE(s->optSurr->isDown());  // a push button, released again
}

TEST_F(Editor, MoveButtonsAndDeviateWarnBeforeAnyCellIsChosen) {
    s->tabStrategy->setCurrentIndex(0);  // as it opens: the grid never touched
    NoDeviationDialog guard;
    s->cmdDeviate->click();
    EXPECT_EQ(lastMessage(), "You must first select a play cell");
    // A refused Deviate must not switch to the Custom table either.
    EXPECT_TRUE(s->optPsys[0]->isChecked());
    s->optHit->click();
    // Each press gives its own message, so the second warning is seen in the count, not just in
    // the last text.
    EXPECT_EQ(msgbox::log(), (QStringList{"You must first select a play cell",
                                          "You must first select a play cell"}));
    EXPECT_EQ(state.sm.playTable, shipped.playTable);
}

TEST_F(Editor, AGridReachedByTheKeyboardHasNoCellUntilThePlayerChoosesOne) {
    // The focus was in a box of the first tab; the grid's tab comes up.
    s->tabStrategy->setCurrentIndex(0);
    s->activateWindow();
    // Qt gives keyboard focus only within an active window, so the focus steps below would prove
    // nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    s->txtCstrategy->setFocus();
    s->tabStrategy->setCurrentIndex(1);
    // An item view may pick a current item by itself when it gains focus from the keyboard. The
    // editor must not take that for a choice by the player, or Deviate would act on a cell nobody
    // selected.
    s->grdPlay->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(s->grdPlay->hasFocus());
    EXPECT_FALSE(s->editor().hasCurrentCell());
    NoDeviationDialog guard;
    s->cmdDeviate->click();
    EXPECT_EQ(lastMessage(), "You must first select a play cell");
    // The arrow keys still move into the grid.
    s->grdPlay->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s->grdPlay, Qt::Key_Down);
    EXPECT_TRUE(s->editor().hasCurrentCell());
}

TEST_F(Editor, DeviateWritesTheDialogsTextIntoTheCustomTable) {
    clickCell(11, 8);  // hard 16 against 10
    // This body runs inside the cmdDeviate click below, which returns only after the dialog has
    // closed; the model is checked after that.
    whenShown<FrmDeviation>([](FrmDeviation* d) {
        EXPECT_EQ(d->objectName(), "frmDeviation");
        EXPECT_EQ(d->windowTitle(), "Deviation: 16 against 10");
        EXPECT_TRUE(d->chkNone->isChecked());
        EXPECT_FALSE(d->txtLimit->isEnabled());
        // "No deviation" is ticked because the cell is empty, and it locks the count box. Clicking
        // it clears the tick, and only then can a limit be typed.
        d->chkNone->click();
        EXPECT_TRUE(d->txtLimit->isEnabled());
        d->cboMove->setCurrentIndex(d->cboMove->findText("Stand (S)"));
        d->cboCompare->setCurrentIndex(d->cboCompare->findText(">="));
        // A fraction is refused with a message and the dialog stays open, so the same visit can
        // correct it to 0.
        typeInto(d->txtLimit, "1.5");
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(lastMessage().startsWith("\"Count\" takes a whole number from -32768 to 32767"))
            << lastMessage().toStdString();
        typeInto(d->txtLimit, "0");
        d->cmdOK->click();
    });
    s->cmdDeviate->click();
    // The stored text joins the move's letter, the comparison and the limit: S, >= and 0. The
    // basic move H for the same cell is kept in its own table.
    EXPECT_EQ(state.sm.deviationTable[10][16], "S>=0");
    EXPECT_EQ(state.sm.playTable[10][16], "H");
    EXPECT_TRUE(s->optPsys[1]->isChecked());
    EXPECT_FALSE(s->frmPlay->isEnabled());
    EXPECT_EQ(s->grdPlay->item(11, 8)->text(), "S>=0");
    // In the Custom table an empty cell means that no deviation is set, so the neighbour against 9
    // shows nothing and not its basic move.
    EXPECT_EQ(s->grdPlay->item(11, 7)->text(), "");

    // Cancel changes nothing; "No deviation" empties the cell.
    whenShown<FrmDeviation>([](FrmDeviation* d) {
        // The dialog reopens on the same selected cell and takes its boxes from the stored "S>=0",
        // so the limit reads 0 again.
        EXPECT_FALSE(d->chkNone->isChecked());
        EXPECT_EQ(d->txtLimit->text(), "0");
        d->cboMove->setCurrentIndex(1);
        d->cmdCancel->click();
    });
    s->cmdDeviate->click();
    EXPECT_EQ(state.sm.deviationTable[10][16], "S>=0");
    whenShown<FrmDeviation>([](FrmDeviation* d) {
        d->chkNone->click();
        d->cmdOK->click();
    });
    s->cmdDeviate->click();
    EXPECT_EQ(state.sm.deviationTable[10][16], "");
    EXPECT_EQ(s->grdPlay->item(11, 8)->text(), "");

    // Back to Basic: the moves again, and the buttons work.
    s->optPsys[0]->click();
    EXPECT_TRUE(s->frmPlay->isEnabled());
    EXPECT_EQ(s->grdPlay->item(11, 8)->text(), "H");
}

TEST_F(Editor, SwitchingSeatsStoresTheBoxesAndARefusedValueKeepsTheSeat) {
    s->tabStrategy->setCurrentIndex(0);
    typeInto(s->txtCstrategy, "Zen");
    typeInto(s->Text1[4], "2");
    s->tabStrategy->setCurrentIndex(2);
    s->optIns[0]->click();
    typeInto(s->txtUnit[9], "12");
    // Changing the seat is what stores the boxes: the values typed above reach the model for seat
    // 1 before the boxes are refilled for seat 2.
    s->optPlayer[2]->click();
    EXPECT_EQ(state.sm.countName[1], "Zen");
    // Text1[4] is the 6, hence countValue[6]; the second index is the seat.
    EXPECT_EQ(state.sm.countValue[6][1], 2);
    EXPECT_EQ(state.sm.insureByCount[1], 0);
    EXPECT_EQ(state.sm.betUnits[10][1], 12);
    EXPECT_EQ(state.editorSeat, 2);
    EXPECT_EQ(s->windowTitle(), "Player 2 Strategy    Strategy File: default.stg");
    EXPECT_EQ(s->lblPstrat->text(), "Player 2 Playing Strategy");
    // Seat 2 still has its own 8, so the 12 typed for seat 1 has not carried over.
    EXPECT_EQ(s->txtUnit[9]->text(), "8");
    EXPECT_TRUE(s->optIns[1]->isChecked());

    s->tabStrategy->setCurrentIndex(0);
    typeInto(s->Text1[3], "x");
    s->tabStrategy->setCurrentIndex(2);
    s->optPlayer[3]->click();
    EXPECT_EQ(lastMessage(),
              "\"Count Value\" of card 5 takes a whole number from -32768 to 32767. \"x\" cannot "
              "be used; the old value 1 stays.");
    // A clicked radio button checks itself, so after the refusal the editor has to put the mark
    // back on seat 2 and the old value back in the box.
    EXPECT_TRUE(s->optPlayer[2]->isChecked());
    EXPECT_EQ(s->editor().seat(), 2);
    EXPECT_EQ(s->Text1[3]->text(), "1");
    EXPECT_EQ(s->tabStrategy->currentIndex(), 0);  // the box is brought into view
}

TEST_F(Editor, BetMethodPlayMethodAndInitialCountAreStoredAtOnce) {
    s->optBet[0]->click();
    s->optPstrat[1]->click();
    EXPECT_EQ(state.gs.countBet[1], 0);
    EXPECT_EQ(state.gs.customPlay[1], 1);
    s->tabStrategy->setCurrentIndex(0);
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    typeInto(s->txtIRC, "-2");
    // The initial count is stored when its box loses the focus, with no change of seat needed.
    // That is why the window had to be active first.
    s->txtCstrategy->setFocus();  // the box loses the focus
    EXPECT_EQ(state.sm.initialRunningCount[1], -2);
    typeInto(s->txtIRC, "--");
    s->txtCstrategy->setFocus();
    EXPECT_TRUE(lastMessage().startsWith("\"Initial Running Count\" takes a whole number"))
        << lastMessage().toStdString();
    EXPECT_EQ(s->txtIRC->text(), "-2");
    EXPECT_EQ(state.sm.initialRunningCount[1], -2);
}

TEST_F(Editor, LoadReplacesBothTablesAndTheNameButNoSeatValue) {
    writeBytes(dataPath("hand.stg"), fileBytes(fixture("handmade.stg")));
    const StrategyModel before = state.sm;
    s->tabStrategy->setCurrentIndex(0);
    typeInto(s->txtCstrategy, "typed, not stored");

    // An empty name stands for a cancelled file dialog. The name typed above must not reach the
    // model on this path either.
    filedialogs::presetAnswers({QString()});  // cancelled: nothing changes
    s->cmdLoad->click();
    EXPECT_EQ(state.sm, before);

    filedialogs::presetAnswers({dataPath("hand.stg")});
    s->cmdLoad->click();
    // The cancelled request is logged too, so the second entry is the one for hand.stg.
    ASSERT_EQ(filedialogs::log().size(), 2);
    const auto& request = filedialogs::log().last();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "Strategy File");
    EXPECT_EQ(request.filter, "Strategy (*.stg)");
    EXPECT_EQ(request.folder, QDir::currentPath());
    const StrategyModel hand = tablesOf(fixture("handmade.stg"));
    EXPECT_EQ(state.sm.playTable, hand.playTable);
    EXPECT_EQ(state.sm.deviationTable, hand.deviationTable);
    EXPECT_EQ(state.gs.strategyFile, "hand.stg");
    EXPECT_EQ(s->windowTitle(), "Player 1 Strategy    Strategy File: hand.stg");
    // Put the old tables back into a copy and compare whole models: any other field that Load had
    // changed would show up here.
    StrategyModel seats = state.sm;
    seats.playTable = before.playTable;
    seats.deviationTable = before.deviationTable;
    EXPECT_EQ(seats, before);
    EXPECT_EQ(s->txtCstrategy->text(), "Hi-Lo");  // the boxes show the seat again
    EXPECT_TRUE(msgbox::log().isEmpty()) << lastMessage().toStdString();
}

TEST_F(Editor, ADamagedFileLoadsNothingAndSaysWhichLine) {
    QByteArray text = fileBytes(resource("default.stg"));
    // Takes one entry out of a row of ten, leaving nine before the line break, so the file is
    // damaged somewhere inside and not at its start.
    text.replace("\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\"\r\n\"S\",\"S\"",
                 "\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\",\"S\"\r\n\"S\",\"S\"");
    writeBytes(dataPath("broken.stg"), text);
    const StrategyModel before = state.sm;
    filedialogs::presetAnswers({dataPath("broken.stg")});
    s->cmdLoad->click();
    // The whole model is compared, so rows read before the damaged line must not have been taken
    // over.
    EXPECT_EQ(state.sm, before);
    EXPECT_EQ(state.gs.strategyFile, "default.stg");
    EXPECT_TRUE(lastMessage().contains("broken.stg, line ")) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains("Nothing was loaded")) << lastMessage().toStdString();
}

TEST_F(Editor, AFileFromAnotherFolderIsCopiedInAskingBeforeItReplacesOne) {
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath("hand.stg");
    writeBytes(chosen, fileBytes(fixture("handmade.stg")));
    writeBytes(dataPath("hand.stg"), fileBytes(resource("default.stg")));
    {
        Answer no(QMessageBox::No);
        filedialogs::presetAnswers({chosen});
        s->cmdLoad->click();
    }
    EXPECT_TRUE(lastMessage().contains("already holds a strategy file named hand.stg"))
        << lastMessage().toStdString();
    // After No, both the name in use and the existing file in the data folder must be as before.
    EXPECT_EQ(state.gs.strategyFile, "default.stg");
    EXPECT_EQ(fileBytes(dataPath("hand.stg")), fileBytes(resource("default.stg")));
    {
        Answer yes(QMessageBox::Yes);
        filedialogs::presetAnswers({chosen});
        s->cmdLoad->click();
    }
    EXPECT_EQ(state.gs.strategyFile, "hand.stg");
    EXPECT_EQ(fileBytes(dataPath("hand.stg")), fileBytes(fixture("handmade.stg")));
    // This entry comes from handmade.stg, since the shipped table has nothing in that cell; it
    // shows that the new content was loaded as well as copied.
    EXPECT_EQ(state.sm.deviationTable[10][16], "S>=2");
}

TEST_F(Editor, SaveTakesTheBoxesAndAStgNameAndRefusesDefaultStg) {
    s->tabStrategy->setCurrentIndex(0);
    typeInto(s->txtCstrategy, "Zen");
    s->tabStrategy->setCurrentIndex(1);
    clickCell(11, 9);  // hard 16 against an ace
    s->optSurr->click();
    filedialogs::presetAnswers({dataPath("plan.txt")});
    s->cmdSave->click();
    ASSERT_EQ(filedialogs::log().size(), 1);
    EXPECT_TRUE(filedialogs::log().last().save);
    EXPECT_EQ(filedialogs::log().last().defaultSuffix, "stg");
    // The chosen ending .txt is replaced by .stg, both in the remembered name and on disk.
    EXPECT_EQ(state.gs.strategyFile, "plan.stg");
    EXPECT_EQ(s->windowTitle(), "Player 1 Strategy    Strategy File: plan.stg");
    EXPECT_EQ(tablesOf(dataPath("plan.stg")).playTable[11][16], "R");
    EXPECT_FALSE(QFile::exists(dataPath("plan.txt")));
    const QList<QByteArray> lines = fileBytes(dataPath("bj.rul")).split('\n');
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[23].trimmed(), "\"plan.stg\"");
    EXPECT_TRUE(lines[25].startsWith("\"Zen\",")) << lines[25].toStdString();

    // "default.stg" is refused; a later settings save still writes plan.stg.
    const QByteArray defaultBefore = fileBytes(dataPath("default.stg"));
    filedialogs::presetAnswers({dataPath("default.stg")});
    s->cmdSave->click();
    EXPECT_EQ(lastMessage(), "You cannot save to default file, choose another name");
    EXPECT_EQ(state.gs.strategyFile, "plan.stg");
    clickCell(10, 9);  // hard 15 against an ace
    s->optSurr->click();
    // A false result means that the save succeeded. The new surrender cell must land in plan.stg,
    // the name still in use, and not in default.stg.
    ASSERT_FALSE(saveSettings(state.gs, state.sm));
    EXPECT_EQ(fileBytes(dataPath("default.stg")), defaultBefore);
    EXPECT_EQ(tablesOf(dataPath("plan.stg")).playTable[11][15], "R");

    // Never outside the data folder.
    QTemporaryDir elsewhere;
    filedialogs::presetAnswers({elsewhere.filePath("mine.stg")});
    s->cmdSave->click();
    EXPECT_TRUE(lastMessage().contains("data folder")) << lastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(elsewhere.filePath("mine.stg")));
    EXPECT_EQ(state.gs.strategyFile, "plan.stg");
}

TEST_F(Editor, OptimizeStartsFromTheShippedDefaultNotTheDataFoldersCopy) {
    // A settings save has rewritten the data folder's copy meanwhile.
    writeBytes(dataPath("default.stg"), fileBytes(fixture("handmade.stg")));
    state.gs.surrenderOffered = 1;
    // A marker in hard 5 against 2, where the shipped table has H: it survives No and must be gone
    // after Yes.
    state.sm.playTable[2][5] = "S";
    {
        Answer no(QMessageBox::No);
        s->cmdOptimize->click();
    }
    EXPECT_EQ(lastMessage(), "Create optimized strategy table?");
    EXPECT_EQ(state.sm.playTable[2][5], "S");
    {
        Answer yes(QMessageBox::Yes);
        s->cmdOptimize->click();
    }
    // With surrender offered, five cells differ from the shipped table: 16 against 9, 10 and ace,
    // and 15 against 10 and ace.
    StrategyModel::Table expected = shipped.playTable;
    for (int c : {9, 10, 11}) expected[c][16] = "R";
    for (int c : {10, 11}) expected[c][15] = "R";
    EXPECT_EQ(state.sm.playTable, expected);
    EXPECT_EQ(state.sm.deviationTable, shipped.deviationTable);
    EXPECT_EQ(state.gs.strategyFile, "default.stg");
    EXPECT_EQ(s->grdPlay->item(11, 7)->text(), "R");  // 16 against 9
    EXPECT_EQ(s->grdPlay->item(0, 0)->text(), "H");
}

// With doubling on 10 and 11 only, Optimize stands on soft 18 and 19 where
// the chart doubled, and shows which cells it changed.
TEST_F(Editor, OptimizeHighlightsTheCellsItChangedAndSaysHowMany) {
    state.gs.doubling = Doubling::TenEleven;
    // Optimize changes the basic moves, so it has to switch back to that table for the highlights
    // to be seen.
    s->optPsys[1]->click();  // the Custom table is showing
    {
        Answer yes(QMessageBox::Yes);
        s->cmdOptimize->click();
    }
    EXPECT_TRUE(s->optPsys[0]->isChecked());
    EXPECT_EQ(s->lblOptimized->text(), "24 cells changed, highlighted in the chart.");
    EXPECT_TRUE(s->lblOptimized->toolTip().contains("A7 against 2, 3, 4, 5, 6: S (was D)"))
        << s->lblOptimized->toolTip().toStdString();
    // Row 22 is A7; column 0 is the dealer's 2 and column 5 the 7. The pointers are used again
    // after optDouble, so this relies on the editor changing items in place: replacing one would
    // delete it.
    QTableWidgetItem* a7v2 = s->grdPlay->item(22, 0);
    QTableWidgetItem* a7v7 = s->grdPlay->item(22, 5);
    EXPECT_EQ(a7v2->text(), "S");
    EXPECT_EQ(s->grdPlay->item(23, 4)->text(), "S");  // A8 against 6
    EXPECT_EQ(s->grdPlay->item(4, 1)->text(), "H");   // 9 against 3
    EXPECT_NE(a7v2->background().style(), Qt::NoBrush);
    EXPECT_EQ(a7v7->background().style(), Qt::NoBrush);
    EXPECT_EQ(a7v2->toolTip(), "Optimize changed this cell; it was D");

    // A cell the player sets again loses its highlight.
    clickCell(22, 0);
    s->optDouble->click();
    EXPECT_EQ(a7v2->text(), "D");
    EXPECT_EQ(a7v2->background().style(), Qt::NoBrush);
    // Only the cell that was set again loses its mark; the one beside it, against 3, keeps it.
    EXPECT_NE(s->grdPlay->item(22, 1)->background().style(), Qt::NoBrush);
}

// Beside the initial running count: where a full shoe of the house's decks
// ends, following the boxes as they are typed.
TEST_F(Editor, TheCountingTabShowsWhereAFullShoeEnds) {
    s->tabStrategy->setCurrentIndex(0);
    EXPECT_EQ(s->lblShoeEnd->text(), "A full shoe of 6 decks counts to 0");  // Hi-Lo from 0
    typeInto(s->Text1[9], "0");                                              // ace uncounted
    // Six decks hold 24 aces. Counted as -1 they balanced the shoe to 0; counted as 0 they leave
    // it 24 higher. Starting from -24 brings it back to 0.
    EXPECT_EQ(s->lblShoeEnd->text(), "A full shoe of 6 decks counts to +24");
    typeInto(s->txtIRC, "-24");
    EXPECT_EQ(s->lblShoeEnd->text(), "A full shoe of 6 decks counts to 0");
    typeInto(s->txtIRC, "-");
    // A lone minus sign is not a number yet, so the text goes blank until the typing makes sense
    // again.
    EXPECT_EQ(s->lblShoeEnd->text(), "");
}

TEST_F(Editor, ExitStoresTheBoxesOrStaysOpenOnARefusedValue) {
    s->tabStrategy->setCurrentIndex(2);
    // 4000000 lies outside the range of -32768 to 32767, so Exit must keep the window open with
    // the box still there to correct.
    typeInto(s->txtCount[2], "4000000");
    s->cmdExit->click();
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(lastMessage().startsWith("\"Count\" of bet row 3 takes a whole number"))
        << lastMessage().toStdString();
    typeInto(s->txtCount[2], "-6");
    typeInto(s->txtBstrategy, "Wide spread");
    s->cmdExit->click();
    EXPECT_FALSE(s->isVisible());
    // txtCount[2] is bet row 3 of seat 1. Closing only hides the window, and the values must be in
    // the model by then.
    EXPECT_EQ(state.sm.betCountLimit[3][1], -6);
    EXPECT_EQ(state.sm.betName[1], "Wide spread");
}
