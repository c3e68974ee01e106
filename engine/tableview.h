// What the game engine asks of the screen. The main window implements it;
// tests implement it with a recording fake.
#pragma once

#include <string>

namespace korvo {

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
};

}  // namespace korvo
