// The simulator window offscreen: taking the table, runs with the real
// library and with stand-ins, refusals, the exports, the progress bar and
// the program's exit during a run.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <sstream>

#include "core/simulator/simdetail.h"
#include "core/stats/chartdata.h"
#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/filedialogs.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/presentation/waiting.h"
#include "ui/shell/frmmain.h"
#include "ui/simulator/frmsimulate.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Gives the bytes as they stand: binary mode keeps each "\r\n", which the comparisons with the
// fixtures count on. A file that cannot be opened reads as an empty string, with no error.
std::string readAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary, so it is closed at the end of the statement and the file is complete
// on return. An older file of that name is replaced, and binary mode leaves "\r\n" as given.
void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A clock whose time only the test moves; the window times runs with it.
class SetClock : public WaitClock {
public:
    // The object puts itself in as the program's wait clock and takes itself out again when it
    // goes. In the tests it is a local, and the fixture's windows outlive it, so the destructor
    // must leave no pointer to it behind.
    SetClock() { setWaitClock(this); }
    ~SetClock() override { setWaitClock(nullptr); }
    // In milliseconds. Atomic because a runner moves it from the run's own thread while the window
    // may read it through now().
    std::atomic<qint64> t{0};
    qint64 now() override { return t.load(); }
    void idle(qint64) override { QCoreApplication::processEvents(); }
    void sleep(qint64) override {}
    void wake() override {}
};

// simoutput.sim for seats 1 and 2 as the expected export files show them:
// seat 1 ends on $738 having lost $262, seat 2 on $1,412.50.
std::string fixedResults() {
    // The layout has three parts, each in seat order: a block per seat with the hands and
    // kHandStats lines, then kCountRanges rows per seat, then one money line per seat. All the
    // blocks come before the first range row, so the loops over the seats cannot be merged.
    std::string out;
    for (int p = 1; p <= 2; ++p) {
        out += "\"Player\"," + std::to_string(p) + "\r\n\"Total Hands\",100\r\n";
        for (int k = 0; k < kHandStats; ++k) out += "\"x\",1\r\n";
    }
    // Range 4 alone has figures. Its third number, -50, is the one looked for later in
    // countStats[3][4][1].
    for (int p = 1; p <= 2; ++p)
        for (int r = 0; r < kCountRanges; ++r) out += r == 4 ? "40,1000,-50\r\n" : "0,0,0\r\n";
    // A money line is the final bankroll, the net result and the total wagered. From $1,000 at the
    // start, 1000 - 262 = 738 and 1000 + 412.5 = 1412.5. The percentages follow from the last two:
    // -262 / 52400 = -0.5%, and 412.5 / 61250 = 0.67%, shown as 0.7%.
    out += "738,-262,52400\r\n1412.5,412.5,61250\r\n";
    return out;
}

// simdetail.sim for the seats of fixedResults(), as the expected export
// files show it: seat 1 loses on average (no N0), seat 2 wins.
std::string fixedDetail(int seatsInPlay = 2) {
    // The header has to agree with itself: 10 batches of 10 rounds make the 100 rounds.
    std::string out =
        "\"Simulation detail\",1\r\n\"Rounds\",100,\"Batch rounds\",10,"
        "\"Batches\",10\r\n";
    // One entry per seat, so seatsInPlay may be 1 to 3 and no more. "Round" holds the mean and the
    // standard deviation per round, from which N0 is the squared ratio: for seat 2, (11.5 / 0.65)²
    // = 313 rounds. Seat 1's mean is negative, so it has none.
    const char* figures[] = {"\"Value\",-0.005,0.002\r\n\"Round\",-0.5,11.2\r\n",
                             "\"Value\",0.0067,0.003\r\n\"Round\",0.65,11.5\r\n",
                             "\"Value\",0.012,0.004\r\n\"Round\",1.1,13.5\r\n"};
    for (int p = 1; p <= seatsInPlay; ++p) {
        out += "\"Seat\"," + std::to_string(p) + ",\"Hands\",100\r\n";
        out += figures[p - 1];
        for (int r = 0; r < kCountRanges; ++r)
            out += "\"Range\"," + std::to_string(r) + ",0.01\r\n";
        out += "\"Bankroll\",0\r\n";
    }
    return out;
}

// simoutput.sim for seats 1 to 3, each losing $262 over 100 hands.
std::string threeSeatResults() {
    // The same three parts as in fixedResults(), with every count range at zero. The seats lose
    // alike here; what tells them apart in the precision panel is the detail file given along with
    // these results.
    std::string out;
    for (int p = 1; p <= 3; ++p) {
        out += "\"Player\"," + std::to_string(p) + "\r\n\"Total Hands\",100\r\n";
        for (int k = 0; k < kHandStats; ++k) out += "\"x\",1\r\n";
    }
    for (int p = 1; p <= 3; ++p)
        for (int r = 0; r < kCountRanges; ++r) out += "0,0,0\r\n";
    for (int p = 1; p <= 3; ++p) out += "738,-262,52400\r\n";
    return out;
}

// For cells that have an item: QTableWidget::item() gives null for a cell that was never filled,
// and the result is used unchecked. An empty cell that can be asked about therefore holds an item
// with an empty text.
QString cell(FrmSimulate* w, int r, int c) {
    return w->grdSim->item(r, c)->text();
}
QColor cellColour(FrmSimulate* w, int r, int c) {
    return w->grdSim->item(r, c)->foreground().color();
}

// Each test gets a fresh data folder, state and main window. The runner, library path, export
// date, dialog answers and logs are static, shared by the whole process, so they are put back by
// hand around each test.
class Simulator : public ::testing::Test {
protected:
    Simulator() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        FrmSimulate::setRunner({});
        FrmSimulate::setLibraryPath({});
        FrmSimulate::setExportDate({});
        msgbox::log().clear();
        filedialogs::log().clear();
    }
    ~Simulator() override {
        // A runner often holds references to locals of the test body, which are gone by now, so it
        // must not stay behind for a later test.
        FrmSimulate::setRunner({});
        FrmSimulate::setLibraryPath({});
        filedialogs::presetAnswers({});
        FrmSimulate::setExportDate({});
    }
    FrmSimulate* open() {
        // Gives the window already open if there is one, so a test that wants a fresh window has
        // to see the old one deleted first.
        return openSimulator(w.engine(), state.sim, &w, [] {});
    }
    // Presses Run It and waits for the run's end.
    void runAndWait(FrmSimulate* sim) {
        // The spy is connected before the click, so that the end of a short run cannot slip by
        // unseen.
        QSignalSpy done(sim, &FrmSimulate::runFinished);
        sim->cmdRun->click();
        // A refused Run It starts nothing and sends no runFinished; waiting for it would cost the
        // full minute. The ASSERT leaves this helper and not the test that called it, which goes
        // on to its own checks.
        if (sim->running()) {
            ASSERT_TRUE(done.wait(60000));
        }
    }
    // A stand-in for the library that writes `text` as the results, and
    // `detail` as the error file when there is one.
    static void standIn(const std::string& text, SetClock* clock = nullptr,
                        const std::string& detail = {}) {
        // The texts are captured by value because the runner is called after this function has
        // returned. The clock is a bare pointer and must live until the run has ended.
        FrmSimulate::setRunner(
            [text, clock, detail](int32_t (*progress)(int32_t), int32_t hands, int32_t fast) {
                if (!fast)
                    for (int32_t done = 0; done < hands; done += hands / 10) progress(done);
                writeAll("simoutput.sim", text);
                if (!detail.empty()) writeAll("simdetail.sim", detail);
                // The run then seems to have taken 1,280 ms, which the grid shows as "1.3 s".
                if (clock) clock->t += 1280;
            });
    }
    // Keep this order: the folder is made before the state and the main window that use it, and is
    // removed after both are gone.
    DataFolder data{"hilo.rul"};
    AppState state;
    FrmMain w;
};

}  // namespace

TEST_F(Simulator, OpeningTakesTheTableAndShowsTheSetUp) {
    Engine& e = w.engine();
    // Marks of a game in progress, set directly in the table. The zeros checked after opening
    // prove something because these values were not zero before.
    EngineTestAccess::table(e).tableMode = kModeGame;
    EngineTestAccess::table(e).handsPlayed[1] = 12;
    EngineTestAccess::table(e).countStats[2][5][2] = 30;
    EngineTestAccess::table(e).totalWagered[1] = 120;
    EngineTestAccess::table(e).netWon[2] = -40;
    FrmSimulate* sim = open();
    EXPECT_EQ(sim->objectName(), "frmSimulate");
    EXPECT_EQ(sim->windowTitle(), "Korvo Simulator");
    // Opening alone takes the table over and clears it; no run has been started yet.
    EXPECT_EQ(EngineTestAccess::table(e).tableMode, kModeSimulator);
    EXPECT_EQ(EngineTestAccess::table(e).handsPlayed[1], 0);
    EXPECT_EQ(EngineTestAccess::table(e).countStats[2][5][2], 0);
    EXPECT_EQ(EngineTestAccess::table(e).totalWagered[1], 0);
    EXPECT_EQ(EngineTestAccess::table(e).netWon[2], 0);
    EXPECT_EQ(sim->cboHands->currentText(), "100,000");
    EXPECT_FALSE(sim->chkFast->isChecked());
    EXPECT_EQ(cell(sim, 0, 0), "Double:");
    EXPECT_EQ(cell(sim, 0, 3), "6");
    EXPECT_EQ(cell(sim, 8, 1), "Hi-Lo");
    EXPECT_EQ(cell(sim, 10, 1), "");  // seat 3 is empty
    EXPECT_EQ(cell(sim, 14, 1), "$1,000");
    EXPECT_EQ(cell(sim, 3, 3), "");
    EXPECT_TRUE(sim->grdSim->item(7, 3)->font().bold());
    EXPECT_FALSE(sim->grdSim->item(8, 3)->font().bold());
    EXPECT_EQ(sim->grdSim->rowHeight(5), 5);
    // The design's width at the least; wider where a text needs it and the
    // screen has room.
    EXPECT_GE(sim->grdSim->columnWidth(3), 83);
    // Shape1 is the progress bar: 1 pixel wide before the first run, 0 as a run starts and 215
    // when full.
    EXPECT_EQ(sim->Shape1->width(), 1);
    // The menu opens the same window again rather than a second one.
    EXPECT_EQ(open(), sim);
}

TEST_F(Simulator, TheMenuAsksBeforeItEndsAGameOrReplacesItsStatistics) {
    struct Answer {
        // The preset answer holds for a scope. The destructor puts Ok back, so that a later
        // message box does not get this Yes or No, even when an ASSERT leaves the scope early.
        explicit Answer(QMessageBox::StandardButton a) { msgbox::presetAnswer(a); }
        ~Answer() { msgbox::presetAnswer(QMessageBox::Ok); }
    };
    Engine& e = w.engine();
    QAction* simulate = w.findChild<QAction*>("mnuSimulate");
    ASSERT_NE(simulate, nullptr);
    const QString question =
        "The simulator takes the table: the game ends and its statistics are replaced by the "
        "simulation's. Go on?";

    // A game ended with Reset left its statistics: "No" keeps them.
    EngineTestAccess::table(e).tableMode = kModeIdle;
    // Idle mode with hands counted: no game is running, yet there are statistics to lose, and that
    // is enough for the question.
    EngineTestAccess::table(e).handsPlayed[1] = 12;
    EngineTestAccess::table(e).countStats[1][5][1] = 12;
    {
        Answer no(QMessageBox::No);
        simulate->trigger();
    }
    EXPECT_EQ(msgbox::log(), QStringList{question});
    EXPECT_EQ(w.findChild<FrmSimulate*>(), nullptr);
    EXPECT_EQ(EngineTestAccess::table(e).tableMode, kModeIdle);
    EXPECT_EQ(EngineTestAccess::table(e).handsPlayed[1], 12);
    EXPECT_EQ(EngineTestAccess::table(e).countStats[1][5][1], 12);

    // "Yes": the simulator takes the table.
    msgbox::log().clear();
    FrmSimulate* sim = nullptr;
    {
        Answer yes(QMessageBox::Yes);
        simulate->trigger();
        sim = w.findChild<FrmSimulate*>();
    }
    EXPECT_EQ(msgbox::log(), QStringList{question});
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(EngineTestAccess::table(e).tableMode, kModeSimulator);
    EXPECT_EQ(EngineTestAccess::table(e).handsPlayed[1], 0);

    // Open, it only comes to the front; a game started meanwhile is asked
    // about again at Run, and "No" runs nothing.
    msgbox::log().clear();
    simulate->trigger();
    EXPECT_TRUE(msgbox::log().isEmpty());
    // Stands for a game started while the simulator's window is open; the mode and the hands are
    // written straight into the table.
    EngineTestAccess::table(e).tableMode = kModeGame;
    EngineTestAccess::table(e).handsPlayed[1] = 3;
    standIn(fixedResults());
    {
        Answer no(QMessageBox::No);
        sim->cmdRun->click();
    }
    EXPECT_EQ(msgbox::log(), QStringList{question});
    EXPECT_FALSE(sim->running());
    EXPECT_EQ(EngineTestAccess::table(e).tableMode, kModeGame);
    EXPECT_EQ(EngineTestAccess::table(e).handsPlayed[1], 3);
    sim->close();
    // The closed window is deleted through a posted event, which a test body without a running
    // event loop has to send itself. Otherwise findChild() below could still find the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Nothing to lose: no question.
    msgbox::log().clear();
    // Both are needed for silence: no game in progress and no hands counted.
    EngineTestAccess::table(e).tableMode = kModeIdle;
    EngineTestAccess::table(e).handsPlayed[1] = 0;
    simulate->trigger();
    EXPECT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join("|").toStdString();
    QTRY_VERIFY(w.findChild<FrmSimulate*>() != nullptr);
    w.findChild<FrmSimulate*>()->close();
}

TEST_F(Simulator, ARunWithOneSeatFillsOnlyThatSeatsRows) {
    // The index is the seat number and entry 0 belongs to no seat, so this leaves seat 2 alone in
    // play, with empty seats on both sides of it.
    state.gs.seatType = {0, kSeatNone, kSeatComputer, kSeatNone};
    FrmSimulate* sim = open();
    sim->cboHands->setEditText("100,000");
    runAndWait(sim);
    ASSERT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    EXPECT_EQ(cell(sim, 3, 3), "100,000");
    EXPECT_FALSE(cell(sim, 4, 3).isEmpty());
    // Rows 14 to 16 belong to seats 1 to 3. A cell must be empty exactly when its seat is not seat
    // 2, so row 15 is filled and rows 14 and 16 stay blank in all four columns.
    for (int p = 1; p <= 3; ++p)
        for (int c = 2; c <= 5; ++c)
            EXPECT_EQ(cell(sim, 13 + p, c).isEmpty(), p != 2) << "seat " << p << " column " << c;
    const TableState& t = EngineTestAccess::table(w.engine());
    // Hands are counted for the highest seat; a split in the last round
    // may add one or two.
    EXPECT_GE(t.handsPlayed[2], 100000);
    EXPECT_LE(t.handsPlayed[2], 100002);
    EXPECT_EQ(t.handsPlayed[1], 0);
    EXPECT_EQ(t.handsPlayed[3], 0);
    // More than $10 a hand on average over the 100,000 hands, a loose bound that the cards of a
    // single run will not upset.
    EXPECT_GT(t.totalWagered[2], 1000000);
    EXPECT_EQ(cell(sim, 15, 4).toStdString(), dollars(t.totalWagered[2]));
    EXPECT_EQ(sim->Shape1->width(), 215);
    EXPECT_EQ(sim->cursor().shape(), Qt::ArrowCursor);
    // The error file came back with the results: the panel shows seat 2's.
    const QString panel = sim->lblPrecision->text();
    EXPECT_TRUE(panel.contains("Seat 2")) << panel.toStdString();
    EXPECT_FALSE(panel.contains("Seat 1"));
    EXPECT_TRUE(panel.contains("95% interval")) << panel.toStdString();
    EXPECT_TRUE(panel.contains("SD per round $")) << panel.toStdString();
    ASSERT_TRUE(state.sim.lastDetail);
    // The detail lists the seats in play, not every place at the table.
    EXPECT_EQ(state.sim.lastDetail->seats.size(), 1u);
    EXPECT_TRUE(tableHoldsLastRun(t, state.sim));
    EXPECT_TRUE(sim->cmdRun->isEnabled());
}

TEST_F(Simulator, LossesShowInRedAndTheRestInBlack) {
    SetClock clock;
    standIn(fixedResults(), &clock);
    FrmSimulate* sim = open();
    runAndWait(sim);
    ASSERT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    const QColor red(255, 0, 0), black(0, 0, 0);
    // Row 14 is seat 1: final bankroll, net result, total wagered and the result as a share of the
    // wagers. The bankroll is black although the seat lost, for it is not itself negative.
    EXPECT_EQ(cell(sim, 14, 2), "$738");
    EXPECT_EQ(cellColour(sim, 14, 2), black);
    EXPECT_EQ(cell(sim, 14, 3), "-$262");
    EXPECT_EQ(cellColour(sim, 14, 3), red);
    EXPECT_EQ(cell(sim, 14, 5), "-0.5%");
    EXPECT_EQ(cellColour(sim, 14, 5), red);
    // The total wagered has no sign to show, so it keeps the table's ordinary text colour.
    EXPECT_EQ(cellColour(sim, 14, 4), sim->grdSim->palette().color(QPalette::Text));
    // $412.50, shown to the whole dollar.
    EXPECT_EQ(cell(sim, 15, 3), "$413");
    EXPECT_EQ(cellColour(sim, 15, 3), black);
    EXPECT_EQ(cell(sim, 15, 5), "0.7%");
    EXPECT_EQ(cell(sim, 4, 3), "1.3 s");
    EXPECT_EQ(EngineTestAccess::table(w.engine()).netWon[1], -262.0f);
    // The second index is the count range and the last the seat: this is the third figure of
    // "40,1000,-50" in seat 1's row for range 4.
    EXPECT_EQ(EngineTestAccess::table(w.engine()).countStats[3][4][1], -50);
}

TEST_F(Simulator, BadHandsAndAnEmptyTableAreRefusedWithNoFileWritten) {
    int calls = 0;
    // Counts the runs that got through. It has to stay at 0, since each refusal must come before
    // the runner is called.
    FrmSimulate::setRunner([&calls](int32_t (*)(int32_t), int32_t, int32_t) { ++calls; });
    // Removed beforehand, so that finding it at the end could mean only that a refused run had
    // written it.
    QFile::remove("default.stg");
    FrmSimulate* sim = open();
    // Not a number, the two sides of the lower limit, one more than a 32-bit signed integer holds,
    // a fraction, and nothing at all. Each must bring exactly one message, so the log is emptied
    // on every pass.
    for (const char* bad : {"abc", "0", "-5", "2,147,483,648", "1.5", ""}) {
        msgbox::log().clear();
        sim->cboHands->setEditText(bad);
        sim->cmdRun->click();
        EXPECT_FALSE(sim->running());
        ASSERT_EQ(msgbox::log().size(), 1) << bad;
        EXPECT_TRUE(msgbox::log()[0].contains("whole number from 1 to 2,147,483,647")) << bad;
    }
    msgbox::log().clear();
    state.gs.seatType = {0, 0, 0, 0};
    // A number that is accepted, so that the empty table is the one reason left to refuse.
    sim->cboHands->setEditText("10,000");
    sim->cmdRun->click();
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("No seat is in play"));
    EXPECT_EQ(calls, 0);
    for (const char* file : {"sim.rul", "simtable.sim", "simoutput.sim", "default.stg"})
        EXPECT_FALSE(QFile::exists(file)) << file;
}

TEST_F(Simulator, AMissingLibraryGivesAMessageAndNoRun) {
    // Set before the window opens, because opening already tries the library.
    FrmSimulate::setLibraryPath(data.tmp.path() + "/nothere/libKORVOSIM.so");
    writeAll("simoutput.sim", "stale");
    FrmSimulate* sim = open();
    // Said once when the window opens, and again at Run It.
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("cannot be loaded"));
    msgbox::log().clear();
    sim->cmdRun->click();
    EXPECT_FALSE(sim->running());
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("cannot be loaded")) << msgbox::log()[0].toStdString();
    EXPECT_TRUE(msgbox::log()[0].contains("nothere/libKORVOSIM.so"));
    // The library is tried before the input files are written, so a failed load leaves no sim.rul.
    EXPECT_FALSE(QFile::exists("sim.rul"));

    // A library without SIMSTART: any other shared object.
    msgbox::log().clear();
    // Qt's own core library does load, so this gets past the first check and fails at the lookup
    // of SIMSTART, which has a message of its own. The new path is taken up at the next Run It
    // without opening the window again.
    FrmSimulate::setLibraryPath(QLibraryInfo::path(QLibraryInfo::LibrariesPath) +
                                "/libQt6Core.so.6");
    sim->cmdRun->click();
    EXPECT_FALSE(sim->running());
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("has no SIMSTART")) << msgbox::log()[0].toStdString();
    EXPECT_FALSE(QFile::exists("sim.rul"));
}

TEST_F(Simulator, ARunThatLeavesNoResultsSaysSoAndKeepsNoStaleFile) {
    writeAll("simoutput.sim", fixedResults());  // an earlier run's results
    // Ends without writing anything. If the older simoutput.sim were still there, its 100 hands
    // would pass for the results of this run.
    FrmSimulate::setRunner([](int32_t (*)(int32_t), int32_t, int32_t) {});
    FrmSimulate* sim = open();
    runAndWait(sim);
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("no results")) << msgbox::log()[0].toStdString();
    EXPECT_EQ(cell(sim, 14, 2), "");
    EXPECT_EQ(EngineTestAccess::table(w.engine()).handsPlayed[1], 0);

    msgbox::log().clear();
    // A negative count in the second line. The message has to name the file and that line, and
    // nothing of the broken file may reach the statistics.
    standIn("\"Player\",1\r\n\"Total Hands\",-3\r\n");
    runAndWait(sim);
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("simoutput.sim, line 2"))
        << msgbox::log()[0].toStdString();
    EXPECT_EQ(EngineTestAccess::table(w.engine()).handsPlayed[1], 0);
}

TEST_F(Simulator, BothExportsAskWhereAndMatchTheExpectedFilesByteForByte) {
    SetClock clock;
    state.gs.customPlay[2] = 1;
    standIn(fixedResults(), &clock, fixedDetail());
    FrmSimulate* sim = open();
    runAndWait(sim);
    // With the date and the clock both set by the test, the files do not depend on the day or on
    // the speed of the machine, and can be compared byte for byte.
    FrmSimulate::setExportDate("3/14/2025");
    // The name chosen in another folder is where the file goes, and the
    // player is told where that is.
    const QString elsewhere = data.tmp.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    // Used up in order: the first dialog gets printed.txt and the second sheet.tsv.
    filedialogs::presetAnswers({elsewhere + "/printed.txt", elsewhere + "/sheet.tsv"});
    sim->cmdOutput->click();
    sim->cmdDilimit->click();
    EXPECT_EQ(readAll(elsewhere + "/printed.txt"),
              readAll(KORVO_FIXTURES + QStringLiteral("/export_printed.txt")));
    EXPECT_EQ(readAll(elsewhere + "/sheet.tsv"),
              readAll(KORVO_FIXTURES + QStringLiteral("/export_spreadsheet.txt")));
    EXPECT_FALSE(QFile::exists("printed.txt"));
    ASSERT_EQ(msgbox::log().size(), 2);
    EXPECT_TRUE(msgbox::log()[0].contains(elsewhere + "/printed.txt"));
    EXPECT_TRUE(msgbox::log()[1].contains(elsewhere + "/sheet.tsv"));

    // The save dialog was asked, starting in the player's documents folder,
    // the spreadsheet as .tsv.
    ASSERT_EQ(filedialogs::log().size(), 2);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An account may have no documents folder, as on a build machine; the expected start is then
    // the home folder.
    if (!QDir(documents).exists()) documents = QDir::homePath();
    // These refer into the log itself, so they are read before the next export adds another
    // request to it.
    const filedialogs::Request& printed = filedialogs::log()[0];
    const filedialogs::Request& sheet = filedialogs::log()[1];
    EXPECT_TRUE(printed.save);
    // The request's folder carries a suggested file name at its end, which absolutePath() takes
    // off.
    EXPECT_EQ(QFileInfo(printed.folder).absolutePath(), documents);
    EXPECT_EQ(printed.defaultSuffix, "txt");
    EXPECT_EQ(sheet.defaultSuffix, "tsv");
    EXPECT_TRUE(sheet.filter.contains("*.tsv"));
    // The second export starts where the first went.
    EXPECT_EQ(QFileInfo(sheet.folder).absolutePath(), elsewhere);

    // Cancelled: nothing is written, nothing said.
    msgbox::log().clear();
    // A null string is how a preset answer says that the dialog was cancelled.
    filedialogs::presetAnswers({QString()});
    sim->cmdOutput->click();
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(msgbox::log().isEmpty());

    // A folder that cannot be written: said, with the place.
    filedialogs::presetAnswers({data.tmp.path() + "/nothere/report.txt"});
    // The folder does not exist, so the write fails whatever rights the test runs with.
    sim->cmdOutput->click();
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("was not written to")) << msgbox::log()[0].toStdString();
}

TEST_F(Simulator, FasterSimStartsTheBarAtZero) {
    standIn(fixedResults());
    FrmSimulate* sim = open();
    runAndWait(sim);  // a run with the bar: full at its end
    ASSERT_EQ(sim->Shape1->width(), 215);

    // Keeps the run going until the bar has been looked at. The runner works on another thread,
    // hence the atomic flag.
    std::atomic<bool> release{false};
    FrmSimulate::setRunner([&](int32_t (*)(int32_t), int32_t, int32_t fast) {
        EXPECT_EQ(fast, 1);
        while (!release.load()) QThread::yieldCurrentThread();
        writeAll("simoutput.sim", fixedResults());
    });
    sim->chkFast->setChecked(true);
    QSignalSpy done(sim, &FrmSimulate::runFinished);
    sim->cmdRun->click();
    ASSERT_TRUE(sim->running());
    // Checked while the runner is still held; once it is released the bar may be full at any
    // moment.
    EXPECT_EQ(sim->Shape1->width(), 0);  // not the last run's 100%
    EXPECT_FALSE(sim->Shape1->isVisible());
    release = true;
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(sim->Shape1->width(), 215);  // the run is over
}

TEST_F(Simulator, ThePanelShowsEveryFigureOfThreeSeatsAndWhyN0IsADash) {
    // All three seats play, which gives the panel its longest text.
    state.gs.seatType = {0, kSeatComputer, kSeatComputer, kSeatComputer};
    SetClock clock;
    standIn(threeSeatResults(), &clock, fixedDetail(3));
    FrmSimulate* sim = open();
    sim->show();
    runAndWait(sim);
    ASSERT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    const QString panel = sim->lblPrecision->text();
    for (const char* seat : {"Seat 1", "Seat 2", "Seat 3"})
        EXPECT_TRUE(panel.contains(seat)) << seat;
    // Seat 1 loses on average: a dash, and the tooltip says why.
    EXPECT_TRUE(panel.contains(QString::fromUtf8("N0 \u2014"))) << panel.toStdString();
    // Seat 2's figure from the detail: (11.5 / 0.65)² = 313.
    EXPECT_TRUE(panel.contains("N0 313 rounds")) << panel.toStdString();
    EXPECT_EQ(sim->lblPrecision->toolTip(), QString::fromUtf8(kNoN0Reason));

    // Every line can be seen: the panel is tall enough for its text, or
    // scrolls down to its end; with a large font too.
    QScrollArea* area = sim->scrPrecision;
    ASSERT_TRUE(area);
    // 0 stands for the font as it is and 16 for a large one, set on the label itself.
    for (const qreal points : {0.0, 16.0}) {
        if (points > 0) {
            QFont big = sim->lblPrecision->font();
            big.setPointSizeF(points);
            sim->lblPrecision->setFont(big);
        }
        // The label gets its new height when the layout's events are handled, so the check is
        // repeated for a while instead of made once.
        QTRY_VERIFY(sim->lblPrecision->height() >=
                    sim->lblPrecision->heightForWidth(sim->lblPrecision->width()));
        // How much of the label lies outside the view. The scroll bar has to reach at least that
        // far: a label 300 pixels high in a view of 200 needs a maximum of 100. A label that fits
        // gives a negative number, counted as 0.
        const int hidden = sim->lblPrecision->height() - area->viewport()->height();
        EXPECT_GE(area->verticalScrollBar()->maximum(), hidden > 0 ? hidden : 0) << points;
        if (points > 0) {
            EXPECT_GT(hidden, 0);  // the large font needs the scroll bar
        }
    }
    EXPECT_LE(area->geometry().bottom(), sim->cmdCharts->geometry().top());
    EXPECT_LE(area->geometry().right(), sim->width());
}

TEST_F(Simulator, ClosingAndReopeningKeepsTheHandsAndFasterSimButNotTheResults) {
    standIn(fixedResults());
    FrmSimulate* sim = open();
    // Typed without a separator on purpose, so that the grouping checked below must come from the
    // window.
    sim->cboHands->setEditText("50000");
    sim->chkFast->setChecked(true);
    runAndWait(sim);
    // The number typed is shown with its digits grouped, the user's way.
    QLocale grouping;
    // Qt's "C" locale leaves the group separators out by default. Clearing that option gives the
    // expected text its grouping under such a locale too.
    grouping.setNumberOptions(grouping.numberOptions() & ~QLocale::OmitGroupSeparator);
    EXPECT_EQ(sim->cboHands->currentText(), grouping.toString(50000));
    EXPECT_EQ(sim->Shape1->width(), 215);  // the run is over: full, with Faster Sim too
    EXPECT_EQ(cell(sim, 14, 3), "-$262");
    // The QPointer turns null when the window is deleted, which proves that the next open() makes
    // a new one.
    QPointer<FrmSimulate> closed = sim;
    sim->cmdExit->click();
    QTRY_VERIFY(closed.isNull());
    EXPECT_EQ(EngineTestAccess::table(w.engine()).handsPlayed[1],
              100);  // the statistics keep the run

    FrmSimulate* again = open();
    EXPECT_EQ(again->cboHands->currentText(), grouping.toString(50000));
    EXPECT_TRUE(again->chkFast->isChecked());
    EXPECT_EQ(cell(again, 3, 3), "");
    EXPECT_EQ(cell(again, 14, 3), "");
    EXPECT_FALSE(again->lblPrecision->text().contains("Seat 1"));
    // The run's 100 hands outlived the closing, but opening takes the table afresh and clears
    // them.
    EXPECT_EQ(EngineTestAccess::table(w.engine()).handsPlayed[1], 0);
}

TEST_F(Simulator, TheExitWaitsForARunWhileTheBarMovesAndTheMainWindowTakesNoInput) {
    std::atomic<bool> release{false};
    std::atomic<int> progressCalls{0};
    // Reports the half-way mark once and then waits, so the bar has a fixed place to reach while
    // the run is held open.
    FrmSimulate::setRunner([&](int32_t (*progress)(int32_t), int32_t hands, int32_t) {
        progress(hands / 2);
        ++progressCalls;
        while (!release.load()) QThread::yieldCurrentThread();
        writeAll("simoutput.sim", fixedResults());
    });
    int helpCalls = 0;
    // Help serves as a probe: F1 in the main window opens it when input gets through, so the count
    // tells whether the window is blocked.
    setHelpOpener([&helpCalls](const QUrl&) {
        ++helpCalls;
        return true;
    });
    FrmSimulate* sim = open();
    sim->cboHands->setEditText("1,000");
    sim->cmdRun->click();
    ASSERT_TRUE(sim->running());
    EXPECT_TRUE(FrmSimulate::runInProgress());
    EXPECT_FALSE(sim->cmdExit->isEnabled());
    EXPECT_EQ(sim->cursor().shape(), Qt::WaitCursor);
    // 500 of 1,000 hands is half of 215 pixels, 107.5, cut to 107. The progress call comes from
    // the run's thread and the width follows a little later, hence the repeated check.
    QTRY_COMPARE(sim->Shape1->width(), 107);  // half-way, drawn by the window's timer
    QTest::keyClick(&w, Qt::Key_F1);          // the main window takes no input
    EXPECT_EQ(helpCalls, 0);
    sim->close();  // and the simulator does not close under the run
    EXPECT_TRUE(sim->isVisible());

    // This timer can fire only if waitForRun() handles events. If it merely blocked, the runner
    // would never be released and the test would hang here.
    QTimer::singleShot(0, [&] { release = true; });
    FrmSimulate::waitForRun();
    EXPECT_FALSE(FrmSimulate::runInProgress());
    // The results are already in the table when waitForRun() returns, with no further events
    // needed.
    EXPECT_EQ(EngineTestAccess::table(w.engine()).handsPlayed[1], 100);
    EXPECT_EQ(cell(sim, 14, 3), "-$262");
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(helpCalls, 1);
    // The opener refers to a local of this test, so it has to be taken out before the test ends.
    // The same goes for the help test below.
    setHelpOpener({});
}

TEST_F(Simulator, HelpFromTheButtonAndF1) {
    QStringList topics;
    setHelpOpener([&topics](const QUrl& url) {
        // Just the page's name, without folder and extension, so that the test does not depend on
        // where the help is installed.
        topics << QFileInfo(url.toLocalFile()).baseName();
        return true;
    });
    FrmSimulate* sim = open();
    sim->cmdHelp->click();
    // The key goes to the hands field and not to the window, as when a player presses F1 while
    // typing.
    QTest::keyClick(sim->cboHands, Qt::Key_F1);
    EXPECT_EQ(topics, (QStringList{"simulate", "simulate"}));
    setHelpOpener({});
}

// ---- Stopping a run ----------------------------------------------------------

namespace {

// Waits `ms` while the windows keep handling events.
void pump(int ms) {
    // A plain sleep would hold up the window's timer and the signal of a run's end. The passes are
    // kept short so that the wait ends close to the time asked for.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST_F(Simulator, StopEndsARunOfTheLibraryAndShowsTheHandsPlayed) {
    // The real library, with and without "Faster Sim", stopped by the
    // button and by Escape.
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        msgbox::log().clear();
        FrmSimulate* sim = open();
        ASSERT_TRUE(msgbox::log().isEmpty()) << msgbox::log().value(0).toStdString();
        EXPECT_FALSE(sim->cmdStop->isEnabled());
        sim->chkFast->setChecked(fast);
        // Still within a 32-bit integer, but far more hands than can be played in the time
        // allowed, so the run ends by being stopped.
        sim->cboHands->setEditText("2,000,000,000");
        QSignalSpy done(sim, &FrmSimulate::runFinished);
        sim->cmdRun->click();
        ASSERT_TRUE(sim->running());
        EXPECT_TRUE(sim->cmdStop->isEnabled());
        EXPECT_FALSE(sim->cmdRun->isEnabled());
        // Time to play at least kMinStoppedHands; a stop with fewer shows no results, and the
        // checks below would fail.
        pump(300);
        if (fast)
            QTest::keyClick(sim, Qt::Key_Escape);
        else
            sim->cmdStop->click();
        ASSERT_TRUE(done.wait(10000));
        EXPECT_FALSE(sim->running());
        EXPECT_FALSE(sim->cmdStop->isEnabled());
        EXPECT_TRUE(sim->cmdRun->isEnabled());
        EXPECT_TRUE(msgbox::log().isEmpty()) << msgbox::log().value(0).toStdString();

        // The hands of the highest seat in play, which the run counts.
        int last = kSeats;
        while (state.gs.seatType[last] == 0) --last;
        // Read from the table after the stop, since how many hands were played differs from run to
        // run. The expected texts are built from this number.
        const int32_t played = EngineTestAccess::table(w.engine()).handsPlayed[last];
        EXPECT_GE(played, kMinStoppedHands);
        EXPECT_LT(played, 2000000000);
        const QString stopped =
            QString::fromStdString("Stopped after " + handsText(played) + " hands");
        EXPECT_EQ(cell(sim, 3, 4), stopped);
        EXPECT_EQ(cell(sim, 3, 3), QString::fromStdString(handsText(played)));
        EXPECT_NE(cell(sim, 14, 3), "");
        EXPECT_TRUE(sim->lblPrecision->text().contains(stopped));
        // The text fits its two cells, and Stop its button.
        const QTableWidgetItem* mark = sim->grdSim->item(3, 4);
        // The mark starts in column 4 and runs on into column 5, so it is measured against both
        // widths, less 6 pixels for the margins.
        EXPECT_LE(QFontMetrics(mark->font()).horizontalAdvance(mark->text()),
                  sim->grdSim->columnWidth(4) + sim->grdSim->columnWidth(5) - 6);
        EXPECT_LE(sim->cmdStop->fontMetrics().horizontalAdvance("Stop") + 6, sim->cmdStop->width());
        EXPECT_LE(sim->cmdStop->geometry().right(), sim->cmdHstats->x());
        // Taken on the first pass, while its window is still open, and copied out after the loop.
        if (!fast) sim->grab().save(QDir(data.tmp.path()).filePath("stopped.png"));

        // Both exports say so.
        const QString dir = data.tmp.path();
        filedialogs::presetAnswers({dir + "/printed.txt", dir + "/sheet.tsv"});
        sim->cmdOutput->click();
        sim->cmdDilimit->click();
        for (const char* f : {"/printed.txt", "/sheet.tsv"}) {
            QFile file(dir + f);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f;
            EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(stopped)) << f;
        }
        // The window must be gone before the next pass, or open() would give back this one with
        // its results still in it.
        QPointer<FrmSimulate> closed = sim;
        sim->cmdExit->click();
        QTRY_VERIFY(closed.isNull());
    }
    // The picture is kept when KORVO_SHOTS names a folder; otherwise it goes with the data folder.
    // QFile::copy() does not overwrite, so an older picture there has to be removed to get a new
    // one.
    if (const char* shots = std::getenv("KORVO_SHOTS"))
        QFile::copy(QDir(data.tmp.path()).filePath("stopped.png"),
                    QDir(shots).filePath("simulator-stopped.png"));
}

TEST_F(Simulator, AStopWithTooFewHandsShowsNoResultsButAMessage) {
    // A stand-in that plays until stopped, then writes 100 hands.
    std::atomic<bool> stop{false};
    // The second function is the stop switch: a value other than 0 asks the run to end and 0 takes
    // the request back. The runner still writes its results after the stop, as the window needs
    // them to know how many hands were played.
    FrmSimulate::setRunner(
        [&stop](int32_t (*)(int32_t), int32_t, int32_t) {
            while (!stop.load()) QThread::yieldCurrentThread();
            writeAll("simoutput.sim", fixedResults());
        },
        [&stop](int32_t on) { stop = on != 0; });
    FrmSimulate* sim = open();
    sim->cboHands->setEditText("10,000");
    QSignalSpy done(sim, &FrmSimulate::runFinished);
    sim->cmdRun->click();
    ASSERT_TRUE(sim->running());
    sim->cmdStop->click();
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("Stopped after 100 hands: too few to report"))
        << msgbox::log()[0].toStdString();
    // The grid still says how far the run came, while the hands and money cells stay empty and the
    // table's statistics stay at zero.
    EXPECT_EQ(cell(sim, 3, 4), "Stopped after 100 hands");
    EXPECT_EQ(cell(sim, 3, 3), "");
    EXPECT_EQ(cell(sim, 14, 3), "");
    EXPECT_EQ(EngineTestAccess::table(w.engine()).handsPlayed[1], 0);
}

TEST_F(Simulator, TheProgramsExitStopsARunInsteadOfWaitingForIt) {
    FrmSimulate* sim = open();
    sim->chkFast->setChecked(true);
    sim->cboHands->setEditText("2,000,000,000");
    sim->cmdRun->click();
    ASSERT_TRUE(FrmSimulate::runInProgress());
    pump(100);
    // On return the run has ended and its window is up to date; the checks that follow handle no
    // events in between.
    FrmSimulate::stopRunForExit();
    EXPECT_FALSE(FrmSimulate::runInProgress());
    EXPECT_TRUE(cell(sim, 3, 4).startsWith("Stopped after"));
    FrmSimulate::waitForRun();  // returns at once
}

TEST_F(Simulator, TheRiskSettingsAreKeptAsPreferencesAndRefusedValuesAreSaid) {
    standIn(fixedResults(), nullptr, fixedDetail());
    // Kept to compare at the end: the risk settings belong to korvoplay.ini, and bj.rul must not
    // change by a byte.
    const std::string settingsFile = readAll("bj.rul");
    FrmSimulate* sim = open();
    EXPECT_EQ(sim->txtRoundsPerHour->text(), "100");
    EXPECT_EQ(sim->txtTripHours->text(), "10");
    EXPECT_EQ(sim->txtTargetRisk->text(), "1%");
    runAndWait(sim);
    ASSERT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    EXPECT_TRUE(sim->lblPrecision->text().contains("at 100 rounds an hour"));

    // Accepted: the panel shows the figures at once, the preference keeps it.
    sim->txtRoundsPerHour->setText("250");
    // setText() does not send editingFinished, so the test sends it, as leaving the field or
    // pressing Enter would.
    Q_EMIT sim->txtRoundsPerHour->editingFinished();
    // Typed without the sign: the field writes it back as "2.5%" and the preference holds the
    // fraction 0.025.
    sim->txtTargetRisk->setText("2.5");
    Q_EMIT sim->txtTargetRisk->editingFinished();
    EXPECT_TRUE(msgbox::log().isEmpty());
    EXPECT_TRUE(sim->lblPrecision->text().contains("at 250 rounds an hour"))
        << sim->lblPrecision->text().toStdString();
    EXPECT_TRUE(sim->lblPrecision->text().contains("Bankroll for 2.5% risk"));
    EXPECT_EQ(sim->txtTargetRisk->text(), "2.5%");
    EXPECT_EQ(preferences::simulatorRiskSettings().roundsPerHour, 250);
    EXPECT_DOUBLE_EQ(preferences::simulatorRiskSettings().targetRisk, 0.025);
    EXPECT_TRUE(QFile::exists("korvoplay.ini"));
    EXPECT_EQ(readAll("bj.rul"), settingsFile);  // never in the settings file

    // Refused: a message with the range, and the field shows its setting.
    for (const auto& [edit, text] :
         {std::pair{sim->txtRoundsPerHour, "1001"}, std::pair{sim->txtTripHours, "0"},
          std::pair{sim->txtTargetRisk, "60%"}}) {
        msgbox::log().clear();
        // The last accepted setting, which the field has to go back to. Each refused value follows
        // one that was accepted, so a field left as typed would be noticed.
        const QString before = edit->text();
        edit->setText(text);
        Q_EMIT edit->editingFinished();
        ASSERT_EQ(msgbox::log().size(), 1) << text;
        EXPECT_TRUE(msgbox::log()[0].contains(" to ")) << msgbox::log()[0].toStdString();
        EXPECT_EQ(edit->text(), before);
    }

    // A refused value typed just before Run It stops the run; the trip
    // length of an accepted one goes to simoptions.sim beside sim.rul.
    msgbox::log().clear();
    // No editingFinished is sent this time, so it is up to Run It itself to read the field and
    // refuse it.
    sim->txtTripHours->setText("abc");
    // The accepted run above came before this; with the file removed, one found afterwards could
    // only come from the refused run.
    QFile::remove("simoptions.sim");
    sim->cmdRun->click();
    EXPECT_FALSE(sim->running());
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_FALSE(QFile::exists("simoptions.sim"));
    msgbox::log().clear();
    sim->txtTripHours->setText("4");
    runAndWait(sim);
    EXPECT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    EXPECT_EQ(readAll("simoptions.sim"),
              std::string("\"Simulation options\",1\r\n\"Trip rounds\",1000\r\n"));  // 4 x 250

    // The next opening starts from the preferences.
    QPointer<FrmSimulate> closed = sim;
    sim->cmdExit->click();
    QTRY_VERIFY(closed.isNull());
    FrmSimulate* again = open();
    EXPECT_EQ(again->txtRoundsPerHour->text(), "250");
    EXPECT_EQ(again->txtTripHours->text(), "4");
    EXPECT_EQ(again->txtTargetRisk->text(), "2.5%");
}

TEST_F(Simulator, ThePanelShowsTheRiskFiguresAndUseThisRampWritesTheSeatsBetRows) {
    // Seat 1 alone, played by the real library, since the ramp figures need the details of a true
    // run.
    state.gs.seatType = {0, kSeatComputer, kSeatNone, kSeatNone};
    FrmSimulate* sim = open();
    sim->cboHands->setEditText("200,000");
    runAndWait(sim);
    ASSERT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    const QString panel = sim->lblPrecision->text();
    for (const char* figure :
         {"Results and risk", "Win per round ", "Win per hour", "DI ", "SCORE ", "Risk of ruin of ",
          "Bankroll for 13.5% risk", "Risk within 10 hours", "Ruin simulated", "Flat-bet baseline",
          "Seat's ramp", "Best ramp"})
        EXPECT_TRUE(panel.contains(figure)) << figure << "\n" << panel.toStdString();
    // In dollars, a loss written "-$0.15".
    EXPECT_TRUE(panel.contains(QRegularExpression(QStringLiteral("Win per round -?\\$\\d"))))
        << panel.toStdString();
    // Never a number that is not one, nor a negative bankroll.
    for (const char* never : {"nan", "inf", "Bankroll for 5% risk -", "Bankroll for 13.5% risk -"})
        EXPECT_FALSE(panel.contains(QLatin1String(never))) << never;
    // The panel scrolls to every line and to the button below them.
    QScrollArea* area = sim->scrPrecision;
    // Repeated until the layout has given the panel its full height; the scroll range checked next
    // depends on it.
    QTRY_VERIFY(area->widget()->height() >=
                sim->lblPrecision->heightForWidth(sim->lblPrecision->width()));
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_FALSE(sim->grab().isNull());

    const std::vector<SeatRisk> risk = sim->risk();
    // One entry for each seat in play, and one button for each best ramp found, so both lists have
    // a single element at index 0 although the seat is number 1.
    ASSERT_EQ(risk.size(), 1u);
    ASSERT_TRUE(risk[0].bestRamp) << risk[0].bestRampReason;
    ASSERT_EQ(sim->cmdUseRamp.size(), 1u);
    EXPECT_EQ(sim->cmdUseRamp[0]->text(), "Use this ramp for seat 1");
    // A copy, because the click changes the engine's own strategy, which sm below refers to.
    const StrategyModel before = w.engine().strategy();
    sim->cmdUseRamp[0]->click();
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("Save the strategy")) << msgbox::log()[0].toStdString();
    const StrategyModel& sm = w.engine().strategy();
    // The old name described the rows the ramp replaced.
    EXPECT_EQ(sm.betName[1], kBestRampName);
    EXPECT_EQ(sm.betName[2], before.betName[2]);
    // The ramp's steps count from 0 and the strategy's rows from 1, so limit[0] belongs in
    // betCountLimit[1][1], where the second index is the seat.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sm.betCountLimit[i + 1][1], risk[0].bestRamp->limit[static_cast<size_t>(i)]);
        EXPECT_EQ(sm.betUnits[i + 1][1], risk[0].bestRamp->units[static_cast<size_t>(i)]);
        // Other seats are untouched.
        EXPECT_EQ(sm.betUnits[i + 1][2], before.betUnits[i + 1][2]);
    }
    // The way back: the ramp read out of the strategy equals the one the panel offered, so nothing
    // was lost or moved in the writing.
    EXPECT_EQ(seatRampFor(w.engine().settings(), sm, 1).ramp, *risk[0].bestRamp);
}
