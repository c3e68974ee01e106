/*
 * Draws a seat's figures as charts on two tabs. Choosing a seat runs playerChosen(), which works
 * the figures out into shown_; the three draw methods read them from there, and the risk page is
 * handed its part. The constructor builds the widgets, chooses a first seat, places the window at
 * full size and only then loosens the size limits. The table, settings and simulator memory are
 * held by reference, so they must outlive the window.
 */
#include "ui/stats/frmcharts.h"

#include "ui/simulator/riskchartsview.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/common/chartkit.h"

namespace korvo {

namespace {

// Short labels for the ranges (the top running count of each), so that all
// fourteen fit under the bars. Axis labels are read as rich text: the "<"
// and ">" are written as entities.
const char* const kChartRangeLabels[kCountRanges] = {
    "&le;-10", "&le;-8", "&le;-6", "&le;-4", "&le;-2", "&le;0",   "&le;+1",
    "&le;+2",  "&le;+3", "&le;+4", "&le;+6", "&le;+8", "&le;+10", "&gt;+10"};

// Adds one category per range in table order, so category r belongs to range r; bars and error
// bars rely on that. The chart must have been emptied by freshChart() first, or the axes would
// pile up.
QBarCategoryAxis* rangeAxis(QChart* chart) {
    auto* axis = new QBarCategoryAxis;
    for (const char* label : kChartRangeLabels) axis->append(QString::fromLatin1(label));
    QFont f = axis->labelsFont();
    f.setPointSizeF(7.5);
    axis->setLabelsFont(f);
    axis->setTitleText(QStringLiteral("Running count at the start of the round"));
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

}  // namespace

FrmCharts::FrmCharts(const TableState& table, const GameSettings& gs, const SimulatorMemory& sim,
                     QWidget* owner, std::function<void()> afterClose)
    : StatsWindow("frmCharts", QStringLiteral("Charts"), QStringLiteral("stats"), owner,
                  std::move(afterClose)),
      table_(table),
      gs_(gs),
      sim_(sim) {
    auto* layout = new QVBoxLayout(this);
    auto* top = playerRow(QStringLiteral("Player"));
    lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    top->addWidget(lblSource);
    layout->addLayout(top);

    chtWinRate = chartView(this, "chtWinRate");
    chtShare = chartView(this, "chtShare");
    chtBankroll = chartView(this, "chtBankroll");
    // Replaces the common minimum of 440 by 260, since this chart spans both columns of the grid.
    chtWinRate->setMinimumSize(900, 300);
    auto* ranges = new QWidget;
    ranges->setObjectName(QStringLiteral("pgRanges"));
    auto* grid = new QGridLayout(ranges);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(chtWinRate, 0, 0, 1, 2);
    grid->addWidget(chtShare, 1, 0);
    grid->addWidget(chtBankroll, 1, 1);
    tabCharts = new QTabWidget(this);
    tabCharts->setObjectName(QStringLiteral("tabCharts"));
    tabCharts->addTab(ranges, QStringLiteral("Count &ranges and bankroll"));
    pgRisk = new RiskChartsView(tabCharts);
    // Must stay the second tab: playerChosen() enables and disables it by its index, 1.
    tabCharts->addTab(pgRisk, QStringLiteral("Risk of ruin and &bet ramp"));
    layout->addWidget(tabCharts);
    layout->addLayout(buttonRow());

    // playerChosen() writes to the label, the charts and the tabs, so a seat is chosen only once
    // they all exist.
    choosePlayer(firstSeatInPlay(gs));
    placeOnOwner();
    // Laid out at its full size, then free to shrink to fit a small screen.
    const QSize full = size();
    for (QChartView* v : {chtWinRate, chtShare, chtBankroll}) v->setMinimumSize(280, 170);
    pgRisk->allowShrinking();
    // The pages' layouts keep the sizes they had: worked out again.
    for (QWidget* page : {tabCharts->widget(0), tabCharts->widget(1)}) {
        page->layout()->invalidate();
        page->updateGeometry();
    }
    tabCharts->updateGeometry();
    layout->invalidate();
    // Taken after the charts' minimums were lowered and the layouts invalidated; earlier it would
    // still hold the window at its full size.
    setMinimumSize(layout->totalMinimumSize());
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    // The limits have changed since the window was placed, so the size noted before is set again.
    resize(full);
}

void FrmCharts::playerChosen(int p) {
    shown_ = seatCharts(table_, gs_, sim_, p);
    switch (shown_.source) {
        case ChartSource::Simulation:
            lblSource->setText(
                shown_.bankroll.empty()
                    ? QStringLiteral("Seat %1: the last simulation (it gave no error figures)")
                          .arg(p)
                    : QStringLiteral("Seat %1: the last simulation, error bars at 95%").arg(p));
            break;
        case ChartSource::Game:
            lblSource->setText(QStringLiteral("Seat %1: the rounds played in the game").arg(p));
            break;
        case ChartSource::None:
            lblSource->setText(
                QStringLiteral("Seat %1: no game or simulation to chart yet").arg(p));
            break;
    }
    drawWinRate();
    drawShare();
    drawBankroll();
    pgRisk->draw(p, shown_.risk);
    // The risk page only has something to show after a simulation.
    tabCharts->setTabEnabled(1, shown_.risk.has_value());
    tabCharts->setTabToolTip(
        1, shown_.risk ? QString()
                       : QStringLiteral("After a simulation of this seat: its risk of ruin by "
                                        "bankroll and its bet ramp against the best ramp"));
}

void FrmCharts::drawWinRate() {
    QChart* chart =
        freshChart(chtWinRate, QStringLiteral("Win rate by count range (won / wagered)"));
    auto* set = new QBarSet(QStringLiteral("Win rate"));
    set->setColor(QColor(0x2e, 0x7d, 0x32));
    // Starting both at 0 keeps the zero line in view even when the rates all lie on one side of
    // it.
    double lo = 0, hi = 0;
    for (const RangeBar& bar : shown_.ranges) {
        const double v = bar.winRate.value_or(0) * 100;
        const double e = bar.error95.value_or(0) * 100;
        // A range without a rate still gets a bar of height 0; leaving it out would shift the
        // later bars to the wrong labels.
        set->append(v);
        lo = std::min(lo, v - e);
        hi = std::max(hi, v + e);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    bars->setBarWidth(0.6);
    chart->addSeries(bars);
    QBarCategoryAxis* x = rangeAxis(chart);
    // Rates of 2% and -1.5% with errors of 1 and 0.5 points give hi 3 and lo -2. Then 8% of 5 is
    // 0.4, so the pad is 1 and the axis is asked for -3 to 4.
    const double pad = std::max(1.0, (hi - lo) * 0.08);
    QValueAxis* y = valueAxis(chart, QStringLiteral("Win rate (%)"), lo - pad, hi + pad,
                              QStringLiteral("%.0f%%"));
    // A series can be attached only after both it and the axis have been added to the chart.
    bars->attachAxis(x);
    bars->attachAxis(y);
    // Each error bar is one line: the lower cap, up the middle, the upper cap.
    for (int r = 0; r < kCountRanges; ++r) {
        const RangeBar& bar = shown_.ranges[static_cast<size_t>(r)];
        if (!bar.winRate || !bar.error95) continue;
        // The bar axis centres category r on x = r, so the range's index serves as the position.
        addErrorBar(chart, x, y, r, *bar.winRate * 100, *bar.error95 * 100, 0.15);
    }
}

void FrmCharts::drawShare() {
    QChart* chart = freshChart(chtShare, QStringLiteral("Share of hands by count range"));
    auto* set = new QBarSet(QStringLiteral("Share"));
    set->setColor(QColor(0x1e, 0x5a, 0xa8));
    double hi = 0;
    for (const RangeBar& bar : shown_.ranges) {
        set->append(bar.share * 100);
        hi = std::max(hi, bar.share * 100);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    chart->addSeries(bars);
    QBarCategoryAxis* x = rangeAxis(chart);
    x->setTitleText(QStringLiteral("Running count"));
    x->setLabelsAngle(-90);  // the narrow chart: labels stand upright
    // A top share of 40% gives an axis to 44. The floor of 5 keeps the axis from collapsing when
    // the shares are all 0.
    QValueAxis* y = valueAxis(chart, QStringLiteral("Hands (%)"), 0, std::max(5.0, hi * 1.1),
                              QStringLiteral("%.0f%%"));
    bars->attachAxis(x);
    bars->attachAxis(y);
}

void FrmCharts::drawBankroll() {
    const bool sim = shown_.source == ChartSource::Simulation;
    QChart* chart =
        freshChart(chtBankroll, sim ? QStringLiteral("Bankroll over the simulation")
                                    : QStringLiteral("Bankroll over the rounds played"));
    auto* line = new QLineSeries;
    line->setPen(QPen(QColor(0x8e, 0x24, 0xaa), 1.5));
    double xHi = 1, yLo = 0, yHi = 0;
    bool first = true;
    for (const auto& [x, y] : shown_.bankroll) {
        line->append(x, y);
        xHi = std::max(xHi, x);
        // The first point sets both limits, so the axis closes in on the bankroll and does not
        // reach down to 0. Points of 1000, 1200 and 950 give 950 to 1200, a pad of 20 and an axis
        // asked for 930 to 1220; a flat line gets a pad of 10 on each side.
        yLo = first ? y : std::min(yLo, y);
        yHi = first ? y : std::max(yHi, y);
        first = false;
    }
    chart->addSeries(line);
    if (shown_.bankroll.empty()) {
        // freshChart() sets the title anew for each drawing, so this ending does not pile up. The
        // chart is left without axes.
        chart->setTitle(chart->title() + QStringLiteral(": nothing recorded"));
        return;
    }
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Rounds"));
    x->setRange(0, xHi);
    x->setLabelFormat(QStringLiteral("%.0f"));
    // valueAxis() sets no tick count, so this axis is built by hand: the count must be there
    // before applyNiceNumbers() works from it.
    x->setTickCount(5);
    x->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    const double pad = std::max(10.0, (yHi - yLo) * 0.08);
    QValueAxis* y = valueAxis(chart, QStringLiteral("Bankroll ($)"), yLo - pad, yHi + pad,
                              QStringLiteral("%.0f"));
    line->attachAxis(x);
    line->attachAxis(y);
}

}  // namespace korvo
