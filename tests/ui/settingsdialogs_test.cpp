// The house rules, play options and players dialogs, opened from the main
// window's Game menu and driven as a player would: clicks and typing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/stats/statsviews.h"
#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/presentation/sounds.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmoptions.h"
#include "ui/shell/frmplayers.h"
#include "ui/shell/frmrules.h"
#include "ui/strategy/frmstrategy.h"
#include "ui/table/tabledisplay.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Acts on the modal dialog of type D once it shows. Whatever happens, the
// dialog is closed afterwards so that a failing test cannot hang.
template <class D>
void whenShown(std::function<void(D*)> act) {
    // The zero timer is queued before the dialog exists and fires inside the dialog's own event
    // loop, so call this first and open the dialog next. The function returns before the timer
    // fires, hence the copy of act; what act itself captures by reference must still be alive
    // then, which holds while the test waits in trigger().
    QTimer::singleShot(0, [act] {
        // The cast gives null both when no modal window is up and when the one showing is of
        // another type.
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        EXPECT_NE(d, nullptr) << "no " << D::staticMetaObject.className() << " showing";
        if (!d) return;
        act(d);
        // A dialog still open here would keep its event loop, and so the test, waiting. It is
        // reported as a failure and then rejected.
        if (d->isVisible()) {
            ADD_FAILURE() << d->objectName().toStdString() << " was left open";
            d->done(QDialog::Rejected);
        }
    });
}

// Types `text` into a box as a player does: select what is there, type over it.
void typeInto(QWidget* box, const QString& text) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    // A combo box is not a line edit, so the first cast gave null for it. Its inner edit is used
    // instead; that is null for a list that cannot be typed into, and the check below reports it.
    if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // With the old text selected, the first key typed replaces it; otherwise "8" typed over "6"
    // would leave both digits in the box.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The player declines insurance whenever it is offered.
bool declineInsurance(FrmMain& w) {
    // The dialog pointer may be null or the dialog hidden. True tells the idle callback that this
    // turn has been used up and it should return.
    FrmInsurance* ins = w.insuranceDialog();
    if (!ins || !ins->isVisible()) return false;
    ins->cmdNo->click();
    return true;
}

// An empty log gives an empty string, so this can be printed in a failure message even when no box
// was shown.
QString lastMessage() {
    return msgbox::log().isEmpty() ? QString() : msgbox::log().last();
}

}  // namespace

// The shipped set-up in a fresh data folder: 6 decks, 75%, a casino shuffle
// of 3/4/300, seat 1 human, seat 2 computer, seat 3 empty.
class Dialogs : public ::testing::Test {
protected:
    // Starts the main window, then sets the four delays to 0 so that games run without pauses.
    // Several tests rely on that 0 as the old value a delay box returns to after a refusal.
    // Clearing the log last lets tests count only the messages they cause.
    Dialogs() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        gs.delayShuffle = gs.delayDeal = gs.delayPlay = gs.delayCollect = 0;
        msgbox::log().clear();
    }
    // Finds the menu action by object name and fires it. For a dialog this returns when the dialog
    // has closed, for mnuStart when the game has ended, so the lines after a call can check the
    // outcome.
    void trigger(const char* menu) {
        QAction* a = w.findChild<QAction*>(menu);
        ASSERT_NE(a, nullptr) << menu;
        a->trigger();
    }
    DataFolder data;
    // Tests that play a game put their player into its onIdle callback, which acts whenever the
    // table waits.
    GameClock clock;
    AppState state;
    // An alias into state, not a copy: a test writing gs changes what the dialogs and the engine
    // read. It has to be declared after state.
    GameSettings& gs = state.gs;
    FrmMain w;
};

// Checks every shown value first, then changes some of them and reads the settings back after the
// dialog has closed.
TEST_F(Dialogs, RulesShowTheSettingsAndOkStoresThemAndUpdatesTheCaption) {
    whenShown<FrmRules>([&](FrmRules* d) {
        EXPECT_EQ(d->objectName(), "frmRules");
        EXPECT_EQ(d->windowTitle(), "House Rules");
        EXPECT_TRUE(d->cmdOK->isDefault());
        EXPECT_EQ(d->cboDecks->currentText(), "6");
        EXPECT_EQ(d->cboDecks->count(), 8);
        EXPECT_EQ(d->cboPen->currentText(), "75%");
        EXPECT_EQ(d->cboPen->itemText(0), "50%");
        EXPECT_EQ(d->cboPen->itemText(6), "80%");
        EXPECT_TRUE(d->optCasino->isChecked());
        EXPECT_EQ(d->txtRiffle->text(), "3");
        EXPECT_EQ(d->txtLoops->text(), "4");
        EXPECT_EQ(d->txtWash->text(), "300");
        EXPECT_TRUE(d->optAny2->isChecked());
        EXPECT_TRUE(d->optMultiple->isChecked());
        EXPECT_FALSE(d->chkDAS->isChecked());
        EXPECT_TRUE(d->chkH17->isChecked());
        EXPECT_TRUE(d->chkInsurance->isChecked());
        EXPECT_FALSE(d->chkSurrender->isChecked());
        typeInto(d->cboDecks, "8");
        typeInto(d->cboPen, "60%");
        typeInto(d->txtWash, "12");
        d->opt1011->click();
        d->chkSurrender->click();
        d->chkH17->click();
        d->cmdOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    trigger("mnuRules");
    EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 8");
    EXPECT_EQ(gs.decks, 8);
    EXPECT_EQ(gs.penetration, "60%");
    EXPECT_EQ(gs.washEvery, 12);
    // The double-down choice is held in two fields, so picking 10 and 11 has to set one and clear
    // the other.
    EXPECT_EQ(gs.doubleTenEleven, 1);
    EXPECT_EQ(gs.doubleAnyTwo, 0);
    EXPECT_EQ(gs.surrenderOffered, 1);
    EXPECT_EQ(gs.dealerHitsSoft17, 0);
    // The only message: the offer to fit the unbalanced counts to 8 decks,
    // which the preset answer declined.
    ASSERT_EQ(msgbox::log().size(), 1) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains("With 8 decks instead of 6 decks"))
        << lastMessage().toStdString();
    // Declining the offer leaves the start at -20, the value for 6 decks, although 8 decks are now
    // stored.
    EXPECT_EQ(state.sm.initialRunningCount[1], -20);
}

// The shipped count (Unbalanced 2-7, +4 a deck) starts at -20 for 6 decks.
// Going to 2 decks, OK offers to start at -4, so that a full shoe still ends
// at +4; the bet rows and the insurance count stay. No keeps the start.
TEST_F(Dialogs, RulesOfferToFitAnUnbalancedCountToTheNewDecks) {
    // The start that fits is 4 - 4 x decks: 4 - 24 = -20 for 6 decks and 4 - 8 = -4 for 2.
    const StrategyModel before = state.sm;
    ASSERT_EQ(before.initialRunningCount[1], -20);
    // No comes first because it leaves the strategy as it was. After Yes the counts start at -4,
    // and a later pass could no longer expect the offer to replace -20.
    for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        msgbox::log().clear();
        msgbox::presetAnswer(answer);
        whenShown<FrmRules>([&](FrmRules* d) {
            typeInto(d->cboDecks, "2");
            d->cmdOK->click();
        });
        trigger("mnuRules");
        // The preset answer outlasts the dialog, so it is put back before anything else can ask.
        msgbox::presetAnswer(QMessageBox::Ok);
        EXPECT_EQ(gs.decks, 2);
        ASSERT_EQ(msgbox::log().size(), 1);
        EXPECT_TRUE(
            lastMessage().contains("Player 1, Unbalanced 2-7 (+4 a deck): start at -4 "
                                   "instead of -20; a full shoe ends at +4"))
            << lastMessage().toStdString();
        // Comparing the whole model shows that the starting counts are all that Yes changes, for
        // every seat, and that No changes nothing.
        StrategyModel expected = before;
        if (answer == QMessageBox::Yes)
            for (int p = 1; p <= kSeats; ++p) expected.initialRunningCount[p] = -4;
        EXPECT_EQ(state.sm, expected);
        // Back to 6, so that the next pass again goes from 6 to 2 decks.
        gs.decks = 6;
    }
    // The same decks again: nothing to ask.
    msgbox::log().clear();
    // After Yes the counts fit 2 decks while gs.decks is 6, and still no question comes: what
    // triggers the offer is a change of decks in the dialog, not a count that does not fit.
    whenShown<FrmRules>([&](FrmRules* d) { d->cmdOK->click(); });
    trigger("mnuRules");
    EXPECT_TRUE(msgbox::log().isEmpty()) << lastMessage().toStdString();
}

// Two refusals in a row in one dialog: 9 is above the range for decks, 0 below the range for the
// riffle. Both put the old text back and leave the dialog open for another OK.
TEST_F(Dialogs, RulesRefuseATypedValueOutOfRangeAndKeepTheOldOne) {
    const GameSettings before = gs;
    whenShown<FrmRules>([&](FrmRules* d) {
        typeInto(d->cboDecks, "9");
        // A valid change made beside the bad one. It must not be stored while OK is refused, yet
        // the tick stays in the box and is stored by the last OK.
        d->chkSurrender->click();
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());  // still open: the value can be put right
        EXPECT_EQ(lastMessage(),
                  "\"Decks\" takes a whole number from 1 to 8. \"9\" cannot be used; the old "
                  "value 6 stays.");
        EXPECT_EQ(d->cboDecks->currentText(), "6");
        EXPECT_EQ(gs, before);  // nothing of the dialog was stored
        typeInto(d->txtRiffle, "0");
        d->cmdOK->click();
        EXPECT_TRUE(lastMessage().startsWith("\"Riffle Size\" takes a whole number from 1 to 52"))
            << lastMessage().toStdString();
        EXPECT_EQ(d->txtRiffle->text(), "3");
        // The cursor goes to the refused box, ready for a new value.
        EXPECT_EQ(d->focusWidget(), d->txtRiffle);
        d->cmdOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    trigger("mnuRules");
    EXPECT_EQ(gs.decks, 6);
    EXPECT_EQ(gs.riffleSize, 3);
    EXPECT_EQ(gs.surrenderOffered, 1);
}

TEST_F(Dialogs, RandomGreysTheShuffleBoxesAtOnceButKeepsTheirValues) {
    whenShown<FrmRules>([&](FrmRules* d) {
        d->optRandom->click();
        // The shuffle type is written by the click itself, so Cancel has to undo it; the cancel
        // test further down covers that.
        EXPECT_EQ(gs.shuffleType, 0);  // before OK
        for (QLineEdit* box : {d->txtRiffle, d->txtLoops, d->txtWash})
            EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(d->txtWash->text(), "300");
        d->cmdOK->click();
    });
    // The greyed boxes still take part in OK: their values 3, 4 and 300 are stored, not zeroed.
    trigger("mnuRules");
    EXPECT_EQ(gs.shuffleType, 0);
    EXPECT_EQ(gs.riffleSize, 3);
    EXPECT_EQ(gs.shuffleLoops, 4);
    EXPECT_EQ(gs.washEvery, 300);
    // Opened again, the dialog has to grey the boxes from the stored type, without a click;
    // choosing Casino brings them back with their old values.
    whenShown<FrmRules>([&](FrmRules* d) {
        EXPECT_TRUE(d->optRandom->isChecked());
        EXPECT_FALSE(d->txtRiffle->isEnabled());
        d->optCasino->click();
        EXPECT_EQ(gs.shuffleType, 1);
        EXPECT_TRUE(d->txtRiffle->isEnabled());
        EXPECT_EQ(d->txtRiffle->text(), "3");
        d->cmdOK->click();
    });
    trigger("mnuRules");
}

TEST_F(Dialogs, SplittingOnceAndMultipleLeaveExactlyOneFieldSetEachTime) {
    // The shipped rule is multiple splitting, so starting with once makes each pass a real change:
    // the pass finds the opposite of what it is about to choose, which is why optOnce is expected
    // to equal !once.
    for (bool once : {true, false, true, false}) {
        whenShown<FrmRules>([&](FrmRules* d) {
            EXPECT_EQ(d->optOnce->isChecked(), !once);
            (once ? d->optOnce : d->optMultiple)->click();
            d->cmdOK->click();
        });
        trigger("mnuRules");
        // Two separate fields hold this one choice. Checking both catches a click that sets one
        // and forgets to clear the other.
        EXPECT_EQ(gs.splitOnce, once ? 1 : 0);
        EXPECT_EQ(gs.splitMultiple, once ? 0 : 1);
    }
}

TEST_F(Dialogs, OptionsTutorsForceErrorRecordingAndDelaysKeepFractions) {
    // Recording off together with a tutor on is the combination that opening the dialog has to
    // correct.
    gs.recordErrors = 0;
    gs.bettingTutor = 0;
    gs.playingTutor = 1;
    // 2.5 and 0.5 are exact in binary, so the float comparisons below can ask for equality.
    gs.delayDeal = 2.5f;
    whenShown<FrmOptions>([&](FrmOptions* d) {
        EXPECT_EQ(d->objectName(), "frmOptions");
        EXPECT_EQ(d->windowTitle(), "Play Options");
        EXPECT_FALSE(d->chkErrors->isChecked());  // shows the old value...
        EXPECT_EQ(gs.recordErrors, 1);            // ...but recording is on already
        EXPECT_TRUE(d->chkPtutor->isChecked());
        EXPECT_EQ(d->txtDeal->text(), "2.5");
        d->chkBtutor->click();
        typeInto(d->txtPlay, "0.5");
        d->chkAction->click();
        d->cmdOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    trigger("mnuOptions");
    // The box was left unticked, yet recording stays on after OK because a tutor is on.
    EXPECT_EQ(gs.recordErrors, 1);
    EXPECT_EQ(gs.bettingTutor, 1);
    EXPECT_EQ(gs.delayPlay, 0.5f);
    EXPECT_EQ(gs.delayDeal, 2.5f);
    EXPECT_EQ(gs.actionSounds, 0);

    // With both tutors off, the box decides.
    whenShown<FrmOptions>([&](FrmOptions* d) {
        // Both tutors are switched off and the recording box, ticked now from the stored 1, is
        // unticked. The first OK is refused for the -1; the second finds 0 back in the box and
        // stores the lot.
        d->chkBtutor->click();
        d->chkPtutor->click();
        EXPECT_TRUE(d->chkErrors->isChecked());
        d->chkErrors->click();
        typeInto(d->txtCollect, "-1");
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(lastMessage().startsWith(
            "\"Card Collect\" takes tenths of a second from 0 to 100 (fractions allowed)."))
            << lastMessage().toStdString();
        EXPECT_EQ(d->txtCollect->text(), "0");
        EXPECT_EQ(gs.bettingTutor, 1);  // refused: nothing stored
        d->cmdOK->click();
    });
    trigger("mnuOptions");
    EXPECT_EQ(gs.recordErrors, 0);
    EXPECT_EQ(gs.bettingTutor, 0);
    EXPECT_EQ(gs.playingTutor, 0);
    EXPECT_EQ(gs.delayCollect, 0.0f);
}

// Without an audio output the sound boxes say why nothing is heard, and
// still keep the player's choice for a machine that has one.
TEST_F(Dialogs, OptionsNoteOnTheSoundBoxesWhenThereIsNoSoundDevice) {
    gs.casinoSounds = 1;
    gs.actionSounds = 1;
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "a sound device" : "no sound device");
        // The probe is replaced before the dialog opens, so that the tool tips are set from its
        // answer.
        setSoundDeviceProbe([device] { return device; });
        whenShown<FrmOptions>([&](FrmOptions* d) {
            for (QCheckBox* c : {d->chkCasino, d->chkAction}) {
                EXPECT_EQ(c->toolTip(), device ? QString() : noSoundDeviceNote());
                // The boxes stay usable without a device, so the choice can still be changed and
                // stored.
                EXPECT_TRUE(c->isEnabled());
                EXPECT_TRUE(c->isChecked());
            }
            d->chkCasino->click();
            d->cmdOK->click();
        });
        trigger("mnuOptions");
        EXPECT_EQ(gs.casinoSounds, 0);
        // OK has just stored 0. The next pass expects the box ticked again.
        gs.casinoSounds = 1;
    }
    EXPECT_TRUE(noSoundDeviceNote().startsWith("No sound device was found"));
    EXPECT_TRUE(msgbox::log().isEmpty()) << "no message box";
    // An empty function takes the test's probe out again, so that it does not stay in force for
    // later tests.
    setSoundDeviceProbe({});
}

TEST_F(Dialogs, DisplayCountHidesAndShowsTheCountLabelsBeforeOk) {
    gs.seatType = {0, kSeatHuman, kSeatComputer, kSeatNone};
    TableDisplay* table = w.table();
    bool checked = false;
    // Runs while the game waits. It declines insurance, then does nothing until the bet dialog
    // shows, when the round is at rest and a second dialog can be opened from the menu.
    clock.onIdle = [&] {
        if (declineInsurance(w)) return;
        FrmBaction* bet = w.betDialog();
        if (!bet || !bet->isVisible()) return;
        if (!checked) {
            // Set before the dialog opens, because the callback may run again while the dialog is
            // up.
            checked = true;
            EXPECT_TRUE(table->lblCnt[1]->isVisible());
            whenShown<FrmOptions>([&](FrmOptions* d) {
                EXPECT_TRUE(d->chkCount->isChecked());
                // Three clicks in all: hidden, shown, hidden. The last state is the one OK keeps.
                d->chkCount->click();
                EXPECT_EQ(gs.displayCount, 0);
                EXPECT_FALSE(table->lblCnt[1]->isVisible());
                EXPECT_FALSE(table->lblCnt[2]->isVisible());
                d->chkCount->click();
                EXPECT_EQ(gs.displayCount, 1);
                EXPECT_TRUE(table->lblCnt[1]->isVisible());
                EXPECT_TRUE(table->lblCnt[2]->isVisible());
                EXPECT_FALSE(table->lblCnt[3]->isVisible());  // an empty seat has none
                d->chkCount->click();
                d->cmdOK->click();
            });
            trigger("mnuOptions");
            EXPECT_FALSE(table->lblCnt[1]->isVisible());
        }
        // Ends the game, so that the trigger of mnuStart returns.
        trigger("mnuReset");
    };
    trigger("mnuStart");
    // Without this the test would pass even if the bet dialog had not come up and nothing had been
    // checked.
    EXPECT_TRUE(checked);
    EXPECT_EQ(gs.displayCount, 0);
}

TEST_F(Dialogs, PlayersShowAFractionalBankrollAndStoreItBackUnchanged) {
    // 1012.5, like 2500.25 below, is exact as a float, so an equal value after OK shows that the
    // text lost no digits on the way.
    gs.bankroll[1] = 1012.5f;
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        EXPECT_EQ(d->objectName(), "frmPlayers");
        EXPECT_EQ(d->windowTitle(), "Players");
        EXPECT_TRUE(d->cmdOK->isDefault());
        EXPECT_EQ(d->cboPlayer[1]->currentText(), "Human");
        EXPECT_EQ(d->cboPlayer[2]->currentText(), "Computer");
        EXPECT_EQ(d->cboPlayer[3]->currentText(), "None");
        EXPECT_EQ(d->cboBank[1]->currentText(), "$1012.5");
        EXPECT_EQ(d->cboBank[2]->currentText(), "$1000");
        EXPECT_EQ(d->cboUnit[1]->currentText(), "$10");
        EXPECT_EQ(d->cboBank[1]->itemText(5), "$5000");
        EXPECT_EQ(d->cboUnit[1]->itemText(3), "$100");
        for (int p = 1; p <= kSeats; ++p) EXPECT_FALSE(d->optWong[p]->isChecked());
        typeInto(d->cboBank[2], "$2500.25");
        // The dollar sign may be left out: "25" is stored as 25.
        typeInto(d->cboUnit[2], "25");
        d->cmdOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    trigger("mnuPlayers");
    EXPECT_EQ(gs.bankroll[1], 1012.5f);
    EXPECT_EQ(gs.bankroll[2], 2500.25f);
    EXPECT_EQ(gs.betUnit[2], 25);
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        EXPECT_EQ(d->cboBank[1]->currentText(), "$1012.5");
        EXPECT_EQ(d->cboBank[2]->currentText(), "$2500.25");
        // Seat 3 is empty, but its bet unit is checked all the same, and 0 is below the least bet
        // of 1.
        typeInto(d->cboUnit[3], "$0");
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(lastMessage(),
                  "\"Bet Unit\" of Position Three takes whole dollars from 1 to 32767. \"$0\" "
                  "cannot be used; the old value $10 stays.");
        EXPECT_EQ(d->cboUnit[3]->currentText(), "$10");
        d->cmdOK->click();
    });
    trigger("mnuPlayers");
    EXPECT_EQ(gs.betUnit[3], 10);
}

TEST_F(Dialogs, PlayersRefuseATableWithoutAHumanAndStayOpen) {
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        d->cboPlayer[1]->setCurrentIndex(kSeatComputer);
        // In Qt, setCurrentIndex does not emit activated, which is sent for a player's own choice.
        // The test sends it by hand, or the dialog would not react.
        Q_EMIT d->cboPlayer[1]->activated(kSeatComputer);
        EXPECT_EQ(gs.seatType[1], kSeatComputer);  // a list acts at once
        typeInto(d->cboBank[1], "$500");
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(lastMessage(), "You must have at least one human player");
        // Unlike a value out of range, the missing human does not stop the storing; it just keeps
        // the dialog open.
        EXPECT_EQ(gs.bankroll[1], 500.f);  // stored all the same
        d->cboPlayer[3]->setCurrentIndex(kSeatHuman);
        Q_EMIT d->cboPlayer[3]->activated(kSeatHuman);
        d->cmdOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    trigger("mnuPlayers");
    // Element 0 belongs to no seat. Seats 1 and 2 are computers (2) and seat 3 is the human (1)
    // whose choice let OK close the dialog.
    EXPECT_EQ(gs.seatType, (std::array<int16_t, 4>{0, 2, 2, 1}));
}

TEST_F(Dialogs, WongInIsOnlyForAHumanSeatAndLeavesWithTheSeat) {
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        d->optWong[2]->click();  // a computer seat
        EXPECT_EQ(lastMessage(), " Wonging can only be set for a human player");
        EXPECT_FALSE(d->optWong[2]->isChecked());
        d->optWong[1]->click();
        EXPECT_TRUE(d->optWong[1]->isChecked());
        // Emptying the seat drops its Wong-In, and making it human again does not bring it back,
        // so the table ends with wongSeat 0, meaning none.
        d->cboPlayer[1]->setCurrentIndex(kSeatNone);
        Q_EMIT d->cboPlayer[1]->activated(kSeatNone);
        EXPECT_FALSE(d->optWong[1]->isChecked());
        d->cboPlayer[1]->setCurrentIndex(kSeatHuman);
        Q_EMIT d->cboPlayer[1]->activated(kSeatHuman);
        d->cmdOK->click();
    });
    trigger("mnuPlayers");
    EXPECT_EQ(gs.seatType[1], kSeatHuman);
    EXPECT_EQ(EngineTestAccess::table(w.engine()).wongSeat, 0);
    EXPECT_FALSE(w.table()->cmdWong->isVisibleTo(&w));
}

TEST_F(Dialogs, AWongInSeatIsStoredAsNoneAndJoinsTheGameFromTheButton) {
    gs.seatType = {0, kSeatHuman, kSeatNone, kSeatHuman};
    QPushButton* wong = w.table()->cmdWong;
    // Steps of the test: 0 until seat 3 is set to Wong-In, 1 while seat 1 plays alone, 2 once the
    // button has been pressed, 3 when seat 3 is asked for a bet.
    int phase = 0;
    std::vector<QString> betCaptions;
    clock.onIdle = [&] {
        if (declineInsurance(w)) return;
        if (w.table()->actionsVisible()) {  // the human seats stand
            w.table()->cmdStand->click();
            return;
        }
        FrmBaction* bet = w.betDialog();
        if (!bet || !bet->isVisible()) return;
        betCaptions.push_back(bet->windowTitle());
        if (phase == 0) {
            phase = 1;
            whenShown<FrmPlayers>([&](FrmPlayers* d) {
                d->optWong[3]->click();
                d->cmdOK->click();
            });
            trigger("mnuPlayers");
            // The seat is kept in two places: the settings call it empty, while the table
            // remembers in wongSeat which seat may join. The button shows from then on.
            EXPECT_EQ(gs.seatType[3], kSeatNone);
            EXPECT_EQ(EngineTestAccess::table(w.engine()).wongSeat, 3);
            EXPECT_TRUE(wong->isVisibleTo(&w));
            EXPECT_EQ(wong->pos(), QPoint(84, 351));
            // A settings file written meanwhile holds the seat as None.
            ASSERT_FALSE(saveSettings(gs, state.sm));
            QFile f("bj.rul");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Index 10 is the eleventh line of the file, which holds the three seat types: 1 for
            // the human, 0 and 0 for None. trimmed() takes off the line end.
            EXPECT_EQ(f.readAll().split('\n')[10].trimmed(), "1,0,0");
            return;  // the round in progress ends; the next one asks seat 1 only
        }
        if (phase == 1 && bet->windowTitle() == "Player 1 Bet") {
            bet->Command1->click();
            // The first caption comes from phase 0, so at the third one seat 1 has been asked
            // twice since the re-seating, which gives seat 3 the chance to show up too early.
            if (betCaptions.size() >= 3 && !wong->isHidden()) {
                QTest::mouseClick(wong, Qt::LeftButton);  // joins from the next round
                // The press fills the seat at once and hides the button, though the bet for it
                // comes later.
                EXPECT_EQ(gs.seatType[3], kSeatHuman);
                EXPECT_TRUE(wong->isHidden());
                phase = 2;
            }
            return;
        }
        if (bet->windowTitle() == "Player 3 Bet") {
            phase = 3;
            trigger("mnuReset");
            return;
        }
        bet->Command1->click();
    };
    trigger("mnuStart");
    EXPECT_EQ(phase, 3);
    // Three captions come before the button is pressed and at least one, that of seat 3, after it.
    ASSERT_GE(betCaptions.size(), 4u);
    EXPECT_EQ(betCaptions.front(), "Player 1 Bet");
    EXPECT_EQ(betCaptions.back(), "Player 3 Bet");
    // Between the re-seating and the Wong-In, only seat 1 was asked.
    for (size_t i = 1; i + 1 < betCaptions.size(); ++i) EXPECT_EQ(betCaptions[i], "Player 1 Bet");
}

TEST_F(Dialogs, OkDuringAGameDropsTheRoundAndRestartsTheTableWithTheNewSeats) {
    gs.seatType = {0, kSeatHuman, kSeatComputer, kSeatNone};
    Engine& e = w.engine();
    int rounds = 0;
    bool reseated = false;
    // Seat 1's bankroll, noted just before each bet, to show that a dropped round gives the bet
    // back.
    float bankrollBeforeBet = 0;
    clock.onIdle = [&] {
        if (declineInsurance(w)) return;
        if (w.table()->actionsVisible()) {
            // The wait for the third round gives seat 2 some hands, so that the zero expected
            // below proves its figures were cleared.
            if (rounds >= 3 && !reseated) {
                // Seat 1 has bet and holds its cards; seat 2 leaves, seat 3 sits down.
                reseated = true;
                EXPECT_GT(EngineTestAccess::table(e).handsPlayed[2], 0);
                whenShown<FrmPlayers>([&](FrmPlayers* d) {
                    d->cboPlayer[2]->setCurrentIndex(kSeatNone);
                    Q_EMIT d->cboPlayer[2]->activated(kSeatNone);
                    d->cboPlayer[3]->setCurrentIndex(kSeatComputer);
                    Q_EMIT d->cboPlayer[3]->activated(kSeatComputer);
                    d->cmdOK->click();
                });
                trigger("mnuPlayers");
                EXPECT_EQ(EngineTestAccess::table(e).tableMode, kModeGame);
                // The game goes on, but the round under way is marked to be dropped: the mode
                // stays kModeGame and the abort flag is up.
                EXPECT_EQ(EngineTestAccess::table(e).roundAbort, 1);
                // The empty seat's statistics are gone; the dropped round's bet
                // changed no bankroll.
                EXPECT_EQ(EngineTestAccess::table(e).handsPlayed[2], 0);
                EXPECT_EQ(EngineTestAccess::table(e).currentBankroll[1], bankrollBeforeBet);
                EXPECT_FALSE(w.table()->actionsVisible());
                EXPECT_TRUE(w.table()->lblTotal[3]->isVisible());
                EXPECT_FALSE(w.table()->lblTotal[2]->isVisible());
                return;  // the round ends at its wait
            }
            w.table()->cmdStand->click();
            return;
        }
        FrmBaction* bet = w.betDialog();
        if (!bet || !bet->isVisible()) return;
        // Re-seated in round 3, the table plays rounds 4 to 7 before the reset, enough for seat 3
        // to reach two hands. If seat 1 gets no turn to act by then, the game runs on until the
        // re-seating has happened.
        if (reseated && rounds >= 7) {
            trigger("mnuReset");
            return;
        }
        ++rounds;
        bankrollBeforeBet = EngineTestAccess::table(e).currentBankroll[1];
        bet->Command1->click();
    };
    trigger("mnuStart");
    EXPECT_TRUE(reseated);
    EXPECT_EQ(EngineTestAccess::table(e).handsPlayed[2], 0);
    EXPECT_GE(EngineTestAccess::table(e).handsPlayed[3],
              2);  // the new seat played from the next round on
    EXPECT_EQ(EngineTestAccess::table(e).handCount[2], 0);
}

TEST_F(Dialogs, EachSeatsStrategyButtonOpensTheEditorOnThatSeat) {
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        // Seat 2 comes last on purpose: the menu check at the end expects the editor to open on
        // it.
        for (int p : {3, 2}) {
            // A second dialog inside the first: this timer is queued here and fires once the click
            // below has opened the editor on top of the players dialog.
            whenShown<FrmStrategy>([p](FrmStrategy* s) {
                EXPECT_EQ(s->windowTitle(),
                          QString("Player %1 Strategy    Strategy File: default.stg").arg(p));
                EXPECT_TRUE(s->optPlayer[p]->isChecked());
                s->cmdExit->click();
            });
            d->optStrategy[p]->click();
            EXPECT_EQ(state.editorSeat, p);
        }
        d->cmdOK->click();
    });
    trigger("mnuPlayers");
    // The Strategy menu opens it on the seat last shown.
    whenShown<FrmStrategy>([](FrmStrategy* s) {
        EXPECT_TRUE(s->optPlayer[2]->isChecked());
        s->cmdExit->click();
    });
    trigger("mnuStrategy");
    EXPECT_TRUE(msgbox::log().isEmpty()) << lastMessage().toStdString();
}

TEST_F(Dialogs, HelpButtonAndF1OpenEachWindowsTopic) {
    QStringList opened;
    // Takes the place of the real opener, so no help window comes up; it notes the topic's file
    // name and reports success.
    setHelpOpener([&](const QUrl& url) {
        opened << QFileInfo(url.toLocalFile()).baseName();
        return true;
    });
    // Adds two entries to the list, one from the button and one from F1. The key goes to an input
    // box rather than to the dialog, so the test also covers F1 passing up from a child.
    auto both = [&](QWidget* focus, QPushButton* help) {
        help->click();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
    };
    whenShown<FrmRules>([&](FrmRules* d) {
        both(d->txtRiffle, d->cmdHelp);
        d->cmdOK->click();
    });
    trigger("mnuRules");
    whenShown<FrmOptions>([&](FrmOptions* d) {
        both(d->chkPeek, d->cmdHelp);
        d->cmdOK->click();
    });
    trigger("mnuOptions");
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        both(d->cboBank[2], d->cmdHelp);
        d->cmdOK->click();
    });
    trigger("mnuPlayers");
    whenShown<FrmStrategy>([&](FrmStrategy* s) {
        both(s->txtCstrategy, s->cmdHelp);
        s->cmdExit->click();
    });
    trigger("mnuStrategy");
    // The opener holds a reference to the local list, so it has to go before the test returns.
    setHelpOpener({});
    EXPECT_EQ(opened, (QStringList{"rules", "rules", "options", "options", "players", "players",
                                   "strategy", "strategy"}));
}

TEST_F(Dialogs, CancelAndEscapeLeaveEverySettingAsItWas) {
    gs.seatType = {0, kSeatHuman, kSeatComputer, kSeatNone};
    // With a tutor on and recording off, just opening the options dialog changes a setting, and
    // Cancel has to undo that as well.
    gs.bettingTutor = 1;
    gs.recordErrors = 0;
    const GameSettings before = gs;
    TableDisplay* table = w.table();
    const bool countShown = table->lblCnt[1]->isVisible();
    // Both ways out run through all three dialogs. Since every pass must end with gs equal to
    // before, the second starts from the same state as the first.
    for (const bool escape : {false, true}) {
        whenShown<FrmRules>([&](FrmRules* d) {
            EXPECT_EQ(d->cmdCancel->text(), "Cancel");
            EXPECT_FALSE(d->cmdCancel->isDefault());
            // The type is already written to gs when Cancel comes, unlike the decks and surrender
            // changes below, which wait for OK.
            d->optRandom->click();  // acts at once
            typeInto(d->cboDecks, "2");
            d->chkSurrender->click();
            if (escape)
                QTest::keyClick(d->cboDecks, Qt::Key_Escape);
            else
                d->cmdCancel->click();
            EXPECT_FALSE(d->isVisible());
        });
        trigger("mnuRules");
        EXPECT_EQ(gs, before) << "rules, escape " << escape;
        EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 6");

        whenShown<FrmOptions>([&](FrmOptions* d) {
            EXPECT_EQ(gs.recordErrors, 1);  // the tutor turned it on at opening
            d->chkCount->click();           // acts at once
            d->chkHandsDown->click();
            typeInto(d->txtDeal, "9");
            if (escape)
                QTest::keyClick(d->txtDeal, Qt::Key_Escape);
            else
                d->cmdCancel->click();
            EXPECT_FALSE(d->isVisible());
        });
        trigger("mnuOptions");
        EXPECT_EQ(gs, before) << "options, escape " << escape;

        whenShown<FrmPlayers>([&](FrmPlayers* d) {
            d->cboPlayer[3]->setCurrentIndex(kSeatComputer);
            Q_EMIT d->cboPlayer[3]->activated(kSeatComputer);  // acts at once
            // Leaves no human at the table, so that OK stores the bankroll and then refuses to
            // close. Cancel must take back even values that an OK has stored.
            d->cboPlayer[1]->setCurrentIndex(kSeatComputer);
            Q_EMIT d->cboPlayer[1]->activated(kSeatComputer);
            typeInto(d->cboBank[2], "$2500");
            d->cmdOK->click();  // no human: stored, and the dialog stays open
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(gs.bankroll[2], 2500.f);
            if (escape)
                QTest::keyClick(d->cboBank[2], Qt::Key_Escape);
            else
                d->cmdCancel->click();
            EXPECT_FALSE(d->isVisible());
        });
        trigger("mnuPlayers");
        EXPECT_EQ(gs, before) << "players, escape " << escape;
    }
    // The count setting is undone, and the label on the table has to follow it.
    EXPECT_EQ(table->lblCnt[1]->isVisible(), countShown);
}

// The same undo with a game running, where the labels are really in sight: the click hides the
// label at once and Cancel has to show it again, not merely reset the setting.
TEST_F(Dialogs, CancelPutsTheCountLabelsBackDuringAGame) {
    gs.seatType = {0, kSeatHuman, kSeatNone, kSeatNone};
    TableDisplay* table = w.table();
    bool checked = false;
    clock.onIdle = [&] {
        if (declineInsurance(w)) return;
        FrmBaction* bet = w.betDialog();
        if (!bet || !bet->isVisible()) return;
        if (!checked) {
            checked = true;
            ASSERT_TRUE(table->lblCnt[1]->isVisible());
            whenShown<FrmOptions>([&](FrmOptions* d) {
                d->chkCount->click();
                EXPECT_FALSE(table->lblCnt[1]->isVisible());
                d->cmdCancel->click();
            });
            trigger("mnuOptions");
            EXPECT_EQ(gs.displayCount, 1);
            EXPECT_TRUE(table->lblCnt[1]->isVisible());
        }
        trigger("mnuReset");
    };
    trigger("mnuStart");
    EXPECT_TRUE(checked);
}

TEST_F(Dialogs, SeveralRefusedValuesAreNamedInOneMessageAndAllGetTheirOldText) {
    const GameSettings before = gs;
    whenShown<FrmOptions>([&](FrmOptions* d) {
        // 999999 is above the top of 100 and -1 below the bottom of 0, so two boxes fail at the
        // same OK.
        typeInto(d->txtShuffle, "999999");
        typeInto(d->txtPlay, "-1");
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());
        // One message covers both boxes; a blank line parts the two sentences.
        ASSERT_EQ(msgbox::log().size(), 1);
        const QString said = lastMessage();
        EXPECT_TRUE(
            said.startsWith("\"Card Shuffle\" takes tenths of a second from 0 to 100 "
                            "(fractions allowed). \"999999\" cannot be used"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("\n\n\"Card Play\" takes tenths of a second from 0 to 100"))
            << said.toStdString();
        EXPECT_EQ(d->txtShuffle->text(), "0");
        EXPECT_EQ(d->txtPlay->text(), "0");
        // The focus goes to the first of the refused boxes, not the last.
        EXPECT_EQ(d->focusWidget(), d->txtShuffle);
        EXPECT_EQ(gs, before);
        // 100 is the top of the range and is itself accepted.
        typeInto(d->txtShuffle, "100");
        d->cmdOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    trigger("mnuOptions");
    EXPECT_EQ(gs.delayShuffle, 100.f);

    // The size check below counts messages from here on.
    msgbox::log().clear();
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        typeInto(d->cboBank[1], "$0");
        typeInto(d->cboUnit[2], "$0");
        d->cmdOK->click();
        ASSERT_EQ(msgbox::log().size(), 1);
        EXPECT_TRUE(lastMessage().contains("\"Bankroll\" of Position One"));
        EXPECT_TRUE(lastMessage().contains("\"Bet Unit\" of Position Two"));
        EXPECT_EQ(d->cboBank[1]->currentText(), "$1000");
        EXPECT_EQ(d->cboUnit[2]->currentText(), "$10");
        d->cmdCancel->click();
    });
    trigger("mnuPlayers");
}

TEST_F(Dialogs, AChosenWongInCanBeUntickedAgain) {
    whenShown<FrmPlayers>([&](FrmPlayers* d) {
        d->optWong[1]->click();
        EXPECT_TRUE(d->optWong[1]->isChecked());
        // A second click on the chosen option takes it back, so the choice is not a one-way step.
        // The seat stays human and no Wong-In seat is set.
        d->optWong[1]->click();
        EXPECT_FALSE(d->optWong[1]->isChecked());
        d->cmdOK->click();
    });
    trigger("mnuPlayers");
    EXPECT_EQ(gs.seatType[1], kSeatHuman);
    EXPECT_EQ(EngineTestAccess::table(w.engine()).wongSeat, 0);
}

TEST_F(Dialogs, ABankrollSetDuringAGameShowsOnTheTableAtOnce) {
    gs.seatType = {0, kSeatHuman, kSeatNone, kSeatNone};
    Engine& e = w.engine();
    bool changed = false;
    int bets = 0;
    clock.onIdle = [&] {
        if (declineInsurance(w)) return;
        if (w.table()->actionsVisible()) {
            w.table()->cmdStand->click();
            return;
        }
        FrmBaction* bet = w.betDialog();
        if (!bet || !bet->isVisible()) return;
        // Two rounds are played first so that seat 1 has results to keep; the third bet is left
        // waiting while the dialog is open.
        if (++bets <= 2) {
            bet->Command1->click();
            return;
        }
        if (!changed) {
            changed = true;
            // What the seat has won or lost so far. It must be taken now, because the dialog is
            // about to replace both bankrolls.
            const float result = EngineTestAccess::table(e).currentBankroll[1] - gs.bankroll[1];
            whenShown<FrmPlayers>([&](FrmPlayers* d) {
                typeInto(d->cboBank[1], "$5000");
                d->cmdOK->click();
            });
            trigger("mnuPlayers");
            // The label changes while the bet still waits, without a new round.
            EXPECT_EQ(w.table()->lblTotal[1]->text(), "$5,000");
            EXPECT_EQ(EngineTestAccess::table(e).currentBankroll[1], 5000.f);
            // The seat's results so far stay: the count statistics' total
            // is still the sum of its rows.
            double rows = 0;
            // Adds up seat 1's money over all the count ranges, to compare with the total that the
            // statistics show.
            for (int r = 0; r < kCountRanges; ++r)
                rows += EngineTestAccess::table(e).countStats[3][r][1];
            EXPECT_EQ(countStatsFor(EngineTestAccess::table(e), gs, 1).total.won.text,
                      dollars(rows));
            // The new bankroll must not count as winnings: had the seat lost $10 on the way from
            // $1000, the total would still be a loss of $10 after the change to $5000.
            EXPECT_EQ(countStatsFor(EngineTestAccess::table(e), gs, 1).total.won.text,
                      dollars(result));
            // The bet is left open; the next idle call finds changed set and resets the game.
            return;
        }
        trigger("mnuReset");
    };
    trigger("mnuStart");
    EXPECT_TRUE(changed);
}
