/*
 * Drives the main window, its save dialog and the preparation of the data folder, then checks
 * titles, files on disk and logged messages. Most tests set up a DataFolder, then an AppState,
 * then a FrmMain built on that state, and call start() where loaded settings matter. Message boxes
 * are read back from msgbox::log(), which outlives a single test, so tests that check it clear it
 * before the step they measure. The save dialog is answered by a zero timer queued before the call
 * that opens it, because that call waits until the dialog is closed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/common/programfolders.h"
#include "ui/shell/frmmain.h"

using namespace korvo;

using korvo::test::DataFolder;

TEST(FrmMain, StartsWithTheCaptionFromTheShippedSettings) {
    DataFolder data;
    // Bare names resolve against the current directory, so these checks show that DataFolder has
    // already made a seeded folder current.
    EXPECT_TRUE(QFile::exists("bj.rul"));
    EXPECT_TRUE(QFile::exists("default.stg"));
    msgbox::log().clear();
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 6");
    EXPECT_EQ(w.objectName(), "frmMain");
    EXPECT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    EXPECT_EQ(state.gs.displayCount, 1);
}

TEST(FrmMain, ReportsADamagedSettingsFileAndStartsWithStandardValues) {
    DataFolder data;
    QFile f("bj.rul");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\"header\"\r\n12\r\n");
    f.close();
    msgbox::log().clear();
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("bj.rul, line 2")) << msgbox::log()[0].toStdString();
    // The shipped settings give 6 decks, so a 1 here shows that neither the shipped value nor the
    // 12 from the damaged file was taken.
    EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 1");
    // The table is indexed by column, then row: column 11 is the ace and row 39 the pair of aces.
    EXPECT_EQ(state.sm.playTable[11][39], "P");  // basic strategy still loaded
}

TEST(ProgramFolders, SeedsMissingFilesButKeepsTheUsersOwn) {
    QTemporaryDir tmp;
    const QString old = QDir::currentPath();
    const QString data = tmp.path() + "/data";
    QDir().mkpath(data);
    // Only bj.rul exists beforehand, with recognisable content, so one call has to keep this file
    // and add default.stg.
    QFile mine(data + "/bj.rul");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    ASSERT_TRUE(prepareDataFolder(data, KORVO_RESOURCES).isEmpty());
    // canonicalPath() resolves symbolic links, which the path of a temporary folder may contain;
    // comparing the raw path could fail for the same folder.
    EXPECT_EQ(QDir::currentPath(), QDir(data).canonicalPath());
    QFile check("bj.rul");
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "mine");
    EXPECT_TRUE(QFile::exists("default.stg"));
    // Step out before tmp is destroyed: later code gets its directory back, and some systems
    // cannot remove a folder that is current.
    QDir::setCurrent(old);
}

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "ui/shell/frmsave.h"

TEST(FrmMain, MenuBarHoldsEveryCommandInOrder) {
    DataFolder data;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    QStringList seen;
    // An entry with a submenu becomes its text, a colon and its items; one without, such as
    // Simulate, stands alone. The ampersands marking keyboard mnemonics are dropped first.
    for (QAction* top : w.menuBar()->actions()) {
        QString entry = top->text().remove('&');
        if (top->menu()) {
            QStringList items;
            for (QAction* a : top->menu()->actions()) items << a->text().remove('&');
            entry += ": " + items.join(", ");
        }
        seen << entry;
    }
    EXPECT_EQ(seen.join(" | ").toStdString(),
              "File: Exit | Game: Start Game, Players, Rules, Options, Playing Drill, Counting "
              "Drill, Reset | "
              "Strategy | Statistics: Hand Stats, Count Stats, Error Stats, Charts, Progress | "
              "Simulate | "
              "Help "
              "(F1)");
    for (const char* name :
         {"mnuExit", "mnuStart", "mnuReset", "mnuStrategy", "mnuSimulate", "mnuHelp"})
        EXPECT_NE(w.findChild<QAction*>(name), nullptr) << name;
}

TEST(FrmMain, CompactLayoutUpToExactly7500Twips) {
    DataFolder data;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    // 7500 is still compact and 7501 is not. Both calls use one window, so the second must also
    // move back what the first has placed.
    w.applyLayout(7500);
    EXPECT_TRUE(w.compactLayout());
    EXPECT_EQ(w.findChild<QFrame*>("fmPlay")->y(), 394);
    EXPECT_EQ(w.findChild<QLabel*>("lblTotal2")->pos(), QPoint(348, 420));
    w.applyLayout(7501);
    EXPECT_FALSE(w.compactLayout());
    EXPECT_EQ(w.findChild<QFrame*>("fmPlay")->y(), 413);
    EXPECT_EQ(w.findChild<QLabel*>("lblTotal2")->pos(), QPoint(288, 436));
}

namespace {

// Answers the save dialog that `trigger` opens: ticks the boxes, presses a button.
void answerSaveDialog(bool settings, bool bankroll, bool exit) {
    // The call that opens the dialog blocks in its own event loop, so the answer is queued first
    // and runs inside that loop. Values are captured by copy because this function has returned by
    // then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<FrmSave*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save Options");
        EXPECT_FALSE(dialog->chkSettings->isChecked());
        EXPECT_FALSE(dialog->chkBankroll->isChecked());
        dialog->chkSettings->setChecked(settings);
        dialog->chkBankroll->setChecked(bankroll);
        (exit ? dialog->cmdExit : dialog->cmdCancel)->click();
    });
}

// A file that cannot be opened reads as empty, which then fails the line count in the save test.
QByteArray fileText(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FrmSave, SavesWhatIsTickedAndOnlyOccupiedSeatsTakeTheirTotals) {
    struct Case {
        bool settings, bankroll;
        const char* bankrollLine;  // line 14 of bj.rul afterwards
    };
    const Case cases[] = {
        {false, false, "1000,1000,1000"},
        {true, false, "1000,1000,1000"},
        {false, true, "1012.5,-40,1000"},  // seat 3 is empty and keeps its bankroll
        {true, true, "1012.5,-40,1000"},
    };
    for (const auto& c : cases) {
        DataFolder data;
        AppState state;
        FrmMain w(state, KORVO_RESOURCES);
        w.start();
        state.gs.decks = 2;  // a change in memory, saved only when asked
        // Seats count from 1 and index 0 is a filler. Seat 3 gets 777 in memory, so finding 1000
        // in the file shows that its total was not copied.
        EngineTestAccess::table(w.engine()).currentBankroll = {0, 1012.5f, -40.f, 777.f};
        answerSaveDialog(c.settings, c.bankroll, true);
        msgbox::log().clear();
        EXPECT_TRUE(w.exitProgram()) << msgbox::log().join('\n').toStdString();
        EXPECT_TRUE(w.quitting());
        const QList<QByteArray> lines = fileText("bj.rul").split('\n');
        ASSERT_EQ(lines.size(), 51);
        EXPECT_EQ(lines[13].trimmed().toStdString(), c.bankrollLine);
        // The deck count is written when either box is ticked: saving the bankroll alone also
        // stores the 2. With neither ticked the shipped 6 stays.
        EXPECT_EQ(lines[1].trimmed().toStdString(), c.settings || c.bankroll ? "2" : "6");
    }
}

TEST(FrmSave, CancelFromTheCloseBoxKeepsTheProgramRunning) {
    DataFolder data;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    w.show();
    const QByteArray before = fileText("bj.rul");
    // Both boxes are ticked before Cancel is pressed, so an unchanged file shows that ticking
    // alone writes nothing.
    answerSaveDialog(true, true, false);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.quitting());
    EXPECT_EQ(fileText("bj.rul"), before);
}

TEST(FrmSave, AFailedSaveIsReportedAndTheProgramStays) {
    DataFolder data;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    state.sm.countName[1] = "my \"best\" count";  // cannot be stored
    msgbox::log().clear();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<FrmSave*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->chkSettings->setChecked(true);
        dialog->cmdExit->click();
        EXPECT_TRUE(dialog->isVisible());  // still open after the message
        // The failed save leaves the dialog open, so it has to be cancelled here; otherwise
        // exitProgram() would keep waiting.
        dialog->cmdCancel->click();
    });
    EXPECT_FALSE(w.exitProgram());
    EXPECT_FALSE(w.quitting());
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("double quote"));
}

#include <QTest>

#include "ui/common/help.h"
#include "ui/table/tabledisplay.h"

TEST(FrmMain, F1OpensTheBettingAndPlayingPageWhileTheActionsShowElseTheContents) {
    DataFolder data;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.show();
    QStringList opened;
    // The opener records the page's file name in place of showing it. It holds a reference to
    // `opened`, so it is reset before that list goes out of scope.
    setHelpOpener([&](const QUrl& url) {
        opened << QFileInfo(url.toLocalFile()).fileName();
        return true;
    });
    QTest::keyClick(&w, Qt::Key_F1);
    ActionButtons buttons;
    buttons.hit = buttons.stand = true;
    // With the action frame up, the same key must lead to another page; hiding the actions again
    // brings back the contents, this time through the menu.
    w.table()->showActionFrame(1, buttons);
    QTest::keyClick(&w, Qt::Key_F1);
    w.table()->showActions(false);
    w.findChild<QAction*>("mnuHelp")->trigger();
    setHelpOpener({});
    EXPECT_EQ(opened, (QStringList{"toc.html", "palettes.html", "toc.html"}));
}
