#include "simlib/simindexworker.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korvosim {

namespace {

// A forced decision is taken with a chance of the shoe's chance of dealing
// the cell over this many times a full shoe's (1 where that is higher).
constexpr double kForceBound = 4;
// Only cells a full shoe deals less often than this are forced: a common
// cell gathers its decisions faster from the rounds themselves.
constexpr double kRareChance = 0.005;
// With replays, each decision of a cell is played out this many times over
// the cell's chance of being dealt from a full shoe (at least once), so
// every cell gets about this many play-outs a round. A decision's cards
// cost a whole round to come by and little to play again, so the rare
// cells gather play-outs about as fast as the common ones.
constexpr double kReplayRate = 0.05;
// The unseen cards dealt anew for a replay: the hole card and enough after
// it for nearly every play-out; any further ones keep their places, which
// leaves every order of the unseen cards as likely as before.
constexpr int kRedealCards = 20;

// The ways two cards and an up card make a cell, each weighed by how many
// orders of the cards `have` can deal it in (first card, up card, second
// card).
struct Deal {
    int x, y;
    double ways;
};
int dealsOf(IndexCellAsk cell, const int32_t (&have)[12], Deal (&out)[4]) {
    const int up = cell.col, row = cell.row;
    int n = 0;
    const auto add = [&](int x, int y) {
        const double hy = have[y] - (x == y);
        const double hu = have[up] - (x == up) - (y == up);
        if (have[x] > 0 && hy > 0 && hu > 0)
            out[n++] = {x, y, (x == y ? 1 : 2) * have[x] * hy * hu};
    };
    if (isPairRow(row)) {
        add(row - 28, row - 28);
    } else if (row > 21) {
        add(11, row - 20);  // soft 13..20: an ace and a 2..9
    } else {
        for (int x = 2; x <= 10; ++x)
            if (const int y = row - x; y > x && y <= 10) add(x, y);
    }
    return n;
}

// The chance that the next three cards of a shoe holding `have` (`left`
// cards) deal the cell.
double cellChance(IndexCellAsk cell, const int32_t (&have)[12], int left) {
    Deal deals[4];
    const int n = dealsOf(cell, have, deals);
    double ways = 0;
    for (int i = 0; i < n; ++i) ways += deals[i].ways;
    return ways / (static_cast<double>(left) * (left - 1) * (left - 2));
}

}  // namespace

IndexWorker::IndexWorker(const SimSettings& s, const PlayRules& rules, uint64_t seed, int k,
                         IndexCheck* check)
    : rules_(rules),
      tableAsAlternative_(check != nullptr && check->tableAsAlternative),
      verify_(k == 0 && check != nullptr && check->verifyRounds ? check : nullptr),
      decks_(s.decks) {
    engine_ = std::make_unique<SimEngine>();
    engine_->start(s, seed, k);
    // Forcing draws from a stream of its own, so it leaves the engine's
    // shuffles as they would be.
    force_.seed(seed ^ 0x6a09e667f3bcc909ULL);
    for (int i = 0; i < k; ++i) force_.jump();
}

void IndexWorker::setCells(const std::vector<IndexCellAsk>& cells, bool insurance, bool force,
                           bool replay) {
    std::vector<CellSlot> next;
    next.reserve(cells.size());
    for (const IndexCellAsk& c : cells) {
        CellSlot s;
        s.cell = c;
        s.tableMove = tableOpening(rules_, c.row, c.col);
        Move legal[5];
        const int n = legalOpenings(rules_, c.row, legal);
        for (int i = 0; i < n; ++i)
            if (legal[i] != s.tableMove) s.moves[s.alternatives++] = legal[i];
        int32_t full[12] = {};
        for (int v = 2; v <= 11; ++v) full[v] = 4 * decks_;
        full[10] = 16 * decks_;
        s.fullShoeChance = cellChance(c, full, 52 * decks_);
        if (replay && s.fullShoeChance < kReplayRate)
            s.replays = std::min(kMaxIndexReplays,
                                 static_cast<int>(std::ceil(kReplayRate / s.fullShoeChance)));
        if (tableAsAlternative_) s.moves[s.alternatives++] = s.tableMove;
        // What was tallied before at the same replays is kept: a tally
        // holds sums of one number of play-outs.
        const auto old = std::find_if(cells_.begin(), cells_.end(),
                                      [&](const CellSlot& o) { return o.cell == c; });
        if (old != cells_.end() && old->replays == s.replays) s = *old;
        next.push_back(s);
    }
    cells_ = std::move(next);
    for (auto& row : cellOf_) std::fill(std::begin(row), std::end(row), -1);
    for (size_t i = 0; i < cells_.size(); ++i)
        cellOf_[cells_[i].cell.row][cells_[i].cell.col] = static_cast<int16_t>(i);
    insurance_ = insurance && rules_.insurance;
    rare_.clear();
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].fullShoeChance < kRareChance) rare_.push_back(i);
    forcing_ = force && !rare_.empty();
}

void IndexWorker::setReplays(size_t i, int replays) {
    CellSlot& c = cells_[i];
    if (c.replays == replays) return;
    c.replays = replays;
    std::fill(std::begin(c.counts), std::end(c.counts), IndexCounts{});
}

void IndexWorker::play(int64_t rounds, std::chrono::steady_clock::time_point deadline, bool timed,
                       const std::atomic<bool>* stop) {
    int64_t r = 0;
    for (; r < rounds; ++r) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
        if ((r & 255) == 0) {
            done.store(r, std::memory_order_relaxed);
            if (timed && std::chrono::steady_clock::now() >= deadline) break;
        }
        round();
    }
    rounds_ += r;
    done.store(r, std::memory_order_relaxed);
}

void IndexWorker::round() {
    SimEngine& e = *engine_;
    // The cut card is looked at here, as the round would look at it, so
    // the cards peeked at below are the ones the round deals.
    if (e.shoePos >= e.cutCard) e.simReshuffle(false);
    if (forcing_) forceCell();  // beside the round, on a copy of the shoe
    tableResult_ = kOutOfCards;
    const int pos = e.shoePos;
    // One seat: its first card, the up card, its second card, the hole card.
    if (pos + 3 <= e.shoeEnd) {
        const int a = e.shoe[pos], up = e.shoe[pos + 1], b = e.shoe[pos + 2];
        const int hole = e.shoe[pos + 3];
        const int32_t rc = e.runningCount[rules_.seat] + rules_.countValue[a] +
                           rules_.countValue[up] + rules_.countValue[b];
        if (up == 11 && insurance_) insuranceCounts_[indexSlot(rc)].add(hole == 10 ? 2 : -1);
        if (up + hole != 21 && a + b != 21) {
            const int at = cellOf_[twoCardRow(a, b)][up];
            if (at >= 0)
                probe(cells_[static_cast<size_t>(at)], a, b, up, hole, rc,
                      PlayCards{e.shoe, pos + 4, e.shoeEnd}, true);
        }
    }
    const int64_t before = e.seat[rules_.seat].tripHeadroom;
    e.simRound();
    if (verify_ != nullptr && tableResult_ != kOutOfCards) {
        ++verify_->verified;
        if (e.seat[rules_.seat].tripHeadroom - before != tableResult_) ++verify_->mismatches;
    }
}

void IndexWorker::probe(CellSlot& c, int a, int b, int up, int hole, int32_t rc, PlayCards cards,
                        bool natural) {
    const int table = playOut(rules_, c.tableMove, a, b, up, hole, cards);
    if (table == kOutOfCards) return;
    int64_t gain[6];
    for (int i = 0; i < c.alternatives; ++i) {
        const int result = playOut(rules_, c.moves[i], a, b, up, hole, cards);
        // A shoe that runs out mid-hand is reshuffled by the engine: such a
        // decision (at the very end of a shoe) is left out whole.
        if (result == kOutOfCards) return;
        gain[i] = result - table;
    }
    if (c.replays > 1) {
        // The same decision again from the unseen cards (the hole card and
        // the rest) in new orders, the dealer's blackjack still ruled out.
        const int len = cards.end - cards.pos + 2;
        std::copy(cards.shoe + cards.pos - 1, cards.shoe + cards.end + 1, unseen_);
        const int blackjackCard = up == 11 ? 10 : up == 10 ? 11 : 0;
        const PlayCards again{unseen_, 1, len - 1};
        for (int r = 1; r < c.replays; ++r) {
            redeal(len, blackjackCard);
            const int t = playOut(rules_, c.tableMove, a, b, up, unseen_[0], again);
            if (t == kOutOfCards) return;
            for (int i = 0; i < c.alternatives; ++i) {
                const int result = playOut(rules_, c.moves[i], a, b, up, unseen_[0], again);
                if (result == kOutOfCards) return;
                gain[i] += result - t;
            }
        }
    }
    const int slot = indexSlot(rc);
    for (int i = 0; i < c.alternatives; ++i) c.counts[i][slot].add(gain[i]);
    if (natural) tableResult_ = table;
}

// Deals the unseen cards unseen_[0..len) anew: a hole card drawn among
// those that do not give the dealer a blackjack, then a draw without
// replacement for the next places (a partial shuffle). Their order was as
// likely as any other, and stays so.
void IndexWorker::redeal(int len, int blackjackCard) {
    int j;
    do j = force_.scaled(len);
    while (unseen_[j] == blackjackCard);
    std::swap(unseen_[0], unseen_[j]);
    const int shuffled = std::min(len, kRedealCards);
    for (int i = 1; i < shuffled; ++i) std::swap(unseen_[i], unseen_[i + force_.scaled(len - i)]);
}

// Moves a card of `value` (there is one), chosen uniformly among those of
// cards[at..end], to `at`: what is left stays a uniformly shuffled rest. A
// position drawn at random until it holds the value is such a choice.
void IndexWorker::place(Card* cards, int at, int end, int value) {
    for (;;) {
        const int i = at + force_.scaled(end - at + 1);
        if (cards[i] == value) {
            std::swap(cards[at], cards[i]);
            return;
        }
    }
}

// The undealt cards by value, kept up to date from one round to the next:
// the cards dealt since are taken off, and after a shuffle (the shoe starts
// again or ends elsewhere) they are counted anew.
const int32_t* IndexWorker::undealt() {
    const SimEngine& e = *engine_;
    const int pos = e.shoePos, end = e.shoeEnd;
    if (pos < lastPos_ || end != lastEnd_ || pos - lastPos_ > 64) {
        std::fill(std::begin(have_), std::end(have_), 0);
        for (int i = pos; i <= end; ++i) ++have_[e.shoe[i]];
    } else {
        for (int i = lastPos_; i < pos; ++i) --have_[e.shoe[i]];
    }
    lastPos_ = pos;
    lastEnd_ = end;
    return have_;
}

// A decision of an asked cell dealt on purpose, beside the round: on a copy
// of the undealt cards the cell's two cards and up card are taken out and
// dealt first, the rest in its order. The running count is the one before
// the round plus those three cards, what a player would see were they
// dealt now, and the rest (hole card and draws) a uniform shuffle of the
// cards not seen. A shoe is taken with a chance in proportion to how likely
// it is to deal the cell itself, so forced decisions meet shoes as natural
// ones do. The round itself is played from the real shoe, untouched.
void IndexWorker::forceCell() {
    SimEngine& e = *engine_;
    const int pos = e.shoePos, end = e.shoeEnd;
    if (pos + 4 > end) return;
    CellSlot& c = cells_[rare_[nextForced_++ % rare_.size()]];
    int32_t have[12];
    std::copy_n(undealt(), 12, have);
    if (verify_ != nullptr) {
        int32_t recount[12] = {};
        for (int i = pos; i <= end; ++i) ++recount[e.shoe[i]];
        ++verify_->undealtChecked;
        verify_->undealtWrong += !std::equal(have, have + 12, recount);
    }
    const double chance = cellChance(c.cell, have, end - pos + 1);
    const double u = static_cast<double>(force_.next() >> 11) * 0x1.0p-53;
    if (!(u * kForceBound * c.fullShoeChance < chance)) return;
    Deal deals[4];
    const int n = dealsOf(c.cell, have, deals);
    double total = 0;
    for (int i = 0; i < n; ++i) total += deals[i].ways;
    double w = static_cast<double>(force_.next() >> 11) * 0x1.0p-53 * total;
    int k = 0;
    while (k + 1 < n && w >= deals[k].ways) w -= deals[k++].ways;
    int x = deals[k].x, y = deals[k].y;
    if ((force_.next() & 1) != 0) std::swap(x, y);
    const int up = c.cell.col;
    std::copy(e.shoe + pos, e.shoe + end + 1, scratch_ + pos);
    place(scratch_, pos, end, x);
    place(scratch_, pos + 1, end, up);
    place(scratch_, pos + 2, end, y);
    const int hole = scratch_[pos + 3];
    if (up + hole == 21) return;  // the dealer's blackjack: no decision
    const int32_t rc = e.runningCount[rules_.seat] + rules_.countValue[x] + rules_.countValue[up] +
                       rules_.countValue[y];
    probe(c, x, y, up, hole, rc, PlayCards{scratch_, pos + 4, end}, false);
}

}  // namespace korvosim
