/*
 * Builds the printed report and the spreadsheet file as strings, both through PrintLines, which
 * keeps the text and the current column. Each export writes the header, then the grid, then the
 * error figures, then the risk section. The report takes the grid's display text and places it by
 * column, while the spreadsheet takes sheetText and separates cells with tabs. Without error
 * figures both return early, so the risk section is left out as well, even if `risk` has entries.
 */
#include "core/simulator/simexport.h"

#include "core/formats/statformats.h"

namespace korvo {

namespace {

// Writes lines with print-column rules: columns count from 1 and every
// character, a tab included, takes one.
class PrintLines {
public:
    PrintLines& put(const std::string& s) {
        // The column advances by the size of the string, so a line break must go through endLine;
        // one inside `s` would not set the column back to 1.
        out_ += s;
        column_ += static_cast<int>(s.size());
        return *this;
    }
    // Blanks until the next character stands in column n; a line already
    // past it ends, and the new line gets n - 1 blanks.
    PrintLines& toColumn(int n) {
        // Text that ends just before column n gets no blank after it: nine characters from column
        // 1 touch what follows at column 10. Only a longer text moves the next cell to a new line.
        if (column_ > n) endLine();
        while (column_ < n) put(" ");
        return *this;
    }
    void endLine() {
        // Returns nothing, so it can only close a chain of calls.
        out_ += "\r\n";
        column_ = 1;
    }
    const std::string& text() const { return out_; }

private:
    std::string out_;
    int column_ = 1;
};

void header(PrintLines& out, const std::string& date) {
    out.put(kExportTitle).endLine();
    out.put(date).endLine();
    out.put("  ").endLine();
}

constexpr const char* kErrorHeading = "Error of the results";
constexpr const char* kNoErrorFigures = "No error figures: they come with a finished run.";

std::string optionalNumber(const std::optional<double>& v, int decimals, double scale = 1) {
    // An absent value gives an empty string, which keeps the cell's place in the row. The scale is
    // applied before rounding: 0.0016 with a scale of 100 is formatted as 0.16 percent.
    return v ? decimalNumber(*v * scale, decimals) : std::string();
}

constexpr const char* kRiskHeading = "Results and risk";

void printedRisk(PrintLines& out, const std::vector<SeatRisk>& risk) {
    // Also protects front() below, which needs at least one seat.
    if (risk.empty()) return;
    // The heading quotes the hours, trip length and target risk of the first seat alone, so it
    // speaks for the section only while all seats share these settings.
    const SeatRisk& first = risk.front();
    out.put("  ").endLine();
    out.put(kRiskHeading)
        .put(": ")
        .put(std::to_string(first.roundsPerHour))
        .put(" rounds an hour, trips of ")
        .put(decimalNumber(first.tripHours, 1))
        .put(" hours, target risk ")
        .put(percentText(first.targetRisk, 1))
        .endLine();
    for (const SeatRisk& r : risk) {
        out.put("  ").endLine();
        out.put("Seat ").put(std::to_string(r.seat));
        // The first line continues after "Seat 1", which leaves the column at 7, so three blanks
        // follow. Each later line starts at column 1 and gets nine, which lines them up.
        for (const std::string& line : seatRiskLines(r)) out.toColumn(10).put(line).endLine();
    }
}

std::string cell(const Figure& f, int decimals, double scale = 1) {
    return f.value ? decimalNumber(*f.value * scale, decimals) : std::string();
}
std::string errorCell(const Figure& f, int decimals, double scale = 1) {
    // Needs the value as well as the error, so an error never stands beside an empty value cell.
    return f.value && f.error ? decimalNumber(*f.error * scale, decimals) : std::string();
}

void sheetRisk(PrintLines& out, const std::vector<SeatRisk>& risk) {
    if (risk.empty()) return;
    out.put(kRiskHeading).endLine();
    // These 29 headings and the `cells` array below must agree in number and order; a column added
    // to one needs its partner in the other at the same place.
    out.put(
           "Player	Unit ($)	Win per Round ($)	Win per Round SE ($)	SD per "
           "Round ($)	"
           "Rounds per Hour	Win per Hour ($)	SD per Hour ($)	N0 (Rounds)	DI	"
           "SCORE	"
           "Bankroll ($)	Risk of Ruin (%)	Bankroll for 5% Risk ($)	"
           "Bankroll for 13.5% Risk ($)	Target Risk (%)	Bankroll for Target Risk ($)	"
           "Trip Hours	Risk within Trip (%)	Risk within Trip, Plain Formula (%)	"
           "Trips Simulated	Rounds per Trip	Trips Broke	"
           "Ruin Simulated (%)	Ruin Simulated SE (%)	Flat-Bet Baseline (%)	"
           "Flat-Bet Baseline SE (%)	Seat's Ramp	Best Ramp")
        .endLine();
    for (const SeatRisk& r : risk) {
        // Without a simulated ruin figure the three trip counts are left empty, so that they do
        // not read as measured numbers.
        const bool simulated = r.ruinSimulated.has();
        const std::string cells[] = {
            std::to_string(r.seat),
            std::to_string(r.unitDollars),
            cell(r.winPerRound, 4),
            errorCell(r.winPerRound, 4),
            cell(r.sdPerRound, 4),
            std::to_string(r.roundsPerHour),
            cell(r.winPerHour, 2),
            cell(r.sdPerHour, 2),
            cell(r.n0, 0),
            cell(r.di, 2),
            cell(r.score, 2),
            decimalNumber(r.bankroll, 2),
            cell(r.riskOfRuin, 4, 100),
            cell(r.bankroll5, 0),
            cell(r.bankroll13_5, 0),
            decimalNumber(r.targetRisk * 100, 2),
            cell(r.bankrollTarget, 0),
            decimalNumber(r.tripHours, 2),
            cell(r.tripRisk, 4, 100),
            cell(r.tripRiskContinuous, 4, 100),
            simulated ? std::to_string(r.trips) : std::string(),
            simulated ? std::to_string(r.tripRounds) : std::string(),
            simulated ? std::to_string(r.tripsBroke) : std::string(),
            cell(r.ruinSimulated, 4, 100),
            errorCell(r.ruinSimulated, 4, 100),
            cell(r.flatEdge, 4, 100),
            errorCell(r.flatEdge, 4, 100),
            rampText(r.ramp),
            r.bestRamp ? rampText(*r.bestRamp) : std::string(),
        };
        bool firstCell = true;
        for (const std::string& c : cells) {
            // The tab goes before every cell but the first, and also around empty ones, so later
            // figures stay under their headings and no line ends in a stray tab.
            if (!firstCell) out.put("\t");
            out.put(c);
            firstCell = false;
        }
        out.endLine();
    }
}

}  // namespace

std::string printedExportText(const SimGrid& g, const std::optional<RunPrecision>& precision,
                              const std::string& date, const std::vector<SeatRisk>& risk) {
    PrintLines out;
    header(out, date);
    // Each pair is a label with its value directly behind it. "Double:" and "DA2" fill columns 1
    // to 10, and nine blanks then lead to column 20.
    for (int r = 0; r <= 4; ++r) {
        out.put(g.text(r, 0)).put(g.text(r, 1)).toColumn(20);
        out.put(g.text(r, 2)).put(g.text(r, 3)).toColumn(40);
        out.put(g.text(r, 4)).put(g.text(r, 5)).endLine();
    }
    static constexpr int kColumns[SimGrid::kCols] = {1, 10, 20, 35, 50, 65};
    for (int r = 5; r < SimGrid::kRows; ++r) {
        // A cell too long for its column wraps the row: eleven characters from column 10 end past
        // column 20, so the next cell starts on a new line at its own column.
        for (int c = 0; c < SimGrid::kCols; ++c) out.toColumn(kColumns[c]).put(g.text(r, c));
        out.endLine();
        // True for the second line of each of the two table headings, and tested after the row has
        // ended, so the blank line falls between heading and seats.
        if (g.text(r, 0) == "Player") out.put("  ").endLine();
    }
    out.put("  ").endLine();
    if (!precision) {
        out.put(kErrorHeading).put(": ").put(kNoErrorFigures).endLine();
        return out.text();
    }
    out.put(kErrorHeading).put(": ").put(runPrecisionHeading(*precision)).endLine();
    for (const RunPrecision::Seat& s : precision->seats) {
        out.put("  ").endLine();
        out.put("Seat ").put(std::to_string(s.seat));
        for (const std::string& line : seatPrecisionLines(s.figures))
            out.toColumn(10).put(line).endLine();
    }
    printedRisk(out, risk);
    return out.text();
}

std::string spreadsheetExportText(const SimGrid& g, const std::optional<RunPrecision>& precision,
                                  const std::string& date, const std::vector<SeatRisk>& risk) {
    PrintLines out;
    header(out, date);
    for (int r = 0; r < SimGrid::kRows; ++r) {
        for (int c = 0; c < SimGrid::kCols; ++c) {
            if (c > 0) out.put("\t");
            out.put(g.sheetText(r, c));
        }
        out.endLine();
    }
    out.put(kErrorHeading).endLine();
    if (!precision) {
        out.put(kNoErrorFigures).endLine();
        return out.text();
    }
    // Counts are written without grouping commas, unlike in the printed heading, to stay plain
    // numbers.
    out.put("Rounds\t").put(std::to_string(precision->rounds)).endLine();
    out.put("Batches\t").put(std::to_string(precision->batches)).endLine();
    out.put("Rounds per Batch\t").put(std::to_string(precision->batchRounds)).endLine();
    out.put(
           "Player\tStrategy Value (%)\tStandard Error (%)\t95% Low (%)\t95% High (%)\t"
           "SD per Round ($)\tSD per Round (Units)\tN0 (Rounds)")
        .endLine();
    for (const RunPrecision::Seat& s : precision->seats) {
        const SeatPrecision& f = s.figures;
        // The value is always present, while the error, the bounds and N0 may be empty cells.
        // Ratios are multiplied by 100 to match the percent headings.
        out.put(std::to_string(s.seat)).put("\t").put(decimalNumber(f.value * 100, 4));
        out.put("\t").put(optionalNumber(f.error, 4, 100));
        out.put("\t").put(optionalNumber(f.low95, 4, 100));
        out.put("\t").put(optionalNumber(f.high95, 4, 100));
        out.put("\t").put(decimalNumber(f.sdDollars, 2));
        out.put("\t").put(decimalNumber(f.sdUnits, 4));
        out.put("\t").put(optionalNumber(f.n0, 0)).endLine();
    }
    sheetRisk(out, risk);
    return out.text();
}

}  // namespace korvo
