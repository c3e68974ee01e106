// Fuzz target: the library's inputs (sim.rul and simtable.sim, read by the
// library's own readers). Whatever the bytes, neither reader may crash, and
// each gives the same answer as the program's reader of that file: both take
// the bytes or both refuse them. And what the program writes the library
// reads the same: when the program's reader takes the bytes as settings (or
// as a strategy table), the text its writer makes of them must be read by the
// library with the same values.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings/settings.h"
#include "core/strategy/strategyfile.h"
#include "fuzz/fuzzcheck.h"
#include "simlib/siminput.h"

namespace fs = std::filesystem;

namespace {

// A private folder for the files the library reads, removed at exit.
const fs::path& folder() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "korvo-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder(), ec);
        });
        return fs::path(tmpl);
    }();
    return dir;
}

fs::path put(const char* name, const std::string& text) {
    const fs::path p = folder() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
}

void sameSettings(const korvo::GameSettings& gs, const korvo::StrategyModel& sm,
                  const korvosim::SimSettings& s) {
    FUZZ_CHECK(s.decks == gs.decks && s.penetration == gs.penetration, "decks, penetration");
    FUZZ_CHECK(s.shuffleType == gs.shuffleType && s.riffleSize == gs.riffleSize &&
                   s.shuffleLoops == gs.shuffleLoops && s.washEvery == gs.washEvery,
               "shuffle");
    FUZZ_CHECK(
        s.doubleAnyTwo == gs.doubleAnyTwo && s.doubleNineToEleven == gs.doubleNineToEleven &&
            s.doubleTenEleven == gs.doubleTenEleven && s.splitOnce == gs.splitOnce &&
            s.splitMultiple == gs.splitMultiple && s.doubleAfterSplit == gs.doubleAfterSplit &&
            s.dealerHitsSoft17 == gs.dealerHitsSoft17 &&
            s.insuranceOffered == gs.insuranceOffered && s.surrenderOffered == gs.surrenderOffered,
        "rules");
    for (int p = 1; p <= korvo::kSeats; ++p) {
        FUZZ_CHECK(s.seatType[p] == gs.seatType[p] && s.countBet[p] == gs.countBet[p] &&
                       s.customPlay[p] == gs.customPlay[p] && s.betUnit[p] == gs.betUnit[p],
                   "seats");
        // The program writes a bankroll to 7 significant digits, so one read
        // with more reaches the library rounded to them.
        const float b = static_cast<float>(s.bankroll[p]);
        FUZZ_CHECK(std::fabs(b - gs.bankroll[p]) <= 6e-7 * std::fabs(gs.bankroll[p]) + 1e-30,
                   "a bankroll within 7 digits");
        FUZZ_CHECK(s.initialRunningCount[p] == sm.initialRunningCount[p] &&
                       s.insureByCount[p] == sm.insureByCount[p] &&
                       s.insureAtCount[p] == sm.insureAtCount[p],
                   "counts and insurance");
        for (int c = 2; c <= 11; ++c)
            FUZZ_CHECK(s.countValue[c][p] == sm.countValue[c][p], "count values");
        for (int i = 1; i <= korvo::kBetRows; ++i)
            FUZZ_CHECK(s.betCountLimit[i][p] == sm.betCountLimit[i][p] &&
                           s.betUnits[i][p] == sm.betUnits[i][p],
                       "bet rows");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > korvo::kMaxItemFileBytes) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The raw bytes as a file, read by both: the same answer from each.
    const fs::path raw = put("raw.sim", bytes);
    korvo::GameSettings gs;
    korvo::StrategyModel sm;
    const bool programSettings = !korvo::readSettingsFile(raw.string(), gs, sm);
    {
        auto s = std::make_unique<korvosim::SimSettings>();
        FUZZ_CHECK(korvosim::readSimInputs(raw, *s) == programSettings,
                   "the library takes the settings the program takes, and no others");
        if (programSettings) sameSettings(gs, sm, *s);
    }
    korvo::StrategyModel tables;
    const bool programTables = korvo::readStrategyFile(raw.string(), tables).ok();
    {
        auto s = std::make_unique<korvosim::SimSettings>();
        FUZZ_CHECK(korvosim::readSimTables(raw, *s) == programTables,
                   "the library takes the tables the program takes, and no others");
    }

    // What the program would write from these bytes, the library reads alike.
    if (programSettings) {
        auto s = std::make_unique<korvosim::SimSettings>();
        FUZZ_CHECK(korvosim::readSimInputs(put("sim.rul", korvo::settingsFileText(gs, sm)), *s),
                   "the library reads the settings the program writes");
        sameSettings(gs, sm, *s);
    }
    if (programTables) {
        auto s = std::make_unique<korvosim::SimSettings>();
        FUZZ_CHECK(
            korvosim::readSimTables(put("simtable.sim", korvo::strategyFileText(tables)), *s),
            "the library reads the tables the program writes");
        for (int r = 2; r <= korvo::kLastRow; ++r)
            for (int c = 2; c <= 11; ++c)
                FUZZ_CHECK(s->playTable[c][r] == tables.playTable[c][r] &&
                               s->deviationTable[c][r] == tables.deviationTable[c][r],
                           "the same cells");
    }
    return 0;
}
