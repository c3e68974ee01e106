/*
 * Runs the main window: it owns the table display and the game engine, turns buttons, menu
 * commands and keys into engine calls, and serves as the engine's host for dialogs, sounds and
 * waits. The engine's waits let events through, so handlers here can run while startGame() is
 * still on the stack. Handlers therefore change state and then call wakeWaiters(), leaving the
 * waiting code to return by itself. Two members carry such requests: quitting_ ends the waits on
 * exit, and pendingDrill_ holds a drill until the game has returned.
 */
#include "ui/shell/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/common/screenfit.h"
#include "ui/common/twips.h"
#include "ui/drills/frmdrill.h"
#include "ui/drills/frmpdrill.h"
#include "ui/presentation/sounds.h"
#include "ui/presentation/waiting.h"
#include "ui/progress/frmprogress.h"
#include "ui/shell/frmoptions.h"
#include "ui/shell/frmplayers.h"
#include "ui/shell/frmrules.h"
#include "ui/shell/frmsave.h"
#include "ui/simulator/frmsimulate.h"
#include "ui/stats/statsmenu.h"
#include "ui/strategy/frmstrategy.h"
#include "ui/table/tabledisplay.h"
#include "ui/table/tableplaces.h"

namespace korvo {

// The engine is given the table and this window by reference, so table_ must be built before
// engine_. The order of the members in the class decides that, not the order of this list. start()
// does the loading of settings and the opening of the practice record separately.
FrmMain::FrmMain(AppState& state, QString shipped, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      shipped_(std::move(shipped)),
      table_(new TableDisplay(this)),
      engine_(state.gs, state.sm, *table_, *this) {
    setObjectName(QStringLiteral("frmMain"));
    // Lets eventFilter() see mouse presses on the table, which as a child widget gets them itself.
    table_->installEventFilter(this);
    setCentralWidget(table_);

    connect(table_->cmdHit, &QPushButton::clicked, this,
            [this] { engine_.actionButton(Move::Hit); });
    connect(table_->cmdStand, &QPushButton::clicked, this,
            [this] { engine_.actionButton(Move::Stand); });
    connect(table_->cmdDouble, &QPushButton::clicked, this,
            [this] { engine_.actionButton(Move::Double); });
    connect(table_->cmdSplit, &QPushButton::clicked, this,
            [this] { engine_.actionButton(Move::Split); });
    connect(table_->cmdSurr, &QPushButton::clicked, this,
            [this] { engine_.actionButton(Move::Surrender); });
    connect(table_->cmdRec, &QPushButton::clicked, this, [this] { engine_.recommendButton(); });
    connect(table_->cmdWong, &QPushButton::clicked, this, [this] { engine_.wongIn(); });

    engine_.setRecorder(&recorder_);
    setupMenus();
    table_->showStartHint(true);
    fitToScreenOnShow(this);
    // Every pause and wait ends at once when the program is ending; the game
    // gives each of its waits its own end as well.
    setWaitAbort([this] { return quitting_; });
    // Without a screen the height counts as 7501, the lowest value that still gives the normal
    // layout in applyLayout().
    const QScreen* screen = QGuiApplication::primaryScreen();
    applyLayout(screen ? screen->geometry().height() * kTwipsPerPixel : 7501);
    updateMainCaption();
}

// The abort condition captures this window, so it is withdrawn here; a later wait would otherwise
// call into a destroyed object.
FrmMain::~FrmMain() {
    setWaitAbort({});
}

// `menu` is a plain QWidget so that a command can go into a menu or straight onto the menu bar, as
// Strategy, Simulate and Help do. The action belongs to the window, not to the menu.
QAction* FrmMain::addCommand(QWidget* menu, const char* name, const QString& text,
                             std::function<void()> command) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    connect(action, &QAction::triggered, this, std::move(command));
    return action;
}

void FrmMain::setupMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addCommand(file, "mnuExit", QStringLiteral("E&xit"), [this] { exitProgram(); });

    QMenu* game = bar->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("mnuGame"));
    addCommand(game, "mnuStart", QStringLiteral("&Start Game"), [this] {
        table_->showStartHint(false);
        // Returns when the game is over. A drill asked for during the game has only been noted by
        // then, so it is opened next.
        engine_.startGame();
        openPendingDrill();
    });
    addCommand(game, "mnuPlayers", QStringLiteral("&Players"), [this] { openPlayers(); });
    addCommand(game, "mnuRules", QStringLiteral("&Rules"), [this] { openRules(); });
    addCommand(game, "mnuOptions", QStringLiteral("&Options"), [this] { openOptions(); });
    addCommand(game, "mnuPdrill", QStringLiteral("Pla&ying Drill"), [this] { openPlayingDrill(); });
    addCommand(game, "mnuDrill", QStringLiteral("&Counting Drill"),
               [this] { openCountingDrill(); });
    addCommand(game, "mnuReset", QStringLiteral("R&eset"), [this] {
        engine_.resetGame();
        table_->showStartHint(true);
    });

    addCommand(bar, "mnuStrategy", QStringLiteral("S&trategy"), [this] { openStrategy(); });

    QMenu* stats = bar->addMenu(QStringLiteral("St&atistics"));
    stats->setObjectName(QStringLiteral("mnuStatistics"));
    // ---- The statistics windows, the charts and the simulator ----
    auto toBack = [this] { sendMainToBack(); };
    addCommand(stats, "mnuHstats", QStringLiteral("&Hand Stats"),
               [this, toBack] { openHandStatsWindow(engine_, this, toBack); });
    addCommand(stats, "mnuCstats", QStringLiteral("&Count Stats"),
               [this, toBack] { openCountStatsWindow(engine_, this, toBack); });
    addCommand(stats, "mnuErrors", QStringLiteral("&Error Stats"),
               [this, toBack] { openErrorStatsWindow(engine_, this, toBack); });
    addCommand(stats, "mnuCharts", QStringLiteral("C&harts"),
               [this, toBack] { openChartsWindow(engine_, state_.sim, this, toBack); });
    addCommand(stats, "mnuProgress", QStringLiteral("&Progress"),
               [this] { (new FrmProgress(recorder_.store(), this))->show(); });

    addCommand(bar, "mnuSimulate", QStringLiteral("Si&mulate"),
               [this, toBack] { openSimulatorWindow(toBack); });
    addCommand(bar, "mnuHelp", QStringLiteral("&Help (F1)"),
               [this] { showHelp(QStringLiteral("toc"), this); });
}

// Chooses between two layouts by height in twips: 7500 is compact, 7501 is normal. The window is
// centred last because rect() must already have its final size. With an available area of 1920 by
// 1040 at the origin and a window of 800 by 600, the corner lands at 560, 220.
void FrmMain::applyLayout(int screenHeightTwips) {
    compact_ = screenHeightTwips < 7501;
    // The play panel and the money label of seat 2 move up on a low screen.
    table_->setPlayFrameTop(compact_ ? places::kCompactPlayFrameTop : places::kPlayFrameTop);
    table_->lblTotal[2]->move(compact_ ? places::kCompactTotalLabel2 : places::kNormalTotalLabel2);
    fitAroundTable();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmMain::fitAroundTable() {
    // The table lies wholly below the menu bar, even where the bar takes two
    // rows (a large font or scale): the window is as tall as both.
    const int w = table_->width();
    // heightForWidth() gives no positive value when the bar's height does not depend on its width;
    // the size hint then serves. A table of 800 by 600 under a bar of 44 makes a window of 800 by
    // 644.
    const int bar = menuBar()->heightForWidth(w) > 0 ? menuBar()->heightForWidth(w)
                                                     : menuBar()->sizeHint().height();
    setFixedSize(w, bar + table_->height());
}

bool FrmMain::event(QEvent* e) {
    // The base class handles the change first, so that the bar is measured with its new font or
    // style.
    const bool done = QMainWindow::event(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
        e->type() == QEvent::ScreenChangeInternal)
        fitAroundTable();
    return done;
}

void FrmMain::start() {
    const LoadReport report = loadSettings(
        state_.gs, state_.sm, QDir(shipped_).filePath(QStringLiteral("default.stg")).toStdString());
    // Follows the loading, so the counts start from the loaded settings; displayCount is likewise
    // set afterwards and overrides whatever was loaded.
    engine_.resetRunningCounts();
    state_.gs.displayCount = true;
    updateMainCaption();
    QStringList lines;
    for (const auto& m : report.problems) lines << QString::fromStdString(m);
    for (const auto& m : report.warnings) lines << QString::fromStdString(m);
    if (!lines.isEmpty())
        msgbox::show(this, report.problems.empty() ? QMessageBox::Warning : QMessageBox::Critical,
                     QStringLiteral("Settings"), lines.join(QStringLiteral("\n\n")));
    // A damaged practice record is moved aside now, and the player told once.
    recorder_.open(this);
}

void FrmMain::updateMainCaption() {
    setWindowTitle(QStringLiteral("Larkvale BlackJack   Decks: %1").arg(state_.gs.decks));
}

// Keeps the other windows above this one by raising them rather than lowering the main window,
// which could drop it behind other programs. Menus are top-level widgets too and are left out.
void FrmMain::sendMainToBack() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w)) w->raise();
}

// ---- The settings dialogs and the strategy editor ------------------------------

void FrmMain::openPlayers() {
    FrmPlayers dialog(state_, engine_, shipped_, this);
    dialog.exec();
    sendMainToBack();
}

void FrmMain::openRules() {
    FrmRules dialog(state_.gs, this, &state_.sm);
    dialog.exec();
    // The number of decks is part of the caption and may have changed in the dialog.
    updateMainCaption();
    sendMainToBack();
}

void FrmMain::openOptions() {
    FrmOptions dialog(engine_, state_.gs, this);
    dialog.exec();
    // The table and the recorder keep their own copy of these choices, so both are brought up to
    // date once the dialog has closed.
    table_->setHandTotalsShown(preferences::showHandTotals());
    recorder_.reloadPreference();
    sendMainToBack();
}

void FrmMain::openSimulatorWindow(const std::function<void()>& sendToBack) {
    // An open simulator already holds the table: it only comes to the front.
    const auto* open = findChild<FrmSimulate*>(QString(), Qt::FindDirectChildrenOnly);
    // The question comes up only if no simulator is visible and opening one would end a game. A
    // simulator that exists but is hidden counts as not open. Any answer but Yes leaves the game
    // alone.
    if (!(open && open->isVisible()) && simulatorWouldEndAGame(engine_) &&
        msgbox::show(this, QMessageBox::Question, QStringLiteral("Korvo Simulator"),
                     QString::fromLatin1(kSimulatorTakesTableQuestion),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    openSimulator(engine_, state_.sim, this, sendToBack);
}

void FrmMain::openStrategy() {
    FrmStrategy editor(state_, shipped_, this);
    editor.exec();
}

// Returns false when the save dialog is cancelled, with nothing changed. Otherwise quitting_ is
// set before the waiters are woken, because the abort condition reads it: a waiter woken earlier
// would find no reason to stop.
bool FrmMain::exitProgram() {
    FrmSave dialog(state_, engine_.table(), this);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Every wait of a game or drill ends now; then the program ends.
    quitting_ = true;
    engine_.endForExit();
    wakeWaiters();
    Q_EMIT programEnding();
    return true;
}

void FrmMain::closeEvent(QCloseEvent* e) {
    // Once quitting_ is set the save question has been answered, so a later close goes through
    // without asking again.
    if (quitting_ || exitProgram()) {
        e->accept();
    } else {
        e->ignore();  // "Cancel" keeps the program running
    }
}

void FrmMain::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        showHelp(table_->actionsVisible() ? QStringLiteral("palettes") : QStringLiteral("toc"),
                 this);
        return;
    }
    const QString text = e->text();
    // Play keys in either case; Alt and Ctrl combinations belong to the menus.
    const bool plain = (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    // Shift+H passes as plain, while Ctrl+H keeps its Ctrl bit and goes to the base class. So does
    // a letter for which playKey() returns false. A letter outside Latin-1 reaches playKey() as 0.
    if (text.size() == 1 && text.at(0).isLetter() && plain &&
        engine_.playKey(text.at(0).toLatin1()))
        return;
    QMainWindow::keyPressEvent(e);
}

// A press on the table brings this window forward and gives it the keyboard, then lifts the other
// windows over it again; raising it last would cover them. The press itself still reaches the
// table.
bool FrmMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == table_ && e->type() == QEvent::MouseButtonPress) {
        raise();
        activateWindow();
        sendMainToBack();
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- HostPort --------------------------------------------------------------------

void FrmMain::closeBetDialog() {
    // Hidden, not destroyed: showBetDialog() creates the dialog once and uses it again.
    if (betDialog_) betDialog_->hide();
}

void FrmMain::closeDrills() {
    if (drill_) drill_->close();
    if (pdrill_) pdrill_->close();
}

void FrmMain::showBetDialog(const BetDialogState& state) {
    if (!state.visible) {
        closeBetDialog();
        return;
    }
    if (!betDialog_) betDialog_ = new FrmBaction(engine_, this);
    betDialog_->showState(state);
    if (!betDialog_->isVisible()) betDialog_->show();
    betDialog_->raise();
    betDialog_->activateWindow();
}

// Puts the question without blocking; the engine gets the answer later through insuranceAnswer(),
// true only for Yes. An earlier question is withdrawn first, so two are never open from here. The
// given caption replaces the one set by the dialog's constructor.
void FrmMain::askInsurance(int seat, const std::string& caption) {
    closeInsuranceDialog();
    insuranceDialog_ = new FrmInsurance(seat, this);
    insuranceDialog_->setWindowTitle(QString::fromStdString(caption));
    insuranceDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(insuranceDialog_, &QDialog::finished, this,
            [this](int result) { engine_.insuranceAnswer(result == QDialog::Accepted); });
    insuranceDialog_->show();
    insuranceDialog_->raise();
    insuranceDialog_->activateWindow();
}

void FrmMain::closeInsuranceDialog() {
    if (!insuranceDialog_) return;
    // Closing a visible dialog rejects it and emits finished. Disconnecting first keeps a
    // withdrawn question from reaching the engine as a No.
    insuranceDialog_->disconnect(this);
    insuranceDialog_->close();
    insuranceDialog_ = nullptr;
}

void FrmMain::playSound(int id) {
    // The namespace is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    korvo::playSound(id, 0, nullptr);
}

void FrmMain::waitTenths(float tenths, const WaitCondition& abandon) {
    // Written as a negation so that NaN returns at once too, along with zero and negative times.
    if (!(tenths > 0)) return;
    // A tenth is 100 milliseconds, so 2.5 waits 250. Without an abandon condition one that is
    // never true stands in, and the wait can still be ended by the abort set in the constructor.
    waitFor(static_cast<qint64>(std::nearbyint(tenths * 100.0)),
            abandon ? abandon : WaitCondition([] { return false; }));
}

void FrmMain::waitUntil(const WaitCondition& done) {
    // Unqualified, this would call itself without end.
    korvo::waitUntil(done);
}
void FrmMain::handleEvents() {
    QCoreApplication::processEvents();
}
void FrmMain::roundStateChanged() {
    // A wait checks its condition again when woken, so it notices the new state of the round
    // promptly.
    wakeWaiters();
}

// ---- The drills ------------------------------------------------------------------

void FrmMain::openCountingDrill() {
    if (engine_.gameRunning()) {
        // The game ends at its next wait; the Start Game command opens the
        // drill once the game has returned, so loops never stack up.
        pendingDrill_ = kModeCountingDrill;
        // Moves the engine out of the game's mode; waking the waiters afterwards lets the game see
        // this now. A second request before the game returns replaces the first, as pendingDrill_
        // holds one mode.
        engine_.enterTableMode(kModeCountingDrill);
        wakeWaiters();
        return;
    }
    closeDrills();
    table_->showStartHint(false);
    // deleteLater() leaves the old drill alive until control is back in the event loop, since its
    // own code may still be running further up the stack.
    if (drill_) drill_->deleteLater();
    engine_.takeTable(kModeCountingDrill);
    drill_ = new FrmDrill(engine_, this, &recorder_);
    drill_->begin();
}

void FrmMain::openPlayingDrill() {
    // Same postponement as for the counting drill: only the request is noted while a game runs.
    if (engine_.gameRunning()) {
        pendingDrill_ = kModePlayingDrill;
        engine_.enterTableMode(kModePlayingDrill);
        wakeWaiters();
        return;
    }
    closeDrills();
    table_->showStartHint(false);
    if (pdrill_) pdrill_->deleteLater();
    pdrill_ = new FrmPdrill(engine_, engine_.strategy(), this, &recorder_);
    pdrill_->begin();  // takes the table itself
}

// Call it only after the game has returned; with a game still running the open functions would
// just note the request again. The request is cleared before it is acted on, so it is served once,
// and it is dropped when the program is ending.
void FrmMain::openPendingDrill() {
    const TableMode mode = pendingDrill_;
    pendingDrill_ = kModeIdle;
    if (quitting_) return;
    if (mode == kModeCountingDrill) openCountingDrill();
    if (mode == kModePlayingDrill) openPlayingDrill();
}

FrmDrill* FrmMain::countingDrill() const {
    return drill_;
}
FrmPdrill* FrmMain::playingDrill() const {
    return pdrill_;
}

}  // namespace korvo
