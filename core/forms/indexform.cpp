/*
 * Carries an index generation from the choices in a window to changes in the strategy. plan turns
 * the chosen seat, cells and budget into a request; writeIndexInputs puts it and the current
 * settings into files for the generator, and readIndexResults reads back the tallies. showResults
 * turns those into rows, setChecked adjusts which are ticked, conflicts lists what stands in the
 * way, and apply writes the ticked rows into the strategy model. Results belong to resultSeat_,
 * which may differ from seat_ once another seat is chosen.
 */
#include "core/forms/indexform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "core/formats/fileio.h"
#include "core/formats/statformats.h"
#include "core/settings/settings.h"
#include "core/simulator/simsession.h"
#include "core/strategy/movecolours.h"
#include "core/strategy/strategyfile.h"

namespace korvo {

namespace {

// A tallies file holds 61 counts per alternative per cell: a whole grid of
// three alternatives stays far below this.
constexpr size_t kMaxTalliesBytes = 32u * 1024 * 1024;

// A gain past the index measured less surely than this (in bets) is not shown.
constexpr double kMaxShownGainError = 0.02;

// What the budget box takes: the generator's bounds, seconds from one.
constexpr int64_t kBudgetMinSeconds = 1;
constexpr auto kBudgetMaxSeconds = static_cast<int64_t>(kMaxIndexSeconds);

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Digits with "," allowed between them ("10,000,000"), blanks around; within
// [lo, hi].
std::optional<int64_t> typedCount(std::string_view text, int64_t lo, int64_t hi) {
    text = trimmed(text);
    std::string digits;
    // A comma must stand between two digits, but group lengths are not checked: "1,0" reads as 10,
    // while ",10" and "1,,0" are refused.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == ',' && i > 0 && i + 1 < text.size() && text[i - 1] >= '0' &&
                   text[i - 1] <= '9' && text[i + 1] >= '0' && text[i + 1] <= '9') {
            continue;
        } else {
            return std::nullopt;
        }
    }
    // Eighteen digits fit in an int64_t, so from_chars cannot overflow and its result needs no
    // check. Leading zeros count towards the limit.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    int64_t v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// "+5.2%", "-0.4%", "0.0%".
std::string signedPercent(double ratio) {
    const std::string p = percentOneDecimal(ratio);
    // The sign goes by the rounded text, so a gain of 0.0004 shows as 0.0% without a plus.
    return p.front() == '-' || p == "0.0%" ? p : "+" + p;
}

std::string oneDecimal(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

std::string playerName(int seat) {
    return "player " + std::to_string(seat);
}

bool countsAlike(const StrategyModel& sm, int a, int b) {
    for (int c = 2; c <= 11; ++c)
        if (sm.countValue[c][a] != sm.countValue[c][b]) return false;
    return sm.initialRunningCount[a] == sm.initialRunningCount[b];
}

bool hasCountValues(const StrategyModel& sm, int seat) {
    for (int c = 2; c <= 11; ++c)
        if (sm.countValue[c][seat] != 0) return true;
    return false;
}

}  // namespace

// Asks that the gain two counts past the index exceeds its own error; without a measurement there
// the answer is no. A gain of 0.010 with an error of 0.012 fails.
bool gainsPastIndex(const IndexFinding& f) {
    const auto past = f.gainPast(2);
    return past && past->gain - past->se > 0;
}

namespace {

// Only a row that gets past both early returns is marked checkable, which setChecked and
// showFindings require.
IndexRow rowFor(const IndexFinding& f) {
    IndexRow r;
    r.finding = f;
    r.cell = f.insurance ? "Insurance" : cellLabel(f.cell);
    r.tableMove = f.insurance ? "No" : std::string(moveName(f.tableMove));
    r.alternative = f.insurance ? "Insure" : std::string(moveName(f.move));
    if (!f.index) {
        r.index = "none";
        r.note = f.reason.empty() ? "No index" : f.reason;
        return r;
    }
    r.index = std::string(f.atOrAbove ? ">= " : "<= ") + std::to_string(*f.index);
    r.error = "\xC2\xB1 " + oneDecimal(f.se);
    // A gain measured too loosely to say what the deviation gains there says so.
    if (const auto past = f.gainPast(2))
        r.gainPast = past->se > kMaxShownGainError
                         ? "few hands at " + std::to_string(past->count)
                         : signedPercent(past->gain) + " \xC2\xB1 " + percentOneDecimal(past->se) +
                               " at " + std::to_string(past->count);
    // apply stores a single lower bound in insureAtCount, which cannot express insuring at or
    // below a count.
    if (f.insurance && !f.atOrAbove) {
        r.note = "The insurance strategy insures only at or above a count";
        return r;
    }
    // Such a row may be ticked by hand. The notes below name the two reasons for which
    // showFindings does not tick it by itself, so the tests in both places must match.
    r.checkable = true;
    if (f.se > kCheckedIndexError)
        r.note = "Error wider than 1 count: check it to apply it";
    else if (!gainsPastIndex(f))
        r.note = "Gains no more than its error 2 counts past the index: check it to apply it";
    return r;
}

// The gain two counts past the index; rows without one come last.
double pastGain(const IndexRow& r) {
    // The fallback lies far below a gain measured in bets, so a row without a measurement does not
    // displace one that has it.
    const auto past = r.finding.gainPast(2);
    return past ? past->gain : -1e9;
}

}  // namespace

IndexForm::IndexForm(const GameSettings& gs, StrategyModel& sm, int seat,
                     std::vector<IndexCell> selection)
    : gs_(gs),
      sm_(sm),
      seat_(seat >= 1 && seat <= kSeats ? seat : 1),
      selection_(std::move(selection)) {
    const auto cannot = std::remove_if(selection_.begin(), selection_.end(),
                                       [](IndexCell c) { return !cellCanOccur(c); });
    // Counted before the erase, which invalidates cannot.
    leftOut_ = static_cast<int>(selection_.end() - cannot);
    selection_.erase(cannot, selection_.end());
    // Decided after the removal: a selection made up only of cells that cannot occur falls back to
    // the valuable ones.
    cells_ = selection_.empty() ? IndexCellChoice::Valuable : IndexCellChoice::Selection;
}

void IndexForm::chooseSeat(int seat) {
    if (seat >= 1 && seat <= kSeats) seat_ = seat;
}

std::string IndexForm::seatText(int seat) const {
    if (seat < 1 || seat > kSeats) return {};
    std::string out = "Player " + std::to_string(seat) + ": ";
    if (!hasCountValues(sm_, seat)) {
        out += "no count values";
    } else {
        out += sm_.countName[seat].empty() ? std::string("(unnamed count)")
                                           : "\"" + sm_.countName[seat] + "\"";
        out += ", initial running count " + std::to_string(sm_.initialRunningCount[seat]);
    }
    if (gs_.seatType[seat] == kSeatNone) out += " (not in play)";
    return out;
}

std::string IndexForm::selectionText() const {
    // Built first because each outcome needs it: no cell left, one cell or several. A block of 6
    // with 2 impossible cells names the first and last remaining cell, then "4 cells" and the 2
    // left out.
    const std::string leftOut = leftOut_ == 0 ? std::string()
                                              : std::to_string(leftOut_) +
                                                    (leftOut_ == 1 ? " cell" : " cells") +
                                                    " no two-card hand is played in left out";
    if (selection_.empty())
        return leftOut_ == 0 ? "no cells selected in the grid" : "none: " + leftOut;
    std::string out = cellLabel(selection_.front());
    if (selection_.size() > 1)
        out += " to " + cellLabel(selection_.back()) + " (" + std::to_string(selection_.size()) +
               " cells" + (leftOut.empty() ? "" : "; " + leftOut) + ")";
    else if (!leftOut.empty())
        out += " (" + leftOut + ")";
    return out;
}

// Returns a request, a refused budget or a reason in words. The budget is judged first, so a
// mistyped number is reported before any other obstacle; refuseIndexRequest comes last because it
// judges the finished request.
std::variant<IndexRequest, RefusedValue, std::string> IndexForm::plan(
    const std::string& typedBudget) {
    const bool hands = unit_ == IndexBudgetUnit::Hands;
    const int64_t lo = hands ? kMinIndexHands : kBudgetMinSeconds;
    const int64_t hi = hands ? kMaxIndexHands : kBudgetMaxSeconds;
    // Each unit has its own remembered text, so switching between hands and seconds does not mix
    // them.
    std::string& kept = budgetText_[static_cast<int>(unit_)];
    const auto budget = typedCount(typedBudget, lo, hi);
    if (!budget)
        return refusedValue("txtBudget", "Budget",
                            std::string("a whole number of ") + (hands ? "hands" : "seconds") +
                                " from " + groupedNumber(static_cast<double>(lo)) + " to " +
                                groupedNumber(static_cast<double>(hi)),
                            typedBudget, kept);
    // Stored as soon as the budget is accepted, even if a later check refuses the request. A
    // refused budget leaves the older text in place.
    kept = std::string(trimmed(typedBudget));

    if (!hasCountValues(sm_, seat_))
        return "Player " + std::to_string(seat_) +
               " has no count values, so there is no running count to find indices for. Give "
               "the cards their count values on the Counting Strategy tab first.";
    IndexRequest request;
    request.seat = seat_;
    switch (cells_) {
        case IndexCellChoice::Selection:
            if (selection_.empty())
                return std::string(
                    "No cells are selected. Select a block of the playing grid first, or choose "
                    "the insurance decision or the most valuable cells.");
            request.cells = selection_;
            break;
        case IndexCellChoice::Insurance:
            request.insurance = true;
            break;
        case IndexCellChoice::Valuable:
            request.valuable = true;
            request.insurance = gs_.insuranceOffered;  // where the table offers it
            break;
    }
    if (hands)
        request.hands = *budget;
    else
        request.seconds = static_cast<double>(*budget);
    if (std::string why = refuseIndexRequest(gs_, sm_, request, "Player"); !why.empty()) return why;
    return request;
}

void IndexForm::clearResults() {
    rows_.clear();
    resultSeat_ = 0;
    resultText_.clear();
}

void IndexForm::showResults(const IndexTallies& tallies) {
    // Comes first because it clears resultText_ and sets resultSeat_, which the text below uses.
    showFindings(findIndices(tallies), tallies.seat);
    // Under ten seconds a decimal is kept: 4.26 shows as 4.3, but 73.6 as 74.
    resultText_ = groupedNumber(static_cast<double>(tallies.hands)) + " hands in " +
                  (tallies.seconds < 10 ? oneDecimal(tallies.seconds)
                                        : groupedNumber(std::nearbyint(tallies.seconds))) +
                  " s for " + playerName(resultSeat_) + "'s count";
    if (tallies.stopped) resultText_ += ", stopped before the budget was spent";
}

void IndexForm::showFindings(const std::vector<IndexFinding>& findings, int seat) {
    clearResults();
    for (const IndexFinding& f : findings) rows_.push_back(rowFor(f));
    resultSeat_ = seat >= 1 && seat <= kSeats ? seat : seat_;
    // One checked alternative per cell: of those within a count that surely
    // gain past their index, the one that gains most two counts past it.
    std::map<std::pair<int, int>, size_t> best;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const IndexRow& r = rows_[i];
        if (!r.checkable || r.finding.se > kCheckedIndexError || !gainsPastIndex(r.finding))
            continue;
        // Alternatives for the same cell share a key and compete: with gains of 0.03 and 0.05 the
        // second is ticked. Insurance findings use {0, 0} in place of a cell.
        const auto key = r.finding.insurance ? std::pair{0, 0}
                                             : std::pair{r.finding.cell.row, r.finding.cell.col};
        const auto it = best.find(key);
        if (it == best.end() || pastGain(r) > pastGain(rows_[it->second])) best[key] = i;
    }
    for (const auto& [key, i] : best) rows_[i].checked = true;
}

// Ticking a row works like a radio button within its cell, since apply leaves just one text per
// cell; unticking touches no other row. Row numbers out of range and rows that are not checkable
// are ignored.
void IndexForm::setChecked(size_t row, bool on) {
    if (row >= rows_.size()) return;
    IndexRow& r = rows_[row];
    if (!r.checkable) return;
    r.checked = on;
    if (!on) return;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (i != row && rows_[i].finding.insurance == r.finding.insurance &&
            rows_[i].finding.cell == r.finding.cell)
            rows_[i].checked = false;
}

bool IndexForm::anyChecked() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const IndexRow& r) { return r.checked; });
}

// Lists the ticked rows for which apply(false) would keep the present value. The conditions here
// and in apply must stay the same, or the list and the outcome would disagree.
std::vector<std::string> IndexForm::conflicts() const {
    std::vector<std::string> out;
    for (const IndexRow& r : rows_) {
        if (!r.checked) continue;
        const IndexFinding& f = r.finding;
        if (f.insurance) {
            // A ticked row has an index, because setChecked and showFindings tick only checkable
            // rows and rowFor marks those after its index test. An equal count is no conflict.
            if (sm_.insureByCount[resultSeat_] != 0 && sm_.insureAtCount[resultSeat_] != *f.index)
                out.push_back("insurance of " + playerName(resultSeat_) + " (now at " +
                              std::to_string(sm_.insureAtCount[resultSeat_]) + " or more)");
            continue;
        }
        const std::string& now = sm_.deviationTable[f.cell.col][f.cell.row];
        if (!now.empty() && now != f.deviationText()) out.push_back(r.cell + " (now " + now + ")");
    }
    return out;
}

// With replace false, a differing entry is kept and counted; empty or equal entries are written
// either way. Changes go into sm_ in memory, and nothing is saved here.
IndexApplied IndexForm::apply(bool replace) {
    IndexApplied done;
    const int p = resultSeat_;
    for (const IndexRow& r : rows_) {
        if (!r.checked || !r.finding.index) continue;
        const IndexFinding& f = r.finding;
        if (f.insurance) {
            if (sm_.insureByCount[p] != 0 && sm_.insureAtCount[p] != *f.index && !replace) {
                ++done.kept;
                continue;
            }
            sm_.insureByCount[p] = 1;
            sm_.insureAtCount[p] = static_cast<int16_t>(*f.index);
            done.insurance = true;
            continue;
        }
        std::string& cell = sm_.deviationTable[f.cell.col][f.cell.row];
        const std::string text = f.deviationText();
        if (!cell.empty() && cell != text && !replace) {
            ++done.kept;
            continue;
        }
        cell = text;
        ++done.deviations;
    }

    // Built from optional sentences, each adding a space only if something stands before it. kept
    // counts insurance and cells together.
    std::string& m = done.message;
    if (done.deviations > 0)
        m = std::to_string(done.deviations) +
            (done.deviations == 1 ? " deviation was" : " deviations were") +
            " written into the Custom table.";
    if (done.insurance)
        m += std::string(m.empty() ? "" : " ") + "Player " + std::to_string(p) +
             " now insures when the count is " + std::to_string(sm_.insureAtCount[p]) + " or more.";
    if (done.kept > 0)
        m += std::string(m.empty() ? "" : " ") + std::to_string(done.kept) +
             (done.kept == 1 ? " deviation was" : " deviations were") + " kept as they were.";
    if (m.empty()) m = "Nothing was changed.";
    // The deviation table is shared by the seats that play Custom, unlike the insurance entries,
    // which belong to one seat. That is why only deviations call for these warnings.
    if (done.deviations > 0) {
        if (!gs_.customPlay[p])
            m += "\n\nPlayer " + std::to_string(p) +
                 " plays the Basic strategy: choose Custom under the grid for it to play the "
                 "deviations.";
        // Seats with the same count can use the indices as they are and get no warning.
        for (int q = 1; q <= kSeats; ++q)
            if (q != p && gs_.customPlay[q] && gs_.seatType[q] != kSeatNone &&
                !countsAlike(sm_, p, q))
                m += "\n\nPlayer " + std::to_string(q) +
                     " also plays the Custom table but counts differently: these indices are "
                     "for " +
                     playerName(p) + "'s count.";
    }
    if (done.deviations > 0 || done.insurance) m += "\n\nSave the strategy to keep the changes.";
    return done;
}

// Goes row by row with both edges included, so the first entry is the top left corner and the last
// the bottom right. A block of 2 rows and 3 columns gives 6 cells.
std::vector<IndexCell> cellsOfBlock(const GridBlock& block) {
    std::vector<IndexCell> out;
    if (block.empty()) return out;
    for (int r = block.top; r <= block.bottom; ++r)
        for (int c = block.left; c <= block.right; ++c)
            out.push_back({tableRowOfGrid(r), tableColOfGrid(c)});
    return out;
}

// Returns nothing on success, otherwise the reason as text. The old tallies are removed before
// anything is written, so a tallies file found after the run comes from that run. A failure stops
// the sequence and leaves the files written before it in place.
std::optional<std::string> writeIndexInputs(const GameSettings& gs, const StrategyModel& sm,
                                            const IndexRequest& request) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(kIndexTalliesFile, ec);
    // A file that was not there sets no error, so a first run passes; the second test confirms
    // that it is gone.
    if (ec || fs::exists(kIndexTalliesFile))
        return std::string("The results of the last run (") + kIndexTalliesFile +
               ") cannot be deleted, so a new run could not be told from it. No indices were "
               "generated.";
    // The library's own files only: the player's bj.rul and strategy file
    // change when the player saves, never for a run.
    const std::string simPath = (fs::current_path(ec) / kSimSettingsFile).string();
    if (const auto e = writeSettingsFile(simPath, gs, sm))
        return "The settings for the generator could not be written: " + e->message() +
               ". No indices were generated.";
    if (const auto e = writeStrategyFile(kSimTableFile, sm))
        return "The playing table for the generator could not be written: " + e->message() +
               ". No indices were generated.";
    if (const auto e = writeFileAtomically(kIndexRequestFile, formatIndexRequest(request)))
        return "The request for the generator could not be written: " + e->message() +
               ". No indices were generated.";
    return std::nullopt;
}

// Returns the tallies, or a sentence saying why they cannot be used. The checks go from the file's
// presence to its readability, its format and finally its seat.
std::variant<IndexTallies, std::string> readIndexResults(int seat) {
    if (!std::filesystem::exists(kIndexTalliesFile))
        return std::string("The generator produced no results (") + kIndexTalliesFile +
               " is missing).";
    std::string text;
    if (const auto e = readWholeFile(kIndexTalliesFile, text, kMaxTalliesBytes))
        return "The results of the generator cannot be read: " + e->message() + ".";
    IndexTallies tallies;
    if (std::string why = parseIndexTallies(text, tallies); !why.empty())
        return std::string("The results of the generator cannot be read: ") + kIndexTalliesFile +
               ": " + why + ".";
    // showResults goes by the seat in the tallies, so a mismatch would direct apply at a seat the
    // caller did not ask about.
    if (tallies.seat != seat)
        return std::string("The results of the generator are for player ") +
               std::to_string(tallies.seat) + ", not player " + std::to_string(seat) + ".";
    return tallies;
}

}  // namespace korvo
