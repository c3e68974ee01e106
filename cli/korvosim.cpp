// korvosim: the simulation library headless, for scripts. Reads bj.rul and
// its strategy file, runs libKORVOSIM.so (from beside this executable, as
// the program loads it) in a private temporary folder, and prints the
// figures of every seat in play as text or one JSON object.
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cliutil.h"
#include "core/settings/settings.h"
#include "core/simulator/simdetail.h"
#include "core/simulator/simresults.h"
#include "core/simulator/simrisk.h"
#include "core/simulator/simsession.h"
#include "core/stats/statsviews.h"

namespace fs = std::filesystem;
using namespace korvo;
using namespace korvocli;

namespace {

// Turns the flags into one simulation run and prints what the figures say of each seat. The flags
// fill Args; main loads the settings and strategy, writes them with the options into a private
// folder, and has a child process run the library there. Parent and child share no memory once the
// run starts, so the results come back as two files in that folder, and the progress state is used
// inside the child. The parent then joins both files seat by seat, works out the risk figures and
// formats them as text or JSON. Stop signals must be caught before the folder is made, and the
// folder must outlive the reading.
constexpr int64_t kDefaultHands = 1000000;

struct Args {
    std::string rul, stg;
    // Holds the hands asked until main finds the run stopped short; main then puts the hands
    // played here, so both output forms report those.
    int64_t hands = kDefaultHands;
    // 0 means the flag was not given, since an accepted value is from 1 to 64.
    int workers = 0;
    std::optional<uint64_t> seed;
    RiskSettings risk;
    bool json = false, help = false;
};

// The ranges and defaults written here are repeated by hand from parseArgs and kDefaultHands, so a
// change there needs one here too. The blank after \xB1 ends the escape: a hex escape takes every
// hex digit that follows, and a "b" right behind it would be swallowed.
const char* const kUsage =
    "Usage: korvosim [OPTION]...\n"
    "Plays the simulation library headless and prints what each seat in play wins\n"
    "and risks: win and SD per round and per hour, N0, DI, SCORE, risk of ruin,\n"
    "bankrolls, trip risk (formula and simulated), the flat-bet baseline and the\n"
    "best bet ramp for the count.\n"
    "\n"
    "  --rul FILE            settings file (default: bj.rul in the data folder,\n"
    "                        $XDG_DATA_HOME/Larkvale/korvoplay, or the shipped one\n"
    "                        beside korvosim when the data folder has none)\n"
    "  --stg FILE            strategy file (default: the one the settings name,\n"
    "                        in the settings file's folder)\n"
    "  --hands N             hands to play, counted for the highest seat in play,\n"
    "                        1 to 2147483647 (default 1000000)\n"
    "  --workers N           threads, 1 to 64 (default: one per core, one for every\n"
    "                        100000 hands at most)\n"
    "  --seed S              seed, 0 to 18446744073709551615 (default: from the clock;\n"
    "                        the seed used is printed)\n"
    "  --rounds-per-hour N   rounds played an hour, 1 to 1000 (default 100)\n"
    "  --trip-hours N        hours of a trip, 0.1 to 1000 (default 10)\n"
    "  --target-risk P       risk of ruin to find a bankroll for, in percent,\n"
    "                        0.1 to 50 (default 1)\n"
    "  --json                one JSON object on standard output instead of text\n"
    "  --help                this help\n"
    "\n"
    "Nothing is written into the data folder: the run's files go to a private\n"
    "temporary folder, removed afterwards. A progress bar is drawn on standard\n"
    "error when it is a terminal.\n"
    "\n"
    "\"korvosim indices --help\" tells how to generate the indices of a seat's count.\n"
    "\n"
    "In \"a \xC2\xB1 b\", b is one standard error of a.\n"
    "\n"
    "Exit status: 0 done; 1 stopped (SIGINT, as Ctrl-C sends, or SIGTERM: fewer hands\n"
    "were played than asked, and those played are reported); 2 bad input (a damaged\n"
    "file, an unknown flag, a value out of range, no seat in play); 3 the library\n"
    "could not be run; 4 the system failed (a full or unwritable temporary folder\n"
    "or standard output). One line on standard error says which.\n"
    "\n"
    "The manual page, \"man 6 korvosim\", tells more.\n";

// Reads a decimal number that fills the whole text, with one trailing percent sign allowed: "2.5%"
// gives 2.5, while "5%%" is refused because a sign is left over. The text is taken by value so
// that the sign can be cut off without touching the caller's flag.
bool decimalText(std::string text, double& out) {
    if (!text.empty() && text.back() == '%') text.pop_back();
    // from_chars would also take "-1", "inf" and "nan"; asking for a digit or a point first keeps
    // them out. The cast matters because isdigit is undefined for negative char values.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return false;
    // The default format takes exponents too, so "1e1" is 10. A number too large for a double
    // comes back as an error, not as infinity.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

// Empty, or the one-line refusal.
std::string parseArgs(int argc, char** argv, Args& a) {
    // The codes start at 1, so a Flag left at its default code 0 matches no case below. They also
    // stay clear of '?' and ':', which getopt_long itself returns for errors.
    enum { Rul = 1, Stg, Hands, Workers, Seed, Rph, Trip, Target, Json, Help };
    static const option longOptions[] = {{"rul", required_argument, nullptr, Rul},
                                         {"stg", required_argument, nullptr, Stg},
                                         {"hands", required_argument, nullptr, Hands},
                                         {"workers", required_argument, nullptr, Workers},
                                         {"seed", required_argument, nullptr, Seed},
                                         {"rounds-per-hour", required_argument, nullptr, Rph},
                                         {"trip-hours", required_argument, nullptr, Trip},
                                         {"target-risk", required_argument, nullptr, Target},
                                         {"json", no_argument, nullptr, Json},
                                         {"help", no_argument, nullptr, Help},
                                         {nullptr, 0, nullptr, 0}};
    // A case that breaks has accepted its flag and reaches the empty return at the end; a case
    // that returns text refuses it. A flag given twice simply overwrites the first value.
    return parseFlags(argc, argv, longOptions, "korvosim", [&](const Flag& f) -> std::string {
        const std::string& value = f.value;
        switch (f.code) {
            case Rul:
                a.rul = value;
                break;
            case Stg:
                a.stg = value;
                break;
            case Hands:
                // The upper bound is the largest int32_t, because the library's entry takes the
                // hands as one. wholeText may already have stored a number that is out of range,
                // which does no harm: the refusal ends the program before the field is used.
                if (!wholeText(value, a.hands) || a.hands < 1 || a.hands > 2147483647)
                    return f.bad("a whole number from 1 to 2147483647");
                break;
            case Workers:
                return takeWorkers(f, a.workers);
            case Seed:
                return takeSeed(f, a.seed);
            case Rph:
                if (!wholeText(value, a.risk.roundsPerHour) || a.risk.roundsPerHour < 1 ||
                    a.risk.roundsPerHour > 1000)
                    return f.bad("a whole number from 1 to 1000");
                break;
            case Trip:
                if (!decimalText(value, a.risk.tripHours) || a.risk.tripHours < 0.1 ||
                    a.risk.tripHours > 1000)
                    return f.bad("a number of hours from 0.1 to 1000");
                break;
            case Target: {
                // The flag is in percent but RiskSettings holds a fraction, so the value is
                // checked in a local and then divided: "5" is stored as 0.05. The text output
                // multiplies by 100 again for its label.
                double percent = 0;
                if (!decimalText(value, percent) || percent < 0.1 || percent > 50)
                    return f.bad("a percent from 0.1 to 50");
                a.risk.targetRisk = percent / 100;
                break;
            }
            case Json:
                a.json = true;
                break;
            case Help:
                // Noted here and acted on in main after parsing has succeeded, so a refused flag
                // on the same command line wins over the help.
                a.help = true;
                break;
        }
        return {};
    });
}

// ---- The run, in a child process so that a stop leaves nothing behind ----

using SimStart = void (*)(int32_t (*)(int32_t), int32_t, int32_t);

// State of the progress bar. It is kept outside any function because the library's callback
// receives nothing but a hand count and so has no way to be given a context. runLibrary fills it
// in the child just before the run.
struct Progress {
    int64_t total = 0;
    std::chrono::steady_clock::time_point start, lastDrawn;
    uint32_t calls = 0;
};
Progress progressState;

// Draws the bar from the average speed since the start, not the latest speed. With 250,000 of
// 1,000,000 hands done after 0.5 s, the rate is 500,000 a second, 7 of the 30 places are filled
// (7.5 cut down), and 1.5 s remain, shown as "0:01".
void drawProgress(int64_t done) {
    Progress& p = progressState;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - p.start).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const int width = 30;
    const int filled =
        static_cast<int>(width * static_cast<double>(done) / static_cast<double>(p.total));
    // The clamp keeps a count outside 0 to the total from giving a negative length, which would
    // turn into a huge size_t, or a bar longer than its frame.
    std::string bar(static_cast<size_t>(std::clamp(filled, 0, width)), '#');
    bar.resize(width, '.');
    char left[32] = "--:--";
    // Without a rate there is nothing to divide by, so the dashes stay. Minutes are not carried
    // into hours: 3700 s reads "61:40".
    if (rate > 0) {
        const auto s = static_cast<long>(static_cast<double>(p.total - done) / rate);
        std::snprintf(left, sizeof left, "%ld:%02ld", s / 60, s % 60);
    }
    char line[160];
    // The carriage return draws over the previous line in place. The closing blank wipes the last
    // letter of a line that was one character longer, as when "10:00" becomes "9:59".
    std::snprintf(line, sizeof line, "\r[%s] %s / %s hands  %.1f M/s  %s left ", bar.c_str(),
                  grouped(done).c_str(), grouped(p.total).c_str(), rate / 1e6, left);
    // Written straight to the descriptor, so no buffered text waits in the child. A failed or
    // partial write costs one drawing at most and must not disturb the run, hence the result is
    // dropped.
    const ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
    (void)ignored;
    p.lastDrawn = now;
}

// The callback handed to SIMSTART, kept cheap in two steps. The clock is read on one call in
// 16,384 (the low 14 bits of the counter are zero), and the bar is drawn only if 200 ms have gone
// by since the last time. The counter may wrap, since 2^32 is a multiple of 16,384.
int32_t onProgress(int32_t hands) {
    if ((++progressState.calls & 0x3fff) != 0) return 0;
    if (std::chrono::steady_clock::now() - progressState.lastDrawn >=
        std::chrono::milliseconds(200))
        drawProgress(hands);
    return 0;
}

// Runs SIMSTART in `folder` in a child process. Gives kDone, else the exit
// status with `why`.
int runLibrary(const fs::path& folder, int32_t hands, bool bar, std::string& why) {
    // Looked up in the parent, so a missing library is reported before any child is started;
    // libraryFile has then filled `why`.
    const fs::path library = libraryFile(why);
    if (library.empty()) return kCannotRun;
    return runInChild(
        library, "SIMSTART", folder,
        [&](void* entry) {
            progressState.total = hands;
            // Set right before the call, so the time spent loading the library does not lower the
            // rate. Starting lastDrawn at the same moment holds the first drawing back by 200 ms.
            progressState.start = progressState.lastDrawn = std::chrono::steady_clock::now();
            // Without a terminal the library gets no callback and 1 as its last argument; with a
            // bar it gets onProgress and 0. The two must change together.
            reinterpret_cast<SimStart>(entry)(bar ? onProgress : nullptr, hands, bar ? 0 : 1);
            if (bar) {
                drawProgress(hands);
                clearProgressLine();
            }
        },
        why);
}

// ---- Output ---------------------------------------------------------------

std::string jsonFigure(const std::optional<double>& v) {
    // A figure that could not be worked out becomes null, so its key stays in the object and
    // scripts can rely on it being there.
    return v ? jsonNumber(*v) : "null";
}

// Pairs the two arrays of the ramp by row, giving for example [{"count": 1, "units": 2}, ...] with
// kRampRows entries.
std::string jsonRamp(const BetRamp& r) {
    std::string out = "[";
    for (int i = 0; i < kRampRows; ++i) {
        if (i) out += ", ";
        out += "{\"count\": " + std::to_string(r.limit[static_cast<size_t>(i)]) +
               ", \"units\": " + std::to_string(r.units[static_cast<size_t>(i)]) + "}";
    }
    return out + "]";
}

// One seat ready for output. The pointers lead into the results and detail that main holds, so
// both must outlive this and their seat lists must not change once it is filled.
struct SeatOut {
    SeatRisk risk;
    const SimSeatResults* results = nullptr;
    const SimSeatDetail* detail = nullptr;
};

// Builds the object by hand, in a fixed order of keys. After a stop a.hands is already the number
// played, and "stopped" is what tells a script that more were asked.
std::string jsonText(const Args& a, const SimDetail& d, double seconds,
                     const std::vector<SeatOut>& seats, bool stopped) {
    std::string o = "{\n";
    o += "  \"hands\": " + std::to_string(a.hands) + ",\n";
    o += std::string("  \"stopped\": ") + (stopped ? "true" : "false") + ",\n";
    o += "  \"rounds\": " + std::to_string(d.rounds) + ",\n";
    // Rounded to thousandths: 1.23456 gives 1235 / 1000, so 1.235.
    o += "  \"seconds\": " + jsonNumber(std::round(seconds * 1000) / 1000) + ",\n";
    o += "  \"workers\": " + std::to_string(d.workers) + ",\n";
    o += "  \"seed\": " + (d.seed ? std::to_string(*d.seed) : std::string("null")) + ",\n";
    o += "  \"seats\": [";
    for (size_t i = 0; i < seats.size(); ++i) {
        const SeatRisk& r = seats[i].risk;
        // Appends one line of the seat's object. The value goes in as it is, so it must already be
        // valid JSON: numbers, null, or the nested objects and arrays built below. JSON allows no
        // comma after the last member, so only the closing "ranges" passes `last`, and a new field
        // belongs before it.
        const auto field = [&](const char* key, const std::string& v, bool last = false) {
            o += std::string("      \"") + key + "\": " + v + (last ? "\n" : ",\n");
        };
        // The comma is put before the second and later seats. The previous object therefore ends
        // without a newline, and an empty list still closes correctly.
        o += i ? ",\n    {\n" : "\n    {\n";
        field("seat", std::to_string(r.seat));
        field("value", jsonFigure(r.value.value));
        field("value_se", jsonFigure(r.value.error));
        field("win_per_round", jsonFigure(r.winPerRound.value));
        field("win_per_round_se", jsonFigure(r.winPerRound.error));
        field("sd_per_round", jsonFigure(r.sdPerRound.value));
        field("unit", std::to_string(r.unitDollars));
        field("n0", jsonFigure(r.n0.value));
        field("di", jsonFigure(r.di.value));
        field("score", jsonFigure(r.score.value));
        field("flat_edge", jsonFigure(r.flatEdge.value));
        field("flat_edge_se", jsonFigure(r.flatEdge.error));
        field("bankroll", jsonNumber(r.bankroll));
        field("risk_of_ruin", jsonFigure(r.riskOfRuin.value));
        field("bankroll_5pct", jsonFigure(r.bankroll5.value));
        field("bankroll_13_5pct", jsonFigure(r.bankroll13_5.value));
        // A fraction here, though the flag takes a percent: --target-risk 1 appears as 0.01.
        field("target_risk", jsonNumber(r.targetRisk));
        field("bankroll_target", jsonFigure(r.bankrollTarget.value));
        field("rounds_per_hour", std::to_string(r.roundsPerHour));
        field("win_per_hour", jsonFigure(r.winPerHour.value));
        field("sd_per_hour", jsonFigure(r.sdPerHour.value));
        field("trip_hours", jsonNumber(r.tripHours));
        field("trip_risk", jsonFigure(r.tripRisk.value));
        field("trip_risk_continuous", jsonFigure(r.tripRiskContinuous.value));
        field("ruin_simulated", "{\"trips\": " + std::to_string(r.trips) +
                                    ", \"rounds_per_trip\": " + std::to_string(r.tripRounds) +
                                    ", \"broke\": " + std::to_string(r.tripsBroke) +
                                    ", \"fraction\": " + jsonFigure(r.ruinSimulated.value) +
                                    ", \"se\": " + jsonFigure(r.ruinSimulated.error) + "}");
        field("ramp", jsonRamp(r.ramp));
        field("best_ramp", r.bestRamp ? jsonRamp(*r.bestRamp) : "null");
        // Used for the seat's own ramp and for the best one, so both objects have the same keys.
        // Without a best ramp, its figures are null just like the ramp itself.
        const auto expected = [&](const RampFigures& f) {
            return "{\"win_per_round\": " + jsonFigure(f.mu.value) +
                   ", \"sd_per_round\": " + jsonFigure(f.sigma.value) +
                   ", \"n0\": " + jsonFigure(f.n0.value) +
                   ", \"score\": " + jsonFigure(f.score.value) + "}";
        };
        field("ramp_expected", expected(r.rampExpected));
        field("best_ramp_expected", r.bestRamp ? expected(r.bestExpected) : "null");
        std::string ranges = "[";
        for (int k = 0; k < kCountRanges; ++k) {
            const auto& c = seats[i].results->countStats[static_cast<size_t>(k)];
            const auto& se = seats[i].detail->rangeError[static_cast<size_t>(k)];
            if (k) ranges += ", ";
            // The win rate is money won over money wagered, so 400 wagered and -6 won give -0.015.
            // A range in which nothing was wagered gives null instead of a division by zero.
            ranges += "{\"range\": \"" + std::string(kCountRangeLabels[static_cast<size_t>(k)]) +
                      "\", \"hands\": " + std::to_string(c[0]) +
                      ", \"wagered\": " + std::to_string(c[1]) +
                      ", \"won\": " + std::to_string(c[2]) + ", \"win_rate\": " +
                      (c[1] != 0 ? jsonNumber(static_cast<double>(c[2]) / c[1]) : "null") +
                      ", \"win_rate_se\": " + jsonFigure(se) + "}";
        }
        field("ranges", ranges + "]", true);
        o += "    }";
    }
    o += "\n  ]\n}\n";
    return o;
}

// Three outcomes, tested in this order. Without a value, a dash and the reason; with a value that
// also has a reason, the reason alone, since it is the text to show in place of the number; else
// the value and, if known, its error: 1.5 and 0.25 through twoPlaces give "1.50 ± 0.25".
std::string valueOr(const Figure& f, std::string (*format)(double)) {
    if (!f.value) return "\xE2\x80\x94 (" + f.reason + ")";
    if (!f.reason.empty()) return f.reason;
    std::string s = format(*f.value);
    if (f.error) s += " \xC2\xB1 " + format(*f.error);
    return s;
}
// This and the next helpers fix the number of decimals, because valueOr takes a plain function of
// one double.
std::string money(double v) {
    return dollarsText(v, 2);
}
std::string money0(double v) {
    return dollarsText(v, 0);
}
std::string percent(double v) {
    return percentText(v, 2);
}
std::string percent3(double v) {
    return percentText(v, 3);
}
std::string twoPlaces(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}
// Up to three decimals, without trailing zeros: "10", "2.5".
std::string shortNumber(double v) {
    // "%.3f" writes a point whatever the value, and that point is what stops the stripping of
    // zeros: "10.000" shrinks to "10." and then to "10". Without it the zero of "10" itself would
    // go.
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}
// Rounded to the nearest whole before grouping: 12345.6 gives "12,346 rounds".
std::string rounds(double v) {
    return grouped(std::llround(v)) + " rounds";
}

// Prints a heading line for the run and then one block for each seat. The rows are collected
// before any is written, because the width of the label column depends on the longest label.
std::string plainText(const Args& a, const SimDetail& d, double seconds,
                      const std::vector<SeatOut>& seats) {
    std::string o = grouped(a.hands) + " hands, " + grouped(d.rounds) + " rounds in " +
                    twoPlaces(seconds) + " s on " + std::to_string(d.workers) +
                    (d.workers == 1 ? " worker" : " workers") + ", seed " +
                    (d.seed ? std::to_string(*d.seed) : std::string("?")) + "\n";
    for (const SeatOut& s : seats) {
        const SeatRisk& r = s.risk;
        // A label that begins with two blanks belongs to the row above it, so the order of the
        // rows carries meaning. Widths are counted in bytes; labels should stay plain ASCII for
        // the values to line up.
        std::vector<std::pair<std::string, std::string>> rows = {
            {"Strategy value", valueOr(r.value, percent3)},
            {"Win per round", valueOr(r.winPerRound, money)},
            {"SD per round", valueOr(r.sdPerRound, money)},
            {"Win per hour", valueOr(r.winPerHour, money) + " at " +
                                 std::to_string(r.roundsPerHour) + " rounds an hour"},
            {"SD per hour", valueOr(r.sdPerHour, money)},
            {"N0", valueOr(r.n0, rounds)},
            {"DI", valueOr(r.di, twoPlaces)},
            {"SCORE", valueOr(r.score, twoPlaces)},
            {"Risk of ruin (" + money0(r.bankroll) + ")", valueOr(r.riskOfRuin, percent)},
            {"Bankroll for 5% risk", valueOr(r.bankroll5, money0)},
            {"Bankroll for 13.5% risk", valueOr(r.bankroll13_5, money0)},
            {"Bankroll for " + shortNumber(r.targetRisk * 100) + "% risk",
             valueOr(r.bankrollTarget, money0)},
            {"Risk within " + shortNumber(r.tripHours) + " hours", valueOr(r.tripRisk, percent)},
            {"  plain formula",
             valueOr(r.tripRiskContinuous, percent) +
                 (r.tripRiskContinuous.value ? " (the bankroll watched without pause)" : "")},
            {"Ruin simulated",
             valueOr(r.ruinSimulated, percent) +
                 (r.ruinSimulated.value ? " (" + grouped(r.tripsBroke) + " of " + grouped(r.trips) +
                                              " trips of " + grouped(r.tripRounds) + " rounds)"
                                        : "")},
            {"Flat-bet baseline", valueOr(r.flatEdge, percent3) + " a unit a round"},
            {"Seat's ramp", rampText(r.ramp)},
            {"  expected", "win " + figureText(r.rampExpected.mu, money) + ", SD " +
                               figureText(r.rampExpected.sigma, money) + ", SCORE " +
                               figureText(r.rampExpected.score, twoPlaces)},
            {"Best ramp",
             r.bestRamp ? rampText(*r.bestRamp) : "\xE2\x80\x94 (" + r.bestRampReason + ")"},
        };
        // Added after the list is built, as there are expected figures only when a best ramp was
        // found. It has to follow directly, since its label says just "expected".
        if (r.bestRamp)
            rows.push_back({"  expected", "win " + figureText(r.bestExpected.mu, money) + ", SD " +
                                              figureText(r.bestExpected.sigma, money) + ", SCORE " +
                                              figureText(r.bestExpected.score, twoPlaces)});
        size_t width = 0;
        for (const auto& row : rows) width = std::max(width, row.first.size());
        o += "\nSeat " + std::to_string(r.seat) + " ($" + std::to_string(r.unitDollars) +
             " units)\n";
        // Pads each label to the widest plus two blanks: if the longest has 23 characters, "N0" is
        // followed by 23 blanks.
        for (const auto& [label, value] : rows)
            o += "  " + label + std::string(width - label.size() + 2, ' ') + value + "\n";
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before any flag is read, so the word must come first. Moving argv by one makes
    // "indices" the argv[0] of the subcommand, the place getopt_long skips.
    if (argc > 1 && std::strcmp(argv[1], "indices") == 0)
        return runIndicesCommand(argc - 1, argv + 1);
    Args a;
    if (const std::string e = parseArgs(argc, argv, a); !e.empty()) return refuse(e);
    if (a.help) {
        std::fputs(kUsage, stdout);
        return kDone;
    }

    // The settings and the strategy file they name.
    Inputs inputs;
    if (const std::string e = loadInputs(a.rul, a.stg, inputs); !e.empty()) return refuse(e);
    const GameSettings& gs = inputs.gs;
    const StrategyModel& sm = inputs.sm;
    bool anySeat = false;
    // Seats count from 1, and type 0 means not in play. Checking here gives a plain refusal before
    // a folder or a child exists.
    for (int p = 1; p <= kSeats; ++p) anySeat = anySeat || gs.seatType[p] != 0;
    if (!anySeat) return refuse(inputs.rul.string() + ": no seat is in play");

    // A stop from here on is noted, and passed on to the child once it runs.
    catchStopSignals();
    // A private folder for the run's files.
    TempFolder temp;
    // The stop signals are caught by now, so a Ctrl-C during this step does not end the program
    // with the folder left on disk. From here on main must leave by return: the destructor of
    // `temp` removes the folder, and std::exit would skip it.
    if (const int e = prepareRunFolder(temp, inputs, kSimOptionsFile,
                                       simOptionsText(tripRoundsFor(a.risk), a.seed, a.workers));
        e != kDone)
        return e;
    const fs::path folder = temp.path;

    const bool bar = isatty(STDERR_FILENO) != 0;
    const auto stoppedBeforeResults = [&]() {
        if (bar) clearProgressLine();
        return say(kStopped, "stopped; no results");
    };
    // Catches a stop that came while the folder was being made, when there was no child yet to
    // pass it on to.
    if (stopRequested()) return stoppedBeforeResults();
    // Wall-clock time around the whole child, loading included, so it is a little longer than the
    // play itself.
    const auto started = std::chrono::steady_clock::now();
    std::string why;
    // The cast loses nothing: parseArgs holds the hands to the int32_t range.
    const int ran = runLibrary(folder, static_cast<int32_t>(a.hands), bar, why);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (ran != kDone) {
        // The child clears its own bar when the library returns; one that was killed or crashed
        // has left it half drawn.
        if (bar) clearProgressLine();
        return say(ran, why);
    }
    std::error_code ec;
    const fs::path output = folder / kSimResultsFile;
    // kDone says only that the child ended by itself, so the file decides whether there are
    // results. Its absence is a stop if one was noted; otherwise noResults finds out whether the
    // folder or the library is to blame. The error_code form keeps exists from throwing.
    if (!fs::exists(output, ec)) {
        if (stopRequested()) return stoppedBeforeResults();
        return noResults(folder, kSimResultsFile);
    }

    SimResults results;
    // A results file that is there but cannot be read counts as a library that did not run
    // properly, so the status is 3 and not bad input.
    if (const auto e = readSimResults(output.string(), gs.seatType, results))
        return say(kCannotRun, e->message());
    SimDetail detail;
    const fs::path detailFile = folder / kSimDetailFile;
    if (!fs::exists(detailFile, ec)) return noResults(folder, kSimDetailFile);
    if (const auto e = readSimDetail(detailFile.string(), gs.seatType, detail))
        return say(kCannotRun, e->message());

    std::vector<SeatOut> seats;
    // Joins the two files by seat number, not by position; a seat without detail is left out of
    // the output.
    for (size_t i = 0; i < results.seats.size(); ++i) {
        const int p = results.seats[i].seat;
        const SimSeatDetail* d = detail.seat(p);
        if (d == nullptr) continue;
        seats.push_back({seatRisk(*d, seatRampFor(gs, sm, p), a.risk), &results.seats[i], d});
    }
    // Stopped exactly when the highest seat in play played fewer hands than
    // asked, whoever stopped the run: the figures are then of what was played.
    const int64_t played = results.seats.empty() ? 0 : results.seats.back().handsPlayed;
    // With no seat in the results, played is 0 and the run counts as stopped, since at least one
    // hand was asked. For 1,000,000 asked and 640,000 played, the output reports 640,000 hands and
    // the exit status is 1.
    const bool stopped = played < a.hands;
    if (stopped) {
        a.hands = played;
        if (bar) clearProgressLine();
        say(kStopped, "stopped after " + grouped(played) + " hands");
    }
    const std::string text = a.json ? jsonText(a, detail, seconds, seats, stopped)
                                    : plainText(a, detail, seconds, seats);
    // A failed write outranks a stop: the status is then 4 even if the run was cut short, because
    // the figures did not reach the reader.
    if (const int e = printResults(text); e != kDone) return e;
    return stopped ? kStopped : kDone;
}
