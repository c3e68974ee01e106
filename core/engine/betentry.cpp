// The rules of the bet dialog frmBaction: unit, multiples, keys, the
// recommendation and OK. The window shows what betDialog() holds.
#include <algorithm>
#include <cctype>

#include "core/engine/engine.h"

namespace korvo {

namespace {

// A wager typed into the box: a whole number of dollars, blanks around it
// allowed. Returns false for anything else.
bool parseWager(const std::string& text, long& value) {
    // Narrows the text to the span b..e of its first and last nonblank characters: " 25 " gives b
    // = 1 and e = 2, blank text gives npos. The caller's value is written only on success.
    size_t b = text.find_first_not_of(" \t");
    const size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') negative = text[b++] == '-';
    // A lone sign has moved b past e, which must be caught before e - b, an unsigned difference
    // that would wrap. At most nine characters are left, so v stays at or below 999999999 and fits
    // even a 32-bit long.
    if (b > e || e - b >= 9) return false;  // no digits, or far out of range
    long v = 0;
    for (size_t i = b; i <= e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Clamps while the amount is still a long; narrowing first would turn 10 units of 5000 dollars
// into a negative bet.
int16_t boundedBet(long dollars) {
    return static_cast<int16_t>(std::clamp<long>(dollars, kMinBet, kMaxBet));
}

}  // namespace

void Engine::openBetDialog(int p) {
    // betOk() hides the dialog but leaves this flag set, so the next opening keeps the last
    // multiple; closeBetDialog() clears it.
    if (!betDialogLoaded_) {  // first loading: one unit
        betDialogLoaded_ = true;
        betDialog_.selectedMultiple = 0;
        betDialog_.keysFirst = true;
    }
    betDialog_.visible = true;
    betDialog_.seat = p;
    betDialog_.caption = "Player " + std::to_string(p) + " Bet";
    betDialog_.unit = gs.betUnit[p];
    // A selectedMultiple of -1, left by betRecommend() when no button fits, counts as one unit
    // here. Index 2 with a unit of 10 gives 30. The box shows the unclamped product while t.bet
    // holds the clamped one, so betOk() can still refuse an amount out of range.
    const long bet =
        static_cast<long>(std::max(betDialog_.selectedMultiple, 0) + 1) * betDialog_.unit;
    t.bet[p] = boundedBet(bet);
    betDialog_.wager = std::to_string(bet);
    host.showBetDialog(betDialog_);
}

// Unloads the dialog: the next bet starts from one unit, with keys first.
void Engine::closeBetDialog() {
    betDialog_.visible = false;
    betDialogLoaded_ = false;
    betDialog_.keysFirst = true;
    host.closeBetDialog();
}

void Engine::refreshBetDialog() {
    if (betDialog_.visible) host.showBetDialog(betDialog_);
}

bool Engine::betUnitChosen(int unit) {
    if (!betDialog_.visible || unit < kMinBet || unit > kMaxBet) return false;
    const int p = betDialog_.seat;
    betDialog_.unit = unit;
    gs.betUnit[p] = static_cast<int16_t>(unit);
    const long bet = static_cast<long>(std::max(betDialog_.selectedMultiple, 0) + 1) * unit;
    t.bet[p] = boundedBet(bet);
    betDialog_.wager = std::to_string(bet);
    refreshBetDialog();
    return true;
}

void Engine::betMultipleChosen(int index) {
    if (!betDialog_.visible || index < 0 || index > 9) return;
    const int p = betDialog_.seat;
    betDialog_.selectedMultiple = index;
    gs.betUnit[p] = static_cast<int16_t>(betDialog_.unit);
    const long bet = static_cast<long>(index + 1) * betDialog_.unit;
    t.bet[p] = boundedBet(bet);
    betDialog_.wager = std::to_string(bet);
    refreshBetDialog();
}

bool Engine::betKey(char key) {
    if (!betDialog_.visible || !betDialog_.keysFirst) return false;
    const int p = betDialog_.seat;
    gs.betUnit[p] = static_cast<int16_t>(betDialog_.unit);
    bool used = true;
    // A digit selects the button index one below it, '1' index 0 and '9' index 8, while '0' stands
    // for ten units, index 9. betMultipleChosen() refreshes the dialog itself, hence the early
    // returns.
    if (key >= '1' && key <= '9') {
        betMultipleChosen(key - '1');
        return true;
    } else if (key == '0') {
        betMultipleChosen(9);
        return true;
    } else if (key == 'C' || key == 'c') {
        toggleCountDisplay();
        host.updateMainCaption();
    } else if (key == 'T' || key == 't') {
        windowOperation([&] { giveAdvice(); });
    } else {
        used = false;
    }
    // The advice can wait, and dialog handlers run inside waits, so the dialog may be closed or
    // show another seat by now. The seat saved at the start keeps this wager out of another seat's
    // dialog.
    if (betDialog_.visible && betDialog_.seat == p) {
        betDialog_.wager = std::to_string(t.bet[p]);
        refreshBetDialog();
    }
    return used;
}

void Engine::betWagerFocused() {
    if (!betDialog_.visible) return;
    betDialog_.keysFirst = false;
    refreshBetDialog();
}

void Engine::betRecommend() {
    if (!betDialog_.visible) return;
    const int p = betDialog_.seat;
    windowOperation([&] { giveAdvice(); });
    // The bet may have been confirmed while the advice showed.
    if (!betDialog_.visible || betDialog_.seat != p) return;
    const int units = betUnitsForCount();
    if (units >= 1 && units <= 10) {
        betMultipleChosen(units - 1);
        return;
    }
    // No button for that many units: the wager says it, OK judges it.
    betDialog_.selectedMultiple = -1;
    const long bet = static_cast<long>(units) * betDialog_.unit;
    t.bet[p] = boundedBet(bet);
    betDialog_.wager = std::to_string(bet);
    refreshBetDialog();
}

std::string Engine::betOk(const std::string& wagerText) {
    if (!betDialog_.visible) return {};
    long wager = 0;
    if (!parseWager(wagerText, wager) || wager < kMinBet || wager > kMaxBet)
        return "The wager must be a whole number of dollars from " + std::to_string(kMinBet) +
               " to " + std::to_string(kMaxBet) + ".";
    dismissTutor();
    const int p = betDialog_.seat;
    // The bet is stored and the dialog hidden before betEntered is set, and roundStateChanged()
    // comes last, so that a wait it wakes finds everything in place.
    t.bet[p] = static_cast<int16_t>(wager);
    betDialog_.wager = std::to_string(wager);
    betDialog_.visible = false;
    host.closeBetDialog();
    t.betEntered = true;
    host.roundStateChanged();
    return {};
}

}  // namespace korvo
