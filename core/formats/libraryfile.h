// A shared library checked as a file before it is loaded. The loader maps a
// library's segments straight from the file; a file cut short (a copy or a
// download that stopped half-way) then faults the whole process with SIGBUS
// the moment a page beyond its end is touched. These checks read the ELF
// headers and refuse a file whose headers describe bytes it does not hold,
// so such a file is named in a message and never mapped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvo {

// The largest library file the program reads to check it; the simulation
// library is a small fraction of this.
inline constexpr std::uint64_t kMaxLibraryFileBytes = 256ull * 1024 * 1024;

// Nothing when `bytes` (a whole file) is an ELF shared object for this
// computer whose program headers, section headers and every range of the
// file they name lie inside it; otherwise what is wrong, as a sentence
// without the file's name ("It is cut short: ...").
std::optional<std::string> sharedLibraryImageProblem(std::string_view bytes);

// The same for the file at `path`, which must be a regular file of at most
// kMaxLibraryFileBytes (a missing file, a folder or a pipe each get their own
// sentence, and nothing is read from a file that is not regular).
std::optional<std::string> sharedLibraryFileProblem(const std::string& path);

}  // namespace korvo
