/*
 * Draws the practice record and lets the player export or clear it. refresh() loads the store's
 * entries into record_, and the summary, charts, grid and mistake list are drawn from that copy,
 * so entries recorded later show up after the next refresh(). drawCharts() plots it on time axes
 * of whole local days, while drawGrid() and showCell() both tally the last N decisions set in the
 * spin box, so a clicked cell agrees with its colour. exportCsv() loads the store afresh, and
 * clearRecord() ends in refresh(). The store is borrowed and may be null, so it has to outlive the
 * window.
 */
#include "ui/progress/frmprogress.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/formats/fileio.h"
#include "core/progress/weakcells.h"
#include "ui/common/chartkit.h"
#include "ui/common/dialogkit.h"
#include "ui/common/filedialogs.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/common/screenfit.h"
#include "ui/progress/progressrecorder.h"
#include "ui/progress/progressstore.h"

namespace korvo {

// Maps a grid line to a row of the playing table, in three runs: 0..16 are hard 5..21, 17..24 soft
// 13..20 and 25..34 pairs 2..11. Index 20, for example, gives softRow(13 + 20 - 17), which is
// softRow(16). The headers, the colours and the click handler all go through this mapping, so they
// stay in step. An index past 34 is not caught and would ask for a pair above 11.
int weakGridRow(int index) {
    if (index < 17) return hardRow(5 + index);
    if (index < 25) return softRow(13 + index - 17);
    return pairRow(2 + index - 25);
}

namespace {

// The program's chart, with its legend below the plot: a progress chart
// draws more than one line.
QChartView* progressChart(QWidget* parent, const char* name) {
    QChartView* view = chartView(parent, name);
    view->setMinimumSize(380, 220);
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
    view->chart()->legend()->show();
    return view;
}

// Milliseconds since the epoch of a time, or of the local midnight of a day.
qint64 timeMs(int64_t t) {
    return t * 1000;
}
// Places a day's point at local noon, half a day from the midnight ticks on either side, so that
// it plainly belongs to one day. Day 1 at an offset of 3600 gives 86400 - 3600 + 43200 = 126000
// seconds, which is 11:00 UTC and 12:00 local.
qint64 dayMs(int64_t day, int offset) {
    return (day * kSecondsPerDay - offset + kSecondsPerDay / 2) * 1000;  // noon, local
}

// The time axis of a chart whose points lie from `lo` to `hi`: whole local
// days (`offset` seconds east of UTC), with a tick at midnight every day or
// every few days, so that no two ticks name the same day.
QDateTimeAxis* timeAxis(QChart* chart, qint64 lo, qint64 hi, int offset) {
    constexpr qint64 kDayMs = 24LL * 3600 * 1000;
    const qint64 off = qint64{offset} * 1000;
    // Rounds down to the last local midnight. Division in C++ rounds towards zero, so a negative
    // time with a remainder needs one day less: a local time of -1 ms divides to day 0 but belongs
    // to day -1. The offset is added before rounding and taken off again afterwards, which leaves
    // the result in UTC.
    auto midnight = [&](qint64 ms) {
        const qint64 local = ms + off;
        const qint64 day = local / kDayMs - (local % kDayMs < 0 ? 1 : 0);
        return day * kDayMs - off;
    };
    const qint64 from = midnight(lo);
    // Both end days count, so points within a single day still give an axis one day long, with a
    // tick at its start and one at its end. There is always one tick more than there are days.
    qint64 days = (midnight(hi) - from) / kDayMs + 1;
    int ticks = static_cast<int>(days) + 1;
    constexpr int kMostTicks = 7;
    if (ticks > kMostTicks) {  // every few days, the last tick at the end
        // Rounds the days up to four equal steps, so that the ticks still fall on midnights and
        // the last point stays inside. Ten days give a step of 13 / 4 = 3, hence an axis of 12
        // days with 5 ticks, running two days past the data. Six days need 7 ticks and are left as
        // they are.
        const qint64 step = (days + 3) / 4;
        days = 4 * step;
        ticks = 5;
    }
    auto* axis = new QDateTimeAxis;
    axis->setRange(QDateTime::fromMSecsSinceEpoch(from),
                   QDateTime::fromMSecsSinceEpoch(from + days * kDayMs));
    axis->setFormat(QStringLiteral("MMM d"));
    axis->setTickCount(ticks);
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

QValueAxis* valueAxis(QChart* chart, const QString& title, double lo, double hi,
                      Qt::Alignment side) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(lo, hi);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    // Nice numbers may widen the range to round tick values, so `lo` and `hi` are what the axis
    // has to cover and not always its final ends. The labels have no decimals, which suits
    // whole-number ticks.
    if (hi - lo > 1) axis->applyNiceNumbers();
    chart->addAxis(axis, side);
    return axis;
}

QLineSeries* series(const QString& name, const QColor& colour) {
    auto* s = new QLineSeries;
    s->setName(name);
    s->setPointsVisible(true);
    QPen pen(colour);
    pen.setWidthF(2);
    s->setPen(pen);
    return s;
}

// The order matters: Qt attaches an axis to a series only when both already belong to the same
// chart. The series is added here, and both axes must have been added before, as timeAxis() and
// valueAxis() do.
void attach(QChart* chart, QLineSeries* s, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
}

QColor cellColour(const CellTally& c) {
    const auto rate = c.errorRate();
    // No rate means there is nothing to judge, so the cell is grey and cannot be taken for one
    // played without a mistake, which is white.
    if (!rate) return QColor(236, 236, 236);
    const double r = std::clamp(*rate, 0.0, 1.0);
    // White for none wrong, through orange, to red for every one wrong.
    const double k = std::sqrt(r);
    return QColor(255, static_cast<int>(255 - 200 * k), static_cast<int>(255 - 230 * k));
}

QString cellName(int row, int up) {
    return QStringLiteral("%1 against %2")
        .arg(QString::fromStdString(rowLabel(row)), QString::fromStdString(columnLabel(up)));
}

}  // namespace

// An offset of -1 stands for the computer's own and is settled once, here. A `now` of 0 is stored
// as it is and makes refresh() read the clock each time.
FrmProgress::FrmProgress(ProgressStore* store, QWidget* owner, int64_t now, int utcOffset)
    : QDialog(owner),
      store_(store),
      now_(now),
      utcOffset_(utcOffset == -1 ? ProgressRecorder::utcOffset() : utcOffset) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    // Closing deletes the window, so it must be created with new, and a pointer kept to it
    // elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    QFont big = lblSummary->font();
    big.setPointSizeF(big.pointSizeF() + 1.5);
    big.setBold(true);
    lblSummary->setFont(big);
    lblSummary->setWordWrap(true);

    chtCounting = progressChart(this, "chtCounting");
    chtPlaying = progressChart(this, "chtPlaying");
    chtBetting = progressChart(this, "chtBetting");

    grdWeak = new QTableWidget(kWeakGridRows, kLastCol - kFirstCol + 1, this);
    grdWeak->setObjectName(QStringLiteral("grdWeak"));
    grdWeak->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWeak->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = kFirstCol; c <= kLastCol; ++c)
        grdWeak->setHorizontalHeaderItem(
            c - kFirstCol, new QTableWidgetItem(QString::fromStdString(columnLabel(c))));
    for (int i = 0; i < kWeakGridRows; ++i)
        grdWeak->setVerticalHeaderItem(
            i, new QTableWidgetItem(QString::fromStdString(rowLabel(weakGridRow(i)))));
    grdWeak->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdWeak->horizontalHeader()->setDefaultSectionSize(38);
    grdWeak->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdWeak->verticalHeader()->setDefaultSectionSize(17);
    QFont small = grdWeak->font();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1.5));
    grdWeak->setFont(small);
    // Ten columns at the width of 38 set above, plus 70 more, make 450 pixels. A change to the
    // column width has to be carried over here.
    grdWeak->setMinimumWidth(38 * 10 + 70);
    connect(grdWeak, &QTableWidget::cellClicked, this,
            [this](int r, int c) { showCell(weakGridRow(r), c + kFirstCol); });

    spnLastN = new QSpinBox(this);
    spnLastN->setObjectName(QStringLiteral("spnLastN"));
    // The range has to come before the value: a spin box starts with a maximum of 99, which would
    // cut the usual 1000 down. It also pulls a stored preference outside 50..1000000 back inside.
    spnLastN->setRange(50, 1000000);
    spnLastN->setSingleStep(500);
    spnLastN->setGroupSeparatorShown(true);
    spnLastN->setValue(preferences::number(preferences::kWeakCellsLastN, 1000));
    // Connected after the first value is set, so that opening the window neither writes the
    // preference back nor draws a grid from a record not yet loaded. From then on each change is
    // saved and redraws the grid from record_, without reading the store.
    connect(spnLastN, &QSpinBox::valueChanged, this, [this](int n) {
        preferences::setNumber(preferences::kWeakCellsLastN, n);
        drawGrid();
    });

    lblCell = new QLabel(QStringLiteral("Click a cell to see its recent mistakes."), this);
    lblCell->setObjectName(QStringLiteral("lblCell"));
    lstMistakes = new QListWidget(this);
    lstMistakes->setObjectName(QStringLiteral("lstMistakes"));
    lstMistakes->setMaximumHeight(110);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // A dialog's buttons are auto-default unless told otherwise, and the one with the focus
        // would then take the Enter key. Turned off, Enter stays with Close, the default button.
        b->setAutoDefault(false);
        return b;
    };
    cmdExport = button("cmdExport", QStringLiteral("&Export CSV..."));
    cmdClear = button("cmdClear", QStringLiteral("C&lear Record..."));
    cmdHelp = button("cmdHelp", QStringLiteral("?"));
    cmdClose = button("cmdClose", QStringLiteral("Close"));
    cmdClose->setDefault(true);
    connect(cmdExport, &QPushButton::clicked, this, &FrmProgress::exportCsv);
    connect(cmdClear, &QPushButton::clicked, this, &FrmProgress::clearRecord);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("progress"), this); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* charts = new QVBoxLayout;
    charts->addWidget(chtCounting);
    charts->addWidget(chtPlaying);
    charts->addWidget(chtBetting);

    auto* weak = new QVBoxLayout;
    auto* weakTitle = new QLabel(QStringLiteral("<b>Your weak cells</b>"), this);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(weakTitle);
    lastRow->addStretch();
    lastRow->addWidget(new QLabel(QStringLiteral("over the last"), this));
    lastRow->addWidget(spnLastN);
    lastRow->addWidget(new QLabel(QStringLiteral("decisions"), this));
    weak->addLayout(lastRow);
    weak->addWidget(grdWeak, 1);
    weak->addWidget(lblCell);
    weak->addWidget(lstMistakes);

    // The charts and the grid scroll on a small screen; the summary and the
    // buttons stay in sight.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("progressBody"));
    auto* middle = new QHBoxLayout(body);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addLayout(charts, 3);
    middle->addLayout(weak, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblSummary);
    all->addWidget(scrollingBody(body, this), 1);
    all->addLayout(buttons);
    resize(1000, 760);
    fitToScreenOnShow(this);
    // Has to come last, since it fills the labels, charts, grid and list made above and reads the
    // spin box.
    refresh();
}

void FrmProgress::refresh() {
    // Without a store the record is empty, and the drawing below runs as usual: the charts get
    // bare axes and the grid turns grey.
    record_ = store_ ? store_->load() : ProgressRecord{};
    const int64_t now = now_ != 0 ? now_ : ProgressRecorder::now();
    lblSummary->setText(
        store_ ? QString::fromStdString(progressSummary(record_, now))
               : QStringLiteral("No practice record can be kept on this computer just now."));
    cmdExport->setEnabled(store_ != nullptr);
    // A record that can only be read this run cannot be cleared either.
    cmdClear->setEnabled(store_ != nullptr && !store_->isReadOnly() && !record_.empty());
    cmdClear->setToolTip(store_ && store_->isReadOnly()
                             ? QStringLiteral("The practice record can only be read this time")
                             : QString());
    drawCharts();
    drawGrid();
    // The listed mistakes came from the record just replaced, so they are dropped until a cell is
    // clicked again.
    lstMistakes->clear();
}

void FrmProgress::drawCharts() {
    const ProgressCharts c = progressCharts(record_, utcOffset_);
    const int off = utcOffset_;
    // Finds the earliest and latest time over all the given sets, so that two lines sharing a
    // chart fit one time axis. `toMs` turns a point's x into milliseconds, since x counts seconds
    // for shoes but days for the other charts. The `any` flag lets the first point set both ends;
    // without it the starting 0 would stretch every axis back to 1970. With no points both ends
    // are the present moment, which gives an axis showing today.
    auto range = [](const std::vector<const std::vector<ChartPoint>*>& sets, auto toMs) {
        qint64 lo = 0, hi = 0;
        bool any = false;
        for (const auto* set : sets)
            for (const ChartPoint& p : *set) {
                const qint64 x = toMs(p.x);
                lo = any ? std::min(lo, x) : x;
                hi = any ? std::max(hi, x) : x;
                any = true;
            }
        if (!any) lo = hi = QDateTime::currentMSecsSinceEpoch();
        return std::pair{lo, hi};
    };

    {  // Counting: seconds per deck and counts right, per shoe.
        QChart* chart = freshChart(chtCounting, QStringLiteral("Counting drill, per shoe"));
        const auto [lo, hi] = range({&c.countingSpeed, &c.countAccuracy}, timeMs);
        QAbstractAxis* x = timeAxis(chart, lo, hi, off);
        // The axis reaches at least 10 and otherwise a tenth above the slowest shoe, so the
        // highest point does not lie on the edge: 30 seconds gives 33 before the axis rounds it.
        double top = 10;
        for (const ChartPoint& p : c.countingSpeed) top = std::max(top, p.y * 1.1);
        QValueAxis* seconds = valueAxis(chart, QStringLiteral("s per deck"), 0, top, Qt::AlignLeft);
        // Seconds and percentages share the time axis but not a scale, so each line is attached to
        // its own side.
        QValueAxis* percent =
            valueAxis(chart, QStringLiteral("% counts right"), 0, 100, Qt::AlignRight);
        auto* speed = series(QStringLiteral("Seconds per deck"), QColor(30, 90, 200));
        for (const ChartPoint& p : c.countingSpeed) speed->append(timeMs(p.x), p.y);
        auto* right = series(QStringLiteral("Counts right (%)"), QColor(20, 150, 60));
        for (const ChartPoint& p : c.countAccuracy) right->append(timeMs(p.x), p.y);
        attach(chart, speed, x, seconds);
        attach(chart, right, x, percent);
    }
    // Used both for the ends of the axis and for the points, so that the two agree. If they
    // converted days differently, points could fall outside the axis.
    auto byDay = [off](int64_t day) { return dayMs(day, off); };
    {  // Playing accuracy per day, game and drill.
        QChart* chart = freshChart(chtPlaying, QStringLiteral("Right decisions per 100, per day"));
        const auto [lo, hi] = range({&c.gameAccuracy, &c.drillAccuracy}, byDay);
        QAbstractAxis* x = timeAxis(chart, lo, hi, off);
        double bottom = 100;
        for (const auto* set : {&c.gameAccuracy, &c.drillAccuracy})
            for (const ChartPoint& p : *set) bottom = std::min(bottom, p.y);
        // The lower end is the ten below the worst day, less another ten, so that small
        // differences near 100 remain visible. A worst day of 87 gives 80 - 10 = 70, a record of
        // nothing but 100 gives 90, and a worst day of 5 would give -10 and is held at 0.
        QValueAxis* y =
            valueAxis(chart, QStringLiteral("right per 100"),
                      std::max(0.0, std::floor(bottom / 10) * 10 - 10), 100, Qt::AlignLeft);
        auto* game = series(QStringLiteral("Game"), QColor(30, 90, 200));
        for (const ChartPoint& p : c.gameAccuracy) game->append(byDay(p.x), p.y);
        auto* drill = series(QStringLiteral("Playing drill"), QColor(200, 120, 20));
        for (const ChartPoint& p : c.drillAccuracy) drill->append(byDay(p.x), p.y);
        attach(chart, game, x, y);
        attach(chart, drill, x, y);
    }
    {  // Betting errors per day.
        QChart* chart = freshChart(chtBetting, QStringLiteral("Betting errors per 100 rounds"));
        const auto [lo, hi] = range({&c.bettingErrors}, byDay);
        QAbstractAxis* x = timeAxis(chart, lo, hi, off);
        double top = 10;
        for (const ChartPoint& p : c.bettingErrors) top = std::max(top, p.y * 1.1);
        // The headroom must not take a rate per 100 past 100: a worst day of 95 gives 104.5 and is
        // cut to 100, while 40 gives 44.
        QValueAxis* y = valueAxis(chart, QStringLiteral("wrong bets per 100"), 0,
                                  std::min(100.0, top), Qt::AlignLeft);
        auto* bets = series(QStringLiteral("Wrong bets"), QColor(190, 30, 30));
        for (const ChartPoint& p : c.bettingErrors) bets->append(byDay(p.x), p.y);
        attach(chart, bets, x, y);
        // There is a single line here, already named by the title, so the legend that
        // progressChart() turns on is hidden.
        chart->legend()->hide();
    }
}

void FrmProgress::drawGrid() {
    const CellGrid grid = tallyCells(cellJudgements(record_, spnLastN->value()));
    for (int i = 0; i < kWeakGridRows; ++i) {
        const int row = weakGridRow(i);
        for (int up = kFirstCol; up <= kLastCol; ++up) {
            // The tally is indexed by up card first and table row second, the reverse of the grid
            // widget's line and column.
            const CellTally& t = grid[up][row];
            // Each redraw makes new items. The table takes ownership in setItem() and deletes the
            // item it replaces, so none is to be kept elsewhere.
            auto* item = new QTableWidgetItem;
            item->setBackground(cellColour(t));
            // The fills are fixed light colours, so the text colour is fixed too. Taken from a
            // dark theme's palette it could be white on white.
            item->setForeground(QColor(Qt::black));
            item->setTextAlignment(Qt::AlignCenter);
            if (t.decisions > 0) {
                // A cell played without a mistake stays blank, and its tooltip still gives the
                // number of decisions. Percentages are rounded to whole numbers, with halves going
                // to the even one: 1 of 8 is 12.5 and shows as 12%, and 1 of 300 shows as 0%
                // although a mistake was made.
                if (t.mistakes > 0)
                    item->setText(QStringLiteral("%1%").arg(
                        static_cast<int>(std::nearbyint(100.0 * t.mistakes / t.decisions))));
                item->setToolTip(QStringLiteral("%1: %2 wrong of %3 %4")
                                     .arg(cellName(row, up))
                                     .arg(t.mistakes)
                                     .arg(t.decisions)
                                     .arg(t.decisions == 1 ? QStringLiteral("decision")
                                                           : QStringLiteral("decisions")));
            } else {
                item->setToolTip(QStringLiteral("%1: no decisions").arg(cellName(row, up)));
            }
            grdWeak->setItem(i, up - kFirstCol, item);
        }
    }
}

// Both arguments index the tally directly and are not checked, so a caller other than the grid's
// click must keep to the ranges given in the header.
void FrmProgress::showCell(int row, int upCard) {
    const int lastN = spnLastN->value();
    const CellTally t = tallyCells(cellJudgements(record_, lastN))[upCard][row];
    lblCell->setText(QStringLiteral("%1: %2 wrong of %3")
                         .arg(cellName(row, upCard))
                         .arg(t.mistakes)
                         .arg(t.decisions));
    lstMistakes->clear();
    for (const std::string& line : cellMistakes(record_, row, upCard, lastN, 50, utcOffset_))
        lstMistakes->addItem(QString::fromStdString(line));
    // Covers a cell with no decisions as well as one played without a mistake; the label above
    // tells them apart by its counts.
    if (lstMistakes->count() == 0) lstMistakes->addItem(QStringLiteral("No mistakes here."));
}

void FrmProgress::exportCsv() {
    if (!store_) return;
    filedialogs::Request r;
    r.save = true;
    r.title = QStringLiteral("Export Practice Record");
    r.filter = QStringLiteral("CSV files (*.csv)");
    r.defaultSuffix = QStringLiteral("csv");
    r.folder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                   .filePath(QStringLiteral("progress.csv"));
    const QString chosen = filedialogs::choose(this, r);
    // An empty name means that the dialog was cancelled, so nothing is written or said.
    if (chosen.isEmpty()) return;
    // One file per kind of record beside the chosen name: progress-bets.csv ...
    QFileInfo info(chosen);
    // Drops the last suffix alone: "progress.csv" becomes "progress", and "may.2.csv" becomes
    // "may.2". The names built from it carry a dash and the kind of record, so the chosen name
    // itself is not among the files written.
    const QString base = info.dir().filePath(info.completeBaseName());
    std::vector<FileContent> files;
    QStringList names;
    // Reads the store again instead of using record_, so that entries recorded while the window
    // was open are exported too. A record that can only be read can still be exported.
    for (const CsvFile& f : progressCsv(store_->load(), utcOffset_)) {
        const QString path =
            base + QLatin1Char('-') + QString::fromStdString(f.name) + QStringLiteral(".csv");
        files.push_back({path.toStdString(), f.text});
        names << QFileInfo(path).fileName();
    }
    // The contents are all gathered first and handed over in one call, so a single error stands
    // for the whole export and the message naming the files appears only after success.
    if (const auto err = writeFilesAtomically(files)) {
        msgbox::show(this, QMessageBox::Critical, windowTitle(),
                     QString::fromStdString(err->message()));
        return;
    }
    msgbox::show(
        this, QMessageBox::Information, windowTitle(),
        QStringLiteral("The practice record was written to %1:\n%2")
            .arg(QDir::toNativeSeparators(info.absolutePath()), names.join(QStringLiteral("\n"))));
}

void FrmProgress::clearRecord() {
    if (!store_) return;
    const auto answer =
        msgbox::show(this, QMessageBox::Question, windowTitle(),
                     QStringLiteral("Clear your whole practice record? Every judged move and "
                                    "bet, game, counting shoe and drill answer kept so far is "
                                    "removed. This cannot be undone."),
                     QMessageBox::Yes | QMessageBox::No);
    // Any answer but Yes, such as closing the question, leaves the record alone.
    if (answer != QMessageBox::Yes) return;
    if (!store_->clear())
        msgbox::show(
            this, QMessageBox::Critical, windowTitle(),
            QStringLiteral("The practice record cannot be cleared (%1).").arg(store_->lastError()));
    // Runs after a failed clear as well, so the window shows what the store holds and not what was
    // hoped for. After a successful one the empty record turns the clear button off.
    refresh();
}

}  // namespace korvo
