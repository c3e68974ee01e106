// The "Generate Indices" dialog's rules: the run it asks for, the typed
// budget, the rows it checks, and Apply writing deviations and insurance.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/forms/indexform.h"
#include "core/simulator/simsession.h"
#include "core/strategy/strategyfile.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;
namespace fs = std::filesystem;

namespace {

struct Shipped {
    Shipped() {
        EXPECT_FALSE(readSettingsFile(resource("bj.rul"), gs, sm));
        EXPECT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
    }
    GameSettings gs;
    StrategyModel sm;
};

// A finding whose gain is `slope` x (count - cross) in opening bets, with a
// point at every count from -10 to +10 and, with an index, a fitted line
// through them whose gain has a standard error of `gainSe` everywhere.
IndexFinding finding(IndexCell cell, Move table, Move alt, std::optional<int> index, double se,
                     bool atOrAbove = true, double slope = 0.01, double gainSe = 0.003) {
    IndexFinding f;
    f.cell = cell;
    f.insurance = cell.row == 0;
    f.tableMove = table;
    f.move = alt;
    f.atOrAbove = atOrAbove;
    f.index = index;
    f.se = se;
    if (!index) f.reason = "The gain does not cross zero between -30 and +30";
    for (int c = -10; c <= 10; ++c) {
        const double g = slope * (c - index.value_or(0)) * (atOrAbove ? 1 : -1);
        f.gains.push_back({c, g, 0.01, 1000});
    }
    if (index) {
        GainCurve curve;
        curve.origin = *index;
        curve.k = {0, atOrAbove ? slope : -slope, 0};
        curve.cov[0][0] = gainSe * gainSe;
        f.curve = curve;
    }
    return f;
}

constexpr IndexCell k16v10{16, 10}, k12v3{12, 3}, k10vA{10, 11}, kInsurance{0, 0};

}  // namespace

TEST(IndexForm, RowsShowTheFindingAndCheckOneWellMeasuredAlternativePerCell) {
    Shipped s;
    IndexForm form(s.gs, s.sm, 1, {});
    const std::vector<IndexFinding> findings = {
        finding(k16v10, Move::Hit, Move::Stand, -4, 0.6),
        finding(k16v10, Move::Hit, Move::Surrender, -8, 0.4, true, 0.002),
        finding(k12v3, Move::Hit, Move::Stand, 2, 1.4),
        finding(k10vA, Move::Hit, Move::Double, std::nullopt, 0),
        finding(kInsurance, Move::None, Move::None, 3, 0.3)};
    form.showFindings(findings, 1);
    const auto& rows = form.rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].cell, "16v10");
    EXPECT_EQ(rows[0].tableMove, "Hit");
    EXPECT_EQ(rows[0].alternative, "Stand");
    EXPECT_EQ(rows[0].index, ">= -4");
    EXPECT_EQ(rows[0].error, "\xC2\xB1 0.6");
    EXPECT_EQ(rows[0].gainPast, "+2.0% \xC2\xB1 0.3% at -2");
    // Both 16v10 rows are within a count: standing gains more past its index.
    EXPECT_TRUE(rows[0].checked);
    EXPECT_FALSE(rows[1].checked);
    EXPECT_TRUE(rows[1].checkable);
    // Too wide to check by itself, but the player may.
    EXPECT_FALSE(rows[2].checked);
    EXPECT_TRUE(rows[2].checkable);
    EXPECT_FALSE(rows[2].note.empty());
    // No index: nothing to apply, and it says why.
    EXPECT_EQ(rows[3].cell, "10vA");
    EXPECT_EQ(rows[3].index, "none");
    EXPECT_FALSE(rows[3].checkable);
    EXPECT_EQ(rows[3].note, "The gain does not cross zero between -30 and +30");
    // Too few decisions near the index to say what it gains two counts past:
    // not checked by itself, though the player may.
    IndexFinding rare = finding(k12v3, Move::Hit, Move::Stand, 2, 0.5, true, 0.01, 0.4);
    form.showFindings({rare}, 1);
    EXPECT_EQ(form.rows()[0].gainPast, "few hands at 4");
    EXPECT_FALSE(form.rows()[0].checked);
    EXPECT_TRUE(form.rows()[0].checkable);
    form.showFindings(findings, 1);
    EXPECT_EQ(rows[4].cell, "Insurance");
    EXPECT_EQ(rows[4].alternative, "Insure");
    EXPECT_TRUE(rows[4].checked);

    // A cell holds one deviation: checking the other alternative unchecks the first.
    form.setChecked(1, true);
    EXPECT_TRUE(form.rows()[1].checked);
    EXPECT_FALSE(form.rows()[0].checked);
    form.setChecked(3, true);  // no index: stays unchecked
    EXPECT_FALSE(form.rows()[3].checked);
    form.setChecked(2, true);  // another cell: the 16v10 row stays
    EXPECT_TRUE(form.rows()[1].checked);
}

// A row is checked by itself only where its alternative gains two counts
// past the index by more than that gain's error, as the fitted curve gives
// them; the gain shown is the curve's, not the one count's own mean.
TEST(IndexForm, ARowIsCheckedOnlyWhereItGainsPastItsIndexByMoreThanTheError) {
    Shipped s;
    IndexForm form(s.gs, s.sm, 1, {});
    constexpr IndexCell k22v4{pairRow(2), 4};
    const struct {
        double slope, gainSe;
        const char* shown;
        bool checked;
    } cases[] = {
        {-0.001, 0.001, "-0.2% \xC2\xB1 0.1% at -13", false},   // loses past its index
        {0.0005, 0.0014, "+0.1% \xC2\xB1 0.1% at -13", false},  // gains less than its error
        {0.002, 0.001, "+0.4% \xC2\xB1 0.1% at -13", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        IndexFinding f = finding(k22v4, Move::Split, Move::Hit, -11, 0.6, false, c.slope, c.gainSe);
        form.showFindings({f}, 1);
        const IndexRow& row = form.rows()[0];
        EXPECT_EQ(row.cell, "2-2v4");
        EXPECT_EQ(row.index, "<= -11");
        EXPECT_EQ(row.gainPast, c.shown);
        EXPECT_EQ(row.checked, c.checked);
        EXPECT_TRUE(row.checkable);
        EXPECT_EQ(row.note.empty(), c.checked) << row.note;
    }
    // Of a cell's two alternatives, the surer one is checked even where the
    // other seems to gain more.
    form.showFindings({finding(k16v10, Move::Hit, Move::Stand, -4, 0.6, true, 0.01, 0.03),
                       finding(k16v10, Move::Hit, Move::Surrender, -8, 0.4, true, 0.002)},
                      1);
    EXPECT_FALSE(form.rows()[0].checked);
    EXPECT_TRUE(form.rows()[1].checked);
}

// The gain past the index comes from the fit through the counts near it: a
// count whose own mean strays below zero (as one count's mean does) still
// shows the gain of the curve, and the row is checked.
TEST(IndexForm, TheGainPastTheIndexIsTheFittedCurves) {
    Shipped s;
    IndexForm form(s.gs, s.sm, 1, {});
    // Hitting gains 0.1% a count as the count falls below -11; the mean at
    // -13 alone shows a loss of 0.2%.
    CountTallies t{};
    for (int c = -25; c <= 25; ++c) {
        const double gain = c == -13 ? -0.002 : 0.001 * (-11 - c);
        const double n = 1e6, mean = 2 * gain;  // half bets
        t[static_cast<size_t>(c - kIndexMinCount)] = {
            static_cast<int64_t>(n), std::llround(n * mean), std::llround(n * (4 + mean * mean))};
    }
    IndexFinding f = findIndex(t);
    ASSERT_TRUE(f.index) << f.reason;
    f.cell = {pairRow(2), 4};
    f.tableMove = Move::Split;
    f.move = Move::Hit;
    ASSERT_FALSE(f.atOrAbove);
    EXPECT_EQ(*f.index, -11);
    form.showFindings({f}, 1);
    const IndexRow& row = form.rows()[0];
    EXPECT_EQ(row.gainPast.substr(0, 1), "+") << row.gainPast;
    EXPECT_NE(row.gainPast.find(" at -13"), std::string::npos) << row.gainPast;
    EXPECT_TRUE(row.checked);
}

TEST(IndexForm, AnInsuranceIndexBelowACountCannotBeApplied) {
    Shipped s;
    IndexForm form(s.gs, s.sm, 1, {});
    form.showFindings({finding(kInsurance, Move::None, Move::None, 3, 0.3, false)}, 1);
    EXPECT_FALSE(form.rows()[0].checkable);
    EXPECT_FALSE(form.rows()[0].checked);
    form.setChecked(0, true);
    EXPECT_FALSE(form.anyChecked());
}

TEST(IndexForm, ApplyWritesTheDeviationTextsAndTheSeatsInsurance) {
    Shipped s;
    s.sm.insureByCount[2] = 0;
    s.sm.insureByCount[1] = 0;
    s.sm.deviationTable[10][16].clear();
    s.sm.deviationTable[3][12].clear();
    const StrategyModel before = s.sm;
    IndexForm form(s.gs, s.sm, 1, {});
    form.showFindings({finding(k16v10, Move::Hit, Move::Stand, -4, 0.6),
                       finding(k12v3, Move::Hit, Move::Stand, 7, 0.5, false),
                       finding(kInsurance, Move::None, Move::None, 3, 0.3)},
                      2);
    EXPECT_TRUE(form.conflicts().empty());
    const IndexApplied done = form.apply(false);
    EXPECT_EQ(done.deviations, 2);
    EXPECT_TRUE(done.insurance);
    EXPECT_EQ(s.sm.deviationTable[10][16], "S>=-4");
    EXPECT_EQ(s.sm.deviationTable[3][12], "S<=7");
    // The strategy's own reading of what was written.
    const Deviation d = parseDeviation(s.sm.deviationTable[10][16]);
    EXPECT_TRUE(d.active && d.move == Move::Stand && d.atOrAbove && d.limit == -4);
    // The insurance of the seat the results are for, not the dialog's first seat.
    EXPECT_EQ(s.sm.insureByCount[2], 1);
    EXPECT_EQ(s.sm.insureAtCount[2], 3);
    EXPECT_EQ(s.sm.insureByCount[1], 0);
    // Nothing else changed.
    StrategyModel rest = s.sm;
    rest.deviationTable[10][16] = before.deviationTable[10][16];
    rest.deviationTable[3][12] = before.deviationTable[3][12];
    rest.insureByCount[2] = before.insureByCount[2];
    rest.insureAtCount[2] = before.insureAtCount[2];
    EXPECT_EQ(rest, before);
    EXPECT_NE(done.message.find("2 deviations were written"), std::string::npos);
    EXPECT_NE(done.message.find("Player 2 now insures when the count is 3 or more"),
              std::string::npos);
}

TEST(IndexForm, ExistingDeviationsAreNamedAndKeptUnlessReplaced) {
    for (const bool replace : {false, true}) {
        Shipped s;
        s.sm.deviationTable[10][16] = "R>=0";
        s.sm.deviationTable[3][12] = "S>=2";  // what the generator found too
        s.sm.deviationTable[11][10].clear();
        s.sm.insureByCount[1] = 1;
        s.sm.insureAtCount[1] = 5;
        IndexForm form(s.gs, s.sm, 1, {});
        form.showFindings({finding(k16v10, Move::Hit, Move::Stand, -4, 0.6),
                           finding(k12v3, Move::Hit, Move::Stand, 2, 0.5),
                           finding(k10vA, Move::Hit, Move::Double, 4, 0.7),
                           finding(kInsurance, Move::None, Move::None, 3, 0.3)},
                          1);
        const std::vector<std::string> expected = {"16v10 (now R>=0)",
                                                   "insurance of player 1 (now at 5 or more)"};
        EXPECT_EQ(form.conflicts(), expected);
        const IndexApplied done = form.apply(replace);
        EXPECT_EQ(s.sm.deviationTable[10][16], replace ? "S>=-4" : "R>=0");
        EXPECT_EQ(s.sm.deviationTable[3][12], "S>=2");
        EXPECT_EQ(s.sm.deviationTable[11][10], "D>=4");
        EXPECT_EQ(s.sm.insureAtCount[1], replace ? 3 : 5);
        EXPECT_EQ(done.kept, replace ? 0 : 2);
        EXPECT_EQ(done.deviations, replace ? 3 : 2);
    }
}

TEST(IndexForm, ApplySaysWhenTheSeatCannotPlayTheDeviations) {
    Shipped s;
    s.gs.customPlay[1] = 0;
    s.gs.customPlay[2] = 1;
    s.gs.seatType[2] = kSeatComputer;
    s.sm.initialRunningCount[2] = 0;  // another count
    IndexForm form(s.gs, s.sm, 1, {});
    form.showFindings({finding(k16v10, Move::Hit, Move::Stand, -4, 0.6)}, 1);
    const std::string m = form.apply(true).message;
    EXPECT_NE(m.find("Player 1 plays the Basic strategy"), std::string::npos) << m;
    EXPECT_NE(m.find("Player 2 also plays the Custom table but counts differently"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("Save the strategy"), std::string::npos) << m;
}

TEST(IndexForm, TheRunAsksForTheChosenSeatCellsAndBudget) {
    Shipped s;
    const std::vector<IndexCell> block = cellsOfBlock(GridBlock{12, 9, 12, 10});
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0], (IndexCell{16, 10}));
    EXPECT_EQ(block[1], (IndexCell{16, 11}));
    IndexForm form(s.gs, s.sm, 2, block);
    EXPECT_EQ(form.seat(), 2);
    EXPECT_EQ(form.cells(), IndexCellChoice::Selection);
    EXPECT_EQ(form.selectionText(), "16v10 to 16vA (2 cells)");
    EXPECT_NE(form.seatText(1).find("initial running count -20"), std::string::npos)
        << form.seatText(1);

    form.chooseBudgetUnit(IndexBudgetUnit::Hands);
    auto plan = form.plan(" 2,500,000 ");
    ASSERT_TRUE(std::holds_alternative<IndexRequest>(plan))
        << (std::holds_alternative<std::string>(plan) ? std::get<std::string>(plan) : "");
    IndexRequest r = std::get<IndexRequest>(plan);
    EXPECT_EQ(r.seat, 2);
    EXPECT_EQ(r.cells, block);
    EXPECT_FALSE(r.insurance);
    EXPECT_FALSE(r.valuable);
    EXPECT_EQ(r.hands, 2'500'000);
    EXPECT_EQ(r.seconds, 0);
    EXPECT_EQ(form.budgetText(), "2,500,000");

    form.chooseCells(IndexCellChoice::Valuable);
    form.chooseBudgetUnit(IndexBudgetUnit::Seconds);
    plan = form.plan("45");
    ASSERT_TRUE(std::holds_alternative<IndexRequest>(plan));
    r = std::get<IndexRequest>(plan);
    EXPECT_TRUE(r.valuable && r.insurance && r.cells.empty());
    EXPECT_EQ(r.hands, 0);
    EXPECT_EQ(r.seconds, 45);

    form.chooseCells(IndexCellChoice::Insurance);
    plan = form.plan("45");
    ASSERT_TRUE(std::holds_alternative<IndexRequest>(plan));
    r = std::get<IndexRequest>(plan);
    EXPECT_TRUE(r.insurance && !r.valuable && r.cells.empty());
}

TEST(IndexForm, ABudgetOutOfRangeIsRefusedAndTheOldValueStays) {
    struct Case {
        IndexBudgetUnit unit;
        const char* typed;
    };
    const Case cases[] = {
        {IndexBudgetUnit::Hands, ""},
        {IndexBudgetUnit::Hands, "abc"},
        {IndexBudgetUnit::Hands, "999"},
        {IndexBudgetUnit::Hands, "-5000"},
        {IndexBudgetUnit::Hands, "1,,000"},
        {IndexBudgetUnit::Hands, ",1000"},
        {IndexBudgetUnit::Hands, "1e6"},
        {IndexBudgetUnit::Hands, "10,000,000,001"},
        {IndexBudgetUnit::Hands, "99999999999999999999"},
        {IndexBudgetUnit::Seconds, "0"},
        {IndexBudgetUnit::Seconds, "1.5"},
        {IndexBudgetUnit::Seconds, "86401"},
    };
    for (const Case& c : cases) {
        Shipped s;
        IndexForm form(s.gs, s.sm, 1, {});
        form.chooseBudgetUnit(c.unit);
        const std::string old = form.budgetText();
        const auto plan = form.plan(c.typed);
        ASSERT_TRUE(std::holds_alternative<RefusedValue>(plan)) << c.typed;
        const RefusedValue& r = std::get<RefusedValue>(plan);
        EXPECT_EQ(r.box, "txtBudget");
        EXPECT_EQ(r.oldText, old);
        EXPECT_NE(r.message.find(c.unit == IndexBudgetUnit::Hands ? "hands from 1,000 to "
                                                                  : "seconds from 1 to 86,400"),
                  std::string::npos)
            << r.message;
        EXPECT_EQ(form.budgetText(), old);
    }
}

TEST(IndexForm, ASelectionLeavesOutTheCellsNoTwoCardHandIsPlayedIn) {
    Shipped s;
    // Grid rows 15..17 are hard 19, 20 and 21; columns 6..7 the dealer's 7 and 8.
    IndexForm form(s.gs, s.sm, 1, cellsOfBlock(GridBlock{15, 6, 17, 7}));
    const std::vector<IndexCell> kept = {{19, 7}, {19, 8}};
    EXPECT_EQ(form.selection(), kept);
    EXPECT_EQ(form.selectionText(),
              "19v7 to 19v8 (2 cells; 4 cells no two-card hand is played in left out)");
    const auto plan = form.plan("60");
    ASSERT_TRUE(std::holds_alternative<IndexRequest>(plan));
    EXPECT_EQ(std::get<IndexRequest>(plan).cells, kept);

    IndexForm none(s.gs, s.sm, 1, cellsOfBlock(GridBlock{17, 1, 17, 1}));
    EXPECT_TRUE(none.selection().empty());
    EXPECT_EQ(none.cells(), IndexCellChoice::Valuable);
    EXPECT_EQ(none.selectionText(), "none: 1 cell no two-card hand is played in left out");
}

TEST(IndexForm, ARunThatCannotHappenSaysWhy) {
    Shipped s;
    {
        IndexForm form(s.gs, s.sm, 1, {});
        EXPECT_EQ(form.cells(), IndexCellChoice::Valuable);  // nothing selected
        form.chooseCells(IndexCellChoice::Selection);
        const auto plan = form.plan("60");
        ASSERT_TRUE(std::holds_alternative<std::string>(plan));
        EXPECT_NE(std::get<std::string>(plan).find("No cells are selected"), std::string::npos);
    }
    {
        for (int c = 2; c <= 11; ++c) s.sm.countValue[c][3] = 0;
        IndexForm form(s.gs, s.sm, 3, {});
        EXPECT_NE(form.seatText(3).find("no count values"), std::string::npos);
        const auto plan = form.plan("60");
        ASSERT_TRUE(std::holds_alternative<std::string>(plan));
        EXPECT_NE(std::get<std::string>(plan).find("Player 3 has no count values"),
                  std::string::npos);
    }
    {
        // The generator's own checks: a seat that is not in play.
        s.gs.seatType[2] = kSeatNone;
        IndexForm form(s.gs, s.sm, 2, {});
        EXPECT_NE(form.seatText(2).find("(not in play)"), std::string::npos);
        const auto plan = form.plan("60");
        ASSERT_TRUE(std::holds_alternative<std::string>(plan));
        // Named as the editor names it.
        EXPECT_NE(std::get<std::string>(plan).find("Player 2 is not in play"), std::string::npos);
    }
    {
        // Without insurance at the table, the most valuable cells come alone.
        s.gs.insuranceOffered = 0;
        IndexForm form(s.gs, s.sm, 1, {});
        auto plan = form.plan("60");
        ASSERT_TRUE(std::holds_alternative<IndexRequest>(plan));
        EXPECT_FALSE(std::get<IndexRequest>(plan).insurance);
        form.chooseCells(IndexCellChoice::Insurance);
        plan = form.plan("60");
        ASSERT_TRUE(std::holds_alternative<std::string>(plan));
        EXPECT_NE(std::get<std::string>(plan).find("Insurance is not offered"), std::string::npos);
    }
}

TEST(IndexForm, TheRunsFilesAreTheLibrarysOwnAndOldResultsGoFirst) {
    ScratchFolder dir;
    Shipped s;
    writeFile("bj.rul", "the player's settings");
    writeFile("default.stg", "the player's strategy");
    writeFile(kIndexTalliesFile, "an old run");
    IndexRequest request;
    request.seat = 1;
    request.insurance = true;
    request.seconds = 30;
    ASSERT_FALSE(writeIndexInputs(s.gs, s.sm, request));
    EXPECT_FALSE(fs::exists(kIndexTalliesFile));
    EXPECT_EQ(readFile("bj.rul"), "the player's settings");
    EXPECT_EQ(readFile("default.stg"), "the player's strategy");
    GameSettings gs;
    StrategyModel sm;
    EXPECT_FALSE(readSettingsFile(kSimSettingsFile, gs, sm));
    EXPECT_TRUE(readStrategyFile(kSimTableFile, sm).ok());
    EXPECT_EQ(sm.playTable, s.sm.playTable);
    IndexRequest back;
    EXPECT_EQ(parseIndexRequest(readFile(kIndexRequestFile), back), "");
    EXPECT_EQ(back.seat, 1);
    EXPECT_TRUE(back.insurance);
    EXPECT_EQ(back.seconds, 30);

    // What the run leaves is read back for its seat only.
    auto got = readIndexResults(1);
    ASSERT_TRUE(std::holds_alternative<std::string>(got));
    EXPECT_NE(std::get<std::string>(got).find("is missing"), std::string::npos);
    writeFile(kIndexTalliesFile, "not a tallies file\r\n");
    got = readIndexResults(1);
    ASSERT_TRUE(std::holds_alternative<std::string>(got));
    EXPECT_NE(std::get<std::string>(got).find("cannot be read"), std::string::npos);
    IndexTallies t;
    t.seat = 2;
    t.hands = 5000;
    t.insurance = CountTallies{};
    (*t.insurance)[33] = {10, 4, 20};
    writeFile(kIndexTalliesFile, formatIndexTallies(t));
    got = readIndexResults(1);
    ASSERT_TRUE(std::holds_alternative<std::string>(got));
    EXPECT_NE(std::get<std::string>(got).find("for player 2, not player 1"), std::string::npos);
    got = readIndexResults(2);
    ASSERT_TRUE(std::holds_alternative<IndexTallies>(got));
    EXPECT_EQ(std::get<IndexTallies>(got).hands, 5000);
}
