/*
 * Carries a command-line run from its flags to an exit status: it parses the flags, finds and
 * reads the rule and strategy files, writes them with a request into a private temporary folder,
 * and runs the simulation library there in a forked child. Steps that report an error as text
 * return an empty string on success; steps that end in an exit status print their own message
 * through say. The stop state is shared between the signal handlers and runInChild, so
 * catchStopSignals has to come before the run for a stop to reach the child as SIGTERM. The
 * temporary folder lives as long as its TempFolder, and folders left by dead processes are swept
 * whenever a new one is made.
 */
#include "cli/cliutil.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/formats/libraryfile.h"
#include "core/strategy/strategyfile.h"

namespace korvocli {

// Gives texts such as: --seed "x" is not a whole number from 0 to 9. The name already carries its
// dashes, because parseFlags takes it from the typed word.
std::string Flag::bad(const std::string& range) const {
    return name + " \"" + value + "\" is not " + range;
}

std::string takeWorkers(const Flag& f, int& workers) {
    // The value is parsed straight into the caller's variable, so 65 is refused but may already be
    // stored there; after an error the caller must not use it.
    if (!wholeText(f.value, workers) || workers < 1 || workers > 64)
        return f.bad("a whole number from 1 to 64");
    return {};
}

std::string takeSeed(const Flag& f, std::optional<uint64_t>& seed) {
    // Parsed into a local first: on a bad value the caller's optional stays as it was, and a given
    // 0 remains distinct from no seed at all.
    uint64_t s = 0;
    if (!wholeText(f.value, s)) return f.bad("a whole number from 0 to 18446744073709551615");
    seed = s;
    return {};
}

// Hands each recognised flag to take in the order typed and stops at the first error, so flags
// before it have already taken effect.
std::string parseFlags(int argc, char** argv, const option* flags, const char* command,
                       const std::function<std::string(const Flag&)>& take) {
    // Keeps getopt from printing its own messages, since errors are returned as text; resetting
    // optind starts the scan at the first word after the program name.
    opterr = 0;
    optind = 1;
    for (;;) {
        // getopt_long moves optind past the flag and any separate value, so the position is noted
        // before the call to quote the word as typed.
        const int before = optind;
        const int c = getopt_long(argc, argv, "", flags, nullptr);
        if (c == -1) break;
        bool known = false;
        for (const option* o = flags; o->name != nullptr; ++o) known = known || o->val == c;
        if (known) {
            const std::string typed = before < argc ? argv[before] : "";
            // Cutting at '=' turns "--seed=5" into the name "--seed"; without '=' find gives npos
            // and the whole word stays. A flag without a value has a null optarg, passed on as
            // empty text.
            const std::string e = take({c, typed.substr(0, typed.find('=')), optarg ? optarg : ""});
            if (!e.empty()) return e;
            continue;
        }
        // An unknown flag, or one without its value.
        const std::string shown = before < argc ? argv[before] : "?";
        // For a known flag that lacks its value getopt_long leaves that flag's val in optopt; for
        // an unknown long flag it leaves 0.
        if (optopt != 0)
            for (const option* o = flags; o->name != nullptr; ++o)
                if (o->val == optopt) return std::string("--") + o->name + " needs a value";
        return "unknown flag " + shown.substr(0, shown.find('=')) + " (" + command +
               " --help lists the flags)";
    }
    // GNU getopt moves plain words behind the flags, so whatever remains at optind is an argument
    // no flag has claimed.
    if (optind < argc)
        return std::string("unexpected argument \"") + argv[optind] + "\" (" + command +
               " --help lists the flags)";
    return {};
}

fs::path executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Looks for the marker file beside the program first, then in the installed place relative to it.
// If neither has it, the program's own folder is returned, so a result does not prove that the
// marker exists.
fs::path shippedPlace(const fs::path& exeFolder, const char* installed, const char* marker) {
    std::error_code ec;
    if (fs::is_regular_file(exeFolder / marker, ec)) return exeFolder;
    const fs::path other = (exeFolder / installed).lexically_normal();
    return fs::is_regular_file(other / marker, ec) ? other : exeFolder;
}

// A relative XDG_DATA_HOME is ignored, as the XDG convention asks, and HOME is tried instead. With
// neither usable the path is empty, which callers must test before appending a file name.
fs::path dataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg != nullptr && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0)
        base = fs::path(home) / ".local" / "share";
    else
        return {};
    return base / "Larkvale" / "korvoplay";
}

std::string grouped(int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // at i = 1 (six left) and i = 4 (three left), giving 1,234,567. The i != 0 test keeps
        // 123456 from starting with a comma.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (v < 0 ? "-" : "") + out;
}

std::string jsonNumber(double v) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(v)) return "null";
    char buf[64];
    // Writes the shortest text that reads back as the same double, with a point whatever the
    // locale; that is far below 64 characters.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The path stays empty until a folder was really made. The error_code form is used because a
    // destructor must not throw over a file that cannot be removed.
    if (!path.empty()) fs::remove_all(path, ec);
}

fs::path temporaryBase() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && tmpdir[0] == '/' ? fs::path(tmpdir) : fs::path("/tmp");
}

namespace {

// Shared by makeTempFolder, which builds the names, and ownerOf, which parses them; a change to
// the name pattern has to be made in both.
constexpr const char* kFolderPrefix = "korvosim-";

// This process's pid namespace ("pid:[4026531836]" gives 4026531836); 0
// when it cannot be told.
unsigned long long pidNamespace() {
    std::error_code ec;
    const std::string link = fs::read_symlink("/proc/self/ns/pid", ec).string();
    const size_t open = link.find('[');
    unsigned long long id = 0;
    // The order matters: the length is computed only once '[' is known to exist. For the 16
    // characters of "pid:[4026531836]", '[' is at 4 and 16 - 4 - 2 leaves the ten digits.
    if (ec || open == std::string::npos ||
        !wholeText(link.substr(open + 1, link.size() - open - 2), id))
        return 0;
    return id;
}

// The owner's pid of a folder named "korvosim-<pid>.<namespace>-XXXXXX"
// made in namespace `ns`; 0 for any other name.
pid_t ownerOf(const std::string& name, unsigned long long ns) {
    const size_t prefix = std::strlen(kFolderPrefix);
    if (name.compare(0, prefix, kFolderPrefix) != 0) return 0;
    // The prefix itself ends in '-', so the search for the second dash starts behind it.
    const size_t dot = name.find('.', prefix), dash = name.find('-', prefix);
    // The size must be the dash, six random characters and nothing more: in
    // "korvosim-1234.4026531836-aB3xYz" the dash is at 24 and the size is 31.
    if (dot == std::string::npos || dash == std::string::npos || dot > dash ||
        name.size() != dash + 7)
        return 0;
    pid_t pid = 0;
    unsigned long long folderNs = 0;
    // A pid means something only inside its own namespace. A folder made by a live process in a
    // container sharing this directory would otherwise look abandoned.
    if (!wholeText(name.substr(prefix, dot - prefix), pid) || pid <= 0 ||
        !wholeText(name.substr(dot + 1, dash - dot - 1), folderNs) || folderNs != ns)
        return 0;
    return pid;
}

}  // namespace

// Deletes folders whose owning process no longer exists and returns how many went. A folder is
// kept whenever a check fails or leaves doubt, so one whose pid has been reused stays until that
// process ends too.
int removeLeftFolders(const fs::path& base) {
    const unsigned long long ns = pidNamespace();
    DIR* dir = opendir(base.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        const pid_t owner = ownerOf(name, ns);
        if (owner == 0 || owner == getpid()) continue;
        // A folder (never a link) of this user, whose process is gone.
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW examines the entry itself, so a link with a matching name is skipped
        // rather than followed to its target.
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
            continue;
        // Signal 0 delivers nothing and only asks whether the pid exists. ESRCH alone proves it
        // gone; EPERM, for example, means it is alive under another user.
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ec;
        // On failure remove_all returns the largest value of its unsigned type, so the count alone
        // would look like success.
        if (fs::remove_all(base / name, ec) > 0 && !ec) ++removed;
    }
    closedir(dir);
    return removed;
}

std::string makeTempFolder(TempFolder& t) {
    const fs::path base = temporaryBase();
    removeLeftFolders(base);
    // The six X must stay in step with the length test in ownerOf.
    std::string pattern = (base / (kFolderPrefix + std::to_string(getpid()) + "." +
                                   std::to_string(pidNamespace()) + "-XXXXXX"))
                              .string();
    // mkdtemp replaces the X characters inside this string and creates the folder for this user
    // only; the path is handed to the TempFolder only after that succeeded, so a failure leaves
    // nothing to delete.
    if (mkdtemp(pattern.data()) == nullptr)
        return "cannot create a temporary folder in " + base.string() + ": " + std::strerror(errno);
    t.path = pattern;
    return {};
}

// Creates or empties the file and writes the whole text; the result is empty on success, otherwise
// the system's reason. O_NOFOLLOW makes the open fail if the last part of the path is a link. A
// failure midway leaves a partial file.
std::string writeText(const fs::path& p, const std::string& text) {
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from what was accepted.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The code is saved because close may change errno; a write of zero bytes sets none,
            // so EIO stands in and the loop cannot spin.
            const int e = n < 0 ? errno : EIO;
            close(fd);
            return std::strerror(e);
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (close(fd) != 0) return std::strerror(errno);
    return {};
}

// Finds out by writing one MiB, since a full disk or a quota may still let an empty file be
// created. The probe is removed even if only part of it was written.
std::string folderTakesFiles(const fs::path& folder) {
    const fs::path probe = folder / "space-check";
    const std::string why = writeText(probe, std::string(1 << 20, '\0'));
    std::error_code ec;
    fs::remove(probe, ec);
    return why;
}

// Makes text fit for one terminal line: control characters and broken UTF-8 sequences appear as
// visible escapes, so a file name cannot break the line or send terminal commands.
std::string shown(const std::string& text) {
    std::string out;
    const auto escape = [&](unsigned char c) {
        char buf[8];
        switch (c) {
            case '\n':
                out += "\\n";
                return;
            case '\t':
                out += "\\t";
                return;
            case '\r':
                out += "\\r";
                return;
            case 0x1b:
                out += "\\e";
                return;
            default:
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
        }
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence of a printable code point passes; anything
        // else goes byte by byte.
        const size_t len = c >= 0xf0 && c <= 0xf4  ? 4
                           : c >= 0xe0             ? 3
                           : c >= 0xc2 && c < 0xe0 ? 2
                                                   : 0;
        bool whole = len != 0 && i + len <= text.size();
        // Keeps the payload bits of the first byte; each following byte adds six. For C3 A9 that
        // is 3, then 3 * 64 + 0x29 = 0xE9, which passes as é.
        uint32_t cp = len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; whole && k < len; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        // Code points 0x80 to 0x9f are control characters, so C2 85 comes out as \xc2\x85.
        // Surrogates and code points written in more bytes than they need are refused as well.
        whole = whole && cp >= 0xa0 && !(cp >= 0xd800 && cp <= 0xdfff) && cp <= 0x10ffff &&
                !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000);
        if (whole) {
            out.append(text, i, len);
            i += len;
        } else {
            escape(c);
            ++i;
        }
    }
    return out;
}

// Returns the status it was given, so a caller can report and leave in one statement; warnings
// pass kDone and ignore the result. A newline inside the message is escaped, which keeps each
// message on one line.
int say(int status, const std::string& what) {
    const std::string line = "korvosim: " + shown(what) + "\n";
    const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
    return status;
}

int refuse(const std::string& what) {
    return say(kBadInput, what);
}

// fputs may only fill the buffer, so a full disk or closed pipe can show up first at the flush;
// both are checked before success is reported.
int printResults(const std::string& text) {
    errno = 0;
    const bool put = std::fputs(text.c_str(), stdout) >= 0;
    // Saved before fflush can overwrite it, so the message names the first cause.
    const int first = errno;
    if (std::fflush(stdout) == 0 && put && std::ferror(stdout) == 0) return kDone;
    const int e = first != 0 ? first : errno != 0 ? errno : EIO;
    return say(
        kSystemFailed,
        std::string("the system failed: the results cannot be written to standard output (") +
            std::strerror(e) + ")");
}

std::string loadInputs(const std::string& rulFlag, const std::string& stgFlag, Inputs& in) {
    in.rul = rulFlag;
    if (in.rul.empty()) {
        const fs::path shipped = shippedPlace(executableFolder(), KORVO_INSTALLED_SHARED, "bj.rul");
        const fs::path data = dataFolder();
        std::error_code ec;
        // A copy in the user's data folder wins over the shipped one; without either, the shipped
        // path is kept and the read below reports the failure.
        in.rul =
            !data.empty() && fs::exists(data / "bj.rul", ec) ? data / "bj.rul" : shipped / "bj.rul";
    }
    // Defaults come first and the file is read over them. The order is fixed, because the settings
    // also name the strategy file read next.
    korvo::designDefaults(in.gs, in.sm);
    std::string warning;
    if (const auto e = korvo::readSettingsFile(in.rul.string(), in.gs, in.sm, &warning))
        return e->message();
    // The readers' warnings name their file and line themselves.
    if (!warning.empty()) say(kDone, warning);
    // A name from the settings is taken relative to the settings file's folder, and an absolute
    // one replaces that folder. A path from the flag is used as given.
    in.stg = stgFlag.empty() ? in.rul.parent_path() / in.gs.strategyFile : fs::path(stgFlag);
    const korvo::StrategyReadResult read = korvo::readStrategyFile(in.stg.string(), in.sm);
    if (read.error) return read.error->message();
    if (!read.warning.empty()) say(kDone, read.warning);
    return {};
}

// Both storability checks run before the folder is made, so unsuitable input leaves nothing on
// disk. Once made, the folder belongs to temp and is removed with it, also when a later write
// fails.
int prepareRunFolder(TempFolder& temp, const Inputs& in, const char* requestFile,
                     const std::string& request) {
    // What the files cannot hold is the user's; what cannot be written, the system's.
    if (const auto why = korvo::settingsNotStorable(in.gs, in.sm))
        return refuse(in.rul.string() + ": " + *why);
    if (const auto why = korvo::strategyNotStorable(in.sm))
        return refuse(in.stg.string() + ": " + *why);
    if (const std::string e = makeTempFolder(temp); !e.empty())
        return say(kSystemFailed, "the system failed: " + e);
    const fs::path& folder = temp.path;
    const auto failed = [&](const std::string& file, const std::string& why) {
        return say(kSystemFailed, "the system failed: " + file + " cannot be written into " +
                                      folder.string() + " (" + why + ")");
    };
    if (const auto e = korvo::writeSettingsFile((folder / "sim.rul").string(), in.gs, in.sm))
        return failed("sim.rul", e->what);
    if (const auto e = korvo::writeStrategyFile((folder / korvo::kSimTableFile).string(), in.sm))
        return failed(korvo::kSimTableFile, e->what);
    if (const std::string e = writeText(folder / requestFile, request); !e.empty())
        return failed(requestFile, e);
    return kDone;
}

// Returns the first of the two places that holds the file, or an empty path with the reason in
// why. A damaged file beside the program ends the search: the installed copy is not tried in its
// place.
fs::path libraryFile(std::string& why) {
    const char* name = "libKORVOSIM.so";
    const fs::path exeFolder = executableFolder();
    const fs::path beside = exeFolder / name;
    const fs::path installed = (exeFolder / KORVO_INSTALLED_LIBRARY).lexically_normal() / name;
    std::error_code ec;
    for (const fs::path& p : {beside, installed})
        if (fs::is_regular_file(p, ec)) {
            // A damaged copy would crash the child that loads it: named here instead.
            if (const auto problem = korvo::sharedLibraryFileProblem(p.string())) {
                why = "the simulation library " + p.string() + " cannot be used: " + *problem;
                return {};
            }
            return p;
        }
    why = "the simulation library is missing: neither " + beside.string() + " nor " +
          installed.string() + " is a file";
    return {};
}

namespace {

// Written by a signal handler and read by normal code, hence the type. stopSeen stays set once
// raised; runningChild is 0 while there is no child to signal.
volatile sig_atomic_t stopSeen = 0;
volatile sig_atomic_t runningChild = 0;

void onStop(int) {
    // The handler may run between a failed call and the reading of its errno, and kill can change
    // errno.
    const int saved = errno;
    stopSeen = 1;
    // The test matters: kill with pid 0 would signal the whole process group.
    if (runningChild > 0) kill(runningChild, SIGTERM);
    errno = saved;
}

// The child's way to stop the run: the library ends every worker at its
// next round and writes the results of what was played.
using SimStop = void (*)(int32_t);
// Set only in the child after fork, from the loaded library; null if the library has no such
// entry.
SimStop childStop = nullptr;
void onChildStop(int) {
    if (childStop != nullptr) childStop(1);
}

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Exit statuses of the child before it runs the library.
constexpr int kNoLoad = 10, kNoEntry = 11, kNoFolder = 12, kOrphan = 13;

}  // namespace

// SA_RESTART is not set, so a stop can interrupt blocking calls with EINTR, which the loops around
// write and waitpid allow for.
void catchStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    // With this signal ignored, a write beyond the file size limit fails with an error that can be
    // reported instead of killing the process. The child inherits the setting through fork.
    signal(SIGXFSZ, SIG_IGN);
}

bool stopRequested() {
    return stopSeen != 0;
}

// Loads and runs the library in a child process, so a crash there ends the child and becomes a
// message in why. Waits for the end and returns an exit status; kDone says only that run returned,
// not that result files exist.
int runInChild(const fs::path& library, const char* entry, const fs::path& folder,
               const std::function<void(void*)>& run, std::string& why) {
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    // Stop signals wait until the child's pid is known here and the child
    // has its own handlers: none is lost in between.
    const sigset_t stops = stopSignals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        const int e = errno;
        sigprocmask(SIG_SETMASK, &before, nullptr);
        why =
            std::string("the system failed: the run cannot be started (") + std::strerror(e) + ")";
        return kSystemFailed;
    }
    if (child == 0) {
        // Killed when the parent dies; a parent already gone is caught by
        // the pid check.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(kOrphan);
        // RTLD_NOW resolves every function at load, so a missing one shows up here and not in the
        // middle of a run. Loading comes before chdir, so a relative library path still refers to
        // the starting folder.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) _exit(kNoLoad);
        void* start = dlsym(handle, entry);
        if (start == nullptr) _exit(kNoEntry);
        childStop = reinterpret_cast<SimStop>(dlsym(handle, "SIMSTOP"));
        struct sigaction stop {};
        // Without the library's stop entry the default action applies: a stop kills the child, and
        // the parent reports kStopped.
        stop.sa_handler = childStop != nullptr ? onChildStop : SIG_DFL;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, nullptr);
        sigaction(SIGTERM, &stop, nullptr);
        // The child inherited the blocked mask; a stop held back until now reaches the handlers
        // just installed.
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (chdir(folder.c_str()) != 0) _exit(kNoFolder);
        run(start);
        // Leaves without running exit handlers or flushing streams copied from the parent, so run
        // must have closed its own files by then.
        _exit(0);
    }
    // Has to be set before the mask is restored: a pending stop is delivered at that moment, and
    // onStop needs the pid to pass it on.
    runningChild = child;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (stopSeen) kill(child, SIGTERM);  // a stop that came before the child
    int status = 0;
    // A stop interrupts the wait, but the child still needs time to write its results, so waiting
    // goes on.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) break;
    // The child has been reaped and its pid may be given to another process, so later stops must
    // not be sent to it.
    runningChild = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return kDone;
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const char* name = strsignal(sig);
        const std::string named =
            std::string(name != nullptr ? name : "a signal") + ", signal " + std::to_string(sig);
        // These signals normally come from outside the run, so they count as a stop; others, such
        // as a segmentation fault, are reported as a failure of the library.
        if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP || sig == SIGKILL) {
            why = "stopped: the run was ended (" + named + ") before it wrote its results";
            return kStopped;
        }
        why = "the run failed: the library ended with " + named + " (" + library.string() +
              " may be damaged)";
        return kCannotRun;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    why = code == kNoLoad ? "cannot load " + library.string() +
                                ": the file is damaged or not a library for this system"
          : code == kNoEntry  ? library.string() + " has no " + entry
          : code == kNoFolder ? "the system failed: cannot enter " + folder.string()
          : code == kOrphan
              ? "the run failed: it cannot be tied to this process"
              : "the run failed (its process ended with status " + std::to_string(code) + ")";
    return code == kNoFolder ? kSystemFailed : kCannotRun;
}

// Tells two causes apart after a run without its result file: if the folder no longer takes a test
// file, the system is at fault, otherwise the library.
int noResults(const fs::path& folder, const char* file) {
    if (const std::string why = folderTakesFiles(folder); !why.empty())
        return say(kSystemFailed, "the system failed: the library could not write " +
                                      std::string(file) + " into " + folder.string() + " (" + why +
                                      ")");
    return say(kCannotRun, "the library wrote no " + std::string(file) + " in " + folder.string() +
                               " from inputs this program reads as sound");
}

void clearProgressLine() {
    // Returns to the start of the line and erases to its end. It is written directly, because say
    // would turn the escape into visible text; sizeof - 1 leaves out the closing zero byte.
    const char clear[] = "\r\033[K";
    const ssize_t ignored = write(STDERR_FILENO, clear, sizeof clear - 1);
    (void)ignored;
}

}  // namespace korvocli
