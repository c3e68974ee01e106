/*
 * Checks that an ELF file holds the bytes its headers lay claim to. sharedLibraryFileProblem reads
 * the file into memory and hands the bytes to sharedLibraryImageProblem, which goes from the
 * identification bytes to the ELF header, the section table and the program table. Each step
 * proves that a range lies inside the file before Reader, which checks nothing itself, takes
 * numbers from it. Those numbers may be anything, so the range checks use helpers that cannot
 * wrap. The first problem found is returned as a sentence.
 */
#include "core/formats/libraryfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace korvo {

namespace {

// The ELF header fields this check reads, by class (32 or 64 bits).
struct Layout {
    std::size_t headerSize;
    std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum, shstrndx;
    std::size_t wordSize;  // of offsets and sizes
    // Size of one program header, then positions counted from the start of that entry; the section
    // fields below follow the same pattern.
    std::size_t phEntry, phOffset, phFilesz;
    std::size_t shEntry, shType, shOffset, shSize, shLink, shInfo;
};

// Values follow the order of the members in Layout, so the two must change together. In kElf64,
// for example, the program table's offset is read at byte 32 and is 8 bytes wide; in kElf32 it is
// at byte 28 and 4 bytes wide.
constexpr Layout kElf32{52, 28, 32, 42, 44, 46, 48, 50, 4, 32, 4, 16, 40, 4, 16, 20, 24, 28};
constexpr Layout kElf64{64, 32, 40, 54, 56, 58, 60, 62, 8, 56, 8, 32, 64, 4, 24, 32, 40, 44};

// The machine this program runs on, as ELF numbers it; 0 where unknown
// (then any machine passes).
constexpr std::uint16_t kNativeMachine =
#if defined(__x86_64__)
    62;
#elif defined(__aarch64__)
    183;
#elif defined(__i386__)
    3;
#elif defined(__arm__)
    40;
#elif defined(__riscv)
    243;
#elif defined(__powerpc64__)
    21;
#elif defined(__s390x__)
    22;
#else
    0;
#endif

// Sections of this type take up no bytes in the file, so their offset and size are not held
// against its length.
constexpr std::uint32_t kShtNobits = 8;
constexpr std::uint16_t kEtDyn = 3;
// A program header count of this value means that the real one is in section 0.
constexpr std::uint16_t kPnXnum = 0xffff;

class Reader {
public:
    Reader(std::string_view bytes, bool little) : bytes_(bytes), little_(little) {}

    // The unsigned number of `width` bytes at `at`; the caller has checked
    // that they lie inside the file.
    std::uint64_t number(std::uint64_t at, std::size_t width) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // Starts with the most significant byte in either order: for the bytes 34 12 in a
            // little-endian file, i = 0 picks 12 and the result is 0x1234.
            const auto b = static_cast<unsigned char>(bytes_[at + (little_ ? width - 1 - i : i)]);
            v = (v << 8) | b;
        }
        return v;
    }

private:
    std::string_view bytes_;
    bool little_;
};

// Whether [offset, offset + length) lies inside a file of `size` bytes,
// without overflow.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // Testing offset first keeps size - offset from going below zero. With size 100, offset 90 and
    // length 20 the second test is 20 <= 10 and fails, and no sum is formed that a huge length
    // could wrap.
    return offset <= size && length <= size - offset;
}

// `what` is the part that reaches past the end, with its verb.
std::string cutShort(std::uint64_t size, const char* what, std::uint64_t end) {
    return "It is cut short: it holds " + std::to_string(size) + " bytes, but " + what +
           " to byte " + std::to_string(end) + ".";
}

// `offset + length` for a message, saturating instead of wrapping.
std::uint64_t endOf(std::uint64_t offset, std::uint64_t length) {
    return length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
}

// `count` entries of `entry` bytes, saturating instead of wrapping.
std::uint64_t table(std::uint64_t count, std::uint64_t entry) {
    // entry must not be zero; callers pass the fixed entry sizes of a Layout.
    return count > UINT64_MAX / entry ? UINT64_MAX : count * entry;
}

}  // namespace

std::optional<std::string> sharedLibraryImageProblem(std::string_view bytes) {
    const std::uint64_t size = bytes.size();
    if (size == 0) return "It is empty.";
    // The literal is split because E and F are hex digits: the E would otherwise join the \x7f
    // escape.
    if (size < 4 || bytes.substr(0, 4) != std::string_view("\x7f"
                                                           "ELF",
                                                           4))
        return "It is not a shared library (it has no ELF header).";
    if (size < 16) return cutShort(size, "its ELF header reaches", 16);
    const int elfClass = static_cast<unsigned char>(bytes[4]);
    const int encoding = static_cast<unsigned char>(bytes[5]);
    if ((elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2))
        return "It is not a shared library (its ELF header is damaged).";
    const int nativeClass = sizeof(void*) == 8 ? 2 : 1;
    const int nativeEncoding = std::endian::native == std::endian::little ? 1 : 2;
    if (elfClass != nativeClass || encoding != nativeEncoding)
        return "It is built for another kind of computer.";
    const Layout& l = elfClass == 2 ? kElf64 : kElf32;
    if (size < l.headerSize) return cutShort(size, "its ELF header reaches", l.headerSize);
    const Reader r(bytes, encoding == 1);
    // Type and machine sit at bytes 16 and 18 in both classes, so they need no entry in Layout.
    if (r.number(16, 2) != kEtDyn) return "It is not a shared library (its ELF type is not one).";
    if (kNativeMachine != 0 && r.number(18, 2) != kNativeMachine)
        return "It is built for another kind of computer.";

    const std::uint64_t phoff = r.number(l.phoff, l.wordSize);
    const std::uint64_t shoff = r.number(l.shoff, l.wordSize);
    const std::uint64_t phentsize = r.number(l.phentsize, 2);
    const std::uint64_t shentsize = r.number(l.shentsize, 2);
    std::uint64_t phnum = r.number(l.phnum, 2);
    std::uint64_t shnum = r.number(l.shnum, 2);

    // Section headers: where the section table is, and every section's
    // bytes. Section 0 carries the real counts when they do not fit the
    // header's 16 bits.
    if (shoff != 0) {
        if (shentsize != l.shEntry) return "Its ELF header is damaged (section header size).";
        // Section 0 has to be proved present before its fields are read; the whole table can be
        // checked only once the real count is known.
        if (shnum == 0 || phnum == kPnXnum) {
            if (!inside(shoff, l.shEntry, size))
                return cutShort(size, "its section headers reach", endOf(shoff, l.shEntry));
            if (shnum == 0) shnum = r.number(shoff + l.shSize, l.wordSize);
            if (phnum == kPnXnum) phnum = r.number(shoff + l.shInfo, 4);
        }
        if (!inside(shoff, table(shnum, l.shEntry), size))
            return cutShort(size, "its section headers reach",
                            endOf(shoff, table(shnum, l.shEntry)));
        // Starts at 1 because section 0 describes no bytes; its size field may hold the section
        // count read above.
        for (std::uint64_t i = 1; i < shnum; ++i) {
            const std::uint64_t at = shoff + i * l.shEntry;
            if (r.number(at + l.shType, 4) == kShtNobits) continue;
            const std::uint64_t offset = r.number(at + l.shOffset, l.wordSize);
            const std::uint64_t length = r.number(at + l.shSize, l.wordSize);
            if (!inside(offset, length, size))
                return cutShort(size, "its sections reach", endOf(offset, length));
        }
    } else if (phnum == kPnXnum) {
        // Without a section table there is no section 0 to hold the real count.
        return "Its ELF header is damaged (program header count).";
    }

    // Program headers: the table itself and the bytes each segment maps.
    if (phnum == 0) return "It is not a shared library (it has no program headers).";
    if (phentsize != l.phEntry) return "Its ELF header is damaged (program header size).";
    if (!inside(phoff, table(phnum, l.phEntry), size))
        return cutShort(size, "its program headers reach", endOf(phoff, table(phnum, l.phEntry)));
    for (std::uint64_t i = 0; i < phnum; ++i) {
        const std::uint64_t at = phoff + i * l.phEntry;
        const std::uint64_t offset = r.number(at + l.phOffset, l.wordSize);
        const std::uint64_t length = r.number(at + l.phFilesz, l.wordSize);
        if (!inside(offset, length, size))
            return cutShort(size, "its segments reach", endOf(offset, length));
    }
    return std::nullopt;
}

std::optional<std::string> sharedLibraryFileProblem(const std::string& path) {
    // c_str() would end at the NUL, and a different path than the one given would be opened.
    if (path.find('\0') != std::string::npos) return "Its name holds a NUL character.";
    // Non-blocking, so a pipe in the library's place cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return "It does not exist.";
        return std::string("It cannot be opened (") + std::strerror(err) + ").";
    }
    struct stat st {};
    std::optional<std::string> problem;
    // Asks about the open descriptor rather than the path, so the file judged here is the one read
    // below.
    if (::fstat(fd, &st) != 0) {
        problem = std::string("It cannot be read (") + std::strerror(errno) + ").";
    } else if (!S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "It is a folder, not a file." : "It is not a regular file.";
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxLibraryFileBytes) {
        problem = "It is far larger (" + std::to_string(st.st_size) +
                  " bytes) than any library this program uses.";
    } else {
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = std::string("It cannot be read (") + std::strerror(errno) + ").";
                break;
            }
            if (n == 0) break;  // shrank while being read: checked as it now is
            got += static_cast<std::size_t>(n);
        }
        // Drops the unfilled tail; its zero bytes would otherwise pass for file contents and hide
        // that the file is short.
        bytes.resize(got);
        if (!problem) problem = sharedLibraryImageProblem(bytes);
    }
    ::close(fd);
    return problem;
}

}  // namespace korvo
