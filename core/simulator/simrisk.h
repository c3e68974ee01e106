// What a count earns and risks, per seat, from a finished run: the win and
// SD per round and per hour, N0, DI and SCORE, risk of ruin and the
// bankroll for a risk, the risk within a trip (formula and simulated), the
// flat-bet baseline and the best bet ramp for the count. Every figure that
// cannot be had carries the reason instead of a number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/simulator/simdetail.h"

namespace korvo {

// The simulator window's preferences for the figures (kept by the window,
// never in bj.rul).
struct RiskSettings {
    int roundsPerHour = 100;   // 1..1,000
    double tripHours = 10;     // 0.1..1,000
    double targetRisk = 0.01;  // 0.001..0.5
};
inline constexpr int kMinRoundsPerHour = 1, kMaxRoundsPerHour = 1000;
inline constexpr double kMinTripHours = 0.1, kMaxTripHours = 1000;
inline constexpr double kMinTargetRisk = 0.001, kMaxTargetRisk = 0.5;
// The settings within their ranges.
RiskSettings clampedRiskSettings(RiskSettings s);
// Rounds of a trip at these settings (at least 1).
int64_t tripRoundsFor(const RiskSettings& s);

// Fewer simulated trips than this give no simulated ruin.
inline constexpr int64_t kMinTrips = 100;
// A running count with fewer rounds than this tells too little of its
// advantage: the best ramp takes it with its neighbours.
inline constexpr int64_t kMinCountRounds = 1000;

// A figure, or why there is none.
struct Figure {
    std::optional<double> value;
    std::optional<double> error;  // its standard error, where it has one
    std::string reason;           // when there is no value
    static Figure of(double v) { return Figure{v, std::nullopt, {}}; }
    static Figure withError(double v, std::optional<double> se) { return Figure{v, se, {}}; }
    static Figure none(std::string why) {
        return Figure{std::nullopt, std::nullopt, std::move(why)};
    }
    bool has() const { return value.has_value(); }
};

// ---- The formulas (money in any one currency, per round) ----------------

// exp(-2 mu B / sigma^2); 1 when mu <= 0 (ruin is certain in the long run).
double riskOfRuin(double mu, double sigma, double bankroll);
// -sigma^2 ln(R) / (2 mu); needs mu > 0, sigma > 0, 0 < R < 1.
double bankrollForRisk(double mu, double sigma, double risk);
// The chance that a normal walk of drift mu and SD sigma per round, started
// at `bankroll`, reaches 0 within `rounds` rounds (first passage of
// Brownian motion with drift):
//   P = Phi((-B - mu T) / (sigma sqrt T)) + exp(-2 mu B / sigma^2) Phi((-B + mu T) / (sigma sqrt
//   T))
double tripRisk(double mu, double sigma, double bankroll, double rounds);
// The same risk for a bankroll looked at once a round, as at the table: a
// player is broke only when a round ends short of the money, and the round
// that breaks them is a jump that may take them well past the floor. The
// corrected diffusion (for a walk watched step by step) gives it as the
// plain formula with the floor moved out by beta x the SD of a step,
// beta = -zeta(1/2) / sqrt(2 pi).
inline constexpr double kStepFloorShift = 0.5825971579390106;
double tripRiskRoundByRound(double mu, double sigma, double bankroll, double rounds, double stepSd);
// The standard normal distribution function.
double normalCdf(double z);

// ---- Bet ramps ----------------------------------------------------------

inline constexpr int kRampRows = 10;
// Ten bet rows as the betting strategy stores them: a running count at or
// below row i's limit (the first such row of 1..9) bets row i's units; any
// higher count row 10's.
struct BetRamp {
    std::array<int, kRampRows> limit{};
    std::array<int, kRampRows> units{};
    bool operator==(const BetRamp&) const = default;
    int unitsAt(int count) const;
};

// Units by running count, [count - kRiskCountLow].
using CountBets = std::array<int, kRiskCounts>;

// The Kelly-proportional bets for these per-count results: at each count
// the advantage over the variance of a unit round, scaled so the largest is
// `maxUnits`, rounded, kept within minUnits..maxUnits, and one unit where the
// advantage is not positive. Counts with too few rounds take their
// neighbours' value; the advantage/variance is made to rise with the count
// (pooling neighbours that fall, weighted by their rounds) so that noise
// does not make the ramp zigzag. None when no count has rounds enough.
std::optional<CountBets> kellyBets(const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                                   int minUnits, int maxUnits);
// The same bets with the scale they were found at: a count's bet is
// scale x advantage / variance before rounding and the limits.
struct KellyFit {
    CountBets bets{};
    double scale = 0;
};
std::optional<KellyFit> kellyFit(const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                                 int minUnits, int maxUnits);

// Fits bets by count into ten rows: runs of equal units become rows
// (neighbours merged), and while there are more than ten the two
// neighbouring rows whose merging changes the least money (rounds x units
// moved) are merged into the units of the larger part. Unused rows repeat
// the last one with the limit 99.
BetRamp fitRamp(const CountBets& bets, const std::array<SimRiskInputs::Count, kRiskCounts>& counts);

// What a ramp is expected to give from the per-count results, in dollars
// per round for a unit of `unitDollars`; mu carries its standard error.
struct RampFigures {
    Figure mu, sigma, n0, score;
};
RampFigures rampFigures(const BetRamp& ramp,
                        const std::array<SimRiskInputs::Count, kRiskCounts>& counts,
                        double unitDollars);

// How much higher ramp `a`'s SCORE is than ramp `b`'s on the same rounds,
// with the standard error of that difference: each count's mean result is
// an estimate, and both SCOREs move with it (to first order; rounds taken as
// independent within a count). A ramp that does not win has SCORE 0. None
// without rounds.
Figure rampScoreGain(const BetRamp& a, const BetRamp& b,
                     const std::array<SimRiskInputs::Count, kRiskCounts>& counts);
// The best ramp is fitted to the run's own rounds: a SCORE gain over the
// seat's ramp of less than this many standard errors is within the run's
// noise, and the panel says the run is too short to tell the two apart.
inline constexpr double kRampGainSureErrors = 2.0;
// The betting strategy's name once a seat takes the best ramp: the old
// name described the rows it replaces.
inline constexpr const char* kBestRampName = "Simulated best ramp";

// ---- The figures of a seat ----------------------------------------------

struct SeatRamp {
    BetRamp ramp;  // as the seat bets (one unit everywhere without count betting)
    bool countBetting = true;
    int unitDollars = 0;
    double bankroll = 0;  // the seat's bankroll in dollars
};

struct SeatRisk {
    int seat = 0;
    int unitDollars = 0;
    double bankroll = 0;
    Figure value;        // won / wagered, with its SE
    Figure winPerRound;  // mu, dollars, with its SE
    Figure sdPerRound;   // sigma, dollars
    Figure winPerHour, sdPerHour;
    Figure n0, di, score;
    Figure riskOfRuin;  // of `bankroll`, played forever
    Figure bankroll5, bankroll13_5, bankrollTarget;
    double targetRisk = 0;
    int roundsPerHour = 0;
    double tripHours = 0;
    // The risk within a trip of this length by the formula: looked at once
    // a round (the figure shown), and watched without pause (the plain
    // first-passage formula, a little higher).
    Figure tripRisk, tripRiskContinuous;
    double tripStepSd = 0;  // the step's SD the round-by-round figure takes
    // Simulated trips (of the run's own trip length and bankroll).
    int64_t trips = 0, tripRounds = 0, tripsBroke = 0;
    Figure ruinSimulated;  // the fraction broke, with its SE
    Figure flatEdge;       // units per round, with its SE
    // The seat's ramp and the best one, with what each is expected to give.
    BetRamp ramp;
    std::optional<BetRamp> bestRamp;
    std::string bestRampReason;
    RampFigures rampExpected, bestExpected;
    // The best ramp's SCORE above the seat's ramp's, with its error.
    Figure bestGain;
    // Whether that gain stands clear of the run's noise (kRampGainSureErrors).
    bool bestRampSure = false;
    std::optional<CountBets> bestBets;  // the best bets by count, before fitting
    double bestScale = 0;               // their scale (see KellyFit)
};

// The SD of the round that takes a seat past its floor, in dollars. With a
// bet ramp the floor is mostly crossed in the big-bet rounds, where most of
// the variance is, so the step is taken size-biased over the running counts
// c: sum n_c s_c^3 / sum n_c s_c^2, s_c being the seat's bet at c times the
// SD of a unit round there. Without per-count results (or none that vary),
// the SD per round.
double roundStepSd(const SimSeatDetail& d, const SeatRamp& seat);

SeatRisk seatRisk(const SimSeatDetail& d, const SeatRamp& seat, const RiskSettings& settings);

// ---- Text ---------------------------------------------------------------

// "$1,234.57" / "-$0.33": dollars with two decimals and thousands commas.
std::string dollarsText(double v, int decimals = 2);
// A fraction as a percent: "13.50%" (decimals after the point).
std::string percentText(double fraction, int decimals = 2);
// The figure's value by `format`, or a dash when there is none.
std::string figureText(const Figure& f, std::string (*format)(double));

// The figures as labelled lines for the panel and the text report, e.g.
//   "Win per round $0.33 ± $0.08 (0.03 units)"
// A figure that cannot be had is "—" with its reason in brackets.
std::vector<std::string> seatRiskLines(const SeatRisk& r);
// The same lines with the reason apart: a line whose figure cannot be had
// has a dash in its text and the reason in `reason` (for a tooltip); the
// lines of seatRiskLines give the reason, or else the note, in brackets.
struct RiskLine {
    std::string text;
    std::string reason;
    std::string note;  // a word more on a figure that has one (a tooltip)
};
std::vector<RiskLine> seatRiskRows(const SeatRisk& r);

// Which of the window's three settings a typed value is for.
enum class RiskSetting { RoundsPerHour, TripHours, TargetRisk };
// A typed setting ("1,000", "2.5", "1%" or "1" for the target risk, which
// is typed in percent and given as a fraction), or the message that refuses
// it with the allowed range.
struct ParsedRiskSetting {
    std::optional<double> value;
    std::string refusal;
};
ParsedRiskSetting parseRiskSetting(RiskSetting which, const std::string& text);
// "-3:1 -2:2 ... above:12" for a ramp.
std::string rampText(const BetRamp& ramp);

}  // namespace korvo
