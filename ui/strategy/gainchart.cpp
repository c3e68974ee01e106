/*
 * Turns one result row into a chart of gain against running count. A null row, or a finding
 * without gains, leaves an empty chart whose title says why. Otherwise the scale is fitted to the
 * better measured points first, and the error bars, the marks for points off the scale, the zero
 * line and the index line are then placed against the finished axes. Gains arrive as fractions of
 * the bet and are multiplied by 100 for the percent axis, so 0.05 is drawn at 5.
 */
#include "ui/strategy/gainchart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <vector>

#include "core/forms/indexform.h"
#include "ui/common/chartkit.h"

namespace korvo {

namespace {

const QColor kPointColour(0x2e, 0x7d, 0x32);
const QColor kIndexColour(0xc4, 0x12, 0x2e);
const QColor kClippedColour(0xef, 0x6c, 0x00);

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

void drawGainChart(QChartView* view, const IndexRow* row) {
    if (!row) {
        QChart* chart = freshChart(view, QStringLiteral("Gain by running count"));
        chart->setTitle(chart->title() + QStringLiteral(": select a row of the results"));
        return;
    }
    const IndexFinding& f = row->finding;
    QChart* chart = freshChart(
        view, f.insurance ? QStringLiteral("Insurance: insuring rather than not")
                          : QStringLiteral("%1: %2 rather than %3")
                                .arg(q(row->cell), q(row->alternative), q(row->tableMove)));
    if (f.gains.empty()) {
        chart->setTitle(chart->title() + QStringLiteral(": no decisions recorded"));
        return;
    }
    // The chart takes ownership of a series when it is added, so nothing here deletes the line or
    // the points.
    auto* line = new QLineSeries;
    line->setPen(QPen(kPointColour.lighter(150), 1));
    auto* points = new QScatterSeries;
    points->setMarkerSize(7);
    points->setColor(kPointColour);
    points->setBorderColor(kPointColour.darker(130));
    int xLo = f.gains.front().count, xHi = xLo;
    for (const GainPoint& g : f.gains) {
        line->append(g.count, g.gain * 100);
        points->append(g.count, g.gain * 100);
        xLo = std::min(xLo, g.count);
        xHi = std::max(xHi, g.count);
    }
    // The range fits the points measured well enough, bars and all: counts
    // seen a handful of times (their error over three times the middle
    // one) run off the chart rather than squash the rest.
    std::vector<double> errors;
    for (const GainPoint& g : f.gains) errors.push_back(g.se);
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    // The gains are not empty at this point, so the middle element exists. Errors of 0.01, 0.02,
    // 0.02 and 0.09 give a middle one of 0.02 and a cut of 0.06, and the last point then has no
    // say in the range.
    const double cut = 3 * errors[errors.size() / 2];
    // Both ends start at 0, which keeps the zero line on the chart even when the gains all have
    // the same sign.
    double yLo = 0, yHi = 0;
    for (const GainPoint& g : f.gains) {
        if (g.se > cut) continue;
        yLo = std::min(yLo, (g.gain - g.se) * 100);
        yHi = std::max(yHi, (g.gain + g.se) * 100);
    }
    // A range of -4 to 21 spans 25, so the pad is 2 and the axis runs from -6 to 23. The floor of
    // 1 keeps the axis from collapsing when the gains and their errors are all zero.
    const double pad = std::max(1.0, (yHi - yLo) * 0.08);
    chart->addSeries(line);
    chart->addSeries(points);
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Running count"));
    x->setRange(xLo - 1, xHi + 1);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTickType(QValueAxis::TicksDynamic);
    // Anchored at 0, the ticks fall on multiples of the interval. A span of 24 counts still gets a
    // tick every 5, a span of 25 one every 10.
    x->setTickAnchor(0);
    x->setTickInterval(xHi - xLo > 24 ? 10 : 5);
    chart->addAxis(x, Qt::AlignBottom);
    QValueAxis* y = valueAxis(chart, QStringLiteral("Gain (% of the bet)"), yLo - pad, yHi + pad,
                              QStringLiteral("%.0f%%"));
    // An axis can be attached only once both it and the series belong to the chart, so this
    // follows the addSeries and addAxis calls.
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{line, points}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    for (const GainPoint& g : f.gains)
        addErrorBar(chart, x, y, g.count, g.gain * 100, g.se * 100, 0.25);
    // A point beyond the scale shows as a triangle on the edge it ran past.
    auto* beyond = new QScatterSeries;
    beyond->setObjectName(QStringLiteral("beyondScale"));
    beyond->setName(QStringLiteral("Beyond the scale"));
    beyond->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    beyond->setMarkerSize(11);
    beyond->setColor(kClippedColour);
    beyond->setBorderColor(kClippedColour.darker(140));
    for (const GainPoint& g : f.gains) {
        const double v = g.gain * 100;
        // The limits are read back from the axis, so a mark sits exactly on the edge that is
        // drawn.
        if (v > y->max()) beyond->append(g.count, y->max());
        if (v < y->min()) beyond->append(g.count, y->min());
    }
    if (beyond->count() > 0) {
        chart->addSeries(beyond);
        beyond->attachAxis(x);
        beyond->attachAxis(y);
        x->setTitleText(x->titleText() +
                        QStringLiteral("  (\u25B2 a gain beyond the scale, drawn on its edge)"));
    } else {
        // This series was never added to the chart, so it has no owner and must be freed here.
        delete beyond;
    }
    auto* zero = new QLineSeries;
    zero->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    zero->append(xLo - 1, 0);
    zero->append(xHi + 1, 0);
    chart->addSeries(zero);
    zero->attachAxis(x);
    zero->attachAxis(y);
    // A finding may come without an index, and then no vertical line is drawn.
    if (f.index) {
        auto* index = new QLineSeries;
        index->setPen(QPen(kIndexColour, 2, Qt::DashLine));
        index->append(*f.index, y->min());
        index->append(*f.index, y->max());
        chart->addSeries(index);
        index->attachAxis(x);
        index->attachAxis(y);
    }
}

}  // namespace korvo
