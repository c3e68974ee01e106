// Writing a file so that it is either the old or the new one whatever
// happens: the content goes to a temporary file beside the target, is
// flushed to the disk, and is renamed over the target. Shared by the program
// and the simulation library (a static library, linked into both, whose
// symbols the library does not export).
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>

namespace korvofile {

// A temporary file is named after its target: the target's name, ".tmp" and
// eight letters from a-z and 0-9 ("bj.rul.tmpk3x09qaz"). Start-up removes
// exactly these names and no other.
inline constexpr const char* kTemporaryMark = ".tmp";
inline constexpr std::size_t kTemporaryLetters = 8;
inline constexpr const char* kTemporaryAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

// While it lives, a file-size limit makes this thread's writes fail with
// EFBIG instead of ending the process with SIGXFSZ. The signal is held back
// for the thread, and one raised meanwhile is taken off again before it is
// let through, unless the caller was holding it back already.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld();
    ~FileSizeSignalHeld();
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t old_{};  // the caller's signal mask
};

// Creates a new temporary file beside `target`, exclusively and never
// through a link, with owner-only rights, and writes `content` to the disk
// through it. `temp` names the file as soon as it exists (the caller renames
// or removes it). Returns 0, or the errno value of what failed (EEXIST when
// no free name was found).
int writeTemporary(const std::string& target, const std::string& content, std::string& temp);

// The folder a path lies in ("." for a bare name), for flushing it after a
// rename.
std::string folderOf(const std::string& path);

// Flushes a folder, so that renames in it last through a power cut. A folder
// that cannot be flushed changes nothing.
void flushFolder(const std::string& folder);

// The whole write: temporary, rename, folder flushed, with the file-size
// signal held. Returns 0, or the errno value of what failed; the target is
// then unchanged and no temporary is left.
int replaceFile(const std::string& target, const std::string& content);

}  // namespace korvofile
