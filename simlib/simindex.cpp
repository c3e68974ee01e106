#include "simindex.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include "simindexplay.h"
#include "simrandom.h"
#include "simresults.h"
#include "simworkers.h"

namespace korvosim {

namespace {

using Clock = std::chrono::steady_clock;

// A forced decision is taken with a chance of the shoe's chance of dealing
// the cell over this many times a full shoe's (1 where that is higher).
constexpr double kForceBound = 4;
// Only cells a full shoe deals less often than this are forced: a common
// cell gathers its decisions faster from the rounds themselves.
constexpr double kRareChance = 0.005;

// A cell being tallied: the table's move and each alternative's counts.
struct CellSlot {
    IndexCellAsk cell;
    Move tableMove = MoveNone;
    int alternatives = 0;
    Move moves[6] = {};
    double fullShoeChance = 0;  // of dealing the cell from a full shoe
    IndexCounts counts[6] = {};
};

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

// One worker: its own engine (shoe, shuffles, the round as the table plays
// it) and its own tallies.
class Worker {
public:
    // `check`, when given, is shared by every worker for its options; only
    // worker 0 (k == 0) counts into it.
    Worker(const SimSettings& s, const PlayRules& rules, uint64_t seed, int k, IndexCheck* check)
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

    // Tally these cells from now on, keeping what was tallied for any of
    // them before.
    void setCells(const std::vector<IndexCellAsk>& cells, bool insurance, bool force) {
        std::vector<CellSlot> next;
        next.reserve(cells.size());
        for (const IndexCellAsk& c : cells) {
            const auto old = std::find_if(cells_.begin(), cells_.end(),
                                          [&](const CellSlot& s) { return s.cell == c; });
            if (old != cells_.end()) {
                next.push_back(*old);
                continue;
            }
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
            if (tableAsAlternative_) s.moves[s.alternatives++] = s.tableMove;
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

    // Plays up to `rounds` rounds, until the deadline (when timed) or a stop;
    // `done` follows the rounds of this call.
    void play(int64_t rounds, Clock::time_point deadline, bool timed,
              const std::atomic<bool>* stop) {
        int64_t r = 0;
        for (; r < rounds; ++r) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
            if ((r & 255) == 0) {
                done.store(r, std::memory_order_relaxed);
                if (timed && Clock::now() >= deadline) break;
            }
            round();
        }
        rounds_ += r;
        done.store(r, std::memory_order_relaxed);
    }

    const std::vector<CellSlot>& cells() const { return cells_; }
    const IndexCounts& insurance() const { return insuranceCounts_; }
    int64_t rounds() const { return rounds_; }
    std::atomic<int64_t> done{0};

private:
    void round();
    void probe(CellSlot& c, int a, int b, int up, int hole, int32_t rc, PlayCards cards,
               bool natural);
    void forceCell();
    void place(Card* cards, int at, int end, int value);
    const int32_t* undealt();

    std::unique_ptr<SimEngine> engine_;
    const PlayRules& rules_;
    bool tableAsAlternative_;
    IndexCheck* verify_;  // counts the rounds checked and those that differ
    int decks_;
    SimRandom force_;
    Card scratch_[kMaxCards + 1] = {};  // the copy a forced decision is dealt from
    int32_t have_[12] = {};             // undealt cards by value at lastPos_
    int32_t lastPos_ = -1, lastEnd_ = -1;
    std::vector<CellSlot> cells_;
    std::vector<size_t> rare_;  // the cells forcing deals, in turn
    int16_t cellOf_[kLastRow + 1][12] = {};
    IndexCounts insuranceCounts_{};
    bool insurance_ = false, forcing_ = false;
    size_t nextForced_ = 0;
    int64_t rounds_ = 0;
    int tableResult_ = kOutOfCards;  // of this round's decision, for the check
};

void Worker::round() {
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

void Worker::probe(CellSlot& c, int a, int b, int up, int hole, int32_t rc, PlayCards cards,
                   bool natural) {
    const int table = playOut(rules_, c.tableMove, a, b, up, hole, cards);
    if (table == kOutOfCards) return;
    int result[6];
    for (int i = 0; i < c.alternatives; ++i) {
        result[i] = playOut(rules_, c.moves[i], a, b, up, hole, cards);
        // A shoe that runs out mid-hand is reshuffled by the engine: such a
        // decision (at the very end of a shoe) is left out whole.
        if (result[i] == kOutOfCards) return;
    }
    const int slot = indexSlot(rc);
    for (int i = 0; i < c.alternatives; ++i) c.counts[i][slot].add(result[i] - table);
    if (natural) tableResult_ = table;
}

// Moves a card of `value` (there is one), chosen uniformly among those of
// cards[at..end], to `at`: what is left stays a uniformly shuffled rest. A
// position drawn at random until it holds the value is such a choice.
void Worker::place(Card* cards, int at, int end, int value) {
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
const int32_t* Worker::undealt() {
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
void Worker::forceCell() {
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

// Runs every worker's part on a thread of its own while the caller's
// thread reports progress; a worker's failure is thrown once all stopped.
template <typename Part, typename Report>
void runParts(std::vector<std::unique_ptr<Worker>>& workers, Part part, Report report) {
    const size_t n = workers.size();
    std::vector<std::exception_ptr> errors(n);
    std::atomic<size_t> running{n};
    const auto run = [&](size_t k) {
        try {
            part(*workers[k], k);
        } catch (...) {
            errors[k] = std::current_exception();
        }
        running.fetch_sub(1);
    };
    {
        std::vector<std::jthread> threads;
        std::vector<size_t> onCaller;
        for (size_t k = 0; k < n; ++k) {
            try {
                threads.emplace_back(run, k);
            } catch (const std::system_error&) {
                onCaller.push_back(k);  // no thread to be had: the caller plays it
            }
        }
        for (const size_t k : onCaller) run(k);
        while (running.load() > 0) {
            report();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    report();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

// The gain a counter makes by playing the alternative where it beats the
// table move, in half bets: a weighted line through the counts' mean gains
// (a line is far less noisy than the counts one by one), summed over the
// decisions of each count where it lies above zero by more than its error.
double cellValue(const CellSlot& c) {
    double best = 0;
    for (int i = 0; i < c.alternatives; ++i) {
        double sw = 0, swc = 0, swy = 0, sxx = 0, sxy = 0;
        struct Point {
            double count, mean, weight, n;
        };
        std::vector<Point> pts;
        for (int k = 0; k < kIndexCounts; ++k) {
            const IndexTally& t = c.counts[i][static_cast<size_t>(k)];
            if (t.n < 10) continue;
            const double n = static_cast<double>(t.n), mean = static_cast<double>(t.sum) / n;
            const double var = std::max(0.5, static_cast<double>(t.sumSq) / n - mean * mean);
            pts.push_back({static_cast<double>(k + kIndexMinCount), mean, n / var, n});
        }
        for (const Point& p : pts) {
            sw += p.weight;
            swc += p.weight * p.count;
            swy += p.weight * p.mean;
        }
        if (pts.size() < 3) continue;
        const double centre = swc / sw, a = swy / sw;
        for (const Point& p : pts) {
            sxx += p.weight * (p.count - centre) * (p.count - centre);
            sxy += p.weight * (p.count - centre) * (p.mean - a);
        }
        if (sxx <= 0) continue;
        const double b = sxy / sxx;
        double v = 0;
        for (const Point& p : pts) {
            const double d = p.count - centre;
            const double se = std::sqrt(1 / sw + d * d / sxx);
            v += p.n * std::max(0.0, a + b * d - se);
        }
        best = std::max(best, v);
    }
    return best;
}

// The workers' tallies added up, in worker order.
std::vector<CellSlot> mergedCells(const std::vector<std::unique_ptr<Worker>>& workers) {
    std::vector<CellSlot> all = workers[0]->cells();
    for (size_t k = 1; k < workers.size(); ++k)
        for (size_t c = 0; c < all.size(); ++c)
            for (int i = 0; i < all[c].alternatives; ++i)
                for (int s = 0; s < kIndexCounts; ++s)
                    all[c].counts[i][s].add(workers[k]->cells()[c].counts[i][s]);
    return all;
}

}  // namespace

std::vector<IndexCellAsk> everyIndexCell() {
    std::vector<IndexCellAsk> all;
    for (int row = kFirstIndexRow; row <= kLastRow; ++row)
        if (firstDecisionRow(row))
            for (int up = 2; up <= 11; ++up) all.push_back({row, up});
    return all;
}

std::string refuseIndexAsk(const SimSettings& s, const IndexAsk& ask) {
    const int p = ask.seat;
    if (p < 1 || p > kSeats || s.seatType[p] == 0) return "the seat is not in play";
    bool counts = false;
    for (int c = 2; c <= 11; ++c) counts = counts || s.countValue[c][p] != 0;
    if (!counts) return "the seat's count has no values";
    if (s.decks < 1 || s.decks > kMaxDecks) return "the decks are out of range";
    if (ask.hands < 0 || ask.hands > kMaxIndexHands ||
        (ask.hands > 0 && ask.hands < kMinIndexHands))
        return "the hands are out of range";
    if (!(ask.seconds >= 0 && ask.seconds <= kMaxIndexSeconds))
        return "the seconds are out of range";
    if (ask.hands == 0 && ask.seconds == 0) return "no budget";
    if (ask.cells.empty() && !ask.insurance && !ask.valuable) return "nothing is asked";
    if (ask.insurance && s.insuranceOffered == 0) return "insurance is not offered";
    std::set<std::pair<int, int>> seen;
    for (const IndexCellAsk& c : ask.cells)
        if (!firstDecisionRow(c.row) || c.col < 2 || c.col > 11 ||
            !seen.insert({c.row, c.col}).second)
            return "a cell cannot occur or is asked twice";
    return {};
}

IndexOutput generateIndices(const SimSettings& settings, const IndexAsk& ask, uint64_t seed,
                            int workerCount, ProgressFn progress, const std::atomic<bool>* stop,
                            IndexCheck* check) {
    const Clock::time_point start = Clock::now();
    const int p = ask.seat;
    // The seat alone, by the table (no deviations), flat one-dollar bets,
    // no insurance taken and no trips: the engine only deals and plays.
    auto s = std::make_unique<SimSettings>(settings);
    for (int q = 1; q <= kSeats; ++q)
        if (q != p) s->seatType[q] = 0;
    s->customPlay[p] = 0;
    s->insureByCount[p] = 0;
    s->countBet[p] = 0;
    s->betUnit[p] = 1;
    s->tripRounds = 0;
    const PlayRules rules(*s, p);
    const int n = std::max(1, workerCount);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int k = 0; k < n; ++k)
        workers.push_back(std::make_unique<Worker>(*s, rules, seed, k, check));

    const int64_t hands = ask.hands > 0 ? ask.hands : INT64_MAX;
    const bool timed = ask.seconds > 0;
    const auto after = [&](double seconds) {
        return start +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    int64_t roundsBefore = 0;  // of the earlier pass
    const auto report = [&] {
        if (progress == nullptr) return;
        int64_t played = roundsBefore;
        for (const auto& w : workers) played += w->done.load(std::memory_order_relaxed);
        double part = ask.hands > 0 ? static_cast<double>(played) / static_cast<double>(hands) : 0;
        if (timed)
            part = std::max(
                part, std::chrono::duration<double>(Clock::now() - start).count() / ask.seconds);
        progress(static_cast<int32_t>(std::clamp(part, 0.0, 1.0) * 1000));
    };
    const auto pass = [&](int64_t rounds, Clock::time_point deadline) {
        for (auto& w : workers) w->done.store(0);
        runParts(
            workers,
            [&](Worker& w, size_t k) {
                const int64_t share =
                    rounds == INT64_MAX ? INT64_MAX : workerShare(rounds, n, static_cast<int>(k));
                w.play(share, deadline, timed, stop);
            },
            report);
        for (const auto& w : workers) roundsBefore += w->done.load();
    };
    const auto stopped = [&] { return stop != nullptr && stop->load(); };

    std::vector<IndexCellAsk> cells = ask.cells;
    if (ask.valuable) {
        // A short first pass over every cell finds the ones a counter gains
        // most by; the budget's rest goes to them (and insurance).
        std::vector<IndexCellAsk> all = cells;
        for (const IndexCellAsk& c : everyIndexCell())
            if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
        for (auto& w : workers) w->setCells(all, ask.insurance || ask.valuable, false);
        pass(ask.hands > 0 ? std::max<int64_t>(1, hands / 10) : INT64_MAX, after(ask.seconds / 10));
        std::vector<CellSlot> first = mergedCells(workers);
        std::vector<std::pair<double, IndexCellAsk>> ranked;
        for (size_t i = cells.size(); i < first.size(); ++i)
            ranked.push_back({cellValue(first[i]), first[i].cell});
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& x, const auto& y) { return x.first > y.first; });
        for (size_t i = 0; i < ranked.size() && i < static_cast<size_t>(kValuableCells); ++i)
            cells.push_back(ranked[i].second);
    }
    const bool insurance = (ask.insurance || ask.valuable) && rules.insurance;
    for (auto& w : workers) w->setCells(cells, insurance, ask.force);
    if (!stopped() && roundsBefore < hands)
        pass(hands == INT64_MAX ? INT64_MAX : hands - roundsBefore, after(ask.seconds));

    IndexOutput out;
    out.seat = p;
    out.hands = roundsBefore;
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.stopped = stopped();
    for (const CellSlot& c : mergedCells(workers)) {
        IndexCellTally t;
        t.cell = c.cell;
        t.tableMove = c.tableMove;
        for (int i = 0; i < c.alternatives; ++i)
            t.alternatives.push_back({c.moves[i], c.counts[i]});
        out.cells.push_back(std::move(t));
    }
    if (insurance) {
        IndexCounts sum{};
        for (const auto& w : workers)
            for (int i = 0; i < kIndexCounts; ++i) sum[i].add(w->insurance()[i]);
        out.insurance = sum;
    }
    return out;
}

RunResult runIndices(ProgressFn progress, const std::filesystem::path& folder,
                     const std::atomic<bool>* stop) {
    auto settings = std::make_unique<SimSettings>();
    if (!readSimInputs(folder / "sim.rul", *settings)) return RunResult::BadInput;
    if (!readSimTables(folder / "simtable.sim", *settings)) return RunResult::BadInput;
    std::ifstream in(folder / kIndexRequestFile, std::ios::binary);
    if (!in) return RunResult::BadInput;
    std::string text;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > kMaxInputBytes) return RunResult::BadInput;
    IndexAsk ask;
    if (!readIndexAsk(text, ask).empty() || !refuseIndexAsk(*settings, ask).empty())
        return RunResult::BadInput;
    const uint64_t seed = ask.seed ? *ask.seed : clockSeed();
    const int workers = workerCount(ask.hands > 0 ? ask.hands : kMaxIndexHands, ask.workers);
    const IndexOutput out = generateIndices(*settings, ask, seed, workers, progress,
                                            stop != nullptr ? stop : &stopRequest());
    if (!writeResultFile(folder / kIndexTalliesFile, indexOutputText(out)))
        return RunResult::WriteFailed;
    return out.stopped ? RunResult::Stopped : RunResult::Written;
}

}  // namespace korvosim
