// The dealer's cards, the peek device, insurance, the dealer's draw, the
// settlement of every hand and the chips that move with it.
//
// A settlement changes the money, the statistics and the tray in one step
// before anything is shown, so a round that ends during the display never
// leaves a hand half settled.
#include <string>

#include "core/engine/engine.h"

namespace korvo {

// The slot comes from dealerCardCount, so the caller raises it before calling, as dealerPlay()
// does. Slot 2 goes face down: its card waits in holeCard, uncounted, until revealHoleCard().
void Engine::showDealerCard(Card card) {
    const int k = t.dealerCardCount;
    playSound(kSoundTurn, 1);
    if (k == 2) {
        t.holeCard = card;
        display.showDealerCard(k, kCardBackPicture);
        return;
    }
    display.showDealerCard(k, cardPicture(card.id));
    countCard(card.value);
    if (k >= 3) waitTenths(gs.delayPlay);
}

// The stored card is emptied before the pause, which may end the round by an exception, and an
// empty one returns at once, so the card is shown and counted no more than once.
void Engine::revealHoleCard() {
    const Card c = t.holeCard;
    if (c.id == 0) return;
    playSound(kSoundTurn, 1);
    t.holeCard = Card{};
    display.showDealerCard(2, cardPicture(c.id));
    countCard(c.value);
    waitTenths(gs.delayPlay);
}

void Engine::playPeekAnimation(PeekAnimation animation) {
    for (int step = 0;; ++step) {
        // The display sets the pace: a negative pause ends the animation, zero goes straight on to
        // the next step.
        const float pause = display.peekAnimationStep(animation, step);
        if (pause < 0) return;
        if (pause > 0) waitTenths(pause);
    }
}

void Engine::peekDown() {
    if (!gs.peekDevice) return;
    playPeekAnimation(PeekAnimation::Lower);
}

void Engine::peekResult(bool dealerHas21) {
    if (!gs.peekDevice) return;
    playPeekAnimation(dealerHas21 ? PeekAnimation::FlashRed : PeekAnimation::FlashGreen);
    playPeekAnimation(PeekAnimation::Raise);
}

void Engine::insure(int p) {
    // The bet is halved with its cents, while the chip shows whole dollars: a bet of 25 gives 12.5
    // and a chip of 12. The bankroll stays untouched until insuranceLost() or dealerBlackjack()
    // settles it.
    t.insuranceBet[p] = static_cast<float>(t.bet[p]) / 2.0f;
    showChip(ChipMove::Place, kExtraChipPlace, static_cast<int>(t.insuranceBet[p]));
}

void Engine::offerInsurance() {
    for (int p = 1; p <= kSeats; ++p) {
        t.currentSeat = static_cast<int16_t>(p);
        if (!inRound(p) || sm.insureByCount[p] == 0) continue;
        if (isHuman(p)) {
            revealHiddenCards();
            // The old reply must be cleared first, or the wait below would end at once with it.
            // insuranceAnswer() runs inside that wait and takes a reply only while insuranceSeat_
            // is set and none has come yet.
            insuranceReply_ = -1;
            insuranceSeat_ = p;
            host.askInsurance(p, "Player " + std::to_string(p));
            waitFor([this] { return insuranceReply_ >= 0; });
            host.closeInsuranceDialog();
            insuranceSeat_ = 0;
            if (insuranceReply_ == 1) insure(p);
        } else {
            // A hands-down seat knows its own face-down cards.
            int c = t.runningCount[p];
            // Adds what the face-down cards are worth to this seat, leaving the running count
            // itself as it is. At a count of 2 with one hidden card valued +1, the decision is
            // made at 3.
            for (int i = 1; i <= 2; ++i)
                if (t.hiddenCards[i][p].id != 0) c += sm.countValue[t.hiddenCards[i][p].value][p];
            if (c >= sm.insureAtCount[p]) insure(p);
        }
    }
}

void Engine::insuranceAnswer(bool yes) {
    if (insuranceSeat_ == 0 || insuranceReply_ >= 0) return;
    insuranceReply_ = yes ? 1 : 0;
    dismissTutor();
    host.roundStateChanged();
}

void Engine::insuranceLost() {
    for (int p = 1; p <= kSeats; ++p) {
        if (!inRound(p) || t.insuranceBet[p] == 0) continue;
        t.currentSeat = static_cast<int16_t>(p);
        t.currentBankroll[p] -= t.insuranceBet[p];
        ++t.handStats[kInsuranceLost][p];
        showChip(ChipMove::Lose, kExtraChipPlace, 0);
        display.showBankroll(p, true, t.currentBankroll[p]);
    }
}

void Engine::dealerBlackjack() {
    t.dealerResultText = "BlackJack";
    revealHoleCard();
    for (int p = 1; p <= kSeats; ++p) {
        if (!inRound(p) || t.insuranceBet[p] == 0) continue;
        t.currentSeat = static_cast<int16_t>(p);
        // Insurance pays 2 to 1: with a bet of 20 and insurance of 10, the seat gains 20 here and
        // loses 20 in settleAll() unless its hand ties the dealer.
        t.currentBankroll[p] += 2 * t.insuranceBet[p];
        ++t.handStats[kInsuranceWon][p];
        showChip(ChipMove::Win, 0, static_cast<int>(2 * t.insuranceBet[p]));
        display.showBankroll(p, true, t.currentBankroll[p]);
        waitTenths(gs.delayPlay);
        display.hideChip(p, kExtraChipPlace);
        display.hideWinnings(p);
    }
    waitTenths(gs.delayCollect);
    t.currentHand = 1;
    for (int p = kSeats; p >= 1; --p) {
        if (!inRound(p)) continue;
        t.currentSeat = static_cast<int16_t>(p);
        revealHiddenCards();
    }
    settleAll();
}

void Engine::dealerPlay() {
    if (pointerShown_) {
        slidePointer(0);
        waitTenths(kPointerRestTenths);
    }
    display.showPointer(false);
    pointerShown_ = false;
    // This comes before the check for live hands, so the hole card enters the counts even when the
    // dealer has nobody left to beat.
    if (t.dealerCardCount == 2) revealHoleCard();
    bool live = false;
    // settleHand() sets a hand's total to 0, so a nonzero total marks a hand still to be settled.
    // With none left, the dealer draws nothing.
    for (int p = 1; p <= kSeats; ++p)
        for (int h = 1; h <= kMaxHands; ++h) live = live || t.handTotal[h][p] != 0;
    if (!live) {
        collectDealerCards();
        waitTenths(gs.delayCollect / 2);
        return;
    }
    // Draw to 16, stand on hard 17, hit soft 17 only when the house says so.
    while (t.dealerCardCount < kMaxHandCards &&
           (t.dealerTotal < 17 ||
            (t.dealerTotal == 17 && t.dealerSoftAces != 0 && gs.dealerHitsSoft17))) {
        // The count goes up first because takeCard() gets it as the slot and showDealerCard()
        // reads it. Ace and 6 make a soft 17; if the house hits it and a 9 comes, 26 becomes a
        // hard 16 and the loop draws again.
        ++t.dealerCardCount;
        const Card c = takeCard(0, 1, t.dealerCardCount);
        t.dealerCards[t.dealerCardCount] = c.value;
        showDealerCard(c);
        shuffleIfSpent();
        addToDealer(c.value);
        normaliseDealer();
    }
    if (t.dealerTotal > 21) t.dealerResultText = "Busted";
    settleAll();
}

void Engine::settleAll() {
    display.showDealerResult(t.dealerCardCount,
                             std::to_string(t.dealerTotal) + " " + t.dealerResultText);
    if (t.dealerResultText == "Busted") playSound(kSoundBust, 13);
    const int d = t.dealerTotal;
    for (int p = kSeats; p >= 1; --p) {
        if (inRound(p)) {
            t.currentSeat = static_cast<int16_t>(p);
            for (int h = 1; h <= t.handCount[p]; ++h) {
                const int total = t.handTotal[h][p];
                if (total == 0) continue;
                t.currentHand = static_cast<int16_t>(h);
                const bool doubled = t.doubled[h][p];
                // A dealer total above 21 fails the first two tests, so each hand still open wins.
                // Against a 19, a hand of 18 loses, 19 pushes and 20 wins.
                if (total < d && d <= 21)
                    setHandResult(doubled ? HandResult::DoubleLoss : HandResult::Lose);
                else if (d <= 21 && d == total)
                    setHandResult(HandResult::Push);
                else
                    setHandResult(doubled ? HandResult::DoubleWin : HandResult::Win);
                settleHand();
            }
        }
        waitTenths(gs.delayCollect);
    }
    collectDealerCards();
}

void Engine::setHandResult(HandResult result) {
    struct Row {
        float factor;
        const char* text;
        int sound;
        float delay;
    };
    const bool doubled = t.doubled[t.currentHand][t.currentSeat];
    Row r{};
    switch (result) {
        case HandResult::Blackjack:
            r = {1.5f, "BlackJack", kSoundBlackjack, 20};
            break;
        case HandResult::Win:
            r = {1, "Win", kSoundWin, 5};
            break;
        case HandResult::DoubleWin:
            r = {2, "DD Win", kSoundDoubleWin, 20};
            break;
        case HandResult::Push:
            r = {0, "Push", kSoundPush, 15};
            break;
        case HandResult::Lose:
            r = {-1, "Lose", kSoundLose, 5};
            break;
        case HandResult::DoubleLoss:
            r = {-2, "DD Loss", kSoundDoubleLoss, 15};
            break;
        case HandResult::Bust:
            r = {doubled ? -2.0f : -1.0f, "Bust", kSoundBust, 10};
            break;
        // The surrender sound has no pause of its own; 8 tenths lets it be heard.
        case HandResult::Surrender:
            r = {-0.5f, "Surrender", kSoundSurrender, 8};
            break;
    }
    // Nothing is paid here; settleHand() applies the factor. It compares it with exactly -1, -2
    // and -0.5 to move the chips, so any other losing factor would change the bankroll with no
    // chip taken.
    t.payoutFactor = r.factor;
    t.handResultText = r.text;
    t.resultSound = static_cast<int16_t>(r.sound);
    t.resultDelay = r.delay;
}

void Engine::settleHand() {
    const int p = t.currentSeat, h = t.currentHand;
    display.showPointer(false);
    pointerShown_ = false;
    hideActions();
    if (!isHuman(p) && h == 1 && !t.hasSplit[p]) revealHiddenCards();
    int slots = 0;  // the highest slot holding a card
    for (int k = 1; k <= kMaxHandCards; ++k)
        if (t.playerCards[k][h][p] != 0) slots = k;
    const Card doubleCard = t.doubleCard[h][p];
    // A double card still face down is turned up and counted now, before collectHand() picks up
    // the hand; clearing its entry first keeps it from being counted twice.
    if (t.doubled[h][p] && doubleCard.id != 0) {
        t.doubleCard[h][p] = Card{};
        display.showPlayerCard(p, h, slots, cardPicture(doubleCard.id));
        countCard(doubleCard.value);
    }

    // The money, the records and the cards, all at once.
    const int bet = t.bet[p];
    const float factor = t.payoutFactor;
    // Copied because the entry is zeroed below, before the result is shown.
    const int total = t.handTotal[h][p];
    t.currentBankroll[p] += factor * static_cast<float>(bet);
    recordStatistics();
    collectHand();
    if (h >= t.handCount[p]) t.seatDone[p] = true;
    // Marks the hand settled, which settleAll() and dealerPlay() rely on. It has to come before
    // the pauses below, since any of them can end the round.
    t.handTotal[h][p] = 0;

    display.showHandResult(p, h, slots, std::to_string(total) + " " + t.handResultText);
    if (t.resultSound != 0) playSound(t.resultSound, t.resultDelay);
    waitTenths(gs.delayCollect);
    if (factor > 0) {
        // The amount shown drops the cents that the bankroll keeps: a blackjack on a bet of 25
        // adds 37.5 and shows 37.
        showChip(ChipMove::Win, 0, static_cast<int>(factor * static_cast<float>(bet)));
    } else if (factor == -1.0f) {
        showChip(ChipMove::Lose, h, bet);
    } else if (factor == -2.0f) {
        // A doubled loss takes two chips of one bet each, first from the extra place, then from
        // the hand's own.
        showChip(ChipMove::Lose, kExtraChipPlace, bet);
        showChip(ChipMove::Lose, h, bet);
    } else if (factor == -0.5f) {
        // Integer halving, for the picture only: a bet of 25 shows 12, while the bankroll has lost
        // 12.5.
        showChip(ChipMove::HalfLose, h, bet / 2);
    }
    display.hideHandCards(p, h);
    widenDiscardPile(slots);
    display.hideHandResult();
    display.showBankroll(p, true, t.currentBankroll[p]);
}

// Works on currentSeat, which must be set first. Win ignores place, and Lose ignores amount.
void Engine::showChip(ChipMove kind, int place, int amount) {
    const int p = t.currentSeat;
    switch (kind) {
        case ChipMove::Place:
            display.placeChip(p, place, amount);
            playSound(kSoundChip, 2);
            break;
        case ChipMove::Win:
            display.payWinnings(p, amount);
            playSound(kSoundChip, 2);
            display.returnDealerHand(p);
            break;
        case ChipMove::Lose:
            display.takeChip(p, place);
            break;
        case ChipMove::HalfLose:
            display.takeHalfChip(p, place, amount);
            break;
    }
}

}  // namespace korvo
