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

namespace korvo {

// A problem with a file, naming the file and (when known) the line.
struct FileError {
    std::string file;
    int line = 0;  // 1-based; 0 when the problem is not tied to a line
    std::string what;

    std::string message() const;
};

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

// A Single as the files write it: whole values without a point (1000, -75),
// others with the digits they need, at most 7 significant (1007.5, -12.5).
std::string formatSingle(float v);

// Replaces `path` with `content` atomically: the bytes go to a temporary file
// beside it, which is renamed over the target only when completely written.
// On failure the old file is untouched and the temporary file removed.
std::optional<FileError> writeFileAtomically(const std::string& path, const std::string& content);

// ---- Reading ---------------------------------------------------------------

// One item as read: its text without the surrounding quotes.
struct Item {
    std::string text;
    bool quoted = false;
};

// Reads a whole file into lines (CR LF or LF ends). Returns nullopt and sets
// `err` when the file cannot be opened or read.
std::optional<std::vector<std::string>> readLines(const std::string& path, FileError& err);

// Splits one line into its items. A quoted item runs to its closing quote and
// must be followed by a comma or the line end; an unquoted item runs to the
// next comma. Returns false (with `what`) when the line is malformed.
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
