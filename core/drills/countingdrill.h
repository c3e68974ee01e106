// The counting drill: cards come off a shoe one or two at a time, as fast as
// the player clicks "Hit", while a clock runs from the first card to the
// first Hit after the last. The count seat's running count shows in the
// caption, unless "Check my count" hides it and asks the player for it at
// the end of the shoe (and once per deck, if chosen). The window (frmDrill)
// shows a CountingDrillState and forwards its commands here; the cards go on
// the main window's table through the engine. Each shoe dealt to its end
// goes to the practice record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/drills/drillrecord.h"
#include "core/engine/drilltable.h"
#include "core/progress/countcheck.h"

namespace korvo {

// The clock text for `elapsedMs`: minutes, seconds and hundredths, each of at
// least two digits, cut, not rounded (12349 ms reads "00:12:34").
std::string drillClockText(int64_t elapsedMs);

// The seat whose count the drill shows: the lowest human seat, else the
// lowest occupied seat, else seat 1.
int drillCountSeat(const GameSettings& gs);

// What the window shows.
struct CountingDrillState {
    std::string caption = "Counting Drill";
    // The answer to "Check my count", shown in the window until the next
    // card; "" none.
    std::string verdict;
    std::string clockText = "00:00:00";
    bool whiteFlag = false;      // imgWflag: the clock starts with the next card
    bool chequeredFlag = false;  // imgCflag: the shoe is finished
    bool shuffleEnabled = true;
    bool restartEnabled = false;
    bool hitEnabled = false;
    int cardsPerHit = 1;        // "One at a time" / "Two at a time"
    int checkedDecks = 0;       // the Decks item checked: 1, 2, 4, 8; 0 none
    bool clockRunning = false;  // the window's 100-millisecond timer runs
    bool checkMyCount = false;  // "Check my count": the count is hidden and asked for
    bool stopEachDeck = false;  // ... also at a random stop once per deck
    bool toggleEnabled = true;  // "Toggle Count": not while the count is checked
    bool operator==(const CountingDrillState&) const = default;
};

class CountingDrill {
public:
    // `now` is a monotonic clock in milliseconds; `changed` is called
    // whenever the state changed, also in the middle of a shuffle.
    CountingDrill(DrillTable& engine, std::function<int64_t()> now, std::function<void()> changed);

    // Asks the player for the running count with `question`; none when the
    // player declined. The drill's clock stands still while it asks.
    using AskCount = std::function<std::optional<int>(const std::string& question)>;
    void setAskCount(AskCount ask) { ask_ = std::move(ask); }
    // Where each shoe dealt to its end is recorded; none records nothing.
    void setRecord(DrillRecordPort* record) { record_ = record; }
    // "Check my count" and its stop once per deck; either may change in the
    // middle of a shoe and counts from the next card.
    void setCheckMyCount(bool on);
    void setStopEachDeck(bool on);

    // The window opened: takes the card places, takes the house's decks as
    // the drill's own (6 become 8) and shuffles for 1, 2, 4 or 8 decks; 3, 5
    // or 7 leave "Hit" disabled. The drill's decks are its own: the house
    // rules never change.
    // The table must already be in the counting drill's mode.
    void open();

    // Commands. Shuffle, Restart, Hit and the Decks items do nothing while a
    // shuffle's display runs or after the window closed.
    void shuffle();
    void restart();
    void hit();
    void chooseDecks(int decks);        // 1, 2, 4 or 8, for the drill only
    void chooseCardsPerHit(int cards);  // 1 or 2
    void toggleCount();                 // the menu command: the caption follows at once
    void countKey();                    // the key C: the caption follows at the next card
    void clockTick();
    // The window is closing: the table is cleared and a running shuffle
    // display ends.
    void close();

    const CountingDrillState& state() const { return s_; }
    int countSeat() const { return countSeat_; }
    int decks() const { return decks_; }  // the decks of the drill's shoe
    bool shuffling() const { return shuffling_; }
    bool closed() const { return closed_; }
    bool asking() const { return asking_; }
    // The last answer judged; none before the first.
    const std::optional<CountCheck>& lastCheck() const { return lastCheck_; }
    // The cards dealt when the drill stops to ask, in this shoe; empty
    // unless the player chose a stop per deck.
    const std::vector<int>& stops() const { return stops_; }

private:
    void refreshCaption();
    void showBacks();
    void stopClock();
    void waiting();  // the state after a shuffle or restart
    void planStops();
    std::optional<int> ask(const std::string& question);
    void judge(int answer);
    void finishShoe(int64_t elapsedMs);
    void changed() {
        if (changed_) changed_();
    }

    DrillTable& e_;
    std::function<int64_t()> now_;
    std::function<void()> changed_;
    CountingDrillState s_;
    int countSeat_ = 1;
    int decks_ = 1;
    int64_t start_ = 0;
    bool shoeReady_ = false;  // the drill has built its shoe
    bool shuffling_ = false;
    bool closed_ = false;
    // The count check.
    AskCount ask_;
    DrillRecordPort* record_ = nullptr;
    std::vector<int> stops_;
    size_t nextStop_ = 0;
    bool stopsPlanned_ = false;  // for the shoe on the table
    bool asking_ = false;
    int checks_ = 0, checksRight_ = 0;  // this shoe's questions
    std::optional<CountCheck> lastCheck_;
    std::string verdict_;  // shown in the caption until the next card
};

// The drill's questions: at a stop ("Stop after 23 cards: what is the
// running count?") and at the end of the shoe.
std::string countQuestion(int cardsDealt, int shoeCards);

}  // namespace korvo
