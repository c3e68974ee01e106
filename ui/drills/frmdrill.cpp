/*
 * Shows a counting drill in a small window and passes the player's input on to drill_, which holds
 * the state of the drill. Menu actions, buttons, the C key and a timer call drill_; in the other
 * direction refresh(), given to drill_ as a callback, copies its state into the widgets. The two
 * count-checking options are also written to the preferences when the player changes them and read
 * back when the window is built. begin() shows, places and opens the drill, and closing the window
 * closes drill_ as well.
 */
#include "ui/drills/frmdrill.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/common/help.h"
#include "ui/common/preferences.h"
#include "ui/common/screenfit.h"
#include "ui/drills/drillwindow.h"
#include "ui/drills/frmcountcheck.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/waiting.h"

namespace korvo {

namespace {

// The timer only prompts drill_ and passes no time along; drill_ is given waitClock() as its own
// source of time.
constexpr int kClockTickMs = 100;
// The index ties a menu entry to its number of decks: mnuDecks[2] reads "Four", is named mnuDeck4,
// calls chooseDecks(4) and is ticked when checkedDecks is 4. Keep deckNames in the same order.
const int kDeckChoices[4] = {1, 2, 4, 8};

}  // namespace

// refresh() uses the widgets built below, so nothing may make drill_ call it before they exist.
// That is why drill_ gets its record, its question callback and its options only at the end of the
// constructor.
FrmDrill::FrmDrill(DrillTable& table, QWidget* mainWindow, DrillRecordPort* record)
    : QWidget(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(mainWindow),
      drill_(
          table, [] { return waitClock().now(); }, [this] { refresh(); }) {
    setObjectName(QStringLiteral("frmDrill"));
    fitToScreenOnShow(this);
    // Modality has to be set before the window is shown to take effect, so it belongs here and not
    // after show() in begin().
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Counting Drill"));

    auto* bar = new QMenuBar(this);
    // Four menus in a narrow window: closer together than usual.
    bar->setStyleSheet(
        QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 1px 3px; }"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    QMenu* countDown = bar->addMenu(QStringLiteral("Count &Down"));
    countDown->setObjectName(QStringLiteral("mnuCountDown"));
    mnuOne = countDown->addAction(QStringLiteral("&One at a time"));
    mnuOne->setObjectName(QStringLiteral("mnuOne"));
    mnuTwo = countDown->addAction(QStringLiteral("&Two at a time"));
    mnuTwo->setObjectName(QStringLiteral("mnuTwo"));
    // No action group links these two. Their ticks follow cardsPerHit in refresh(), which is also
    // what clears the one not chosen.
    for (QAction* a : {mnuOne, mnuTwo}) a->setCheckable(true);
    countDown->addSeparator();
    mnuCheckCount = countDown->addAction(QStringLiteral("&Check my count"));
    mnuCheckCount->setObjectName(QStringLiteral("mnuCheckCount"));
    mnuCheckCount->setToolTip(
        QStringLiteral("Hide the count and ask for yours at the end of the shoe"));
    mnuStopEachDeck = countDown->addAction(QStringLiteral("&Stop once per deck"));
    mnuStopEachDeck->setObjectName(QStringLiteral("mnuStopEachDeck"));
    mnuStopEachDeck->setToolTip(
        QStringLiteral("Also ask for the count at a random card in every deck"));
    for (QAction* a : {mnuCheckCount, mnuStopEachDeck}) a->setCheckable(true);
    countDown->setToolTipsVisible(true);
    QMenu* decks = bar->addMenu(QStringLiteral("D&ecks"));
    decks->setObjectName(QStringLiteral("mnuDecks"));
    const char* const deckNames[4] = {"&One", "&Two", "&Four", "&Eight"};
    for (int i = 0; i < 4; ++i) {
        mnuDecks[i] = decks->addAction(QString::fromLatin1(deckNames[i]));
        mnuDecks[i]->setObjectName(QStringLiteral("mnuDeck%1").arg(kDeckChoices[i]));
        mnuDecks[i]->setCheckable(true);
    }
    mnuToggle = bar->addAction(QStringLiteral("Toggle &Count"));
    mnuToggle->setObjectName(QStringLiteral("mnuToggle"));

    txtClock = new QLineEdit(QStringLiteral("00:00:00"), this);
    txtClock->setObjectName(QStringLiteral("txtClock"));
    txtClock->setReadOnly(true);
    txtClock->setFocusPolicy(Qt::NoFocus);
    txtClock->setAlignment(Qt::AlignCenter);
    QFont clockFont = txtClock->font();
    clockFont.setBold(true);
    clockFont.setPointSizeF(clockFont.pointSizeF() * 1.25);
    txtClock->setFont(clockFont);
    txtClock->setFixedWidth(110);

    imgWflag = new QLabel(this);
    imgWflag->setObjectName(QStringLiteral("imgWflag"));
    imgWflag->setPixmap(whiteFlagPicture());
    imgWflag->setToolTip(QStringLiteral("Ready: the clock starts with the next card"));
    imgCflag = new QLabel(this);
    imgCflag->setObjectName(QStringLiteral("imgCflag"));
    imgCflag->setPixmap(chequeredFlagPicture());
    imgCflag->setToolTip(QStringLiteral("The shoe is finished"));
    for (QLabel* flag : {imgWflag, imgCflag}) {
        flag->setAccessibleName(flag->toolTip());
        flag->setFixedSize(kFlagSize);
        flag->hide();
    }

    // The answer to "Check my count", under the clock until the next card.
    lblVerdict = new QLabel(this);
    lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
    lblVerdict->setAlignment(Qt::AlignCenter);
    lblVerdict->setWordWrap(true);
    lblVerdict->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    // This must come after setTextInteractionFlags(), which sets a focus policy of its own for
    // text selectable by keyboard; in the other order a click on the verdict could take the focus
    // from Hit.
    lblVerdict->setFocusPolicy(Qt::NoFocus);
    QFont verdictFont = lblVerdict->font();
    verdictFont.setBold(true);
    lblVerdict->setFont(verdictFont);
    lblVerdict->hide();

    cmdShuffle = new QPushButton(QStringLiteral("Shuffle"), this);
    cmdShuffle->setObjectName(QStringLiteral("cmdShuffle"));
    cmdRestart = new QPushButton(QStringLiteral("Restart"), this);
    cmdRestart->setObjectName(QStringLiteral("cmdRestart"));
    cmdHit = new QPushButton(QStringLiteral("&Hit"), this);
    cmdHit->setObjectName(QStringLiteral("cmdHit"));
    cmdHit->setDefault(true);
    cmdHelp = new QPushButton(QStringLiteral("?"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    cmdHelp->setFixedWidth(24);
    cmdRestart->setEnabled(false);
    cmdHit->setEnabled(false);

    tmrClock = new QTimer(this);
    tmrClock->setObjectName(QStringLiteral("tmrClock"));
    tmrClock->setInterval(kClockTickMs);

    // The clock in the middle, both flags at the same place on the right.
    auto* top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(txtClock, 0, 1, Qt::AlignCenter);
    top->addWidget(imgWflag, 0, 2, Qt::AlignRight | Qt::AlignTop);
    top->addWidget(imgCflag, 0, 2, Qt::AlignRight | Qt::AlignTop);
    // Column 0 is empty. The same stretch and minimum width as the flag column keep the clock
    // centred whether or not a flag is showing.
    top->setColumnStretch(0, 1);
    top->setColumnStretch(2, 1);
    top->setColumnMinimumWidth(0, kFlagSize.width());
    top->setColumnMinimumWidth(2, kFlagSize.width());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(cmdShuffle);
    buttons->addWidget(cmdRestart);
    buttons->addWidget(cmdHit);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(lblVerdict);
    layout->addLayout(buttons);

    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuOne, &QAction::triggered, this, [this] { drill_.chooseCardsPerHit(1); });
    connect(mnuTwo, &QAction::triggered, this, [this] { drill_.chooseCardsPerHit(2); });
    for (int i = 0; i < 4; ++i)
        connect(mnuDecks[i], &QAction::triggered, this,
                [this, i] { drill_.chooseDecks(kDeckChoices[i]); });
    connect(mnuToggle, &QAction::triggered, this, [this] { drill_.toggleCount(); });
    // triggered comes from the player's choice and not from setChecked(), so the ticks set by
    // refresh() do not write the preference or call drill_ again.
    connect(mnuCheckCount, &QAction::triggered, this, [this](bool on) {
        preferences::setFlag(preferences::kCheckMyCount, on);
        drill_.setCheckMyCount(on);
    });
    connect(mnuStopEachDeck, &QAction::triggered, this, [this](bool on) {
        preferences::setFlag(preferences::kStopEachDeck, on);
        drill_.setStopEachDeck(on);
    });
    connect(cmdShuffle, &QPushButton::clicked, this, [this] { drill_.shuffle(); });
    connect(cmdRestart, &QPushButton::clicked, this, [this] { drill_.restart(); });
    connect(cmdHit, &QPushButton::clicked, this, [this] { drill_.hit(); });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("drill"), this); });
    connect(tmrClock, &QTimer::timeout, this, [this] { drill_.clockTick(); });

    // Key preview: the window sees the keys before its controls.
    // The menus keep their own keys.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);

    drill_.setRecord(record);
    // ask() runs an event loop of its own, so this call returns only when the question is answered
    // or skipped, yet timer ticks and refreshes can still arrive meanwhile. An empty result means
    // skipped.
    drill_.setAskCount([this](const std::string& question) {
        return FrmCountCheck::ask(QString::fromStdString(question), this);
    });
    // The stored options go straight to drill_, without the write to the preferences that the menu
    // handlers make.
    drill_.setCheckMyCount(preferences::flag(preferences::kCheckMyCount, false));
    drill_.setStopEachDeck(preferences::flag(preferences::kStopEachDeck, false));
    refresh();
}

// The window is shown before it is placed because the size of its frame, which placeDrillWindow()
// subtracts, is known only then. At 15 twips to a pixel the outer size is 256 x 126, placed 196 to
// the right of and 346 below the main window's corner, fractions dropped, before it is fitted to
// the screen.
void FrmDrill::begin() {
    show();
    placeDrillWindow(this, main_, 2950, 5200, 3840, 1890);
    raise();
    activateWindow();
    drill_.open();
}

// Copies state one way, from drill_ to the widgets, and can be called at any moment once the
// constructor has built them.
void FrmDrill::refresh() {
    const CountingDrillState& s = drill_.state();
    setWindowTitle(QString::fromStdString(s.caption));
    const QString verdict = QString::fromStdString(s.verdict);
    // Only a changed verdict gets past this test, so a refresh that brings just a new clock text
    // neither resizes the window nor makes a screen reader repeat the answer.
    if (verdict != lblVerdict->text()) {
        lblVerdict->setText(verdict);
        lblVerdict->setAccessibleName(verdict.isEmpty() ? QString()
                                                        : QStringLiteral("Your count: ") + verdict);
        lblVerdict->setVisible(!verdict.isEmpty());
        adjustSize();
        // A screen reader says the new answer at once.
        if (!verdict.isEmpty() && QAccessible::isActive()) {
            QAccessibleEvent alert(lblVerdict, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }
    txtClock->setText(QString::fromStdString(s.clockText));
    imgWflag->setVisible(s.whiteFlag);
    imgCflag->setVisible(s.chequeredFlag);
    cmdShuffle->setEnabled(s.shuffleEnabled);
    cmdRestart->setEnabled(s.restartEnabled);
    cmdHit->setEnabled(s.hitEnabled);
    mnuOne->setChecked(s.cardsPerHit == 1);
    mnuTwo->setChecked(s.cardsPerHit == 2);
    for (int i = 0; i < 4; ++i) mnuDecks[i]->setChecked(s.checkedDecks == kDeckChoices[i]);
    mnuToggle->setEnabled(s.toggleEnabled);
    mnuCheckCount->setChecked(s.checkMyCount);
    mnuStopEachDeck->setChecked(s.stopEachDeck);
    // Stopping in each deck can be chosen only while the count is being checked. The tick is still
    // drawn from stopEachDeck, so the setting stays visible when the entry is disabled.
    mnuStopEachDeck->setEnabled(s.checkMyCount);
    // Calling start() on a running timer begins its interval again; without the isActive() test,
    // refreshes less than 100 ms apart would hold the tick back.
    if (s.clockRunning && !tmrClock->isActive()) tmrClock->start();
    if (!s.clockRunning) tmrClock->stop();
    // A disabled button loses the focus, so Hit takes it back once enabled and Space works again.
    // This is held off while a count is being asked or another window is active, so the focus
    // inside this window does not shift behind a question.
    if (s.hitEnabled && !drill_.asking() && !cmdHit->hasFocus() && isActiveWindow())
        cmdHit->setFocus();
}

void FrmDrill::closeEvent(QCloseEvent* e) {
    // Exit and the title bar's close button both arrive here. The drill is closed first, and the
    // close is never refused.
    drill_.close();
    e->accept();
}

bool FrmDrill::handleKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        showHelp(QStringLiteral("drill"), this);
        return true;
    }
    // Shift and the keypad flag are ignored, so c and Shift+C both count as the key, while Ctrl+C
    // and Alt+C are left to their usual handling; Alt+C is the mnemonic of Toggle Count.
    const bool plain = (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (plain && e->key() == Qt::Key_C) {
        drill_.countKey();
        return true;
    }
    return false;
}

bool FrmDrill::eventFilter(QObject* watched, QEvent* e) {
    // Returning true keeps the key from the control that has the focus; other keys go on to it
    // unchanged.
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
    return QWidget::eventFilter(watched, e);
}

// The filter sits on the child widgets only, so keys sent to the window itself are handled here. A
// key that a child ignored also arrives, having already been turned down once by handleKey().
void FrmDrill::keyPressEvent(QKeyEvent* e) {
    if (!handleKey(e)) QWidget::keyPressEvent(e);
}

}  // namespace korvo
