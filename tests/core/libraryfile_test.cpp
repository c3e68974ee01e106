// A shared library is checked as a file before it is loaded: a file cut short
// anywhere, or whose headers name bytes it does not hold, is refused with a
// sentence saying why; a whole one passes. The image below is the smallest
// shared object the check accepts: an ELF header, one program header mapping
// the file, and a section table at the end, as linkers lay them out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/formats/libraryfile.h"

using namespace korvo;

namespace {

void put(std::string& b, std::size_t at, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The first 20 bytes of this test's own executable, for the class, byte
// order and machine the check wants (the image is built little-endian, so
// the test runs where the program does).
std::string nativeIdent() {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    std::string ident(20, '\0');
    self.read(ident.data(), 20);
    return ident;
}

// Offsets in the image built by `image()`.
constexpr std::size_t kPhoff = 64, kShoff = 256, kShnum = 3;

std::string image() {
    const std::string ident = nativeIdent();
    std::string b(kShoff + kShnum * 64, '\0');
    b.replace(0, 20, ident);
    put(b, 16, 3, 2);                // e_type: a shared object
    put(b, 20, 1, 4);                // e_version
    put(b, 32, kPhoff, 8);           // e_phoff
    put(b, 40, kShoff, 8);           // e_shoff
    put(b, 52, 64, 2);               // e_ehsize
    put(b, 54, 56, 2);               // e_phentsize
    put(b, 56, 1, 2);                // e_phnum
    put(b, 58, 64, 2);               // e_shentsize
    put(b, 60, kShnum, 2);           // e_shnum
    put(b, 62, 2, 2);                // e_shstrndx
    put(b, kPhoff + 0, 1, 4);        // PT_LOAD
    put(b, kPhoff + 8, 0, 8);        // p_offset
    put(b, kPhoff + 32, kShoff, 8);  // p_filesz: everything before the sections
    put(b, kPhoff + 40, kShoff, 8);  // p_memsz
    // Section 1: code at 128..192; section 2: names at 192..200.
    put(b, kShoff + 64 + 4, 1, 4);
    put(b, kShoff + 64 + 24, 128, 8);
    put(b, kShoff + 64 + 32, 64, 8);
    put(b, kShoff + 128 + 4, 3, 4);
    put(b, kShoff + 128 + 24, 192, 8);
    put(b, kShoff + 128 + 32, 8, 8);
    return b;
}

}  // namespace

TEST(LibraryFile, AWholeImagePassesAndEveryShorterOneIsRefused) {
    const std::string whole = image();
    if (whole[4] != 2 || whole[5] != 1)
        GTEST_SKIP() << "the image is built for 64-bit little-endian";
    EXPECT_EQ(sharedLibraryImageProblem(whole), std::nullopt);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const auto problem = sharedLibraryImageProblem(std::string_view(whole).substr(0, n));
        ASSERT_TRUE(problem) << "cut to " << n << " bytes";
        if (n >= 4) {
            EXPECT_NE(problem->find("cut short"), std::string::npos) << n << ": " << *problem;
        }
    }
    // The sentence says how far the headers reach.
    EXPECT_EQ(*sharedLibraryImageProblem(std::string_view(whole).substr(0, 300)),
              "It is cut short: it holds 300 bytes, but its section headers reach to byte 448.");
}

TEST(LibraryFile, HeadersThatNameBytesBeyondTheFileAreRefused) {
    const std::string whole = image();
    if (whole[4] != 2 || whole[5] != 1)
        GTEST_SKIP() << "the image is built for 64-bit little-endian";
    struct Case {
        const char* what;
        std::size_t at;
        std::uint64_t value;
        int width;
        const char* says;
    };
    const Case cases[] = {
        {"not ELF", 0, 'M', 1, "no ELF header"},
        {"a class of its own", 4, 7, 1, "ELF header is damaged"},
        {"the other word size", 4, 1, 1, "another kind of computer"},
        {"the other byte order", 5, 2, 1, "another kind of computer"},
        {"a program, not a library", 16, 2, 2, "not a shared library"},
        {"another machine", 18, 0x1234, 2, "another kind of computer"},
        {"no program headers", 56, 0, 2, "no program headers"},
        {"program headers of another size", 54, 32, 2, "program header size"},
        {"section headers of another size", 58, 40, 2, "section header size"},
        {"program headers past the end", 32, 440, 8, "program headers reach"},
        {"a segment past the end", kPhoff + 32, 449, 8, "segments reach to byte 449"},
        {"a segment at a huge offset", kPhoff + 8, ~0ull - 4, 8, "segments reach"},
        {"a section past the end", kShoff + 64 + 32, 1000, 8, "sections reach to byte 1128"},
        {"section headers past the end", 40, 400, 8, "section headers reach"},
        {"more sections than fit", 60, 50, 2, "section headers reach"},
        {"a section count in section 0 too large", 60, 0, 2, "section headers reach"},
        {"a program header count in section 0 too large", 56, 0xffff, 2, "program headers reach"},
    };
    for (const Case& c : cases) {
        std::string b = whole;
        put(b, c.at, c.value, c.width);
        if (std::string(c.what) == "a section count in section 0 too large")
            put(b, kShoff + 32, ~0ull / 2, 8);  // section 0's sh_size
        if (std::string(c.what) == "a program header count in section 0 too large")
            put(b, kShoff + 44, 1000, 4);  // section 0's sh_info
        const auto problem = sharedLibraryImageProblem(b);
        ASSERT_TRUE(problem) << c.what;
        EXPECT_NE(problem->find(c.says), std::string::npos) << c.what << ": " << *problem;
    }
    // A section that takes no room in the file (zero-filled memory) may lie
    // anywhere.
    std::string bss = whole;
    put(bss, kShoff + 64 + 4, 8, 4);
    put(bss, kShoff + 64 + 24, 1u << 30, 8);
    EXPECT_EQ(sharedLibraryImageProblem(bss), std::nullopt);
}

TEST(LibraryFile, TheFileIsCheckedOnlyWhenItIsARegularFile) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("korvo-libfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    EXPECT_EQ(sharedLibraryFileProblem(write("whole.so", image())), std::nullopt);
    EXPECT_EQ(*sharedLibraryFileProblem(write("empty.so", "")), "It is empty.");
    EXPECT_NE(sharedLibraryFileProblem(write("cut.so", image().substr(0, 100)))->find("cut short"),
              std::string::npos);
    EXPECT_EQ(*sharedLibraryFileProblem((dir / "absent.so").string()), "It does not exist.");
    EXPECT_EQ(*sharedLibraryFileProblem(dir.string()), "It is a folder, not a file.");
    // A pipe in the library's place is refused at once, never waited on.
    const std::string fifo = (dir / "pipe.so").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(*sharedLibraryFileProblem(fifo), "It is not a regular file.");
    fs::remove_all(dir);
}
