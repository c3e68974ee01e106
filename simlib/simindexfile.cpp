/*
 * Turns the text of an index request into an IndexAsk, and a finished run's tallies into the text
 * of the result file. Both layouts are lines of comma-separated items whose first item is a quoted
 * label or, in tally rows, a bare count. Reading splits the whole text first, then checks the
 * header, each line and the required labels, and stops at the first error with a message; an empty
 * string means success. Writing puts the number of rows ahead of each block of tallies.
 */
#include "simlib/simindexfile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace korvosim {

namespace {

// A line's items: labels in double quotes, numbers bare.
struct Item {
    bool quoted = false;
    // A view into the text being read, which must outlive the item.
    std::string_view text;
};

// Commas split even inside quotes, so a label cannot hold one. An empty line gives one empty item,
// and "7," gives two, the second empty.
std::vector<std::vector<Item>> splitLines(std::string_view text) {
    std::vector<std::vector<Item>> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Item> items;
        for (size_t p = 0; p <= line.size();) {
            size_t comma = line.find(',', p);
            if (comma == std::string_view::npos) comma = line.size();
            std::string_view t = line.substr(p, comma - p);
            Item item;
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
    // Blank lines at the end are dropped; one in the middle stays and is later refused for lacking
    // a label.
    while (!lines.empty() && lines.back().size() == 1 && lines.back()[0].text.empty())
        lines.pop_back();
    return lines;
}

// The whole item must be the number: "12x" stops short of the end and fails. `out` may already be
// overwritten when the range test fails, so callers must discard it on false.
template <typename T>
bool number(const Item& item, T& out, T lo, T hi) {
    if (item.quoted || item.text.empty() || item.text.front() == '+') return false;
    const char* b = item.text.data();
    const char* e = b + item.text.size();
    const auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && out >= lo && out <= hi;
}

// Fixed notation leaves the "e3" of "1e3" unread, which refuses it; isfinite refuses "inf" and
// "nan", which from_chars accepts.
bool decimal(const Item& item, double& out, double lo, double hi) {
    if (item.quoted || item.text.empty()) return false;
    const char* b = item.text.data();
    const char* e = b + item.text.size();
    const auto r = std::from_chars(b, e, out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out) && out >= lo && out <= hi;
}

// `line` counts from 0, the message from 1.
std::string lineError(size_t line, const std::string& what) {
    return "line " + std::to_string(line + 1) + ": " + what;
}

std::string decimalText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Must skip the same counts as appendCounts, since this number announces how many rows that
// writes.
int countsWithData(const IndexCounts& t) {
    int k = 0;
    for (const IndexTally& c : t) k += c.n != 0;
    return k;
}

// Slot i holds the count i + kIndexMinCount, so slot 0 is written as kIndexMinCount itself.
void appendCounts(std::string& out, const IndexCounts& t) {
    for (int i = 0; i < kIndexCounts; ++i) {
        const IndexTally& c = t[static_cast<size_t>(i)];
        if (c.n == 0) continue;
        out += std::to_string(i + kIndexMinCount) + "," + std::to_string(c.n) + "," +
               std::to_string(c.sum) + "," + std::to_string(c.sumSq) + "\r\n";
    }
}

}  // namespace

// The letters are indexed by the enum's values, so their order must follow Move's.
char moveLetter(Move m) {
    static constexpr char kLetters[] = "?HSDPR";
    return m <= MoveSurrender ? kLetters[m] : '?';
}

// `out` changes only on success, as everything is gathered in `r` first. Rules that span lines,
// such as a cell asked twice or no budget at all, are left to refuseIndexAsk.
std::string readIndexAsk(std::string_view text, IndexAsk& out) {
    const auto lines = splitLines(text);
    IndexAsk r;
    int version = 0;
    if (lines.empty() || lines[0].size() != 2 || !lines[0][0].quoted ||
        lines[0][0].text != "Index request" || !number(lines[0][1], version, 1, 1))
        return "line 1: not an index request of layout 1";
    std::set<std::string_view> seen;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (l.empty() || !l[0].quoted) return lineError(i, "a line must begin with its label");
        const std::string_view name = l[0].text;
        if (name != "Cell" && !seen.insert(name).second)
            return lineError(i, "\"" + std::string(name) + "\" is given twice");
        int flag = 0;
        // Tested before each read of l[1], so a label without a value is refused, not read past
        // its end.
        bool ok = l.size() == 2;
        if (name == "Seat") {
            ok = ok && number(l[1], r.seat, 1, kSeats);
        } else if (name == "Hands") {
            ok = ok && number<int64_t>(l[1], r.hands, 0, kMaxIndexHands);
        } else if (name == "Seconds") {
            ok = ok && decimal(l[1], r.seconds, 0, kMaxIndexSeconds);
        } else if (name == "Insurance" || name == "Valuable" || name == "Force") {
            ok = ok && number(l[1], flag, 0, 1);
            (name == "Insurance"  ? r.insurance
             : name == "Valuable" ? r.valuable
                                  : r.force) = flag != 0;
        } else if (name == "Seed") {
            uint64_t s = 0;
            ok = ok && number<uint64_t>(l[1], s, 0, UINT64_MAX);
            // Without this line the seed stays unset and runIndices takes one from the clock; a
            // given 0 is a real seed.
            r.seed = s;
        } else if (name == "Workers") {
            ok = ok && number(l[1], r.workers, 1, 64);
        } else if (name == "Cell") {
            IndexCellAsk c;
            ok = l.size() == 3 && number(l[1], c.row, kFirstIndexRow, kLastRow) &&
                 number(l[2], c.col, 2, 11);
            r.cells.push_back(c);
        } else {
            return lineError(i, "unknown label \"" + std::string(name) + "\"");
        }
        if (!ok) return lineError(i, "the value of \"" + std::string(name) + "\" is out of range");
    }
    // Force, Seed, Workers and Cell may be left out and keep IndexAsk's defaults.
    for (const char* needed : {"Seat", "Hands", "Seconds", "Insurance", "Valuable"})
        if (seen.count(needed) == 0) return "the line \"" + std::string(needed) + "\" is missing";
    out = std::move(r);
    return {};
}

// A cell's line gives its number of alternatives, and each alternative's line its number of rows,
// so a reader knows where each block ends.
std::string indexOutputText(const IndexOutput& t) {
    std::string out = "\"Index tallies\",2\r\n";
    out += "\"Seat\"," + std::to_string(t.seat) + ",\"Hands\"," + std::to_string(t.hands) +
           ",\"Seconds\"," + decimalText(t.seconds) + ",\"Stopped\"," + (t.stopped ? "1" : "0") +
           "\r\n";
    for (const IndexCellTally& c : t.cells) {
        out += "\"Cell\"," + std::to_string(c.cell.row) + "," + std::to_string(c.cell.col) + ",\"" +
               moveLetter(c.tableMove) + "\"," + std::to_string(c.alternatives.size()) + "," +
               std::to_string(c.replays) + "\r\n";
        for (const IndexAlternativeTally& a : c.alternatives) {
            out += std::string("\"") + moveLetter(a.move) + "\"," +
                   std::to_string(countsWithData(a.byCount)) + "\r\n";
            appendCounts(out, a.byCount);
        }
    }
    // No insurance line at all means it was not tallied; a line with 0 means it was, but no count
    // has data.
    if (t.insurance) {
        out += "\"Insurance\"," + std::to_string(countsWithData(*t.insurance)) + "\r\n";
        appendCounts(out, *t.insurance);
    }
    return out;
}

}  // namespace korvosim
