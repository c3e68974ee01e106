/*
 * Builds the window in which a playing drill is answered and passes clicks and plain letter keys
 * on to drill_. The drill holds the state: refresh, handed to it as a callback, copies that state
 * into the labels, light, buttons and menus. The constructor has to finish before either callback
 * runs, as it creates the widgets they use. begin then shows the window, opens the hands file and,
 * if the stored preference asks for it, switches to the weak hands.
 */
#include "ui/drills/frmpdrill.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/help.h"
#include "ui/common/movechart.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/common/screenfit.h"
#include "ui/drills/drillwindow.h"
#include "ui/progress/progressrecorder.h"

namespace korvo {

namespace {

// lightStyle halves this for the corner radius, 18 / 2 = 9, which turns the square label into a
// circle. picBlink adds 8 to it, leaving a margin of 4 on each side: 4 + 18 + 4 = 26.
constexpr int kLightSize = 18;

QString lightStyle(DrillLight light) {
    const char* colour = light == DrillLight::Green ? "#20e020"
                         : light == DrillLight::Red ? "#ff2020"
                                                    : "black";
    return QStringLiteral("background: %1; border: 1px solid #202020; border-radius: %2px;")
        .arg(QLatin1String(colour))
        .arg(kLightSize / 2);
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons and only the title is added back, so the
// window offers File, Exit as its way out. Both callbacks capture this and use widget pointers
// that stay null until the body below has set them.
FrmPdrill::FrmPdrill(DrillTable& table, const StrategyModel& strategy, QWidget* mainWindow,
                     ProgressRecorder* recorder)
    : QWidget(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint),
      strategy_(strategy),
      recorder_(recorder),
      main_(mainWindow),
      drill_(
          table, [this] { refresh(); }, [this] { picBlink->setFocus(); }) {
    setObjectName(QStringLiteral("frmPdrill"));
    fitToScreenOnShow(this);
    setWindowTitle(QStringLiteral("Playing Drill"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral("QWidget#frmPdrill { background: #00602a; }"
                       "QLabel { color: white; font-weight: bold; }"
                       "QLabel#lblMessage { color: #ffff40; }"
                       "QFrame#fmPlay QPushButton { padding: 1px 6px; }"));

    auto* bar = new QMenuBar(this);
    bar->setAutoFillBackground(true);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuStart = file->addAction(QStringLiteral("&Start Drill"));
    mnuStart->setObjectName(QStringLiteral("mnuStart"));
    // Stays disabled until refresh copies startEnabled from the drill's state.
    mnuStart->setEnabled(false);
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    QMenu* hands = bar->addMenu(QStringLiteral("&Hands"));
    hands->setObjectName(QStringLiteral("mnuHands"));
    mnuBorderline = hands->addAction(QStringLiteral("&Borderline hands"));
    mnuBorderline->setObjectName(QStringLiteral("mnuBorderline"));
    mnuWeakHands = hands->addAction(QStringLiteral("My &weak hands"));
    mnuWeakHands->setObjectName(QStringLiteral("mnuWeakHands"));
    // An action group is exclusive by default: checking one source unticks the other. refresh
    // relies on this, as it checks just one of them.
    auto* source = new QActionGroup(this);
    for (QAction* a : {mnuBorderline, mnuWeakHands}) {
        a->setCheckable(true);
        source->addAction(a);
    }
    mnuBorderline->setChecked(true);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    // Keeps room for two lines even under a short message, so the widgets below do not move when
    // the text wraps.
    lblMessage->setMinimumHeight(2 * lblMessage->fontMetrics().height() + 2);

    // value refers to the member pointer itself, so one call builds the column and also sets
    // lblHouse or lblPlayer for refresh.
    auto score = [this](const char* name, const QString& caption, QLabel*& value) {
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        auto* title = new QLabel(caption, this);
        title->setAlignment(Qt::AlignCenter);
        value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignCenter);
        box->addWidget(title);
        box->addWidget(value);
        return box;
    };

    picBlink = new QFrame(this);
    picBlink->setObjectName(QStringLiteral("picBlink"));
    picBlink->setFocusPolicy(Qt::StrongFocus);
    picBlink->setFixedSize(kLightSize + 8, kLightSize + 8);
    shpBlink = new QLabel(picBlink);
    shpBlink->setObjectName(QStringLiteral("shpBlink"));
    shpBlink->setGeometry(4, 4, kLightSize, kLightSize);
    shpBlink->setStyleSheet(lightStyle(DrillLight::Black));

    cmdHelp = new QPushButton(QStringLiteral("?"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    cmdHelp->setFixedWidth(24);
    cmdHelp->setFocusPolicy(Qt::NoFocus);

    auto* middle = new QHBoxLayout;
    middle->addLayout(score("lblHouse", QStringLiteral("House"), lblHouse), 1);
    middle->addWidget(picBlink, 0, Qt::AlignCenter);
    middle->addLayout(score("lblPlayer", QStringLiteral("Player"), lblPlayer), 1);

    fmPlay = new QFrame(this);
    fmPlay->setObjectName(QStringLiteral("fmPlay"));
    auto* answers = new QHBoxLayout(fmPlay);
    answers->setContentsMargins(0, 0, 0, 0);
    answers->setSpacing(4);
    // The answers in the colours of the strategy chart; the focused one
    // gets a white frame.
    auto button = [&](const char* name, const QString& text, Move move) {
        auto* b = new QPushButton(text, fmPlay);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; "
                                        "border: 1px solid #202020; border-radius: 3px; "
                                        "padding: 2px 6px; }"
                                        "QPushButton:disabled { color: #404040; }"
                                        "QPushButton:focus { border: 2px solid white; }")
                             .arg(moveQColor(move).name()));
        answers->addWidget(b);
        return b;
    };
    cmdHit = button("cmdHit", QStringLiteral("&Hit"), Move::Hit);
    cmdStand = button("cmdStand", QStringLiteral("&Stand"), Move::Stand);
    cmdDouble = button("cmdDouble", QStringLiteral("&Double"), Move::Double);
    // The mnemonic is P because S belongs to Stand; handleKey accepts the same letter.
    cmdSplit = button("cmdSplit", QStringLiteral("S&plit"), Move::Split);
    fmPlay->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fmPlay, 1);
    bottom->addWidget(cmdHelp, 0, Qt::AlignRight | Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(lblMessage);
    layout->addStretch();
    layout->addLayout(middle);
    layout->addStretch();
    layout->addLayout(bottom);

    connect(mnuStart, &QAction::triggered, this, [this] { drill_.startDrill(); });
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    // triggered follows a user's choice and not setChecked, so refresh can tick either action
    // without running these handlers.
    connect(mnuBorderline, &QAction::triggered, this, [this] {
        preferences::setFlag(preferences::kWeakHands, false);
        drill_.useBorderline();
    });
    // The preference is stored before the attempt, so it stays set even when useWeakHands shows a
    // reason for refusing; begin then tries again the next time.
    connect(mnuWeakHands, &QAction::triggered, this, [this] {
        preferences::setFlag(preferences::kWeakHands, true);
        useWeakHands();
    });
    connect(cmdHit, &QPushButton::clicked, this, [this] { drill_.answer('H'); });
    connect(cmdStand, &QPushButton::clicked, this, [this] { drill_.answer('S'); });
    connect(cmdDouble, &QPushButton::clicked, this, [this] { drill_.answer('D'); });
    connect(cmdSplit, &QPushButton::clicked, this, [this] { drill_.answer('P'); });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("pdrill"), this); });

    // Key preview: the window sees the keys before its controls.
    // The menus keep their own keys.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

// The weak hands are tried after open but before the file's problem is reported, because the
// wording depends on startEnabled as it stands by then. With a bad file and startEnabled true, the
// box says that the weak hands are dealt; otherwise it says that Start Drill stays unavailable. If
// the weak hands were refused too, their own box has come first.
void FrmPdrill::begin(const QString& handsFile) {
    show();
    placeDrillWindow(this, main_, 2550, 5000, 5400, 2430);
    raise();
    activateWindow();
    drill_.setRecord(recorder_);
    const std::string problem = drill_.open(handsFile.toStdString());
    if (preferences::flag(preferences::kWeakHands, false)) useWeakHands();
    if (!problem.empty())
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Playing Drill"),
                     QString::fromStdString(problem) +
                         (drill_.state().startEnabled
                              ? QStringLiteral("\n\nThe borderline hands are unavailable; the "
                                               "drill deals your weak hands.")
                              : QStringLiteral("\n\nThe playing drill needs the file's 32 hands; "
                                               "\"Start Drill\" stays unavailable.")));
}

// Without a recorder or a store the record stays as constructed and still goes to the drill, which
// decides whether it can deal from it. An empty string back means success; any other is the
// reason, shown as it is.
void FrmPdrill::useWeakHands() {
    ProgressRecord record;
    if (ProgressStore* store = recorder_ ? recorder_->store() : nullptr) record = store->load();
    const std::string why = drill_.useWeakHands(record, ProgressRecorder::now(), strategy_);
    if (!why.empty())
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Playing Drill"),
                     QString::fromStdString(why));
}

// Rewrites the whole display from one state, so repeating a call changes nothing. The focus moves
// to picBlink only if it sits inside the hidden panel; with no focus widget at all, isAncestorOf
// gets null and returns false.
void FrmPdrill::refresh() {
    const PlayingDrillState& s = drill_.state();
    lblMessage->setText(QString::fromStdString(s.message));
    lblPlayer->setText(QString::number(s.right));
    lblHouse->setText(QString::number(s.wrong));
    shpBlink->setStyleSheet(lightStyle(s.light));
    shpBlink->setProperty("light", static_cast<int>(s.light));
    fmPlay->setVisible(s.panelVisible);
    for (QPushButton* b : {cmdHit, cmdStand, cmdDouble, cmdSplit}) b->setEnabled(s.answersEnabled);
    mnuStart->setEnabled(s.startEnabled);
    setWindowTitle(QString::fromStdString(s.caption));
    (s.source == DrillSource::WeakHands ? mnuWeakHands : mnuBorderline)->setChecked(true);
    // The light's box keeps the focus, so no button is pressed by accident.
    if (!s.panelVisible && fmPlay->isAncestorOf(focusWidget())) picBlink->setFocus();
}

// File, Exit ends here too, since it calls close().
void FrmPdrill::closeEvent(QCloseEvent* e) {
    drill_.close();
    e->accept();
}

// Returns true when the key is used up and must go no further. The drill gets the letter in the
// case it was typed.
bool FrmPdrill::handleKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        showHelp(QStringLiteral("pdrill"), this);
        return true;
    }
    // Shift and the keypad flag are masked out, so h and Shift+H both pass. Alt+H leaves a bit
    // set, returns false and so still reaches the button's mnemonic.
    const bool plain = (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    const QString text = e->text();
    if (!plain || text.size() != 1) return false;
    // A character outside Latin-1 becomes 0 here and falls to the default case.
    const char k = text.at(0).toLatin1();
    switch (k) {
        case 'c':
        case 'C':
        case 'h':
        case 'H':
        case 's':
        case 'S':
        case 'd':
        case 'D':
        case 'p':
        case 'P':
            drill_.key(k);  // at other times the answer keys do nothing
            return true;
        default:
            return false;
    }
}

// Returning true swallows the key before the child sees it, so a focused button cannot react to it
// as well. The constructor installs the filter on the children that exist at its end; a widget
// added later needs its own.
bool FrmPdrill::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
    return QWidget::eventFilter(watched, e);
}

// Covers keys sent to the window itself, which has no filter, and those a child has ignored.
void FrmPdrill::keyPressEvent(QKeyEvent* e) {
    if (!handleKey(e)) QWidget::keyPressEvent(e);
}

}  // namespace korvo
