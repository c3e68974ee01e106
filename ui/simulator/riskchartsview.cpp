/*
 * Draws two charts for one seat: the risk of ruin against the bankroll, and the units bet at each
 * running count beside the best ramp. draw() gets the figures ready-made and hands them to
 * drawRuin and drawRamp, or, without figures, leaves two charts whose titles say that a simulation
 * must come first. Both drawing methods start from freshChart, set up the axes and then add their
 * series, since a series can only be attached to axes that exist. Where a curve or best ramp
 * cannot be had, the chart's title carries the reason.
 */
#include "ui/simulator/riskchartsview.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/simulator/simrisk.h"
#include "ui/common/chartkit.h"

namespace korvo {

namespace {

// A colour stands for one thing: the ruin curve and its 13.5% point share kCurve, and the line and
// point of the seat's bankroll share kSeat.
const QColor kCurve(0x8e, 0x24, 0xaa), kBand(0xe1, 0xbe, 0xe7), kSeat(0xc6, 0x28, 0x28),
    kBest(0x2e, 0x7d, 0x32), kRamp(0x1e, 0x5a, 0xa8);

QString money(double v) {
    return QString::fromStdString(dollarsText(v, 0));
}

void showLegend(QChart* chart) {
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

// Adds a series on both axes; `inLegend` false keeps it out of the legend.
void addSeries(QChart* chart, QAbstractSeries* s, QAbstractAxis* x, QAbstractAxis* y,
               bool inLegend = true) {
    // The series must be in the chart before its axes are attached, and its legend markers exist
    // only from then on. The chart also becomes the owner of the series.
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    if (!inLegend)
        for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
}

// A step line: each count's units across the width of that count.
QLineSeries* steps(const std::vector<std::pair<int, int>>& units, const QString& name,
                   const QPen& pen) {
    // Made without a parent: the chart takes it over in addSeries.
    auto* line = new QLineSeries;
    line->setName(name);
    line->setPen(pen);
    // Two points per count make the tread, and the line to the next count makes the riser. Counts
    // 1 and 2 with 2 and 4 units give (0.5, 2), (1.5, 2), (1.5, 4), (2.5, 4). The pairs must come
    // in count order, and a skipped count would show as a slope.
    for (const auto& [count, u] : units) {
        line->append(count - 0.5, u);
        line->append(count + 0.5, u);
    }
    return line;
}

}  // namespace

RiskChartsView::RiskChartsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pgRisk"));
    chtRuin = chartView(this, "chtRuin");
    chtRamp = chartView(this, "chtRamp");
    for (QChartView* v : {chtRuin, chtRamp}) v->setMinimumSize(900, 290);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chtRuin);
    layout->addWidget(chtRamp);
}

// Lowers only the minimum that the constructor set; the layout decides the actual size.
void RiskChartsView::allowShrinking() {
    for (QChartView* v : {chtRuin, chtRamp}) v->setMinimumSize(280, 150);
}

// Without figures both views still get a chart again, rather than being left as they were.
void RiskChartsView::draw(int seat, const std::optional<RiskCharts>& charts) {
    if (charts) {
        drawRuin(seat, charts->ruin);
        drawRamp(seat, charts->ramp);
        return;
    }
    const QString after = QStringLiteral(": after a simulation of this seat");
    freshChart(chtRuin, QStringLiteral("Risk of ruin by bankroll") + after);
    freshChart(chtRamp, QStringLiteral("Bet ramp against the best ramp") + after);
    chtRuin->chart()->legend()->hide();
    chtRamp->chart()->legend()->hide();
}

void RiskChartsView::drawRuin(int seat, const RuinChart& c) {
    QChart* chart = freshChart(
        chtRuin, QStringLiteral("Seat %1: risk of ruin by bankroll, played forever").arg(seat));
    // With no curve there are no axes or points either. The line break makes the title rich text,
    // so the title and the reason are both escaped.
    if (c.curve.empty()) {
        // The reason on a line of its own, so that it is never cut short.
        chart->setTitle(chart->title().toHtmlEscaped() +
                        QStringLiteral("<br><span style='font-weight:normal'>No curve: %1.</span>")
                            .arg(QString::fromStdString(c.reason).toHtmlEscaped()));
        chart->legend()->hide();
        return;
    }
    showLegend(chart);
    QValueAxis* x = valueAxis(chart, QStringLiteral("Bankroll ($)"), 0, c.bankrollTo,
                              QStringLiteral("%.0f"), true);
    QValueAxis* y =
        valueAxis(chart, QStringLiteral("Risk of ruin (%)"), 0, 100, QStringLiteral("%.0f%%"));
    // Six ticks from 0 to 100 put a line at every 20%.
    y->setTickCount(6);

    if (!c.low.empty()) {
        // The area series does not own its two edge lines, so the chart is made their parent. The
        // band is added before the curve so that the curve lies over it.
        auto *upper = new QLineSeries(chart), *lower = new QLineSeries(chart);
        for (const auto& [b, r] : c.high) upper->append(b, r * 100);
        for (const auto& [b, r] : c.low) lower->append(b, r * 100);
        auto* band = new QAreaSeries(upper, lower);
        band->setName(QStringLiteral("95% band from the win per round's error"));
        band->setColor(kBand);
        band->setBorderColor(kBand);
        addSeries(chart, band, x, y);
    }
    auto* curve = new QLineSeries;
    curve->setName(QStringLiteral("Risk of ruin"));
    curve->setPen(QPen(kCurve, 2));
    for (const auto& [b, r] : c.curve) curve->append(b, r * 100);
    addSeries(chart, curve, x, y);

    auto* mark13 = new QScatterSeries;
    mark13->setName(QStringLiteral("13.5% at %1").arg(money(c.bankroll13_5)));
    mark13->setColor(kCurve);
    mark13->setMarkerSize(8);
    // Already a percentage, unlike the curve's risks, which are fractions and are multiplied by
    // 100.
    mark13->append(c.bankroll13_5, 13.5);
    addSeries(chart, mark13, x, y);

    // Without a risk for the seat neither the line nor the point is drawn. The dashed line spans
    // the full height and stays out of the legend, where the point's entry gives both bankroll and
    // risk.
    if (c.seatRisk) {
        auto* stem = new QLineSeries;
        stem->setPen(QPen(kSeat, 1.5, Qt::DashLine));
        stem->append(c.seatBankroll, 0);
        stem->append(c.seatBankroll, 100);
        addSeries(chart, stem, x, y, false);
        auto* mark = new QScatterSeries;
        mark->setName(QStringLiteral("The seat's bankroll, %1: %2")
                          .arg(money(c.seatBankroll))
                          .arg(QString::fromStdString(percentText(*c.seatRisk, 1))));
        mark->setColor(kSeat);
        mark->setMarkerSize(10);
        mark->append(c.seatBankroll, *c.seatRisk * 100);
        addSeries(chart, mark, x, y);
    }
}

// Unlike in drawRuin, a reason here does not end the drawing: the seat's own ramp is still shown.
void RiskChartsView::drawRamp(int seat, const RampChart& c) {
    QChart* chart = freshChart(
        chtRamp, QStringLiteral("Seat %1: units bet by running count, the seat's ramp and the "
                                "best ramp")
                     .arg(seat));
    if (!c.reason.empty())
        chart->setTitle(
            chart->title().toHtmlEscaped() +
            QStringLiteral("<br><span style='font-weight:normal'>No best ramp: %1.</span>")
                .arg(QString::fromStdString(c.reason).toHtmlEscaped()));
    showLegend(chart);
    // The advantage points may fall below zero or far above the largest
    // bet at the thinly played counts: the chart keeps to the bets.
    double lo = 0;
    for (const RampChart::Kelly& k : c.kelly) lo = std::min(lo, k.units);
    // The axis goes at most a quarter of the largest bet below zero. With a largest bet of 10
    // units and a lowest point of -7, `lo` is -2.5 and `hi` is 14; points beyond these fall
    // outside the plot.
    lo = std::max(lo, -0.25 * c.largestUnits);
    const double hi = c.largestUnits * 1.35 + 0.5;
    QValueAxis* x = valueAxis(chart, QStringLiteral("Running count at the start of the round"),
                              c.countFrom - 0.5, c.countTo + 0.5, QStringLiteral("%.0f"), true);
    // Half a count beyond each end, to fit the full width of the first and last steps.
    x->setRange(c.countFrom - 0.5, c.countTo + 0.5);
    // Ticks are counted from 0, so they fall on whole counts and not on the half counts where the
    // axis begins and ends.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    // A span of up to 12 counts gets a tick at each count, up to 24 at every second, and a wider
    // one at every fifth: -10 to 20 spans 30 and is marked in fives.
    x->setTickInterval(c.countTo - c.countFrom > 24 ? 5 : c.countTo - c.countFrom > 12 ? 2 : 1);
    QValueAxis* y = valueAxis(chart, QStringLiteral("Units"), lo, hi, QStringLiteral("%.0f"));

    if (!c.kelly.empty()) {
        auto* points = new QScatterSeries;
        points->setName(
            QStringLiteral("Advantage / variance, scaled as the best ramp (95% error)"));
        points->setColor(Qt::black);
        points->setMarkerSize(6);
        // The axis limits were worked out from the units, not from the errors, so a long error bar
        // may run past them.
        for (const RampChart::Kelly& k : c.kelly) {
            points->append(k.count, k.units);
            addErrorBar(chart, x, y, k.count, k.units, k.error95, 0.15,
                        QPen(QColor(0x60, 0x60, 0x60), 1));
        }
        addSeries(chart, points, x, y);
    }
    // The seat's solid line goes in first and the thinner dashed best ramp after it, so both can
    // be seen where they coincide.
    addSeries(chart, steps(c.seat, QStringLiteral("The seat's ramp"), QPen(kRamp, 2.5)), x, y);
    if (!c.best.empty())
        addSeries(chart,
                  steps(c.best, QStringLiteral("The best ramp"), QPen(kBest, 2, Qt::DashLine)), x,
                  y);
}

}  // namespace korvo
