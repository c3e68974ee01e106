#include "simlib/simindex.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "simlib/simindexplay.h"
#include "simlib/simindexworker.h"
#include "simlib/simrandom.h"
#include "simlib/simresults.h"
#include "simlib/simworkers.h"

namespace korvosim {

namespace {

using Clock = std::chrono::steady_clock;

// Runs every worker's part on a thread of its own while the caller's
// thread reports progress; a worker's failure is thrown once all stopped.
template <typename Part, typename Report>
void runParts(std::vector<std::unique_ptr<IndexWorker>>& workers, Part part, Report report) {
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

// A count's mean difference, weighted by its decisions over its variance.
struct CountPoint {
    double count, mean, weight, n;
};

// The counts of a tally with at least 10 decisions.
std::vector<CountPoint> countPoints(const IndexCounts& counts) {
    std::vector<CountPoint> pts;
    for (int k = 0; k < kIndexCounts; ++k) {
        const IndexTally& t = counts[static_cast<size_t>(k)];
        if (t.n < 10) continue;
        const double n = static_cast<double>(t.n), mean = static_cast<double>(t.sum) / n;
        const double var = std::max(0.5, static_cast<double>(t.sumSq) / n - mean * mean);
        pts.push_back({static_cast<double>(k + kIndexMinCount), mean, n / var, n});
    }
    return pts;
}

// A weighted line a + b (count - centre) through the points within lo..hi,
// with its reduced chi-square.
struct CountLine {
    double centre = 0, a = 0, b = 0, sw = 0, sxx = 0, misfit = 0;
    int points = 0;
    bool usable() const { return points >= 3 && sxx > 0; }
    double crossing() const { return centre - a / b; }
    // The standard error of the line at `count`.
    double se(double count) const {
        const double d = count - centre;
        return std::sqrt(1 / sw + d * d / sxx);
    }
};
CountLine countLine(const std::vector<CountPoint>& pts, double lo, double hi) {
    CountLine l;
    double swc = 0, swy = 0, sxy = 0;
    for (const CountPoint& p : pts)
        if (p.count >= lo && p.count <= hi) {
            l.sw += p.weight;
            swc += p.weight * p.count;
            swy += p.weight * p.mean;
            ++l.points;
        }
    if (l.points == 0) return l;
    l.centre = swc / l.sw;
    l.a = swy / l.sw;
    for (const CountPoint& p : pts)
        if (p.count >= lo && p.count <= hi) {
            l.sxx += p.weight * (p.count - l.centre) * (p.count - l.centre);
            sxy += p.weight * (p.count - l.centre) * (p.mean - l.a);
        }
    if (l.sxx > 0) l.b = sxy / l.sxx;
    double chi2 = 0;
    for (const CountPoint& p : pts)
        if (p.count >= lo && p.count <= hi) {
            const double r = p.mean - l.a - l.b * (p.count - l.centre);
            chi2 += p.weight * r * r;
        }
    if (l.points > 2) l.misfit = chi2 / (l.points - 2);
    return l;
}

// The gain a counter makes by playing the alternative where it beats the
// table move, in half bets: a weighted line through the counts' mean gains
// (a line is far less noisy than the counts one by one), summed over the
// decisions of each count where it lies above zero by more than its error.
double cellValue(const CellSlot& c) {
    double best = 0;
    for (int i = 0; i < c.alternatives; ++i) {
        const std::vector<CountPoint> pts = countPoints(c.counts[i]);
        const CountLine line = countLine(pts, kIndexMinCount, kIndexMaxCount);
        if (!line.usable()) continue;
        double v = 0;
        for (const CountPoint& p : pts)
            v += p.n * std::max(0.0, line.a + line.b * (p.count - line.centre) - line.se(p.count));
        best = std::max(best, v);
    }
    return best;
}

// The counts on either side of a crossing that planning fits a line to.
constexpr double kPlanHalfWidth = 4;

// About how many counts the cell's index is off by: of the alternatives
// whose gain crosses zero within the counts, the least, from a line through
// the counts near the crossing (its error grown by its misfit, as the
// index's is). None when no alternative's gain crosses.
std::optional<double> crossingError(const CellSlot& c) {
    std::optional<double> least;
    for (int i = 0; i < c.alternatives; ++i) {
        const std::vector<CountPoint> pts = countPoints(c.counts[i]);
        const CountLine all = countLine(pts, kIndexMinCount, kIndexMaxCount);
        if (!all.usable() || all.b == 0) continue;
        const double x = all.crossing();
        if (!(x > kIndexMinCount && x < kIndexMaxCount)) continue;
        CountLine near = countLine(pts, x - kPlanHalfWidth, x + kPlanHalfWidth);
        if (!near.usable() || near.b * all.b <= 0) near = all;
        const double error =
            std::sqrt(std::max(1.0, near.misfit)) * near.se(near.crossing()) / std::abs(near.b);
        if (!least || error < *least) least = error;
    }
    return least;
}

// The workers' tallies added up, in worker order.
std::vector<CellSlot> mergedCells(const std::vector<std::unique_ptr<IndexWorker>>& workers) {
    std::vector<CellSlot> all = workers[0]->cells();
    for (size_t k = 1; k < workers.size(); ++k)
        for (size_t c = 0; c < all.size(); ++c)
            for (int i = 0; i < all[c].alternatives; ++i)
                for (int s = 0; s < kIndexCounts; ++s)
                    all[c].counts[i][s].add(workers[k]->cells()[c].counts[i][s]);
    return all;
}

// A cell's replays are raised to at most this many play-outs a round.
constexpr double kMostReplaysARound = 0.15;

// Replays for the rest of a run from what it has tallied: a cell whose
// index is off by more than the middle cell's gets its replays raised by
// the square of the ratio (an error falls as the root of the play-outs), so
// the cells' errors come down together, but never to more play-outs a
// round than kMostReplaysARound: the estimate is rough, and a common cell
// given many would slow every round.
void planReplays(std::vector<std::unique_ptr<IndexWorker>>& workers) {
    const std::vector<CellSlot> cells = mergedCells(workers);
    std::vector<std::optional<double>> errors;
    std::vector<double> known;
    for (const CellSlot& c : cells) {
        errors.push_back(crossingError(c));
        if (errors.back()) known.push_back(*errors.back());
    }
    if (known.empty()) return;
    std::nth_element(known.begin(), known.begin() + static_cast<ptrdiff_t>(known.size() / 2),
                     known.end());
    const double middle = known[known.size() / 2];
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!errors[i] || !(*errors[i] > middle) || !(middle > 0)) continue;
        const double ratio = *errors[i] / middle;
        const double most = std::max<double>(
            cells[i].replays, std::floor(kMostReplaysARound / cells[i].fullShoeChance));
        const double more = std::min(most, std::ceil(cells[i].replays * ratio * ratio));
        const int replays = static_cast<int>(std::min<double>(kMaxIndexReplays, more));
        for (auto& w : workers) w->setReplays(i, replays);
    }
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
    std::vector<std::unique_ptr<IndexWorker>> workers;
    for (int k = 0; k < n; ++k)
        workers.push_back(std::make_unique<IndexWorker>(*s, rules, seed, k, check));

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
            [&](IndexWorker& w, size_t k) {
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
        for (auto& w : workers) w->setCells(all, ask.insurance || ask.valuable, false, false);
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
    // Forced decisions come from shoes of their own, so forcing takes the
    // place of replays.
    const bool replay = !ask.force;
    for (auto& w : workers) w->setCells(cells, insurance, ask.force, replay);
    if (replay && !stopped() && roundsBefore < hands) {
        // A fifth of the rest shows which cells' indices settle slowest;
        // the rest of the budget gives those more replays.
        const int64_t rest = hands == INT64_MAX ? INT64_MAX : hands - roundsBefore;
        const Clock::time_point now = Clock::now(), end = after(ask.seconds);
        pass(rest == INT64_MAX ? INT64_MAX : std::max<int64_t>(1, rest / 5),
             timed && end > now ? now + (end - now) / 5 : end);
        planReplays(workers);
    }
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
        t.replays = c.replays;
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
    std::string text;
    if (readInputFile(folder / kIndexRequestFile, text) != InputRead::Read)
        return RunResult::BadInput;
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
