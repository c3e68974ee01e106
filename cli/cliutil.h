// What korvosim's commands share: exit statuses, where the shipped files
// and the data folder are, reading the flags and the inputs, the private
// temporary folder, running the library in a child process, number texts.
#pragma once

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/settings/settings.h"

namespace korvocli {

namespace fs = std::filesystem;

// Exit statuses: done; stopped (fewer hands played than asked); the user's
// input is bad; the library could not be run; the system failed (a full or
// unwritable temporary folder or standard output).
constexpr int kDone = 0, kStopped = 1, kBadInput = 2, kCannotRun = 3, kSystemFailed = 4;

// A whole number of plain digits (no sign, no blanks).
template <typename T>
bool wholeText(const std::string& text, T& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// One flag as getopt_long gave it: its code, its name as typed ("--hands")
// and its value.
struct Flag {
    int code = 0;
    std::string name, value;
    // `--hands "0" is not <range>`.
    std::string bad(const std::string& range) const;
};
// Reads the flags of argv by `flags` (ending in a null entry), handing each
// to `take`, which gives empty or the refusal. Empty, or the refusal: the
// one `take` gave, an unknown flag, a flag without its value, an argument
// that is no flag (those name "<command> --help" for the list).
std::string parseFlags(int argc, char** argv, const option* flags, const char* command,
                       const std::function<std::string(const Flag&)>& take);
// The flags both commands take alike: `--workers` (1 to 64) and `--seed`
// (any 64-bit number). Empty, or the refusal.
std::string takeWorkers(const Flag& f, int& workers);
std::string takeSeed(const Flag& f, std::optional<uint64_t>& seed);

fs::path executableFolder();
// Beside the executable (the build tree), else the install layout relative
// to it, wherever the first holds `marker`.
fs::path shippedPlace(const fs::path& exeFolder, const char* installed, const char* marker);
// $XDG_DATA_HOME/Larkvale/korvoplay (or under ~/.local/share); empty
// without either.
fs::path dataFolder();

// "1,234,567".
std::string grouped(int64_t v);
// A number as JSON writes it; null when not finite.
std::string jsonNumber(double v);
// A text as a JSON string, quoted and escaped.
std::string jsonString(const std::string& s);

// The private folder, removed with everything in it when the run is over.
struct TempFolder {
    fs::path path;
    ~TempFolder();
};
// Where the private folders go: $TMPDIR when it is an absolute path, else /tmp.
fs::path temporaryBase();
// "korvosim-<pid>.<pid namespace>-XXXXXX": the name says which process owns
// the folder, so that one left by a killed run can be told from one in use.
// Removes, under `base`, the folders of that form that belong to this user
// and whose process (in this pid namespace) no longer exists. Gives how many
// were removed.
int removeLeftFolders(const fs::path& base);
// Removes what killed runs left, then creates the folder under
// temporaryBase(); empty on success, else the problem.
std::string makeTempFolder(TempFolder& t);

// Empty, or why the text could not be written.
std::string writeText(const fs::path& p, const std::string& text);

// Empty when `folder` takes a file of a megabyte (written, then removed);
// otherwise why not ("No space left on device").
std::string folderTakesFiles(const fs::path& folder);

// `text` as a terminal may show it: control characters, DEL, and bytes that
// are no UTF-8 or encode a C1 control become "\xNN" ("\n", "\t", "\r",
// "\e" for the common ones), so that echoed input cannot move the cursor or
// change colours.
std::string shown(const std::string& text);

// Says "korvosim: <what>" on standard error, control characters shown
// escaped; gives `status`.
int say(int status, const std::string& what);
// say(kBadInput, what).
int refuse(const std::string& what);
// Writes `text` on standard output and flushes it. Gives kDone, or
// kSystemFailed once the failure is said.
int printResults(const std::string& text);

// The settings and strategy a command runs on, and the files they came from.
struct Inputs {
    fs::path rul, stg;
    korvo::GameSettings gs;
    korvo::StrategyModel sm;
};
// Reads the settings over the design defaults from `rulFlag` (default: bj.rul
// in the data folder, else the shipped one), then the strategy file from
// `stgFlag` (default: the one the settings name, beside them). Warnings go to
// standard error. Empty, or the refusal.
std::string loadInputs(const std::string& rulFlag, const std::string& stgFlag, Inputs& in);

// Makes the private folder and writes the inputs into it, with `requestFile`
// holding `request`. kDone, or the exit status once the problem is said.
int prepareRunFolder(TempFolder& temp, const Inputs& in, const char* requestFile,
                     const std::string& request);

// libKORVOSIM.so beside the executable, else in the install layout. Empty
// when neither place holds it; `why` then names the files looked for.
fs::path libraryFile(std::string& why);

// From now on SIGINT and SIGTERM only note a stop and are passed on to the
// running child (as SIGTERM), whether they reached the whole process group
// (Ctrl-C) or this process alone (a script, a job runner). SIGXFSZ is
// ignored, so that a file-size limit fails a write instead of ending the
// program unsaid.
void catchStopSignals();
bool stopRequested();

// Runs `library` in a child process in `folder`: loads it, looks up `entry`
// and hands it to `run`; SIGINT and SIGTERM in the child call the library's
// SIMSTOP, which ends the run with what was played. The child ends with this
// process: killed when it dies, however it dies. The parent waits. Gives
// kDone when the child ended of itself (the caller tells a stopped run by
// what was played); kStopped when a stop signal (SIGINT, SIGTERM, SIGHUP,
// SIGKILL) ended it before it wrote anything; else kCannotRun (a library
// that cannot be loaded, a crash). With either of the last two, `why` says
// what went wrong.
int runInChild(const fs::path& library, const char* entry, const fs::path& folder,
               const std::function<void(void*)>& run, std::string& why);

// After a run that wrote none of `file` (and was not stopped): kSystemFailed
// when the folder cannot take a file (full, unwritable), else kCannotRun;
// says which, naming `file` and the folder.
int noResults(const fs::path& folder, const char* file);

// Clears the progress line on standard error.
void clearProgressLine();

// `korvosim indices ...` (argv[0] is "indices").
int runIndicesCommand(int argc, char** argv);

}  // namespace korvocli
