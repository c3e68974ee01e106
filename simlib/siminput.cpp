#include "simlib/siminput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace korvosim {

namespace {

// Reads a file of the item form with the same rules as the program's own
// reader, so that both take and refuse the same files. Lines end in LF,
// CR LF alike. On a line, items are separated by commas; a quoted item runs
// to its closing quote and only blanks may stand between that quote and the
// next comma; an unquoted item runs to the next comma, loses its surrounding
// blanks and holds no double quote. No item holds a control character other
// than a tab.
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    // The next line, which must hold exactly `count` items; item(i) gives them.
    bool line(size_t count) { return nextLine() && items_.size() == count; }
    const std::string& item(size_t i) const { return items_[i]; }

    // The next line passed over whole, whatever it holds (a header).
    bool skipLine() {
        if (offset_ >= text_.size()) return false;
        const size_t lf = text_.find('\n', offset_);
        offset_ = lf == std::string_view::npos ? text_.size() : lf + 1;
        items_.clear();
        pos_ = 0;
        return true;
    }

    // The next item, across line ends: when the current line is used up the
    // next line that holds items is split.
    bool next(std::string& out) {
        while (pos_ >= items_.size())
            if (!nextLine()) return false;
        out = std::move(items_[pos_++]);
        return true;
    }
    bool endOfLine() const { return pos_ >= items_.size(); }

    // Nothing but empty lines after the current one.
    bool end() {
        while (offset_ < text_.size()) {
            size_t stop = text_.find('\n', offset_);
            if (stop == std::string_view::npos) stop = text_.size();
            const size_t start = offset_;
            offset_ = stop + 1;
            if (stop > start && text_[stop - 1] == '\r') --stop;
            if (stop > start) return false;
        }
        return true;
    }

private:
    // Moves to the next line and splits it; false at the end of the text or
    // when the line is malformed.
    bool nextLine() {
        items_.clear();
        pos_ = 0;
        if (offset_ >= text_.size()) return false;
        size_t lf = text_.find('\n', offset_);
        if (lf == std::string_view::npos) lf = text_.size();
        size_t stop = lf;
        if (stop > offset_ && text_[stop - 1] == '\r') --stop;
        const std::string_view line = text_.substr(offset_, stop - offset_);
        offset_ = lf + 1;
        return split(line);
    }

    static bool blank(char c) { return c == ' ' || c == '\t'; }
    static bool control(std::string_view t) {
        for (const char c : t)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
        return false;
    }

    bool split(std::string_view line) {
        const size_t n = line.size();
        if (n == 0) return true;
        size_t i = 0;
        for (;;) {
            while (i < n && blank(line[i])) ++i;
            if (i < n && line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) return false;
                const std::string_view t = line.substr(i + 1, close - i - 1);
                if (control(t)) return false;
                items_.emplace_back(t);
                i = close + 1;
                while (i < n && blank(line[i])) ++i;
                if (i < n && line[i] != ',') return false;
            } else {
                size_t comma = line.find(',', i);
                if (comma == std::string_view::npos) comma = n;
                std::string_view t = line.substr(i, comma - i);
                while (!t.empty() && blank(t.back())) t.remove_suffix(1);
                if (t.find('"') != std::string_view::npos || control(t)) return false;
                items_.emplace_back(t);
                i = comma;
            }
            if (i >= n) return true;
            ++i;  // the comma
        }
    }

    std::string_view text_;
    size_t offset_ = 0;  // where the next line starts
    std::vector<std::string> items_;
    size_t pos_ = 0;
};

// A plain decimal number: blanks around it, an optional '+', then an
// optional '-', digits and at most one point (".5" and "0.5" alike).
std::optional<double> decimal(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    size_t digits = 0, points = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (!(c == '-' && i == 0))
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number within [lo, hi]; a decimal item is rounded halves to even.
bool whole(const std::string& item, int32_t& out, double lo, double hi) {
    const auto d = decimal(item);
    if (!d) return false;
    const double r = roundHalfEven(*d);
    if (!(r >= lo && r <= hi)) return false;
    out = static_cast<int32_t>(r);
    return true;
}
bool whole16(const std::string& item, int32_t& out) {
    return whole(item, out, std::numeric_limits<int16_t>::min(),
                 std::numeric_limits<int16_t>::max());
}
bool flag(const std::string& item, int32_t& out) {
    return whole(item, out, 0, 1);
}

// A Single: at most 1e30 either way; with `nonNegative` nothing below zero.
bool single(const std::string& item, double& out, bool nonNegative = false) {
    const auto d = decimal(item);
    if (!d || std::fabs(*d) > 1e30 || (nonNegative && *d < 0)) return false;
    out = *d;
    return true;
}

// A shuffle number: refused above `hi`; below `lo` it is read as `lo`, the
// value the shuffle uses for it.
bool shuffleNumber(const std::string& item, int32_t& out, int32_t lo, int32_t hi) {
    if (!whole(item, out, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
        return false;
    if (out > hi) return false;
    out = std::max(out, lo);
    return true;
}

bool penetrationInRange(const std::string& pen) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (pen.size() < 2 || !digit(pen[0]) || !digit(pen[1])) return false;
    const int v = (pen[0] - '0') * 10 + (pen[1] - '0');
    return v >= 50 && v <= 80;
}

bool readInput(const std::filesystem::path& file, std::string& text) {
    return readInputFile(file, text) == InputRead::Read;
}

bool readAllSettings(ItemReader& in, SimSettings& s) {
    // One line of `count` items, each read by `each(item, index)`.
    auto line = [&](size_t count, auto each) {
        if (!in.line(count)) return false;
        for (size_t i = 0; i < count; ++i)
            if (!each(in.item(i), i)) return false;
        return true;
    };
    auto seats = [&](auto each) {
        return line(kSeats, [&](const std::string& it, size_t i) { return each(it, i + 1); });
    };
    auto any = [](const std::string&, size_t) { return true; };
    auto flagInto = [](int32_t& out) {
        return [&out](const std::string& it, size_t) { return flag(it, out); };
    };

    if (!line(1, any)) return false;  // the header, whatever it says
    if (!line(1, [&](const std::string& it, size_t) { return whole(it, s.decks, 1, kMaxDecks); }))
        return false;
    if (!in.line(1) || !penetrationInRange(in.item(0))) return false;
    s.penetration = in.item(0);
    if (!in.line(4) || !whole(in.item(0), s.shuffleType, 0, 1) ||
        !shuffleNumber(in.item(1), s.riffleSize, 1, 52) ||
        !shuffleNumber(in.item(2), s.shuffleLoops, 0, 20) ||
        !whole(in.item(3), s.washEvery, 0, std::numeric_limits<int16_t>::max()))
        return false;
    if (!in.line(3) || !flag(in.item(0), s.doubleAnyTwo) ||
        !flag(in.item(1), s.doubleNineToEleven) || !flag(in.item(2), s.doubleTenEleven))
        return false;
    if (!in.line(2) || !flag(in.item(0), s.splitOnce) || !flag(in.item(1), s.splitMultiple))
        return false;
    for (int32_t* field :
         {&s.doubleAfterSplit, &s.dealerHitsSoft17, &s.insuranceOffered, &s.surrenderOffered})
        if (!line(1, flagInto(*field))) return false;
    // Lines 11 to 15: the seats.
    if (!seats([&](const std::string& it, int p) { return whole(it, s.seatType[p], 0, 2); }))
        return false;
    if (!seats([&](const std::string& it, int p) { return flag(it, s.countBet[p]); })) return false;
    if (!seats([&](const std::string& it, int p) { return flag(it, s.customPlay[p]); }))
        return false;
    if (!seats([&](const std::string& it, int p) { return single(it, s.bankroll[p]); }))
        return false;
    if (!seats([&](const std::string& it, int p) {
            return whole(it, s.betUnit[p], 1, std::numeric_limits<int16_t>::max());
        }))
        return false;
    // Lines 16 to 22: the options, which a run does not use.
    int32_t option = 0;
    for (int l = 16; l <= 22; ++l)
        if (!line(1, flagInto(option))) return false;
    double delay = 0;
    if (!line(4, [&](const std::string& it, size_t) { return single(it, delay, true); }))
        return false;
    if (!line(1, any)) return false;  // the strategy file's name
    // Lines 25 to 37: the counts.
    if (!line(1, any) || !line(kSeats, any)) return false;  // header, count names
    if (!seats([&](const std::string& it, int p) { return whole16(it, s.initialRunningCount[p]); }))
        return false;
    for (int c = 2; c <= 11; ++c)
        if (!seats([&](const std::string& it, int p) { return whole16(it, s.countValue[c][p]); }))
            return false;
    // Lines 38 to 50: the bets.
    if (!line(1, any) || !line(kSeats, any)) return false;  // header, bet names
    if (!in.line(2 * kSeats)) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (!flag(in.item(2 * p - 2), s.insureByCount[p]) ||
            !whole16(in.item(2 * p - 1), s.insureAtCount[p]))
            return false;
    for (int i = 1; i <= 10; ++i) {
        if (!in.line(2 * kSeats)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!whole16(in.item(2 * p - 2), s.betCountLimit[i][p]) ||
                !whole(in.item(2 * p - 1), s.betUnits[i][p], 1,
                       std::numeric_limits<int16_t>::max()))
                return false;
    }
    return in.end();
}

// Rows 5 to 39 of one table, ten cells a row, the items following one
// another across commas and line ends.
bool readTable(ItemReader& in, std::string (*table)[kLastRow + 1]) {
    for (int r = 5; r <= kLastRow; ++r)
        for (int c = 2; c <= 11; ++c)
            if (!in.next(table[c][r])) return false;
    return true;
}

}  // namespace

double roundHalfEven(double v) {
    // nearbyint follows the current rounding mode; make sure it is the default.
    const int mode = std::fegetround();
    if (mode == FE_TONEAREST) return std::nearbyint(v);
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return r;
}

bool leadingNumber(std::string_view text, double& value, bool exponent) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t numberStart = i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    // from_chars takes no leading '+'; the sign is applied here.
    std::string_view number = text.substr(numberStart, i - numberStart);
    double v = 0;
    const auto res =
        std::from_chars(number.data(), number.data() + number.size(), v,
                        exponent ? std::chars_format::general : std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
    value = negative ? -v : v;
    return true;
}

int32_t cutCardFor(int32_t decks, std::string_view penetration) {
    double p = 0;
    if (!leadingNumber(penetration.substr(0, 2), p, false)) p = 0;
    const double n = 52.0 * decks;
    return static_cast<int32_t>(std::ceil(p * n / 100.0)) - 1;
}

bool readSimInputsText(std::string_view text, SimSettings& s) {
    if (text.size() > kMaxInputBytes) return false;
    ItemReader in(text);
    if (!readAllSettings(in, s)) return false;
    s.cutCard = cutCardFor(s.decks, s.penetration);
    return true;
}

bool readSimTablesText(std::string_view text, SimSettings& s) {
    if (text.size() > kMaxInputBytes) return false;
    ItemReader in(text);
    // A header line is passed over whole, and each table must end its line.
    const bool read = in.skipLine() && readTable(in, s.playTable) && in.endOfLine() &&
                      in.skipLine() && readTable(in, s.deviationTable) && in.endOfLine() &&
                      in.end();
    if (!read) return false;
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 11; ++c) {
            s.playTable[c][r].assign(1, 'H');
            s.deviationTable[c][r].clear();
        }
    return true;
}

InputRead readInputFile(const std::filesystem::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? InputRead::Absent : InputRead::Refused;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > kMaxInputBytes)
        return InputRead::Refused;
    std::string data(kMaxInputBytes + 1, '\0');  // one byte more shows a file that grew meanwhile
    size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return InputRead::Refused;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > kMaxInputBytes) return InputRead::Refused;
    data.resize(got);
    text = std::move(data);
    return InputRead::Read;
}

bool readSimInputs(const std::filesystem::path& file, SimSettings& s) {
    std::string text;
    return readInput(file, text) && readSimInputsText(text, s);
}

bool readSimTables(const std::filesystem::path& file, SimSettings& s) {
    std::string text;
    return readInput(file, text) && readSimTablesText(text, s);
}

}  // namespace korvosim
