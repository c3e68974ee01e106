// The chart of one row of the index generator's results: the gain of the
// alternative over the table's move at each running count, in percent of
// the bet, with bars of one standard error, the zero line and the index.
#pragma once

class QChartView;

namespace korvo {

struct IndexRow;

// Draws `row` into `view`; null: an empty chart that asks for a row.
void drawGainChart(QChartView* view, const IndexRow* row);

}  // namespace korvo
