/*
 * Turns values into comma-separated text and cuts such text back into values. When writing,
 * ItemWriter gathers its items and line ends in one growing string. When reading, readLines cuts a
 * file into lines, splitItems cuts a line into items, and the number functions work on an item's
 * text. The strict ones return nothing for text they refuse, while leadingNumber falls back to 0.
 */
#include "core/formats/itemform.h"

#include <charconv>
#include <cmath>

namespace korvo {

// ---- Writing ---------------------------------------------------------------

void ItemWriter::sep() {
    // The comma goes before an item, not after it, so a line never ends in a stray one.
    if (lineStarted_) out_ += ',';
    lineStarted_ = true;
}

// The text is copied unchecked. A double quote in it would end the item early on reading, so test
// doubtful text with storableText first.
ItemWriter& ItemWriter::str(std::string_view s) {
    sep();
    out_ += '"';
    out_ += s;
    out_ += '"';
    return *this;
}

ItemWriter& ItemWriter::num(long long v) {
    sep();
    out_ += std::to_string(v);
    return *this;
}

ItemWriter& ItemWriter::single(float v) {
    sep();
    out_ += formatSingle(v);
    return *this;
}

void ItemWriter::endLine() {
    out_ += "\r\n";
    // Without this the next line would begin with a comma, which splitItems reads as an empty
    // first item.
    lineStarted_ = false;
}

bool storableText(std::string_view s) {
    for (const char c : s) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || (u < 0x20 && u != '\t')) return false;
    }
    return true;
}

namespace {

std::string trimZeros(std::string s) {
    // Zeros of a whole number count: "100" must not become "1".
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string formatSingle(float v) {
    // Negative zero also becomes "0"; infinities and NaN have no plain decimal form.
    if (v == 0.0f || !std::isfinite(v)) return "0";
    // The longest result fits: the smallest float, about 1.4e-45, takes 51 decimals, "0." and a
    // sign.
    char buf[64];
    const double d = v;
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 7);
    std::string s(buf, r.ptr);
    // An exponent appears below 0.0001 and from 10000000 up, and parseDecimal would refuse it.
    if (s.find('e') == std::string::npos) return s;
    // Very large or very small: the same 7 significant digits, in plain decimal.
    double rounded = d;
    // Reading the rounded digits back keeps later digits from returning: 16777216 gives
    // "1.677722e+07" and is written as 16777220.
    std::from_chars(buf, r.ptr, rounded);
    const int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    // Seven significant digits need 6 - exp10 decimals: 1.234567e-05 has exponent -5, so 11
    // decimals give 0.00001234567.
    r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed,
                      std::max(0, 6 - exp10));
    return trimZeros(std::string(buf, r.ptr));
}

// ---- Reading ---------------------------------------------------------------

std::optional<std::vector<std::string>> readLines(const std::string& path, FileError& err) {
    std::string data;
    if (auto e = readWholeFile(path, data)) {
        err = std::move(*e);
        return std::nullopt;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    // A final line end adds no empty line, but blank lines inside the file are kept, so an index
    // plus 1 is the line number.
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        size_t stop = end;
        // The first test keeps an empty first line from looking before the data.
        if (stop > start && data[stop - 1] == '\r') --stop;
        lines.emplace_back(data.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

namespace {

// A control character other than a tab, or nothing.
std::optional<unsigned char> controlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // A NUL is returned as a present value of 0, so callers must test for presence, not for
        // the value.
        if (u < 0x20 && u != '\t') return u;
    }
    return std::nullopt;
}

std::string controlMessage(unsigned char c) {
    return "an item holds a control character (code " + std::to_string(c) + ")";
}

}  // namespace

// An empty line has no items, yet "1," has two, the second empty. After a failure `items` holds
// those read before the fault.
bool splitItems(std::string_view line, std::vector<Item>& items, std::string& what) {
    items.clear();
    size_t i = 0;
    const size_t n = line.size();
    if (n == 0) return true;
    for (;;) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        Item item;
        if (i < n && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                what = "a quoted item has no closing quote";
                return false;
            }
            item.text = std::string(line.substr(i + 1, close - i - 1));
            item.quoted = true;
            if (const auto c = controlCharacter(item.text)) {
                what = controlMessage(*c);
                return false;
            }
            i = close + 1;
            while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < n && line[i] != ',') {
                what = "unexpected text after the quoted item \"" + item.text + "\"";
                return false;
            }
        } else {
            size_t end = line.find(',', i);
            if (end == std::string_view::npos) end = n;
            std::string_view t = line.substr(i, end - i);
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
            if (t.find('"') != std::string_view::npos) {
                what = "a double quote stands inside an item that does not begin with one";
                return false;
            }
            if (const auto c = controlCharacter(t)) {
                what = controlMessage(*c);
                return false;
            }
            item.text = std::string(t);
            i = end;
        }
        items.push_back(std::move(item));
        // Here `i` is at the end or on a comma, and a comma always promises another item.
        if (i >= n) return true;
        ++i;  // the comma
    }
}

std::optional<double> parseDecimal(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    // Only plain decimal: digits, one point, an optional leading minus.
    size_t digits = 0, points = 0;
    // This scan keeps out "inf" and "nan", which from_chars would accept.
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (c == '-' && i == 0)
            continue;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> parseWhole(std::string_view s, long long lo, long long hi) {
    const auto d = parseDecimal(s);
    if (!d) return std::nullopt;
    // Rounding comes before the range test: with `hi` 10, 10.4 passes as 10 and 10.6 is refused.
    const double r = std::nearbyint(*d);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return std::nullopt;
    return static_cast<long long>(r);
}

// Text after the number is ignored: "12.5 units" gives 12.5 and "1.2.3" gives 1.2.
double leadingNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool point = false, digit = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit) return 0.0;
    std::string_view num = s.substr(start, i - start);
    if (!num.empty() && num.front() == '+') num.remove_prefix(1);
    // A number too large for a double leaves this 0 in place.
    double v = 0;
    std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::fixed);
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace korvo
