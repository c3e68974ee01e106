#include "ui/simulator/frmsimulate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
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
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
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
#include "ui/stats/frmcharts.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmhstats.h"

#include "ui/common/twips.h"

namespace korvo {

namespace {

constexpr int kBarPixels = 215;
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Process-wide state of the simulator: what survives closing the window,
// the test stand-ins, and the run under way.
struct Shared {
    QString exportDate;
    QString exportFolder;  // where the last export went; the documents folder first
    QPointer<FrmSimulate> open;
    QPointer<FrmSimulate> runningIn;
};
Shared& shared() {
    static Shared s;
    return s;
}

// While a run is under way the main window takes no input, as if the
// simulator still held the program's one thread: no game, drill or dialog
// can take the table from under the run. Painting and closing go on.
class MainInputBlock : public QObject {
public:
    MainInputBlock(QWidget* main, QObject* parent) : QObject(parent), main_(main) {
        qApp->installEventFilter(this);
    }
    ~MainInputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu: {
                auto* w = qobject_cast<QWidget*>(watched);
                if (main_ && w && w->window() == main_) return true;
                break;
            }
            default:
                break;
        }
        return false;
    }

private:
    QPointer<QWidget> main_;
};

// A button whose caption wraps onto the lines of a narrow button at its
// blanks, as the window's captions expect; text() keeps the caption as is.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        // A run of blanks inside the caption starts a new line; each line
        // wraps at its blanks when it is too wide.
        QStringList lines;
        for (const QString& part :
             text().trimmed().split(QRegularExpression(QStringLiteral(" {2,}"))))
            lines << part;
        painter.drawText(rect().adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap,
                         lines.join(QLatin1Char('\n')));
    }
};

QColor colourOf(TextColour c, const QPalette& pal) {
    switch (c) {
        case TextColour::Red:
            return kRed;
        case TextColour::Black:
            return Qt::black;
        case TextColour::Default:
            break;
    }
    return pal.color(QPalette::Text);
}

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

void FrmSimulate::waitForRun() {
    while (runInProgress()) {
        QEventLoop loop;
        connect(shared().runningIn.data(), &FrmSimulate::runFinished, &loop, &QEventLoop::quit);
        connect(shared().runningIn.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        if (runInProgress()) loop.exec();
    }
}

void FrmSimulate::stopRunForExit() {
    if (runInProgress()) shared().runningIn->runner_.stopAndWait();
}

FrmSimulate* openSimulator(Engine& engine, SimulatorMemory& memory, QWidget* owner,
                           std::function<void()> sendMainToBack) {
    if (FrmSimulate* w = shared().open) {
        w->raise();
        w->activateWindow();
        return w;
    }
    auto* w = new FrmSimulate(engine, memory, owner, std::move(sendMainToBack));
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

    grdSim = new QTableWidget(SimGrid::kRows, SimGrid::kCols, this);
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
        const int rest = inner - 2 * wide;
        for (int c = 0; c < SimGrid::kCols; ++c)
            designWidths_[c] = c == 3 || c == 4 ? wide : rest / 4 + (c < rest % 4 ? 1 : 0);
        for (int c = 0; c < SimGrid::kCols; ++c) grdSim->setColumnWidth(c, designWidths_[c]);
        const int height = grdSim->height() - 2 * grdSim->frameWidth();
        const int sep = twipsToPixels(75);
        const int rows = SimGrid::kRows - 3;
        const int each = (height - 3 * sep) / rows;
        int extra = (height - 3 * sep) - each * rows;
        for (int r = 0; r < SimGrid::kRows; ++r) {
            grdSim->setRowHeight(r, SimGrid::separatorRow(r) ? sep : each + (extra > 0 ? 1 : 0));
            if (!SimGrid::separatorRow(r) && extra > 0) --extra;
        }
    }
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

    Label2 = new QLabel(QStringLiteral("Percent Complete"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(bold9);
    Label2->setGeometry(twips(225, 4245, 2055, 345));

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setGeometry(twips(225, 4545, 3255, 465));
    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette green = Shape1->palette();
    green.setColor(QPalette::Window, kGreen);
    Shape1->setPalette(green);
    Shape1->setGeometry(0, twipsToPixels(-30), 1, twipsToPixels(465));

    chkFast = new QCheckBox(QStringLiteral("Faster Sim"), this);
    chkFast->setObjectName(QStringLiteral("chkFast"));
    chkFast->setGeometry(twips(2295, 4245, 1065, 285).adjusted(0, 0, 16, 0));  // room for the text

    Label1 = new QLabel(QStringLiteral("Number of Hands"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold9);
    Label1->setGeometry(twips(3690, 4305, 1755, 330));
    // The whole caption, in whatever face the system gives for Arial.
    for (QLabel* l : {Label1, Label2})
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());

    cboHands = new QComboBox(this);
    cboHands->setObjectName(QStringLiteral("cboHands"));
    cboHands->setEditable(true);
    cboHands->setInsertPolicy(QComboBox::NoInsert);
    for (const char* n :
         {"10,000", "50,000", "100,000", "250,000", "500,000", "1,000,000", "5,000,000"})
        cboHands->addItem(QString::fromLatin1(n));
    cboHands->setGeometry(twips(3675, 4575, 1410, 315));

    auto button = [this](const char* name, const QString& text, QRect place) {
        auto* b = new WrapButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(place);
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

    // Beside the grid, down to the charts button: the three settings of the
    // risk figures, then each seat's results and risk. Three seats need
    // more room than that: it scrolls.
    const QRect g = grdSim->geometry();
    constexpr int kPanelWidth = 250;
    cmdCharts = button("cmdCharts", QStringLiteral("View Charts"),
                       QRect(g.right() + 12, cmdCstats->y(), 90, cmdCstats->height()));
    const int left = g.right() + 12;
    int top = g.top();
    auto setting = [&](const char* name, const QString& caption, const QString& tip) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(left, top, 150, 20);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(left + 155, top, kPanelWidth - 155, 20);
        edit->setToolTip(tip);
        label->setBuddy(edit);
        label->setToolTip(tip);
        top += 24;
        return edit;
    };
    txtRoundsPerHour = setting("txtRoundsPerHour", QStringLiteral("&Rounds per hour"),
                               QStringLiteral("Rounds dealt in an hour of play, 1 to 1,000: the "
                                              "hourly figures and the trips count with it"));
    txtTripHours = setting("txtTripHours", QStringLiteral("&Trip hours"),
                           QStringLiteral("Hours of a trip, 0.1 to 1,000: the risk within a trip "
                                          "and the simulated trips of the next run"));
    txtTargetRisk = setting("txtTargetRisk", QStringLiteral("Tar&get risk"),
                            QStringLiteral("A risk of ruin, 0.1% to 50%, to show the bankroll "
                                           "it takes"));
    scrPrecision = new QScrollArea(this);
    scrPrecision->setObjectName(QStringLiteral("scrPrecision"));
    scrPrecision->setGeometry(left, top + 2, kPanelWidth, cmdCharts->y() - 6 - top - 2);
    scrPrecision->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    scrPrecision->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrPrecision->setWidgetResizable(true);
    auto* panelWidget = new QWidget;
    auto* panelLayout = new QVBoxLayout(panelWidget);
    panelLayout->setContentsMargins(0, 0, 0, 6);
    panelLayout->setSpacing(3);
    lblPrecision = new QLabel;
    lblPrecision->setObjectName(QStringLiteral("lblPrecision"));
    lblPrecision->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPrecision->setWordWrap(true);
    lblPrecision->setTextFormat(Qt::RichText);
    lblPrecision->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblPrecision->setMargin(6);
    // A dash is a link: resting on it tells why the figure cannot be had.
    connect(lblPrecision, &QLabel::linkHovered, this, [this](const QString& link) {
        const int i = link.startsWith(QLatin1String("why:")) ? link.mid(4).toInt() : -1;
        if (i >= 0 && i < dashReasons_.size())
            QToolTip::showText(QCursor::pos(), dashReasons_[i], lblPrecision);
        else
            QToolTip::hideText();
    });
    panelLayout->addWidget(lblPrecision);
    panelLayout->addStretch(1);
    panelWidget->setAutoFillBackground(true);
    QPalette panel = panelWidget->palette();
    panel.setColor(QPalette::Window, Qt::white);
    panelWidget->setPalette(panel);
    scrPrecision->setWidget(panelWidget);
    scrPrecision->viewport()->setAutoFillBackground(true);
    scrPrecision->viewport()->setPalette(panel);

    // The design's 7155 x 5700 twips, wider by the panel and tall enough
    // for the bottom row of buttons.
    setFixedSize(scrPrecision->geometry().right() + 12, twipsToPixels(5700));

    connect(cmdRun, &QPushButton::clicked, this, &FrmSimulate::run);
    connect(cmdStop, &QPushButton::clicked, this, &FrmSimulate::stopRun);
    connect(cmdExit, &QPushButton::clicked, this, &FrmSimulate::close);
    connect(cmdOutput, &QPushButton::clicked, this, [this] { exportGrid(true); });
    connect(cmdDilimit, &QPushButton::clicked, this, [this] { exportGrid(false); });
    connect(cmdHstats, &QPushButton::clicked, this, &FrmSimulate::openHandStats);
    connect(cmdCstats, &QPushButton::clicked, this, &FrmSimulate::openCountStats);
    connect(cmdCharts, &QPushButton::clicked, this, &FrmSimulate::openCharts);
    for (QLineEdit* e : {txtRoundsPerHour, txtTripHours, txtTargetRisk})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (takeRiskSettings()) showPrecision();
        });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("simulate"), this); });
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
    if (mem.simHands > 0)
        cboHands->setEditText(QString::fromStdString(handsText(mem.simHands)));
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

void FrmSimulate::showGrid() {
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c) {
            const SimCell& cell = grid_.at(r, c);
            QTableWidgetItem* item = grdSim->item(r, c);
            item->setText(QString::fromStdString(cell.text));
            QFont f = grdSim->font();
            f.setBold(cell.bold);
            item->setFont(f);
            item->setForeground(colourOf(cell.colour, grdSim->palette()));
        }
    describeCells();
    fitColumns();
    // A stopped run's text spans row 3's last two cells: a smaller face
    // where the grid's does not fit it, never a clipped text.
    if (QTableWidgetItem* item = grdSim->item(3, 4); !item->text().isEmpty()) {
        const int room = grdSim->columnWidth(4) + grdSim->columnWidth(5) - 8;
        QFont f = item->font();
        while (QFontMetrics(f).horizontalAdvance(item->text()) > room && f.pointSizeF() > 5.0)
            f.setPointSizeF(f.pointSizeF() - 0.25);
        item->setFont(f);
    }
    grdSim->viewport()->update();
}

void FrmSimulate::describeCells() {
    // The grid has no header rows of its own: the strategies and the money
    // results sit under a row of headings, beside their seat's name. A screen
    // reader reads each cell's text and then its seat and heading.
    for (int r = 0; r < SimGrid::kRows; ++r) {
        const int heads = r >= strategyRow(1) && r <= strategyRow(kSeats)
                              ? strategyRow(1) - 1
                              : (r >= moneyRow(1) && r <= moneyRow(kSeats) ? moneyRow(1) - 1 : -1);
        for (int c = 1; c < SimGrid::kCols; ++c) {
            QTableWidgetItem* item = grdSim->item(r, c);
            // "Player 1": the heading over the seats' numbers, and the number.
            const QString seat = heads < 0 ? QString()
                                           : (grdSim->item(heads, 0)->text() + QLatin1Char(' ') +
                                              grdSim->item(r, 0)->text())
                                                 .simplified();
            const QString head =
                heads < 0 ? QString() : grdSim->item(heads, c)->text().simplified();
            item->setData(Qt::AccessibleDescriptionRole,
                          heads < 0 || (seat.isEmpty() && head.isEmpty())
                              ? QVariant()
                              : QVariant(seat + QStringLiteral(", ") + head));
        }
    }
}

void FrmSimulate::fitColumns() {
    // Each column as wide as its longest text where the grid has room; where
    // it has not, the widest columns give way first, down to the design's
    // widths. A text still cut shows whole in its tooltip.
    const int inner = grdSim->width() - 2 * grdSim->frameWidth();
    const int pad =
        2 * grdSim->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdSim) + 6;
    std::vector<int> need(SimGrid::kCols, 0);
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c) {
            if (grdSim->columnSpan(r, c) > 1) continue;
            const QTableWidgetItem* item = grdSim->item(r, c);
            if (!item || item->text().isEmpty()) continue;
            need[c] =
                std::max(need[c], QFontMetrics(item->font()).horizontalAdvance(item->text()) + pad);
        }
    // A column of short texts may give up part of its design width, down to
    // what its texts need.
    std::vector<int> floor(SimGrid::kCols), width(SimGrid::kCols);
    for (int c = 0; c < SimGrid::kCols; ++c) {
        floor[c] = std::min(designWidths_[c], std::max(need[c], 24));
        width[c] = std::max(need[c], floor[c]);
    }
    int total = std::accumulate(width.begin(), width.end(), 0);
    while (total > inner) {
        // The widest column that is still wider than its design width.
        int widest = -1;
        for (int c = 0; c < SimGrid::kCols; ++c)
            if (width[c] > floor[c] && (widest < 0 || width[c] > width[widest])) widest = c;
        if (widest < 0) break;
        --width[widest];
        --total;
    }
    // Room left over goes to the columns that are cut, else to the last.
    for (int c = 0; c < SimGrid::kCols && total < inner; ++c)
        if (width[c] < need[c]) {
            const int add = std::min(need[c] - width[c], inner - total);
            width[c] += add;
            total += add;
        }
    if (total < inner) width[SimGrid::kCols - 1] += inner - total;
    for (int c = 0; c < SimGrid::kCols; ++c) grdSim->setColumnWidth(c, width[c]);
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c) {
            QTableWidgetItem* item = grdSim->item(r, c);
            if (!item) continue;
            int room = 0;
            for (int k = 0; k < grdSim->columnSpan(r, c); ++k) room += width[c + k];
            const bool cut =
                QFontMetrics(item->font()).horizontalAdvance(item->text()) + pad > room;
            item->setToolTip(cut ? item->text() : QString());
        }
}

std::optional<RunPrecision> FrmSimulate::precision() const {
    const SimulatorMemory& mem = memory_;
    if (!showResults_ || !mem.lastDetail) return std::nullopt;
    return runPrecision(*mem.lastDetail, runSettings_.betUnit);
}

std::vector<SeatRisk> FrmSimulate::risk() const {
    std::vector<SeatRisk> out;
    const SimulatorMemory& mem = memory_;
    if (!showResults_ || !mem.lastDetail) return out;
    for (const SimSeatDetail& d : mem.lastDetail->seats)
        out.push_back(seatRisk(d, seatRampFor(runSettings_, runStrategy_, d.seat), riskSettings_));
    return out;
}

void FrmSimulate::showPrecision() {
    QString html = QStringLiteral("<b>Results and risk</b><br>");
    if (stoppedAfter_ && showResults_)
        html += QStringLiteral("<span style='color:#c00000'><b>%1</b></span><br>")
                    .arg(QString::fromStdString(stoppedText(*stoppedAfter_)));
    const SimulatorMemory& mem = memory_;
    const std::optional<RunPrecision> figures = precision();
    const std::vector<SeatRisk> risks = risk();
    dashReasons_.clear();
    bool noN0 = false;
    if (!showResults_) {
        html += QStringLiteral(
            "<br>After a run, for each seat: its strategy value with its 95% interval, the "
            "standard deviation of one round's result, N0, the win and SD per round and per "
            "hour, DI and SCORE, the risk of ruin and the bankroll for a risk, the risk within "
            "a trip (by the formula and simulated), the flat-bet baseline and the best bet "
            "ramp for the count.");
    } else if (!mem.lastDetail) {
        html += QStringLiteral("<br>This run gave no error figures.");
    } else if (figures) {
        html += QStringLiteral("<small>%1</small>")
                    .arg(QString::fromStdString(runPrecisionHeading(*figures)));
        for (const RunPrecision::Seat& s : figures->seats) {
            html += QStringLiteral("<p style='margin-top:6px'><b>Seat %1</b>").arg(s.seat);
            for (const std::string& line : seatPrecisionLines(s.figures))
                html += QStringLiteral("<br>") + QString::fromStdString(line).toHtmlEscaped();
            for (const SeatRisk& r : risks) {
                if (r.seat != s.seat) continue;
                for (const RiskLine& line : seatRiskRows(r)) {
                    // The value and N0 lines above already say these.
                    if (line.text.rfind("SD per round", 0) == 0 || line.text.rfind("N0", 0) == 0)
                        continue;
                    QString text = QString::fromStdString(line.text).toHtmlEscaped();
                    if (!line.reason.empty()) {
                        const QString dash = QString::fromUtf8("\u2014");
                        const int at = text.lastIndexOf(dash);
                        if (at >= 0)
                            text.replace(at, dash.size(),
                                         QStringLiteral("<a href='why:%1' style='color:#000000;"
                                                        "text-decoration:none'>%2</a>")
                                             .arg(dashReasons_.size())
                                             .arg(dash));
                        dashReasons_ << QString::fromStdString(line.reason);
                    }
                    html += QStringLiteral("<br>") + text;
                }
            }
            html += QStringLiteral("</p>");
            noN0 = noN0 || !s.figures.n0;
        }
    }
    lblPrecision->setText(html);
    // A dash for N0 says why when the pointer rests on the panel.
    lblPrecision->setToolTip(noN0 ? QString::fromUtf8(kNoN0Reason) : QString());

    // A button for each seat whose run found a best ramp.
    for (QPushButton* b : cmdUseRamp) b->deleteLater();
    cmdUseRamp.clear();
    auto* layout = static_cast<QVBoxLayout*>(scrPrecision->widget()->layout());
    for (const SeatRisk& r : risks) {
        if (!r.bestRamp) continue;
        auto* b = new QPushButton(QStringLiteral("Use this ramp for seat %1").arg(r.seat));
        b->setObjectName(QStringLiteral("cmdUseRamp%1").arg(r.seat));
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("Writes the best ramp (%1) into seat %2's betting strategy; "
                                     "save the strategy to keep it")
                          .arg(QString::fromStdString(rampText(*r.bestRamp)))
                          .arg(r.seat));
        const int seat = r.seat;
        connect(b, &QPushButton::clicked, this, [this, seat] { useBestRamp(seat); });
        layout->insertWidget(layout->count() - 1, b);
        cmdUseRamp.push_back(b);
    }
}

void FrmSimulate::showRiskSettings() {
    txtRoundsPerHour->setText(QString::number(riskSettings_.roundsPerHour));
    txtTripHours->setText(QString::number(riskSettings_.tripHours, 'g', 6));
    txtTargetRisk->setText(QString::number(riskSettings_.targetRisk * 100, 'g', 6) +
                           QLatin1Char('%'));
}

bool FrmSimulate::takeRiskSettings() {
    if (takingSettings_) return false;
    takingSettings_ = true;
    RiskSettings next = riskSettings_;
    std::string refusal;
    QLineEdit* refused = nullptr;
    const std::pair<QLineEdit*, RiskSetting> fields[] = {
        {txtRoundsPerHour, RiskSetting::RoundsPerHour},
        {txtTripHours, RiskSetting::TripHours},
        {txtTargetRisk, RiskSetting::TargetRisk},
    };
    for (const auto& [edit, which] : fields) {
        const ParsedRiskSetting v = parseRiskSetting(which, edit->text().toStdString());
        if (!v.value) {
            if (!refused) {
                refused = edit;
                refusal = v.refusal;
            }
            continue;
        }
        switch (which) {
            case RiskSetting::RoundsPerHour:
                next.roundsPerHour = static_cast<int>(*v.value);
                break;
            case RiskSetting::TripHours:
                next.tripHours = *v.value;
                break;
            case RiskSetting::TargetRisk:
                next.targetRisk = *v.value;
                break;
        }
    }
    // The accepted ones are kept; a refused one shows its setting again.
    const bool changed = next.roundsPerHour != riskSettings_.roundsPerHour ||
                         next.tripHours != riskSettings_.tripHours ||
                         next.targetRisk != riskSettings_.targetRisk;
    riskSettings_ = next;
    if (changed) preferences::setSimulatorRiskSettings(riskSettings_);
    showRiskSettings();
    if (refused) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(refusal));
        refused->setFocus();
        refused->selectAll();
    }
    takingSettings_ = false;
    return !refused;
}

void FrmSimulate::useBestRamp(int seat) {
    std::optional<BetRamp> best;
    for (const SeatRisk& r : risk())
        if (r.seat == seat) best = r.bestRamp;
    if (!best) return;
    engine_.setBetRows(seat, best->limit, best->units);
    QString text = QStringLiteral(
                       "Seat %1's betting strategy now has the best ramp: %2. Save the strategy "
                       "to keep it.")
                       .arg(seat)
                       .arg(QString::fromStdString(rampText(*best)));
    if (engine_.settings().countBet[seat] == 0)
        text += QStringLiteral(" Seat %1 bets flat: the ramp is used once it bets by the count.")
                    .arg(seat);
    msgbox::show(this, QMessageBox::Information, windowTitle(), text);
}

void FrmSimulate::setBarWidth(int pixels) {
    barWidth_ = pixels;
    Shape1->resize(pixels, Shape1->height());
    Shape1->setVisible(pixels > 0);
}

void FrmSimulate::setRunning(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkFast, cboHands, cmdOutput, cmdDilimit, cmdExit, cmdRun, cmdHstats, cmdCstats,
             cmdHelp, cmdCharts, txtRoundsPerHour, txtTripHours, txtTargetRisk})
        w->setEnabled(!on);
    for (QPushButton* b : cmdUseRamp) b->setEnabled(!on);
    cmdStop->setEnabled(on);
    if (on) cmdStop->setFocus();
    if (on) {
        setCursor(Qt::WaitCursor);
        QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        inputBlock_ = main ? new MainInputBlock(main, this) : nullptr;
    } else {
        unsetCursor();
        delete inputBlock_;
        inputBlock_ = nullptr;
    }
}

void FrmSimulate::run() {
    if (running()) return;
    const auto plan =
        planRun(cboHands->currentText().toStdString(), chkFast->isChecked(), engine_.settings());
    if (const auto* refusal = std::get_if<std::string>(&plan)) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(*refusal));
        return;
    }
    const QString problem = runner_.check();
    if (!problem.isEmpty()) {
        msgbox::show(this, QMessageBox::Critical, windowTitle(), problem);
        return;
    }
    const RunPlan p = std::get<RunPlan>(plan);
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
    mem.lastResults.reset();
    mem.lastDetail.reset();
    showResults_ = false;
    grid_ = simGridLayout(engine_.settings(), engine_.strategy(), currencyNoDecimals);
    showPrecision();
    if (const auto failed =
            writeRunInputs(engine_.settings(), engine_.strategy(), tripRoundsFor(riskSettings_))) {
        showGrid();
        msgbox::show(this, QMessageBox::Critical, windowTitle(), QString::fromStdString(*failed));
        return;
    }
    runSettings_ = engine_.settings();
    runStrategy_ = engine_.strategy();
    mem.simFast = p.fast ? 1 : 0;
    mem.simHands = p.hands;
    runHands_ = p.hands;
    showRunHands(grid_, p.hands);
    showGrid();
    grdSim->repaint();

    stoppedAfter_.reset();
    setBarWidth(0);                               // a new run starts empty, with Faster Sim too
    if (!runner_.start(p.hands, p.fast)) return;  // checked above
    running_ = true;
    setRunning(true);
    shared().runningIn = this;
}

void FrmSimulate::stopRun() {
    if (running_) runner_.stop();
}

void FrmSimulate::runEnded() {
    running_ = false;
    showRunTime(grid_, static_cast<double>(runner_.elapsedMs()) / 1000.0);

    // Fewer hands than asked for mark a stopped run; only a run this window
    // stopped is read as one.
    RunOutcome out;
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
        for (const SimSeatResults& s : out.results.seats)
            showSeatResult(grid_, s.seat, s.currentBankroll, s.netWon, s.totalWagered);
        mem.lastResults = std::move(out.results);
        mem.lastDetail = std::move(out.detail);
        showResults_ = true;
    }
    showGrid();
    showPrecision();
    setRunning(false);
    if (out.problem)
        msgbox::show(this, out.stoppedAfter ? QMessageBox::Information : QMessageBox::Warning,
                     windowTitle(), QString::fromStdString(*out.problem));
    Q_EMIT runFinished();
}

void FrmSimulate::exportGrid(bool printed) {
    Shared& s = shared();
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
    s.exportFolder = QFileInfo(path).absolutePath();
    msgbox::show(this, QMessageBox::Information, windowTitle(),
                 (printed ? QStringLiteral("The report was saved as %1")
                          : QStringLiteral("The spreadsheet file was saved as %1"))
                     .arg(shown));
}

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
    if (e->key() == Qt::Key_Escape) {
        stopRun();  // Escape stops a run; no close box: "Exit" closes
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace korvo
