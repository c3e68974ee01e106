// The player's moves, the hands-down reveal, and which action buttons a
// human may press; the buttons and play keys as the main window calls them.
#include <cctype>

#include "core/engine/engine.h"

namespace korvo {

// Does nothing during the first two cards of an unsplit seat; from the third card on, or once the
// seat has a second hand, the pointer follows the current card.
void Engine::pointerToCard() {
    const int p = t.currentSeat;
    if (t.cardCount > 2 || t.handCount[p] > 1) {
        display.movePointerToCard(p, t.currentHand, t.cardCount);
        pointerShown_ = true;
    }
}

void Engine::slidePointer(int target) {
    display.beginPointerSlide(target);
    for (int step = 1; step <= kPointerSlideSteps; ++step) {
        display.pointerSlideStep(step);
        pointerShown_ = true;
        waitTenths(kPointerStepTenths);
    }
    display.endPointerSlide();
}

void Engine::showPlayerCard(int hand, int slot, Card card) {
    const int p = t.currentSeat;
    pointerToCard();
    // The card's sound comes before it appears, whether it lands face up or face down.
    playSound(kSoundDeal, 1);
    // A hands-down game deals the first two cards of a seat face down.
    if (gs.handsDown && hand == 1 && (t.cardCount == 1 || t.cardCount == 2) && !t.hasSplit[p]) {
        // A face-down card is kept in hiddenCards and not counted here; revealHiddenCards counts
        // it when it is turned.
        display.showPlayerCard(p, hand, slot, kCardBackPicture);
        t.hiddenCards[t.cardCount][p] = card;
        return;
    }
    display.showPlayerCard(p, hand, slot, cardPicture(card.id));
    countCard(card.value);
    // The first two cards of an unsplit hand bring up no buttons and no pause here; hits and cards
    // to split hands do both.
    if (t.cardCount > 2 || t.handCount[p] > 1) {
        enableActions();
        waitTenths(gs.delayPlay);
    }
}

void Engine::hit() {
    const int p = t.currentSeat, h = t.currentHand;
    if (t.cardCount >= kMaxHandCards) {  // cannot happen: 22 cards always bust
        stand();
        return;
    }
    // The slot number goes up before the card is taken, because taking, storing and showing the
    // card all use it.
    ++t.cardCount;
    const Card c = takeCard(p, h, t.cardCount);
    t.playerCards[t.cardCount][h][p] = c.value;
    addToHand(c.value);
    showPlayerCard(h, t.cardCount, c);
    shuffleIfSpent();
    // Must come before bustCheck, which judges the stored total as it stands.
    normaliseHand();
    if (bustCheck()) stand();
}

// Ends the current hand, not always the seat. With two split hands, standing on hand 1 moves to
// hand 2, and standing on hand 2 sets seatDone. The next hand starts with the one card split left
// it, so cardCount returns to 1, and softAces, kept per seat and not per hand, is cleared.
void Engine::stand() {
    const int p = t.currentSeat;
    if (t.hasSplit[p] && t.currentHand < t.handCount[p]) {
        t.cardCount = 1;
        ++t.currentHand;
        t.softAces[p] = 0;
        enableActions();
        pointerToCard();
    } else {
        t.seatDone[p] = true;
    }
}

void Engine::doubleDown() {
    const int p = t.currentSeat, h = t.currentHand;
    if (t.cardCount >= kMaxHandCards) {
        stand();
        return;
    }
    showChip(ChipMove::Place, kExtraChipPlace, t.bet[p]);
    t.doubled[h][p] = true;
    ++t.cardCount;
    const Card c = takeCard(p, h, t.cardCount);
    t.playerCards[t.cardCount][h][p] = c.value;
    addToHand(c.value);
    // The card is kept for turning up later, since the table shows only a card back. For the same
    // reason countCard is not called here.
    t.doubleCard[h][p] = c;
    pointerToCard();
    playSound(kSoundDeal, 1);
    display.showPlayerCard(p, h, t.cardCount, kCardBackPicture);  // turned up when settled
    shuffleIfSpent();
    normaliseHand();
    bustCheck();
    // Runs whether or not the hand bust, as a doubled hand takes exactly one card; that is why
    // bustCheck's result is not used.
    stand();
}

void Engine::split() {
    const int p = t.currentSeat, h = t.currentHand;
    const int first = t.playerCards[1][h][p];
    const int second = t.playerCards[2][h][p];
    // A hand that cannot be split is hit instead. The two cards are compared by value.
    if (t.handCount[p] >= kMaxHands || t.cardCount != 2 || first != second) {
        hit();
        return;
    }
    // Set before any card is dealt to the split hands: in a hands-down game showPlayerCard would
    // otherwise deal the second card of hand 1 face down.
    t.hasSplit[p] = true;
    ++t.handsPlayed[p];
    countHandForWash();
    // Only the first split can find cards face down, and they must be turned before the second one
    // moves to the new hand.
    if (!isHuman(p) && t.handCount[p] == 1) revealHiddenCards();
    // The new hand goes after the existing ones: splitting hand 1 of two makes hand 3, played
    // after hand 2.
    const int n = ++t.handCount[p];
    showChip(ChipMove::Place, n, t.bet[p]);

    // The second card starts the new hand; it was counted when it was shown.
    t.playerCards[1][n][p] = static_cast<int16_t>(second);
    t.playerCards[2][h][p] = 0;
    t.tableCards[1][n][p] = t.tableCards[2][h][p];
    t.tableCards[2][h][p] = Card{};
    display.movePlayerCard(p, h, 2, n, 1);
    // Each hand restarts from its single card, so a pair of 8s goes from 16 to 8 and 8.
    t.handTotal[h][p] = static_cast<int16_t>(first);
    t.handTotal[n][p] = static_cast<int16_t>(second);
    t.softAces[p] = 0;
    t.cardCount = 1;
    pointerToCard();
    enableActions();

    if (first != 11) return;  // the hand goes on with one card
    // Split aces take one card each and end the seat's turn.
    for (const int hand : {h, n}) {
        t.currentHand = static_cast<int16_t>(hand);
        t.cardCount = 2;
        const Card c = takeCard(p, hand, 2);
        t.playerCards[2][hand][p] = c.value;
        // Each hand starts again as a lone ace, total 11 with one soft ace, because softAces is
        // shared by the seat's hands and would carry over from the hand before.
        t.handTotal[hand][p] = 11;
        t.softAces[p] = 1;
        addToHand(c.value);
        showPlayerCard(hand, 2, c);
        shuffleIfSpent();
        normaliseHand();
    }
    // Showing the last card refreshed the buttons, and another ace on it can enable Split; it is
    // switched off because the turn is over.
    if (actionsShown_ && buttons_.split) {
        buttons_.split = false;
        display.showActionFrame(p, buttons_);
    }
    // currentHand is now the last hand, so this ends the seat.
    stand();
}

// Ends the seat without going through stand; the button is offered only on an unsplit hand, so no
// other hand waits.
void Engine::surrender() {
    setHandResult(HandResult::Surrender);
    settleHand();
    t.seatDone[t.currentSeat] = true;
}

// A total of 22 or more is settled as a loss at once, and 21 passes. The caller still has to call
// stand to move on.
bool Engine::bustCheck() {
    if (t.handTotal[t.currentHand][t.currentSeat] < 22) return false;
    setHandResult(HandResult::Bust);
    settleHand();  // hides the pointer
    display.showPointer(true);
    pointerShown_ = true;
    return true;
}

void Engine::revealHiddenCards() {
    const int p = t.currentSeat;
    bool turned = false;
    // Either slot may be face down alone: "Hands Down Game" can change
    // between the two cards of a deal.
    for (int slot = 1; slot <= 2; ++slot) {
        const Card c = t.hiddenCards[slot][p];
        if (c.id == 0) continue;
        // Emptied before the card is counted, so a second call neither shows nor counts it again.
        t.hiddenCards[slot][p] = Card{};
        display.showPlayerCard(p, 1, slot, cardPicture(c.id));
        countCard(c.value);
        turned = true;
    }
    if (!turned) return;
    playSound(kSoundTurn, 1);
    waitTenths(gs.delayPlay);
}

ActionButtons Engine::allowedActions() const {
    const int p = t.currentSeat, h = t.currentHand;
    ActionButtons b;
    b.hit = b.stand = true;
    const bool twoCards = t.cardCount == 2;
    const bool split = t.hasSplit[p];
    // Surrender is the first move of an unsplit hand.
    b.surrender = twoCards && h == 1 && gs.surrenderOffered && !split;
    // With splitOnce, a seat that already has two hands may not split again; otherwise kMaxHands
    // is the limit.
    b.split = twoCards && t.playerCards[1][h][p] == t.playerCards[2][h][p] &&
              t.handCount[p] < kMaxHands && !(gs.splitOnce && t.handCount[p] >= 2);
    const bool noDoubleAfterSplit = split && !gs.doubleAfterSplit;
    const int total = t.handTotal[h][p];
    // A total of 9 may double under NineToEleven but not under TenEleven; AnyTwo ignores the
    // total.
    const bool byRule = gs.doubling == Doubling::AnyTwo ||
                        (gs.doubling == Doubling::NineToEleven && total >= 9 && total <= 11) ||
                        (gs.doubling == Doubling::TenEleven && (total == 10 || total == 11));
    b.dbl = twoCards && !noDoubleAfterSplit && byRule;
    b.focusRec = !noDoubleAfterSplit;
    return b;
}

void Engine::enableActions() {
    const int p = t.currentSeat;
    if (!isHuman(p)) return;
    buttons_ = allowedActions();
    actionsShown_ = true;
    display.showActionFrame(p, buttons_);
    showHandTotal();
}

void Engine::hideActions() {
    actionsShown_ = false;
    display.showActions(false);
    display.hideHandTotal();
}

void Engine::showHandTotal() {
    const int p = t.currentSeat, h = t.currentHand;
    if (!isHuman(p) || h < 1 || h > kMaxHands) return;
    int slots = 0;  // the highest slot holding a card
    for (int k = 1; k <= kMaxHandCards; ++k)
        if (t.playerCards[k][h][p] != 0) slots = k;
    // While either of the first two cards is face down, the total stays hidden.
    const bool faceDown = h == 1 && (t.hiddenCards[1][p].id != 0 || t.hiddenCards[2][p].id != 0);
    const std::string text = handTotalText(t.handTotal[h][p], t.softAces[p]);
    if (faceDown || slots == 0 || text.empty())
        display.hideHandTotal();
    else
        display.showHandTotal(p, h, slots, text);
}

bool Engine::actionButton(Move move) {
    if (t.tableMode != kModeGame || !actionsShown_ || humanActing_) return false;
    const int p = t.currentSeat;
    if (p < 1 || p > kSeats || !isHuman(p) || t.seatDone[p]) return false;
    const bool enabled = move == Move::Hit         ? buttons_.hit
                         : move == Move::Stand     ? buttons_.stand
                         : move == Move::Double    ? buttons_.dbl
                         : move == Move::Split     ? buttons_.split
                         : move == Move::Surrender ? buttons_.surrender
                                                   : false;
    if (!enabled) return false;
    // One move at a time: the buttons show disabled while the move's pauses
    // run, and clicks meanwhile are ignored.
    FlagScope acting(humanActing_, true);
    // Declared after acting, so the busy display ends first, on every way out including an
    // exception.
    struct Busy {
        DisplayPort& d;
        explicit Busy(DisplayPort& display) : d(display) { d.setActionsBusy(true); }
        ~Busy() { d.setActionsBusy(false); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    } busy(display);
    dismissTutor();
    windowOperation([&] {
        // The move is checked before it is played, because playing it changes the hand being
        // judged.
        if (gs.recordErrors) checkHumanMove(move);
        playMove(move);
    });
    return true;
}

// Does not look at the buttons itself; actionButton does that for a human's move.
void Engine::playMove(Move move) {
    switch (move) {
        case Move::Hit:
            hit();
            break;
        case Move::Double:
            doubleDown();
            break;
        case Move::Split:
            split();
            break;
        case Move::Surrender:
            surrender();
            break;
        case Move::Stand:
        case Move::None:
            stand();
            break;  // a cell without a move code stands
    }
}

bool Engine::playKey(char key) {
    if (t.tableMode != kModeGame) return false;
    // The cast keeps toupper defined for characters with negative values. C works even when no
    // move is possible, while the move keys obey the same checks as the buttons.
    switch (std::toupper(static_cast<unsigned char>(key))) {
        case 'C':
            toggleCountDisplay();
            return true;
        case 'H':
            return actionButton(Move::Hit);
        case 'S':
            return actionButton(Move::Stand);
        case 'D':
            return actionButton(Move::Double);
        case 'P':
            return actionButton(Move::Split);
        case 'R':
            return actionButton(Move::Surrender);
        default:
            return false;
    }
}

}  // namespace korvo
