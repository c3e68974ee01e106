// What the game engine asks of the screen, cut by job: the display port
// (what the table shows; TableDisplay implements it) and the host port
// (dialogs, sounds, pauses and waits; the main window implements it). Tests
// implement both with one recording fake. Every method is pure virtual, so a
// view that misses one does not compile.
//
// Seats are 1..3, hands 1..3, card slots 1..kMaxHandCards (slots past the
// seventh overlap the hand's place), chip places 1..3 for the bets of hands
// 1..3 and kExtraChipPlace for the seat's double-down or insurance chip.
// Pictures are card picture ids: kCardBackPicture or cardPicture(id).
#pragma once

#include <functional>
#include <string>

namespace korvo {

constexpr int kExtraChipPlace = 4;

// The chip picture for an amount: 3 (black) for a multiple of 100, 2 (green)
// for a multiple of 25, 1 (red) otherwise.
constexpr int chipForAmount(int amount) {
    return amount % 100 == 0 ? 3 : amount % 25 == 0 ? 2 : 1;
}

// Which action buttons of the frame fmPlay are enabled; cmdHit and cmdStand
// always are while the frame shows. focusRec: the keyboard focus goes to the
// advice button cmdRec.
struct ActionButtons {
    bool hit = false, stand = false, dbl = false, split = false, surrender = false;
    bool focusRec = false;
    bool operator==(const ActionButtons&) const = default;
};

// What the bet dialog frmBaction shows.
struct BetDialogState {
    bool visible = false;
    int seat = 0;
    std::string caption;       // "Player 2 Bet"
    int unit = 0;              // cboUnit
    int selectedMultiple = 0;  // Option1 index 0..9; -1 = none selected
    std::string wager;         // the wager box Text2
    bool keysFirst = true;     // the dialog sees keys before its controls
    bool operator==(const BetDialogState&) const = default;
};

enum class PeekLight { Black, Red, Green };
// The peek device's animations: lowered onto the hole card, its light
// flashing the answer, raised and taken away.
enum class PeekAnimation { Lower, FlashRed, FlashGreen, Raise };

using WaitCondition = std::function<bool()>;

// The pointer slides in this many steps, a tenth of a second apart.
constexpr int kPointerSlideSteps = 5;
constexpr float kPointerStepTenths = 0.1f;
// Back at the dealer's place, the pointer rests this long before it hides.
constexpr float kPointerRestTenths = 0.2f;

// What the table shows. No method handles window events or waits for
// anything: each returns at once or after a short blocking animation that
// handles no events (a chip carried by the dealer's hand, the tutor
// dissolving in). Animations of several steps that may be interrupted (the
// pointer's slide) are driven by the engine with its own pauses.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;

    // Hides everything a round puts on the table: the pointer, the dealer's
    // and players' total labels, every chip and chip label, the winnings
    // chips and every player and dealer card.
    virtual void clearTableDisplay() = 0;

    // --- Cards -----------------------------------------------------------
    // Shows `picture` in slot `slot` of hand `hand` of `seat`.
    virtual void showPlayerCard(int seat, int hand, int slot, int picture) = 0;
    // Hides one card picture of a hand.
    virtual void hidePlayerCard(int seat, int hand, int slot) = 0;
    // A split: the picture in one slot moves to another hand's slot.
    virtual void movePlayerCard(int seat, int fromHand, int fromSlot, int toHand, int toSlot) = 0;
    // Hides every card picture of a hand (it has been settled).
    virtual void hideHandCards(int seat, int hand) = 0;
    // Shows `picture` in the dealer's slot `slot` (imgD1).
    virtual void showDealerCard(int slot, int picture) = 0;

    // --- Seat labels, result labels -----------------------------------------
    // The seat's bankroll label lblMoney: "$" and the amount, or hidden.
    virtual void showBankroll(int seat, bool visible, float amount) = 0;
    // The seat's running count label lblCnt, or hidden.
    virtual void showCount(int seat, bool visible, int count) = 0;
    // lblPhand beside the hand: its left edge by seat and hand, its top by
    // the highest slot showing (`slot`); `text` is "19 Win" and the like.
    virtual void showHandResult(int seat, int hand, int slot, const std::string& text) = 0;
    virtual void hideHandResult() = 0;
    // lblPtotal beside the human's hand being played, placed as lblPhand:
    // its total, "13" or "soft 18". Hidden by hideHandTotal, clearTableDisplay
    // and whenever the action frame hides.
    virtual void showHandTotal(int seat, int hand, int slot, const std::string& text) = 0;
    virtual void hideHandTotal() = 0;
    // lblDhand beside the dealer's cards; `text` is "21 BlackJack",
    // "23 Busted", "18 ".
    virtual void showDealerResult(int dealerCards, const std::string& text) = 0;

    // --- Chips -------------------------------------------------------------
    // The chip picture for `amount` (chipForAmount) with the amount in its
    // label, in chip place `place` of the seat. The engine plays the chip
    // sound afterwards.
    virtual void placeChip(int seat, int place, int amount) = 0;
    // A win: the dealer's hand holding the chip for `amount` moves from the
    // house to just above the seat's winnings chip imgCwon, which then shows
    // with the amount.
    virtual void payWinnings(int seat, int amount) = 0;
    // After a win: the empty hand moves back to the house.
    virtual void returnDealerHand(int seat) = 0;
    // A loss: the empty hand moves to the chip, the chip and its label
    // disappear, the hand holding the chip moves back to the house.
    virtual void takeChip(int seat, int place) = 0;
    // A surrender: as takeChip, but the chip stays and its label shows
    // `remaining`.
    virtual void takeHalfChip(int seat, int place, int remaining) = 0;
    // Hides a chip and its label without a move.
    virtual void hideChip(int seat, int place) = 0;
    // Hides the seat's winnings chip imgCwon and its label.
    virtual void hideWinnings(int seat) = 0;

    // --- Pointer (imgHand) --------------------------------------------------
    // Puts the pointer on the dealer's place at the start of the seats'
    // turns, without showing it.
    virtual void pointerToDealer() = 0;
    // A slide to seat `target` (1..3), or back to the dealer's place (0):
    // beginPointerSlide notes where the pointer starts, pointerSlideStep(i)
    // (i = 1..kPointerSlideSteps) puts it i fifths of the way there (each
    // fifth rounded to a whole pixel), and endPointerSlide puts it exactly on
    // the target. The pointer shows from the first step on.
    virtual void beginPointerSlide(int target) = 0;
    virtual void pointerSlideStep(int step) = 0;
    virtual void endPointerSlide() = 0;
    // The pointer jumps to the card `cardCount` of the hand.
    virtual void movePointerToCard(int seat, int hand, int cardCount) = 0;
    virtual void showPointer(bool visible) = 0;

    // --- Peek device --------------------------------------------------------
    // imgPeek and its light shpPeek at their place raised by `raisedBy`
    // pixels (0 = down in place), or hidden.
    virtual void showPeekDevice(bool visible, int raisedBy) = 0;
    virtual void setPeekLight(PeekLight colour) = 0;
    // Shows step `step` (0, 1, ...) of `animation` and gives the pause to
    // wait after it, in tenths (0 none); below 0 when the animation has no
    // such step, having ended. Lower ends with the device down in place,
    // the flashes with the light off, Raise with the device hidden.
    virtual float peekAnimationStep(PeekAnimation animation, int step) = 0;

    // --- Discard pile and shuffle message -----------------------------------
    virtual void showDiscardPile(bool visible) = 0;
    // The discard pile picture's width in pixels (2 after a shuffle).
    virtual void setDiscardPileWidth(int pixels) = 0;
    // The shuffle message label: "Shuffling", "Washing Cards" or " ".
    virtual void showShuffleText(const std::string& text) = 0;

    // --- Action frame, Wong-In ------------------------------------------
    // Places fmPlay beside the seat, sets which buttons are enabled and
    // shows it. showActions(false) hides it.
    virtual void showActionFrame(int seat, const ActionButtons& buttons) = 0;
    virtual void showActions(bool visible) = 0;
    // A human's move is under way (its card, sounds and pauses): every
    // button of the frame, the advice included, shows disabled until
    // setActionsBusy(false); the frame's own enabled set stays as the last
    // showActionFrame gave it.
    virtual void setActionsBusy(bool busy) = 0;
    // The "Wong-In" button cmdWong beside the seat, or hidden for seat 0.
    virtual void showWongButton(int seat) = 0;

    // --- Tutor --------------------------------------------------------------
    // transtutor beside the seat dissolves in and lblTutor shows `text`.
    // The engine waits 10 tenths, then calls hideTutor.
    virtual void showTutor(int seat, const std::string& text) = 0;
    virtual void hideTutor() = 0;

    // --- The drills -----------------------------------------------------------
    // Shows `picture` on the drills' table place 1 (the picture imgP1(27) at
    // 334, 144) or 2 (imgP1(41) at 259, 126). clearTableDisplay hides them.
    virtual void showDrillCard(int place, int picture) = 0;
};

// Dialogs, sounds and time: what the window around the table does for the
// engine.
class HostPort {
public:
    virtual ~HostPort() = default;

    // --- Dialogs ------------------------------------------------------------
    // Shows the bet dialog frmBaction on top, without blocking, as `state`
    // says (caption, unit, selected multiple, wager); called again whenever
    // the state changes while it shows.
    virtual void showBetDialog(const BetDialogState& state) = 0;
    // Closes the bet dialog if it is open.
    virtual void closeBetDialog() = 0;
    // Shows the insurance dialog frmInsurance ("Insurance?", "Yes", "No")
    // with the caption "Player n", without blocking; its buttons call
    // Engine::insuranceAnswer.
    virtual void askInsurance(int seat, const std::string& caption) = 0;
    virtual void closeInsuranceDialog() = 0;
    // Closes the counting and playing drill windows if they are open.
    virtual void closeDrills() = 0;
    // The main window's caption with the number of decks.
    virtual void updateMainCaption() = 0;

    // --- Sound and time -----------------------------------------------------
    // Starts sound `id` (200..215) without waiting for its end, cutting off
    // the one playing; id 0 stops the sound. The engine has already applied
    // casinoSounds / actionSounds and does the pause after the sound itself.
    virtual void playSound(int id) = 0;
    // Pauses `tenths` tenths of a second while the window keeps handling its
    // events; returns early as soon as `abandon()` is true. 0 or less
    // returns at once.
    virtual void waitTenths(float tenths, const WaitCondition& abandon) = 0;
    // Waits, handling window events, until `done()` is true; `done` already
    // includes the round's own end (abort, reset, re-seating). Returning
    // while `done()` is false means the window cannot wait any longer (the
    // program is closing): the engine then stops the game.
    virtual void waitUntil(const WaitCondition& done) = 0;
    // Lets the window handle its pending events once (between rounds).
    virtual void handleEvents() = 0;
    // Something a wait may be waiting for has changed (a bet, an answer, a
    // seat done, the round ended, a seat occupied); a wait may look at its
    // condition again.
    virtual void roundStateChanged() = 0;
};

}  // namespace korvo
