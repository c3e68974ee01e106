// How the charts windows draw: a chart view of the common look, a chart
// emptied before it is drawn again, and a value axis.
#pragma once

#include <QString>

class QChart;
class QChartView;
class QValueAxis;
class QWidget;

namespace korvo {

// A chart view named `name`, antialiased, without a legend.
QChartView* chartView(QWidget* parent, const char* name);
// Empties a chart of its series and axes and gives it a bold title.
QChart* freshChart(QChartView* view, const QString& title);
// A value axis on the left (or `bottom`), with nice numbers over lo..hi.
QValueAxis* valueAxis(QChart* chart, const QString& title, double lo, double hi,
                      const QString& format, bool bottom = false);

}  // namespace korvo
