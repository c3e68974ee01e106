// The rules of the house rules, play options and players dialogs.
#include <gtest/gtest.h>

#include "core/forms/settingsforms.h"
#include "tests/support/testutil.h"

using namespace korvo;

namespace {

// The shipped set-up: 6 decks, 75%, casino 3/4/300, seat 1 human, seat 2 computer.
GameSettings shipped() {
    GameSettings gs;
    StrategyModel sm;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one. A failed read is still counted against the calling test.
    EXPECT_FALSE(readSettingsFile(korvo::test::resource("bj.rul"), gs, sm));
    return gs;
}

}  // namespace

// Each dialog is tested the same way: a form is made from the settings, a copy stands for what the
// user typed, and the apply function gets both, so it can tell a changed box from one left alone.
TEST(RulesForm, RefusesEachTypedValueOutOfRangeNamingTheBoxAndStoresNothing) {
    struct Case {
        // A pointer to member lets each row pick the text box it types into, so one loop serves
        // all five.
        std::string RulesForm::*box;
        const char* typed;
        const char* name;
        const char* says;  // part of the message
    };
    // Most boxes get a value just outside each end of their range, then text that is no plain
    // number. 7O% holds the letter O, and 1e3 is refused although 1000 would be in range, because
    // an exponent is not accepted.
    const Case cases[] = {
        {&RulesForm::decks, "9", "cboDecks", "\"Decks\" takes a whole number from 1 to 8"},
        {&RulesForm::decks, "0", "cboDecks", "from 1 to 8"},
        {&RulesForm::decks, "2.5", "cboDecks", "\"2.5\" cannot be used"},
        {&RulesForm::decks, "six", "cboDecks", "the old value 6 stays"},
        {&RulesForm::decks, "", "cboDecks", "An empty box cannot be used"},
        {&RulesForm::penetration, "85%", "cboPen", "\"Penetration\" takes 50% to 80%"},
        {&RulesForm::penetration, "45", "cboPen", "the old value 75% stays"},
        {&RulesForm::penetration, "7O%", "cboPen", "50% to 80%"},
        {&RulesForm::penetration, "600%", "cboPen", "50% to 80%"},
        {&RulesForm::riffleSize, "0", "txtRiffle",
         "\"Riffle Size\" takes a whole number from 1 to 52"},
        {&RulesForm::riffleSize, "53", "txtRiffle", "from 1 to 52"},
        {&RulesForm::shuffleLoops, "-1", "txtLoops",
         "\"Shuffle Loops\" takes a whole number from 0 to 20"},
        {&RulesForm::shuffleLoops, "21", "txtLoops", "from 0 to 20"},
        {&RulesForm::washEvery, "32768", "txtWash",
         "\"Wash cards every\" takes a whole number of hands from 0 to 32767"},
        {&RulesForm::washEvery, "1e3", "txtWash", "the old value 300 stays"},
    };
    for (const auto& c : cases) {
        GameSettings gs = shipped();
        const GameSettings before = gs;
        const RulesForm opened = rulesFormFor(gs);
        RulesForm shown = opened;
        shown.splitOnce = true;  // a change that must not be stored either
        shown.surrenderOffered = true;
        // The dot in c.box binds tighter than the .* operator, so this picks the member of shown
        // that the row names.
        shown.*c.box = c.typed;
        const auto refused = applyRules(shown, opened, gs);
        ASSERT_TRUE(refused) << c.typed;
        EXPECT_EQ(refused->box, c.name);
        EXPECT_NE(refused->message.find(c.says), std::string::npos) << refused->message;
        // The text kept with the refusal is the one the dialog opened with, not the one typed.
        EXPECT_EQ(refused->oldText, opened.*c.box);
        EXPECT_EQ(gs, before) << c.typed;
    }
}

TEST(RulesForm, StoresTypedValuesAtTheEdgesOfTheirRanges) {
    GameSettings gs = shipped();
    const RulesForm opened = rulesFormFor(gs);
    EXPECT_EQ(opened.decks, "6");
    EXPECT_EQ(opened.penetration, "75%");
    EXPECT_EQ(opened.washEvery, "300");
    RulesForm shown = opened;
    // Spaces around the number are ignored. This and the boxes below sit on an end of their range,
    // except the penetration, which shows that a value between the round steps is accepted.
    shown.decks = " 8 ";
    shown.penetration = "62";  // any percentage in range, the sign added
    shown.riffleSize = "52";
    shown.shuffleLoops = "0";
    shown.washEvery = "32767";
    ASSERT_FALSE(applyRules(shown, opened, gs));
    EXPECT_EQ(gs.decks, 8);
    EXPECT_EQ(gs.penetration, "62%");
    EXPECT_EQ(gs.riffleSize, 52);
    EXPECT_EQ(gs.shuffleLoops, 0);
    EXPECT_EQ(gs.washEvery, 32767);
}

TEST(RulesForm, AValueTheDialogOpenedWithStaysEvenOutsideTheBoxRange) {
    // A file written by an older version may hold riffle size 0; leaving the
    // box alone must not lock the dialog, whose only way out is OK.
    GameSettings gs = shipped();
    gs.riffleSize = 0;
    const RulesForm opened = rulesFormFor(gs);
    // Both forms hold the same riffle text, so that box counts as untouched and its 0 is not held
    // against the range 1 to 52. The deck count differs and is checked and stored.
    RulesForm shown = opened;
    shown.decks = "2";
    ASSERT_FALSE(applyRules(shown, opened, gs));
    EXPECT_EQ(gs.riffleSize, 0);
    EXPECT_EQ(gs.decks, 2);
}

TEST(RulesForm, DoublingAndSplittingOptionsLeaveExactlyOneFieldSetEachTime) {
    GameSettings gs = shipped();
    // The settings carry over from one round to the next, so a flag not cleared by the earlier
    // choice would make a sum below 2. TenEleven comes up twice, reached from NineToEleven and
    // again from AnyTwo.
    const Doubling doublings[] = {Doubling::NineToEleven, Doubling::TenEleven, Doubling::AnyTwo,
                                  Doubling::TenEleven};
    bool once = false;
    for (Doubling d : doublings) {
        const RulesForm opened = rulesFormFor(gs);
        // Still holds the choice of the round before, so this checks that a newly opened form
        // shows what was stored. In the first round it is the shipped value, which is off.
        EXPECT_EQ(opened.splitOnce, once);
        RulesForm shown = opened;
        once = !once;
        shown.splitOnce = once;
        shown.doubling = d;
        ASSERT_FALSE(applyRules(shown, opened, gs));
        EXPECT_EQ(gs.splitOnce + gs.splitMultiple, 1);
        EXPECT_EQ(gs.splitOnce, once ? 1 : 0);
        EXPECT_EQ(gs.doubleAnyTwo + gs.doubleNineToEleven + gs.doubleTenEleven, 1);
        // Reads the rule back through a new form, which proves that the right flag is set and not
        // merely one flag.
        EXPECT_EQ(rulesFormFor(gs).doubling, d);
    }
}

TEST(RulesForm, RandomShuffleIsStoredAtOnceAndKeepsTheCasinoNumbers) {
    GameSettings gs = shipped();
    const RulesForm opened = rulesFormFor(gs);
    EXPECT_TRUE(opened.casino);
    // Writes to the settings without waiting for OK, so the type is already 0 before applyRules
    // runs. The form in opened still says casino.
    chooseShuffle(gs, false);
    EXPECT_EQ(gs.shuffleType, 0);
    RulesForm shown = opened;
    // Brings the form in line with the choice already stored, as applyRules takes the shuffle type
    // from the form too.
    shown.casino = false;
    ASSERT_FALSE(applyRules(shown, opened, gs));
    EXPECT_EQ(gs.shuffleType, 0);
    // Riffle size, loops and wash interval have no part in a random shuffle but are kept, so going
    // back to the casino shuffle finds them again.
    EXPECT_EQ(gs.riffleSize, 3);
    EXPECT_EQ(gs.shuffleLoops, 4);
    EXPECT_EQ(gs.washEvery, 300);
}

TEST(OptionsForm, EitherTutorForcesErrorRecordingAtOpeningAndAtOk) {
    struct Case {
        bool betting, playing, recordBox;
        int16_t stored;
    };
    // The stored value is the OR of the three boxes. In the fourth row all are off and 0 is
    // expected, although opening had already set the field to 1, so applying has to clear it as
    // well as set it.
    const Case cases[] = {
        {true, false, false, 1},  {false, true, false, 1}, {true, true, false, 1},
        {false, false, false, 0}, {false, false, true, 1},
    };
    for (const auto& c : cases) {
        GameSettings gs = shipped();
        gs.recordErrors = 0;
        gs.bettingTutor = 1;
        // Takes the settings by reference and changes them: the form is filled from the old value,
        // and then the tutor that is on turns the field on.
        const OptionsForm opened = openOptions(gs);
        EXPECT_FALSE(opened.recordErrors);  // the box shows the old value
        EXPECT_EQ(gs.recordErrors, 1);      // the field is already on
        OptionsForm shown = opened;
        shown.bettingTutor = c.betting;
        shown.playingTutor = c.playing;
        shown.recordErrors = c.recordBox;
        ASSERT_FALSE(applyOptions(shown, opened, gs));
        EXPECT_EQ(gs.recordErrors, c.stored) << c.betting << c.playing << c.recordBox;
        EXPECT_EQ(gs.bettingTutor, c.betting ? 1 : 0);
        EXPECT_EQ(gs.playingTutor, c.playing ? 1 : 0);
    }
}

TEST(OptionsForm, DelaysTakeFractionsAndRefuseNegativesAndText) {
    GameSettings gs = shipped();
    const OptionsForm opened = openOptions(gs);
    EXPECT_EQ(opened.delayDeal, "5");
    OptionsForm shown = opened;
    // Zero is accepted as a delay, and a fraction may be typed without its leading zero. The
    // fractions here are exact in binary, so plain equality works on the floats below.
    shown.delayShuffle = "0";
    shown.delayDeal = "2.5";
    shown.delayPlay = ".5";
    shown.delayCollect = "12";
    shown.handsDown = true;
    ASSERT_FALSE(applyOptions(shown, opened, gs));
    EXPECT_EQ(gs.delayShuffle, 0.0f);
    EXPECT_EQ(gs.delayDeal, 2.5f);
    EXPECT_EQ(gs.delayPlay, 0.5f);
    EXPECT_EQ(gs.delayCollect, 12.0f);
    EXPECT_EQ(gs.handsDown, 1);

    // The last value has a comma, which is not taken as a decimal point, so 1,5 is refused and not
    // read as 1.5 or 15.
    for (const char* bad : {"-1", "fast", "", "1,5"}) {
        GameSettings g = shipped();
        // Taken before openOptions, which is able to change the settings. The comparison at the
        // end therefore also shows that opening changed nothing in the shipped set-up.
        const GameSettings before = g;
        const OptionsForm o = openOptions(g);
        OptionsForm s = o;
        // A valid change beside the bad delay, which must be held back with it.
        s.casinoSounds = false;
        s.delayPlay = bad;
        const auto refused = applyOptions(s, o, g);
        ASSERT_TRUE(refused) << bad;
        EXPECT_EQ(refused->box, "txtPlay");
        EXPECT_NE(refused->message.find("\"Card Play\" takes tenths of a second from 0 to 100"),
                  std::string::npos)
            << refused->message;
        EXPECT_EQ(g, before);
    }
}

TEST(PlayersForm, AFractionalBankrollIsShownWithItsFractionAndStoredBackUnchanged) {
    GameSettings gs = shipped();
    // Index 0 is a filler, since seats count from 1. 1234567.5 needs eight digits, one more than
    // formatSingle keeps, so reading a text in that form back would lose the half.
    gs.bankroll = {0, 1012.5f, -40.f, 1234567.5f};
    const PlayersForm opened = playersFormFor(gs);
    EXPECT_EQ(opened.bankroll[1], "$1012.5");
    EXPECT_EQ(opened.bankroll[2], "$-40");  // a loss saved as the bankroll stays as it is
    EXPECT_EQ(opened.betUnit[1], "$10");
    // The same form is passed twice, so no box has changed. That is why -40 passes here, although
    // a typed bankroll has to be above 0.
    const auto ok = applyPlayers(opened, opened, gs);
    EXPECT_TRUE(ok.done());
    EXPECT_EQ(gs.bankroll[1], 1012.5f);
    EXPECT_EQ(gs.bankroll[2], -40.f);
    EXPECT_EQ(gs.bankroll[3], 1234567.5f);

    // Typed, with or without the dollar sign.
    PlayersForm shown = opened;
    shown.bankroll[2] = "$2500.25";
    shown.bankroll[3] = "750";
    shown.betUnit[3] = "5";
    EXPECT_TRUE(applyPlayers(shown, opened, gs).done());
    EXPECT_EQ(gs.bankroll[2], 2500.25f);
    EXPECT_EQ(gs.bankroll[3], 750.f);
    EXPECT_EQ(gs.betUnit[3], 5);
    // The text is made anew from the stored number, so the dollar sign appears whether or not it
    // was typed.
    EXPECT_EQ(playersFormFor(gs).bankroll[2], "$2500.25");
}

TEST(PlayersForm, RefusesBankrollsAndUnitsOutOfRangeAndStoresNothing) {
    struct Case {
        // Chooses the column: true types into the bankroll of the seat, false into its bet unit.
        bool bankroll;
        int seat;
        const char* typed;
        const char* says;
    };
    // Bankrolls run from above 0 to 10000000 and may have a fraction, while bet units are whole
    // dollars from 1 to 32767, so $2.5 is refused only as a unit. The message names the seat in
    // words, the box by its number.
    const Case cases[] = {
        {true, 1, "$0", "\"Bankroll\" of Position One takes dollars above 0"},
        {true, 2, "-5", "of Position Two"},
        {true, 3, "$lots", "\"$lots\" cannot be used; the old value $1000 stays."},
        {true, 1, "$20000000", "at most 10000000"},
        {false, 1, "$0", "\"Bet Unit\" of Position One takes whole dollars from 1 to 32767"},
        {false, 2, "$32768", "from 1 to 32767"},
        {false, 3, "$2.5", "the old value $10 stays"},
    };
    for (const auto& c : cases) {
        GameSettings gs = shipped();
        const GameSettings before = gs;
        const PlayersForm opened = playersFormFor(gs);
        PlayersForm shown = opened;
        // Seat 3 is empty in the shipped set-up, so this is a real change, and it must not be
        // stored while another box is refused.
        shown.player[3] = kSeatComputer;
        (c.bankroll ? shown.bankroll : shown.betUnit)[c.seat] = c.typed;
        const auto ok = applyPlayers(shown, opened, gs);
        ASSERT_TRUE(ok.refused) << c.typed;
        EXPECT_EQ(ok.refused->box, (c.bankroll ? "cboBank" : "cboUnit") + std::to_string(c.seat));
        EXPECT_NE(ok.refused->message.find(c.says), std::string::npos) << ok.refused->message;
        EXPECT_EQ(gs, before);
    }
}

TEST(PlayersForm, WongInOnlyForAHumanAndLostWhenTheSeatStopsBeingHuman) {
    GameSettings gs = shipped();  // seat 1 human, seat 2 computer, seat 3 empty
    PlayersForm form = playersFormFor(gs);
    EXPECT_EQ(form.wong, (std::array<bool, 4>{}));
    // The return value is the message to show, or nullopt when the click was accepted. Seat 2 is a
    // computer, so the tick stays off.
    EXPECT_EQ(chooseWong(form, gs, 2), kWongOnlyHumanMessage);
    EXPECT_FALSE(form.wong[2]);
    EXPECT_EQ(chooseWong(form, gs, 1), std::nullopt);
    EXPECT_TRUE(form.wong[1]);
    choosePlayer(form, gs, 3, kSeatHuman);  // stored at once
    EXPECT_EQ(gs.seatType[3], kSeatHuman);
    // Accepted only because the line above made seat 3 human. The tick moves here from seat 1.
    EXPECT_EQ(chooseWong(form, gs, 3), std::nullopt);
    EXPECT_FALSE(form.wong[1]);  // at most one seat waits
    EXPECT_TRUE(form.wong[3]);
    // Changing the kind of player clears the tick on that seat, since it is tied to a human.
    choosePlayer(form, gs, 3, kSeatComputer);
    EXPECT_FALSE(form.wong[3]);
    EXPECT_EQ(gs.seatType[3], kSeatComputer);
}

TEST(PlayersForm, NoHumanKeepsTheDialogOpenButStoresTheValues) {
    GameSettings gs = shipped();
    const PlayersForm opened = playersFormFor(gs);
    PlayersForm shown = opened;
    // Every seat is a computer or empty. Unlike a refused value, this does not hold back storing:
    // the seats and the bankroll below reach the settings, and only done() stays false.
    shown.player = {0, kSeatComputer, kSeatNone, kSeatComputer};
    shown.bankroll[1] = "$250";
    const auto ok = applyPlayers(shown, opened, gs);
    EXPECT_TRUE(ok.noHuman);
    EXPECT_FALSE(ok.done());
    EXPECT_EQ(gs.seatType, (std::array<int16_t, 4>{0, 2, 0, 2}));
    EXPECT_EQ(gs.bankroll[1], 250.f);

    shown.player[2] = kSeatHuman;
    shown.wong[2] = true;
    // The dialog is still the same one, so the form it opened with is passed again, although the
    // first try has already changed the settings.
    const auto again = applyPlayers(shown, opened, gs);
    EXPECT_TRUE(again.done());
    // The result is the number of the ticked seat.
    EXPECT_EQ(again.wongChoice, 2);
    EXPECT_EQ(gs.seatType[2], kSeatHuman);  // the engine makes it None when it takes the choice
}

TEST(OptionsForm, DelaysAreBoundedToAHundredTenthsAndRefusedWithTheRange) {
    struct Case {
        const char* typed;
        bool taken;
    };
    // Both ends, 0 and 100, are accepted. A value with an exponent is refused as well, here 1e9,
    // which would be far too large in any case.
    const Case cases[] = {{"0", true},       {"100", true},  {"99.9", true}, {"100.5", false},
                          {"999999", false}, {"1e9", false}, {"-0.1", false}};
    for (const auto& c : cases) {
        GameSettings gs = shipped();
        const GameSettings before = gs;
        const OptionsForm opened = openOptions(gs);
        OptionsForm shown = opened;
        shown.delayShuffle = c.typed;
        const auto refused = applyOptions(shown, opened, gs);
        EXPECT_EQ(static_cast<bool>(refused), !c.taken) << c.typed;
        // Compared only after a refusal, because an accepted delay is meant to change the
        // settings.
        if (refused) {
            EXPECT_EQ(refused->box, "txtShuffle");
            EXPECT_NE(refused->message.find("\"Card Shuffle\" takes tenths of a second from 0 to "
                                            "100 (fractions allowed)"),
                      std::string::npos)
                << refused->message;
            EXPECT_EQ(gs, before) << c.typed;
        }
    }
}

TEST(SettingsForms, EveryRefusedValueOfOneOkIsNamedInOneMessage) {
    {
        GameSettings gs = shipped();
        const GameSettings before = gs;
        const RulesForm opened = rulesFormFor(gs);
        RulesForm shown = opened;
        shown.decks = "9";
        shown.penetration = "90%";
        shown.washEvery = "-3";
        const auto refused = applyRules(shown, opened, gs);
        ASSERT_TRUE(refused);
        // All boxes are checked before the answer is given, so one OK reports three problems at
        // once. They come in the order decks, penetration, wash.
        ASSERT_EQ(refused.all.size(), 3u);
        EXPECT_EQ(refused.all[0].box, "cboDecks");
        EXPECT_EQ(refused.all[1].box, "cboPen");
        EXPECT_EQ(refused.all[2].box, "txtWash");
        // The joined message puts an empty line between the single ones and none after the last.
        EXPECT_EQ(refused.message(), refused.all[0].message + "\n\n" + refused.all[1].message +
                                         "\n\n" + refused.all[2].message);
        EXPECT_EQ(gs, before);
    }
    {
        GameSettings gs = shipped();
        const OptionsForm opened = openOptions(gs);
        // Taken after openOptions here, so that a field changed by opening could not be mistaken
        // for one stored by the refused OK.
        const GameSettings before = gs;
        OptionsForm shown = opened;
        shown.delayDeal = "500";
        shown.delayCollect = "soon";
        const auto refused = applyOptions(shown, opened, gs);
        ASSERT_EQ(refused.all.size(), 2u);
        EXPECT_NE(refused.message().find("\"Card Deal\""), std::string::npos);
        EXPECT_NE(refused.message().find("\"Card Collect\""), std::string::npos);
        EXPECT_EQ(gs, before);
    }
    {
        GameSettings gs = shipped();
        const GameSettings before = gs;
        const PlayersForm opened = playersFormFor(gs);
        PlayersForm shown = opened;
        shown.bankroll[1] = "$0";
        shown.betUnit[1] = "$0";
        shown.bankroll[3] = "lots";
        shown.betUnit[2] = "$25";  // a good value is not stored either
        const auto ok = applyPlayers(shown, opened, gs);
        // The order goes seat by seat, with the bankroll ahead of the unit. Going column by column
        // would put cboBank3 second.
        ASSERT_EQ(ok.refused.all.size(), 3u);
        EXPECT_EQ(ok.refused.all[0].box, "cboBank1");
        EXPECT_EQ(ok.refused.all[1].box, "cboUnit1");
        EXPECT_EQ(ok.refused.all[2].box, "cboBank3");
        EXPECT_EQ(gs, before);
    }
}

TEST(SettingsForms, CancelPutsBackWhatTheDialogsChangedAtOnce) {
    GameSettings gs = shipped();
    gs.recordErrors = 0;
    gs.playingTutor = 1;

    // The caller keeps this copy from before the dialog acts, and cancelling restores the settings
    // from it.
    const GameSettings rulesOpened = gs;
    // Picks the opposite of the present type: casino if it is 0, random otherwise. The test thus
    // sees a change whatever the shipped type is.
    chooseShuffle(gs, gs.shuffleType == 0);  // acts at once
    ASSERT_NE(gs.shuffleType, rulesOpened.shuffleType);
    cancelRules(rulesOpened, gs);
    EXPECT_EQ(gs, rulesOpened);

    // Has to be taken before openOptions, which turns recordErrors from 0 to 1. A copy made
    // afterwards would hold the 1, and cancelling could not bring back the 0.
    const GameSettings optionsOpened = gs;
    openOptions(gs);  // a tutor that is on turns error recording on
    ASSERT_EQ(gs.recordErrors, 1);
    cancelOptions(optionsOpened, gs);
    EXPECT_EQ(gs, optionsOpened);

    const GameSettings playersOpened = gs;
    PlayersForm form = playersFormFor(gs);
    // Seat 1 is the only human in the shipped set-up, so after this change none is left and the OK
    // below cannot close the dialog.
    choosePlayer(form, gs, 1, kSeatComputer);  // acts at once
    choosePlayer(form, gs, 3, kSeatComputer);
    PlayersForm shown = form;
    shown.bankroll[2] = "$250";
    shown.betUnit[2] = "$5";
    ASSERT_TRUE(applyPlayers(shown, form, gs).noHuman);  // stored, the dialog stays open
    ASSERT_EQ(gs.bankroll[2], 250.f);
    // Undoes two kinds of change together: the seats stored at each click and the bankroll and
    // unit stored by the OK that left the dialog open.
    cancelPlayers(playersOpened, gs);
    EXPECT_EQ(gs, playersOpened);
}

TEST(PlayersForm, TheChosenWongInIsUntickedByClickingItAgain) {
    GameSettings gs = shipped();  // seat 1 human
    PlayersForm form = playersFormFor(gs);
    EXPECT_EQ(chooseWong(form, gs, 1), std::nullopt);
    EXPECT_TRUE(form.wong[1]);
    EXPECT_EQ(chooseWong(form, gs, 1), std::nullopt);
    EXPECT_EQ(form.wong, (std::array<bool, 4>{}));
    // Seats count from 1, so 0 is free to mean that no seat was chosen.
    EXPECT_EQ(applyPlayers(form, playersFormFor(gs), gs).wongChoice, 0);
}
