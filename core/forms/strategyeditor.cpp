/*
 * Turns typed boxes, grid selections and button presses into changes to a settings object and a
 * strategy model that the editor only references, so each accepted edit is at once visible to
 * their owner. The texts last shown for the seat are the baseline: a box is parsed only if it
 * differs from them, and its number then goes into the model. Grid edits take a second path,
 * through the selected block into whichever of the two tables the view names. Optimize rewrites
 * both tables and leaves a list of changed cells, which later grid edits shrink and a load clears.
 */
#include "core/forms/strategyeditor.h"

#include <algorithm>
#include <limits>

#include "core/formats/itemform.h"
#include "core/strategy/countfit.h"
#include "core/strategy/optimize.h"

namespace korvo {

const char* const kSelectCellWarning = "You must first select a play cell";
const char* const kOptimizeQuestion = "Create optimized strategy table?";

namespace {

constexpr long kMin16 = std::numeric_limits<int16_t>::min();
constexpr long kMax16 = std::numeric_limits<int16_t>::max();

// Indexed by card minus 2, so entry 0 is card 2 and entry 9 is the ace, which the model stores as
// card 11.
const char* const kCardNames[10] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "Ace"};

// Checks one whole-number box of the editor whose text changed.
template <class T>
void wholeBox(const std::string& shown, const std::string& old, T& out, long lo, long hi,
              const std::string& box, const std::string& caption, const std::string& where,
              std::optional<RefusedValue>& refused) {
    // The first refusal sticks: later calls sharing the same `refused` do nothing, so a caller can
    // run through all its boxes and test once at the end. Unchanged text is not parsed either, and
    // `out` keeps the value it came with.
    if (refused || shown == old) return;
    if (const auto v = typedWhole(shown, lo, hi)) {
        // The cast keeps the number intact only if lo and hi both fit in T, so a caller must not
        // pass a wider range than its field holds.
        out = static_cast<T>(*v);
        return;
    }
    refused = refusedValue(
        box, caption, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
        shown, old, where);
}

void nameBox(const std::string& shown, const std::string& old, std::string& out,
             const std::string& box, const std::string& caption,
             std::optional<RefusedValue>& refused) {
    // A name that already holds a double quote passes as long as it is left unchanged; only an
    // edited name is tested.
    if (refused || shown == old) return;
    if (shown.find('"') != std::string::npos) {
        refused = refusedValue(box, caption, "any text without a double quote", shown, old);
        return;
    }
    out = shown;
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "12 cells changed:" and a line for each row and change, such as
// "A7 against 2, 3, 4, 5, 6: S (was D)".
std::string changeSummary(const std::vector<CellChange>& cells, int deviations) {
    std::string out;
    if (cells.empty()) {
        out = "No cells changed: the chart already fits the house rules.";
    } else {
        out = plural(static_cast<int>(cells.size()), "cell", "cells") + " changed:";
        // Groups neighbouring entries with the same row, old text and new text into one line. This
        // relies on the list being sorted by row and then column, as optimize builds it. If a row
        // changes H to S against 2 and 3 but D to S against 4, it gets two lines. The inner loop
        // always accepts entry i itself, so j moves on and the outer loop ends.
        for (size_t i = 0; i < cells.size();) {
            size_t j = i;
            std::string against;
            while (j < cells.size() && cells[j].row == cells[i].row &&
                   cells[j].before == cells[i].before && cells[j].after == cells[i].after) {
                against += (j == i ? "" : ", ") + columnLabel(cells[j].col);
                ++j;
            }
            out += "\n" + rowLabel(cells[i].row) + " against " + against + ": " + cells[i].after +
                   " (was " + (cells[i].before.empty() ? "empty" : cells[i].before) + ")";
            i = j;
        }
    }
    if (deviations > 0)
        out +=
            "\nThe Custom table is the shipped one again: " + plural(deviations, "cell", "cells") +
            " changed there.";
    return out;
}

}  // namespace

StrategyEditor::StrategyEditor(GameSettings& gs, StrategyModel& sm, int& editorSeat)
    : gs_(gs), sm_(sm), editorSeat_(editorSeat) {}

void StrategyEditor::open() {
    // The caller's own variable is corrected too, not just the copy in seat_, because both are
    // used as array indexes or remembered for the next opening.
    if (editorSeat_ < 1 || editorSeat_ > kSeats) editorSeat_ = 1;
    seat_ = editorSeat_;
    view_ = EditorView::Basic;
    currentRow_ = currentCol_ = 0;
    block_ = {};
    showSeat();
}

std::string StrategyEditor::caption() const {
    return "Player " + std::to_string(seat_) + " Strategy" +
           "    Strategy File: " + gs_.strategyFile;
}

std::string StrategyEditor::playLabel() const {
    return "Player " + std::to_string(seat_) + " Playing Strategy";
}

// Replaces the baseline that storeBoxes and storeInitialCount compare against, so typed text not
// stored before this call is lost to the editor. The boxes count from 0 while the model's cards
// run from 2 and its bet rows from 1, hence the c - 2 and i - 1.
void StrategyEditor::showSeat() {
    const int p = seat_;
    SeatBoxes b;
    b.countName = sm_.countName[p];
    for (int c = 2; c <= 11; ++c) b.countValue[c - 2] = std::to_string(sm_.countValue[c][p]);
    b.initialRunningCount = std::to_string(sm_.initialRunningCount[p]);
    b.betName = sm_.betName[p];
    b.insure = sm_.insureByCount[p] != 0;
    b.insureAt = std::to_string(sm_.insureAtCount[p]);
    for (int i = 1; i <= kBetRows; ++i) {
        b.countLimit[i - 1] = std::to_string(sm_.betCountLimit[i][p]);
        b.units[i - 1] = std::to_string(sm_.betUnits[i][p]);
    }
    shown_ = std::move(b);
}

std::optional<RefusedValue> StrategyEditor::storeBoxes(const SeatBoxes& boxes) {
    const int p = seat_;
    StrategyModel s = sm_;  // every box is checked before anything is stored
    std::optional<RefusedValue> refused;
    nameBox(boxes.countName, shown_.countName, s.countName[p], "txtCstrategy",
            "Counting Strategy Name", refused);
    for (int c = 2; c <= 11; ++c)
        wholeBox(boxes.countValue[c - 2], shown_.countValue[c - 2], s.countValue[c][p], kMin16,
                 kMax16, "Text1" + std::to_string(c - 2), "Count Value",
                 std::string(" of card ") + kCardNames[c - 2], refused);
    wholeBox(boxes.initialRunningCount, shown_.initialRunningCount, s.initialRunningCount[p],
             kMin16, kMax16, "txtIRC", "Initial Running Count", {}, refused);
    nameBox(boxes.betName, shown_.betName, s.betName[p], "txtBstrategy", "Betting Strategy Name",
            refused);
    if (boxes.insure)
        wholeBox(boxes.insureAt, shown_.insureAt, s.insureAtCount[p], kMin16, kMax16, "txtIns",
                 "Insure when Count >=", {}, refused);
    for (int i = 1; i <= kBetRows; ++i) {
        const std::string row = " of bet row " + std::to_string(i);
        wholeBox(boxes.countLimit[i - 1], shown_.countLimit[i - 1], s.betCountLimit[i][p], kMin16,
                 kMax16, "txtCount" + std::to_string(i - 1), "Count", row, refused);
        wholeBox(boxes.units[i - 1], shown_.units[i - 1], s.betUnits[i][p], 1, kMax16,
                 "txtUnit" + std::to_string(i - 1), "Units", row, refused);
    }
    // Up to here only the copy `s` has been written, so returning now leaves the model, the
    // baseline and the pending note as they were.
    if (refused) return refused;
    s.insureByCount[p] = boxes.insure ? 1 : 0;
    bool recounted = false;
    // The comparison needs the old values, so it must run before `s` is moved into the model. It
    // looks at stored numbers, not texts, so typing a number that is already stored raises no
    // note.
    for (int c = 2; c <= 11; ++c)
        recounted = recounted || s.countValue[c][p] != sm_.countValue[c][p];
    sm_ = std::move(s);
    shown_ = boxes;
    // Called after the move because the note reads the seat's insurance choice from the model,
    // which must be the newly stored one.
    if (recounted) countNote_ = countChangeNote(p);
    return std::nullopt;
}

std::string StrategyEditor::countChangeNote(int p) const {
    std::vector<std::string> kept;
    if (gs_.countBet[p]) kept.push_back("bet rows");
    if (sm_.insureByCount[p]) kept.push_back("insurance limit");
    bool deviates = false;
    // The deviation table is shared by all seats, so its entries matter to this seat only when it
    // plays the custom table. One active deviation anywhere in the table is enough.
    if (gs_.customPlay[p])
        for (int c = kFirstCol; c <= kLastCol; ++c)
            for (int r = kFirstStoredRow; r <= kLastRow; ++r)
                deviates = deviates || parseDeviation(sm_.deviationTable[c][r]).active;
    if (deviates) kept.push_back("playing deviations");
    if (kept.empty()) return {};
    std::string list = kept[0];
    // Joins with commas and a final "and": three entries give "bet rows, insurance limit and
    // playing deviations", two give "bet rows and insurance limit".
    for (size_t i = 1; i < kept.size(); ++i)
        list += (i + 1 == kept.size() ? " and " : ", ") + kept[i];
    return "Player " + std::to_string(p) + "'s card values have changed, but its " + list +
           " were set for the old count. Check them: the simulator's best ramp and Generate "
           "Indices can find new ones for this count.";
}

std::optional<RefusedValue> StrategyEditor::chooseSeat(int seat, const SeatBoxes& boxes) {
    if (seat < 1 || seat > kSeats || seat == seat_) return std::nullopt;
    // Must come before seat_ changes, since storeBoxes writes to the seat in seat_; the other
    // order would put the old seat's numbers into the new one.
    if (auto refused = storeBoxes(boxes)) return refused;
    seat_ = editorSeat_ = seat;
    showSeat();
    return std::nullopt;
}

void StrategyEditor::chooseBet(int index) {
    // Any index other than 1 means a flat bet.
    gs_.countBet[seat_] = index == 1 ? 1 : 0;
}

void StrategyEditor::choosePlayStrategy(bool custom) {
    gs_.customPlay[seat_] = custom ? 1 : 0;
}

std::optional<RefusedValue> StrategyEditor::storeInitialCount(const std::string& text) {
    std::optional<RefusedValue> refused;
    // Starts from the stored count because wholeBox leaves it untouched when the text has not
    // changed, and it is written back below either way.
    int16_t value = sm_.initialRunningCount[seat_];
    wholeBox(text, shown_.initialRunningCount, value, kMin16, kMax16, "txtIRC",
             "Initial Running Count", {}, refused);
    if (refused) return refused;
    sm_.initialRunningCount[seat_] = value;
    // Moves the baseline for this one box, so a later storeBoxes sees it as unchanged while edits
    // in the other boxes are still pending.
    shown_.initialRunningCount = text;
    return std::nullopt;
}

std::string StrategyEditor::fullShoeText(const SeatBoxes& boxes) const {
    // A scratch model receives the typed numbers for this seat, so the text can follow the typing
    // without storing anything in the real model.
    StrategyModel typed;
    for (int c = 2; c <= 11; ++c) {
        const auto v = typedWhole(boxes.countValue[c - 2], kMin16, kMax16);
        if (!v) return {};
        typed.countValue[c][seat_] = static_cast<int16_t>(*v);
    }
    const auto start = typedWhole(boxes.initialRunningCount, kMin16, kMax16);
    if (!start) return {};
    typed.initialRunningCount[seat_] = static_cast<int16_t>(*start);
    const int decks = gs_.decks;
    return "A full shoe of " + std::to_string(decks) + (decks == 1 ? " deck" : " decks") +
           " counts to " + signedCount(fullShoeCount(typed, seat_, decks));
}

std::string StrategyEditor::cellText(int gridRow, int gridCol) const {
    if (gridRow < 1 || gridRow > kGridRows || gridCol < 1 || gridCol > kGridCols) return {};
    const auto& table = view_ == EditorView::Basic ? sm_.playTable : sm_.deviationTable;
    // Tables are indexed by column first, then row: grid row 1, column 1 reads [2][5].
    return table[tableColOfGrid(gridCol)][tableRowOfGrid(gridRow)];
}

std::string StrategyEditor::deviationMark(int gridRow, int gridCol) const {
    if (view_ != EditorView::Basic) return {};
    if (gridRow < 1 || gridRow > kGridRows || gridCol < 1 || gridCol > kGridCols) return {};
    const std::string& text = sm_.deviationTable[tableColOfGrid(gridCol)][tableRowOfGrid(gridRow)];
    // The table's own text is returned, not a rebuilt one, and only if it parses as an active
    // deviation.
    return parseDeviation(text).active ? text : std::string();
}

void StrategyEditor::setCurrentCell(int gridRow, int gridCol) {
    const bool inside =
        gridRow >= 1 && gridRow <= kGridRows && gridCol >= 1 && gridCol <= kGridCols;
    // A position outside the grid clears both coordinates, so the current cell is either wholly
    // valid or absent.
    currentRow_ = inside ? gridRow : 0;
    currentCol_ = inside ? gridCol : 0;
}

void StrategyEditor::select(int rowA, int colA, int rowB, int colB) {
    GridBlock b{std::min(rowA, rowB), std::min(colA, colB), std::max(rowA, rowB),
                std::max(colA, colB)};
    // Clamping follows the sorting of the corners. A drag from head row 0 to row 3 becomes rows 1
    // to 3, while one wholly inside the head row gives top 1 and bottom 0, which the last line
    // turns into the empty block.
    b.top = std::max(b.top, 1);
    b.left = std::max(b.left, 1);
    b.bottom = std::min(b.bottom, kGridRows);
    b.right = std::min(b.right, kGridCols);
    block_ = b.top <= b.bottom && b.left <= b.right ? b : GridBlock{};
}

// Head cells need no check of their own: grid row 0 maps to table row 4 and column 0 to dealer
// card 1, and optimize records neither.
bool StrategyEditor::optimizedCell(int gridRow, int gridCol) const {
    const int row = tableRowOfGrid(gridRow), col = tableColOfGrid(gridCol);
    return std::any_of(optimized_.begin(), optimized_.end(),
                       [&](const CellChange& c) { return c.row == row && c.col == col; });
}

void StrategyEditor::changeStrategy(const std::string& text) {
    auto& table = view_ == EditorView::Basic ? sm_.playTable : sm_.deviationTable;
    if (block_.empty()) return;
    // The list describes the playing table only, so edits to deviations leave it alone. A cell
    // drops out even if the text written equals what Optimize put there.
    if (view_ == EditorView::Basic)
        std::erase_if(optimized_, [&](const CellChange& c) {
            // Undoes tableRowOfGrid and tableColOfGrid, so these offsets must change together with
            // those functions.
            const int r = c.row - 4, g = c.col - 1;
            return r >= block_.top && r <= block_.bottom && g >= block_.left && g <= block_.right;
        });
    for (int r = block_.top; r <= block_.bottom; ++r)
        for (int c = block_.left; c <= block_.right; ++c)
            table[tableColOfGrid(c)][tableRowOfGrid(r)] = text;
}

std::optional<std::string> StrategyEditor::moveButton(Move move) {
    // With the deviation table showing, a press is ignored silently, before the selection is
    // looked at, so no warning appears.
    if (!movesEnabled() || move == Move::None) return std::nullopt;
    if (block_.empty()) return std::string(kSelectCellWarning);
    // The enumerator's value is the character stored in the table, so the cast gives the cell text
    // directly.
    changeStrategy(std::string(1, static_cast<char>(move)));
    return std::nullopt;
}

std::optional<std::string> StrategyEditor::startDeviate() {
    if (!hasCurrentCell()) return std::string(kSelectCellWarning);
    // The switch has to happen before finishDeviate, which writes through changeStrategy into the
    // table of the view; in the Basic view the deviation text would land in the playing table.
    view_ = EditorView::Custom;
    return std::nullopt;
}

void StrategyEditor::finishDeviate(const std::string& text) {
    // The current cell counts as the block when nothing else is selected.
    if (block_.empty() && hasCurrentCell())
        block_ = GridBlock{currentRow_, currentCol_, currentRow_, currentCol_};
    changeStrategy(text);
}

std::optional<std::string> StrategyEditor::save(const std::string& name) {
    const std::string old = gs_.strategyFile;
    // saveSettings takes no name of its own, so the new one has to be in the settings before the
    // call.
    gs_.strategyFile = name;
    if (const auto err = saveSettings(gs_, sm_)) {
        // The settings file is replaced last, so after any failure it still
        // names the old file.
        gs_.strategyFile = old;
        return "The strategy could not be saved.\n\n" + err->message();
    }
    return std::nullopt;
}

void StrategyEditor::loaded(const std::string& name, const StrategyModel& model) {
    // The recorded changes describe the playing table that is about to be replaced, so the marks
    // and the summary go with it.
    optimized_.clear();
    summary_.clear();
    sm_.playTable = model.playTable;
    sm_.deviationTable = model.deviationTable;
    gs_.strategyFile = name;
    showSeat();
}

std::optional<std::string> StrategyEditor::optimize(const std::string& shippedDefault) {
    // The new tables are built in a copy, so a failed read leaves the model, the change list and
    // the old summary untouched.
    StrategyModel fresh = sm_;
    if (const auto err = optimizedTables(shippedDefault, houseRules(gs_), fresh))
        return "The basic strategy that comes with the program cannot be read, so nothing was "
               "changed.\n\n" +
               err->message();
    optimized_.clear();
    // Rows form the outer loop because changeSummary merges only neighbouring entries of one row.
    // The comparison must also finish before the tables are moved below, while both versions still
    // exist.
    for (int r = kFirstStoredRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (sm_.playTable[c][r] != fresh.playTable[c][r])
                optimized_.push_back({r, c, sm_.playTable[c][r], fresh.playTable[c][r]});
    int deviations = 0;
    // Deviation differences are only counted, since the summary reports their number and not their
    // cells.
    for (int r = kFirstStoredRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (sm_.deviationTable[c][r] != fresh.deviationTable[c][r]) ++deviations;
    summary_ = changeSummary(optimized_, deviations);
    // Only the two tables are taken from the copy; its seat values are dropped.
    sm_.playTable = std::move(fresh.playTable);
    sm_.deviationTable = std::move(fresh.deviationTable);
    return std::nullopt;
}

// ---- The deviation dialog -----------------------------------------------------------

DeviationForm deviationFormFor(const std::string& cellText) {
    DeviationForm f;
    const Deviation d = parseDeviation(cellText);
    // An inactive deviation or one without a move leaves the form at its defaults: "No deviation",
    // with Stand, ">=" and 0 ready should the player turn it on.
    if (!d.active || d.move == Move::None) return f;
    f.none = false;
    f.move = d.move;
    f.atOrAbove = d.atOrAbove;
    f.limit = std::to_string(d.limit);
    return f;
}

std::optional<RefusedValue> deviationText(const DeviationForm& shown, const DeviationForm& opened,
                                          std::string& text) {
    if (shown.none) {
        text.clear();
        return std::nullopt;
    }
    const auto limit = typedWhole(shown.limit, kMin16, kMax16);
    if (!limit)
        return refusedValue("txtLimit", "Count", "a whole number from -32768 to 32767", shown.limit,
                            opened.limit);
    // The limit is written from the parsed number rather than the typed text, so the cell holds
    // its plain form. On a refusal above, `text` keeps its earlier content.
    text = std::string(1, static_cast<char>(shown.move)) + (shown.atOrAbove ? ">=" : "<=") +
           std::to_string(*limit);
    return std::nullopt;
}

}  // namespace korvo
