// Reading and replacing whole files safely: sizes checked before reading,
// names that cannot be cut short, saves that never leave a half-written or
// stray file behind.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "atomicfile/atomicfile.h"

namespace korvo {

// A problem with a file, naming the file and (when known) the line.
struct FileError {
    std::string file;
    int line = 0;  // 1-based; 0 when the problem is not tied to a line
    std::string what;

    std::string message() const;
};

// The largest file of the item form the program reads. Every valid file is far
// smaller (bj.rul about 1 KB, a strategy file about 3 KB), so anything larger
// is refused before a byte of it is read.
inline constexpr std::size_t kMaxItemFileBytes = 64 * 1024;

// A file name as a message can show it: control characters (a NUL above all)
// become '?'.
std::string printableName(const std::string& path);

// Reads the whole regular file at `path` into `text`. Refuses a name holding a
// NUL, a folder or other non-regular file, and a file larger than `maxBytes`,
// each with its own message.
std::optional<FileError> readWholeFile(const std::string& path, std::string& text,
                                       std::size_t maxBytes = kMaxItemFileBytes);

// One file of a save: where it goes and what it holds.
struct FileContent {
    std::string path;
    std::string content;
};

// Replaces every file of `files` as one save. Each file's bytes go to a new
// temporary file beside it (a unique name created exclusively, never through a
// link, owner-only rights), which is flushed to the disk. Only when every
// temporary file is complete are they renamed over their targets, in order
// (the folder flushed between two renames, so the order holds on the disk),
// and the folders flushed. Until then a failure replaces nothing; no
// temporary file is ever left behind. A file-size limit fails the write with
// a message (it never ends the program).
std::optional<FileError> writeFilesAtomically(const std::vector<FileContent>& files);

// The same for a single file.
std::optional<FileError> writeFileAtomically(const std::string& path, const std::string& content);

// A save's temporary file is named as the simulation library names its own
// (atomicfile/atomicfile.h): the target's name, ".tmp" and eight letters.
using korvofile::kTemporaryAlphabet;
using korvofile::kTemporaryLetters;
using korvofile::kTemporaryMark;

// The target's name when `fileName` (a name without a folder) has exactly the
// form of a save's temporary file; otherwise nothing.
std::optional<std::string> temporaryTarget(const std::string& fileName);

// From now on every save into `folder` is refused, leaving the files as they
// are, with `reason` as the message ("the folder ... cannot be written"). The
// folder is recognised however a path names it. One folder at a time; an
// empty folder lets every save through again.
void refuseSavesIn(const std::string& folder, const std::string& reason);

}  // namespace korvo
