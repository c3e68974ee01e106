// Fuzz target: the strategy file reader (*.stg, simtable.sim). Whatever the
// bytes, the reader either refuses them with a message and changes nothing,
// or gives tables the writer can store that round-trip: write, read, write
// gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/strategy/strategyfile.h"
#include "fuzz/fuzzcheck.h"

using namespace korvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxItemFileBytes) return 0;  // refused before reading
    StrategyModel model;
    model.playTable[2][5] = "before";
    ItemReader in;
    in.setText("t.stg", std::string(reinterpret_cast<const char*>(data), size));
    const StrategyReadResult result = readStrategy(in, model);
    if (!result.ok()) {
        FUZZ_CHECK(!result.error->what.empty(), "a refusal says what");
        FUZZ_CHECK(model.playTable[2][5] == "before", "a refused file changes nothing");
        return 0;
    }
    FUZZ_CHECK(!strategyNotStorable(model), "what was read can be saved");
    const std::string first = strategyFileText(model);
    StrategyModel back;
    ItemReader again;
    again.setText("t.stg", first);
    const StrategyReadResult reread = readStrategy(again, back);
    FUZZ_CHECK(reread.ok(), "what was written reads back");
    FUZZ_CHECK(reread.warning == result.warning, "the same warning both times");
    FUZZ_CHECK(back.playTable == model.playTable && back.deviationTable == model.deviationTable,
               "the same tables both times");
    FUZZ_CHECK(strategyFileText(back) == first, "write, read, write gives the same bytes");
    return 0;
}
