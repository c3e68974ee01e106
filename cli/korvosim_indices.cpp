// korvosim indices: the index generator headless. Reads the settings and
// strategy as `korvosim` does, asks libKORVOSIM.so (SIMINDICES, in a child
// process in a private temporary folder) for the paired-hand tallies of the
// cells asked, and prints each cell's index with its error as text or JSON.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/cliutil.h"
#include "core/settings/settings.h"
#include "core/simulator/indexgen.h"
#include "core/simulator/simsession.h"

using namespace korvo;

namespace korvocli {

namespace {

// Builds a request for playing and insurance indices, has the library play it in a child process,
// and turns the tallies it leaves into a table or a JSON object. The flags fill IndexArgs, which
// become an IndexRequest checked against the loaded settings. Request and tallies travel as files
// in the private folder, because the child's memory is not seen by the parent. The library only
// gathers tallies; the indices themselves are worked out here afterwards, by findIndices.
constexpr int64_t kDefaultIndexHands = 100000000;

// The bounds shown here are typed by hand; the parser tests most of them through constants such as
// kMaxIndexHands. Both places, and the refusal texts, have to agree.
const char* const kIndicesUsage =
    "Usage: korvosim indices [OPTION]...\n"
    "Generates playing and insurance indices for a seat's own count, by running\n"
    "count, from paired hands: at each decision in a cell the hand is played out\n"
    "by the table's move and by every other legal move from the same cards, and\n"
    "the index is where the gain of a move over the table's crosses zero.\n"
    "\n"
    "  --rul FILE        settings file (default as for korvosim)\n"
    "  --stg FILE        strategy file (default: the one the settings name)\n"
    "  --seat N          the seat whose count is used, 1 to 3 (default 1)\n"
    "  --cells LIST      cells by row, \"v\" and the dealer's card, comma-separated\n"
    "                    (16v10,12v3,10vA,A7v9,8-8v10), \"insurance\" for the\n"
    "                    insurance decision, \"all\" for every cell and insurance, or\n"
    "                    \"valuable\" for the 18 cells a counter gains most by and\n"
    "                    insurance, found by a short first pass (default valuable)\n"
    "  --hands N         rounds to play, 1000 to 10000000000 (default 100000000\n"
    "                    unless --seconds is given)\n"
    "  --seconds S       time to play, 0.1 to 86400; with --hands, whichever ends first\n"
    "  --workers N       threads, 1 to 64 (default: one per core)\n"
    "  --seed S          seed, 0 to 18446744073709551615 (default: from the clock;\n"
    "                    the seed used is printed)\n"
    "  --force           deal rare cells on purpose beside the rounds (see\n"
    "                    \"man 6 korvosim\")\n"
    "  --json            one JSON object on standard output instead of text\n"
    "  --help            this help\n"
    "\n"
    "\"\xC2\xB1\" gives one standard error: of the index, in counts, and of the gain.\n"
    "\n"
    "Exit status: 0 done; 1 stopped (SIGINT, as Ctrl-C sends, or SIGTERM: the\n"
    "indices of what was played are printed); 2 bad input; 3 the library could not\n"
    "be run; 4 the system failed (a full or unwritable temporary folder or standard\n"
    "output). The manual page, \"man 6 korvosim\", tells more.\n";

// What the flags asked. Zero in workers, hands or seconds means that the flag was not given, which
// works because zero lies below the smallest value each of them accepts.
struct IndexArgs {
    std::string rul, stg, cells = "valuable";
    int seat = 1, workers = 0;
    int64_t hands = 0;
    double seconds = 0;
    std::optional<uint64_t> seed;
    bool force = false, json = false, help = false;
};

// takeWorkers reads --workers as 1 to 64, the index generator's bound.
static_assert(kMaxIndexWorkers == 64);

// Empty, or the one-line refusal.
std::string parseIndexArgs(int argc, char** argv, IndexArgs& a) {
    enum { Rul = 1, Stg, Seat, Cells, Hands, Seconds, Workers, Seed, Force, Json, Help };
    static const option longOptions[] = {{"rul", required_argument, nullptr, Rul},
                                         {"stg", required_argument, nullptr, Stg},
                                         {"seat", required_argument, nullptr, Seat},
                                         {"cells", required_argument, nullptr, Cells},
                                         {"hands", required_argument, nullptr, Hands},
                                         {"seconds", required_argument, nullptr, Seconds},
                                         {"workers", required_argument, nullptr, Workers},
                                         {"seed", required_argument, nullptr, Seed},
                                         {"force", no_argument, nullptr, Force},
                                         {"json", no_argument, nullptr, Json},
                                         {"help", no_argument, nullptr, Help},
                                         {nullptr, 0, nullptr, 0}};
    return parseFlags(
        argc, argv, longOptions, "korvosim indices", [&](const Flag& f) -> std::string {
            const std::string& value = f.value;
            switch (f.code) {
                case Rul:
                    a.rul = value;
                    break;
                case Stg:
                    a.stg = value;
                    break;
                case Seat:
                    // The text names 3 outright while the test uses kSeats, so a change of that
                    // constant needs the text changed too.
                    if (!wholeText(value, a.seat) || a.seat < 1 || a.seat > kSeats)
                        return f.bad("a seat from 1 to 3");
                    break;
                case Cells:
                    a.cells = value;
                    break;
                case Hands:
                    if (!wholeText(value, a.hands) || a.hands < kMinIndexHands ||
                        a.hands > kMaxIndexHands)
                        return f.bad("a whole number from 1000 to 10000000000");
                    break;
                case Seconds: {
                    // The fixed format knows no exponents: for "1e3" the reading stops at the "e",
                    // and the test for the end of the text then refuses it.
                    const auto r = std::from_chars(value.data(), value.data() + value.size(),
                                                   a.seconds, std::chars_format::fixed);
                    // Written as !(x >= 0.1) because from_chars accepts "nan", and every
                    // comparison with NaN is false; x < 0.1 would let it pass. "inf" falls to the
                    // upper bound.
                    if (value.empty() || value[0] == '-' || r.ec != std::errc() ||
                        r.ptr != value.data() + value.size() || !(a.seconds >= 0.1) ||
                        a.seconds > kMaxIndexSeconds)
                        return f.bad("a number of seconds from 0.1 to 86400");
                    break;
                }
                case Workers:
                    return takeWorkers(f, a.workers);
                case Seed:
                    return takeSeed(f, a.seed);
                case Force:
                    a.force = true;
                    break;
                case Json:
                    a.json = true;
                    break;
                case Help:
                    a.help = true;
                    break;
            }
            return {};
        });
}

// The cells of --cells into the request; empty, or what is wrong.
std::string cellsInto(const std::string& list, const GameSettings& gs, IndexRequest& r) {
    // The two words stand for a whole list and work only on their own, not as items between
    // commas. "valuable" sets a mark and leaves the cells empty, since they are picked by a first
    // pass during the run. Either word takes insurance along if the settings offer it.
    if (list == "valuable" || list == "all") {
        r.valuable = list == "valuable";
        r.insurance = gs.insuranceOffered != 0;
        // Walks the whole grid of the strategy table and keeps the cells that can come up at all,
        // row by row.
        if (list == "all")
            for (int row = kFirstStoredRow; row <= kLastRow; ++row)
                for (int col = kFirstCol; col <= kLastCol; ++col)
                    if (cellCanOccur({row, col})) r.cells.push_back({row, col});
        return {};
    }
    // The bound is <= so that the text after a last comma is looked at too, even if empty. For
    // "16v10,insurance" (15 characters) the first comma is at 5 and pos becomes 6; the second item
    // ends at 15, pos becomes 16 and the loop ends.
    for (size_t pos = 0; pos <= list.size();) {
        size_t comma = list.find(',', pos);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(pos, comma - pos);
        pos = comma + 1;
        // Taken as asked, without looking at the settings; the caller puts the finished request
        // through refuseIndexRequest.
        if (item == "insurance") {
            r.insurance = true;
            continue;
        }
        // The first item that cannot be read ends the parsing, and the refusal quotes it. Cells
        // read before it stay in the request, but the caller gives up on it.
        const auto cell = parseCellLabel(item);
        if (!cell)
            return "--cells: \"" + item +
                   "\" is not a cell (a row as the strategy editor heads it, \"v\" and the "
                   "dealer's card: 16v10, A7v9, 8-8v10, 10vA)";
        // Kept in the order typed, and a cell named twice is added twice.
        r.cells.push_back(*cell);
    }
    return {};
}

// ---- The run, in a child process ------------------------------------------

using SimIndices = void (*)(int32_t (*)(int32_t));

// Kept outside the function because the callback's one argument is the progress. It is set in the
// child just before the run.
std::chrono::steady_clock::time_point progressStart;
// The callback handed to SIMINDICES. It gets the progress in thousandths: 455 shows as 45.5% with
// 13 of the 30 places filled (13.65 cut down). Unlike the bar of the plain run it draws on every
// call, leaving the pace to the library.
int32_t drawIndexProgress(int32_t thousandths) {
    const int width = 30;
    // The clamp holds the length within the frame if the value falls outside 0 to 1000; a negative
    // one would become a huge size_t.
    std::string bar(static_cast<size_t>(std::clamp(thousandths * width / 1000, 0, width)), '#');
    bar.resize(width, '.');
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - progressStart).count();
    char line[120];
    std::snprintf(line, sizeof line, "\r[%s] %5.1f%%  %.0f s ", bar.c_str(), thousandths / 10.0, s);
    // A failed write loses a drawing, not the run, so the result is dropped.
    const ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
    (void)ignored;
    return 0;
}

// Runs SIMINDICES in `folder` in a child process. Gives kDone, else the
// exit status with `why`.
int runChild(const fs::path& folder, bool bar, std::string& why) {
    // Searched in the parent, so a missing library ends the command before a child is started,
    // with `why` already filled.
    const fs::path library = libraryFile(why);
    if (library.empty()) return kCannotRun;
    return runInChild(
        library, "SIMINDICES", folder,
        [&](void* entry) {
            progressStart = std::chrono::steady_clock::now();
            // The entry takes nothing but the callback. What to play reaches it through the
            // request file in `folder`, which must therefore be written before this call.
            reinterpret_cast<SimIndices>(entry)(bar ? drawIndexProgress : nullptr);
            if (bar) clearProgressLine();
        },
        why);
}

// ---- Output ----------------------------------------------------------------

std::string signedCount(int c) {
    // Zero gets no sign: 3 gives "+3", 0 gives "0" and -2 gives "-2".
    return (c > 0 ? "+" : "") + std::to_string(c);
}

// Turns a fraction into a percent with its sign: 0.0042 gives "+0.42%". The sign is written for
// positive values too, and plainText counts on it when it cuts the first character off an error.
std::string percentText(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%+.2f%%", 100 * v);
    return b;
}

// One object for each count, holding the gain there, its standard error and the number of
// decisions behind it. An empty list gives "[]".
std::string gainsJson(const std::vector<GainPoint>& gains) {
    std::string o = "[";
    for (size_t i = 0; i < gains.size(); ++i) {
        const GainPoint& g = gains[i];
        o += (i ? ", " : "") + std::string("{\"count\": ") + std::to_string(g.count) +
             ", \"gain\": " + jsonNumber(g.gain) + ", \"se\": " + jsonNumber(g.se) +
             ", \"n\": " + std::to_string(g.n) + "}";
    }
    return o + "]";
}

// "index", "se" and, without an index, "reason".
std::string indexJson(const IndexFinding& f) {
    // Gives members without braces, so that callers can set them among their own. An error of zero
    // or less stands for none and becomes null, and "reason" appears only when there is no index.
    std::string o = "\"index\": " + (f.index ? std::to_string(*f.index) : std::string("null")) +
                    ", \"se\": " + (f.se > 0 ? jsonNumber(f.se) : std::string("null"));
    if (!f.index) o += ", \"reason\": " + jsonString(f.reason);
    return o;
}

// Writes the cells as an array and insurance under a key of its own, since it has no row or
// dealer's card to be listed by.
std::string jsonText(const IndexTallies& t, const std::string& countName,
                     const std::vector<IndexFinding>& all) {
    std::string o = "{\n  \"seat\": " + std::to_string(t.seat) +
                    ",\n  \"count_name\": " + jsonString(countName) +
                    ",\n  \"hands\": " + std::to_string(t.hands) +
                    ",\n  \"stopped\": " + (t.stopped ? "true" : "false") +
                    ",\n  \"seconds\": " + jsonNumber(std::round(t.seconds * 1000) / 1000) +
                    ",\n  \"indices\": [";
    // Held back until the array is closed, because the insurance finding may turn up anywhere in
    // the list. It stays null when there is no such finding.
    std::string insurance = "null";
    bool first = true;
    for (const IndexFinding& f : all) {
        if (f.insurance) {
            insurance = "{" + indexJson(f) + ", \"gains\": " + gainsJson(f.gains) + "}";
            continue;
        }
        // A mark is needed instead of the loop position: if insurance came first, a test on the
        // position would put a comma before the first cell.
        o += first ? "\n" : ",\n";
        first = false;
        // The moves are stored as character codes, so the cast writes them as a letter. "compare"
        // says on which side of the index the move holds: ">=" from that count up, "<=" from it
        // down, and null without an index.
        o += "    {\"row\": " + std::to_string(f.cell.row) +
             ", \"dealer\": " + std::to_string(f.cell.col) +
             ", \"label\": " + jsonString(cellLabel(f.cell)) + ", \"table_move\": \"" +
             static_cast<char>(f.tableMove) + "\", \"move\": \"" + static_cast<char>(f.move) +
             "\", \"compare\": " +
             (f.index ? std::string(f.atOrAbove ? "\">=\"" : "\"<=\"") : std::string("null")) +
             ", " + indexJson(f) + ", \"gains\": " + gainsJson(f.gains) + "}";
    }
    // Without any cell the bracket closes at once as "[]"; otherwise it goes on a line of its own.
    o += (first ? "" : "\n  ") + std::string("],\n  \"insurance\": ") + insurance + "\n}\n";
    return o;
}

// Writes one row for each finding, insurance among them, in the order findIndices gave.
std::string plainText(const IndexTallies& t, const std::string& head,
                      const std::vector<IndexFinding>& all) {
    std::string o = head + "\n\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-10s %-5s %-4s %-7s %-7s %-22s %s\n", "Cell", "Table",
                  "Move", "Index", "Error", "Gain 2 counts past", "Decisions");
    o += line;
    for (const IndexFinding& f : all) {
        // The decisions column is the sum over all counts of this cell, not just those near the
        // index.
        int64_t n = 0;
        for (const GainPoint& g : f.gains) n += g.n;
        const std::string cell = f.insurance ? "Insurance" : cellLabel(f.cell);
        const std::string table = f.insurance ? "" : std::string(1, static_cast<char>(f.tableMove));
        const std::string move = f.insurance ? "" : std::string(1, static_cast<char>(f.move));
        // The reason takes the place of the remaining columns, as there is no index, error or gain
        // to show.
        if (!f.index) {
            std::snprintf(line, sizeof line, "%-10s %-5s %-4s \xE2\x80\x94 (%s)\n", cell.c_str(),
                          table.c_str(), move.c_str(), f.reason.c_str());
            o += line;
            continue;
        }
        // Joins the side and the signed count, as in ">=+3" or "<=-1".
        const std::string index = std::string(f.atOrAbove ? ">=" : "<=") + signedCount(*f.index);
        char error[32];
        std::snprintf(error, sizeof error, "\xC2\xB1%.2f", f.se);
        const auto past = f.gainPast();
        // The gain keeps its sign and the error loses its own: 0.0042 and 0.0005 give "+0.42%
        // ±0.05%". If there is no gain point that far past the index, the column stays blank.
        const std::string gain =
            past ? percentText(past->gain) + " \xC2\xB1" + percentText(past->se).substr(1) : "";
        // The error column is one wider here than in the heading because printf pads by bytes and
        // "±" takes two: "±0.25" is 6 bytes but 5 columns, and padding it to 8 bytes fills the 7
        // columns of the heading.
        std::snprintf(line, sizeof line, "%-10s %-5s %-4s %-7s %-8s %-22s %s\n", cell.c_str(),
                      table.c_str(), move.c_str(), index.c_str(), error, gain.c_str(),
                      grouped(n).c_str());
        o += line;
    }
    (void)t;
    return o;
}

}  // namespace

// Runs the subcommand from flags to exit status. Everything that can be refused is checked before
// the signals are caught and the folder is made, so bad input leaves nothing to tidy up.
int runIndicesCommand(int argc, char** argv) {
    IndexArgs a;
    if (const std::string e = parseIndexArgs(argc, argv, a); !e.empty()) return refuse(e);
    if (a.help) {
        std::fputs(kIndicesUsage, stdout);
        return kDone;
    }
    Inputs inputs;
    if (const std::string e = loadInputs(a.rul, a.stg, inputs); !e.empty()) return refuse(e);
    const GameSettings& gs = inputs.gs;
    const StrategyModel& sm = inputs.sm;

    IndexRequest r;
    r.seat = a.seat;
    // The default applies only if neither budget was given. With --seconds 30 alone, hands stays 0
    // and time is the one limit; with both flags, both go into the request; with neither,
    // 100,000,000 rounds are asked.
    r.hands = a.hands > 0 || a.seconds > 0 ? a.hands : kDefaultIndexHands;
    r.seconds = a.seconds;
    r.workers = a.workers;
    r.force = a.force;
    // Chosen here and not left to the library, so that the heading can name the seed. The random
    // part is widened to 64 bits before the shift, as moving a 32-bit value by 32 is undefined,
    // and the clock is mixed into it.
    if (!a.seed)
        a.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^
                 static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    r.seed = a.seed;
    // Comes after the settings are loaded, because "all" and "valuable" ask them whether insurance
    // is offered.
    if (const std::string e = cellsInto(a.cells, gs, r); !e.empty()) return refuse(e);
    if (const std::string e = refuseIndexRequest(gs, sm, r); !e.empty()) return refuse(e);

    catchStopSignals();
    TempFolder temp;
    // The stop signals are already caught, so one that arrives now cannot end the program with the
    // folder left behind. Every later exit must be a return, which lets the destructor of `temp`
    // remove it.
    if (const int e = prepareRunFolder(temp, inputs, kIndexRequestFile, formatIndexRequest(r));
        e != kDone)
        return e;
    const fs::path folder = temp.path;

    const bool bar = isatty(STDERR_FILENO) != 0;
    // A stop during the preparation had no child to go to, so it is answered here instead of
    // starting a run.
    if (stopRequested()) return say(kStopped, "stopped; no results");
    std::string why;
    if (const int ran = runChild(folder, bar, why); ran != kDone) {
        // A child that died in mid-run has not cleared its bar, and the message would be written
        // onto it.
        if (bar) clearProgressLine();
        return say(ran, why);
    }
    std::error_code ec;
    const fs::path output = folder / kIndexTalliesFile;
    // The child ending by itself does not prove that it wrote anything. A noted stop explains a
    // missing file; without one, noResults tells a full folder from a library that failed.
    if (!fs::exists(output, ec)) {
        if (stopRequested()) return say(kStopped, "stopped; no results");
        return noResults(folder, kIndexTalliesFile);
    }
    std::string text;
    {
        std::ifstream in(output, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    IndexTallies t;
    // Tallies that do not parse are put down to the library, so the status is 3 and the message
    // names the file.
    if (const std::string e = parseIndexTallies(text, t); !e.empty())
        return say(kCannotRun, std::string(kIndexTalliesFile) + ": " + e);
    // A stop that came as the budget ran out took nothing away.
    t.stopped = t.stopped && !(r.hands > 0 && t.hands >= r.hands);
    const std::vector<IndexFinding> all = findIndices(t);
    // A reference into `inputs`, which lives until the command returns. The seat was checked
    // against kSeats when the flags were read.
    const std::string& countName = sm.countName[static_cast<size_t>(a.seat)];
    std::string out;
    if (a.json) {
        out = jsonText(t, countName, all);
    } else {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", t.seconds);
        // The seed can be read without a test, since one was filled in above if the flag was
        // missing. The count is shown with its starting value because the indices are running
        // counts, which mean little without it.
        const std::string head = "Seat " + std::to_string(t.seat) + " (" + countName + " from " +
                                 signedCount(sm.initialRunningCount[static_cast<size_t>(a.seat)]) +
                                 "): " + grouped(t.hands) + " hands in " + seconds + " s, seed " +
                                 std::to_string(*a.seed) + (t.stopped ? " (stopped)" : "");
        out = plainText(t, head, all);
    }
    // Comes before the stop is reported, so a failed write gives status 4 even for a run cut
    // short. What was played is thus on standard output before the message about the stop.
    if (const int e = printResults(out); e != kDone) return e;
    // The library marks the tallies stopped when a stop ended the run,
    // whoever sent it.
    if (t.stopped) return say(kStopped, "stopped after " + grouped(t.hands) + " hands");
    return kDone;
}

}  // namespace korvocli
