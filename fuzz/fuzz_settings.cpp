// Fuzz target: the settings reader (bj.rul, sim.rul). Whatever the bytes, the
// reader either refuses them with a message or gives settings that the
// writer can store, within their bounds, and that round-trip: write, read,
// write gives the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings/settings.h"
#include "fuzz/fuzzcheck.h"

using namespace korvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxItemFileBytes) return 0;  // refused before reading
    GameSettings gs;
    StrategyModel sm;
    ItemReader in;
    in.setText("bj.rul", std::string(reinterpret_cast<const char*>(data), size));
    if (const auto err = readSettings(in, gs, sm)) {
        FUZZ_CHECK(!err->what.empty() && err->line >= 0 && err->line <= int(size) + 1,
                   "a refusal says what and where");
        return 0;
    }
    FUZZ_CHECK(gs.decks >= 1 && gs.decks <= 8, "decks in 1..8");
    FUZZ_CHECK(gs.riffleSize >= kRiffleSizeMin && gs.riffleSize <= kRiffleSizeMax,
               "riffle size in bounds");
    FUZZ_CHECK(gs.shuffleLoops >= kShuffleLoopsMin && gs.shuffleLoops <= kShuffleLoopsMax,
               "shuffle loops in bounds");
    FUZZ_CHECK(gs.washEvery >= kWashEveryMin && gs.washEvery <= kWashEveryMax,
               "wash interval in bounds");
    FUZZ_CHECK(isBareStrategyName(gs.strategyFile), "the strategy file is a bare name");
    FUZZ_CHECK(!settingsNotStorable(gs, sm), "what was read can be saved");

    const std::string first = settingsFileText(gs, sm);
    GameSettings gs2;
    StrategyModel sm2;
    ItemReader again;
    again.setText("bj.rul", first);
    FUZZ_CHECK(!readSettings(again, gs2, sm2), "what was written reads back");
    FUZZ_CHECK(settingsFileText(gs2, sm2) == first, "write, read, write gives the same bytes");
    // Singles are written with at most 7 significant digits, so one read
    // with more comes back rounded to them; everything else comes back as is.
    auto close = [](float a, float b) { return std::fabs(a - b) <= 6e-7 * std::fabs(a) + 1e-30; };
    GameSettings same = gs;
    for (int p = 1; p <= kSeats; ++p) {
        FUZZ_CHECK(close(gs.bankroll[p], gs2.bankroll[p]), "a bankroll within 7 digits");
        same.bankroll[p] = gs2.bankroll[p];
    }
    for (auto delay : {&GameSettings::delayShuffle, &GameSettings::delayDeal,
                       &GameSettings::delayPlay, &GameSettings::delayCollect}) {
        FUZZ_CHECK(close(gs.*delay, gs2.*delay), "a delay within 7 digits");
        same.*delay = gs2.*delay;
    }
    FUZZ_CHECK(same == gs2 && sm2 == sm, "the values read back are the values written");
    return 0;
}
