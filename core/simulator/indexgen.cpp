/*
 * Turns index requests and index tallies into comma-separated text and back, and cell labels into
 * cells. Both parsers first cut the text with splitLines, then check each item with the small
 * helpers, which test kind, full consumption and range in one call. Each parser fills a local
 * object and moves it into the caller's only at the end, so a failed parse leaves the caller's
 * object as it was. The formatters check nothing; they write counts ahead of nested parts, and the
 * tallies reader relies on those to know how many lines follow.
 */
#include "core/simulator/indexgen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace korvo {

// ---------------------------------------------------------------------------
// Cell labels

std::string cellLabel(IndexCell cell) {
    return rowLabel(cell.row) + "v" + columnLabel(cell.col);
}

std::optional<IndexCell> parseCellLabel(std::string_view label) {
    // The last v is the separator, with text needed on both sides: "16v10" splits into "16" and
    // "10", while "v10" and "16v" are refused.
    const size_t v = label.find_last_of("vV");
    if (v == std::string_view::npos || v == 0 || v + 1 >= label.size()) return std::nullopt;
    std::string row(label.substr(0, v)), col(label.substr(v + 1));
    // Only a lower-case a is raised; any other letter must match the heading exactly.
    for (char& c : row) c = c == 'a' ? 'A' : c;
    for (char& c : col) c = c == 'a' ? 'A' : c;
    IndexCell cell;
    // The label is matched against what rowLabel gives for each row, so parsing follows any change
    // in the headings. Row 0 means not found yet, which also ends the loop at the first match; the
    // column search works the same way.
    for (int r = kFirstStoredRow; r <= kLastRow && cell.row == 0; ++r)
        if (rowLabel(r) == row) cell.row = r;
    for (int c = kFirstCol; c <= kLastCol && cell.col == 0; ++c)
        if (columnLabel(c) == col) cell.col = c;
    if (cell.row == 0 || cell.col == 0) return std::nullopt;
    return cell;
}

// ---------------------------------------------------------------------------
// The two files: lines of comma-separated items, labels in double quotes,
// numbers in plain decimal, lines ending in CR LF.

namespace {

// The text is a view without its quotes, not a copy, so an item is valid only while the parsed
// text lives.
struct Item {
    bool quoted = false;
    std::string_view text;
};

// A comma separates even between quotes, so no label can contain one. The returned items point
// into `text`.
std::vector<std::vector<Item>> splitLines(std::string_view text) {
    std::vector<std::vector<Item>> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Lines ending in LF alone are read too; at most one CR is dropped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Item> items;
        // The test is <=, not <, so that a comma at the end of a line yields a final empty item
        // and a blank line yields one empty item. Every line therefore has at least one item,
        // which the trimming of blank lines below counts on.
        for (size_t p = 0; p <= line.size();) {
            size_t comma = line.find(',', p);
            if (comma == std::string_view::npos) comma = line.size();
            std::string_view t = line.substr(p, comma - p);
            Item item;
            // The length test keeps a lone quote from serving as both the opening and the closing
            // one.
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
                item.quoted = true;
                t = t.substr(1, t.size() - 2);
            }
            item.text = t;
            items.push_back(item);
            p = comma + 1;
        }
        lines.push_back(std::move(items));
        pos = end + 1;
    }
    // Blank lines at the end are allowed.
    while (!lines.empty() && lines.back().size() == 1 && lines.back()[0].text.empty())
        lines.pop_back();
    return lines;
}

// Reads a whole number that must fill the entire item and lie within lo..hi, both included. `out`
// may already hold a refused value, such as 70 against a limit of 64, so callers must not use it
// after false.
template <typename T>
bool number(const Item& item, T& out, T lo, T hi) {
    if (item.quoted || item.text.empty()) return false;
    const char* b = item.text.data();
    const char* e = b + item.text.size();
    if (*b == '+') return false;
    // Overflow shows up in ec, and trailing characters leave ptr short of the end, so "12x" and
    // "12.5" both fail for an integer type.
    const auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && out >= lo && out <= hi;
}

bool decimal(const Item& item, double& out, double lo, double hi) {
    if (item.quoted || item.text.empty()) return false;
    const char* b = item.text.data();
    const char* e = b + item.text.size();
    // The fixed format stops at an exponent, so "1e5" is not fully consumed and fails. from_chars
    // also accepts "inf" and "nan", hence the isfinite test.
    const auto r = std::from_chars(b, e, out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out) && out >= lo && out <= hi;
}

bool label(const std::vector<Item>& line, std::string_view name) {
    return !line.empty() && line[0].quoted && line[0].text == name;
}

// A move is stored as the character whose code is the enumerator's own value, so changing those
// values changes the file form.
char moveChar(Move m) {
    return static_cast<char>(m);
}

// Exactly one quoted character is accepted; a code that moveFromCode turns into Move::None is
// refused.
bool moveItem(const Item& item, Move& out) {
    if (!item.quoted || item.text.size() != 1) return false;
    out = moveFromCode(item.text);
    return out != Move::None;
}

// `line` is a 0-based index into the split lines; the message counts from 1.
std::string lineError(size_t line, const std::string& what) {
    return "line " + std::to_string(line + 1) + ": " + what;
}

// Rounds to thousandths, so a time does not survive a write and a read exactly: 1.23456 comes back
// as 1.235.
std::string decimalText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// A tally's lines: the counts with decisions, rising.
void appendCounts(std::string& out, const CountTallies& t) {
    for (int i = 0; i < kIndexCounts; ++i) {
        const CountTally& c = t[static_cast<size_t>(i)];
        // Empty counts are left out, by the same test as in countsWithData. The two must agree,
        // since the announced number tells the reader how many lines to take. Slot 25 with n 3,
        // sum -2 and squares 4 is written as "-5,3,-2,4".
        if (c.n == 0) continue;
        out += std::to_string(i + kIndexMinCount) + "," + std::to_string(c.n) + "," +
               std::to_string(c.sum) + "," + std::to_string(c.sumSq) + "\r\n";
    }
}

int countsWithData(const CountTallies& t) {
    int k = 0;
    for (const CountTally& c : t) k += c.n != 0;
    return k;
}

// Reads `k` count lines from lines[i...] into `t`; moves i past them.
std::string readCounts(const std::vector<std::vector<Item>>& lines, size_t& i, int64_t k,
                       CountTallies& t, int64_t replays = 1) {
    t = CountTallies{};
    // Starting one below the lowest count lets -30 come first. Requiring each count to exceed the
    // last then rules out duplicates as well as disorder.
    int last = kIndexMinCount - 1;
    for (int64_t j = 0; j < k; ++j, ++i) {
        if (i >= lines.size()) return lineError(i, "the file ends inside a tally");
        const auto& l = lines[i];
        int c = 0;
        CountTally v;
        // A difference is at most 24 half bets (three hands doubled), so
        // a sum or a square beyond these bounds is damage.
        const int64_t most = 32 * replays;
        // The order of the tests matters: the sum and the squares are bounded by products with
        // v.n, and the cap on v.n is what keeps those products within int64_t. With 1024 replays
        // `most` is 32768, its square 2^30, and n may reach 8589934591.
        if (l.size() != 4 || !number(l[0], c, kIndexMinCount, kIndexMaxCount) || c <= last ||
            !number<int64_t>(l[1], v.n, 1, INT64_MAX / (most * most)) ||
            !number<int64_t>(l[2], v.sum, -most * v.n, most * v.n) ||
            !number<int64_t>(l[3], v.sumSq, 0, most * most * v.n))
            return lineError(i, "a count line must read count,decisions,sum,squares in range");
        // No set of whole numbers has a sum of squares below sum^2 / n.
        if (static_cast<double>(v.sumSq) * static_cast<double>(v.n) <
            static_cast<double>(v.sum) * static_cast<double>(v.sum) * (1 - 1e-12))
            return lineError(i, "the squares are too small for the sum");
        // Counts without a line keep the zeros set at the start.
        t[static_cast<size_t>(c - kIndexMinCount)] = v;
        last = c;
    }
    return {};
}

}  // namespace

std::string formatIndexRequest(const IndexRequest& r) {
    std::string out = "\"Index request\",1\r\n";
    out += "\"Seat\"," + std::to_string(r.seat) + "\r\n";
    out += "\"Hands\"," + std::to_string(r.hands) + "\r\n";
    out += "\"Seconds\"," + decimalText(r.seconds) + "\r\n";
    out += std::string("\"Insurance\",") + (r.insurance ? "1" : "0") + "\r\n";
    out += std::string("\"Valuable\",") + (r.valuable ? "1" : "0") + "\r\n";
    out += std::string("\"Force\",") + (r.force ? "1" : "0") + "\r\n";
    // Tests for presence, not value, so a seed of 0 is still written.
    if (r.seed) out += "\"Seed\"," + std::to_string(*r.seed) + "\r\n";
    // Zero workers is expressed by leaving the line out: the parser accepts only 1 and up, and its
    // default stays 0.
    if (r.workers > 0) out += "\"Workers\"," + std::to_string(r.workers) + "\r\n";
    for (const IndexCell& c : r.cells)
        out += "\"Cell\"," + std::to_string(c.row) + "," + std::to_string(c.col) + "\r\n";
    return out;
}

// After the first line the labels may come in any order. Only form and ranges are checked here;
// whether the request can run is for refuseIndexRequest to say.
std::string parseIndexRequest(std::string_view text, IndexRequest& out) {
    const auto lines = splitLines(text);
    IndexRequest r;
    int version = 0;
    if (lines.empty() || lines[0].size() != 2 || !label(lines[0], "Index request") ||
        !number(lines[0][1], version, 1, 1))
        return "line 1: not an index request of layout 1";
    std::set<std::string_view> seen;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (l.empty() || !l[0].quoted) return lineError(i, "a line must begin with its label");
        const std::string_view name = l[0].text;
        // Cell is tested first so that it never enters `seen` and may repeat; any other label is
        // allowed once.
        if (name != "Cell" && !seen.insert(name).second)
            return lineError(i, "\"" + std::string(name) + "\" is given twice");
        int flag = 0;
        bool ok = l.size() == 2;
        if (name == "Seat") {
            ok = ok && number(l[1], r.seat, 1, kSeats);
        } else if (name == "Hands") {
            ok = ok && number<int64_t>(l[1], r.hands, 0, kMaxIndexHands);
        } else if (name == "Seconds") {
            ok = ok && decimal(l[1], r.seconds, 0, kMaxIndexSeconds);
        } else if (name == "Insurance" || name == "Valuable" || name == "Force") {
            // The flag is stored even when the value was bad, which does no harm because the whole
            // local request is dropped at the error return below.
            ok = ok && number(l[1], flag, 0, 1);
            (name == "Insurance"  ? r.insurance
             : name == "Valuable" ? r.valuable
                                  : r.force) = flag != 0;
        } else if (name == "Seed") {
            uint64_t s = 0;
            ok = ok && number<uint64_t>(l[1], s, 0, UINT64_MAX);
            r.seed = s;
        } else if (name == "Workers") {
            ok = ok && number(l[1], r.workers, 1, kMaxIndexWorkers);
        } else if (name == "Cell") {
            IndexCell c;
            // Replaces the two-item test made above, since a cell line has three items. The size
            // is tested first so that l[2] is not touched on a shorter line.
            ok = l.size() == 3 && number(l[1], c.row, kFirstStoredRow, kLastRow) &&
                 number(l[2], c.col, kFirstCol, kLastCol);
            r.cells.push_back(c);
        } else {
            return lineError(i, "unknown label \"" + std::string(name) + "\"");
        }
        if (!ok) return lineError(i, "the value of \"" + std::string(name) + "\" is out of range");
    }
    // Force, Seed, Workers and Cell may be missing and then keep the defaults of IndexRequest.
    for (const char* needed : {"Seat", "Hands", "Seconds", "Insurance", "Valuable"})
        if (seen.count(needed) == 0) return "the line \"" + std::string(needed) + "\" is missing";
    out = std::move(r);
    return {};
}

std::string formatIndexTallies(const IndexTallies& t) {
    std::string out = "\"Index tallies\",2\r\n";
    out += "\"Seat\"," + std::to_string(t.seat) + ",\"Hands\"," + std::to_string(t.hands) +
           ",\"Seconds\"," + decimalText(t.seconds) + ",\"Stopped\"," + (t.stopped ? "1" : "0") +
           "\r\n";
    for (const IndexCellTally& c : t.cells) {
        out += "\"Cell\"," + std::to_string(c.cell.row) + "," + std::to_string(c.cell.col) + ",\"" +
               moveChar(c.tableMove) + "\"," + std::to_string(c.alternatives.size()) + "," +
               std::to_string(c.replays) + "\r\n";
        for (const AlternativeTally& a : c.alternatives) {
            // The std::string is needed: a bare literal plus a char would be pointer arithmetic,
            // not joining.
            out += std::string("\"") + moveChar(a.move) + "\"," +
                   std::to_string(countsWithData(a.byCount)) + "\r\n";
            appendCounts(out, a.byCount);
        }
    }
    // Insurance that was asked but met no decisions is written with 0 counts, while insurance not
    // asked has no line, so the reader can tell the two apart.
    if (t.insurance) {
        out += "\"Insurance\"," + std::to_string(countsWithData(*t.insurance)) + "\r\n";
        appendCounts(out, *t.insurance);
    }
    return out;
}

std::string parseIndexTallies(std::string_view text, IndexTallies& out) {
    const auto lines = splitLines(text);
    IndexTallies t;
    int version = 0, stopped = 0;
    if (lines.empty() || lines[0].size() != 2 || !label(lines[0], "Index tallies") ||
        !number(lines[0][1], version, 2, 2))
        return "line 1: not index tallies of layout 2";
    if (lines.size() < 2 || lines[1].size() != 8 || !label(lines[1], "Seat") ||
        !number(lines[1][1], t.seat, 1, kSeats) || lines[1][2].text != "Hands" ||
        !number<int64_t>(lines[1][3], t.hands, 0, INT64_MAX) || lines[1][4].text != "Seconds" ||
        !decimal(lines[1][5], t.seconds, 0, 1e9) || lines[1][6].text != "Stopped" ||
        !number(lines[1][7], stopped, 0, 1))
        return lineError(1,
                         "the head line must read \"Seat\",p,\"Hands\",H,\"Seconds\",S,"
                         "\"Stopped\",0 or 1");
    t.stopped = stopped != 0;
    // The loop has no step of its own. Each branch moves i past its heading line and readCounts
    // moves it past the count lines, so a new branch must do likewise or return.
    for (size_t i = 2; i < lines.size();) {
        const auto& l = lines[i];
        if (label(l, "Cell")) {
            IndexCellTally c;
            int k = 0;
            if (l.size() != 6 || !number(l[1], c.cell.row, kFirstStoredRow, kLastRow) ||
                !number(l[2], c.cell.col, kFirstCol, kLastCol) || !moveItem(l[3], c.tableMove) ||
                !number(l[4], k, 1, 4) || !number(l[5], c.replays, 1, kMaxIndexReplays))
                return lineError(i,
                                 "a cell line must read \"Cell\",row,card,\"move\",moves,replays");
            // Cells must be unique, and so must the moves within a cell.
            for (const IndexCellTally& other : t.cells)
                if (other.cell == c.cell) return lineError(i, "the cell is given twice");
            ++i;
            for (int a = 0; a < k; ++a) {
                AlternativeTally alt;
                int64_t n = 0;
                // An alternative equal to the table's move is refused, as its difference would be
                // taken against itself.
                if (i >= lines.size() || lines[i].size() != 2 || !moveItem(lines[i][0], alt.move) ||
                    alt.move == c.tableMove || !number<int64_t>(lines[i][1], n, 0, kIndexCounts))
                    return lineError(i, "an alternative line must read \"move\",counts");
                for (const AlternativeTally& other : c.alternatives)
                    if (other.move == alt.move) return lineError(i, "the move is given twice");
                ++i;
                // The cell's replays widen the accepted bounds, because each difference is a sum
                // over that many play-outs: with 4 replays `most` is 128 instead of 32.
                if (auto e = readCounts(lines, i, n, alt.byCount, c.replays); !e.empty()) return e;
                c.alternatives.push_back(alt);
            }
            // A second insurance line fails the second test and ends in the error branch. The line
            // may stand before, between or after the cells.
            t.cells.push_back(std::move(c));
        } else if (label(l, "Insurance") && !t.insurance) {
            int64_t n = 0;
            if (l.size() != 2 || !number<int64_t>(l[1], n, 0, kIndexCounts))
                return lineError(i, "the insurance line must read \"Insurance\",counts");
            ++i;
            CountTallies ins;
            if (auto e = readCounts(lines, i, n, ins); !e.empty()) return e;
            t.insurance = ins;
        } else {
            return lineError(i, "expected a \"Cell\" or \"Insurance\" line");
        }
    }
    out = std::move(t);
    return {};
}

}  // namespace korvo
