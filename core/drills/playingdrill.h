// The playing drill: one hand at a time, dealt on the main window's table
// (the player's two cards, the dealer's up card and a face-down hole card);
// the player answers hit, stand, double or split and hears at once whether
// that was right. The hands are the 32 borderline hands, or "My weak hands"
// from the practice record. Every answer goes to the record. The window
// (frmPdrill) shows a PlayingDrillState and forwards its commands and keys
// here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/drills/borderline.h"
#include "core/drills/drillrecord.h"
#include "core/drills/weakhands.h"
#include "core/engine/drilltable.h"
#include "core/engine/sounds.h"

namespace korvo {

enum class DrillLight { Black, Green, Red };

// What the window shows.
struct PlayingDrillState {
    std::string message;                   // lblMessage
    int right = 0;                         // lblPlayer
    int wrong = 0;                         // lblHouse
    DrillLight light = DrillLight::Black;  // shpBlink
    bool panelVisible = false;             // the answer panel fmPlay
    bool answersEnabled = false;           // its buttons: the hand is dealt, not yet answered
    bool startEnabled = false;             // "Start Drill": there are hands to deal
    DrillSource source = DrillSource::Borderline;  // the hands dealt
    std::string caption = "Playing Drill";
    bool operator==(const PlayingDrillState&) const = default;
};

// The message before the first hand.
inline constexpr const char* kStartDrillHint =
    "Choose File \xE2\x96\xB8 Start Drill to deal a hand";

// "Hit", "Stood", "Doubled" or "Split" for a right answer the player missed.
std::string shouldHaveWord(char answer);

// The order the drill deals its hands in: every hand once, in random order,
// before any comes back; then a new round of all of them. A round never
// starts with the hand the last one ended on, so no hand comes twice in a row.
class HandOrder {
public:
    explicit HandOrder(int hands) : count_(hands) {}
    // The next hand, 1..hands: the one at random among those not yet dealt
    // this round (taken in ascending order, as rng.below picks its place).
    int next(Random& rng);
    // Hands still to come before the round is complete.
    const std::vector<int>& waiting() const { return waiting_; }

private:
    int count_;
    std::vector<int> waiting_;
    int last_ = 0;
};

class PlayingDrill {
public:
    // `changed` is called whenever the state changed; `focusLight` when the
    // keyboard focus should move to the light, away from the buttons.
    PlayingDrill(DrillTable& engine, std::function<void()> changed,
                 std::function<void()> focusLight);

    // The window opened: the table is taken for the drill and the hands read
    // from `path`. Returns "" or the message naming the file (by its full
    // path) and line; "Start Drill" stays disabled without 32 good hands.
    std::string open(const std::string& path);

    // The hands: "My weak hands" from the judged moves and answers of the
    // practice record at time `now`, answered by `strategy`'s playing table
    // under the table's rules. Returns "" or, when the record holds no mistake the drill
    // can deal, kNoWeakHandsMessage, and the borderline hands stay. Chosen
    // while the drill runs, the hand on the table is dropped unanswered and
    // the next comes from the new source.
    std::string useWeakHands(const ProgressRecord& record, int64_t now,
                             const StrategyModel& strategy);
    void useBorderline();
    // Where each answer is recorded; none records nothing.
    void setRecord(DrillRecordPort* record) { record_ = record; }

    // "Start Drill": deals hands until the window closes, and returns then.
    // Chosen while the drill runs, the hand on the table is dropped
    // unanswered and the running loop deals a new one.
    void startDrill();
    // An answer 'H', 'S', 'D' or 'P' from a button; counts only once the
    // hand is dealt and not yet answered. Returns whether it counted.
    bool answer(char letter);
    // A key, either case: H, S, D, P answer while the panel shows; C
    // switches the count display. Returns whether the key was used.
    bool key(char k);
    // The window is closing: the table is cleared and the loop ends.
    void close();

    const PlayingDrillState& state() const { return s_; }
    const std::vector<BorderlineHand>& hands() const { return hands_; }
    int currentHand() const { return hand_; }  // 1..32; 0 before the first or a weak hand
    // The hand on the table (or last on it).
    const BorderlineHand& current() const { return current_; }
    const WeakHands& weakHands() const { return weak_; }
    bool running() const { return running_; }
    bool dealing() const { return dealing_; }

private:
    void setSource(DrillSource source);
    void record(char given);
    bool deal(const BorderlineHand& h);
    void result(const BorderlineHand& h);
    bool stopped() const { return closed_ || restart_; }
    void changed() {
        if (changed_) changed_();
    }

    DrillTable& e_;
    std::function<void()> changed_;
    std::function<void()> focusLight_;
    PlayingDrillState s_;
    std::vector<BorderlineHand> hands_;
    HandOrder order_{kBorderlineHands};
    WeakHands weak_;
    DrillRecordPort* record_ = nullptr;
    BorderlineHand current_;
    int hand_ = 0;
    char given_ = 0;
    bool answered_ = false;
    bool running_ = false;
    bool dealing_ = false;
    bool restart_ = false;
    bool closed_ = false;
};

}  // namespace korvo
