// A small line-by-line reader over the item form for the simulator's
// result files: each line's items checked for count, kind and range, the
// first problem kept with the file and line. Built on readLines/splitItems.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/itemform.h"

namespace korvo {

class ItemLines {
public:
    // Reads the whole file; a file that cannot be read is the first error.
    explicit ItemLines(const std::string& path);

    // Moves to the next line, which must hold exactly `items` items (or at
    // least that many when `orMore`). False once an error is set.
    bool next(size_t items, bool orMore = false);
    // Item i of the current line (0-based) as a label, which must be quoted
    // and, when `expected` is given, equal to it.
    bool label(size_t i, const char* expected = nullptr);
    // A whole number written without a point, within [lo, hi].
    int64_t whole(size_t i, int64_t lo, int64_t hi);
    // A plain decimal number within [lo, hi].
    double decimal(size_t i, double lo, double hi);

    size_t items() const { return items_.size(); }
    // Fails, naming the first extra line, when lines follow the current one.
    void expectEnd(const std::string& what);
    void fail(const std::string& what);
    bool failed() const { return error_.has_value(); }
    const std::optional<FileError>& error() const { return error_; }

private:
    std::string path_;
    std::vector<std::string> lines_;
    size_t index_ = 0;  // lines read so far
    std::vector<Item> items_;
    std::optional<FileError> error_;
};

}  // namespace korvo
