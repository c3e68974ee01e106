// The write-items text form shared by the settings file, the strategy files,
// the playing drill's hands and the simulation results: items separated by
// single commas, strings in double quotes without escapes, numbers in plain
// decimal with a period whatever the locale, every line ending in CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/fileio.h"

namespace korvo {

// ---- Writing ---------------------------------------------------------------

// Builds one line of items; finish with line(), which appends CR LF.
class ItemWriter {
public:
    ItemWriter& str(std::string_view s);
    ItemWriter& num(long long v);
    ItemWriter& single(float v);
    void endLine();
    const std::string& text() const { return out_; }

private:
    void sep();
    std::string out_;
    bool lineStarted_ = false;
};

// Whether `s` can be stored as a quoted item and read back the same: no
// double quote and no control character other than a tab.
bool storableText(std::string_view s);

// A Single as the files write it: whole values without a point (1000, -75),
// others with the digits they need, at most 7 significant (1007.5, -12.5).
std::string formatSingle(float v);

// ---- Reading ---------------------------------------------------------------

// One item as read: its text without the surrounding quotes.
struct Item {
    std::string text;
    bool quoted = false;
};

// Reads a whole file (see readWholeFile) into lines (CR LF or LF ends).
// Returns nullopt and sets `err` when the file cannot be read. Readers of a
// file's items use ItemReader (itemreader.h) instead.
std::optional<std::vector<std::string>> readLines(const std::string& path, FileError& err);

// Splits one line into its items. A quoted item runs to its closing quote and
// must be followed by a comma or the line end; an unquoted item runs to the
// next comma and holds no double quote. No item holds a control character
// other than a tab (a NUL least of all). Returns false (with `what`) when the
// line is malformed.
bool splitItems(std::string_view line, std::vector<Item>& items, std::string& what);

// Plain decimal numbers: optional sign, digits, optional point and digits
// (".5" and "0.5" alike); blanks around the number are allowed.
std::optional<double> parseDecimal(std::string_view s);
// A whole number within [lo, hi]; a decimal item is rounded halves to even.
std::optional<long long> parseWhole(std::string_view s, long long lo, long long hi);

// "Val"-style reading: the longest number at the start of the text (blanks
// skipped, optional sign, digits and a point); 0 when there is none.
double leadingNumber(std::string_view s);

}  // namespace korvo
