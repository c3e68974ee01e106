/*
 * Builds Qt charts in one common look. A view is made once by chartView, and freshChart clears its
 * chart for each new drawing. The caller then adds axes with valueAxis, and addErrorBar needs
 * those axes to be in the chart already.
 */
#include "ui/common/chartkit.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <utility>

namespace korvo {

QChartView* chartView(QWidget* parent, const char* name) {
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(440, 260);
    view->chart()->legend()->hide();
    view->chart()->setMargins(QMargins(4, 4, 4, 4));
    return view;
}

QChart* freshChart(QChartView* view, const QString& title) {
    QChart* chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        // removeAxis hands ownership back to the caller, so the axis has to be deleted here.
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    QFont f = chart->titleFont();
    f.setBold(true);
    // pointSizeF is -1 for a font sized in pixels; like any size below 9, it becomes 9.
    f.setPointSizeF(std::max(9.0, f.pointSizeF()));
    chart->setTitleFont(f);
    return chart;
}

QValueAxis* valueAxis(QChart* chart, const QString& title, double lo, double hi,
                      const QString& format, bool bottom) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(lo, hi);
    axis->setLabelFormat(format);
    axis->applyNiceNumbers();
    chart->addAxis(axis, bottom ? Qt::AlignBottom : Qt::AlignLeft);
    return axis;
}

void addErrorBar(QChart* chart, QAbstractAxis* xAxis, QAbstractAxis* yAxis, double x, double y,
                 double e, double cap, const QPen& pen) {
    auto* line = new QLineSeries;
    line->setPen(pen);
    for (const auto& [dx, dy] :
         {std::pair{-cap, -e}, {cap, -e}, {0.0, -e}, {0.0, e}, {-cap, e}, {cap, e}})
        line->append(x + dx, y + dy);
    // A series can be attached only to axes of its own chart, so it joins the chart first.
    chart->addSeries(line);
    line->attachAxis(xAxis);
    line->attachAxis(yAxis);
    for (QLegendMarker* m : chart->legend()->markers(line)) m->setVisible(false);
}

}  // namespace korvo
