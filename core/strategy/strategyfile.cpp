/*
 * Reads, checks and writes the text form of a strategy's playing and deviation tables. Reading
 * fills copies and moves them into the model only once the whole text has been accepted. Writing
 * first looks for cells that could not be read back, then builds the full text in memory and hands
 * it over in one piece. Reader and writer walk the cells in the same order, row by row, so a
 * change to one must be matched in the other.
 */
#include "core/strategy/strategyfile.h"

namespace korvo {

// The size test also refuses a bare ".stg", which has nothing before the extension. The extension
// is compared in lower case, so "My.STG" passes.
bool isBareStrategyName(const std::string& name) {
    if (name.size() <= 4 || name.find_first_of("/\\:\"") != std::string::npos) return false;
    // The cast keeps bytes from 0x80 up from turning negative, where char is signed, and being
    // refused as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    if (name == "." || name == ".." || name.rfind("..", 0) == 0) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".stg";
}

const char* const kPlayingHeader = "=================playing strategy values ===================";
const char* const kDeviationHeader =
    "================= playing deviation moves ===================";

namespace {

// Tables are indexed column first but stored row by row. A failure leaves the table partly filled,
// so callers pass a copy.
bool readTable(ItemReader& in, StrategyModel::Table& table) {
    for (int r = kFirstStoredRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (!in.text(table[c][r])) return false;
    return true;
}

}  // namespace

StrategyReadResult readStrategy(ItemReader& in, StrategyModel& model) {
    StrategyReadResult result;
    StrategyModel::Table play = model.playTable, dev = model.deviationTable;
    // Items follow one another across commas and line ends; a header line is
    // passed over whole, and so is whatever its table's last line leaves.
    const bool read =
        in.skipLine() && readTable(in, play) &&
        (in.endOfLine() || in.fail("more than ten moves on a line of the playing table")) &&
        in.skipLine() && readTable(in, dev) &&
        (in.endOfLine() || in.fail("more than ten items on a line of the deviation table")) &&
        in.end();
    if (!read) {
        result.error = in.error();
        return result;
    }
    // These rows are not in the file, so they are filled here rather than keeping what the model
    // held before.
    for (int r = kFirstRow; r < kFirstStoredRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c) {
            play[c][r] = "H";
            dev[c][r].clear();
        }
    // Cells without a move code are kept as read, but the player hears of it.
    int bad = 0;
    std::string first;
    // bad goes up only for a cell without a move, and the first such cell supplies the label, for
    // example "16 against A".
    for (int r = kFirstStoredRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (moveFromCode(play[c][r]) == Move::None && bad++ == 0)
                first = rowLabel(r) + " against " + columnLabel(c);
    if (bad > 0)
        result.warning = in.fileName() + ": " + std::to_string(bad) +
                         (bad == 1 ? " cell holds" : " cells hold") +
                         " no move (H, S, D, P or R), first " + first +
                         "; a seat stands on such a cell.";
    // Nothing can fail from here on, so the two tables are replaced together or not at all.
    model.playTable = std::move(play);
    model.deviationTable = std::move(dev);
    return result;
}

StrategyReadResult readStrategyFile(const std::string& path, StrategyModel& model) {
    ItemReader in;
    in.open(path);
    return readStrategy(in, model);
}

// Rows below kFirstStoredRow are left out; readStrategy sets them again.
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

std::optional<std::string> strategyNotStorable(const StrategyModel& model) {
    // A cell holding a quote or a line break could not be read back.
    for (const auto* t : {&model.playTable, &model.deviationTable})
        for (int r = kFirstStoredRow; r <= kLastRow; ++r)
            for (int c = kFirstCol; c <= kLastCol; ++c)
                if (!storableText((*t)[c][r]))
                    return "the cell " + rowLabel(r) + " against " + columnLabel(c) +
                           " holds a double quote or a control character and cannot be saved";
    return std::nullopt;
}

// The check comes before any writing, so a table that cannot be stored leaves the file at the path
// as it was.
std::optional<FileError> writeStrategyFile(const std::string& path, const StrategyModel& model) {
    if (auto why = strategyNotStorable(model)) return FileError{printableName(path), 0, *why};
    return writeFileAtomically(path, strategyFileText(model));
}

}  // namespace korvo
