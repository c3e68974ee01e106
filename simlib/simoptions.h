// simoptions.sim: what a caller may add to a run beside sim.rul and
// simtable.sim, which keep their layouts. Optional: without it a run takes
// the defaults. The README gives the layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace korvosim {

inline constexpr const char* kSimOptionsFile = "simoptions.sim";
inline constexpr int64_t kMaxTripRounds = 1000000000;

struct SimOptions {
    std::optional<int64_t> tripRounds;  // rounds of a simulated trip, 1..kMaxTripRounds
    std::optional<uint64_t> seed;       // a fixed seed
    std::optional<int> workers;         // 1..kMaxWorkers
};

enum class OptionsRead { Absent, Read, Damaged };

// Reads the file when it is there (as readInputFile reads, refused before
// reading when it is no regular file or is too large). Damaged: such a
// file, one over 4 KB, a wrong first line, an unknown
// or repeated label, or a value out of range; `out` is then unspecified.
OptionsRead readSimOptions(const std::filesystem::path& file, SimOptions& out);

}  // namespace korvosim
