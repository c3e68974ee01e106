/*
 * Loads a file's lines at once and hands them out one by one, checking items on request. The first
 * error sticks: from then on next and label return false and the number readers return 0, so a
 * caller can read several items and test failed() once. next must succeed before any item is read,
 * as the readers index the line it split.
 */
#include "simulator/itemlines.h"

namespace korvo {

ItemLines::ItemLines(const std::string& path) : path_(path) {
    FileError err;
    if (auto lines = readLines(path, err))
        lines_ = std::move(*lines);
    else
        error_ = err;
}

void ItemLines::fail(const std::string& what) {
    // index_ counts lines already taken, so it is the 1-based number of the current line.
    if (!error_) error_ = FileError{path_, static_cast<int>(index_), what};
}

void ItemLines::expectEnd(const std::string& what) {
    if (error_ || index_ >= lines_.size()) return;
    // Steps onto the extra line so that the error names it.
    ++index_;
    fail(what);
}

bool ItemLines::next(size_t items, bool orMore) {
    if (error_) return false;
    if (index_ >= lines_.size()) {
        fail("the file ends early");
        return false;
    }
    std::string what;
    // Advances before splitting, so that a failure below carries this line's number.
    ++index_;
    if (!splitItems(lines_[index_ - 1], items_, what)) {
        fail(what);
        return false;
    }
    if (items_.size() < items || (!orMore && items_.size() != items)) {
        fail("expected " + std::to_string(items) + " items, found " +
             std::to_string(items_.size()));
        return false;
    }
    return true;
}

bool ItemLines::label(size_t i, const char* expected) {
    if (error_) return false;
    const Item& item = items_.at(i);
    if (!item.quoted || (expected && item.text != expected))
        fail(expected ? std::string("expected the label \"") + expected + "\""
                      : "item " + std::to_string(i + 1) + " should be a label");
    return !error_;
}

int64_t ItemLines::whole(size_t i, int64_t lo, int64_t hi) {
    if (error_) return 0;
    const Item& item = items_.at(i);
    // A point is refused here, before parseWhole sees the text.
    const auto v = item.quoted || item.text.find('.') != std::string::npos
                       ? std::nullopt
                       : parseWhole(item.text, lo, hi);
    if (!v) {
        fail("\"" + item.text + "\" is not a whole number from " + std::to_string(lo) + " to " +
             std::to_string(hi));
        return 0;
    }
    return *v;
}

double ItemLines::decimal(size_t i, double lo, double hi) {
    if (error_) return 0;
    const Item& item = items_.at(i);
    const auto v = item.quoted ? std::nullopt : parseDecimal(item.text);
    if (!v || *v < lo || *v > hi) {
        fail("\"" + item.text + "\" is not a number in range");
        return 0;
    }
    return *v;
}

}  // namespace korvo
