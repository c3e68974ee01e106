#include "core/formats/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>

namespace korvo {

std::string FileError::message() const {
    std::string m = file;
    if (line > 0) m += ", line " + std::to_string(line);
    m += ": " + what;
    return m;
}

std::string printableName(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

namespace {

std::string errnoText(int e) {
    return std::strerror(e ? e : EIO);
}

// A name with a NUL would be cut short where the system takes it, and name
// some other file.
bool holdsNul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

// The folder whose saves are refused, by device and inode, and why.
struct SaveRefusal {
    std::mutex mutex;
    bool active = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string reason;
};

SaveRefusal& saveRefusal() {
    static SaveRefusal r;
    return r;
}

// The reason a save to `path` is refused, or nothing.
std::optional<std::string> refusedSave(const std::string& path) {
    SaveRefusal& r = saveRefusal();
    const std::lock_guard<std::mutex> hold(r.mutex);
    if (!r.active) return std::nullopt;
    struct stat st {};
    if (::stat(korvofile::folderOf(path).c_str(), &st) != 0) return std::nullopt;
    if (st.st_dev != r.dev || st.st_ino != r.ino) return std::nullopt;
    return r.reason;
}

// One temporary file, removed again unless it was renamed into place.
struct Temporary {
    std::string target;
    std::string path;
    bool placed = false;

    ~Temporary() {
        if (!path.empty() && !placed) ::unlink(path.c_str());
    }
};

// Creates a new temporary file beside `target` and writes `content` to the
// disk through it. Sets `tmp.path` as soon as the file exists. Returns what
// went wrong, or nothing.
std::optional<std::string> writeTemporary(const std::string& target, const std::string& content,
                                          Temporary& tmp) {
    const int err = korvofile::writeTemporary(target, content, tmp.path);
    if (err == 0) return std::nullopt;
    if (tmp.path.empty())
        return err == EEXIST ? std::string("cannot be written (no free temporary name beside it)")
                             : "cannot be written (" + errnoText(err) + ")";
    return "could not be written completely (" + errnoText(err) + ")";
}

}  // namespace

std::optional<FileError> readWholeFile(const std::string& path, std::string& text,
                                       std::size_t maxBytes) {
    const std::string shown = printableName(path);
    if (holdsNul(path)) return FileError{shown, 0, "the file name holds a NUL character"};
    // Non-blocking, so a pipe in place of the file cannot make the program wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        return FileError{shown, 0,
                         e == ENOENT ? "is missing" : "cannot be opened (" + errnoText(e) + ")"};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return FileError{shown, 0, "cannot be read (" + errnoText(errno) + ")"};
    if (S_ISDIR(st.st_mode)) return FileError{shown, 0, "is a folder, not a file"};
    if (!S_ISREG(st.st_mode)) return FileError{shown, 0, "is not a regular file"};
    auto tooLarge = [&](unsigned long long size) {
        return FileError{shown, 0,
                         "is too large (" + std::to_string(size) +
                             " bytes; no valid file is larger than " + std::to_string(maxBytes) +
                             " bytes)"};
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(st.st_size);

    std::string data;
    data.resize(maxBytes + 1);  // one byte more shows a file that grew meanwhile
    size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileError{shown, 0, "cannot be read (" + errnoText(errno) + ")"};
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) return tooLarge(got);
    data.resize(got);
    text = std::move(data);
    return std::nullopt;
}

std::optional<FileError> writeFilesAtomically(const std::vector<FileContent>& files) {
    const char* const unchanged =
        files.size() == 1 ? "; the old file is unchanged" : "; none of the files was changed";
    for (const auto& f : files) {
        const std::string shown = printableName(f.path);
        if (holdsNul(f.path) || f.path.empty())
            return FileError{
                shown, 0,
                std::string("the file name is empty or holds a NUL character") + unchanged};
        struct stat st {};
        if (::lstat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return FileError{shown, 0, std::string("is a folder, not a file") + unchanged};
        if (auto why = refusedSave(f.path))
            return FileError{shown, 0, "cannot be saved: " + *why + unchanged};
    }

    korvofile::FileSizeSignalHeld held;
    std::vector<Temporary> temps(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        temps[i].target = files[i].path;
        if (auto what = writeTemporary(files[i].path, files[i].content, temps[i]))
            return FileError{printableName(files[i].path), 0, *what + unchanged};
    }
    // Renames within a folder do not fail for want of space; should one fail
    // all the same, the message says which files were already replaced. With
    // more than one file the folder is flushed after each rename, so that the
    // disk holds the renames in their order even after a power cut.
    std::set<std::string> folders;
    std::string placed;
    for (size_t i = 0; i < temps.size(); ++i) {
        Temporary& t = temps[i];
        if (i > 0) korvofile::flushFolder(korvofile::folderOf(temps[i - 1].target));
        if (::rename(t.path.c_str(), t.target.c_str()) != 0) {
            const int e = errno;
            std::string what =
                "could not be replaced (" + errnoText(e) + "); the old file is unchanged";
            if (!placed.empty()) what += ", but " + placed + " was saved";
            return FileError{printableName(t.target), 0, what};
        }
        t.placed = true;
        folders.insert(korvofile::folderOf(t.target));
        placed += (placed.empty() ? "" : " and ") + printableName(t.target);
    }
    for (const auto& folder : folders) korvofile::flushFolder(folder);
    return std::nullopt;
}

std::optional<FileError> writeFileAtomically(const std::string& path, const std::string& content) {
    return writeFilesAtomically({FileContent{path, content}});
}

std::optional<std::string> temporaryTarget(const std::string& fileName) {
    const std::string_view mark(kTemporaryMark);
    const std::size_t tail = mark.size() + kTemporaryLetters;
    if (fileName.size() <= tail || fileName.find('/') != std::string::npos) return std::nullopt;
    const std::size_t at = fileName.size() - tail;
    if (fileName.compare(at, mark.size(), mark) != 0) return std::nullopt;
    if (fileName.find_first_not_of(kTemporaryAlphabet, at + mark.size()) != std::string::npos)
        return std::nullopt;
    return fileName.substr(0, at);
}

void refuseSavesIn(const std::string& folder, const std::string& reason) {
    SaveRefusal& r = saveRefusal();
    const std::lock_guard<std::mutex> hold(r.mutex);
    struct stat st {};
    r.active = !folder.empty() && !holdsNul(folder) && ::stat(folder.c_str(), &st) == 0;
    r.dev = st.st_dev;
    r.ino = st.st_ino;
    r.reason = r.active ? reason : std::string();
}

}  // namespace korvo
