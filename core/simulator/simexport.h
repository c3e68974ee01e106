// The simulator's two exports of its grid: a report in fixed print columns
// and a tab-separated file for a spreadsheet. Both begin with the title, the
// date and a line of two blanks, and end every line in CR LF.
#pragma once

#include <string>

#include "simulator/simgrid.h"

namespace korvo {

inline constexpr const char* kExportTitle = "Larkvale BlackJack Simulator Output";

// The printed form: rows 0..4 as label-value pairs at columns 1, 20 and 40;
// rows 5..17 at columns 1, 10, 20, 35, 50 and 65, with a line of two blanks
// after each "Player" heading row. `date` is today in the short date form.
std::string printedExportText(const SimGrid& grid, const std::string& date);

// The spreadsheet form: five tabs on every grid line; the third cell of
// rows 0..4 is followed by blanks up to the next 14-column print zone.
std::string spreadsheetExportText(const SimGrid& grid, const std::string& date);

}  // namespace korvo
