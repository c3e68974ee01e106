/*
 * Plays a run in batches, keeps the engine's running totals at each batch end, and turns them into
 * comma-separated lines of results and their errors. playInBatches() fills a record for one
 * engine; simDetailText() subtracts neighbouring snapshots to get each batch's own results. Some
 * totals come from the engine passed in, the round count and the errors from the records, so both
 * must cover the same rounds.
 */
#include "simlib/simdetail.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "simlib/simresults.h"

namespace korvosim {

// Divides rounding up, then applies the minimum: 100,000 hands give batches of 400, while 10,000
// would give 40 and so get 250, which makes about 40 batches.
int64_t batchHands(int64_t hands) {
    return std::max<int64_t>(kMinBatchHands, (hands + kDetailBatches - 1) / kDetailBatches);
}

DetailSnapshot snapshotOf(const SimEngine& e) {
    DetailSnapshot s;
    s.rounds = e.roundsPlayed;
    for (int p = 1; p <= kSeats; ++p) {
        const SimSeat& st = e.seat[p];
        DetailSnapshot::Seat& d = s.seat[p];
        d.halvesWon = st.halvesWon;
        d.wagered = st.totalWagered;
        d.squaredHalves = st.squaredHalves;
        d.flatHalves = st.flatHalves;
        for (int r = 0; r < kCountRanges; ++r) {
            // Rows 2 and 3 hold the money wagered and won by count range; finishStats() rebuilds
            // them, so they are current only after it has run.
            d.rangeWagered[r] = st.countStats[2][r];
            d.rangeWon[r] = st.countStats[3][r];
        }
    }
    return s;
}

DetailRecord playInBatches(SimEngine& e, int64_t hands, int64_t batch, const RoundHook* hook) {
    DetailRecord record;
    // Only a size hint; the lower bound of 1 keeps the division defined.
    record.snapshots.reserve(static_cast<size_t>(hands / std::max<int64_t>(batch, 1) + 2));
    record.snapshots.push_back(snapshotOf(e));
    const SimSeat& last = e.seat[e.lastSeat];
    while (last.handsPlayed < hands && !e.stopRequested()) {
        const int64_t before = e.roundsPlayed;
        // play() takes a total to reach, not a number to add: 1000 hands in batches of 300 aim at
        // 300, 600, 900 and 1000. A split can carry a round past its target, and the next target
        // counts from where the seat really stands.
        e.play(std::min(hands, last.handsPlayed + batch), hook);
        // A stop may cut a batch short, or leave it empty: no empty batch.
        if (e.roundsPlayed != before) record.snapshots.push_back(snapshotOf(e));
    }
    return record;
}

namespace {

void appendInt(std::string& out, int64_t v) {
    // Room for the longest value, 20 characters with its sign; to_chars adds no terminator, so the
    // end comes from its result.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// One line of items: labels quoted, numbers as they come.
class Line {
public:
    explicit Line(std::string& out) : out_(out) {}
    // The destructor ends the line, so a chain on a temporary Line is written out whole by its
    // semicolon.
    ~Line() { out_ += "\r\n"; }
    Line& label(const char* s) {
        sep();
        out_ += '"';
        out_ += s;
        out_ += '"';
        return *this;
    }
    Line& whole(int64_t v) {
        sep();
        appendInt(out_, v);
        return *this;
    }
    Line& real(double v) {
        sep();
        out_ += std::isfinite(v) ? moneyText(v) : "0";
        return *this;
    }

private:
    void sep() {
        if (started_) out_ += ',';
        started_ = true;
    }
    std::string& out_;
    bool started_ = false;
};

// The standard error of the ratio sum(w) / sum(x) over batches, as a ratio
// estimator's: n / (n - 1) x sum((w - v x)^2) / sum(x)^2. -1 when it cannot
// be told (fewer than two batches with money wagered).
double ratioError(const std::vector<std::pair<double, double>>& batches) {
    double w = 0, x = 0;
    int used = 0;
    for (const auto& [bw, bx] : batches) {
        w += bw;
        x += bx;
        used += bx != 0;
    }
    if (used < 2 || x == 0) return -1;
    const double v = w / x;
    double sum = 0;
    for (const auto& [bw, bx] : batches) sum += (bw - v * bx) * (bw - v * bx);
    // Batches with a zero denominator count in n too. As two non-zero ones are required above, n -
    // 1 cannot be 0. Example: (10, 100) and (-10, 100) give v = 0, sum = 200 and an error of
    // sqrt(2 / 1 x 200) / 200 = 0.1.
    const double n = static_cast<double>(batches.size());
    return std::sqrt(n / (n - 1) * sum) / x;
}

}  // namespace

std::string simDetailText(const SimEngine& e, const std::vector<const DetailRecord*>& parts,
                          uint64_t seed) {
    // The batches of every part, one after another.
    struct Batch {
        // Points into the callers' records, which must stay unchanged while the text is built.
        const DetailSnapshot* from;
        const DetailSnapshot* to;
    };
    std::vector<Batch> batches;
    // Pairs are formed only within a part: each record counts from its own first snapshot, so a
    // difference across two parts would mean nothing.
    for (const DetailRecord* part : parts)
        for (size_t i = 1; i < part->snapshots.size(); ++i)
            batches.push_back({&part->snapshots[i - 1], &part->snapshots[i]});
    int64_t rounds = 0;
    for (const Batch& b : batches) rounds += b.to->rounds - b.from->rounds;
    const int64_t n = static_cast<int64_t>(batches.size());

    std::string out;
    Line(out).label("Simulation detail").whole(2);
    // Batch rounds is the average rounded to nearest: 1003 rounds in 4 batches give (1003 + 2) / 4
    // = 251.
    Line(out)
        .label("Rounds")
        .whole(rounds)
        .label("Batch rounds")
        .whole(n > 0 ? std::max<int64_t>(1, (rounds + n / 2) / n) : 1)
        .label("Batches")
        .whole(n);
    {
        // A named Line keeps the line open until the block ends. The seed is unsigned 64-bit and
        // whole() takes a signed value, so it is appended by hand with its own comma.
        Line run(out);
        run.label("Workers").whole(static_cast<int64_t>(parts.size())).label("Seed");
        out += ',' + std::to_string(seed);
    }

    // Up to kMaxBankrollSamples batch ends, evenly spread over the batches.
    std::vector<size_t> sampled;
    const size_t samples = std::min<size_t>(batches.size(), kMaxBankrollSamples);
    // Indexes rise strictly and end at the last batch: 1000 batches with 500 samples give 1, 3, 5
    // up to 999. Without batches the loop does not run, so nothing is divided by 0.
    for (size_t k = 1; k <= samples; ++k) sampled.push_back(k * batches.size() / samples - 1);

    for (int p = 1; p <= kSeats; ++p) {
        if (e.seatType[p] == 0) continue;
        const SimSeat& st = e.seat[p];
        Line(out).label("Seat").whole(p).label("Hands").whole(st.handsPlayed);

        // Pairs for ratioError(): win per dollar wagered, win per round, and flat-bet units per
        // round. The factor 0.5 turns halves into whole dollars or units.
        std::vector<std::pair<double, double>> money, perRound, flatPerRound;
        double halves = 0, squares = 0;
        for (const Batch& b : batches) {
            const auto& f = b.from->seat[p];
            const auto& t = b.to->seat[p];
            const double batchRounds = static_cast<double>(b.to->rounds - b.from->rounds);
            money.emplace_back(0.5 * static_cast<double>(t.halvesWon - f.halvesWon),
                               static_cast<double>(t.wagered - f.wagered));
            perRound.emplace_back(0.5 * static_cast<double>(t.halvesWon - f.halvesWon),
                                  batchRounds);
            flatPerRound.emplace_back(0.5 * static_cast<double>(t.flatHalves - f.flatHalves),
                                      batchRounds);
            halves += static_cast<double>(t.halvesWon - f.halvesWon);
            squares += t.squaredHalves - f.squaredHalves;
        }
        const double wagered = static_cast<double>(st.totalWagered);
        const double value = wagered != 0 ? 0.5 * static_cast<double>(st.halvesWon) / wagered : 0;
        Line(out).label("Value").real(value).real(ratioError(money));

        const double r = static_cast<double>(std::max<int64_t>(rounds, 1));
        const double mean = halves / r;
        // Still in half dollars, hence the 0.5 on the next line: rounds of +2 and -2 give a mean
        // of 0, a variance of 4 and a deviation of 1 dollar. The clamp keeps rounding from handing
        // sqrt a negative number.
        const double variance = std::max(0.0, squares / r - mean * mean);
        Line(out).label("Round").real(0.5 * mean).real(0.5 * std::sqrt(variance));

        for (int range = 0; range < kCountRanges; ++range) {
            std::vector<std::pair<double, double>> byRange;
            for (const Batch& b : batches)
                byRange.emplace_back(static_cast<double>(b.to->seat[p].rangeWon[range] -
                                                         b.from->seat[p].rangeWon[range]),
                                     static_cast<double>(b.to->seat[p].rangeWagered[range] -
                                                         b.from->seat[p].rangeWagered[range]));
            // A range with money wagered in fewer than two batches gets -1 here.
            Line(out).label("Range").whole(range).real(ratioError(byRange));
        }

        Line(out).label("Bankroll").whole(static_cast<int64_t>(sampled.size()));
        int64_t atRounds = 0;
        double cash = e.bankroll[p];
        size_t next = 0;
        // Every batch up to the last sample adds to the rounds and the cash, but only sampled ones
        // are written. The parts are laid end to end, so the curve runs on from one worker to the
        // next.
        for (size_t i = 0; i < batches.size() && next < sampled.size(); ++i) {
            const auto& f = batches[i].from->seat[p];
            const auto& t = batches[i].to->seat[p];
            atRounds += batches[i].to->rounds - batches[i].from->rounds;
            cash += 0.5 * static_cast<double>(t.halvesWon - f.halvesWon);
            if (i == sampled[next]) {
                Line(out).whole(atRounds).real(cash);
                ++next;
            }
        }

        // The risk figures' inputs.
        Line(out).label("Round error").real(ratioError(perRound));
        const double flatMean = 0.5 * static_cast<double>(st.flatHalves) / r;
        // 0.25 is 0.5 squared, as the squares are in half units.
        const double flatVariance =
            std::max(0.0, 0.25 * static_cast<double>(st.flatSquares) / r - flatMean * flatMean);
        Line(out)
            .label("Flat")
            .real(flatMean)
            .real(ratioError(flatPerRound))
            .real(std::sqrt(flatVariance));
        Line(out)
            .label("Trips")
            .whole(e.tripRounds)
            .whole(e.tripsPlayed)
            .whole(st.tripsBroke)
            .real(e.bankroll[p]);
        Line(out).label("Counts").whole(kRiskCounts);
        // One line per running count. The first and last also hold every count beyond them, since
        // riskCountIndex() clamps to the ends.
        for (int c = 0; c < kRiskCounts; ++c)
            Line(out)
                .whole(kRiskCountLow + c)
                .whole(st.countRounds[c])
                .real(0.5 * static_cast<double>(st.countHalves[c]))
                .real(0.25 * static_cast<double>(st.countSquares[c]));
    }
    return out;
}

bool writeSimDetail(const std::filesystem::path& folder, const std::string& text) {
    return writeResultFile(folder / "simdetail.sim", text);
}

}  // namespace korvosim
