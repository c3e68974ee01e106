#include "core/drills/playingdrill.h"

#include <filesystem>

namespace korvo {

namespace {
constexpr float kCardSoundPause = 1;  // tenths, after each card's sound
constexpr float kCardPause = 2;       // tenths, after each card shows
constexpr float kBlinkPhase = 2;      // tenths, each phase of the light
constexpr int kBlinks = 3;
}  // namespace

std::string shouldHaveWord(char answer) {
    switch (answer) {
        case 'H':
            return "Hit";
        case 'S':
            return "Stood";
        case 'D':
            return "Doubled";
        case 'P':
            return "Split";
        default:
            return "";
    }
}

int HandOrder::next(Random& rng) {
    if (count_ < 1) return 0;
    int skip = 0;
    if (waiting_.empty()) {
        for (int h = 1; h <= count_; ++h) waiting_.push_back(h);
        if (count_ > 1) skip = last_;  // a new round never opens with the last hand
    }
    int k = rng.below(static_cast<int>(waiting_.size()) - (skip != 0 ? 1 : 0));
    auto at = waiting_.begin();
    for (;; ++at) {
        if (*at == skip) continue;
        if (k-- == 0) break;
    }
    last_ = *at;
    waiting_.erase(at);
    return last_;
}

PlayingDrill::PlayingDrill(DrillTable& engine, std::function<void()> changed,
                           std::function<void()> focusLight)
    : e_(engine), changed_(std::move(changed)), focusLight_(std::move(focusLight)) {}

std::string PlayingDrill::open(const std::string& path) {
    e_.takeTable(kModePlayingDrill);
    // Messages name the file by its full path, as those of the other files do.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    const auto err = readBorderlineFile(ec ? path : full.lexically_normal().string(), hands_);
    s_.startEnabled = !err || s_.source == DrillSource::WeakHands;
    // Until the first hand: how to get one.
    if (s_.startEnabled) s_.message = kStartDrillHint;
    changed();
    return err ? err->message() : std::string();
}

void PlayingDrill::startDrill() {
    if (closed_ || !s_.startEnabled) return;
    if (running_) {
        // The running loop drops its hand and deals the next one; loops
        // never stack up.
        restart_ = true;
        e_.wakeWaits();
        return;
    }
    running_ = true;
    while (!closed_) {
        if (restart_) {  // the hand on the table was dropped unanswered
            restart_ = false;
            s_.message.clear();
            s_.light = DrillLight::Black;
        }
        if (!s_.startEnabled) {  // switched to a source with no hands
            e_.clearRound();
            s_.panelVisible = s_.answersEnabled = false;
            changed();
            break;
        }
        // The hand before stays on the table with its verdict until now.
        e_.clearRound();
        if (focusLight_) focusLight_();
        s_.panelVisible = true;
        s_.answersEnabled = false;
        answered_ = false;
        given_ = 0;
        if (s_.source == DrillSource::WeakHands) {
            hand_ = 0;
            current_ = weak_.next(e_.random());
        } else {
            hand_ = order_.next(e_.random());
            current_ = hands_[hand_ - 1];
        }
        const BorderlineHand& h = current_;
        changed();
        if (!deal(h)) continue;
        s_.message = h.message;
        s_.answersEnabled = true;
        changed();
        e_.waitUntil([this] { return answered_ || stopped(); });
        if (stopped()) continue;
        if (!answered_) break;  // the program is ending: no wait can last
        result(h);
    }
    running_ = false;
    restart_ = false;
}

// Player card 1, player card 2, the dealer's up card and the hole card face
// down, each with its sound and pauses. False when the hand was dropped.
bool PlayingDrill::deal(const BorderlineHand& h) {
    struct Step {
        int place, picture, sound;
    };
    const Step steps[] = {{1, cardPicture(h.card1), kSoundDeal},
                          {2, cardPicture(h.card2), kSoundDeal},
                          {3, cardPicture(h.upCard), kSoundTurn},
                          {4, kCardBackPicture, kSoundTurn}};
    const auto stop = [this] { return stopped(); };
    dealing_ = true;
    bool whole = true;
    for (const Step& s : steps) {
        if (!e_.drillSound(s.sound, kCardSoundPause, stop)) {
            whole = false;
            break;
        }
        e_.showDrillCard(s.place, s.picture);
        if (!e_.drillPause(kCardPause, stop)) {
            whole = false;
            break;
        }
    }
    dealing_ = false;
    return whole;
}

// The answer's verdict in the message, the light blinking, the score.
void PlayingDrill::result(const BorderlineHand& h) {
    const bool right = given_ == h.answer;
    s_.message += right ? "  You're Right!" : "  Should've " + shouldHaveWord(h.answer);
    changed();
    const auto stop = [this] { return stopped(); };
    for (int i = 0; i < kBlinks; ++i) {
        s_.light = right ? DrillLight::Green : DrillLight::Red;
        changed();
        if (!e_.drillPause(kBlinkPhase, stop)) break;
        s_.light = DrillLight::Black;
        changed();
        if (!e_.drillPause(kBlinkPhase, stop)) break;
    }
    s_.light = DrillLight::Black;
    if (closed_) return;
    // The answer counts even when "Start Drill" cut its blinking short.
    ++(right ? s_.right : s_.wrong);
    changed();
}

bool PlayingDrill::answer(char letter) {
    if (closed_ || !running_ || dealing_ || answered_ || !s_.answersEnabled) return false;
    if (letter != 'H' && letter != 'S' && letter != 'D' && letter != 'P') return false;
    answered_ = true;
    given_ = letter;
    s_.panelVisible = false;
    s_.answersEnabled = false;
    record(letter);
    changed();
    e_.wakeWaits();
    return true;
}

// The answer in the record, before the verdict's blinking; a weak hand
// missed again weighs more from the next hand on.
void PlayingDrill::record(char given) {
    const int v1 = cardValue(current_.card1), v2 = cardValue(current_.card2);
    DrillEntry e;
    e.card1 = current_.card1;
    e.card2 = current_.card2;
    e.upCardId = current_.upCard;
    e.row = twoCardRow(v1, v2);
    e.upCard = cardValue(current_.upCard);
    e.right = current_.answer;
    e.given = given;
    e.source = s_.source;
    if (s_.source == DrillSource::WeakHands && !e.isRight()) weak_.missed(e.row, e.upCard);
    if (record_) record_->drillAnswered(e);
}

std::string PlayingDrill::useWeakHands(const ProgressRecord& record, int64_t now,
                                       const StrategyModel& strategy) {
    if (closed_) return {};
    WeakHands weak(cellJudgements(record, 0), now, strategy, e_.settings());
    if (weak.empty()) {
        useBorderline();
        return hands_.empty() ? kNoWeakHandsNorBorderlineMessage : kNoWeakHandsMessage;
    }
    weak_ = std::move(weak);
    setSource(DrillSource::WeakHands);
    return {};
}

void PlayingDrill::useBorderline() {
    if (closed_) return;
    setSource(DrillSource::Borderline);
}

void PlayingDrill::setSource(DrillSource source) {
    const bool changedSource = source != s_.source;
    s_.source = source;
    s_.caption =
        source == DrillSource::WeakHands ? "Playing Drill: My weak hands" : "Playing Drill";
    s_.startEnabled = source == DrillSource::WeakHands || hands_.size() == kBorderlineHands;
    if (running_ && changedSource) {
        // The hand on the table was from the other source: the running loop
        // drops it and deals from this one; with nothing to deal, it stops.
        restart_ = true;
        e_.wakeWaits();
    }
    changed();
}

bool PlayingDrill::key(char k) {
    if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 'a' + 'A');
    if (k == 'C') {
        e_.setDrillCountDisplay(!e_.countDisplayed());
        e_.captionChanged();
        return true;
    }
    if (k != 'H' && k != 'S' && k != 'D' && k != 'P') return false;
    if (!s_.panelVisible) return false;
    return answer(k);
}

void PlayingDrill::close() {
    if (closed_) return;
    closed_ = true;
    e_.clearRound();
    s_.panelVisible = false;
    s_.answersEnabled = false;
    changed();
    e_.wakeWaits();  // the loop's wait looks at its end
}

}  // namespace korvo
