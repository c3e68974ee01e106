// Fuzz target: a whole short run of the library from a fuzzed sim.rul and
// simtable.sim. The input is sim.rul, then a form feed, then simtable.sim;
// an input without a form feed is sim.rul with the shipped strategy, or, when
// the library refuses it as settings, simtable.sim with the shipped settings.
// Whatever the bytes, the run writes nothing exactly when the program's own
// readers refuse an input or no seat is in play; otherwise it writes results
// and an error file that the program reads back for the seats in play.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/settings/settings.h"
#include "core/simulator/simdetail.h"
#include "core/simulator/simresults.h"
#include "core/strategy/strategyfile.h"
#include "fuzz/fuzzcheck.h"
#include "simlib/siminput.h"
#include "simlib/simrun.h"

namespace fs = std::filesystem;

namespace {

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

std::string shipped(const char* name) {
    std::ifstream in(std::string(KORVO_RESOURCES) + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) std::abort();
    return text;
}

void put(const char* name, const std::string& text) {
    std::ofstream(folder() / name, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string shippedRul = shipped("bj.rul"), shippedStg = shipped("default.stg");
    if (size > 2 * korvo::kMaxItemFileBytes) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string rul = bytes, stg = shippedStg;
    if (const size_t ff = bytes.find('\f'); ff != std::string::npos) {
        rul = bytes.substr(0, ff);
        stg = bytes.substr(ff + 1);
    } else if (auto s = std::make_unique<korvosim::SimSettings>();
               !korvosim::readSimInputsText(bytes, *s)) {
        rul = shippedRul;
        stg = bytes;
    }
    put("sim.rul", rul);
    put("simtable.sim", stg);
    std::error_code ec;
    fs::remove(folder() / "simoutput.sim", ec);
    fs::remove(folder() / "simdetail.sim", ec);

    korvo::GameSettings gs;
    korvo::StrategyModel sm;
    const bool rulTaken = !korvo::readSettingsFile((folder() / "sim.rul").string(), gs, sm);
    const bool stgTaken = korvo::readStrategyFile((folder() / "simtable.sim").string(), sm).ok();
    bool anySeat = false;
    for (int p = 1; p <= korvo::kSeats; ++p) anySeat = anySeat || gs.seatType[p] != 0;

    // A few hundred hands, one worker, a fixed seed; "Faster Sim" by the size.
    const int32_t hands = 50 + static_cast<int32_t>(size % 200);
    const auto result =
        korvosim::runSimulation(nullptr, hands, static_cast<int32_t>(size & 1),
                                korvosim::RunOptions{folder(), uint64_t{size}, 1, true});
    FUZZ_CHECK(result != korvosim::RunResult::WriteFailed, "a private folder takes the results");
    const bool written = result == korvosim::RunResult::Written;
    FUZZ_CHECK(written == (rulTaken && stgTaken && anySeat),
               "a run writes exactly when the program takes its inputs and a seat plays");
    FUZZ_CHECK(written == fs::exists(folder() / "simoutput.sim"), "results only from a run");
    if (!written) return 0;

    korvo::SimResults results;
    const auto err =
        korvo::readSimResults((folder() / "simoutput.sim").string(), gs.seatType, results);
    FUZZ_CHECK(!err, "the program reads the results of every run");
    korvo::SimDetail detail;
    FUZZ_CHECK(!korvo::readSimDetail((folder() / "simdetail.sim").string(), gs.seatType, detail),
               "the program reads the error file of every run");
    FUZZ_CHECK(korvo::detailMatches(detail, results), "the error file belongs to the results");
    // The run goes on until the last seat in play has played its hands.
    FUZZ_CHECK(!results.seats.empty() && results.seats.back().handsPlayed >= hands,
               "the last seat in play plays every hand");
    return 0;
}
