// The display and host ports for the engine tests, in one object: it
// remembers what the engine shows, its waits return at once, and its
// waitUntil plays a scripted human through the same engine operations the
// windows call.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/engine/engine.h"
#include "tests/support/engineaccess.h"

namespace korvo::test {

struct FakeTable : DisplayPort, HostPort {
    Engine* engine = nullptr;

    // The scripted human. Each is called from inside waitUntil while the
    // engine waits for that answer; each must act through the engine.
    std::function<void(FakeTable&)> onBet;           // the bet dialog shows
    std::function<void(FakeTable&)> onInsurance;     // the insurance question
    std::function<void(FakeTable&)> onTurn;          // the action frame shows
    std::function<void(FakeTable&)> onRoundEnd;      // handleEvents between rounds
    std::function<void(FakeTable&, float)> onPause;  // inside every pause
    std::function<void(FakeTable&)> onBoundary;      // clearRound of a game round
    std::function<void(FakeTable&)> onWait;          // every waitUntil, before the human acts
    std::function<void(FakeTable&)> onShuffle;       // a shuffle, once the new shoe is built
    std::function<void(FakeTable&)> onIdle;  // a wait with no dialog or turn (no seat occupied)
    int idleWaits = 0;

    // What shows now.
    BetDialogState bet;
    int insuranceSeat = 0;
    bool actions = false;
    int actionSeat = 0;
    ActionButtons buttons;
    bool actionsBusy = false;  // a move is under way: the buttons show disabled
    std::map<int, std::pair<bool, float>> bankroll;
    std::map<int, std::pair<bool, int>> count;
    std::map<std::tuple<int, int, int>, int> playerCards;  // (seat, hand, slot) -> picture
    std::map<int, int> dealerCards;                        // slot -> picture
    std::map<int, int> drillCards;                         // drill place -> picture
    std::string dealerResult;
    std::string handTotal;                // lblPtotal: "seat hand slot text", "" hidden
    std::vector<std::string> handTotals;  // every total shown, in order
    bool tutorShowing = false;
    int wongButton = 0;
    int captionUpdates = 0;  // updateMainCaption calls
    bool discardPile = false;
    int discardWidth = 0;
    bool pointer = false;
    int pointerTarget = -1;                  // the seat of the slide under way, 0 home
    std::vector<std::string> pointerSlides;  // "seat 2 steps 5", "home steps 5"

    // What happened.
    bool logging = false;
    std::vector<std::string> log;
    std::vector<int> sounds;
    std::vector<std::string> results;       // "seat hand text"
    std::vector<std::string> shuffleTexts;  // non-blank shuffle messages
    std::vector<std::string> tutor;         // tutor messages
    std::vector<std::string> chips;         // "place 1 4 15", "win 1 15", "lose 1 4", "half 1 1 5"
    std::string peek;                       // "vRRR^": down, three red flashes, up and hidden
    double pausedTenths = 0;
    int boundaries = 0;
    int midRoundShuffles = 0;
    bool stuck = false;  // a wait the script could not answer

    void note(const std::string& s) {
        if (logging) log.push_back(s);
    }

    // HostPort and DisplayPort
    void closeBetDialog() override {
        bet.visible = false;
        note("closeBetDialog");
    }
    void closeDrills() override { note("closeDrills"); }
    void showActions(bool v) override {
        actions = v;
        note(v ? "showActions" : "hideActions");
    }
    void showDiscardPile(bool v) override {
        discardPile = v;
        if (!v && engine) {  // a shuffle starts by hiding the pile
            shuffled();
            if (engine->table().tableMode == kModeGame && cardsOnTable() > 0) ++midRoundShuffles;
            if (onShuffle) onShuffle(*this);
        }
    }
    void showBankroll(int p, bool v, float a) override { bankroll[p] = {v, a}; }
    void showCount(int p, bool v, int c) override { count[p] = {v, c}; }
    void clearTableDisplay() override {
        pointer = false;
        playerCards.clear();
        dealerCards.clear();
        drillCards.clear();
        dealerResult.clear();
        handTotal.clear();
        note("clearTableDisplay");
        if (engine && engine->table().tableMode == kModeGame) {
            ++boundaries;
            if (onBoundary) onBoundary(*this);
        }
    }
    void showPlayerCard(int seat, int hand, int slot, int picture) override {
        playerCards[{seat, hand, slot}] = picture;
        note("card " + std::to_string(seat) + " " + std::to_string(hand) + " " +
             std::to_string(slot) + " " + std::to_string(picture));
        if (picture != kCardBackPicture) turnedUp(picture - 100);
    }
    void hidePlayerCard(int seat, int hand, int slot) override {
        playerCards.erase({seat, hand, slot});
    }
    void movePlayerCard(int seat, int fh, int fs, int th, int ts) override {
        playerCards[{seat, th, ts}] = playerCards[{seat, fh, fs}];
        playerCards.erase({seat, fh, fs});
        note("move " + std::to_string(seat) + " " + std::to_string(fh) + " " + std::to_string(fs) +
             " " + std::to_string(th) + " " + std::to_string(ts));
    }
    void hideHandCards(int seat, int hand) override {
        for (auto it = playerCards.begin(); it != playerCards.end();)
            if (std::get<0>(it->first) == seat && std::get<1>(it->first) == hand)
                it = playerCards.erase(it);
            else
                ++it;
    }
    void showDealerCard(int slot, int picture) override {
        dealerCards[slot] = picture;
        note("dealer " + std::to_string(slot) + " " + std::to_string(picture));
        if (picture != kCardBackPicture) turnedUp(picture - 100);
    }
    void showHandResult(int seat, int hand, int slot, const std::string& text) override {
        results.push_back(std::to_string(seat) + " " + std::to_string(hand) + " " + text);
        note("result " + std::to_string(seat) + " " + std::to_string(hand) + " " +
             std::to_string(slot) + " " + text);
        if (engine)
            settled[seat] +=
                static_cast<double>(engine->table().payoutFactor) * engine->table().bet[seat];
    }
    void showDealerResult(int n, const std::string& text) override {
        dealerResult = text;
        note("dealerResult " + std::to_string(n) + " " + text);
    }
    void placeChip(int seat, int place, int amount) override {
        chips.push_back("place " + std::to_string(seat) + " " + std::to_string(place) + " " +
                        std::to_string(amount));
    }
    void payWinnings(int seat, int amount) override {
        chips.push_back("win " + std::to_string(seat) + " " + std::to_string(amount));
        // Hands cannot win against a dealer blackjack: this pays insurance.
        if (engine && engine->table().dealerResultText == "BlackJack")
            insurance[seat] += 2.0 * engine->table().insuranceBet[seat];
    }
    void takeChip(int seat, int place) override {
        chips.push_back("lose " + std::to_string(seat) + " " + std::to_string(place));
        // Before any hand is settled, the double/insurance chip is insurance.
        if (engine && place == kExtraChipPlace && engine->table().handResultText.empty())
            insurance[seat] -= engine->table().insuranceBet[seat];
    }
    void takeHalfChip(int seat, int place, int remaining) override {
        chips.push_back("half " + std::to_string(seat) + " " + std::to_string(place) + " " +
                        std::to_string(remaining));
    }
    void hideHandResult() override {}
    void showHandTotal(int seat, int hand, int slot, const std::string& text) override {
        handTotal = std::to_string(seat) + " " + std::to_string(hand) + " " + std::to_string(slot) +
                    " " + text;
        handTotals.push_back(handTotal);
    }
    void hideHandTotal() override { handTotal.clear(); }
    void returnDealerHand(int) override {}
    void hideChip(int, int) override {}
    void hideWinnings(int) override {}
    void pointerToDealer() override {}
    void beginPointerSlide(int target) override {
        pointerTarget = target;
        pointerSlides.push_back(
            (target == 0 ? std::string("home") : "seat " + std::to_string(target)) + " steps ");
    }
    void pointerSlideStep(int step) override {
        pointer = true;
        pointerSlides.back() += std::to_string(step);
    }
    void endPointerSlide() override { pointerTarget = -1; }
    void movePointerToCard(int, int, int) override { pointer = true; }
    void showPointer(bool v) override { pointer = v; }
    void hideTutor() override { tutorShowing = false; }
    void updateMainCaption() override { ++captionUpdates; }
    void roundStateChanged() override {}
    void setDiscardPileWidth(int px) override { discardWidth = px; }
    void showShuffleText(const std::string& text) override {
        if (text != " ") {
            shuffleTexts.push_back(text);
            note("shuffle " + text);
        }
    }
    void showActionFrame(int seat, const ActionButtons& b) override {
        actions = true;
        actionSeat = seat;
        buttons = b;
        note("frame " + std::to_string(seat) + " " + buttonsText(b));
    }
    void setActionsBusy(bool busy) override { actionsBusy = busy; }
    void showWongButton(int seat) override { wongButton = seat; }
    void showPeekDevice(bool visible, int raisedBy) override {
        if (visible && raisedBy == 0) peek += 'v';  // down in place
        if (!visible) peek += '^';
    }
    void setPeekLight(PeekLight c) override {
        if (c != PeekLight::Black) peek += c == PeekLight::Red ? 'R' : 'G';
    }
    // The steps and pauses of the table view's animations: five steps of a
    // tenth each way, three flashes of two tenths on and two off.
    float peekAnimationStep(PeekAnimation a, int step) override {
        switch (a) {
            case PeekAnimation::Lower:
                if (step > 5) return -1;
                showPeekDevice(true, 40 - 8 * step);
                return step == 0 ? 0 : 1;
            case PeekAnimation::FlashRed:
            case PeekAnimation::FlashGreen:
                if (step >= 6) return -1;
                setPeekLight(step % 2 != 0                  ? PeekLight::Black
                             : a == PeekAnimation::FlashRed ? PeekLight::Red
                                                            : PeekLight::Green);
                return 2;
            case PeekAnimation::Raise:
                if (step > 5) return -1;
                showPeekDevice(step < 5, step < 5 ? 8 * (step + 1) : 40);
                return step < 5 ? 1 : 0;
        }
        return -1;
    }
    void showBetDialog(const BetDialogState& s) override {
        bet = s;
        note("betDialog " + s.caption + " " + std::to_string(s.unit) + " " + s.wager);
    }
    void askInsurance(int seat, const std::string& caption) override {
        insuranceSeat = seat;
        note("insurance " + caption);
    }
    void closeInsuranceDialog() override { insuranceSeat = 0; }
    void showTutor(int seat, const std::string& text) override {
        tutor.push_back(text);
        tutorShowing = true;
        note("tutor " + std::to_string(seat) + " " + text);
    }
    void playSound(int id) override {
        sounds.push_back(id);
        note("sound " + std::to_string(id));
    }
    void waitTenths(float tenths, const WaitCondition& abandon) override {
        pausedTenths += tenths;
        if (onPause) onPause(*this, tenths);
        (void)abandon;
    }
    void waitUntil(const WaitCondition& done) override {
        if (onWait) onWait(*this);
        for (int guard = 0; !done(); ++guard) {
            if (guard > 200) break;
            if (insuranceSeat != 0 && onInsurance)
                onInsurance(*this);
            else if (bet.visible && onBet)
                onBet(*this);
            else if (actions && onTurn)
                onTurn(*this);
            else if (insuranceSeat == 0 && !bet.visible && !actions && onIdle) {
                ++idleWaits;
                onIdle(*this);
            } else
                break;
        }
        if (!done()) stuck = true;
    }
    void handleEvents() override {
        if (onRoundEnd) onRoundEnd(*this);
    }
    void showDrillCard(int place, int picture) override {
        drillCards[place] = picture;
        note("drill " + std::to_string(place) + " " + std::to_string(picture));
    }

    static std::string buttonsText(const ActionButtons& b) {
        std::string s;
        if (b.hit) s += 'H';
        if (b.stand) s += 'S';
        if (b.dbl) s += 'D';
        if (b.split) s += 'P';
        if (b.surrender) s += 'R';
        return s;
    }

    // Money the view saw change hands, per seat: settled hands (payout x
    // bet at each result label) and insurance.
    std::map<int, double> settled, insurance;
    // Running counts as the cards turned up since the last shuffle say.
    std::map<int, int> expectedCount;
    void turnedUp(int id) {
        if (!engine) return;
        for (int p = 1; p <= kSeats; ++p)
            expectedCount[p] += engine->strategy().countValue[cardValue(id)][p];
    }
    int cardsOnTable() const {
        int n = 0;
        for (const auto& slot : engine->table().tableCards)
            for (const auto& hand : slot)
                for (const Card& c : hand) n += c.id != 0;
        return n;
    }
    void shuffled() {
        for (int p = 1; p <= kSeats; ++p)
            expectedCount[p] = engine->strategy().initialRunningCount[p];
    }
};

// Puts cards of the given values at the next deal positions (shoePos on),
// each swapped in from further down the undealt shoe, so the shoe keeps
// every card exactly once.
inline void stageValues(Engine& e, const std::vector<int>& values) {
    int pos = EngineTestAccess::table(e).shoePos;
    for (int v : values) {
        int from = pos;
        while (from <= EngineTestAccess::table(e).shoeEnd &&
               EngineTestAccess::table(e).shoe[from].value != v)
            ++from;
        if (from > EngineTestAccess::table(e).shoeEnd)
            throw std::runtime_error("no card of value " + std::to_string(v) + " left to stage");
        std::swap(EngineTestAccess::table(e).shoe[pos], EngineTestAccess::table(e).shoe[from]);
        ++pos;
    }
}

}  // namespace korvo::test
