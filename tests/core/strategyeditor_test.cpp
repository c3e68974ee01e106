// The strategy editor's rules: seats and boxes, the grid and its buttons,
// Load, Save and Optimize.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/forms/strategyeditor.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;
namespace fs = std::filesystem;

namespace {

// The shipped settings and strategy, read into memory.
struct Shipped {
    // The strategy is read second, so its tables are the ones that remain in `sm`. The checks are
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    Shipped() {
        EXPECT_FALSE(readSettingsFile(fixture("hilo.rul"), gs, sm));
        EXPECT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
    }
    GameSettings gs;
    StrategyModel sm;
    // 0 stands for no seat chosen yet. The editor shares this variable and writes the seat it
    // shows back into it.
    int editorSeat = 0;
};

// A grid cell by its labels, as the table's [column][row].
struct Cell {
    int row, col;
    bool operator<(const Cell& o) const { return std::tie(row, col) < std::tie(o.row, o.col); }
};

}  // namespace

TEST(StrategyEditor, OpensOnSeatOneUntilASeatWasChosenAndShowsItsBoxes) {
    Shipped s;
    // Seat 2 is given values of its own, so that the second half of the test can tell its boxes
    // from those of seat 1.
    s.sm.countName[2] = "KO";
    s.sm.betCountLimit[10][2] = 42;
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    EXPECT_EQ(e.seat(), 1);
    EXPECT_EQ(s.editorSeat, 1);
    EXPECT_EQ(e.caption(), "Player 1 Strategy    Strategy File: default.stg");
    EXPECT_EQ(e.playLabel(), "Player 1 Playing Strategy");
    EXPECT_EQ(e.view(), EditorView::Basic);
    EXPECT_FALSE(e.hasCurrentCell());
    EXPECT_EQ(e.shownBoxes().countName, "Hi-Lo");
    // The boxes count from 0 while the model uses card and bet row numbers: box 0 is card 2 and
    // box 9 the ace, and for the bets box 1 is row 2.
    EXPECT_EQ(e.shownBoxes().countValue[0], "1");   // card 2
    EXPECT_EQ(e.shownBoxes().countValue[9], "-1");  // ace
    EXPECT_TRUE(e.shownBoxes().insure);
    EXPECT_EQ(e.shownBoxes().insureAt, "10");
    EXPECT_EQ(e.shownBoxes().countLimit[1], "3");  // bet row 2
    EXPECT_EQ(e.shownBoxes().units[1], "2");

    s.editorSeat = 2;  // the players dialog's "Strategy" button of seat 2
    // Opening the same editor again reads the shared seat number anew and fills the boxes from
    // that seat.
    e.open();
    EXPECT_EQ(e.caption(), "Player 2 Strategy    Strategy File: default.stg");
    EXPECT_EQ(e.shownBoxes().countName, "KO");
    EXPECT_EQ(e.shownBoxes().countLimit[9], "42");
}

TEST(StrategyEditor, SwitchingSeatsStoresTheOldSeatsBoxesAndTheSameSeatStoresNothing) {
    Shipped s;
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    // This is a copy. Edits to it reach the model only when it is handed back to the editor, here
    // through chooseSeat.
    SeatBoxes b = e.shownBoxes();
    b.countName = "Zen, level 2";
    b.countValue[4] = "2";  // card 6
    b.insure = false;
    b.units[9] = "12";
    // Choosing the seat that is shown stores nothing.
    EXPECT_FALSE(e.chooseSeat(1, b));
    EXPECT_EQ(s.sm.countName[1], "Hi-Lo");
    // Another seat: seat 1 first takes its boxes.
    EXPECT_FALSE(e.chooseSeat(2, b));
    EXPECT_EQ(e.seat(), 2);
    EXPECT_EQ(s.editorSeat, 2);
    EXPECT_EQ(s.sm.countName[1], "Zen, level 2");
    // Box 4 went to card 6 (4 + 2), in the column of seat 1, the seat being left.
    EXPECT_EQ(s.sm.countValue[6][1], 2);
    EXPECT_EQ(s.sm.insureByCount[1], 0);
    EXPECT_EQ(s.sm.insureAtCount[1], 10);  // kept for when insurance by count comes back
    EXPECT_EQ(s.sm.betUnits[10][1], 12);
    EXPECT_EQ(s.sm.countName[2], "Hi-Lo");
    // The boxes are filled again from the new seat, so what was typed for seat 1 does not carry
    // over.
    EXPECT_EQ(e.shownBoxes().countName, "Hi-Lo");
}

TEST(StrategyEditor, NewCardValuesNameWhatWasSetForTheOldCount) {
    struct Case {
        const char* name;
        bool countBet, insure, custom, deviation, recount;
        const char* note;  // a part of the note, or "" for none
    };
    // The note names just what is in use: deviations count only when the seat plays them and the
    // table holds some. With none of the three in use, or with the card values unchanged, there is
    // no note at all.
    for (const Case c : {
             Case{"all three", true, true, true, true, true,
                  "its bet rows, insurance limit and playing deviations were set for the old"},
             Case{"bets only", true, false, false, true, true, "its bet rows were set"},
             Case{"deviations not played", false, false, false, true, true, ""},
             Case{"custom without deviations", false, false, true, false, true, ""},
             Case{"only the name changes", true, true, true, true, false, ""},
         }) {
        SCOPED_TRACE(c.name);
        Shipped s;
        s.gs.countBet[1] = c.countBet;
        s.gs.customPlay[1] = c.custom;
        s.sm.insureByCount[1] = c.insure;
        // The deviations are emptied first, so the one cell set below is the only thing that
        // decides whether the table holds any.
        for (auto& column : s.sm.deviationTable) column.fill("");
        if (c.deviation) s.sm.deviationTable[10][16] = "S>=0";
        StrategyEditor e(s.gs, s.sm, s.editorSeat);
        e.open();
        SeatBoxes b = e.shownBoxes();
        b.countName = "Mine";
        // Box 7 is card 9. A changed card value is what calls for a note; the new name alone does
        // not.
        if (c.recount) b.countValue[7] = "-2";  // card 9
        // Storing returns nothing when every box is accepted. The note is kept in the editor and
        // has to be fetched with a separate call.
        EXPECT_FALSE(e.storeBoxes(b));
        const std::string note = e.takeCountChangeNote();
        if (*c.note) {
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
            // rfind with position 0 can match only at the start, so this asks whether the note
            // begins with these words.
            EXPECT_EQ(note.rfind("Player 1's card values have changed", 0), 0u) << note;
        } else {
            EXPECT_EQ(note, "");
        }
        EXPECT_EQ(e.takeCountChangeNote(), "");  // said once
    }
}

TEST(StrategyEditor, ARefusedBoxKeepsTheSeatAndEveryOldValue) {
    struct Case {
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*edit)(SeatBoxes&);
        const char* box;
        const char* says;
    };
    // Each case spoils one box. The messages use the player's numbering, so units[3] is reported
    // as bet row 4, and 0 is refused there because units start at 1.
    const Case cases[] = {
        {[](SeatBoxes& b) { b.countValue[9] = "1.5"; }, "Text19",
         "\"Count Value\" of card Ace takes a whole number from -32768 to 32767"},
        {[](SeatBoxes& b) { b.initialRunningCount = "40000"; }, "txtIRC",
         "\"Initial Running Count\" takes a whole number"},
        {[](SeatBoxes& b) { b.units[3] = "0"; }, "txtUnit3",
         "\"Units\" of bet row 4 takes a whole number from 1 to 32767"},
        {[](SeatBoxes& b) { b.countLimit[0] = "low"; }, "txtCount0",
         "\"low\" cannot be used; the old value 1 stays"},
        {[](SeatBoxes& b) { b.insureAt = ""; }, "txtIns", "An empty box cannot be used"},
        {[](SeatBoxes& b) { b.betName = "the \"best\""; }, "txtBstrategy",
         "takes any text without a double quote"},
    };
    for (const auto& c : cases) {
        Shipped s;
        const StrategyModel before = s.sm;
        StrategyEditor e(s.gs, s.sm, s.editorSeat);
        e.open();
        SeatBoxes b = e.shownBoxes();
        // A valid change goes in along with the bad box. As the model must stay equal to `before`,
        // all boxes have to pass before the first one is stored.
        b.countName = "changed";
        c.edit(b);
        const auto refused = e.chooseSeat(3, b);
        ASSERT_TRUE(refused) << c.box;
        EXPECT_EQ(refused->box, c.box);
        EXPECT_NE(refused->message.find(c.says), std::string::npos) << refused->message;
        // The editor also stays on seat 1, so the refused text can be corrected where it was
        // typed.
        EXPECT_EQ(e.seat(), 1);
        EXPECT_EQ(s.sm, before);
    }
}

TEST(StrategyEditor, ImmediateStoresOfBetMethodPlayMethodAndInitialCount) {
    Shipped s;
    s.editorSeat = 3;
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    // These choices go straight into the settings of the seat shown, without storing the other
    // boxes or leaving the seat.
    e.chooseBet(0);
    e.choosePlayStrategy(true);
    EXPECT_EQ(s.gs.countBet[3], 0);
    EXPECT_EQ(s.gs.customPlay[3], 1);
    EXPECT_FALSE(e.storeInitialCount("-4"));
    EXPECT_EQ(s.sm.initialRunningCount[3], -4);
    // -4.5 is not a whole number. The refusal carries the stored value as text, so that the box
    // can be put back to -4.
    const auto refused = e.storeInitialCount("-4.5");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->oldText, "-4");
    EXPECT_EQ(s.sm.initialRunningCount[3], -4);
}

TEST(StrategyEditor, ABlockSelectedFromItsLowerRightCornerIsSetByOneButtonPress) {
    Shipped s;
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    // Without a selection the button returns the warning text; an empty result means that the
    // press was accepted.
    EXPECT_EQ(e.moveButton(Move::Hit), kSelectCellWarning);  // nothing selected yet
    // From hard 16 against 10 (grid row 12, column 9) up to hard 13 against 7.
    e.setCurrentCell(9, 6);
    // The corners are given lower right first, and the selection puts them in order. Grid row plus
    // 4 is the table row and grid column plus 1 the table column, so (9, 6) to (12, 9) covers rows
    // 13 to 16 and columns 7 to 10.
    e.select(12, 9, 9, 6);
    EXPECT_EQ(e.selection(), (GridBlock{9, 6, 12, 9}));
    const StrategyModel before = s.sm;
    EXPECT_FALSE(e.moveButton(Move::Surrender));
    // The whole table is walked, not just the block, so a write one row or column too far shows up
    // as well.
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c) {
            const bool inBlock = r >= 13 && r <= 16 && c >= 7 && c <= 10;
            EXPECT_EQ(s.sm.playTable[c][r], inBlock ? "R" : before.playTable[c][r])
                << rowLabel(r) << " vs " << columnLabel(c);
        }
    EXPECT_EQ(s.sm.deviationTable, before.deviationTable);
    EXPECT_EQ(e.cellText(12, 9), "R");

    // The custom view edits the deviations only, and the buttons rest.
    e.setView(EditorView::Custom);
    // In this view a move button gives no warning and changes nothing: the cell keeps the "R" it
    // got in the Basic view.
    EXPECT_FALSE(e.movesEnabled());
    EXPECT_FALSE(e.moveButton(Move::Hit));
    EXPECT_EQ(s.sm.playTable[10][16], "R");
    e.changeStrategy("S>=2");
    // Grid cell (9, 6) is hard 13 against 7.
    EXPECT_EQ(s.sm.deviationTable[7][13], "S>=2");
    EXPECT_EQ(e.cellText(9, 6), "S>=2");
}

TEST(StrategyEditor, DeviateNeedsACurrentCellThenWritesTheDialogsTextInTheCustomTable) {
    Shipped s;
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    // A refused start must leave the view alone, or the player would be moved to the Custom table
    // with no cell to edit.
    EXPECT_EQ(e.startDeviate(), kSelectCellWarning);
    EXPECT_EQ(e.view(), EditorView::Basic);
    e.setCurrentCell(12, 9);  // hard 16 against 10, no block
    // Starting switches to the Custom view before any text exists; finishDeviate then writes into
    // the current cell. A block is not needed.
    EXPECT_FALSE(e.startDeviate());
    EXPECT_EQ(e.view(), EditorView::Custom);
    e.finishDeviate("S>=0");
    EXPECT_EQ(s.sm.deviationTable[10][16], "S>=0");
    // The basic move under the deviation stays, as it is still the play wherever the deviation
    // does not apply.
    EXPECT_EQ(s.sm.playTable[10][16], "H");
    e.finishDeviate("");  // "No deviation"
    EXPECT_EQ(s.sm.deviationTable[10][16], "");
}

// The Basic view marks the play cells that carry a deviation; the Custom
// view, which shows the deviations themselves, marks nothing.
TEST(StrategyEditor, TheBasicViewMarksCellsWithADeviation) {
    Shipped s;
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    // The cells are set in the model after open, so the marks have to be taken from the tables at
    // the time of the call.
    s.sm.deviationTable[10][16] = "S>=0";  // hard 16 against 10: grid row 12, column 9
    s.sm.deviationTable[9][16] = "S=0";    // not a deviation the game reads
    s.sm.deviationTable[8][16] = "";
    EXPECT_EQ(e.deviationMark(12, 9), "S>=0");
    EXPECT_EQ(e.deviationMark(12, 8), "");
    EXPECT_EQ(e.deviationMark(12, 7), "");
    // Row 0 and a column past the grid hold no cell, and asking for them gives an empty mark.
    EXPECT_EQ(e.deviationMark(0, 9), "");
    EXPECT_EQ(e.deviationMark(12, kGridCols + 1), "");
    e.setView(EditorView::Custom);
    EXPECT_EQ(e.deviationMark(12, 9), "");
}

TEST(DeviationForm, ShowsACellsDeviationAndBuildsTheTextBack) {
    struct Case {
        const char* cell;
        bool none;
        const char* limit;
    };
    // "S=>2" is not a deviation that parses, so the form shows it as none with limit 0, and
    // building the text back gives "" rather than the old characters.
    for (const Case& c : {Case{"S>=2", false, "2"}, Case{"H<=-1", false, "-1"}, Case{"", true, "0"},
                          Case{"S=>2", true, "0"}}) {
        const DeviationForm f = deviationFormFor(c.cell);
        EXPECT_EQ(f.none, c.none) << c.cell;
        EXPECT_EQ(f.limit, c.limit) << c.cell;
        // The starting text differs from every expected result, so even an empty result proves
        // that the function wrote to it.
        std::string text = "unchanged";
        // The second form is the one before the edit and is used only for the old limit in a
        // refusal. No result means that the text was built.
        ASSERT_FALSE(deviationText(f, f, text));
        EXPECT_EQ(text, c.none ? "" : c.cell);
    }
    DeviationForm f = deviationFormFor("");
    f.none = false;
    f.move = Move::Double;
    f.atOrAbove = false;
    // Blanks around the limit are dropped, so the text becomes "D<=-3".
    f.limit = " -3 ";
    std::string text;
    ASSERT_FALSE(deviationText(f, f, text));
    EXPECT_EQ(text, "D<=-3");
    // The form takes whole limits only, although parseDeviation would round such a text. On
    // refusal the old limit comes from the second form, and `text` keeps its last good value.
    f.limit = "2.5";
    const auto refused = deviationText(f, deviationFormFor("P>=4"), text);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->oldText, "4");
    EXPECT_EQ(text, "D<=-3");
}

TEST(StrategySaveName, StgRulesDefaultRefusalAndTheDataFolderOnly) {
    ScratchFolder data;
    const std::string dir = data.path().string();
    // This file makes "mine.stg" a name already taken, which decides the askReplace cases.
    writeFile(data.path() / "mine.stg", "x");
    struct Case {
        const char* chosen;
        const char* name;  // "" when refused
        bool isDefault, askReplace;
    };
    // The name is judged after its ending has become ".stg", so "default.xyz" is refused like
    // "default.stg". The comparison heeds case, so "Default.stg" passes. askReplace is set when
    // the changed ending leads to an existing file: "mine.txt" becomes "mine.stg".
    const Case cases[] = {
        {"mine.stg", "mine.stg", false, false},   {"plan.txt", "plan.stg", false, false},
        {"mine.txt", "mine.stg", false, true},  // the dialog asked about mine.txt only
        {"ab", "ab.stg", false, false},           {"abcd", "abcd.stg", false, false},
        {"cards.STG", "cards.stg", false, false}, {"default.stg", "", true, false},
        {"default.xyz", "", true, false},         {"Default.stg", "Default.stg", false, false},
        {"bad\"name.stg", "", false, false},
    };
    for (const auto& c : cases) {
        const SaveName n = strategySaveName(dir + "/" + c.chosen, dir);
        EXPECT_EQ(n.name, c.name) << c.chosen;
        EXPECT_EQ(n.isDefault, c.isDefault) << c.chosen;
        EXPECT_EQ(n.askReplace, c.askReplace) << c.chosen;
        // A name and a refusal exclude each other: exactly one of the two is filled.
        EXPECT_EQ(n.refusal.empty(), *c.name != '\0') << c.chosen;
        if (c.isDefault) {
            EXPECT_EQ(n.refusal, kDefaultFileWarning);
        }
    }
    ScratchFolder elsewhere;
    // The same name is refused here because of its folder alone.
    const SaveName out = strategySaveName((elsewhere.path() / "mine.stg").string(), dir);
    EXPECT_TRUE(out.name.empty());
    EXPECT_NE(out.refusal.find("data folder"), std::string::npos) << out.refusal;
}

TEST(StrategyEditor, SaveWritesTheNamedFileAndARefusedDefaultKeepsThePreviousOne) {
    ScratchFolder data;
    Shipped s;
    // The strategy is written into the folder of the settings file, so this path sends both files
    // to the scratch folder.
    s.gs.settingsPath = (data.path() / "bj.rul").string();
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    // A cell is changed before saving, so the file compared below cannot be mistaken for the
    // shipped strategy.
    s.sm.playTable[11][16] = "R";
    ASSERT_FALSE(e.save("mine.stg"));
    EXPECT_EQ(s.gs.strategyFile, "mine.stg");
    EXPECT_EQ(e.caption(), "Player 1 Strategy    Strategy File: mine.stg");
    EXPECT_EQ(readFile(data.path() / "mine.stg"), strategyFileText(s.sm));
    // The settings file has to name the new strategy file too, otherwise the next start would read
    // the former one.
    EXPECT_NE(readFile(data.path() / "bj.rul").find("\"mine.stg\"\r\n"), std::string::npos);

    // "default.stg" is refused before anything is written; a later settings
    // save still writes the previous file.
    const SaveName refused =
        strategySaveName((data.path() / "default.stg").string(), data.path().string());
    // strategySaveName only judges a name and touches no settings, so gs.strategyFile is still
    // "mine.stg".
    ASSERT_TRUE(refused.isDefault);
    // A further change shows that saveSettings writes the strategy tables as well, under the name
    // the settings hold.
    s.sm.playTable[11][15] = "R";
    ASSERT_FALSE(saveSettings(s.gs, s.sm));
    EXPECT_FALSE(fs::exists(data.path() / "default.stg"));
    EXPECT_EQ(readFile(data.path() / "mine.stg"), strategyFileText(s.sm));
}

TEST(StrategyEditor, ASaveThatCannotWriteTheSettingsKeepsTheOldName) {
    ScratchFolder data;
    Shipped s;
    // The folder does not exist, so the settings file cannot be created there.
    s.gs.settingsPath = (data.path() / "no-such-folder" / "bj.rul").string();
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    const auto err = e.save("mine.stg");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("could not be saved"), std::string::npos);
    // The name returns to the old one on failure; if it kept "mine.stg", the settings in memory
    // would point to a strategy that was not saved.
    EXPECT_EQ(s.gs.strategyFile, "default.stg");
    EXPECT_FALSE(fs::exists(data.path() / "mine.stg"));
}

TEST(StrategyEditor, LoadReplacesBothTablesAndTheNameButNoSeatValue) {
    ScratchFolder data;
    Shipped s;
    // A separate read of the same file supplies the tables to expect after loading.
    StrategyModel file;
    ASSERT_TRUE(readStrategyFile(fixture("handmade.stg"), file).ok());
    writeFile(data.path() / "hand.stg", readFile(fixture("handmade.stg")));
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    const StrategyModel before = s.sm;
    const GameSettings gsBefore = s.gs;
    // The file is read into a copy first, and the editor's model changes only when loaded() is
    // handed the result.
    StrategyModel read = s.sm;
    // The last argument is the question about replacing a file. It can be empty here, because the
    // chosen file already lies in the data folder and nothing is copied.
    const LoadOutcome out =
        loadStrategyFile((data.path() / "hand.stg").string(), data.path().string(), read, {});
    ASSERT_TRUE(out.loaded) << out.problem;
    e.loaded(out.name, read);
    EXPECT_EQ(s.gs.strategyFile, "hand.stg");
    EXPECT_EQ(e.caption(), "Player 1 Strategy    Strategy File: hand.stg");
    EXPECT_EQ(s.sm.playTable, file.playTable);
    EXPECT_EQ(s.sm.deviationTable, file.deviationTable);
    // With the two old tables put back, the model must equal the one before loading. This covers
    // every other field without listing it; the settings below are checked the same way, with the
    // name as the only difference.
    StrategyModel seatsOnly = s.sm;
    seatsOnly.playTable = before.playTable;
    seatsOnly.deviationTable = before.deviationTable;
    EXPECT_EQ(seatsOnly, before);
    GameSettings g = s.gs;
    g.strategyFile = gsBefore.strategyFile;
    EXPECT_EQ(g, gsBefore);
}

TEST(LoadStrategyFile, ADamagedFileLoadsNothingAndSaysWhichLine) {
    ScratchFolder data;
    std::string text = readFile(resource("default.stg"));
    text.replace(text.find("\"D\",\"D\",\"D\",\"D\",\"D\",\"D\",\"D\",\"D\",\"H\",\"H\""), 41,
                 "\"D\",\"D\"");  // row 10 (line 7) loses eight items
    writeFile(data.path() / "short.stg", text);
    StrategyModel sm;
    // The model starts with real tables, so a partly stored read would make it differ from
    // `before`.
    ASSERT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
    const StrategyModel before = sm;
    const LoadOutcome out =
        loadStrategyFile((data.path() / "short.stg").string(), data.path().string(), sm, {});
    EXPECT_FALSE(out.loaded);
    EXPECT_NE(out.problem.find("short.stg, line "), std::string::npos) << out.problem;
    EXPECT_NE(out.problem.find("Nothing was loaded"), std::string::npos);
    EXPECT_EQ(sm, before);

    // Nothing in this test writes a "bj.rul", and still the message is about the ending: the name
    // is judged without a file to read.
    const LoadOutcome notStg =
        loadStrategyFile((data.path() / "bj.rul").string(), data.path().string(), sm, {});
    EXPECT_FALSE(notStg.loaded);
    EXPECT_NE(notStg.problem.find("\".stg\""), std::string::npos) << notStg.problem;
}

TEST(LoadStrategyFile, AFileFromElsewhereIsCopiedInAskingBeforeItReplacesOne) {
    ScratchFolder data;
    ScratchFolder elsewhere;
    const std::string handmade = readFile(fixture("handmade.stg"));
    writeFile(elsewhere.path() / "hand.stg", handmade);
    // The data folder holds a file of the same name with other contents, which is what makes the
    // question necessary.
    writeFile(data.path() / "hand.stg", readFile(resource("default.stg")));
    StrategyModel sm;
    ASSERT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
    const StrategyModel before = sm;
    std::vector<std::string> asked;
    // Builds a callback that notes the name it is asked about and gives a fixed answer. `yes` is
    // captured by value because the callback outlives the call that made it; `asked` is shared by
    // reference, so all the answers count in one list.
    auto answer = [&](bool yes) {
        return [&asked, yes](const std::string& name) {
            asked.push_back(name);
            return yes;
        };
    };
    const std::string chosen = (elsewhere.path() / "hand.stg").string();
    LoadOutcome no = loadStrategyFile(chosen, data.path().string(), sm, answer(false));
    EXPECT_FALSE(no.loaded);
    // A "no" from the player is not a failure: nothing is loaded, but there is no problem text to
    // show either.
    EXPECT_TRUE(no.problem.empty());
    EXPECT_EQ(sm, before);
    EXPECT_EQ(readFile(data.path() / "hand.stg"), readFile(resource("default.stg")));

    LoadOutcome yes = loadStrategyFile(chosen, data.path().string(), sm, answer(true));
    EXPECT_TRUE(yes.loaded);
    EXPECT_EQ(yes.name, "hand.stg");
    // After a "yes" the file in the data folder is replaced, and the tables come from the new
    // contents.
    EXPECT_EQ(readFile(data.path() / "hand.stg"), handmade);
    EXPECT_EQ(sm.deviationTable[10][16], "S>=2");
    EXPECT_EQ(asked, (std::vector<std::string>{"hand.stg", "hand.stg"}));

    // The same file again is copied without a question; a new name as well.
    writeFile(elsewhere.path() / "new.stg", handmade);
    // The callback would answer "no", so a successful load proves that it was not asked. By now
    // both files have the same contents.
    EXPECT_TRUE(loadStrategyFile(chosen, data.path().string(), sm, answer(false)).loaded);
    EXPECT_TRUE(loadStrategyFile((elsewhere.path() / "new.stg").string(), data.path().string(), sm,
                                 answer(false))
                    .loaded);
    // Still the two questions from before.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(readFile(data.path() / "new.stg"), handmade);
}

namespace {

// The published multi-deck (4 to 8 decks) basic strategy, dealer card 2 to
// A, in the codes of the printed charts: Dh double else hit, Ds double else
// stand, Ph split when doubling after a split is allowed else hit, Rh
// surrender else hit; "x|y" is x when the dealer hits soft 17, y when he
// stands. Surrender-else-stand (17 against A) and surrender-else-split (8-8
// against A) have no code in the program's table: those cells keep the
// play that is right when surrender is not possible.
const char* const kPublishedChart[35][10] = {
    {"H", "H", "H", "H", "H", "H", "H", "H", "H", "H"},              // 5
    {"H", "H", "H", "H", "H", "H", "H", "H", "H", "H"},              // 6
    {"H", "H", "H", "H", "H", "H", "H", "H", "H", "H"},              // 7
    {"H", "H", "H", "H", "H", "H", "H", "H", "H", "H"},              // 8
    {"H", "Dh", "Dh", "Dh", "Dh", "H", "H", "H", "H", "H"},          // 9
    {"Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "H", "H"},      // 10
    {"Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh|H"},  // 11
    {"H", "H", "S", "S", "S", "H", "H", "H", "H", "H"},              // 12
    {"S", "S", "S", "S", "S", "H", "H", "H", "H", "H"},              // 13
    {"S", "S", "S", "S", "S", "H", "H", "H", "H", "H"},              // 14
    {"S", "S", "S", "S", "S", "H", "H", "H", "Rh", "Rh|H"},          // 15
    {"S", "S", "S", "S", "S", "H", "H", "Rh", "Rh", "Rh"},           // 16
    {"S", "S", "S", "S", "S", "S", "S", "S", "S", "S"},              // 17
    {"S", "S", "S", "S", "S", "S", "S", "S", "S", "S"},              // 18
    {"S", "S", "S", "S", "S", "S", "S", "S", "S", "S"},              // 19
    {"S", "S", "S", "S", "S", "S", "S", "S", "S", "S"},              // 20
    {"S", "S", "S", "S", "S", "S", "S", "S", "S", "S"},              // 21
    {"H", "H", "H", "Dh", "Dh", "H", "H", "H", "H", "H"},            // A2
    {"H", "H", "H", "Dh", "Dh", "H", "H", "H", "H", "H"},            // A3
    {"H", "H", "Dh", "Dh", "Dh", "H", "H", "H", "H", "H"},           // A4
    {"H", "H", "Dh", "Dh", "Dh", "H", "H", "H", "H", "H"},           // A5
    {"H", "Dh", "Dh", "Dh", "Dh", "H", "H", "H", "H", "H"},          // A6
    {"Ds|S", "Ds", "Ds", "Ds", "Ds", "S", "S", "H", "H", "H|S"},     // A7
    {"S", "S", "S", "S", "Ds|S", "S", "S", "S", "S", "S"},           // A8
    {"S", "S", "S", "S", "S", "S", "S", "S", "S", "S"},              // A9
    {"Ph", "Ph", "P", "P", "P", "P", "H", "H", "H", "H"},            // 2-2
    {"Ph", "Ph", "P", "P", "P", "P", "H", "H", "H", "H"},            // 3-3
    {"H", "H", "H", "Ph", "Ph", "H", "H", "H", "H", "H"},            // 4-4
    {"Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "Dh", "H", "H"},      // 5-5
    {"Ph", "P", "P", "P", "P", "H", "H", "H", "H", "H"},             // 6-6
    {"P", "P", "P", "P", "P", "P", "H", "H", "H", "H"},              // 7-7
    {"P", "P", "P", "P", "P", "P", "P", "P", "P", "P"},              // 8-8
    {"P", "P", "P", "P", "P", "S", "P", "P", "S", "S"},              // 9-9
    {"S", "S", "S", "S", "S", "S", "S", "S", "S", "S"},              // 10-10
    {"P", "P", "P", "P", "P", "P", "P", "P", "P", "P"},              // A-A
};

// The total of the hand of a table row and whether it is soft.
std::pair<int, bool> handOfRow(int row) {
    // Up to row 21 the row is the hard total. Rows 22 to 29 are soft hands, 9 above their total:
    // row 22 is A2, soft 13. Pair rows are the card plus 28, so row 35 is 7-7, hard 14, while row
    // 39 is two aces and counts as soft 12.
    if (row <= 21) return {row, false};
    if (row <= 29) return {row - 9, true};
    const int card = row - 28;
    return card == 11 ? std::pair{12, true} : std::pair{2 * card, false};
}

// The published play of one cell under the rules `gs`.
std::string publishedPlay(const GameSettings& gs, int row, int col) {
    // The chart starts at row 5 and dealer card 2, so both indexes are moved down to 0.
    std::string code = kPublishedChart[row - 5][col - 2];
    // Codes that depend on soft 17 are settled first, since the part chosen may itself be a code:
    // "Dh|H" gives "Dh" when the dealer hits and "H" when he stands.
    if (const auto bar = code.find('|'); bar != std::string::npos)
        code = gs.dealerHitsSoft17 != 0 ? code.substr(0, bar) : code.substr(bar + 1);
    const auto [total, soft] = handOfRow(row);
    // Soft hands may double only under AnyTwo. 10 and 11 may under all three rules, and 9 under
    // all but the strictest. The pair 5-5 counts as hard 10, so it keeps its double throughout.
    const bool mayDouble = gs.doubling == Doubling::AnyTwo ||
                           (!soft && (total == 10 || total == 11 ||
                                      (total == 9 && gs.doubling == Doubling::NineToEleven)));
    // Each two-letter code falls back to another move when its rule is off: under TenEleven a soft
    // 18 with "Ds" stands, and a hard 9 with "Dh" hits. Plain letters pass through unchanged.
    if (code == "Dh") return mayDouble ? "D" : "H";
    if (code == "Ds") return mayDouble ? "D" : "S";
    if (code == "Ph") return gs.doubleAfterSplit != 0 ? "P" : "H";
    if (code == "Rh") return gs.surrenderOffered != 0 ? "R" : "H";
    return code;
}

}  // namespace

// Optimize under every combination of the house rules it reads gives the
// whole published chart for those rules: never a double the rules forbid
// (soft 18 and 19 stand instead, everything else hits), never a split or a
// surrender the chart does not make.
TEST(Optimize, EveryRuleCombinationGivesThePublishedChart) {
    StrategyModel shippedTables;
    ASSERT_TRUE(readStrategyFile(resource("default.stg"), shippedTables).ok());
    // Three doubling rules and three rules that are on or off make 3 x 2 x 2 x 2 = 24
    // combinations, each starting from freshly read settings.
    for (int doubling = 0; doubling < 3; ++doubling)
        for (int h17 = 0; h17 < 2; ++h17)
            for (int das = 0; das < 2; ++das)
                for (int surrender = 0; surrender < 2; ++surrender) {
                    Shipped s;
                    s.gs.doubling = static_cast<Doubling>(doubling);
                    s.gs.dealerHitsSoft17 = h17;
                    s.gs.doubleAfterSplit = das;
                    s.gs.surrenderOffered = surrender;
                    const std::string rules = std::string(doubling == 0   ? "any two"
                                                          : doubling == 1 ? "9,10,11"
                                                                          : "10,11") +
                                              (h17 ? ", H17" : ", S17") + (das ? ", DAS" : "") +
                                              (surrender ? ", surrender" : "");
                    s.sm.playTable[2][5] = "S";  // whatever the tables held before
                    s.sm.deviationTable[2][5] = "H>=9";
                    StrategyEditor e(s.gs, s.sm, s.editorSeat);
                    e.open();
                    ASSERT_FALSE(e.optimize(resource("default.stg"))) << rules;
                    // The house rules touch only the playing table; the deviations go back to the
                    // shipped ones in every case.
                    EXPECT_EQ(s.sm.deviationTable, shippedTables.deviationTable) << rules;
                    // The published chart has no rows below 5, so the comparison begins at the
                    // first row a file stores.
                    for (int r = kFirstStoredRow; r <= kLastRow; ++r)
                        for (int c = kFirstCol; c <= kLastCol; ++c)
                            EXPECT_EQ(s.sm.playTable[c][r], publishedPlay(s.gs, r, c))
                                << rules << ": " << rowLabel(r) << " against " << columnLabel(c);
                }
}

TEST(Optimize, ShippedRulesGiveDefaultStgBack) {
    StrategyModel shippedTables;
    ASSERT_TRUE(readStrategyFile(resource("default.stg"), shippedTables).ok());
    GameSettings gs;
    StrategyModel sm;
    // Here the settings come from the shipped "bj.rul" rather than the fixture, since this pair of
    // shipped files is what must agree.
    ASSERT_FALSE(readSettingsFile(resource("bj.rul"), gs, sm));
    StrategyModel::Table t = shippedTables.playTable;
    // The adjustment is called directly on a copy, without an editor. Under the shipped rules it
    // must leave every cell as it is.
    adjustForHouseRules(houseRules(gs), t);
    EXPECT_EQ(t, shippedTables.playTable);
}

// After Optimize the editor knows which cells changed and says so, by row.
TEST(Optimize, SaysWhichCellsChanged) {
    Shipped s;
    // With doubling on 10 and 11 only, the doubles on 9 and on all soft hands have to go.
    s.gs.doubling = Doubling::TenEleven;
    s.sm.deviationTable[10][16] = "S>=0";
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    EXPECT_EQ(e.optimizeSummary(), "");
    ASSERT_FALSE(e.optimize(resource("default.stg")));
    // By row, from 9 through A2 to A8: 4 + 2 + 2 + 3 + 3 + 4 + 5 + 1 = 24. The changed cell in the
    // Custom table is not counted here.
    EXPECT_EQ(e.optimizedCells().size(), 24u);
    // The list is in row order and uses table numbers, here row 9 against 3, followed by the old
    // and the new move. optimizedCell below takes grid numbers instead: A7 is table row 27 but
    // grid row 23.
    EXPECT_EQ(e.optimizedCells().front(), (CellChange{9, 3, "D", "H"}));
    EXPECT_EQ(e.optimizeSummary(),
              "24 cells changed:\n"
              "9 against 3, 4, 5, 6: H (was D)\n"
              "A2 against 5, 6: H (was D)\n"
              "A3 against 5, 6: H (was D)\n"
              "A4 against 4, 5, 6: H (was D)\n"
              "A5 against 4, 5, 6: H (was D)\n"
              "A6 against 3, 4, 5, 6: H (was D)\n"
              "A7 against 2, 3, 4, 5, 6: S (was D)\n"
              "A8 against 6: S (was D)\n"
              "The Custom table is the shipped one again: 1 cell changed there.");
    EXPECT_TRUE(e.optimizedCell(23, 1));   // A7 against 2
    EXPECT_FALSE(e.optimizedCell(23, 6));  // A7 against 7

    // A cell the player sets again is no longer one that Optimize changed.
    e.select(23, 1, 24, 2);
    // The block is A7 and A8 against 2 and 3, four cells. Only the two of A7 were on the list,
    // which therefore shrinks from 24 to 22.
    ASSERT_FALSE(e.moveButton(Move::Double));
    EXPECT_FALSE(e.optimizedCell(23, 1));
    EXPECT_FALSE(e.optimizedCell(24, 2));
    EXPECT_TRUE(e.optimizedCell(23, 3));
    EXPECT_EQ(e.optimizedCells().size(), 22u);

    // Optimize again changes just those two back; under the same rules after
    // that, nothing.
    ASSERT_FALSE(e.optimize(resource("default.stg")));
    // Changes are counted against the chart as it stood just before this run, so all four cells of
    // the block appear, including those of A8 that the first run had left alone. The Custom table
    // did not change this time, so its line is missing.
    EXPECT_EQ(e.optimizeSummary(),
              "4 cells changed:\nA7 against 2, 3: S (was D)\nA8 against 2, 3: S (was D)");
    ASSERT_FALSE(e.optimize(resource("default.stg")));
    EXPECT_EQ(e.optimizeSummary(), "No cells changed: the chart already fits the house rules.");
    // The list belongs to the latest run alone; a run that changes nothing empties it.
    EXPECT_TRUE(e.optimizedCells().empty());
}

TEST(Optimize, AnUnreadableShippedFileChangesNothing) {
    ScratchFolder data;
    Shipped s;
    // This move differs from the shipped chart, so a table that was reset before the file proved
    // unreadable would be noticed.
    s.sm.playTable[2][5] = "S";
    const StrategyModel before = s.sm;
    StrategyEditor e(s.gs, s.sm, s.editorSeat);
    e.open();
    const auto err = e.optimize((data.path() / "missing.stg").string());
    // Optimize starts from the shipped file, so without it there is no result, just an error that
    // names the file.
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("missing.stg"), std::string::npos) << *err;
    EXPECT_EQ(s.sm, before);
}
