/*
 * Builds the main window and serves as the engine's view of the table. The constructor lays
 * labels, the play frame and the discard pile over a painted surface, fills the menu bar and
 * registers an abort test for waits. start() then loads the settings into the shared AppState,
 * which the engine works on too. During play the engine reports back through the TableView
 * overrides, which set and show those child widgets. Leaving goes through exitProgram(), which
 * marks the round as given up, wakes the waits and emits programEnding().
 */
#include "app/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include "app/frmsave.h"
#include "app/msgbox.h"
#include "presentation/pictures.h"
#include "presentation/sounds.h"
#include "presentation/waiting.h"

namespace korvo {

namespace {

constexpr int kTwipsPerPixel = 15;

// The table picture under everything else.
class TableSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The target is kTableSize rather than the widget's own rectangle, so the picture keeps its
    // scale when applyLayout() shortens the widget; what falls outside is clipped.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(QRect(QPoint(0, 0), kTableSize), tablePicture());
    }
};

// Top left corner in pixels, relative to the table widget. Entry 0 of both arrays is a filler so
// that a seat number indexes them directly. The bankroll place of seat 2 is replaced by
// applyLayout().
struct Place {
    int x, y;
};
// Bankroll and count labels of seats 1 (right) to 3 (left).
constexpr Place kTotalPlace[] = {{0, 0}, {490, 392}, {290, 434}, {86, 392}};
constexpr Place kCountPlace[] = {{0, 0}, {556, 350}, {356, 390}, {154, 352}};

}  // namespace

// The window keeps a reference to `state`, so the caller's AppState must outlive it. The engine
// receives this window before the labels exist, so it must make no display call until the body has
// built them.
FrmMain::FrmMain(AppState& state, QString shipped, QWidget* parent)
    : QMainWindow(parent), state_(state), shipped_(std::move(shipped)), engine_(state.gs, state.sm, *this) {
    setObjectName(QStringLiteral("frmMain"));
    table_ = new TableSurface(this);
    table_->setObjectName(QStringLiteral("imgTable"));
    table_->setFixedSize(633, 454);
    table_->installEventFilter(this);
    setCentralWidget(table_);

    // Slot 0 of the label arrays stays null. The place arrays end at seat 3, so a larger kSeats
    // needs more entries there.
    for (int p = 1; p <= kSeats; ++p) {
        lblTotal_[p] = new QLabel(table_);
        lblTotal_[p]->setObjectName(QStringLiteral("lblTotal%1").arg(p));
        lblTotal_[p]->setGeometry(kTotalPlace[p].x, kTotalPlace[p].y, 80, 16);
        lblTotal_[p]->hide();
        lblCnt_[p] = new QLabel(table_);
        lblCnt_[p]->setObjectName(QStringLiteral("lblCnt%1").arg(p));
        lblCnt_[p]->setGeometry(kCountPlace[p].x, kCountPlace[p].y, 40, 16);
        lblCnt_[p]->hide();
    }
    fmPlay_ = new QFrame(table_);
    fmPlay_->setObjectName(QStringLiteral("fmPlay"));
    fmPlay_->hide();
    discardPile_ = new QLabel(table_);
    discardPile_->setObjectName(QStringLiteral("imgDiscard"));
    discardPile_->hide();

    setupMenus();
    setSoundSettings(&state_.gs);
    // Every pause and wait ends at once when the round is given up or the
    // program is ending.
    setWaitAbort([this] {
        return quitting_ ||
               (gameRunning_ && (engine_.t.roundAbort != 0 || engine_.t.tableMode != kModeGame));
    });
    // Comes after the widgets and menus, because applyLayout() moves the former and the window's
    // size hint includes the menu bar. Without a screen, 7501 selects the normal layout.
    const QScreen* screen = QGuiApplication::primaryScreen();
    applyLayout(screen ? screen->geometry().height() * kTwipsPerPixel : 7501);
    updateMainCaption();
}

// Both registrations point into this window or its state, so they are withdrawn before those go
// away.
FrmMain::~FrmMain() {
    setWaitAbort({});
    setSoundSettings(nullptr);
}

// Takes a plain QWidget so that one helper serves drop-down menus and commands placed directly on
// the menu bar, such as mnuStrategy. The window owns the action.
QAction* FrmMain::addCommand(QWidget* menu, const char* name, const QString& text) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    return action;
}

void FrmMain::setupMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(addCommand(file, "mnuExit", QStringLiteral("E&xit")), &QAction::triggered, this,
            [this] { exitProgram(); });

    QMenu* game = bar->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("mnuGame"));
    addCommand(game, "mnuStart", QStringLiteral("&Start Game"));
    connect(addCommand(game, "mnuPlayers", QStringLiteral("&Players")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Players")); });
    connect(addCommand(game, "mnuRules", QStringLiteral("&Rules")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("House Rules")); });
    connect(addCommand(game, "mnuOptions", QStringLiteral("&Options")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Play Options")); });
    connect(addCommand(game, "mnuPdrill", QStringLiteral("Pla&ying Drill")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Playing Drill")); });
    connect(addCommand(game, "mnuDrill", QStringLiteral("&Counting Drill")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Counting Drill")); });
    addCommand(game, "mnuReset", QStringLiteral("R&eset"));

    connect(addCommand(bar, "mnuStrategy", QStringLiteral("S&trategy")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Strategy")); });

    QMenu* stats = bar->addMenu(QStringLiteral("St&atistics"));
    stats->setObjectName(QStringLiteral("mnuStatistics"));
    connect(addCommand(stats, "mnuHstats", QStringLiteral("&Hand Stats")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Hand Stats")); });
    connect(addCommand(stats, "mnuCstats", QStringLiteral("&Count Stats")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Count Stats")); });
    connect(addCommand(stats, "mnuErrors", QStringLiteral("&Error Stats")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Error Stats")); });

    connect(addCommand(bar, "mnuSimulate", QStringLiteral("Si&mulate")), &QAction::triggered, this,
            [this] { notYetAvailable(QStringLiteral("Simulator")); });
    addCommand(bar, "mnuHelp", QStringLiteral("&Help (F1)"));
}

void FrmMain::notYetAvailable(const QString& window) {
    msgbox::show(this, QMessageBox::Information, window,
                 QStringLiteral("The %1 window is not yet available in this version.").arg(window));
}

void FrmMain::applyLayout(int screenHeightTwips) {
    // A screen 500 pixels high gives 500 * 15 = 7500 and is compact; 501 pixels give 7515 and the
    // normal layout.
    compact_ = screenHeightTwips < 7501;
    // The play panel and the money label of seat 2 move up on a low screen.
    fmPlay_->move(fmPlay_->x(), compact_ ? 394 : 413);
    lblTotal_[2]->move(compact_ ? 348 : 288, compact_ ? 420 : 436);
    table_->setFixedSize(633, compact_ ? 430 : 454);
    // The table must have its new height by now, since the window's size hint is derived from it;
    // the window is then locked to that size.
    adjustSize();
    setFixedSize(sizeHint());
    // Needs the final size. With 1920 free pixels across and a window 633 wide, the left edge
    // lands at 959 - 316 = 643.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmMain::start() {
    const LoadReport report =
        loadSettings(state_.gs, state_.sm, QDir(shipped_).filePath(QStringLiteral("default.stg")).toStdString());
    engine_.resetRunningCounts();
    // Set after loading, so it overrides whatever value loadSettings() left there.
    state_.gs.displayCount = 1;
    // The constructor's caption showed the number of decks from before the load.
    updateMainCaption();
    QStringList lines;
    // Problems go ahead of warnings in a single box, and one problem is enough to make it
    // critical: one problem and two warnings give a critical box of three paragraphs.
    for (const auto& m : report.problems) lines << QString::fromStdString(m);
    for (const auto& m : report.warnings) lines << QString::fromStdString(m);
    if (!lines.isEmpty())
        msgbox::show(this, report.problems.empty() ? QMessageBox::Warning : QMessageBox::Critical,
                     QStringLiteral("Settings"), lines.join(QStringLiteral("\n\n")));
}

void FrmMain::updateMainCaption() {
    setWindowTitle(QStringLiteral("Larkvale BlackJack   Decks: %1").arg(state_.gs.decks));
}

// Raises the others instead of lowering this window, which would also sink it behind other
// programs. Open menus are top-level widgets too and are left alone.
void FrmMain::sendMainToBack() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w)) w->raise();
}

bool FrmMain::exitProgram() {
    FrmSave dialog(state_, engine_.t, this);
    // No flag has been touched yet, so cancelling lets a round under way continue.
    if (dialog.exec() != QDialog::Accepted) return false;
    // Every wait of a game or drill ends now; then the program ends.
    quitting_ = true;
    // The flags must be set before the waits are woken, so that the abort test already holds when
    // they look. The signal comes last, as its receiver ends the event loop.
    engine_.t.roundAbort = 1;
    engine_.t.tableMode = kModeIdle;
    wakeWaiters();
    Q_EMIT programEnding();
    return true;
}

void FrmMain::closeEvent(QCloseEvent* e) {
    // Testing quitting_ first keeps the save dialog from appearing a second time when the window
    // is closed during the exit.
    if (quitting_ || exitProgram()) {
        e->accept();
    } else {
        e->ignore();  // "Cancel" keeps the program running
    }
}

void FrmMain::keyPressEvent(QKeyEvent* e) { QMainWindow::keyPressEvent(e); }

bool FrmMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == table_ && e->type() == QEvent::MouseButtonPress) {
        // The order matters: the main window comes forward first, then the program's other windows
        // are put back above it. The press itself is passed on.
        raise();
        activateWindow();
        sendMainToBack();
    }
    return QMainWindow::eventFilter(watched, e);
}

void FrmMain::closeBetDialog() {}
void FrmMain::closeDrills() {}
void FrmMain::showActions(bool visible) { fmPlay_->setVisible(visible); }
void FrmMain::showDiscardPile(bool visible) { discardPile_->setVisible(visible); }

// `seat` must be 1 to kSeats, as slot 0 holds no label. The text is updated even when the label is
// being hidden.
void FrmMain::showBankroll(int seat, bool visible, float amount) {
    lblTotal_[seat]->setText(QStringLiteral("$") + QString::fromStdString(formatSingle(amount)));
    lblTotal_[seat]->setVisible(visible);
}

void FrmMain::showCount(int seat, bool visible, int count) {
    lblCnt_[seat]->setText(QString::number(count));
    lblCnt_[seat]->setVisible(visible);
}

void FrmMain::clearTableDisplay() {}

}  // namespace korvo
