// The strategy editor's rules without its window: which seat and table it
// shows, the seat's boxes and how they are stored, the grid's selection and
// the move buttons, the deviation dialog's text, and Load, Save and Optimize.
//
// The grid shows table rows 5..39 and dealer cards 2..11: grid row k (1..35)
// is table row k + 4, grid column k (1..10) dealer card k + 1; row or column
// 0 is the fixed head row or column.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/forms/settingsforms.h"
#include "core/settings/settings.h"
#include "core/strategy/strategyfolder.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

constexpr int kGridRows = kLastRow - kFirstStoredRow + 1;  // 35
constexpr int kGridCols = kLastCol - kFirstCol + 1;        // 10
constexpr int tableRowOfGrid(int gridRow) {
    return gridRow + 4;
}
constexpr int tableColOfGrid(int gridCol) {
    return gridCol + 1;
}

extern const char* const kSelectCellWarning;  // "You must first select a play cell"
extern const char* const kOptimizeQuestion;   // "Create optimized strategy table?"

enum class EditorView { Basic = 0, Custom = 1 };

// What the boxes of one seat show, as texts.
struct SeatBoxes {
    std::string countName;                           // txtCstrategy
    std::array<std::string, 10> countValue{};        // Text1(0..9): cards 2..10, ace
    std::string initialRunningCount;                 // txtIRC
    std::string betName;                             // txtBstrategy
    bool insure = false;                             // optIns(1) "Insure when Count >="
    std::string insureAt;                            // txtIns
    std::array<std::string, kBetRows> countLimit{};  // txtCount(0..9)
    std::array<std::string, kBetRows> units{};       // txtUnit(0..9)

    bool operator==(const SeatBoxes&) const = default;
};

// A block of grid cells, rows and columns 1-based and inclusive.
// A cell of the playing table that Optimize changed, as [column][row].
struct CellChange {
    int row = 0, col = 0;
    std::string before, after;
    bool operator==(const CellChange&) const = default;
};

struct GridBlock {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool empty() const { return top < 1 || left < 1; }
    bool operator==(const GridBlock&) const = default;
};

class StrategyEditor {
public:
    StrategyEditor(GameSettings& gs, StrategyModel& sm, int& editorSeat);

    // Opening: a seat outside 1..3 becomes 1, the view "Basic", no current
    // cell and no selection; the seat's boxes are shown.
    void open();

    int seat() const { return seat_; }
    // "Player 1 Strategy    Strategy File: default.stg".
    std::string caption() const;
    // "Player 1 Playing Strategy".
    std::string playLabel() const;
    // The boxes of the seat as last shown (strategy_init).
    const SeatBoxes& shownBoxes() const { return shown_; }
    int countBet() const { return gs_.countBet[seat_]; }
    int customPlay() const { return gs_.customPlay[seat_]; }

    // strategy_mem_save: stores the boxes into the seat. A refused value
    // stores nothing; the window puts the old text back.
    std::optional<RefusedValue> storeBoxes(const SeatBoxes& boxes);
    // After a store that changed the seat's card values: a note naming what
    // the seat still has set for the old count (its bet rows, insurance
    // limit, the deviations it plays), once; "" otherwise.
    std::string takeCountChangeNote() { return std::exchange(countNote_, {}); }
    // optPlayer: stores the boxes of the seat shown, then shows `seat`. A
    // refused value keeps the old seat. The same seat again stores nothing.
    std::optional<RefusedValue> chooseSeat(int seat, const SeatBoxes& boxes);
    // The seat's boxes shown again from the model, after something other
    // than the boxes changed it (the index generator's Apply).
    void refreshSeat() { showSeat(); }
    // optBet: 1 count bet, 0 flat bet, stored at once.
    void chooseBet(int index);
    // optPstrat: "Custom" or "Basic", stored at once.
    void choosePlayStrategy(bool custom);
    // txtIRC losing the focus: its number becomes the initial running count.
    std::optional<RefusedValue> storeInitialCount(const std::string& text);

    // Beside txtIRC: "A full shoe of 6 decks counts to +4", from the boxes
    // as typed; empty while a count value or the start is not a number.
    std::string fullShoeText(const SeatBoxes& boxes) const;

    // The grid.
    EditorView view() const { return view_; }
    void setView(EditorView view) { view_ = view; }
    // The move buttons' frame works only on the playing table.
    bool movesEnabled() const { return view_ == EditorView::Basic; }
    // The text of a grid cell (1..35, 1..10) in the table of the view.
    std::string cellText(int gridRow, int gridCol) const;
    // In the Basic view, the deviation a play cell has ("S>=2"), shown as a
    // mark on the cell; "" when it has none or the Custom view is showing.
    std::string deviationMark(int gridRow, int gridCol) const;
    // The grid's current cell; 0 for the fixed row or column.
    void setCurrentCell(int gridRow, int gridCol);
    bool hasCurrentCell() const { return currentRow_ >= 1 && currentCol_ >= 1; }
    int currentRow() const { return currentRow_; }
    int currentCol() const { return currentCol_; }
    // The selected block, from any two opposite corners, in any order.
    void select(int rowA, int colA, int rowB, int colB);
    void clearSelection() { block_ = {}; }
    const GridBlock& selection() const { return block_; }

    // change_strategy: every cell of the selection, in the table of the view.
    void changeStrategy(const std::string& text);
    // A move button ("Basic" only): the code into every selected cell, or the
    // warning when no play cell is selected.
    std::optional<std::string> moveButton(Move move);
    // Deviate, before the dialog: the warning when there is no current play
    // cell; otherwise the view becomes "Custom".
    std::optional<std::string> startDeviate();
    // Deviate, after the dialog: the text into the selected cells.
    void finishDeviate(const std::string& text);

    // Save, after the dialog gave `name` (already checked by
    // strategySaveName): the settings and the strategy file are written under
    // that name. Returns the failure to report, if any; when the settings
    // file could not be written the old name stays.
    std::optional<std::string> save(const std::string& name);
    // Load: `model` holds the tables read from the file called `name` in
    // the data folder. Both tables and the file name change; seat values not.
    void loaded(const std::string& name, const StrategyModel& model);
    // Optimize, once the question was answered Yes: the tables of the
    // shipped default.stg at `shippedDefault`, adjusted to the house rules.
    // A file that cannot be read changes nothing; its message is returned.
    std::optional<std::string> optimize(const std::string& shippedDefault);
    // The playing table cells the last Optimize changed, by row then dealer
    // card; a cell the player has set since, or a Load, drops out.
    const std::vector<CellChange>& optimizedCells() const { return optimized_; }
    bool optimizedCell(int gridRow, int gridCol) const;
    // What the last Optimize changed: "12 cells changed: ..." with the cells
    // by row, or that nothing changed. Empty before any Optimize.
    const std::string& optimizeSummary() const { return summary_; }

private:
    void showSeat();  // strategy_init's values
    std::string countChangeNote(int p) const;

    GameSettings& gs_;
    StrategyModel& sm_;
    int& editorSeat_;
    int seat_ = 1;
    SeatBoxes shown_;
    EditorView view_ = EditorView::Basic;
    int currentRow_ = 0, currentCol_ = 0;
    GridBlock block_;
    std::vector<CellChange> optimized_;
    std::string summary_;
    std::string countNote_;
};

// ---- The deviation dialog -------------------------------------------------------

struct DeviationForm {
    bool none = true;         // "No deviation"
    Move move = Move::Stand;  // one of the five codes
    bool atOrAbove = true;    // ">=" or "<="
    std::string limit = "0";  // a whole number

    bool operator==(const DeviationForm&) const = default;
};
// What the dialog shows for a cell's deviation text.
DeviationForm deviationFormFor(const std::string& cellText);
// The deviation text ("S>=2", "H<=-1", or "" for none) into `text`, or the
// limit refused (the dialog then shows `opened`'s limit again).
std::optional<RefusedValue> deviationText(const DeviationForm& shown, const DeviationForm& opened,
                                          std::string& text);

}  // namespace korvo
