/*
 * Splits a text held in memory into lines and items, moving a cursor forward through it. offset_
 * marks the unread text, while items_ and pos_ hold the split items of the current line and the
 * next one to take; nextLine and skipLine reset both. The item calls go through nextItem, which
 * pulls in further lines by itself, whereas line and skipLine move on whatever is left. Failures
 * end in error_, which stays set until setText starts a new text.
 */
#include "core/formats/itemreader.h"

#include <algorithm>
#include <cmath>

namespace korvo {

bool ItemReader::open(const std::string& path, std::size_t maxBytes) {
    std::string text;
    if (auto err = readWholeFile(path, text, maxBytes)) {
        // Clears what an earlier file left behind, and must come before error_ is set because
        // setText resets it.
        setText(path, {});
        error_ = std::move(*err);
        return false;
    }
    setText(path, std::move(text));
    return true;
}

void ItemReader::setText(std::string file, std::string text) {
    file_ = printableName(file);
    text_ = std::move(text);
    offset_ = 0;
    line_ = 0;
    items_.clear();
    pos_ = 0;
    error_.reset();
    // Counts a last line without a newline too: "a\nb" and "a\nb\n" both give 2.
    totalLines_ = static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
    if (!text_.empty() && text_.back() != '\n') ++totalLines_;
}

bool ItemReader::nextLine() {
    items_.clear();
    pos_ = 0;
    // Running out of text records no error here, so callers test offset_ first and report it
    // through endsEarly.
    if (offset_ >= text_.size()) return false;
    size_t end = text_.find('\n', offset_);
    if (end == std::string::npos) end = text_.size();
    size_t stop = end;
    if (stop > offset_ && text_[stop - 1] == '\r') --stop;
    const std::string_view line(text_.data() + offset_, stop - offset_);
    // Lands one past the end of text_ when the last line has no newline, which is why the tests
    // for remaining text use >= or < and not equality.
    offset_ = end + 1;
    ++line_;
    std::string what;
    if (!splitItems(line, items_, what)) {
        items_.clear();
        return fail(what);
    }
    return true;
}

bool ItemReader::endsEarly(const char* what) {
    if (error_) return false;
    std::string text = what ? what : "the file ends early";
    // A known line count replaces the caller's wording, even the one skipLine passes.
    if (expectedLines_ > 0)
        text = "the file ends early (it needs " + std::to_string(expectedLines_) +
               " lines, it has " + std::to_string(totalLines_) + ")";
    // line_ + 1 is the line that is missing, one after the last one read.
    error_ = FileError{file_, line_ + 1, text};
    return false;
}

bool ItemReader::line(std::size_t count, std::string_view needs) {
    if (error_) return false;
    if (offset_ >= text_.size()) return endsEarly();
    if (!nextLine()) return false;
    if (items_.size() != count && !needs.empty())
        return fail(std::string(needs) + ", not " + std::to_string(items_.size()));
    if (items_.size() != count)
        return fail("expected " + std::to_string(count) + (count == 1 ? " item" : " items") +
                    ", found " + std::to_string(items_.size()));
    return true;
}

bool ItemReader::skipLine() {
    if (error_) return false;
    if (offset_ >= text_.size()) return endsEarly("the file ends before this header line");
    size_t end = text_.find('\n', offset_);
    offset_ = end == std::string::npos ? text_.size() : end + 1;
    ++line_;
    items_.clear();
    pos_ = 0;
    return true;
}

bool ItemReader::end() {
    if (error_) return false;
    const int last = line_;
    while (offset_ < text_.size()) {
        size_t stop = text_.find('\n', offset_);
        if (stop == std::string::npos) stop = text_.size();
        const size_t start = offset_;
        offset_ = stop + 1;
        // Advances before the check, so fail names the line with the stray text; last keeps the
        // count for the message.
        ++line_;
        if (stop > start && text_[stop - 1] == '\r') --stop;
        if (stop > start)
            return fail("unexpected text after the " + std::to_string(last) + " lines");
    }
    return true;
}

const Item* ItemReader::nextItem() {
    if (error_) return nullptr;
    // A loop, not a single step, because a line can split into no items.
    while (pos_ >= items_.size()) {
        if (offset_ >= text_.size()) {
            endsEarly();
            return nullptr;
        }
        if (!nextLine()) return nullptr;
    }
    return &items_[pos_++];
}

bool ItemReader::text(std::string& out) {
    const Item* it = nextItem();
    if (!it) return false;
    out = it->text;
    return true;
}

bool ItemReader::wholeItem(long long& out, std::string_view name, long long lo, long long hi) {
    const Item* it = nextItem();
    if (!it) return false;
    const auto v = parseWhole(it->text, lo, hi);
    if (!v) {
        // Tells a number that parseWhole refused from text that is no number at all, so the
        // message can give the range.
        if (parseDecimal(it->text))
            return fail(std::string(name) + " is " + it->text + ", outside " + std::to_string(lo) +
                        ".." + std::to_string(hi));
        return fail(std::string(name) + " \"" + it->text + "\" is not a number");
    }
    out = *v;
    return true;
}

bool ItemReader::single(float& out, std::string_view name, bool nonNegative) {
    const Item* it = nextItem();
    if (!it) return false;
    const auto v = parseDecimal(it->text);
    // Below 10^30 either way: at most 30 digits before the point.
    if (!v || std::fabs(*v) >= 1e30)
        return fail(std::string(name) + " \"" + it->text +
                    "\" is not a plain decimal number: write it in digits with at most one "
                    "decimal point and no exponent, such as " +
                    (nonNegative ? "5 or 0.5" : "1000 or -262.5") +
                    ", with at most 30 digits before the point");
    if (nonNegative && *v < 0) return fail(std::string(name) + " " + it->text + " is negative");
    out = static_cast<float>(*v);
    return true;
}

bool ItemReader::fail(const std::string& what) {
    if (!error_) error_ = FileError{file_, line_, what};
    return false;
}

}  // namespace korvo
