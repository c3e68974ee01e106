#include "simlib/simresults.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <random>

#include "simlib/simengine.h"

namespace korvosim {

namespace {

void appendInt(std::string& out, int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

}  // namespace

std::string moneyText(double v) {
    if (v == 0) return "0";  // also turns -0 into 0
    // Round to 15 significant digits first, then write them out in plain
    // decimal whatever the magnitude.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = sci[0] == '-';
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    int exp = 0;
    const char* expBegin = sci.data() + e + 1;
    if (*expBegin == '+') ++expBegin;
    std::from_chars(expBegin, sci.data() + sci.size(), exp);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    const int intDigits = exp + 1;  // digits before the point
    if (intDigits <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-intDigits), '0');
        out += digits;
    } else if (static_cast<size_t>(intDigits) >= digits.size()) {
        out += digits;
        out.append(static_cast<size_t>(intDigits) - digits.size(), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(intDigits));
        out += '.';
        out.append(digits, static_cast<size_t>(intDigits), std::string::npos);
    }
    return out;
}

std::string simResultsText(const SimEngine& e) {
    static constexpr const char* kLabels[kHandStats] = {
        "Hands Won ", "  Single  ", "  BJack   ", "  DD Wins ",    "Hands Lost",     "Surrendered",
        "  Single  ", "  DD Loss ", "Hands Push", "Insurance Won", "Insurance Lost",
    };
    std::string out;
    out.reserve(3 * 28 * 24);
    auto labelLine = [&out](const char* label, int64_t v) {
        out += '"';
        out += label;
        out += "\",";
        appendInt(out, v);
        out += "\r\n";
    };
    for (int p = 1; p <= kSeats; ++p) {
        if (e.seatType[p] == 0) continue;
        const SimSeat& st = e.seat[p];
        labelLine("Player", p);
        labelLine("Total Hands", st.handsPlayed);
        for (int k = 0; k < kHandStats; ++k) labelLine(kLabels[k], st.handStats[k]);
    }
    for (int p = 1; p <= kSeats; ++p) {
        if (e.seatType[p] == 0) continue;
        const SimSeat& st = e.seat[p];
        for (int r = 0; r < kCountRanges; ++r) {
            appendInt(out, st.countStats[1][r]);
            out += ',';
            appendInt(out, st.countStats[2][r]);
            out += ',';
            appendInt(out, st.countStats[3][r]);
            out += "\r\n";
        }
    }
    for (int p = 1; p <= kSeats; ++p) {
        if (e.seatType[p] == 0) continue;
        const SimSeat& st = e.seat[p];
        out += moneyText(st.currentBankroll);
        out += ',';
        out += moneyText(st.currentBankroll - e.bankroll[p]);
        out += ',';
        appendInt(out, st.totalWagered);
        out += "\r\n";
    }
    return out;
}

namespace {

// While it lives, a file-size limit makes this thread's writes fail instead
// of ending the host program with SIGXFSZ: the signal is held back, and one
// raised meanwhile is taken off before it is let through again (unless the
// host was holding it back itself).
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&xfsz_);
        sigaddset(&xfsz_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &xfsz_, &old_);
    }
    ~FileSizeSignalHeld() {
        sigset_t pending;
        sigemptyset(&pending);
        const timespec none{};
        if (!sigismember(&old_, SIGXFSZ) && sigpending(&pending) == 0 &&
            sigismember(&pending, SIGXFSZ))
            while (sigtimedwait(&xfsz_, nullptr, &none) == SIGXFSZ) {
            }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t xfsz_{}, old_{};
};

// A new file of a unique name beside `target`, created exclusively (never
// through a link) with owner-only rights; -1 when none can be made.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temp) {
    thread_local std::mt19937_64 gen = [] {
        std::random_device rd;
        return std::mt19937_64((uint64_t(rd()) << 32) ^ rd() ^ uint64_t(::getpid()));
    }();
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = ".tmp";
        for (int i = 0; i < 8; ++i) suffix += kChars[gen() % (sizeof kChars - 1)];
        temp = target;
        temp += suffix;
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool writeSimResults(const std::filesystem::path& folder, const SimEngine& e) {
    return writeResultFile(folder / "simoutput.sim", simResultsText(e));
}

bool writeResultFile(const std::filesystem::path& target, const std::string& text) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    FileSizeSignalHeld held;
    std::filesystem::path temp;
    const int fd = createTemporary(target, temp);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The results are in place; flushing the folder makes the rename last.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace korvosim
