// The "Generate Indices" dialog's rules apart from its controls: the seat
// whose count is used, which cells, the budget, the files a run reads and
// writes, the results table with its check boxes, and Apply, which writes
// the checked indices into the strategy as the deviation dialog would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/forms/settingsforms.h"
#include "core/forms/strategyeditor.h"
#include "core/settings/settings.h"
#include "core/simulator/indexgen.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

// Which cells a run generates.
enum class IndexCellChoice {
    Selection = 0,  // the block selected in the grid
    Insurance = 1,  // the insurance decision alone
    Valuable = 2,   // the generator's most valuable cells, and insurance
};
enum class IndexBudgetUnit { Hands = 0, Seconds = 1 };

// One row of the results table, as texts, with its check box.
struct IndexRow {
    IndexFinding finding;
    std::string cell;         // "16v10", "Insurance"
    std::string tableMove;    // "Hit"; "No" for insurance
    std::string alternative;  // "Stand"; "Insure"
    std::string index;        // ">= -4"; "none" without one
    std::string error;        // "± 0.6"; empty without an index
    std::string gainPast;     // "+5.2% ± 0.4% at -2"; "few hands at 26"; empty without an index
    std::string note;         // why there is no index, or why it cannot be applied
    bool checkable = false;   // an index the strategy can hold
    bool checked = false;
};

// What Apply wrote, and what the player should know about it.
struct IndexApplied {
    int deviations = 0;      // cells written
    int kept = 0;            // checked cells left as they were (not replaced)
    bool insurance = false;  // the seat's insurance strategy was set
    std::string message;     // for the window: what changed and what to mind
};

class IndexForm {
public:
    // `selection`: the cells of the block selected in the grid (may be empty);
    // the cells no hand of two cards is played in (hard 20 and 21) are left
    // out of it.
    IndexForm(const GameSettings& gs, StrategyModel& sm, int seat,
              std::vector<IndexCell> selection);

    // ---- Before a run -----------------------------------------------------
    int seat() const { return seat_; }
    void chooseSeat(int seat);  // 1..3; anything else is ignored
    // "Player 1: KO from -20" style: the count name and its initial running count.
    std::string seatText(int seat) const;

    const std::vector<IndexCell>& selection() const { return selection_; }
    // "16v10", "12v2 to 16v6 (25 cells)", or "no cells selected in the grid";
    // with the number of selected cells left out.
    std::string selectionText() const;

    IndexCellChoice cells() const { return cells_; }
    void chooseCells(IndexCellChoice choice) { cells_ = choice; }

    IndexBudgetUnit budgetUnit() const { return unit_; }
    // The text the budget box shows for the unit (the last one accepted).
    const std::string& budgetText() const { return budgetText_[static_cast<int>(unit_)]; }
    void chooseBudgetUnit(IndexBudgetUnit unit) { unit_ = unit; }

    // Run: checks the budget as typed and everything else before anything is
    // written. Gives the request, or why the run cannot start: the refused
    // budget (its box then shows the old text), a seat without count values,
    // no cells, or what the generator refuses under these rules.
    std::variant<IndexRequest, RefusedValue, std::string> plan(const std::string& typedBudget);

    // ---- After a run ------------------------------------------------------
    // Fills the rows from what the library tallied; checks the rows whose
    // error is within kCheckedIndexError and that gain past their index by
    // more than the gain's error (one alternative per cell: the one that
    // gains most two counts past its index).
    void showResults(const IndexTallies& tallies);
    // The same from findings already made, for `seat`'s count.
    void showFindings(const std::vector<IndexFinding>& findings, int seat);
    void clearResults();
    const std::vector<IndexRow>& rows() const { return rows_; }
    bool hasResults() const { return resultSeat_ != 0; }
    int resultSeat() const { return resultSeat_; }
    // "1,234,567 hands in 42 s" (and "stopped" when it was).
    const std::string& resultText() const { return resultText_; }
    // A row that cannot be applied stays unchecked. Checking a row unchecks
    // the other alternatives of its cell: a cell holds one deviation.
    void setChecked(size_t row, bool on);
    bool anyChecked() const;

    // The checked cells that already hold another deviation, as "16v10
    // (now S>=0)", and the insurance when the seat already insures at
    // another count. The window asks before they are replaced.
    std::vector<std::string> conflicts() const;
    // Writes every checked row: a cell's deviation text ("S>=-4") into the
    // deviation table, the insurance index into the result seat's insurance
    // strategy. With `replace` false, what conflicts() names stays as it is.
    IndexApplied apply(bool replace);

private:
    const GameSettings& gs_;
    StrategyModel& sm_;
    int seat_ = 1;
    std::vector<IndexCell> selection_;
    int leftOut_ = 0;  // selected cells no two-card hand is played in
    IndexCellChoice cells_ = IndexCellChoice::Valuable;
    IndexBudgetUnit unit_ = IndexBudgetUnit::Seconds;
    std::string budgetText_[2] = {"10,000,000", "60"};
    std::vector<IndexRow> rows_;
    int resultSeat_ = 0;
    std::string resultText_;
};

// Whether the fitted gain two counts past the index is above zero by more
// than its standard error: what a row needs to be checked by itself.
bool gainsPastIndex(const IndexFinding& f);

// The cells of a grid block (grid rows and columns 1-based, inclusive).
std::vector<IndexCell> cellsOfBlock(const GridBlock& block);

// Writes what SIMINDICES reads into the current folder: sim.rul and
// simtable.sim from `gs` and `sm` (never the player's bj.rul or strategy
// file) and simindex.sim from `request`, after deleting the tallies of any
// earlier run so that a failed run can never show them. The message for the
// user when something cannot be written.
std::optional<std::string> writeIndexInputs(const GameSettings& gs, const StrategyModel& sm,
                                            const IndexRequest& request);
// Reads simindexout.sim from the current folder: the tallies of `seat`'s
// run, or the message for the user when there are none or they are damaged.
std::variant<IndexTallies, std::string> readIndexResults(int seat);

}  // namespace korvo
