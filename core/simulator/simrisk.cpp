/*
 * Turns a simulated seat's mean, standard deviation and per-count sums into risk figures, a fitted
 * bet ramp and the lines of text that show them. seatRisk drives the work: it applies the ruin and
 * trip formulas, takes a bet for each count from kellyFit, squeezes those bets into ramp rows with
 * fitRamp, and prices both ramps over the same counts with rampFigures and rampScoreGain. A figure
 * that cannot be given carries a reason instead of a value, and the text functions print a dash
 * for it. seatRiskRows lays out a finished SeatRisk, and seatRiskLines flattens those rows to
 * strings.
 */
#include "core/simulator/simrisk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace korvo {

namespace {

constexpr double kScoreBankroll = 10000;  // SCORE: $10,000 at 13.5% (ln R = -2)

const SimRiskInputs::Count& countAt(const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                                    int c) {
    return counts[static_cast<size_t>(c)];
}

// log(Phi(z)) without underflow far in the lower tail.
double logNormalCdf(double z) {
    // At -30 the probability is about 5e-198, still an ordinary double. Near -38 it would sink to
    // 0 and its logarithm to minus infinity, so the series below takes over well before that.
    if (z > -30) return std::log(normalCdf(z));
    // Mills ratio: Phi(z) ~ phi(z) / -z (1 - 1/z^2 + 3/z^4).
    const double z2 = z * z;
    // The sum of the logarithms of the factors above. z is at most -30 here, so log(-z) is defined
    // and the correction is tiny (about -0.0011 at -30), which log1p keeps exact.
    return -0.5 * z2 - std::log(-z) - 0.5 * std::log(2 * M_PI) +
           std::log1p(-1 / z2 + 3 / (z2 * z2));
}

std::string groupedWhole(unsigned long long v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gets
        // one before index 1 (6 left) and one before index 4 (3 left).
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    // to_chars takes no notice of the locale, so the decimal sign is a point on every system.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

}  // namespace

// Finite values outside a range move to its nearer end. The two doubles are tested for NaN and
// infinity first, because std::clamp would pass a NaN through: its comparisons are all false.
// Those fall back to the defaults of RiskSettings.
RiskSettings clampedRiskSettings(RiskSettings s) {
    s.roundsPerHour = std::clamp(s.roundsPerHour, kMinRoundsPerHour, kMaxRoundsPerHour);
    s.tripHours = std::isfinite(s.tripHours) ? std::clamp(s.tripHours, kMinTripHours, kMaxTripHours)
                                             : RiskSettings{}.tripHours;
    s.targetRisk = std::isfinite(s.targetRisk)
                       ? std::clamp(s.targetRisk, kMinTargetRisk, kMaxTargetRisk)
                       : RiskSettings{}.targetRisk;
    return s;
}

int64_t tripRoundsFor(const RiskSettings& s) {
    const RiskSettings c = clampedRiskSettings(s);
    // 10 hours at 100 rounds an hour are 1,000 rounds. A very short trip, such as 0.1 hours at 1
    // round an hour, would round to 0 and is raised to 1.
    return std::max<int64_t>(1, std::llround(c.tripHours * c.roundsPerHour));
}

double normalCdf(double z) {
    // erfc keeps its precision in the lower tail, where subtracting a value near 1 from 1 would
    // lose the digits.
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// The chance of ever losing the bankroll when play never stops. With mu 1, sigma 40 and a bankroll
// of 1,600 the exponent is -2 x 1,600 / 1,600 = -2, a risk of 13.5%. The order of the tests
// matters: a game with no gain is ruin even when sigma is 0, while a gain without variance never
// falls.
double riskOfRuin(double mu, double sigma, double bankroll) {
    if (mu <= 0) return 1;
    if (bankroll <= 0) return 1;
    if (sigma <= 0) return 0;
    return std::exp(-2 * mu * bankroll / (sigma * sigma));
}

// riskOfRuin solved for the bankroll: mu 1, sigma 40 and risk 0.135 give about 1,602. It needs mu
// above 0 and a risk between 0 and 1, and checks neither; seatRisk tests mu before calling.
double bankrollForRisk(double mu, double sigma, double risk) {
    return -sigma * sigma * std::log(risk) / (2 * mu);
}

// The chance of touching zero at some point within the given rounds, not just of ending there.
// `first` is the chance of finishing at or below zero, `second` that of touching it and
// recovering. With mu 0 the two are equal: sigma 50 over 400 rounds is a spread of 1,000, so a
// bankroll of 1,000 gives twice Phi(-1), about 31.7%.
double tripRisk(double mu, double sigma, double bankroll, double rounds) {
    if (bankroll <= 0) return 1;
    if (rounds <= 0) return 0;
    // Without variance the bankroll moves in a straight line, so it is lost exactly when the
    // expected loss reaches it. This also keeps the divisions by spread and sigma below from
    // dividing by 0.
    if (sigma <= 0) return mu * rounds <= -bankroll ? 1 : 0;
    const double spread = sigma * std::sqrt(rounds);
    const double first = normalCdf((-bankroll - mu * rounds) / spread);
    // exp(a) Phi(z) in logs: a is large when the drift is against the player.
    const double a = -2 * mu * bankroll / (sigma * sigma);
    const double z = (-bankroll + mu * rounds) / spread;
    const double second = std::exp(a + logNormalCdf(z));
    // A second term that is not finite counts as 1, so the clamp gives certain ruin rather than a
    // NaN.
    const double p = first + (std::isfinite(second) ? second : 1);
    return std::clamp(p, 0.0, 1.0);
}

double tripRiskRoundByRound(double mu, double sigma, double bankroll, double rounds,
                            double stepSd) {
    // Tested before the shift is added, since the shift would otherwise give an empty bankroll
    // something to lose.
    if (bankroll <= 0) return 1;
    // The continuous formula also counts dips inside a round that are made good before it ends.
    // Setting the floor lower by a share of a round's standard deviation takes them out, so the
    // result is no higher than tripRisk's. A step that is not finite or not positive leaves the
    // bankroll as it is.
    const double shift = std::isfinite(stepSd) && stepSd > 0 ? kStepFloorShift * stepSd : 0;
    return tripRisk(mu, sigma, bankroll + shift, rounds);
}

// The first row whose limit reaches the count wins, so limits must rise from row to row. With
// limits 0, 2, 99 and units 1, 2, 4, a count of 1 passes over the first row and bets 2 units. The
// last row's limit is not tested: it takes whatever is left.
int BetRamp::unitsAt(int count) const {
    for (int i = 0; i < kRampRows - 1; ++i)
        if (limit[static_cast<size_t>(i)] >= count) return units[static_cast<size_t>(i)];
    return units[kRampRows - 1];
}

std::optional<CountBets> kellyBets(const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                                   int minUnits, int maxUnits) {
    const std::optional<KellyFit> fit = kellyFit(counts, minUnits, maxUnits);
    if (!fit) return std::nullopt;
    return fit->bets;
}

// Kelly betting makes each bet proportional to advantage over variance. The ratios are first made
// to rise with the count, then a single scale turns them into whole units. Gives nullopt when no
// count has both enough rounds and some variance.
std::optional<KellyFit> kellyFit(const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                                 int minUnits, int maxUnits) {
    // The upper bound is settled first, because std::clamp needs its low end not to exceed its
    // high end.
    maxUnits = std::max(1, maxUnits);
    minUnits = std::clamp(minUnits, 1, maxUnits);
    // Advantage over variance where a count has rounds enough.
    struct Block {
        double ratio, weight;
        int first, last;  // counts (indexes) pooled in it
    };
    std::vector<Block> blocks;
    for (int c = 0; c < kRiskCounts; ++c) {
        const auto& k = countAt(counts, c);
        if (k.rounds < kMinCountRounds) continue;
        const double n = static_cast<double>(k.rounds);
        const double mean = k.units / n;
        // The mean of the squares less the square of the mean: 100,000 rounds with 2,000 units won
        // and squares of 130,000 give 1.3 - 0.02 x 0.02 = 1.2996, and a ratio of about 0.0154.
        const double variance = k.squares / n - mean * mean;
        // Written as a negation so that a NaN is skipped as well as a zero, which could not be
        // divided by.
        if (!(variance > 0)) continue;
        blocks.push_back({mean / variance, n, c, c});
        // Pool neighbours that fall (pool adjacent violators).
        while (blocks.size() > 1 && blocks[blocks.size() - 2].ratio > blocks.back().ratio) {
            Block b = blocks.back();
            blocks.pop_back();
            Block& a = blocks.back();
            // The mean weighted by rounds: 0.02 over 300 rounds followed by 0.01 over 100 becomes
            // 0.0175 over 400. The pooled value can drop below the block before it, which is why
            // this is a loop and not a single test.
            a.ratio = (a.ratio * a.weight + b.ratio * b.weight) / (a.weight + b.weight);
            a.weight += b.weight;
            a.last = b.last;
        }
    }
    if (blocks.empty()) return std::nullopt;
    std::array<double, kRiskCounts> ratio{};
    // Each count takes its block's value; counts between or beyond blocks
    // the nearest block below (or the first block, below all of them).
    size_t b = 0;
    for (int c = 0; c < kRiskCounts; ++c) {
        while (b + 1 < blocks.size() && blocks[b + 1].first <= c) ++b;
        ratio[static_cast<size_t>(c)] = blocks[b].ratio;
    }
    // Pooling leaves the ratios in rising order, so the last block holds the largest.
    const double top = blocks.back().ratio;
    const auto betsFor = [&](double scale) {
        CountBets bets{};
        for (int c = 0; c < kRiskCounts; ++c) {
            const double r = ratio[static_cast<size_t>(c)];
            // A count without an advantage bets 1 unit, not minUnits. The test on `top` covers the
            // case where no count has an advantage.
            if (!(r > 0) || !(top > 0)) {
                bets[static_cast<size_t>(c)] = 1;
                continue;
            }
            const long units = std::lround(scale * r);
            bets[static_cast<size_t>(c)] =
                static_cast<int>(std::clamp<long>(units, minUnits, maxUnits));
        }
        return bets;
    };
    // The largest bet is maxUnits from scale maxUnits / top on. A count far
    // out (the open end above all) can have an advantage so large that this
    // scale leaves every usual count at the smallest bet; so the scale is
    // the one, from there up, whose bets promise the highest SCORE
    // (mu^2 / sigma^2) by these same results.
    const auto score = [&](const CountBets& bets) {
        // Bets scale the sums already gathered: b times the units won, b squared times the
        // squares. Counts with too few rounds for a ratio of their own are included, since they
        // are bet on too. A losing set of bets scores 0.
        double n = 0, won = 0, squares = 0;
        for (int c = 0; c < kRiskCounts; ++c) {
            const auto& k = countAt(counts, c);
            const double b = bets[static_cast<size_t>(c)];
            n += static_cast<double>(k.rounds);
            won += b * k.units;
            squares += b * b * k.squares;
        }
        const double mu = won / n, variance = squares / n - mu * mu;
        return mu > 0 && variance > 0 ? mu * mu / variance : 0.0;
    };
    // No count has an advantage, so betsFor gives 1 unit throughout and the scale is reported as
    // 0.
    if (!(top > 0)) return KellyFit{betsFor(0), 0};
    double least = top;  // the smallest positive ratio
    for (const Block& k : blocks)
        if (k.ratio > 0) least = std::min(least, k.ratio);
    double bestScale = maxUnits / top;
    CountBets best = betsFor(bestScale);
    double bestScore = score(best);
    // At maxUnits / least even the weakest positive ratio reaches maxUnits, so a larger scale
    // changes nothing. With maxUnits 8 and ratios from 0.01 to 0.04 the search runs from 200 to
    // 800.
    const double from = maxUnits / top, to = std::max(from, maxUnits / least);
    for (int i = 1; i <= 400 && to > from; ++i) {
        // The steps are equal in proportion, not in size, so small scales are searched as finely
        // as large ones; i = 400 lands on `to`.
        const double scale = from * std::pow(to / from, i / 400.0);
        const CountBets bets = betsFor(scale);
        const double s = score(bets);
        // Many scales round to the same bets. The tiny margin keeps rounding noise from counting
        // as a gain, so the lowest of equally good scales is kept.
        if (s > bestScore * (1 + 1e-12)) {
            bestScore = s;
            best = bets;
            bestScale = scale;
        }
    }
    return KellyFit{best, bestScale};
}

// Squeezes a bet per count into the ramp's fixed number of rows. Runs of equal bets become rows,
// then the cheapest neighbours are merged until the rows fit.
BetRamp fitRamp(const CountBets& bets,
                const std::array<SimRiskInputs::Count, kRiskCounts>& counts) {
    struct Row {
        int last;  // index of its last count
        int units;
        double rounds;
    };
    std::vector<Row> rows;
    for (int c = 0; c < kRiskCounts; ++c) {
        const int u = bets[static_cast<size_t>(c)];
        const double n = static_cast<double>(countAt(counts, c).rounds);
        if (!rows.empty() && rows.back().units == u) {
            rows.back().last = c;
            rows.back().rounds += n;
        } else {
            rows.push_back({c, u, n});
        }
    }
    while (rows.size() > static_cast<size_t>(kRampRows)) {
        size_t best = 0;
        double cost = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            // The cost of a merge is the rounds whose bet changes times the size of the change:
            // 1,000 rounds at 2 units beside 200 rounds at 5 cost 200 x 3 = 600. The row with more
            // rounds keeps its bet, here 2 units.
            const double moved = std::min(rows[i].rounds, rows[i + 1].rounds) *
                                 std::abs(rows[i].units - rows[i + 1].units);
            if (moved < cost) {
                cost = moved;
                best = i;
            }
        }
        Row& a = rows[best];
        const Row& b = rows[best + 1];
        // The units must be chosen before the rounds are added, and everything needed from b read
        // before the erase, which invalidates that reference.
        a.units = a.rounds >= b.rounds ? a.units : b.units;
        a.rounds += b.rounds;
        a.last = b.last;
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        // A merge may leave equal neighbours: join them.
        for (size_t i = 0; i + 1 < rows.size();) {
            // Units 1, 2, 1 can turn into 1, 1 once the 2 is absorbed, and left apart they would
            // use up two rows of the ramp. i stays put after a join, so a third equal row is
            // caught too.
            if (rows[i].units == rows[i + 1].units) {
                rows[i].last = rows[i + 1].last;
                rows[i].rounds += rows[i + 1].rounds;
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            } else {
                ++i;
            }
        }
    }
    BetRamp ramp;
    for (int i = 0; i < kRampRows; ++i) {
        // When there are fewer rows than the ramp holds, the last one is repeated with the open
        // limit 99; unitsAt and rampText both stop before such repeats matter.
        const size_t r = std::min(static_cast<size_t>(i), rows.size() - 1);
        const bool open = r + 1 == rows.size();  // the last row covers every higher count
        ramp.limit[static_cast<size_t>(i)] = open ? 99 : rows[r].last + kRiskCountLow;
        ramp.units[static_cast<size_t>(i)] = rows[r].units;
    }
    return ramp;
}

namespace {

// A ramp's sums over the per-count results: rounds, units won and squares,
// each round's bet in units.
// The variance of the results of the rounds at one count (their sum of
// squares about their mean).
double countSpread(const SimRiskInputs::Count& k) {
    const double n = static_cast<double>(k.rounds);
    // Rounding can bring the difference slightly below 0, and callers take a square root of sums
    // of it.
    return n > 0 ? std::max(0.0, k.squares - k.units * k.units / n) : 0.0;
}

// A ramp's sums over the per-count results, each round's bet in units of
// `unit`: rounds, won, squares, and the variance of the sum won (count by
// count, each count's mean being an estimate).
struct RampSums {
    double rounds = 0, won = 0, squares = 0, spread = 0;
    // Both means divide by rounds, so callers check that it is above 0 first.
    double mu() const { return won / rounds; }
    double variance() const { return squares / rounds - mu() * mu(); }
};
RampSums rampSums(const BetRamp& ramp, const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                  double unit = 1) {
    RampSums s;
    for (int c = 0; c < kRiskCounts; ++c) {
        const auto& k = countAt(counts, c);
        // The array index starts at 0, so kRiskCountLow is added to get the running count that the
        // ramp's limits refer to.
        const double b = ramp.unitsAt(c + kRiskCountLow) * unit;
        s.rounds += static_cast<double>(k.rounds);
        s.won += b * k.units;
        s.squares += b * b * k.squares;
        s.spread += b * b * countSpread(k);
    }
    return s;
}

}  // namespace

RampFigures rampFigures(const BetRamp& ramp,
                        const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                        double unitDollars) {
    RampFigures f;
    const RampSums s = rampSums(ramp, counts, unitDollars);
    if (s.rounds <= 0) {
        f.mu = f.sigma = f.n0 = f.score = Figure::none("no rounds were played");
        return f;
    }
    const double mu = s.mu();
    const double sigma = std::sqrt(std::max(0.0, s.variance()));
    // `spread` is the variance of the total won, so its root over the rounds is the standard error
    // of the mean per round.
    f.mu = Figure::withError(mu, std::sqrt(s.spread) / s.rounds);
    f.sigma = Figure::of(sigma);
    // N0 is the number of rounds after which the expected win equals one standard deviation: mu 1
    // and sigma 40 give 1,600.
    f.n0 = mu > 0 ? Figure::of(sigma * sigma / (mu * mu))
                  : Figure::none("the game does not win in the long run");
    if (mu > 0 && sigma > 0)
        f.score = Figure::of(1e6 * mu * mu / (sigma * sigma));
    else
        f.score = Figure::none("the ramp does not win");
    return f;
}

Figure rampScoreGain(const BetRamp& a, const BetRamp& b,
                     const std::array<SimRiskInputs::Count, kRiskCounts>& counts) {
    const RampSums sa = rampSums(a, counts), sb = rampSums(b, counts);
    // Both sums run over the same counts, so their rounds are equal and one test covers the
    // divisions for both ramps.
    if (sa.rounds <= 0) return Figure::none("no rounds were played");
    // SCORE = 1e6 mu^2 / v, v = Q/N - mu^2. Its change with the sum won at
    // count c is 1e6 x 2 mu b_c (v + mu^2) / (N v^2), 0 for a ramp that
    // does not win; that sum varies by the count's spread.
    const auto score = [](const RampSums& s) {
        return s.mu() > 0 && s.variance() > 0 ? 1e6 * s.mu() * s.mu() / s.variance() : 0.0;
    };
    const auto slope = [](const RampSums& s) {
        const double mu = s.mu(), v = s.variance();
        return mu > 0 && v > 0 ? 1e6 * 2 * mu * (v + mu * mu) / (s.rounds * v * v) : 0.0;
    };
    const double ga = slope(sa), gb = slope(sb);
    double spread = 0;
    for (int c = 0; c < kRiskCounts; ++c) {
        // The two ramps are judged on the same rounds, so their effects are subtracted before
        // squaring. Noise they share cancels: identical ramps give a gain of 0 with an error of 0,
        // where adding two separate errors would not.
        const double d = ga * a.unitsAt(c + kRiskCountLow) - gb * b.unitsAt(c + kRiskCountLow);
        spread += d * d * countSpread(countAt(counts, c));
    }
    return Figure::withError(score(sa) - score(sb), std::sqrt(spread));
}

// The typical size of a round's swing for tripRiskRoundByRound, with each count weighted by the
// variance it adds. 100 rounds at a deviation of 10 and 100 at 30 give 2,800,000 / 100,000 = 28,
// not the plain average of 20, since the large bets do most of the moving.
double roundStepSd(const SimSeatDetail& d, const SeatRamp& seat) {
    if (!d.risk) return d.sdPerRound;
    double s2 = 0, s3 = 0;
    for (int c = 0; c < kRiskCounts; ++c) {
        const auto& k = countAt(d.risk->counts, c);
        if (k.rounds <= 0) continue;
        const double n = static_cast<double>(k.rounds);
        const double mean = k.units / n;
        const double sd = double(seat.unitDollars) * seat.ramp.unitsAt(c + kRiskCountLow) *
                          std::sqrt(std::max(0.0, k.squares / n - mean * mean));
        s2 += n * sd * sd;
        s3 += n * sd * sd * sd;
    }
    const double step = s3 / s2;
    // If no count has any variance, s2 is 0 and the quotient is a NaN; the run's overall deviation
    // is used instead.
    return s2 > 0 && std::isfinite(step) ? step : d.sdPerRound;
}

// Fills the figures group by group. Those built on the run's mean and deviation need hands played;
// simulated trips, the flat-bet baseline and the ramps also need the optional risk data. The
// settings are clamped first, and the clamped values are the ones stored and shown.
SeatRisk seatRisk(const SimSeatDetail& d, const SeatRamp& seat, const RiskSettings& settings) {
    const RiskSettings s = clampedRiskSettings(settings);
    SeatRisk r;
    r.seat = d.seat;
    r.unitDollars = seat.unitDollars;
    r.bankroll = seat.bankroll;
    r.ramp = seat.ramp;
    r.targetRisk = s.targetRisk;
    r.roundsPerHour = s.roundsPerHour;
    r.tripHours = s.tripHours;
    const SimRiskInputs* in = d.risk ? &*d.risk : nullptr;
    const char* noInputs = "the run's detail file holds no risk figures";

    int64_t rounds = 0;
    if (in)
        for (const auto& c : in->counts) rounds += c.rounds;
    const bool played = d.handsPlayed > 0;
    const std::string noHands = "no hands were played";

    r.value = played ? Figure::withError(d.value, d.valueError) : Figure::none(noHands);
    const double mu = d.meanPerRound, sigma = d.sdPerRound;
    r.winPerRound =
        played ? Figure::withError(mu, in ? in->meanError : std::nullopt) : Figure::none(noHands);
    r.sdPerRound = played ? Figure::of(sigma) : Figure::none(noHands);
    // Over an hour the mean grows with the number of rounds but the deviation with its square
    // root: mu 1 and sigma 40 at 100 rounds an hour give $100 and $400.
    r.winPerHour = played ? Figure::of(mu * s.roundsPerHour) : Figure::none(noHands);
    r.sdPerHour =
        played ? Figure::of(sigma * std::sqrt(double(s.roundsPerHour))) : Figure::none(noHands);
    const std::string loses = "the game does not win in the long run";
    if (!played) {
        r.n0 = r.di = r.score = Figure::none(noHands);
    } else {
        // As the error figures say: a game that does not win has no N0.
        r.n0 = mu > 0 ? Figure::of(sigma * sigma / (mu * mu)) : Figure::none(loses);
        // DI is given for a losing game too, where it is negative. For a winning one SCORE is its
        // square: 1000 / 40 = 25, and 25 x 25 = 625.
        r.di = sigma > 0 ? Figure::of(1000 * mu / sigma) : Figure::none("the results never vary");
        r.score =
            mu > 0 && sigma > 0 ? Figure::of(1e6 * mu * mu / (sigma * sigma)) : Figure::none(loses);
    }

    // Ruin and bankrolls.
    if (!played) {
        r.riskOfRuin = r.bankroll5 = r.bankroll13_5 = r.bankrollTarget = r.tripRisk =
            r.tripRiskContinuous = Figure::none(noHands);
    } else {
        // Certain ruin carries both a value and a reason: code can use the 1.0, while line()
        // prints the words in place of a percentage.
        if (seat.bankroll <= 0)
            r.riskOfRuin = Figure::none("the seat has no bankroll");
        else if (mu <= 0)
            r.riskOfRuin = Figure{1.0, std::nullopt, "certain: " + loses};
        else
            r.riskOfRuin = Figure::of(riskOfRuin(mu, sigma, seat.bankroll));
        // Keeps bankrollForRisk within its terms: with mu at or below 0 its formula would divide
        // by 0 or give a negative bankroll.
        const auto bankrollFor = [&](double risk) {
            if (mu <= 0) return Figure::none("no bankroll is enough: " + loses);
            if (sigma <= 0) return Figure::none("the results never vary");
            return Figure::of(bankrollForRisk(mu, sigma, risk));
        };
        r.bankroll5 = bankrollFor(0.05);
        r.bankroll13_5 = bankrollFor(0.135);
        r.bankrollTarget = bankrollFor(s.targetRisk);
        if (seat.bankroll <= 0) {
            r.tripRisk = r.tripRiskContinuous = Figure::none("the seat has no bankroll");
        } else {
            const double tripRounds = static_cast<double>(tripRoundsFor(s));
            // The round-by-round figure is the main one; the continuous one is kept beside it for
            // the note in seatRiskRows.
            r.tripStepSd = roundStepSd(d, seat);
            r.tripRisk = Figure::of(
                tripRiskRoundByRound(mu, sigma, seat.bankroll, tripRounds, r.tripStepSd));
            r.tripRiskContinuous = Figure::of(tripRisk(mu, sigma, seat.bankroll, tripRounds));
        }
    }

    // Simulated trips.
    if (!in) {
        r.ruinSimulated = Figure::none(noInputs);
    } else {
        r.trips = in->trips;
        r.tripRounds = in->tripRounds;
        r.tripsBroke = in->tripsBroke;
        if (in->trips < kMinTrips) {
            r.ruinSimulated = Figure::none(
                "the run is too short: " +
                groupedWhole(static_cast<unsigned long long>(in->trips)) + " trips of " +
                groupedWhole(static_cast<unsigned long long>(in->tripRounds)) +
                " rounds, at least 100 needed");
        } else {
            const double n = static_cast<double>(in->trips);
            const double p = static_cast<double>(in->tripsBroke) / n;
            // The standard error of a proportion: 20 of 400 trips broke is 5%, with an error of
            // sqrt(0.05 x 0.95 / 400), about 1.1%.
            r.ruinSimulated = Figure::withError(p, std::sqrt(p * (1 - p) / n));
        }
    }

    // The flat-bet baseline.
    if (!in)
        r.flatEdge = Figure::none(noInputs);
    else if (rounds == 0)
        r.flatEdge = Figure::none(noHands);
    else
        r.flatEdge = Figure::withError(in->flatMean, in->flatError);

    // The ramps.
    if (!in || rounds == 0) {
        // Both ramps get the same reason before the early return, so the text functions find a
        // complete SeatRisk.
        r.bestRampReason = in ? noHands : noInputs;
        r.rampExpected.mu = r.rampExpected.sigma = r.rampExpected.n0 = r.rampExpected.score =
            Figure::none(r.bestRampReason);
        r.bestExpected = r.rampExpected;
        return r;
    }
    r.rampExpected = rampFigures(seat.ramp, in->counts, seat.unitDollars);
    // The best ramp is held to the seat's own spread of bets, so the comparison is between ramps
    // of the same range. A row of 0 units counts as 1 for the lower bound.
    int lo = std::numeric_limits<int>::max(), hi = 1;
    for (int i = 0; i < kRampRows; ++i) {
        lo = std::min(lo, seat.ramp.units[static_cast<size_t>(i)]);
        hi = std::max(hi, seat.ramp.units[static_cast<size_t>(i)]);
    }
    if (const std::optional<KellyFit> fit = kellyFit(in->counts, std::max(1, lo), hi)) {
        r.bestBets = fit->bets;
        r.bestScale = fit->scale;
    }
    if (!r.bestBets) {
        r.bestRampReason = "too few rounds at every running count (at least " +
                           groupedWhole(kMinCountRounds) + " at one are needed)";
        r.bestExpected.mu = r.bestExpected.sigma = r.bestExpected.n0 = r.bestExpected.score =
            Figure::none(r.bestRampReason);
    } else {
        r.bestRamp = fitRamp(*r.bestBets, in->counts);
        r.bestExpected = rampFigures(*r.bestRamp, in->counts, seat.unitDollars);
        r.bestGain = rampScoreGain(*r.bestRamp, seat.ramp, in->counts);
        // The best ramp was fitted to the very rounds that judge it, so a gain above 0 is not
        // enough: it must exceed its own error by the factor kRampGainSureErrors.
        r.bestRampSure = r.bestGain.value && r.bestGain.error &&
                         *r.bestGain.value > kRampGainSureErrors * *r.bestGain.error;
    }
    return r;
}

std::string dollarsText(double v, int decimals) {
    if (!std::isfinite(v)) return "\xE2\x80\x94";
    const double scale = std::pow(10.0, decimals);
    // Rounding comes before the split into dollars and cents so that a carry reaches the dollars:
    // 1.999 becomes 200 cents and prints as "$2.00".
    const double rounded = std::round(std::abs(v) * scale);
    // The sign is dropped when the amount rounds to nothing, so -0.004 prints as "$0.00" and not
    // "-$0.00".
    const bool negative = v < 0 && rounded != 0;
    const auto whole = static_cast<unsigned long long>(std::floor(rounded / scale));
    std::string out = negative ? "-$" : "$";
    out += groupedWhole(whole);
    if (decimals > 0) {
        const auto frac = static_cast<unsigned long long>(rounded - double(whole) * scale);
        // Leading zeros are lost in the number, so 5 cents must be padded back to "05".
        std::string f = std::to_string(frac);
        while (static_cast<int>(f.size()) < decimals) f.insert(0, "0");
        out += "." + f;
    }
    return out;
}

std::string percentText(double fraction, int decimals) {
    if (!std::isfinite(fraction)) return "\xE2\x80\x94";
    std::string t = fixed(fraction * 100, decimals);
    // Removes the minus from a result such as "-0.00". It must run before the "%" is added, as
    // that sign would make the text look like more than zeros.
    if (t.find_first_not_of("-0.") == std::string::npos && t[0] == '-') t.erase(0, 1);
    return t + "%";
}

std::string figureText(const Figure& f, std::string (*format)(double)) {
    if (!f.value) return "\xE2\x80\x94";
    return format(*f.value);
}

namespace {

// line and figureText take a plain pointer to a function of one double, so the number of decimals
// has to be fixed in small functions like these.
std::string dollars2(double v) {
    return dollarsText(v, 2);
}
std::string dollars0(double v) {
    return dollarsText(v, 0);
}
std::string percent2(double v) {
    return percentText(v, 2);
}
std::string plain2(double v) {
    return fixed(v, 2);
}
std::string whole(double v) {
    // Negative or huge values could not be converted to an unsigned integer, so they are printed
    // without grouping.
    return v >= 0 && v < 1e18 ? groupedWhole(static_cast<unsigned long long>(std::llround(v)))
                              : fixed(v, 0);
}

// "label value ± error" or "label — (reason)".
RiskLine line(const std::string& label, const Figure& f, std::string (*format)(double),
              const std::string& after = "") {
    // A missing value is tested first because its reason belongs in the separate field. A value
    // with a reason is shown by its words alone, without error or `after`.
    if (!f.value) return {label + " \xE2\x80\x94", f.reason, {}};
    if (!f.reason.empty()) return {label + " " + f.reason, {}, {}};  // a value said in words
    std::string s = label + " " + format(*f.value);
    if (f.error) s += " \xC2\xB1 " + format(*f.error);
    return {s + after, {}, {}};
}

}  // namespace

// Limits 0, 2, 99 with units 1, 2, 4 print as "0:1 +2:2 above:4", and a ramp whose first row is
// open as "any:" and its units. Rows whose limit does not rise are left out, since unitsAt would
// have stopped at an earlier row.
std::string rampText(const BetRamp& ramp) {
    std::string out;
    int shown = 0;
    for (int i = 0; i < kRampRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Rows after one that already covers every count are never used.
        if (i > 0 && ramp.limit[k] <= ramp.limit[k - 1]) continue;
        if (shown > 0 && ramp.limit[k - 1] >= 99) break;
        if (!out.empty()) out += ' ';
        const bool last = i == kRampRows - 1 || ramp.limit[k] >= 99;
        if (last && shown > 0)
            out += "above:";
        else if (last)
            out += "any:";
        else
            out += (ramp.limit[k] > 0 ? "+" : "") + std::to_string(ramp.limit[k]) + ":";
        out += std::to_string(ramp.units[k]);
        ++shown;
        if (last) break;
    }
    return out;
}

std::vector<RiskLine> seatRiskRows(const SeatRisk& r) {
    std::vector<RiskLine> out;
    // Guards the division in `units` when the seat has no unit size.
    const double unit = r.unitDollars > 0 ? r.unitDollars : 1;
    const auto units = [&](const Figure& f) {
        return f.value ? " (" + fixed(*f.value / unit, 3) + " units)" : std::string();
    };
    out.push_back(line("Win per round", r.winPerRound, dollars2, units(r.winPerRound)));
    out.push_back(line("SD per round", r.sdPerRound, dollars2, units(r.sdPerRound)));
    RiskLine hour = line("Win per hour", r.winPerHour, dollars2);
    hour.text += " at " + std::to_string(r.roundsPerHour) + " rounds an hour";
    out.push_back(hour);
    out.push_back(line("SD per hour", r.sdPerHour, dollars2));
    out.push_back(line("N0", r.n0, whole, " rounds"));
    out.push_back(line("DI", r.di, plain2));
    out.push_back(line("SCORE", r.score, plain2));
    out.push_back(line("Risk of ruin of " + dollarsText(r.bankroll, 0), r.riskOfRuin, percent2));
    out.push_back(line("Bankroll for 5% risk", r.bankroll5, dollars0));
    out.push_back(line("Bankroll for 13.5% risk", r.bankroll13_5, dollars0));
    out.push_back(
        line("Bankroll for " + percentText(r.targetRisk, 1) + " risk", r.bankrollTarget, dollars0));
    RiskLine trip =
        line("Risk within " + fixed(r.tripHours, r.tripHours == std::floor(r.tripHours) ? 0 : 1) +
                 " hours",
             r.tripRisk, percent2);
    if (r.tripRisk.value && r.tripRiskContinuous.value)
        trip.note = percent2(*r.tripRiskContinuous.value) +
                    " by the plain formula, which watches the bankroll without pause";
    out.push_back(trip);
    RiskLine sim = line("Ruin simulated", r.ruinSimulated, percent2);
    // The trip counts follow a real percentage; for a run that is too short the reason already
    // names them.
    if (r.ruinSimulated.value)
        sim.text += " (" + groupedWhole(static_cast<unsigned long long>(r.tripsBroke)) + " of " +
                    groupedWhole(static_cast<unsigned long long>(r.trips)) + " trips of " +
                    groupedWhole(static_cast<unsigned long long>(r.tripRounds)) + " rounds)";
    out.push_back(sim);
    out.push_back(line("Flat-bet baseline", r.flatEdge, percent2,
                       r.flatEdge.value && r.flatEdge.reason.empty() ? " of a unit a round" : ""));
    const auto rampLine = [&](const std::string& label, const BetRamp& ramp, const RampFigures& f) {
        return RiskLine{label + " " + rampText(ramp) + "; expected win " +
                            figureText(f.mu, dollars2) + ", SD " + figureText(f.sigma, dollars2) +
                            ", N0 " + figureText(f.n0, whole) + ", SCORE " +
                            figureText(f.score, plain2),
                        {},
                        {}};
    };
    out.push_back(rampLine("Seat's ramp", r.ramp, r.rampExpected));
    if (r.bestRamp) {
        out.push_back(rampLine("Best ramp", *r.bestRamp, r.bestExpected));
        // How sure the run is of it: its gain over the seat's ramp against
        // the noise of the rounds it was fitted to.
        if (r.bestGain.value && r.bestGain.error) {
            const std::string gain = "SCORE " + plain2(*r.bestGain.value) + " \xC2\xB1 " +
                                     plain2(*r.bestGain.error) + " above the seat's ramp";
            out.push_back({r.bestRampSure ? "Best ramp: " + gain
                                          : "Best ramp: the run is too short to tell it from "
                                            "the seat's ramp (" +
                                                gain + "); run more hands",
                           {},
                           {}});
        }
    } else
        out.push_back({"Best ramp \xE2\x80\x94", r.bestRampReason, {}});
    return out;
}

std::vector<std::string> seatRiskLines(const SeatRisk& r) {
    std::vector<std::string> out;
    // A row has a reason when its value is missing and a note when it is present, so at most one
    // pair of brackets is added.
    for (const RiskLine& l : seatRiskRows(r))
        out.push_back(!l.reason.empty() ? l.text + " (" + l.reason + ")"
                      : !l.note.empty() ? l.text + " (" + l.note + ")"
                                        : l.text);
    return out;
}

}  // namespace korvo

namespace korvo {

// Commas, spaces and tabs are dropped wherever they stand, so "1,000" and "1 %" are read. A
// percent sign is accepted for the target risk alone.
ParsedRiskSetting parseRiskSetting(RiskSetting which, const std::string& text) {
    std::string t;
    for (const char c : text)
        if (c != ',' && c != ' ' && c != '\t') t += c;
    if (which == RiskSetting::TargetRisk && !t.empty() && t.back() == '%') t.pop_back();
    double v = 0;
    bool ok = !t.empty();
    if (ok) {
        // Locale-free: a point is the decimal point, commas group thousands.
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole text must be used up, so "10x" is refused even though it starts with a number.
        ok = ec == std::errc() && end == t.data() + t.size() && std::isfinite(v);
    }
    switch (which) {
        case RiskSetting::RoundsPerHour:
            if (ok && v == std::floor(v) && v >= kMinRoundsPerHour && v <= kMaxRoundsPerHour)
                return {v, {}};
            return {std::nullopt,
                    "Rounds per hour must be a whole number from 1 to 1,000 (for example 100)."};
        case RiskSetting::TripHours:
            if (ok && v >= kMinTripHours && v <= kMaxTripHours) return {v, {}};
            return {std::nullopt,
                    "Trip hours must be a number from 0.1 to 1,000 (for example 10)."};
        case RiskSetting::TargetRisk:
            // The typed percentage is returned as a fraction, "1%" as 0.01. Dividing by 100 may
            // land a hair outside a limit, so the ends get a small tolerance; seatRisk clamps the
            // setting again.
            if (ok && v / 100 >= kMinTargetRisk - 1e-12 && v / 100 <= kMaxTargetRisk + 1e-12)
                return {v / 100, {}};
            return {std::nullopt,
                    "The target risk must be a percentage from 0.1% to 50% (for example 1%)."};
    }
    return {std::nullopt, "Unknown setting."};
}

}  // namespace korvo
