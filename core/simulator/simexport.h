// The simulator's two exports of its grid and its error figures: a report
// in fixed print columns and a tab-separated file of plain numbers for a
// spreadsheet. Both begin with the title, the date and a line of two
// blanks, end with the error of the results, and end every line in CR LF.
#pragma once

#include <optional>
#include <string>

#include "core/simulator/simdetail.h"
#include "core/simulator/simgrid.h"
#include "core/simulator/simrisk.h"

namespace korvo {

inline constexpr const char* kExportTitle = "Larkvale BlackJack Simulator Output";

// The printed form: rows 0..4 as label-value pairs at columns 1, 20 and 40;
// rows 5..17 at columns 1, 10, 20, 35, 50 and 65, with a line of two blanks
// after each "Player" heading row; then the error panel's lines for each
// seat. `date` is today in the short date form; `precision` is the last
// run's error figures (none before a run, or when the run gave none).
// Then, with `risk` (the seats' risk figures of the run), a section
// "Results and risk" with the panel's lines for each seat.
std::string printedExportText(const SimGrid& grid, const std::optional<RunPrecision>& precision,
                              const std::string& date, const std::vector<SeatRisk>& risk = {});

// The spreadsheet form: the grid's six cells on every line, five tabs
// between them, numbers plain (1412.5, not "$1,413") and units in the
// labels; then the error figures, one line per seat. A figure that cannot
// be had is an empty cell.
// With `risk`, a section "Results and risk": a heading line of labelled
// columns (money in dollars, fractions in percent) and a line per seat.
std::string spreadsheetExportText(const SimGrid& grid, const std::optional<RunPrecision>& precision,
                                  const std::string& date, const std::vector<SeatRisk>& risk = {});

}  // namespace korvo
