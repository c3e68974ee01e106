// The game engine: the table state and the operations that work on it, with
// the settings and the strategy model they read, the display they show on
// and the host window that runs their dialogs, sounds and waits.
//
// Operations work on the table state and its cursors (currentSeat,
// currentHand, cardCount) as the round driver sets them. Everything runs on
// the window's thread; every pause and wait goes through the host, which
// keeps handling window events meanwhile, so the window's handlers (the
// buttons, keys and dialogs below) run inside the engine's waits.
//
// Ending a round: Reset, the players dialog, a drill or a second Start Game
// change roundAbort or tableMode during a wait. The wait then returns and the
// engine unwinds the round from there (an internal exception that never
// leaves the engine), drops it and collects its cards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/engine/drilltable.h"
#include "core/engine/ports.h"
#include "core/engine/random.h"
#include "core/engine/recordport.h"
#include "core/engine/sounds.h"
#include "core/engine/tablestate.h"
#include "core/settings/settings.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

// What the strategy calls for on the hand being played.
struct MoveDecision {
    Move move = Move::None;
    int row = 0;
    int deviationCount = kNoDeviation;  // the cell's deviation limit, or kNoDeviation
    static constexpr int kNoDeviation = kNoDeviationCount;
};

// The results a hand can be settled with.
enum class HandResult { Blackjack, Win, DoubleWin, Push, Lose, DoubleLoss, Bust, Surrender };

// Hand total and soft aces after a card was added: aces go from 11 to 1,
// one at a time, until the total is 21 or less, or all of them count 1 and
// the hand is bust.
void normaliseTotal(int16_t& total, int16_t& softAces);

// The total of a hand being played as the table shows it beside the cards:
// "13", "soft 18" (an ace still counts 11); "" for a bust hand or no cards.
std::string handTotalText(int total, int softAces);

// The count range 0..13 of the statistics for a running count.
int countRange(int runningCount);

class Engine final : public DrillTable {
public:
    Engine(GameSettings& settings, StrategyModel& strategy, DisplayPort& display, HostPort& host)
        : gs(settings), sm(strategy), display(display), host(host) {}

    // ==== Window commands =====================================================
    // The main window, the bet and insurance dialogs, and the players and
    // options dialogs call these; each does what its control does.

    // Game / "Start Game": plays rounds until Reset, a drill or a restart.
    // Called again while a game runs, it ends the running game at its next
    // wait and starts the new one once that has unwound. With no seat
    // occupied it waits, without spinning, until one is or the game ends.
    void startGame();
    // Game / "Reset": ends the game; the round in progress ends at its next
    // wait. Statistics and bankrolls stay.
    void resetGame();
    // "Exit": every wait of a game ends now and no new round starts.
    void endForExit();
    // The players dialog was confirmed with its new seats already stored in
    // the settings; `wongChoice` is the seat whose "Wong In" is chosen, or 0.
    // Ends the round in progress and re-seats a running game.
    void playersConfirmed(int wongChoice);
    // The players dialog stored a new bankroll for seat p (called before
    // playersConfirmed). During a game the seat plays on from it at once;
    // the seat's results so far stay as they were.
    void bankrollSet(int p);
    // The "Wong-In" button: the waiting seat becomes a human seat and plays
    // from the next round.
    void wongIn();
    // An action button: cmdHit, cmdStand, cmdDouble, cmdSplit, cmdSurr.
    // Acts only while the frame shows and the button is enabled; with
    // recordErrors the move is first judged. Returns whether it acted.
    bool actionButton(Move move);
    // A key of the main window: H, S, D, P, R as the buttons, C switches the
    // count labels; either case, only while a game runs. Returns whether the
    // key was used.
    bool playKey(char key);
    // The advice button cmdRec: the tutor's advice for the bet (while the bet
    // dialog shows) or the hand being played.
    void recommendButton();
    // The insurance dialog's "Yes" / "No".
    void insuranceAnswer(bool yes);
    // The options dialog's "Display Count" box.
    void setCountDisplay(bool on);
    // The options dialog's "Cancel": the count display and each seat's count
    // label as they were when the dialog opened (`shown` as t.countShown).
    void restoreCountDisplay(bool displayCount, const Arr1<bool, kSeats>& shown);

    // The bet dialog frmBaction (betentry.cpp). Each works only while it shows.
    // cboUnit: a unit of 1..32767 dollars; returns false for any other.
    bool betUnitChosen(int unit);
    // Option1(index), index 0..9 for 1..10 units.
    void betMultipleChosen(int index);
    // A key pressed while the dialog sees keys first; returns whether the
    // dialog used it (digits, C, T).
    bool betKey(char key);
    // The wager box got the focus: the dialog stops seeing keys first until
    // it is unloaded.
    void betWagerFocused();
    // The recommend button: the bet advice, then the recommended multiple.
    void betRecommend();
    // OK with the wager box's text. Returns "" when the bet is taken, else the
    // message to show; the dialog then stays open.
    std::string betOk(const std::string& wagerText);

    // The practice record that hears of each judged move and bet (whenever
    // recordErrors is on) and of each game's start and end; none by default.
    void setRecorder(RecordPort* recorder) { recorder_ = recorder; }

    // ==== Taking the table =========================================================
    // Enters `mode`: a game that runs ends at its next wait (a drill chosen
    // during a game opens once the game has returned).
    void enterTableMode(TableMode mode);
    // Enters `mode`, resets the table for it and clears its pictures.
    void takeTable(TableMode mode) override;
    // The simulator window takes the table away from any game or drill: the
    // table is cleared and every seat's statistics are zero.
    void takeTableForSimulator();
    // A simulation's results replace the seats' statistics: `store` writes
    // them into the table.
    void replaceStatistics(const std::function<void(TableState&)>& store);
    // Sets seat p's ten bet rows (count limit and units, rows 1..10) and the
    // betting strategy's name, as the simulator's "Use this ramp" does; the
    // player saves them as usual.
    void setBetRows(int p, const std::array<int, 10>& limits, const std::array<int, 10>& units,
                    const std::string& name) {
        sm.betName[p] = name;
        for (int i = 0; i < 10; ++i) {
            sm.betCountLimit[i + 1][p] = static_cast<int16_t>(limits[static_cast<size_t>(i)]);
            sm.betUnits[i + 1][p] = static_cast<int16_t>(units[static_cast<size_t>(i)]);
        }
    }
    // Seeds the table's random generator (a repeatable game).
    void seedRandom(uint64_t seed) { rng.seed(seed); }

    // Read by the windows.
    const TableState& table() const { return t; }
    const GameSettings& settings() const override { return gs; }
    const StrategyModel& strategy() const { return sm; }
    const BetDialogState& betDialog() const { return betDialog_; }
    bool actionsShown() const { return actionsShown_; }
    const ActionButtons& actionButtons() const { return buttons_; }
    int insuranceSeat() const { return insuranceSeat_; }
    bool gameRunning() const { return gameRunning_; }

    // ==== Operations the drills and the simulator window use ====================
    // Resets the table for the current tableMode: Idle (Reset), Game (a new
    // game), Reseating (during a game), a drill or the simulator window
    // (tablestate.cpp).
    void resetTable();
    // Clears the table's pictures and, in a game, prepares the next round.
    void clearRound() override;
    // Puts every seat's running count back to its initial value.
    void resetRunningCounts();
    // Builds, shuffles at random and burns a new shoe; running counts back to
    // their initial values (shoe.cpp). `decks` 1..8 builds a shoe of that
    // many decks instead of the house rules' (the counting drill's own).
    void newShoe(int decks = 0);
    // Shuffles by the method in use: random (a new shoe), casino riffle and
    // cut, or a wash every washEvery hands.
    void reshuffle();
    // Whether a round about to start must shuffle first.
    bool shuffleDue() const;
    // "Shuffling" or "Washing Cards", blinking three times.
    void showShuffle(const std::string& text);
    // A card of `value` (2..11) was turned face up: every seat's count moves
    // (counting.cpp).
    void countCard(int value) override;
    // The "C" key: count labels of the occupied seats on or off.
    void toggleCountDisplay();

    // ==== The drills' table (drills.cpp) ===========================================
    void dealAsFirstSeat() override;
    void showDrillCard(int place, int picture) override;
    // A new shoe for the counting drill, dealt from its first card (no burn
    // card), with the shuffle display and sound, of the drill's own `decks`
    // (the house rules stay as they are). The display ends early when `stop`
    // holds; the shoe is complete either way. Returns !stop().
    bool drillShoe(int decks, const WaitCondition& stop) override;
    int drillShoeSize() const override { return t.shoeCards; }
    int drillShoePosition() const override { return t.shoePos; }
    Card drawDrillCard() override;
    void rewindDrillShoe() override;
    int runningCount(int seat) const override { return t.runningCount[seat]; }
    bool countDisplayed() const override { return gs.displayCount; }
    void setDrillCountDisplay(bool on) override;
    // A sound (if its class is switched on) and the pause after it; a pause.
    // Both end early when `stop` holds, and then return false.
    bool drillSound(int id, float pauseTenths, const WaitCondition& stop) override;
    bool drillPause(float tenths, const WaitCondition& stop) override;
    void waitUntil(const WaitCondition& done) override { host.waitUntil(done); }
    void wakeWaits() override { host.roundStateChanged(); }
    void captionChanged() override { host.updateMainCaption(); }
    Random& random() override { return rng; }

    // ==== What the strategy says (decisions.cpp, actions.cpp) ====================
    // The move for hand currentHand of currentSeat.
    MoveDecision decideMove() const;
    // The bet units for currentSeat's running count.
    int betUnitsForCount() const;
    // The buttons the hand being played allows.
    ActionButtons allowedActions() const;

private:
    GameSettings& gs;
    StrategyModel& sm;
    DisplayPort& display;
    HostPort& host;
    // The table state. Windows read it through table(); only the engine (and
    // the tests that stage a table) write it.
    TableState t;
    Random rng;

    // Tests reach the round's steps through this.
    friend struct EngineTestAccess;

    // Thrown by a wait that finds the round ended; caught where a window or
    // the game loop entered the engine.
    struct RoundEnded {};
    // Sets a flag for a scope and restores it afterwards.
    struct FlagScope {
        FlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag = value; }
        ~FlagScope() { flag_ = old_; }
        FlagScope(const FlagScope&) = delete;
        FlagScope& operator=(const FlagScope&) = delete;
        bool& flag_;
        bool old_;
    };

    // ---- Round driver (round.cpp) -----------------------------------------------
    void playRound();
    // Every card of the shoe in exactly one place after a round: aborts the
    // sanitizer build with the fault, asserts in a debug build.
    void checkTableCards() const;
    void takeBets();
    void dealRound();
    void playSeats();
    void abandonRound();
    bool anySeatOccupied() const;
    void waitForSeat();
    // Seats dealt into this round, and who plays them.
    bool inRound(int p) const { return t.handCount[p] > 0; }
    bool isHuman(int p) const { return gs.seatType[p] == kSeatHuman; }
    // A human's hand waits for its next move: not busted, its seat not done.
    bool handInPlay() const;

    // ---- Table (tablestate.cpp) ---------------------------------------------------
    void zeroSeatStatistics(int p);
    void showSeatLabels(bool current);
    void showCountLabel(int p, bool visible);

    // ---- Shoe and cards (shoe.cpp) ------------------------------------------------
    Card takeCard(int p, int h, int k);
    void shuffleIfSpent();
    bool tableHoldsCards() const;
    void setAsideTableCards(int from);
    void toTray(Card c);
    void collectCards(int p, int h);
    // One more hand towards the next wash; the counter stops at its top, which
    // no washEvery exceeds.
    void countHandForWash() {
        if (t.handsSinceWash < INT16_MAX) ++t.handsSinceWash;
    }
    void casinoShuffle();
    // Picks up hand currentHand of currentSeat into the discard tray.
    void collectHand();
    // Picks up the dealer's cards into the discard tray.
    void collectDealerCards();
    // Widens the discard pile picture by n cards' worth.
    void widenDiscardPile(int n);

    // ---- Hand values (counting.cpp) -------------------------------------------------
    void addToHand(int value);
    void addToDealer(int value);
    void normaliseHand();
    void normaliseDealer();

    // ---- Player actions (actions.cpp) -------------------------------------------------
    // Shows `card`, dealt to slot `slot` of hand `hand` of currentSeat.
    void showPlayerCard(int hand, int slot, Card card);
    void hit();
    void stand();
    void doubleDown();
    void split();
    void surrender();
    // Carries out a move on the hand being played; no move code stands.
    void playMove(Move move);
    bool bustCheck();
    // Turns up the seat's face-down cards of a hands-down deal, if any.
    void revealHiddenCards();
    // Shows the action frame for a human currentSeat with the buttons its
    // hand allows.
    void enableActions();
    void hideActions();
    // The total of the human's hand being played beside its cards, while
    // none of its cards is face down.
    void showHandTotal();
    // The player acts: the tutor's balloon, if up, goes.
    void dismissTutor();
    void pointerToCard();
    // The pointer slides to seat `target` (1..3) or home to the dealer (0),
    // a step each pointer pause.
    void slidePointer(int target);

    // ---- Insurance, dealer and settlement (dealer.cpp) ----------------------------------
    void showDealerCard(Card card);
    void revealHoleCard();
    // The view plays the animation a step at a time; the engine waits
    // between the steps, so that a round's end cuts it short.
    void playPeekAnimation(PeekAnimation animation);
    void peekDown();
    void peekResult(bool dealerHas21);
    void offerInsurance();
    void insure(int p);
    void insuranceLost();
    void dealerBlackjack();
    void dealerPlay();
    void settleAll();
    void settleHand();
    // Sets payoutFactor, handResultText, resultSound and resultDelay.
    void setHandResult(HandResult result);
    enum class ChipMove { Place, Win, Lose, HalfLose };
    void showChip(ChipMove kind, int place, int amount);

    // ---- Statistics (statistics.cpp) ----------------------------------------------------
    void recordStatistics();

    // ---- Decisions (decisions.cpp) -------------------------------------------------------
    void playComputerSeat();
    void checkHumanMove(Move chosen);
    void computerBet();
    void checkBet();

    // ---- Bet dialog (betentry.cpp) --------------------------------------------------------
    void openBetDialog(int p);
    void refreshBetDialog();
    void closeBetDialog();

    // ---- Tutor and errors (tutor.cpp) ------------------------------------------------------
    void giveAdvice();
    void showTutor(const std::string& text, int sound, float pauseTenths);
    void recordBettingError(int units);
    void recordPlayingError(Move right, Move chosen, int row, int deviationCount);
    void appendErrorLog(const std::string& line);

    // ---- Sounds, pauses and waits (round.cpp) ----------------------------------------------
    // Plays a sound and pauses after it, unless its class of sounds is off.
    void playSound(int id, float pauseTenths);
    // Pauses through the host; inside a round, ends the round when it was
    // aborted meanwhile.
    void waitTenths(float tenths);
    bool roundShouldEnd() const;
    void waitFor(const WaitCondition& condition);
    template <class F>
    void windowOperation(F&& f);

    // While a drill builds its shoe: ends the shuffle display instead of a
    // round's end.
    WaitCondition drillStop_;

    RecordPort* recorder_ = nullptr;
    GameTotals gameTotals_;

    bool gameRunning_ = false;
    bool restartPending_ = false;
    bool armed_ = false;        // a wait that finds the round ended unwinds it
    bool humanActing_ = false;  // a human action is being carried out
    bool actionsShown_ = false;
    bool betDialogLoaded_ = false;
    bool pointerShown_ = false;  // the pointer shows beside a seat
    bool tutorShown_ = false;    // the tutor's balloon stays up until the player acts
    ActionButtons buttons_;
    BetDialogState betDialog_;
    int insuranceSeat_ = 0;    // the seat asked about insurance, 0 none
    int insuranceReply_ = -1;  // -1 no answer yet, 0 no, 1 yes
};

// Runs a window's command inside the round: its waits may end the round,
// which ends the command too; the round itself then ends at its own wait.
template <class F>
void Engine::windowOperation(F&& f) {
    {
        FlagScope armed(armed_, true);
        try {
            f();
        } catch (const RoundEnded&) {
        }
    }
    host.roundStateChanged();
}

}  // namespace korvo
