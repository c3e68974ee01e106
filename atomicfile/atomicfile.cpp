/*
 * Replaces a file's content in one step. replaceFile() holds back the file-size signal, has
 * writeTemporary() put the content on disk under a new name, renames that over the target and
 * flushes the folder. Failures travel up as errno values, with 0 for success.
 */
#include "atomicfile/atomicfile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

namespace korvofile {

namespace {

sigset_t fileSizeSignal() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGXFSZ);
    return s;
}

// Random letters for temporary names; uniqueness itself comes from creating
// the file exclusively.
std::string randomSuffix() {
    // One generator per thread needs no lock; the process id in the seed helps keep two processes
    // apart.
    thread_local std::mt19937_64 gen = [] {
        std::random_device rd;
        return std::mt19937_64((uint64_t(rd()) << 32) ^ rd() ^ uint64_t(::getpid()));
    }();
    const std::string_view letters(kTemporaryAlphabet);
    std::string s(kTemporaryLetters, 'x');
    for (char& c : s) c = letters[gen() % letters.size()];
    return s;
}

}  // namespace

FileSizeSignalHeld::FileSizeSignalHeld() {
    const sigset_t xfsz = fileSizeSignal();
    pthread_sigmask(SIG_BLOCK, &xfsz, &old_);
}

FileSizeSignalHeld::~FileSizeSignalHeld() {
    if (!sigismember(&old_, SIGXFSZ)) {
        const sigset_t xfsz = fileSizeSignal();
        sigset_t pending;
        sigemptyset(&pending);
        const timespec none{};
        // The zero timeout makes sigtimedwait() return at once when nothing is left, which ends
        // the loop.
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ))
            while (sigtimedwait(&xfsz, nullptr, &none) == SIGXFSZ) {
            }
    }
    // Must come last: unblocking with the signal still pending would deliver it.
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

int writeTemporary(const std::string& target, const std::string& content, std::string& temp) {
    int fd = -1;
    // Only a name already taken is worth another try; other errors return at once with `temp`
    // untouched.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string candidate = target + kTemporaryMark + randomSuffix();
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            temp = candidate;
        else if (errno != EEXIST)
            return errno;
    }
    if (fd < 0) return EEXIST;

    int err = 0;
    size_t done = 0;
    while (done < content.size()) {
        // A write may be partial: if 4096 of 10000 bytes go out, the next call offers the
        // remaining 5904.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of zero sets no errno and could repeat forever, so it counts as EIO.
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the caller renames, or a power cut could leave the new
    // name on incomplete content. The first error is the one kept.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

// "/a/b.rul" gives "/a", "/b.rul" gives "/" and "b.rul" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int replaceFile(const std::string& target, const std::string& content) {
    FileSizeSignalHeld held;
    std::string temp;
    int err = writeTemporary(target, content, temp);
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        // An empty name means no temporary was created.
        if (!temp.empty()) ::unlink(temp.c_str());
        return err;
    }
    flushFolder(folderOf(target));
    return 0;
}

}  // namespace korvofile
