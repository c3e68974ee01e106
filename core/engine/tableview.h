// What the game engine asks of the screen. The main window implements it;
// tests implement it with a recording fake.
//
// Seats are 1..3, hands 1..3, card slots 1..kMaxHandCards (slots past the
// seventh overlap the hand's place), chip places 1..3 for the bets of hands
// 1..3 and kExtraChipPlace for the seat's double-down or insurance chip.
// Pictures are card picture ids: kCardBackPicture or cardPicture(id).
//
// Every method except the two waits returns at once or after a short
// blocking animation; the engine does all pausing itself through
// waitTenths, so that every pause can end a round.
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

using WaitCondition = std::function<bool()>;

class TableView {
public:
    virtual ~TableView() = default;

    // Closes the bet dialog if it is open.
    virtual void closeBetDialog() = 0;
    // Closes the counting and playing drill windows if they are open.
    virtual void closeDrills() = 0;
    // Shows or hides the action frame fmPlay with its buttons.
    virtual void showActions(bool visible) = 0;
    // Shows or hides the discard pile.
    virtual void showDiscardPile(bool visible) = 0;
    // The seat's bankroll label lblMoney: "$" and the amount, or hidden.
    virtual void showBankroll(int seat, bool visible, float amount) = 0;
    // The seat's running count label lblCnt, or hidden.
    virtual void showCount(int seat, bool visible, int count) = 0;
    // Hides everything a round puts on the table: the pointer, the dealer's
    // and players' total labels, every chip and chip label, the winnings
    // chips and every player and dealer card.
    virtual void clearTableDisplay() = 0;

    // --- Cards -----------------------------------------------------------
    // Shows `picture` in slot `slot` of hand `hand` of `seat`.
    virtual void showPlayerCard(int seat, int hand, int slot, int picture) {
        (void)seat, (void)hand, (void)slot, (void)picture;
    }
    // Hides one card picture of a hand.
    virtual void hidePlayerCard(int seat, int hand, int slot) {
        (void)seat, (void)hand, (void)slot;
    }
    // A split: the picture in one slot moves to another hand's slot.
    virtual void movePlayerCard(int seat, int fromHand, int fromSlot, int toHand, int toSlot) {
        (void)seat, (void)fromHand, (void)fromSlot, (void)toHand, (void)toSlot;
    }
    // Hides every card picture of a hand (it has been settled).
    virtual void hideHandCards(int seat, int hand) { (void)seat, (void)hand; }
    // Shows `picture` in the dealer's slot `slot` (imgD1).
    virtual void showDealerCard(int slot, int picture) { (void)slot, (void)picture; }

    // --- Result labels ---------------------------------------------------
    // lblPhand beside the hand: its left edge by seat and hand, its top by
    // the highest slot showing (`slot`); `text` is "19 Win" and the like.
    virtual void showHandResult(int seat, int hand, int slot, const std::string& text) {
        (void)seat, (void)hand, (void)slot, (void)text;
    }
    virtual void hideHandResult() {}
    // lblDhand, its left edge at 308 + 16 x dealerCards pixels; `text` is
    // "21 BlackJack", "23 Busted", "18 ".
    virtual void showDealerResult(int dealerCards, const std::string& text) {
        (void)dealerCards, (void)text;
    }

    // --- Chips -------------------------------------------------------------
    // The chip picture for `amount` (chipForAmount) with the amount in its
    // label, in chip place `place` of the seat. The engine plays the chip
    // sound afterwards.
    virtual void placeChip(int seat, int place, int amount) {
        (void)seat, (void)place, (void)amount;
    }
    // A win: the dealer's hand holding the chip for `amount` (picHC by
    // chipForAmount) moves from the house (320, -90) to 48 pixels above the
    // seat's winnings chip imgCwon, which then shows with the amount.
    virtual void payWinnings(int seat, int amount) { (void)seat, (void)amount; }
    // After a win: the empty hand (picHC 0) moves back to the house.
    virtual void returnDealerHand(int seat) { (void)seat; }
    // A loss: the empty hand moves to the chip, the chip and its label
    // disappear, the hand holding the chip moves back to the house.
    virtual void takeChip(int seat, int place) { (void)seat, (void)place; }
    // A surrender: as takeChip, but the chip stays and its label shows
    // `remaining`.
    virtual void takeHalfChip(int seat, int place, int remaining) {
        (void)seat, (void)place, (void)remaining;
    }
    // Hides a chip and its label without a move.
    virtual void hideChip(int seat, int place) { (void)seat, (void)place; }
    // Hides the seat's winnings chip imgCwon and its label.
    virtual void hideWinnings(int seat) { (void)seat; }

    // --- Pointer (imgHand) --------------------------------------------------
    // Puts the pointer on the dealer's place (324, 0) at the start of the
    // seats' turns, without showing it.
    virtual void pointerToDealer() {}
    // Moves the pointer from where it is to the seat, in five steps, and
    // shows it there. The engine pauses delayPlay afterwards.
    virtual void movePointerToSeat(int seat) { (void)seat; }
    // The pointer jumps to the card `cardCount` of the hand.
    virtual void movePointerToCard(int seat, int hand, int cardCount) {
        (void)seat, (void)hand, (void)cardCount;
    }
    // The pointer slides back to the dealer's place and is hidden.
    virtual void movePointerHome() {}
    virtual void showPointer(bool visible) { (void)visible; }

    // --- Peek device --------------------------------------------------------
    // imgPeek and its light shpPeek at their place raised by `raisedBy`
    // pixels (0 = down in place), or hidden.
    virtual void showPeekDevice(bool visible, int raisedBy) { (void)visible, (void)raisedBy; }
    virtual void setPeekLight(PeekLight colour) { (void)colour; }

    // --- Discard pile and shuffle message -----------------------------------
    // The discard pile picture's width in pixels (2 after a shuffle).
    virtual void setDiscardPileWidth(int pixels) { (void)pixels; }
    // The shuffle message label: "Shuffling", "Washing Cards" or " ".
    virtual void showShuffleText(const std::string& text) { (void)text; }

    // --- Action frame, Wong-In ------------------------------------------
    // Places fmPlay beside the seat (left edge 458, 354 or 53 pixels), sets
    // which buttons are enabled and shows it. showActions(false) hides it.
    virtual void showActionFrame(int seat, const ActionButtons& buttons) {
        (void)seat, (void)buttons;
    }
    // The "Wong-In" button cmdWong beside the seat (seat 1: 486, 351; seat
    // 2: 285, 390; seat 3: 84, 351), or hidden for seat 0.
    virtual void showWongButton(int seat) { (void)seat; }

    // --- Dialogs ------------------------------------------------------------
    // Shows the bet dialog frmBaction on top, without blocking, as `state`
    // says (caption, unit, selected multiple, wager); called again whenever
    // the state changes while it shows. closeBetDialog hides it.
    virtual void showBetDialog(const BetDialogState& state) { (void)state; }
    // Shows the insurance dialog frmInsurance ("Insurance?", "Yes", "No")
    // with the caption "Player n", without blocking; its buttons call
    // Engine::answerInsurance.
    virtual void askInsurance(int seat, const std::string& caption) { (void)seat, (void)caption; }
    virtual void closeInsuranceDialog() {}

    // --- Tutor, caption -----------------------------------------------------
    // transtutor beside the seat (left edge 474, 274 or 74 pixels) dissolves
    // in and lblTutor shows `text`. The engine waits 10 tenths, then calls
    // hideTutor.
    virtual void showTutor(int seat, const std::string& text) { (void)seat, (void)text; }
    virtual void hideTutor() {}
    // The main window's caption with the number of decks.
    virtual void updateMainCaption() {}

    // --- Sound and time -----------------------------------------------------
    // Starts sound `id` (200..215) without waiting for its end, cutting off
    // the one playing; id 0 stops the sound. The engine has already applied
    // casinoSounds / actionSounds and does the pause after the sound itself.
    virtual void playSound(int id) { (void)id; }
    // Pauses `tenths` tenths of a second while the window keeps handling its
    // events; returns early as soon as `abandon()` is true. 0 or less
    // returns at once.
    virtual void waitTenths(float tenths, const WaitCondition& abandon) {
        (void)tenths, (void)abandon;
    }
    // Waits, handling window events, until `done()` is true; `done` already
    // includes the round's own end (abort, reset, re-seating). Returning
    // while `done()` is false means the window cannot wait any longer (the
    // program is closing): the engine then stops the game.
    virtual void waitUntil(const WaitCondition& done) { (void)done; }
    // Lets the window handle its pending events once (between rounds).
    virtual void handleEvents() {}
    // Something a wait may be waiting for has changed (a bet, an answer, a
    // seat done, the round ended); a wait may look at its condition again.
    virtual void roundStateChanged() {}
};

}  // namespace korvo
