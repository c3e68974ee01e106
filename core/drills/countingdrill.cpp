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
    if (shuffling_ || closed_ || asking_) return;
    if (decks != 1 && decks != 2 && decks != 4 && decks != 8) return;
    s_.checkedDecks = decks;
    decks_ = decks;
    shuffle();
}

void CountingDrill::shuffle() {
    if (shuffling_ || closed_ || asking_) return;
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
    if (shuffling_ || closed_ || asking_ || !shoeReady_) return;
    stopClock();
    e_.clearRound();
    e_.rewindDrillShoe();
    waiting();
}

// Shuffled or restarted: the first card starts the clock.
void CountingDrill::waiting() {
    checks_ = checksRight_ = 0;
    verdict_.clear();
    stops_.clear();
    nextStop_ = 0;
    stopsPlanned_ = false;
    if (s_.checkMyCount && s_.stopEachDeck) planStops();
    refreshCaption();
    s_.restartEnabled = s_.hitEnabled = true;
    s_.chequeredFlag = false;
    s_.whiteFlag = true;
    s_.clockText = drillClockText(0);
    showBacks();
    changed();
}

void CountingDrill::hit() {
    if (shuffling_ || closed_ || asking_ || !shoeReady_ || !s_.hitEnabled) return;
    const int cards = e_.drillShoeSize();
    if (e_.drillShoePosition() == 1) {
        start_ = now_();
        s_.clockRunning = true;
        s_.whiteFlag = false;
    }
    if (e_.drillShoePosition() > cards) {
        // The first Hit after the last card stops the clock at its time.
        const int64_t elapsed = now_() - start_;
        s_.clockText = drillClockText(elapsed);
        stopClock();
        s_.chequeredFlag = true;
        showBacks();
        s_.hitEnabled = false;
        changed();
        finishShoe(elapsed);
        return;
    }
    verdict_.clear();
    for (int k = 1; k <= s_.cardsPerHit && e_.drillShoePosition() <= cards; ++k) {
        const Card c = e_.drawDrillCard();
        e_.showDrillCard(k, cardPicture(c.id));
        e_.countCard(c.value);
        refreshCaption();
    }
    changed();
    // A stop passed (two at a time may step over one): ask once.
    const int dealt = e_.drillShoePosition() - 1;
    bool stop = false;
    for (; nextStop_ < stops_.size() && stops_[nextStop_] <= dealt; ++nextStop_) stop = true;
    if (!stop || !s_.checkMyCount || !s_.stopEachDeck) return;
    // The clock stands still while the player answers.
    const int64_t asked = now_();
    s_.clockRunning = false;
    const std::optional<int> answer = ask(countQuestion(dealt, cards));
    if (closed_) return;
    start_ += now_() - asked;
    s_.clockRunning = true;
    if (answer) judge(*answer);
    changed();
}

// The shoe dealt to its end: the count asked for, and the shoe recorded
// with its time and checks.
void CountingDrill::finishShoe(int64_t elapsedMs) {
    const int cards = e_.drillShoeSize();
    ShoeEntry shoe;
    shoe.decks = decks_;
    shoe.cardsPerHit = s_.cardsPerHit;
    shoe.cardsDealt = cards;
    shoe.elapsedMs = elapsedMs;
    if (s_.checkMyCount) {
        const std::optional<int> answer = ask(countQuestion(cards, cards));
        if (answer && !closed_) {
            judge(*answer);
            shoe.answer = lastCheck_->answer;
            shoe.rightCount = lastCheck_->rightCount;
            changed();
        }
    }
    shoe.checks = checks_;
    shoe.checksRight = checksRight_;
    if (record_) record_->shoeDealt(shoe);
}

std::optional<int> CountingDrill::ask(const std::string& question) {
    if (!ask_) return std::nullopt;
    asking_ = true;
    changed();
    std::optional<int> answer = ask_(question);
    asking_ = false;
    return answer;
}

void CountingDrill::judge(int answer) {
    const CountCheck check{answer, e_.runningCount(countSeat_)};
    lastCheck_ = check;
    ++checks_;
    if (check.right()) ++checksRight_;
    verdict_ = countVerdict(check);
    refreshCaption();
}

void CountingDrill::setCheckMyCount(bool on) {
    if (closed_) return;
    s_.checkMyCount = on;
    s_.toggleEnabled = !on;
    if (!on) verdict_.clear();
    if (on && s_.stopEachDeck && !stopsPlanned_ && shoeReady_) planStops();
    refreshCaption();
    changed();
}

void CountingDrill::setStopEachDeck(bool on) {
    if (closed_) return;
    s_.stopEachDeck = on;
    if (on && s_.checkMyCount && !stopsPlanned_ && shoeReady_) planStops();
    changed();
}

// One stop in each whole deck; chosen in the middle of a shoe, only the
// stops still ahead count.
void CountingDrill::planStops() {
    stopsPlanned_ = true;
    stops_ = countStops(e_.drillShoeSize(), e_.random());
    const int dealt = e_.drillShoePosition() - 1;
    nextStop_ = 0;
    while (nextStop_ < stops_.size() && stops_[nextStop_] <= dealt) ++nextStop_;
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
    if (closed_ || s_.checkMyCount) return;  // the checked count stays hidden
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
    s_.verdict = s_.checkMyCount ? verdict_ : std::string();
    if (s_.checkMyCount) {
        // The verdict alone: the narrow window's caption has no room for more.
        s_.caption = verdict_.empty() ? "Counting Drill" : verdict_;
        return;
    }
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

std::string countQuestion(int cardsDealt, int shoeCards) {
    if (cardsDealt >= shoeCards) return "The shoe is finished. What is the running count?";
    return "Stop after " + std::to_string(cardsDealt) + " cards: what is the running count?";
}

}  // namespace korvo
