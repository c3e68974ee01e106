// Helpers of the simulation library's tests: scratch folders, input files
// made from the shipped ones with changes, engines set up from settings.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simlib/simengine.h"
#include "simlib/siminput.h"

namespace korvosim::test {

inline std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

inline std::filesystem::path resource(const std::string& name) {
    return std::filesystem::path(KORVO_RESOURCES) / name;
}
inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(KORVO_FIXTURES) / name;
}

// The lines of a CR LF text, without their line ends.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The comma-separated items of a line as they stand (quotes kept).
inline std::vector<std::string> items(const std::string& line) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        const size_t comma = line.find(',', pos);
        out.push_back(line.substr(pos, comma - pos));
        if (comma == std::string::npos) return out;
        pos = comma + 1;
    }
}

inline std::string joinCrlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A sample bj.rul with some lines (numbered from 1) replaced: the earlier
// shipped set-up (Hi-Lo from 0, 1 to 8 units, insurance at +10), which the
// library's tests were written against.
inline std::string settingsText(const std::map<int, std::string>& changes = {}) {
    auto lines = crlfLines(readText(fixture("hilo.rul")));
    for (const auto& [n, text] : changes) lines.at(static_cast<size_t>(n - 1)) = text;
    return joinCrlf(lines);
}

// Where a cell of a strategy file lies: the playing table's row r is line
// r - 3 of the file, the deviation table's line r + 33 (both numbered from
// 1); the dealer's card c is item c - 2 of the line.
struct StgCell {
    int dealer, row;
    std::string text;
    bool deviation = false;
};

// The shipped default.stg with some cells replaced.
inline std::string strategyText(const std::vector<StgCell>& cells) {
    auto lines = crlfLines(readText(resource("default.stg")));
    for (const StgCell& c : cells) {
        std::string& line = lines.at(static_cast<size_t>(c.deviation ? c.row + 33 : c.row - 3) - 1);
        size_t begin = 0;
        for (int i = 2; i < c.dealer; ++i) begin = line.find(',', begin) + 1;
        const size_t end = std::min(line.find(',', begin), line.size());
        line.replace(begin, end - begin, "\"" + c.text + "\"");
    }
    return joinCrlf(lines);
}

// A fresh empty folder, removed again with everything in it.
class Scratch {
public:
    Scratch() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("korvosim-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // sim.rul from the shipped settings with `changes`, simtable.sim from
    // the shipped basic strategy unless `table` is given.
    void writeInputs(const std::map<int, std::string>& changes = {},
                     const std::string& table = "") {
        writeText(path_ / "sim.rul", settingsText(changes));
        writeText(path_ / "simtable.sim",
                  table.empty() ? readText(resource("default.stg")) : table);
    }

private:
    std::filesystem::path path_;
};

// Settings read from the shipped files: 6 decks, casino shuffle, H17, double
// any two, no DAS, no surrender, insurance offered; changed by the test.
inline std::unique_ptr<SimSettings> shippedSettings() {
    auto s = std::make_unique<SimSettings>();
    if (!readSimInputs(resource("bj.rul"), *s) || !readSimTables(resource("default.stg"), *s))
        return nullptr;
    return s;
}

// Every seat counts Hi-Lo from 0: 2 to 6 +1, 7 to 9 0, tens and aces -1
// (the shipped files count otherwise).
inline void hiLoCount(SimSettings& s) {
    for (int p = 1; p <= kSeats; ++p) {
        s.initialRunningCount[p] = 0;
        for (int c = 2; c <= 11; ++c) s.countValue[c][p] = c <= 6 ? 1 : c <= 9 ? 0 : -1;
    }
}

// One computer seat (seat 1) betting a flat 10 with 1000, counting Hi-Lo,
// never insuring, basic strategy: the usual seat of the play tests.
inline std::unique_ptr<SimSettings> oneSeatSettings() {
    auto s = shippedSettings();
    hiLoCount(*s);
    s->seatType = {0, 2, 0, 0};
    s->countBet = {0, 0, 0, 0};
    s->customPlay = {0, 0, 0, 0};
    s->betUnit = {0, 10, 10, 10};
    s->bankroll = {0, 1000, 1000, 1000};
    s->insureByCount = {0, 0, 0, 0};
    return s;
}

// The rules the shipped basic strategy is for: six decks dealt to 75% with a
// random shuffle, dealer hits soft 17, double any two, no double after a
// split, no surrender.
inline void basicStrategyRules(SimSettings& s) {
    s.decks = 6;
    s.penetration = "75%";
    s.cutCard = cutCardFor(6, "75%");
    s.shuffleType = 0;
    s.dealerHitsSoft17 = 1;
    s.doubleAnyTwo = 1, s.doubleNineToEleven = 0, s.doubleTenEleven = 0;
    s.doubleAfterSplit = 0;
    s.surrenderOffered = 0;
}

inline std::unique_ptr<SimEngine> startEngine(const SimSettings& s, uint64_t seed = 7) {
    auto e = std::make_unique<SimEngine>();
    e->start(s, seed);
    return e;
}

// Card counts of a whole shoe of `decks` decks, by value.
inline std::array<int, 12> fullShoe(int decks) {
    std::array<int, 12> n{};
    for (int v = 2; v <= 11; ++v) n[v] = 4 * decks;
    n[10] = 16 * decks;
    return n;
}

}  // namespace korvosim::test
