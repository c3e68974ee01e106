#include "core/drills/countingdrill.h"

#include <algorithm>
#include <cstdio>

namespace korvo {

std::string drillClockText(int64_t elapsedMs) {
    if (elapsedMs < 0) elapsedMs = 0;
    const long long minutes = elapsedMs / 60000;
    const int seconds = static_cast<int>(elapsedMs / 1000 % 60);
    const int hundredths = static_cast<int>(elapsedMs % 1000 / 10);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", minutes, seconds, hundredths);
    return buf;
}

int drillCountSeat(const GameSettings& gs) {
    for (int p = 1; p <= kSeats; ++p)
        if (gs.seatType[p] == kSeatHuman) return p;
    for (int p = 1; p <= kSeats; ++p)
        if (gs.seatType[p] != kSeatNone) return p;
    return 1;
}

CountingDrill::CountingDrill(DrillTable& engine, std::function<int64_t()> now,
                             std::function<void()> changed)
    : e_(engine), now_(std::move(now)), changed_(std::move(changed)) {}

void CountingDrill::open() {
    e_.dealAsFirstSeat();
    s_.cardsPerHit = 1;
    e_.takeDrillPlaces();
    countSeat_ = drillCountSeat(e_.settings());
    // The drill's decks are 1, 2, 4 or 8; six become eight, for the drill
    // only: the house rules stay as they are.
    const int decksSet = e_.settings().decks;
    decks_ = std::clamp<int>(decksSet == 6 ? 8 : decksSet, 1, kMaxDecks);
    const int decks = decks_;
    changed();
    if (decks == 1 || decks == 2 || decks == 4 || decks == 8) chooseDecks(decks);
    if (closed_) return;
    e_.setDrillCountDisplay(true);
    refreshCaption();
    changed();
}

void CountingDrill::chooseDecks(int decks) {
    if (shuffling_ || closed_) return;
    if (decks != 1 && decks != 2 && decks != 4 && decks != 8) return;
    s_.checkedDecks = decks;
    decks_ = decks;
    shuffle();
}

void CountingDrill::shuffle() {
    if (shuffling_ || closed_) return;
    stopClock();
    e_.clearRound();
    // Nothing acts on the shoe until the new one is built and its display
    // has run.
    shuffling_ = true;
    s_.shuffleEnabled = s_.restartEnabled = s_.hitEnabled = false;
    s_.whiteFlag = s_.chequeredFlag = false;
    changed();
    e_.drillShoe(decks_, [this] { return closed_; });
    shuffling_ = false;
    if (closed_) return;
    shoeReady_ = true;
    s_.shuffleEnabled = true;
    waiting();
}

void CountingDrill::restart() {
    if (shuffling_ || closed_ || !shoeReady_) return;
    stopClock();
    e_.clearRound();
    e_.rewindDrillShoe();
    waiting();
}

// Shuffled or restarted: the first card starts the clock.
void CountingDrill::waiting() {
    refreshCaption();
    s_.restartEnabled = s_.hitEnabled = true;
    s_.chequeredFlag = false;
    s_.whiteFlag = true;
    s_.clockText = drillClockText(0);
    showBacks();
    changed();
}

void CountingDrill::hit() {
    if (shuffling_ || closed_ || !shoeReady_ || !s_.hitEnabled) return;
    const int cards = e_.drillShoeSize();
    if (e_.drillShoePosition() == 1) {
        start_ = now_();
        s_.clockRunning = true;
        s_.whiteFlag = false;
    }
    if (e_.drillShoePosition() > cards) {
        // The first Hit after the last card stops the clock at its time.
        s_.clockText = drillClockText(now_() - start_);
        stopClock();
        s_.chequeredFlag = true;
        showBacks();
        s_.hitEnabled = false;
        changed();
        return;
    }
    for (int k = 1; k <= s_.cardsPerHit && e_.drillShoePosition() <= cards; ++k) {
        const Card c = e_.drawDrillCard();
        e_.showDrillCard(k, cardPicture(c.id));
        e_.countCard(c.value);
        refreshCaption();
    }
    changed();
}

void CountingDrill::chooseCardsPerHit(int cards) {
    if (closed_ || (cards != 1 && cards != 2)) return;
    s_.cardsPerHit = cards;
    if (!shuffling_) {  // a shuffle shows the backs when it ends
        e_.clearRound();
        showBacks();
    }
    changed();
}

void CountingDrill::toggleCount() {
    if (closed_) return;
    e_.setDrillCountDisplay(!e_.countDisplayed());
    refreshCaption();
    changed();
}

void CountingDrill::countKey() {
    if (closed_) return;
    e_.setDrillCountDisplay(!e_.countDisplayed());
    e_.captionChanged();
}

void CountingDrill::clockTick() {
    if (!s_.clockRunning || closed_) return;
    s_.clockText = drillClockText(now_() - start_);
    changed();
}

void CountingDrill::close() {
    if (closed_) return;
    closed_ = true;
    stopClock();
    e_.clearRound();
    e_.wakeWaits();  // a running shuffle display looks at its end
    changed();
}

void CountingDrill::refreshCaption() {
    s_.caption = e_.countDisplayed()
                     ? "Counting Drill    Count:" + std::to_string(e_.runningCount(countSeat_))
                     : "Counting Drill";
}

void CountingDrill::showBacks() {
    for (int k = 1; k <= s_.cardsPerHit; ++k) e_.showDrillCard(k, kCardBackPicture);
}

void CountingDrill::stopClock() {
    s_.clockRunning = false;
}

}  // namespace korvo
