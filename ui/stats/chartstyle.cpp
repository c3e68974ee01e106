/*
 * Builds the chart views and axes that the chart windows share, and empties a chart so that it can
 * be drawn again in the same view.
 */
#include "ui/stats/chartstyle.h"

#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <algorithm>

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
        // removeAxis() hands the axis back to the caller, so it has to be deleted here.
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    QFont f = chart->titleFont();
    f.setBold(true);
    // A font sized in pixels reports -1 points; the floor of 9 covers that too.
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
    // Needs the range set first, and may widen it to round limits.
    axis->applyNiceNumbers();
    chart->addAxis(axis, bottom ? Qt::AlignBottom : Qt::AlignLeft);
    return axis;
}

}  // namespace korvo
