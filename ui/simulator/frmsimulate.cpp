/*
 * Lets the user run a simulation of many hands and view or export its results. run() checks the
 * input, takes the table from the engine, writes the run's inputs and starts `runner_`; the
 * runner's signals then move the bar and lead to runEnded(), which puts the results into the
 * engine's table, `grid_` and `memory_`. The exports and the statistics windows read from there.
 * While `running_` is set the other controls are disabled and closing is refused. A process-wide
 * record holds the open window, the window that last started a run, and the export folder.
 */
#include "ui/simulator/frmsimulate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/formats/itemform.h"
#include "core/simulator/simexport.h"
#include "core/simulator/simprogress.h"
#include "ui/common/filedialogs.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/common/programfolders.h"
#include "ui/common/screenfit.h"
#include "ui/presentation/waiting.h"
#include "ui/simulator/simrunner.h"
#include "ui/simulator/simwidgets.h"
#include "ui/stats/frmcharts.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmhstats.h"

#include "ui/common/twips.h"

namespace korvo {

namespace {

// The user's locale, grouping digits even where its default leaves them
// ungrouped.
QLocale groupingLocale() {
    QLocale l;
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l;
}

QString handsBoxText(int32_t hands) {
    return groupingLocale().toString(hands);
}

// The number of hands as typed: grouped the user's way (or not at all), else
// as the program writes it ("100,000"), which the run's check reads.
std::string typedHands(const QString& typed) {
    // Text that gives a number in range comes back as plain digits: "100.000" under a German
    // locale becomes "100000". Text that still cannot be read, or a number below 1 or above the
    // int32_t limit, is passed on unchanged, so planRun() decides what to do with it.
    const QLocale l = groupingLocale();
    QString text = typed.trimmed();
    bool ok = false;
    qlonglong v = l.toLongLong(text, &ok);
    if (!ok) {  // spaces typed for a locale that groups with another blank
        // The no-break space and the narrow no-break space are named because \s alone matches only
        // the ordinary blanks here.
        text.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]")));
        v = l.toLongLong(text, &ok);
    }
    if (ok && v >= 1 && v <= std::numeric_limits<int32_t>::max()) return std::to_string(v);
    return typed.toStdString();
}

// The width of a full progress bar, and the scale given to progressWidth().
constexpr int kBarPixels = 215;
const QColor kGreen(0, 255, 0);

QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Process-wide state of the simulator: what survives closing the window,
// the test stand-ins, and the run under way.
struct Shared {
    // When set, this text replaces today's date in the exports.
    QString exportDate;
    QString exportFolder;  // where the last export went; the documents folder first
    // A QPointer turns null when its window is deleted, so openSimulator() then builds a new one.
    QPointer<FrmSimulate> open;
    // Set when a run starts and not cleared when it ends, so it has to be read together with
    // running().
    QPointer<FrmSimulate> runningIn;
};
Shared& shared() {
    static Shared s;
    return s;
}

// Amounts are rounded to whole units: 1234.6 shows as $1,235 under a US locale.
std::string currencyNoDecimals(double v) {
    const QLocale loc = QLocale::system();
    // The C locale knows no currency: the grid's own dollar format then.
    if (loc.language() == QLocale::C || loc.currencySymbol().isEmpty()) return dollars(v);
    return loc.toCurrencyString(v, loc.currencySymbol(), 0).toStdString();
}

}  // namespace

// ---- Shared state ------------------------------------------------------------

void FrmSimulate::setRunner(SimStartFn runner, SimStopFn stop) {
    SimRunner::shared().setStandIn(std::move(runner), std::move(stop));
}
void FrmSimulate::setLibraryPath(const QString& path) {
    SimRunner::shared().setLibraryPath(path);
}
void FrmSimulate::setExportDate(const QString& text) {
    shared().exportDate = text;
}
bool FrmSimulate::runInProgress() {
    return shared().runningIn && shared().runningIn->running();
}

// Keeps events flowing while it waits, so the runner's signals and the window's repainting still
// get through. The outer loop looks again after each wake-up, since another run may have begun by
// then.
void FrmSimulate::waitForRun() {
    while (runInProgress()) {
        QEventLoop loop;
        connect(shared().runningIn.data(), &FrmSimulate::runFinished, &loop, &QEventLoop::quit);
        // A window destroyed in mid-run may never emit runFinished, and without this second
        // connection the wait would not end.
        connect(shared().runningIn.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        if (runInProgress()) loop.exec();
    }
}

void FrmSimulate::stopRunForExit() {
    if (runInProgress()) shared().runningIn->runner_.stopAndWait();
}

FrmSimulate* openSimulator(Engine& engine, SimulatorMemory& memory, QWidget* owner,
                           std::function<void()> sendMainToBack) {
    // One simulator window exists at a time through this function. If it is already open it comes
    // to the front, and the arguments of this call are not used.
    if (FrmSimulate* w = shared().open) {
        w->raise();
        w->activateWindow();
        return w;
    }
    auto* w = new FrmSimulate(engine, memory, owner, std::move(sendMainToBack));
    // Closing deletes the window, which empties `shared().open` and lets the next call create a
    // fresh one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    shared().open = w;
    w->show();
    // A library that cannot run is named once, when the window opens.
    const QString problem = w->runner().check();
    if (!problem.isEmpty()) msgbox::show(w, QMessageBox::Warning, w->windowTitle(), problem);
    return w;
}

// ---- The window -------------------------------------------------------------

FrmSimulate::FrmSimulate(Engine& engine, SimulatorMemory& memory, QWidget* owner,
                         std::function<void()> sendMainToBack, SimRunner* runner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      engine_(engine),
      memory_(memory),
      sendMainToBack_(std::move(sendMainToBack)),
      runner_(runner ? *runner : SimRunner::shared()) {
    setObjectName(QStringLiteral("frmSimulate"));
    fitToScreenOnShow(this);
    setWindowTitle(QStringLiteral("Korvo Simulator"));
    setModal(false);

    // The window's small sans-serif face; Arial where there is one, else
    // the face the system puts in its place.
    QFont small = font();
    small.setFamily(QStringLiteral("Arial"));
    small.setPointSizeF(8.25);
    setFont(small);
    QFont bold9 = small;
    bold9.setPointSizeF(9.75);
    bold9.setBold(true);

    // The controls keep their fixed places on a body that scrolls where the
    // screen is smaller than the window.
    scrBody = new QScrollArea(this);
    scrBody->setObjectName(QStringLiteral("scrBody"));
    scrBody->setFrameShape(QFrame::NoFrame);
    // The scroll area must not resize the body, because the controls have fixed positions on it.
    scrBody->setWidgetResizable(false);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("simulateBody"));
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(scrBody);

    grdSim = new QTableWidget(SimGrid::kRows, SimGrid::kCols, body_);
    grdSim->setObjectName(QStringLiteral("grdSim"));
    grdSim->setAccessibleName(QStringLiteral("Simulation results"));
    grdSim->setGeometry(twips(240, 60, 6585, 4140));
    grdSim->horizontalHeader()->hide();
    grdSim->verticalHeader()->hide();
    grdSim->verticalHeader()->setMinimumSectionSize(1);
    grdSim->horizontalHeader()->setMinimumSectionSize(1);
    grdSim->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSim->setSelectionMode(QAbstractItemView::NoSelection);
    grdSim->setFocusPolicy(Qt::NoFocus);
    grdSim->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdSim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdSim->setWordWrap(false);
    grdSim->setTextElideMode(Qt::ElideNone);  // long texts are cut at the cell's edge
    {
        // Columns 3 and 4 are 1250 twips; the others share the rest. The
        // separators are 75 twips high; the other rows share the height.
        const int inner = grdSim->width() - 2 * grdSim->frameWidth();
        const int wide = twipsToPixels(1250);
        // The four narrow columns split `rest`, and the first ones take a leftover pixel each.
        // With 271 pixels each gets 67 and columns 0 to 2 get one more: 3 * 68 + 67 = 271. The
        // remainder is at most 3, so it never falls on the wide columns 3 and 4.
        const int rest = inner - 2 * wide;
        for (int c = 0; c < SimGrid::kCols; ++c)
            designWidths_[c] = c == 3 || c == 4 ? wide : rest / 4 + (c < rest % 4 ? 1 : 0);
        for (int c = 0; c < SimGrid::kCols; ++c) grdSim->setColumnWidth(c, designWidths_[c]);
        const int height = grdSim->height() - 2 * grdSim->frameWidth();
        const int sep = twipsToPixels(75);
        const int rows = SimGrid::kRows - 3;
        // Integer division can leave some pixels over, always fewer than there are normal rows.
        // Handing them out one per normal row from the top makes the rows fill the grid exactly,
        // with no gap at the bottom and no row cut off.
        const int each = (height - 3 * sep) / rows;
        int extra = (height - 3 * sep) - each * rows;
        for (int r = 0; r < SimGrid::kRows; ++r) {
            grdSim->setRowHeight(r, SimGrid::separatorRow(r) ? sep : each + (extra > 0 ? 1 : 0));
            if (!SimGrid::separatorRow(r) && extra > 0) --extra;
        }
    }
    // Every cell gets its own item here, separators included, so later code can set texts without
    // first checking for a null item. The table owns the items.
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setFlags(Qt::ItemIsEnabled);
            if (SimGrid::separatorRow(r)) item->setBackground(palette().color(QPalette::Highlight));
            grdSim->setItem(r, c, item);
        }

    // Row 3's last two cells hold a stopped run's "Stopped after ..." text.
    grdSim->setSpan(3, 4, 1, 2);

    Label2 = new QLabel(QStringLiteral("Percent Complete"), body_);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(bold9);
    Label2->setGeometry(twips(225, 4245, 2055, 345));

    Picture1 = new QFrame(body_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setGeometry(twips(225, 4545, 3255, 465));
    // The bar is a child of the sunken frame, and its width shows the progress.
    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette green = Shape1->palette();
    green.setColor(QPalette::Window, kGreen);
    Shape1->setPalette(green);
    Shape1->setGeometry(0, twipsToPixels(-30), 1, twipsToPixels(465));

    chkFast = new QCheckBox(QStringLiteral("Faster Sim"), body_);
    chkFast->setObjectName(QStringLiteral("chkFast"));
    chkFast->setGeometry(twips(2295, 4245, 1065, 285).adjusted(0, 0, 16, 0));  // room for the text

    Label1 = new QLabel(QStringLiteral("Number of Hands"), body_);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold9);
    Label1->setGeometry(twips(3690, 4305, 1755, 330));
    // The whole caption, in whatever face the system gives for Arial.
    for (QLabel* l : {Label1, Label2})
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());

    cboHands = new QComboBox(body_);
    cboHands->setObjectName(QStringLiteral("cboHands"));
    cboHands->setEditable(true);
    cboHands->setInsertPolicy(QComboBox::NoInsert);
    for (const int32_t n : {10'000, 50'000, 100'000, 250'000, 500'000, 1'000'000, 5'000'000})
        cboHands->addItem(handsBoxText(n));
    cboHands->setGeometry(twips(3675, 4575, 1410, 315));

    auto button = [this](const char* name, const QString& text, QRect place) {
        auto* b = new WrapButton(text, body_);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(place);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // field would then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    // The blanks in the captions wrap them onto two lines.
    cmdOutput =
        button("cmdOutput", QStringLiteral("    Output Printed Text"), twips(240, 5130, 1095, 495));
    cmdDilimit = button("cmdDilimit", QStringLiteral("     Output Spreadsheet"),
                        twips(1335, 5130, 1095, 495));
    cmdExit = button("cmdExit", QStringLiteral("Exit"), twips(2415, 5130, 1095, 495));
    cmdRun = button("cmdRun", QStringLiteral("Run It"), twips(3675, 5130, 1125, 495));
    // Stop sits beside "Run It": the two share its place and the room up to
    // the statistics buttons.
    {
        // Run It takes 11/20 of the room and Stop the rest, less a gap of 3 pixels. With a left
        // edge of 245 and an end of 346, Run It is 101 * 11 / 20 = 55 wide, and Stop starts at 303
        // with a width of 43, ending at 346.
        const QRect place = cmdRun->geometry();
        const int end = twips(5250, 0, 0, 0).x() - 4;
        const int runWidth = (end - place.left()) * 11 / 20;
        cmdRun->setGeometry(place.left(), place.top(), runWidth, place.height());
        cmdStop = button("cmdStop", QStringLiteral("Stop"),
                         QRect(place.left() + runWidth + 3, place.top(),
                               end - place.left() - runWidth - 3, place.height()));
    }
    cmdStop->setEnabled(false);
    cmdStop->setToolTip(QStringLiteral("Stops the run and shows the hands played so far (Esc)"));
    QPalette runPal = cmdRun->palette();
    runPal.setColor(QPalette::Button, kGreen);
    cmdRun->setPalette(runPal);
    cmdRun->setAutoFillBackground(true);
    cmdRun->setStyleSheet(
        QStringLiteral("QPushButton#cmdRun { background-color: rgb(0,255,0); "
                       "border: 1px solid #404040; }"
                       "QPushButton#cmdRun:disabled { color: #606060; }"));
    cmdHstats = button("cmdHstats", QStringLiteral("View Hand           Stats"),
                       twips(5250, 4605, 1095, 465));
    cmdCstats = button("cmdCstats", QStringLiteral("View Count          Stats"),
                       twips(5250, 5160, 1095, 465));
    cmdHelp = button("cmdHelp", QStringLiteral("?"), twips(6615, 5205, 435, 405));
    QFont big = bold9;
    big.setPointSizeF(20.25);
    cmdHelp->setFont(big);

    // The charts button closes the column beside the grid; the risk panel
    // fills it above.
    const QRect g = grdSim->geometry();
    cmdCharts = button("cmdCharts", QStringLiteral("View Charts"),
                       QRect(g.right() + 12, cmdCstats->y(), 90, cmdCstats->height()));
    // The panel has to exist before the body is sized, since the right edge of `scrPrecision` sets
    // the body's width.
    buildRiskPanel();

    // The design's 7155 x 5700 twips, wider by the panel and tall enough
    // for the bottom row of buttons.
    setBodySize(QSize(scrPrecision->geometry().right() + 12, twipsToPixels(5700)));
    scrBody->setWidget(body_);

    connect(cmdRun, &QPushButton::clicked, this, &FrmSimulate::run);
    connect(cmdStop, &QPushButton::clicked, this, &FrmSimulate::stopRun);
    connect(cmdExit, &QPushButton::clicked, this, &FrmSimulate::close);
    connect(cmdOutput, &QPushButton::clicked, this, [this] { exportGrid(true); });
    connect(cmdDilimit, &QPushButton::clicked, this, [this] { exportGrid(false); });
    connect(cmdHstats, &QPushButton::clicked, this, &FrmSimulate::openHandStats);
    connect(cmdCstats, &QPushButton::clicked, this, &FrmSimulate::openCountStats);
    connect(cmdCharts, &QPushButton::clicked, this, &FrmSimulate::openCharts);
    // editingFinished comes on Enter and on leaving the field, not on each keystroke, so
    // half-typed numbers are not judged. If takeRiskSettings() returns false the figures are left
    // as they are.
    for (QLineEdit* e : {txtRoundsPerHour, txtTripHours, txtTargetRisk})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (takeRiskSettings()) showPrecision();
        });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("simulate"), this); });
    // The runner may be the shared one and outlive this window's run, so its signals count only
    // while this window has a run going. The bar is resized only when its width in pixels changes,
    // not at every report.
    connect(&runner_, &SimRunner::progressed, this, [this](int32_t done) {
        if (!running_) return;
        const int w = progressWidth(done, runHands_, kBarPixels);
        if (w != barWidth_) setBarWidth(w);
    });
    connect(&runner_, &SimRunner::finished, this, [this] {
        if (running_) runEnded();
    });

    // Opening: take the table, then show the last run's choices.
    engine_.takeTableForSimulator();
    const SimulatorMemory& mem = memory_;
    chkFast->setChecked(mem.simFast == 1);
    // With no earlier number of hands, index 2 of the list is chosen, which is 100,000.
    if (mem.simHands > 0)
        cboHands->setEditText(handsBoxText(mem.simHands));
    else
        cboHands->setCurrentIndex(2);
    grid_ = simGridLayout(engine_.settings(), engine_.strategy(), currencyNoDecimals);
    riskSettings_ = preferences::simulatorRiskSettings();
    showRiskSettings();
    showGrid();
    showPrecision();

    if (owner && owner->window()->isVisible())
        move(owner->window()->frameGeometry().center() - rect().center());
}

FrmSimulate::~FrmSimulate() {
    // Only reached when the program ends without waiting for the run.
    if (running_) runner_.stopAndWait();
}

// On the first call `size_` is still invalid, so the window takes the full size. Later it follows
// a new body size only if it was showing the whole old body or is hidden; a window the user made
// smaller keeps its size and scrolls. `size_` must be updated after that comparison.
void FrmSimulate::setBodySize(QSize size) {
    // The window opens at the body's whole size and grows no larger; a
    // smaller screen shrinks it, and the body scrolls.
    const bool whole = !size_.isValid() || size_ == this->size();
    body_->setFixedSize(size);
    setMaximumSize(size);
    if (whole || !isVisible()) resize(size);
    size_ = size;
    if (isVisible()) fitToScreen(this);
}

void FrmSimulate::setBarWidth(int pixels) {
    barWidth_ = pixels;
    Shape1->resize(pixels, Shape1->height());
    // At zero width the bar is hidden, so an empty bar leaves no green sliver.
    Shape1->setVisible(pixels > 0);
}

// Switches the whole window between idle and running. Each control that could change the inputs or
// open another window has to be in this list, or it would stay usable during a run.
void FrmSimulate::setRunning(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkFast, cboHands, cmdOutput, cmdDilimit, cmdExit, cmdRun, cmdHstats, cmdCstats,
             cmdHelp, cmdCharts, txtRoundsPerHour, txtTripHours, txtTargetRisk})
        w->setEnabled(!on);
    for (QPushButton* b : cmdUseRamp) b->setEnabled(!on);
    cmdStop->setEnabled(on);
    // The button that had the focus has just been disabled. Stop takes it, which works only after
    // Stop has been enabled.
    if (on) cmdStop->setFocus();
    if (on) {
        setCursor(Qt::WaitCursor);
        // The block exists exactly as long as the run. Without a parent window there is nothing to
        // block, and deleting the null pointer afterwards does nothing.
        QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        inputBlock_ = main ? new MainInputBlock(main, this) : nullptr;
    } else {
        unsetCursor();
        delete inputBlock_;
        inputBlock_ = nullptr;
    }
}

// The checks that can refuse a run, and the question about a game in progress, come before the
// table is taken and the old results are dropped. Backing out at one of them therefore leaves the
// earlier results in place.
void FrmSimulate::run() {
    if (running()) return;
    // planRun() gives either a refusal text to show or a RunPlan with the number of hands and the
    // speed.
    const auto plan =
        planRun(typedHands(cboHands->currentText()), chkFast->isChecked(), engine_.settings());
    if (const auto* refusal = std::get_if<std::string>(&plan)) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(*refusal));
        return;
    }
    // The number as read, its digits grouped.
    cboHands->setEditText(handsBoxText(std::get<RunPlan>(plan).hands));
    const QString problem = runner_.check();
    if (!problem.isEmpty()) {
        msgbox::show(this, QMessageBox::Critical, windowTitle(), problem);
        return;
    }
    const RunPlan p = std::get<RunPlan>(plan);
    // Reads the risk fields now, because the trip length worked out from them goes into the run's
    // inputs below.
    if (!takeRiskSettings()) return;

    // Take the table again: a game started meanwhile ends here instead of
    // being overwritten without a word, once the player agrees.
    if (simulatorWouldEndAGame(engine_) &&
        msgbox::show(this, QMessageBox::Question, windowTitle(),
                     QString::fromLatin1(kSimulatorTakesTableQuestion),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    engine_.takeTableForSimulator();
    SimulatorMemory& mem = memory_;
    // The old results go before the grid and the panel are redrawn, so figures from the last run
    // are not shown beside a new one.
    mem.lastResults.reset();
    mem.lastDetail.reset();
    showResults_ = false;
    grid_ = simGridLayout(engine_.settings(), engine_.strategy(), currencyNoDecimals);
    showPrecision();
    // The inputs must be written before the runner starts. On failure the window shows the cleared
    // grid and stays idle.
    if (const auto failed =
            writeRunInputs(engine_.settings(), engine_.strategy(), tripRoundsFor(riskSettings_))) {
        showGrid();
        msgbox::show(this, QMessageBox::Critical, windowTitle(), QString::fromStdString(*failed));
        return;
    }
    // Copies are kept for runEnded(), so the results are read against the settings and strategy
    // the run started with.
    runSettings_ = engine_.settings();
    runStrategy_ = engine_.strategy();
    mem.simFast = p.fast ? 1 : 0;
    mem.simHands = p.hands;
    runHands_ = p.hands;
    showRunHands(grid_, p.hands);
    showGrid();
    // Paints at once instead of waiting for the event loop, so the cleared grid is visible before
    // the run starts.
    grdSim->repaint();

    stoppedAfter_.reset();
    setBarWidth(0);                               // a new run starts empty, with Faster Sim too
    if (!runner_.start(p.hands, p.fast)) return;  // checked above
    // Set only after a successful start; a start that fails leaves the controls enabled and the
    // window free to close.
    running_ = true;
    setRunning(true);
    shared().runningIn = this;
}

// Only asks the runner to stop. The hands played so far are collected in runEnded(), when the
// runner reports that it has finished.
void FrmSimulate::stopRun() {
    if (running_) runner_.stop();
}

// Handles both whole and stopped runs. `running_` is cleared first, so further signals from the
// runner are ignored while the results are put in place.
void FrmSimulate::runEnded() {
    running_ = false;
    showRunTime(grid_, static_cast<double>(runner_.elapsedMs()) / 1000.0);

    // Fewer hands than asked for mark a stopped run; only a run this window
    // stopped is read as one.
    RunOutcome out;
    // The results go into the engine's table inside this call, and `out` is filled there for the
    // code below. The last argument is the number of hands asked for after a stop, and 0 for a run
    // that was not stopped.
    engine_.replaceStatistics([&](TableState& t) {
        out = collectRunResults(runSettings_, t, runner_.stopRequested() ? runHands_ : 0);
    });
    SimulatorMemory& mem = memory_;
    // The bar full after a whole run; where the run stopped after a stop.
    setBarWidth(out.stoppedAfter ? progressWidth(*out.stoppedAfter, runHands_, kBarPixels)
                                 : kBarPixels);
    stoppedAfter_ = out.stoppedAfter;
    if (out.stoppedAfter) showRunStopped(grid_, *out.stoppedAfter, !out.problem);
    if (!out.problem) {
        // The seats are read here, before the results are moved into `memory_` below.
        for (const SimSeatResults& s : out.results.seats)
            showSeatResult(grid_, s.seat, s.currentBankroll, s.netWon, s.totalWagered);
        mem.lastResults = std::move(out.results);
        mem.lastDetail = std::move(out.detail);
        // The ramps come from the run's own copies, so they match the stored results even if the
        // engine's settings have changed since.
        mem.lastRamps = seatRampsFor(runSettings_, runStrategy_);
        showResults_ = true;
    }
    showGrid();
    showPrecision();
    // The controls and the main window are released before a message appears, and runFinished
    // comes last, so waitForRun() is woken only after the message has been closed.
    setRunning(false);
    if (out.problem)
        msgbox::show(this, out.stoppedAfter ? QMessageBox::Information : QMessageBox::Warning,
                     windowTitle(), QString::fromStdString(*out.problem));
    Q_EMIT runFinished();
}

void FrmSimulate::exportGrid(bool printed) {
    Shared& s = shared();
    // The last export's folder is used while it still exists, then the documents folder, then the
    // home folder. A folder deleted between two exports is therefore replaced without an error.
    if (s.exportFolder.isEmpty() || !QDir(s.exportFolder).exists()) {
        s.exportFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (s.exportFolder.isEmpty() || !QDir(s.exportFolder).exists())
            s.exportFolder = QDir::homePath();
    }
    filedialogs::Request request;
    request.save = true;
    request.title = QStringLiteral("Enter Output File Name");
    request.filter = printed ? QStringLiteral("Text report (*.txt)")
                             : QStringLiteral("Tab-separated values (*.tsv)");
    request.defaultSuffix = printed ? QStringLiteral("txt") : QStringLiteral("tsv");
    request.folder = QDir(s.exportFolder)
                         .filePath(printed ? QStringLiteral("Simulation report.txt")
                                           : QStringLiteral("Simulation results.tsv"));
    const QString path = filedialogs::choose(this, request);
    if (path.isEmpty()) return;  // cancelled: nothing is written
    const QString date = s.exportDate.isEmpty() ? QLocale::system().toString(QDate::currentDate(),
                                                                             QLocale::ShortFormat)
                                                : s.exportDate;
    // Both forms are built from the same grid, precision and risk figures, so they differ in
    // layout and not in source.
    const std::string text =
        printed ? printedExportText(grid_, precision(), date.toStdString(), risk())
                : spreadsheetExportText(grid_, precision(), date.toStdString(), risk());
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (const auto e = writeFileAtomically(QFile::encodeName(path).toStdString(), text)) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(),
                     QStringLiteral("The export was not written to %1: %2")
                         .arg(shown, QString::fromStdString(e->message())));
        return;
    }
    // Remembered only after a successful write, so a folder that failed is not offered next time.
    s.exportFolder = QFileInfo(path).absolutePath();
    msgbox::show(this, QMessageBox::Information, windowTitle(),
                 (printed ? QStringLiteral("The report was saved as %1")
                          : QStringLiteral("The spreadsheet file was saved as %1"))
                     .arg(shown));
}

// The window reads the engine's table directly, which holds the last run's statistics. The first
// seat in play is chosen before showing, so it does not open on an empty seat.
void FrmSimulate::openHandStats() {
    auto* w = new FrmHstats(engine_.table(), this, sendMainToBack_);
    w->choosePlayer(firstSeatInPlay(engine_.settings()));
    w->show();
}

void FrmSimulate::openCountStats() {
    auto* w = new FrmCstats(engine_.table(), engine_.settings(), this, sendMainToBack_);
    w->choosePlayer(firstSeatInPlay(engine_.settings()));
    w->show();
}

void FrmSimulate::openCharts() {
    auto* w = new FrmCharts(engine_.table(), engine_.settings(), memory_, this, sendMainToBack_);
    w->show();
}

// Covers every way of closing the window, not just the Exit button. Since closing may delete the
// window, doing so during a run would leave nothing to collect the results.
void FrmSimulate::closeEvent(QCloseEvent* e) {
    if (running()) {
        e->ignore();  // the run ends first
        return;
    }
    QDialog::closeEvent(e);
}

void FrmSimulate::keyPressEvent(QKeyEvent* e) {
    // Keys the controls leave come here, so F1 works anywhere in the window.
    if (e->key() == Qt::Key_F1) {
        if (!running()) showHelp(QStringLiteral("simulate"), this);
        return;
    }
    // QDialog itself closes on Escape, so the key is not passed on, even when idle, where
    // stopRun() does nothing.
    if (e->key() == Qt::Key_Escape) {
        stopRun();  // Escape stops a run; no close box: "Exit" closes
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace korvo
