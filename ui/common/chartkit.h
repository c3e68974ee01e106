// The look every chart of the program shares: antialiased, no legend, thin
// margins, a bold title, value axes with nice numbers, black error bars.
#pragma once

#include <QPen>
#include <QString>

class QAbstractAxis;
class QChart;
class QChartView;
class QValueAxis;
class QWidget;

namespace korvo {

// An empty chart in a view named `name`.
QChartView* chartView(QWidget* parent, const char* name);
// Empties the view's chart of its series and axes and gives it `title`.
QChart* freshChart(QChartView* view, const QString& title);
// A value axis on the left (or `bottom`) from `lo` to `hi` (widened to
// nice numbers).
QValueAxis* valueAxis(QChart* chart, const QString& title, double lo, double hi,
                      const QString& format, bool bottom = false);
// An error bar at (x, y) reaching `e` up and down, with caps `cap` wide
// each side: one line, the lower cap, up the middle, the upper cap, drawn
// with `pen` and never named in the legend.
void addErrorBar(QChart* chart, QAbstractAxis* xAxis, QAbstractAxis* yAxis, double x, double y,
                 double e, double cap, const QPen& pen = QPen(Qt::black, 1.5));

}  // namespace korvo
