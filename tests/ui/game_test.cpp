// Whole games in the real main window, offscreen: a player bets, insures
// and plays with the dialogs, buttons and keys; computer seats play on.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <set>

#include "core/formats/statformats.h"
#include "tests/support/engineaccess.h"
#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/shell/frmmain.h"
#include "ui/table/tabledisplay.h"

using namespace korvo;
using namespace korvo::test;

namespace {

QString moneyText(float v) {
    return QString::fromStdString(money(v));
}

// `dropped`: hands dealt in a round that Reset ended before they were settled.
void expectStatisticsAddUp(const Engine& e, int p, int dropped = 0) {
    const auto& t = e.table();
    EXPECT_EQ(t.handStats[kWon][p] + t.handStats[kLost][p] + t.handStats[kPushed][p] + dropped,
              t.handsPlayed[p]);
    int64_t wagered = 0;
    for (int r = 0; r < kCountRanges; ++r) wagered += t.countStats[2][r][p];
    EXPECT_EQ(wagered, t.totalWagered[p]);
}

}  // namespace

// The shipped set-up in a fresh data folder, with no delays.
class Game : public ::testing::Test {
protected:
    Game() : w(state, KORVO_RESOURCES) {
        w.start();
        w.show();
        gs.delayShuffle = gs.delayDeal = gs.delayPlay = gs.delayCollect = 0;
    }
    DataFolder data;
    GameClock clock;
    AppState state;
    GameSettings& gs = state.gs;
    FrmMain w;
};

TEST_F(Game, APlayerBetsInsuresAndPlaysEveryMoveWithTheDialogsAndKeys) {
    gs.surrenderOffered = 1;
    gs.insuranceOffered = 1;
    gs.handsDown = 0;
    gs.seatType = {0, kSeatHuman, kSeatComputer, kSeatNone};
    state.sm.insureByCount[1] = 1;  // so the player is asked
    w.engine().seedRandom(7);

    std::set<std::string> done;
    int rounds = 0;
    bool triedBadWager = false;
    msgbox::log().clear();
    QAction* reset = w.findChild<QAction*>("mnuReset");
    TableDisplay* table = w.table();

    clock.onIdle = [&] {
        if (FrmInsurance* ins = w.insuranceDialog(); ins && ins->isVisible()) {
            ins->cmdYes->click();
            done.insert("insurance");
            return;
        }
        if (FrmBaction* bet = w.betDialog(); bet && bet->isVisible()) {
            EXPECT_EQ(bet->windowTitle(), "Player 1 Bet");
            // Between rounds: time to stop once every move has been made.
            if ((done.size() == 6 && rounds >= 40) || rounds > 3000) {
                reset->trigger();
                return;
            }
            if (!triedBadWager) {
                // A wager that is not a whole number is refused; the old one stays.
                triedBadWager = true;
                // Every multiple reads "nX", an upper-case X and its access key.
                for (int i = 0; i < 10; ++i)
                    EXPECT_EQ(bet->Option1[i]->text().remove('&'),
                              QStringLiteral("%1X").arg(i + 1));
                QTest::keyClick(bet, Qt::Key_3);  // three units by the key
                EXPECT_EQ(bet->Text2->text(), QString::number(3 * gs.betUnit[1]));
                bet->Option1[1]->click();  // two units by the button
                EXPECT_EQ(bet->Text2->text(), QString::number(2 * gs.betUnit[1]));
                bet->cboUnit->setCurrentIndex(bet->cboUnit->findText("25"));
                Q_EMIT bet->cboUnit->activated(bet->cboUnit->currentIndex());
                EXPECT_EQ(gs.betUnit[1], 25);
                EXPECT_EQ(bet->Text2->text(), "50");
                bet->Text2->setFocus();
                bet->Text2->setText("ten");
                bet->Command1->click();
                EXPECT_TRUE(bet->isVisible());
                EXPECT_TRUE(msgbox::log().last().contains("whole number"))
                    << msgbox::log().last().toStdString();
                bet->Text2->setText("20");
            }
            bet->Command1->click();
            ++rounds;
            return;
        }
        if (!table->actionsVisible()) return;
        const Engine& e = w.engine();
        const int total = e.table().handTotal[e.table().currentHand][1];
        auto press = [&](QPushButton* b, Qt::Key key, const char* name) {
            ASSERT_TRUE(b->isEnabled());
            // Either case works: stand is typed as a capital.
            QTest::keyClick(&w, key, key == Qt::Key_S ? Qt::ShiftModifier : Qt::NoModifier);
            done.insert(name);
        };
        if (table->cmdSplit->isEnabled())
            press(table->cmdSplit, Qt::Key_P, "split");
        else if (table->cmdSurr->isEnabled() && total == 16)
            press(table->cmdSurr, Qt::Key_R, "surrender");
        else if (table->cmdDouble->isEnabled() && total >= 9 && total <= 11)
            press(table->cmdDouble, Qt::Key_D, "double");
        else if (total < 17)
            press(table->cmdHit, Qt::Key_H, "hit");
        else
            press(table->cmdStand, Qt::Key_S, "stand");
    };

    w.findChild<QAction*>("mnuStart")->trigger();  // returns when the game is reset

    EXPECT_EQ(done,
              (std::set<std::string>{"double", "hit", "insurance", "split", "stand", "surrender"}));
    const Engine& e = w.engine();
    EXPECT_EQ(e.table().tableMode, kModeIdle);
    EXPECT_GT(e.table().handsPlayed[1], 0);
    EXPECT_NE(e.table().currentBankroll[1], gs.bankroll[1]);
    EXPECT_GT(e.table().handStats[kInsuranceWon][1] + e.table().handStats[kInsuranceLost][1], 0);
    expectStatisticsAddUp(e, 1);
    expectStatisticsAddUp(e, 2);
    // Reset hides the labels but keeps the statistics and bankrolls.
    EXPECT_FALSE(table->lblTotal[1]->isVisible());
    EXPECT_EQ(table->lblTotal[1]->text(), moneyText(e.table().currentBankroll[1]));
}

TEST_F(Game, ThreeComputerSeatsPlayAThousandRoundsInTheWindow) {
    gs.seatType = {0, kSeatComputer, kSeatComputer, kSeatComputer};
    gs.handsDown = 1;
    gs.surrenderOffered = 1;
    gs.casinoSounds = gs.actionSounds = 0;
    w.engine().seedRandom(11);
    int rounds = 0;
    int lastHands = -1;
    std::array<int, kSeats + 1> inRound{};
    clock.onIdle = [&] {
        // A round begins when seat 1's hand count moves on.
        const Engine& e = w.engine();
        if (e.table().handsPlayed[1] != lastHands) {
            lastHands = e.table().handsPlayed[1];
            ++rounds;
        }
        if (rounds > 1000) {
            for (int p = 1; p <= kSeats; ++p) inRound[p] = e.table().handCount[p];
            w.findChild<QAction*>("mnuReset")->trigger();
        }
    };
    w.findChild<QAction*>("mnuStart")->trigger();
    const Engine& e = w.engine();
    EXPECT_GE(e.table().handsPlayed[1], 1000);
    for (int p = 1; p <= kSeats; ++p) {
        // Reset drops the round in progress: its hands were dealt, some not settled.
        int unsettled = e.table().handsPlayed[p] - e.table().handStats[kWon][p] -
                        e.table().handStats[kLost][p] - e.table().handStats[kPushed][p];
        EXPECT_GE(unsettled, 0);
        EXPECT_LE(unsettled, inRound[p]);
        expectStatisticsAddUp(e, p, unsettled);
        EXPECT_EQ(e.table().bettingErrors[p] + e.table().playingErrors[p], 0);
    }
}

TEST_F(Game, ResetWhileThePointerSlidesToASeatLeavesNoPointer) {
    gs.seatType = {0, kSeatHuman, kSeatNone, kSeatNone};
    gs.delayPlay = 1;
    gs.insuranceOffered = 0;  // no question this player would leave unanswered
    w.engine().seedRandom(3);
    QWidget* pointer = w.table()->findChild<QWidget*>("imgHand");
    ASSERT_TRUE(pointer);
    bool reset = false;
    int idlesAfterReset = 0, idles = 0;
    clock.onIdle = [&] {
        if (reset) {
            ++idlesAfterReset;
            EXPECT_FALSE(pointer->isVisible()) << "the pointer moved on after Reset";
            return;
        }
        if (++idles > 10000) {  // never saw the slide: end the game rather than hang
            ADD_FAILURE() << "no slide of the pointer to the seat";
            reset = true;
            w.findChild<QAction*>("mnuReset")->trigger();
            return;
        }
        if (FrmBaction* bet = w.betDialog(); bet && bet->isVisible()) {
            bet->Command1->click();
            return;
        }
        // Half-way to the seat: Reset.
        if (pointer->isVisible() && w.table()->actionsVisible() &&
            pointer->pos() != QPoint(550, 66)) {
            reset = true;
            w.findChild<QAction*>("mnuReset")->trigger();
        }
    };
    w.findChild<QAction*>("mnuStart")->trigger();
    ASSERT_TRUE(reset);
    for (int i = 0; i < 20; ++i) clock.idle(10);
    EXPECT_GT(idlesAfterReset, 0);
    EXPECT_FALSE(pointer->isVisible());
    EXPECT_EQ(EngineTestAccess::table(w.engine()).tableMode, kModeIdle);
}
