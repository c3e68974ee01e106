// Pictures of the windows for a person to look at. Writes PNG files when
// KORVO_SHOTS_OUT names a folder; skipped otherwise. Part of korvo_shots,
// built but not run as a test:
//   KORVO_SHOTS_OUT=/tmp/shots QT_QPA_PLATFORM=offscreen build/bin/korvo_shots
//   --gtest_filter='Shots.*'
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "core/engine/card.h"
#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "tools/shots/shotfiles.h"
#include "ui/common/frmhelp.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/drills/frmdrill.h"
#include "ui/drills/frmpdrill.h"
#include "ui/shell/frminsurance.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmoptions.h"
#include "ui/shell/frmplayers.h"
#include "ui/shell/frmrules.h"
#include "ui/shell/frmsplash.h"
#include "ui/simulator/frmsimulate.h"
#include "ui/stats/frmcharts.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmerrors.h"
#include "ui/stats/frmhstats.h"
#include "ui/strategy/frmdeviation.h"
#include "ui/strategy/frmstrategy.h"
#include "ui/table/tabledisplay.h"

using namespace korvo;
using namespace korvo::test;
using namespace korvo::shots;

namespace {

// Ranks run from 1 to 13 and suits from 0 to 3, so cardPicture gets 1 to 52: face(10, 2) asks for
// 13 * 2 + 10 = 36. A suit counted from 1 would give another card.
int face(int rank, int suit) {
    return cardPicture(13 * suit + rank);
}

// Runs a whole slide at once, so that a picture taken next shows the pointer arrived. The steps
// count from 1 to kPointerSlideSteps inclusive and must stand between the begin and end calls.
void slideTo(DisplayPort& v, int seat) {
    v.beginPointerSlide(seat);
    for (int step = 1; step <= kPointerSlideSteps; ++step) v.pointerSlideStep(step);
    v.endPointerSlide();
}

// Gives the seats bankrolls of 1037.5, 1075 and 1112.5, two of them with a half, and counts of -2,
// -1 and 0.
void seatLabels(DisplayPort& v) {
    for (int p = 1; p <= 3; ++p) {
        v.showBankroll(p, true, 1000.f + 37.5f * p);
        v.showCount(p, true, p - 3);
    }
}

}  // namespace

// The pictures build on one another: what is staged for table_staged stays for the later ones
// unless a call replaces it, so moving a step changes the pictures after it. Cards, chips and
// texts come from the test's own calls, not from a round that is played.
TEST(Shots, SplashIdleTableAndStagedRound) {
    if (shotsFolder().isEmpty()) GTEST_SKIP() << "KORVO_SHOTS_OUT not set";
    DataFolder data;
    GameClock clock;  // the effects run without real pauses
    {
        FrmSplash splash;
        splash.show();
        save(&splash, "splash");
    }
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.show();
    w.start();
    save(&w, "main_idle");

    // A round staged through the engine's view of the table.
    DisplayPort& v = *w.table();
    for (int p = 1; p <= 3; ++p) {
        v.showBankroll(p, true, 1000.f + 37.5f * p);
        v.showCount(p, true, p - 2);
    }
    v.showDealerCard(1, face(10, 2));
    v.showDealerCard(2, kCardBackPicture);
    // Seat 1: a doubled hand, its third card face down, and the double chip.
    v.showPlayerCard(1, 1, 1, face(5, 0));
    v.showPlayerCard(1, 1, 2, face(6, 1));
    v.showPlayerCard(1, 1, 3, kCardBackPicture);
    v.placeChip(1, 1, 100);
    // The extra place gets the same amount as the hand's own, as doubling adds a second equal
    // wager.
    v.placeChip(1, kExtraChipPlace, 100);
    // Seat 2: split three ways.
    v.showPlayerCard(2, 1, 1, face(8, 3));
    v.showPlayerCard(2, 1, 2, face(3, 2));
    v.showPlayerCard(2, 1, 3, face(9, 0));
    v.showPlayerCard(2, 2, 1, face(8, 1));
    v.showPlayerCard(2, 2, 2, face(12, 3));
    v.showPlayerCard(2, 3, 1, face(8, 2));
    v.showPlayerCard(2, 3, 2, face(1, 0));
    for (int h = 1; h <= 3; ++h) v.placeChip(2, h, 25);
    // Seat 3: a long hand of small cards, and a red stack.
    const int smalls[] = {face(2, 0), face(3, 1), face(2, 2), face(4, 3),
                          face(1, 1), face(2, 1), face(3, 3)};
    for (int k = 1; k <= 7; ++k) v.showPlayerCard(3, 1, k, smalls[k - 1]);
    v.placeChip(3, 1, 15);
    v.showHandResult(3, 1, 7, "18 Win");
    v.payWinnings(3, 15);
    v.showPeekDevice(true, 0);
    v.setPeekLight(PeekLight::Green);
    v.setDiscardPileWidth(40);
    v.showDiscardPile(true);
    v.showShuffleText("Shuffling");
    v.pointerToDealer();
    slideTo(v, 2);
    v.movePointerToCard(2, 1, 3);
    save(&w, "table_staged");

    v.showShuffleText(" ");
    v.showTutor(1, "You should DOUBLE");
    save(&w, "tutor");
    v.hideTutor();

    ActionButtons buttons;
    buttons.hit = buttons.stand = buttons.dbl = true;
    buttons.focusRec = true;
    slideTo(v, 1);
    v.showActionFrame(1, buttons);
    v.showHandTotal(1, 1, 3, "soft 17");
    v.showBankroll(1, true, -4000.f);
    save(&w, "human_turn");

    // The dialog is filled by hand, with no round waiting for the bet, and grabbed without the
    // table.
    BetDialogState bet;
    bet.visible = true;
    bet.seat = 1;
    bet.caption = "Player 1 Bet";
    bet.unit = 25;
    bet.selectedMultiple = 3;
    bet.wager = "100";
    w.showBetDialog(bet);
    save(w.betDialog(), "bet_dialog");
    w.closeBetDialog();

    w.askInsurance(1, "Player 1");
    save(w.insuranceDialog(), "insurance_dialog");
    w.closeInsuranceDialog();
}

namespace {

// The main window with a drill window over it, as the screen shows them.
void saveWithDrill(FrmMain& w, QWidget* drill, const QString& name) {
    // grab() paints a widget and its children but no other window over it, so the two are grabbed
    // apart and joined here.
    const QPixmap table = w.grab();
    const QPixmap window = drill->grab();
    // geometry() leaves out the window frame, so this is the distance between the two inner areas.
    // With the main window at (100, 100) and the drill at (150, 180) it is (50, 80), and a drill
    // of 300 by 200 needs a picture of at least 350 by 280.
    const QPoint at = drill->geometry().topLeft() - w.geometry().topLeft();
    QPixmap shot(table.size().expandedTo(QSize(at.x() + window.width(), at.y() + window.height())));
    shot.fill(Qt::darkGray);
    QPainter p(&shot);
    p.drawPixmap(0, 0, table);
    p.setPen(Qt::black);
    // drawRect covers one pixel more than the rectangle's width and height. Starting one pixel up
    // and left puts the outline just outside the drill, where the window drawn next does not cover
    // it.
    p.drawRect(QRect(at, window.size()).adjusted(-1, -1, 0, 0));
    p.drawPixmap(at, window);
    // The painter has to let go of the pixmap before it is saved.
    p.end();
    savePixmap(shot, name);
}

}  // namespace

// The counting drill is clicked through from here, step by step. The playing drill keeps control
// inside the trigger of its start action, so its clicks and pictures come from clock.onIdle, and
// the final check is reached once that trigger returns.
TEST(Shots, BothDrillsOnTheTable) {
    if (shotsFolder().isEmpty()) GTEST_SKIP() << "KORVO_SHOTS_OUT not set";
    DataFolder data;
    GameClock clock;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.show();
    w.start();
    state.gs.delayShuffle = 0;

    state.gs.decks = 2;
    w.findChild<QAction*>("mnuDrill")->trigger();
    FrmDrill* drill = w.countingDrill();
    drill->mnuTwo->trigger();
    for (int i = 0; i < 7; ++i) drill->cmdHit->click();
    waitFor(23456, {});
    drill->drill().clockTick();
    saveWithDrill(w, drill, "counting_drill");
    drill->mnuToggle->trigger();
    for (int i = 0; i < 52; ++i) drill->cmdHit->click();
    saveWithDrill(w, drill, "counting_drill_finished");
    drill->close();

    w.findChild<QAction*>("mnuPdrill")->trigger();
    FrmPdrill* pdrill = w.playingDrill();
    int shots = 0;
    // `shots` is the state. At 0, the first hand that takes answers is pictured and answered with
    // Stand. At 1, with answers off and the light no longer black, the answer is pictured. At 2,
    // the next hand closes the drill. If answers come back on while it is still 1, the drill
    // closes too and the final check fails.
    clock.onIdle = [&] {
        if (pdrill->drill().state().answersEnabled) {
            if (shots == 0) {
                saveWithDrill(w, pdrill, "playing_drill_hand");
                // Counted before the click: an idle call made from within the click must already
                // see 1, or the hand would be pictured twice.
                ++shots;
                pdrill->cmdStand->click();
            } else {
                pdrill->close();
            }
        } else if (shots == 1 && pdrill->drill().state().light != DrillLight::Black) {
            saveWithDrill(w, pdrill, "playing_drill_answer");
            ++shots;
        }
    };
    // With a fixed seed, each run starts from the same random sequence, so its pictures can be
    // compared with earlier ones.
    w.engine().seedRandom(3);
    pdrill->mnuStart->trigger();
    EXPECT_EQ(shots, 2);
}

// The table's own information in sight: the tutor under the seat's cards,
// hands split three ways, five-digit chips, a long hand with the pointer.
TEST(Shots, WhatThePlayerMustRead) {
    if (shotsFolder().isEmpty()) GTEST_SKIP() << "KORVO_SHOTS_OUT not set";
    DataFolder data;
    GameClock clock;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.show();
    w.start();
    DisplayPort& v = *w.table();
    ActionButtons buttons;
    buttons.hit = buttons.stand = buttons.dbl = true;

    // The tutor over a seat with cards: seat 1 has hit to three cards, seat 2
    // (whose cards sit lower) holds two; each seat's bet and labels show.
    seatLabels(v);
    // Seat 1 holds 5, 10 and 3, which make 18; seat 2 holds 9 and 7, which make 16. The tutor's
    // words are handed over as text, not worked out from these cards.
    v.showDealerCard(1, face(10, 0));
    v.showDealerCard(2, kCardBackPicture);
    v.showPlayerCard(1, 1, 1, face(5, 0));
    v.showPlayerCard(1, 1, 2, face(10, 2));
    v.showPlayerCard(1, 1, 3, face(3, 1));
    v.showPlayerCard(2, 1, 1, face(9, 3));
    v.showPlayerCard(2, 1, 2, face(7, 1));
    v.showPlayerCard(3, 1, 1, face(12, 2));
    v.showPlayerCard(3, 1, 2, face(6, 0));
    for (int p = 1; p <= 3; ++p) v.placeChip(p, 1, 25 * p);
    v.pointerToDealer();
    slideTo(v, 1);
    v.movePointerToCard(1, 1, 3);
    v.showActionFrame(1, buttons);
    v.showTutor(1, "You should STAND");
    save(&w, "tutor_seat1");
    v.hideTutor();
    slideTo(v, 2);
    v.showActionFrame(2, buttons);
    v.showTutor(2, "Should have DOUBLED");
    save(&w, "tutor_seat2");
    v.hideTutor();
    v.showActions(false);

    // Every seat split three ways, two cards in each hand.
    v.clearTableDisplay();
    // Indexed by seat, hand and card from 0, while the display counts from 1, hence the - 1 below.
    // The first cards of a seat's hands share a rank, as a split needs: eights, nines, aces.
    const int hands[3][3][2] = {
        {{face(8, 0), face(10, 1)}, {face(8, 2), face(3, 3)}, {face(8, 1), face(1, 0)}},
        {{face(9, 3), face(13, 2)}, {face(9, 0), face(10, 3)}, {face(9, 2), face(2, 1)}},
        {{face(1, 2), face(10, 0)}, {face(1, 3), face(11, 1)}, {face(1, 0), face(7, 2)}},
    };
    for (int p = 1; p <= 3; ++p)
        for (int h = 1; h <= 3; ++h) {
            v.showPlayerCard(p, h, 1, hands[p - 1][h - 1][0]);
            v.showPlayerCard(p, h, 2, hands[p - 1][h - 1][1]);
            v.placeChip(p, h, 100);
        }
    v.showDealerCard(1, face(6, 3));
    v.showDealerCard(2, kCardBackPicture);
    v.pointerToDealer();
    slideTo(v, 1);
    v.movePointerToCard(1, 2, 2);
    save(&w, "split_three_ways");

    // A doubled wager of 32767 won: the bet and the double chip, the win of
    // twice the wager, the hand's and the dealer's totals.
    v.clearTableDisplay();
    // This is 1000 plus the 65534 paid below. The cards agree with the texts: 6, 5 and 10 make 21,
    // and the dealer's 10, 4 and 5 make 19.
    v.showBankroll(1, true, 66534.f);
    v.showPlayerCard(1, 1, 1, face(6, 2));
    v.showPlayerCard(1, 1, 2, face(5, 3));
    v.showPlayerCard(1, 1, 3, face(10, 1));
    v.placeChip(1, 1, 32767);
    v.placeChip(1, kExtraChipPlace, 32767);
    v.showDealerCard(1, face(10, 0));
    v.showDealerCard(2, face(4, 2));
    v.showDealerCard(3, face(5, 1));
    v.showDealerResult(3, "19 ");
    v.showHandResult(1, 1, 3, "21 Win");
    v.payWinnings(1, 65534);
    save(&w, "double_32767_won");

    // Seven cards in seat 1's hand and the pointer at the last of them.
    v.clearTableDisplay();
    seatLabels(v);
    v.placeChip(1, 1, 5);
    // These come to 21 with both aces counted as 1, so the last card still fits without going
    // over.
    const int seven[] = {face(2, 0), face(3, 2),  face(2, 1), face(1, 3),
                         face(2, 2), face(10, 0), face(1, 1)};
    for (int k = 1; k <= 7; ++k) v.showPlayerCard(1, 1, k, seven[k - 1]);
    v.showDealerCard(1, face(9, 1));
    v.showDealerCard(2, kCardBackPicture);
    v.pointerToDealer();
    slideTo(v, 1);
    v.movePointerToCard(1, 1, 7);
    v.showActionFrame(1, buttons);
    save(&w, "seven_cards_pointer");
}

// The main window is started but not shown; it serves as parent and holds the engine. The dialogs
// built here live in blocks of their own and are gone before the next one opens. state.gs is
// shared, so a change made in one block is seen by those after it.
TEST(Shots, SettingsDialogsStrategyEditorAndDeviationDialog) {
    if (shotsFolder().isEmpty()) GTEST_SKIP() << "KORVO_SHOTS_OUT not set";
    DataFolder data;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    state.gs.bankroll[1] = 1012.5f;
    {
        FrmRules d(state.gs, &w);
        d.show();
        save(&d, "frmRules");
    }
    {
        FrmOptions d(w.engine(), w.state().gs, &w);
        d.show();
        save(&d, "frmOptions");
    }
    {
        FrmPlayers d(state, w.engine(), KORVO_RESOURCES, &w);
        d.show();
        save(&d, "frmPlayers");
        d.optWong[1]->click();
        save(&d, "frmPlayers_wong");
        d.reject();
    }
    {
        // Two refused delays in one message, and the simulator's question.
        GameSettings g = state.gs;
        // `g` is a copy, so applying the refused form below leaves state.gs alone for the windows
        // that follow.
        const OptionsForm opened = openOptions(g);
        OptionsForm shown = opened;
        shown.delayShuffle = "999999";
        shown.delayPlay = "-1";
        QMessageBox refused(QMessageBox::Warning, QStringLiteral("Play Options"),
                            QString::fromStdString(applyOptions(shown, opened, g).message()),
                            QMessageBox::Ok, &w);
        // show() returns at once, where exec() would wait for someone to press a button.
        refused.show();
        save(&refused, "msg_refused_delays");
        QMessageBox ask(QMessageBox::Question, QStringLiteral("Korvo Simulator"),
                        QString::fromLatin1(kSimulatorTakesTableQuestion),
                        QMessageBox::Yes | QMessageBox::No, &w);
        ask.show();
        save(&ask, "msg_simulator_question");
    }
    {
        // Hand Stats from the menu open on the first seat in play.
        TableState& t = EngineTestAccess::table(w.engine());
        // Three hands, two won and one lost, each also filed under the matching Single entry, so
        // the figures add up.
        t.handsPlayed[1] = 3;
        t.handStats[kWon][1] = t.handStats[kWonSingle][1] = 2;
        t.handStats[kLost][1] = t.handStats[kLostSingle][1] = 1;
        w.findChild<QAction*>("mnuHstats")->trigger();
        auto* h = w.findChild<FrmHstats*>();
        ASSERT_NE(h, nullptr);
        save(h, "stats_hands_opened");
        h->close();
    }
    {
        FrmStrategy s(state, KORVO_RESOURCES, &w);
        s.show();
        const char* const tabs[] = {"frmStrategy_counting", "frmStrategy_playing",
                                    "frmStrategy_betting"};
        for (int i = 0; i < 3; ++i) {
            s.tabStrategy->setCurrentIndex(i);
            save(&s, tabs[i]);
        }
        s.tabStrategy->setCurrentIndex(1);
        // Making a cell current scrolls a visible table to it, so the scroll to row 30 has to come
        // second.
        s.grdPlay->setCurrentCell(11, 8);
        s.grdPlay->scrollToItem(s.grdPlay->item(30, 0));
        save(&s, "frmStrategy_playing_scrolled");
    }
    {
        // Optimize under doubling on 10 and 11 only: the changed cells highlighted.
        state.gs.doubling = Doubling::TenEleven;
        FrmStrategy s(state, KORVO_RESOURCES, &w);
        s.show();
        s.tabStrategy->setCurrentIndex(1);
        // The answer has to be set before the click, which asks its question within the same call.
        // The preset then becomes Ok, so no later question gets a Yes.
        msgbox::presetAnswer(QMessageBox::Yes);
        s.cmdOptimize->click();
        msgbox::presetAnswer(QMessageBox::Ok);
        s.grdPlay->scrollToItem(s.grdPlay->item(24, 0));
        save(&s, "frmStrategy_optimized");
        state.gs.doubling = Doubling::AnyTwo;
    }
    {
        FrmDeviation d("S>=2", 16, 10, &w);
        d.show();
        save(&d, "frmDeviation");
    }
}

// The statistics windows after a game in which a player at seat 1 bets flat
// and plays "hit below 17", the charts of that game, then the simulator
// after a run of the real library and the charts of that run.
TEST(Shots, StatisticsSimulatorAndCharts) {
    if (shotsFolder().isEmpty()) GTEST_SKIP() << "KORVO_SHOTS_OUT not set";
    DataFolder data;
    GameClock clock;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.show();
    w.start();
    GameSettings& gs = state.gs;
    gs.delayShuffle = gs.delayDeal = gs.delayPlay = gs.delayCollect = 0;
    gs.casinoSounds = gs.actionSounds = 0;
    gs.bettingTutor = gs.playingTutor = 0;
    gs.insuranceOffered = 1;
    state.sm.insureByCount[1] = 0;
    w.engine().seedRandom(3);
    int rounds = 0;
    // Plays the game with at most one action in each idle call. The order of the tests matters: an
    // open insurance or bet dialog is answered first, and the table's buttons are looked at only
    // without one.
    clock.onIdle = [&] {
        // Insurance is taken when the number of bets so far divides by 3, as in rounds 3 and 6,
        // and declined otherwise.
        if (FrmInsurance* ins = w.insuranceDialog(); ins && ins->isVisible()) {
            (rounds % 3 == 0 ? ins->cmdYes : ins->cmdNo)->click();
            return;
        }
        if (FrmBaction* bet = w.betDialog(); bet && bet->isVisible()) {
            // The 401st bet dialog is not answered but resets the game, so 400 bets are placed
            // before the start action returns.
            if (++rounds > 400) {
                w.findChild<QAction*>("mnuReset")->trigger();
                return;
            }
            bet->Text2->setText("10");
            bet->Command1->click();
            return;
        }
        TableDisplay* table = w.table();
        if (!table->actionsVisible()) return;
        const Engine& e = w.engine();
        // The second index is the seat. An 11 is doubled if the button is enabled and hit
        // otherwise, being below 17; a 16 is hit and a 17 stands.
        const int total = e.table().handTotal[e.table().currentHand][1];
        if (table->cmdDouble->isEnabled() && total == 11)
            table->cmdDouble->click();
        else
            (total < 17 ? table->cmdHit : table->cmdStand)->click();
    };
    w.findChild<QAction*>("mnuStart")->trigger();
    // The game was played inside the trigger above. The handler is taken off so that no later idle
    // call clicks on its behalf.
    clock.onIdle = {};
    setWaitClock(nullptr);  // the simulator's run is timed by the real clock

    auto* h = new FrmHstats(EngineTestAccess::table(w.engine()), &w);
    h->show();
    h->optPlayer[1]->click();
    save(h, "stats_hands");
    auto* c = new FrmCstats(EngineTestAccess::table(w.engine()), gs, &w);
    c->show();
    c->optPlayer[1]->click();
    save(c, "stats_count");
    auto* e = new FrmErrors(EngineTestAccess::table(w.engine()), &w);
    e->show();
    e->optPlayer[1]->click();
    save(e, "stats_errors");
    auto* g = new FrmCharts(EngineTestAccess::table(w.engine()), gs, state.sim, &w);
    g->show();
    save(g, "charts_game");
    for (QWidget* x : std::initializer_list<QWidget*>{h, c, e, g}) x->close();

    FrmSimulate* sim = openSimulator(w.engine(), state.sim, &w, {});
    sim->cboHands->setEditText("1,000,000");
    // The spy is connected before the click, so that it records the signal however early it comes.
    // wait() keeps the event loop turning for up to two minutes; if it gives false, the test ends
    // there.
    QSignalSpy done(sim, &FrmSimulate::runFinished);
    sim->cmdRun->click();
    ASSERT_TRUE(done.wait(120000));
    save(sim, "simulator");
    auto* sc = new FrmCharts(EngineTestAccess::table(w.engine()), gs, state.sim, sim);
    sc->show();
    save(sc, "charts_simulation");
    sc->close();
    auto* sh = new FrmCstats(EngineTestAccess::table(w.engine()), gs, sim);
    sh->show();
    sh->optPlayer[2]->click();
    save(sh, "stats_count_simulation");
    sh->close();
}

TEST(Shots, SimulatorWithThreeSeatsAndTheHelpWindow) {
    if (shotsFolder().isEmpty()) GTEST_SKIP() << "KORVO_SHOTS_OUT not set";
    DataFolder data;
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.show();
    w.start();
    // Index 0 belongs to no seat; seats 1 to 3 are computer players, set before the simulator
    // window opens.
    state.gs.seatType = {0, kSeatComputer, kSeatComputer, kSeatComputer};
    FrmSimulate* sim = openSimulator(w.engine(), state.sim, &w, {});
    sim->cboHands->setEditText("10,000");
    sim->chkFast->setChecked(true);
    QSignalSpy done(sim, &FrmSimulate::runFinished);
    sim->cmdRun->click();
    ASSERT_TRUE(done.wait(120000));
    save(sim, "simulator_three_seats");
    sim->close();

    ASSERT_TRUE(showHelp(QStringLiteral("simulate"), &w));
    FrmHelp* help = helpWindow();
    ASSERT_TRUE(help);
    save(help, "help_simulate");
    help->cmdContents->click();
    save(help, "help_contents");
    help->close();
}
