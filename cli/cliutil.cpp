#include "cli/cliutil.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/strategy/strategyfile.h"

namespace korvocli {

std::string Flag::bad(const std::string& range) const {
    return name + " \"" + value + "\" is not " + range;
}

std::string takeWorkers(const Flag& f, int& workers) {
    if (!wholeText(f.value, workers) || workers < 1 || workers > 64)
        return f.bad("a whole number from 1 to 64");
    return {};
}

std::string takeSeed(const Flag& f, std::optional<uint64_t>& seed) {
    uint64_t s = 0;
    if (!wholeText(f.value, s)) return f.bad("a whole number from 0 to 18446744073709551615");
    seed = s;
    return {};
}

std::string parseFlags(int argc, char** argv, const option* flags, const char* command,
                       const std::function<std::string(const Flag&)>& take) {
    opterr = 0;
    optind = 1;
    for (;;) {
        const int before = optind;
        const int c = getopt_long(argc, argv, "", flags, nullptr);
        if (c == -1) break;
        bool known = false;
        for (const option* o = flags; o->name != nullptr; ++o) known = known || o->val == c;
        if (known) {
            const std::string typed = before < argc ? argv[before] : "";
            const std::string e = take({c, typed.substr(0, typed.find('=')), optarg ? optarg : ""});
            if (!e.empty()) return e;
            continue;
        }
        // An unknown flag, or one without its value.
        const std::string shown = before < argc ? argv[before] : "?";
        if (optopt != 0)
            for (const option* o = flags; o->name != nullptr; ++o)
                if (o->val == optopt) return std::string("--") + o->name + " needs a value";
        return "unknown flag " + shown.substr(0, shown.find('=')) + " (" + command +
               " --help lists the flags)";
    }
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

fs::path shippedPlace(const fs::path& exeFolder, const char* installed, const char* marker) {
    std::error_code ec;
    if (fs::is_regular_file(exeFolder / marker, ec)) return exeFolder;
    const fs::path other = (exeFolder / installed).lexically_normal();
    return fs::is_regular_file(other / marker, ec) ? other : exeFolder;
}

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
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (v < 0 ? "-" : "") + out;
}

std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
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
    if (!path.empty()) fs::remove_all(path, ec);
}

std::string makeTempFolder(TempFolder& t) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp") / "korvosim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return std::string("cannot create a temporary folder: ") + std::strerror(errno);
    t.path = pattern;
    return {};
}

bool writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

int refuse(const std::string& what) {
    std::fprintf(stderr, "korvosim: %s\n", what.c_str());
    return kBadInput;
}

std::string loadInputs(const std::string& rulFlag, const std::string& stgFlag, Inputs& in) {
    in.rul = rulFlag;
    if (in.rul.empty()) {
        const fs::path shipped = shippedPlace(executableFolder(), KORVO_INSTALLED_SHARED, "bj.rul");
        const fs::path data = dataFolder();
        std::error_code ec;
        in.rul =
            !data.empty() && fs::exists(data / "bj.rul", ec) ? data / "bj.rul" : shipped / "bj.rul";
    }
    korvo::designDefaults(in.gs, in.sm);
    std::string warning;
    if (const auto e = korvo::readSettingsFile(in.rul.string(), in.gs, in.sm, &warning))
        return e->message();
    if (!warning.empty())
        std::fprintf(stderr, "korvosim: %s: %s\n", in.rul.c_str(), warning.c_str());
    in.stg = stgFlag.empty() ? in.rul.parent_path() / in.gs.strategyFile : fs::path(stgFlag);
    const korvo::StrategyReadResult read = korvo::readStrategyFile(in.stg.string(), in.sm);
    if (read.error) return read.error->message();
    if (!read.warning.empty())
        std::fprintf(stderr, "korvosim: %s: %s\n", in.stg.c_str(), read.warning.c_str());
    return {};
}

int prepareRunFolder(TempFolder& temp, const Inputs& in, const char* requestFile,
                     const std::string& request) {
    if (const std::string e = makeTempFolder(temp); !e.empty()) {
        std::fprintf(stderr, "korvosim: %s\n", e.c_str());
        return kCannotRun;
    }
    const fs::path& folder = temp.path;
    if (const auto e = korvo::writeSettingsFile((folder / "sim.rul").string(), in.gs, in.sm))
        return refuse(e->message());
    if (const auto e = korvo::writeStrategyFile((folder / korvo::kSimTableFile).string(), in.sm))
        return refuse(e->message());
    if (!writeText(folder / requestFile, request)) {
        std::fprintf(stderr, "korvosim: cannot write into %s\n", folder.c_str());
        return kCannotRun;
    }
    return kDone;
}

fs::path libraryFile() {
    return shippedPlace(executableFolder(), KORVO_INSTALLED_LIBRARY, "libKORVOSIM.so") /
           "libKORVOSIM.so";
}

namespace {

volatile sig_atomic_t stopSeen = 0;
volatile sig_atomic_t runningChild = 0;

void onStop(int signal) {
    stopSeen = 1;
    if (signal == SIGTERM && runningChild > 0) kill(runningChild, SIGTERM);
}

// The child's way to stop the run: the library ends every worker at its
// next round and writes the results of what was played.
using SimStop = void (*)(int32_t);
SimStop childStop = nullptr;
void onChildStop(int) {
    if (childStop != nullptr) childStop(1);
}

}  // namespace

void catchStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
}

bool stopRequested() {
    return stopSeen != 0;
}

int runInChild(const fs::path& library, const char* entry, const fs::path& folder,
               const std::function<void(void*)>& run, std::string& why) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        why = std::string("cannot start the run: ") + std::strerror(errno);
        return kCannotRun;
    }
    if (child == 0) {
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) _exit(10);
        void* start = dlsym(handle, entry);
        if (start == nullptr) _exit(11);
        childStop = reinterpret_cast<SimStop>(dlsym(handle, "SIMSTOP"));
        struct sigaction stop {};
        stop.sa_handler = childStop != nullptr ? onChildStop : SIG_DFL;
        sigaction(SIGINT, &stop, nullptr);
        sigaction(SIGTERM, &stop, nullptr);
        if (chdir(folder.c_str()) != 0) _exit(12);
        run(start);
        _exit(0);
    }
    runningChild = child;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) break;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        why = code == 10   ? "cannot load " + library.string() + ": the file is missing or damaged"
              : code == 11 ? library.string() + " has no " + entry
                           : "the run failed";
        return WIFSIGNALED(status) ? kStopped : kCannotRun;
    }
    return kDone;
}

void clearProgressLine() {
    const char clear[] = "\r\033[K";
    const ssize_t ignored = write(STDERR_FILENO, clear, sizeof clear - 1);
    (void)ignored;
}

}  // namespace korvocli
