// The one reader of the item form (bj.rul, sim.rul, strategy files,
// borderline.dck, simoutput.sim): a line at a time with a fixed number of
// items, or item after item across line ends, as each file needs.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/fileio.h"
#include "core/formats/itemform.h"

namespace korvo {

// Reads the items of one file in order. The first problem is kept as a
// FileError naming the file and the line; from then on every call returns
// false, so a reader can chain calls with && and look at error() once.
//
//   ItemReader in;
//   if (!in.open(path) || !in.skipLine() || !in.line(2) || !in.text(name) ||
//       !in.whole(count, "The count", 1, 10) || !in.end())
//       return *in.error();
class ItemReader {
public:
    // Reads the whole file at `path` (see readWholeFile: no folder, nothing
    // larger than `maxBytes`). False when it cannot be read.
    bool open(const std::string& path, std::size_t maxBytes = kMaxItemFileBytes);
    // Reads `text` as the contents of the file `file` (named in messages).
    void setText(std::string file, std::string text);

    // For a layout of a fixed number of lines: a file that ends early is
    // then reported with the number it needs and the number it has.
    void expectLines(int lines) { expectedLines_ = lines; }

    // ---- Lines -------------------------------------------------------------

    // Starts the next line (after the current one, whatever of it is left)
    // and checks that it holds exactly `count` items. With `needs`, a line of
    // another count is reported as "<needs>, not <found>".
    bool line(std::size_t count, std::string_view needs = {});
    // Passes over the next line whole, whatever it holds (a title, a header).
    bool skipLine();
    // Whether every item of the current line has been taken.
    bool endOfLine() const { return pos_ >= items_.size(); }
    // Checks that nothing but blank lines follows the current line.
    bool end();

    // ---- Items -------------------------------------------------------------
    // Each takes the next item of the current line; when the line is used up
    // it goes on to the next line that holds items.

    // The item's text, without its quotes.
    bool text(std::string& out);
    // A whole number within [lo, hi] (a decimal item is rounded halves to
    // even). `name` starts the message: "The number of decks is 9, outside
    // 1..8".
    template <class T>
    bool whole(T& out, std::string_view name, long long lo = std::numeric_limits<T>::min(),
               long long hi = std::numeric_limits<T>::max()) {
        long long v = 0;
        if (!wholeItem(v, name, lo, hi)) return false;
        out = static_cast<T>(v);
        return true;
    }
    // A Single written in plain decimal (no exponent) with at most 30 digits
    // before the point; with `nonNegative` a value below zero is refused.
    bool single(float& out, std::string_view name, bool nonNegative = false);

    // ---- Problems ----------------------------------------------------------

    // Records `what` on the current line (the first problem wins); false.
    bool fail(const std::string& what);
    const std::optional<FileError>& error() const { return error_; }
    // The file as messages name it.
    const std::string& fileName() const { return file_; }
    // The current line (1-based); 0 before the first.
    int lineNumber() const { return line_; }

private:
    bool wholeItem(long long& out, std::string_view name, long long lo, long long hi);
    // Moves to the next line and splits it; false at the end of the file.
    bool nextLine();
    bool endsEarly(const char* what = nullptr);
    const Item* nextItem();

    std::string file_;
    std::string text_;
    std::size_t offset_ = 0;  // where the next line starts in text_
    int line_ = 0;            // the current line
    int totalLines_ = 0;
    int expectedLines_ = 0;
    std::vector<Item> items_;
    std::size_t pos_ = 0;
    std::optional<FileError> error_;
};

}  // namespace korvo
