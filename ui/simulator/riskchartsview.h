// The charts window's page of a seat's risk after a simulation: the risk
// of ruin against the bankroll with the seat's bankroll marked, and the
// seat's ramp against the best ramp by running count, with error bars.
// It only draws what core/simulator/riskcharts works out.
#pragma once

#include <QWidget>
#include <optional>

#include "core/simulator/riskcharts.h"

class QChartView;

namespace korvo {

class RiskChartsView : public QWidget {
    Q_OBJECT
public:
    explicit RiskChartsView(QWidget* parent);

    QChartView* chtRuin = nullptr;
    QChartView* chtRamp = nullptr;

    // Draws seat `seat`'s charts; none: what the page shows after a run.
    void draw(int seat, const std::optional<RiskCharts>& charts);
    // Lets the charts shrink once the window has its full size.
    void allowShrinking();

private:
    void drawRuin(int seat, const RuinChart& c);
    void drawRamp(int seat, const RampChart& c);
};

}  // namespace korvo
