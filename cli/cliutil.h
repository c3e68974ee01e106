// What korvosim's commands share: exit statuses, where the shipped files
// and the data folder are, the private temporary folder, number texts.
#pragma once

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>

namespace korvocli {

namespace fs = std::filesystem;

// Exit statuses.
constexpr int kDone = 0, kStopped = 1, kBadInput = 2, kCannotRun = 3;

// A whole number of plain digits (no sign, no blanks).
template <typename T>
bool wholeText(const std::string& text, T& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

fs::path executableFolder();
// Beside the executable (the build tree), else the install layout relative
// to it, wherever the first holds `marker`.
fs::path shippedPlace(const fs::path& exeFolder, const char* installed, const char* marker);
// $XDG_DATA_HOME/Larkvale/korvoplay (or under ~/.local/share); empty
// without either.
fs::path dataFolder();

// "1,234,567".
std::string grouped(int64_t v);
// A number as JSON writes it; null when not finite.
std::string jsonNumber(double v);
// A text as a JSON string, quoted and escaped.
std::string jsonString(const std::string& s);

// The private folder, removed with everything in it when the run is over.
struct TempFolder {
    fs::path path;
    ~TempFolder();
};
// Creates it under $TMPDIR (or /tmp); empty on success, else the problem.
std::string makeTempFolder(TempFolder& t);

bool writeText(const fs::path& p, const std::string& text);

// `korvosim indices ...` (argv[0] is "indices").
int runIndicesCommand(int argc, char** argv);

}  // namespace korvocli
