#include "strategy/strategyfile.h"

#include <vector>

namespace korvo {

const char* const kPlayingHeader = "=================playing strategy values ===================";
const char* const kDeviationHeader =
    "================= playing deviation moves ===================";

namespace {

constexpr int kCellsPerTable = (kLastRow - kFirstStoredRow + 1) * (kLastCol - kFirstCol + 1);

// Reads items one after another across commas and line ends, as the format
// allows, remembering the line of each for messages.
class ItemStream {
public:
    ItemStream(const std::vector<std::string>& lines, std::string file)
        : lines_(lines), file_(std::move(file)) {}

    // Skips the rest of the current line and the whole next line (a header).
    bool skipHeaderLine(std::optional<FileError>& err) {
        if (pos_ < items_.size()) {  // items left on a line: start a fresh one
            items_.clear();
            pos_ = 0;
        }
        if (next_ >= lines_.size()) {
            err = FileError{file_, static_cast<int>(next_ + 1),
                            "the file ends before this header line"};
            return false;
        }
        ++next_;
        return true;
    }

    bool nextItem(std::string& out, std::optional<FileError>& err) {
        while (pos_ >= items_.size()) {
            if (next_ >= lines_.size()) {
                err = FileError{file_, static_cast<int>(next_ + 1), "the file ends early"};
                return false;
            }
            std::string what;
            if (!splitItems(lines_[next_], items_, what)) {
                err = FileError{file_, static_cast<int>(next_ + 1), what};
                return false;
            }
            pos_ = 0;
            line_ = static_cast<int>(++next_);
        }
        out = items_[pos_++].text;
        return true;
    }

    // Whether every item of the last line read has been used.
    bool lineUsedUp() const { return pos_ >= items_.size(); }
    int line() const { return line_; }

private:
    const std::vector<std::string>& lines_;
    std::string file_;
    std::vector<Item> items_;
    size_t pos_ = 0;
    size_t next_ = 0;  // index of the next line to split
    int line_ = 0;
};

bool readTable(ItemStream& in, StrategyModel::Table& table, std::optional<FileError>& err) {
    for (int r = kFirstStoredRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (!in.nextItem(table[c][r], err)) return false;
    return true;
}

}  // namespace

StrategyReadResult readStrategyFile(const std::string& path, StrategyModel& model) {
    StrategyReadResult result;
    FileError openErr;
    const auto lines = readLines(path, openErr);
    if (!lines) {
        result.error = openErr;
        return result;
    }
    StrategyModel::Table play = model.playTable, dev = model.deviationTable;
    ItemStream in(*lines, path);
    if (!in.skipHeaderLine(result.error) || !readTable(in, play, result.error)) return result;
    if (!in.lineUsedUp()) {
        result.error =
            FileError{path, in.line(), "more than ten moves on a line of the playing table"};
        return result;
    }
    if (!in.skipHeaderLine(result.error) || !readTable(in, dev, result.error)) return result;
    if (!in.lineUsedUp()) {
        result.error =
            FileError{path, in.line(), "more than ten items on a line of the deviation table"};
        return result;
    }
    for (int r = kFirstRow; r < kFirstStoredRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c) {
            play[c][r] = "H";
            dev[c][r].clear();
        }
    // Cells without a move code are kept as read, but the player hears of it.
    int bad = 0;
    std::string first;
    for (int r = kFirstStoredRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (moveFromCode(play[c][r]) == Move::None && bad++ == 0)
                first = rowLabel(r) + " against " + columnLabel(c);
    if (bad > 0)
        result.warning =
            path + ": " + std::to_string(bad) + (bad == 1 ? " cell holds" : " cells hold") +
            " no move (H, S, D, P or R), first " + first + "; a seat stands on such a cell.";
    model.playTable = std::move(play);
    model.deviationTable = std::move(dev);
    return result;
}

std::string strategyFileText(const StrategyModel& model) {
    ItemWriter w;
    auto table = [&](const char* header, const StrategyModel::Table& t) {
        w.str(header).endLine();
        for (int r = kFirstStoredRow; r <= kLastRow; ++r) {
            for (int c = kFirstCol; c <= kLastCol; ++c) w.str(t[c][r]);
            w.endLine();
        }
    };
    table(kPlayingHeader, model.playTable);
    table(kDeviationHeader, model.deviationTable);
    return w.text();
}

std::optional<FileError> writeStrategyFile(const std::string& path, const StrategyModel& model) {
    // A cell holding a quote or a line break could not be read back.
    for (const auto* t : {&model.playTable, &model.deviationTable})
        for (int r = kFirstStoredRow; r <= kLastRow; ++r)
            for (int c = kFirstCol; c <= kLastCol; ++c)
                if ((*t)[c][r].find_first_of("\"\r\n") != std::string::npos)
                    return FileError{
                        path, 0,
                        "the cell " + rowLabel(r) + " against " + columnLabel(c) +
                            " holds a double quote or a line break and cannot be saved"};
    return writeFileAtomically(path, strategyFileText(model));
}

}  // namespace korvo
