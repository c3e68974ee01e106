#include "simulator/simexport.h"

namespace korvo {

namespace {

constexpr int kZoneWidth = 14;

// Writes lines with print-column rules: columns count from 1 and every
// character, a tab included, takes one.
class PrintLines {
public:
    PrintLines& put(const std::string& s) {
        out_ += s;
        column_ += static_cast<int>(s.size());
        return *this;
    }
    // Blanks until the next character stands in column n; a line already
    // past it ends, and the new line gets n - 1 blanks.
    PrintLines& toColumn(int n) {
        if (column_ > n) endLine();
        while (column_ < n) put(" ");
        return *this;
    }
    // Blanks up to the start of the next print zone (columns 1, 15, 29 ...).
    PrintLines& nextZone() { return toColumn(((column_ - 1) / kZoneWidth + 1) * kZoneWidth + 1); }
    void endLine() {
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

}  // namespace

std::string printedExportText(const SimGrid& g, const std::string& date) {
    PrintLines out;
    header(out, date);
    for (int r = 0; r <= 4; ++r) {
        out.put(g.text(r, 0)).put(g.text(r, 1)).toColumn(20);
        out.put(g.text(r, 2)).put(g.text(r, 3)).toColumn(40);
        out.put(g.text(r, 4)).put(g.text(r, 5)).endLine();
    }
    static constexpr int kColumns[SimGrid::kCols] = {1, 10, 20, 35, 50, 65};
    for (int r = 5; r < SimGrid::kRows; ++r) {
        for (int c = 0; c < SimGrid::kCols; ++c) out.toColumn(kColumns[c]).put(g.text(r, c));
        out.endLine();
        if (g.text(r, 0) == "Player") out.put("  ").endLine();
    }
    return out.text();
}

std::string spreadsheetExportText(const SimGrid& g, const std::string& date) {
    PrintLines out;
    header(out, date);
    for (int r = 0; r <= 4; ++r) {
        out.put(g.text(r, 0)).put("\t").put(g.text(r, 1)).put("\t").put(g.text(r, 2));
        out.nextZone().put("\t").put(g.text(r, 3)).put("\t").put(g.text(r, 4));
        out.put("\t").put(g.text(r, 5)).endLine();
    }
    for (int r = 5; r < SimGrid::kRows; ++r) {
        for (int c = 0; c < SimGrid::kCols; ++c) {
            if (c > 0) out.put("\t");
            out.put(g.text(r, c));
        }
        out.endLine();
    }
    return out.text();
}

}  // namespace korvo
