/*
 * Turns the text of an options file into optional overrides for a run. The reader loads the bytes
 * through readInputFile, cuts them into lines, demands a fixed first line with the number 1 and
 * matches each further line against a known label. It stops at the first line that does not fit,
 * so values from earlier lines may already be set when it returns Damaged.
 */
#include "simlib/simoptions.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simlib/siminput.h"
#include "simlib/simworkers.h"

namespace korvosim {

namespace {

// A whole number of plain digits within [lo, hi].
template <typename T>
bool wholeIn(std::string_view text, T lo, T hi, T& out) {
    // from_chars would take a leading minus for a signed T, so the first character must be a
    // digit. The end check below refuses trailing text such as "12x", and a number too large for T
    // gives an error code instead of wrapping.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= lo && out <= hi;
}

// `"Label",value` split into its label (unquoted) and value.
bool labelled(std::string_view line, std::string_view& label, std::string_view& value) {
    if (line.size() < 2 || line.front() != '"') return false;
    const size_t close = line.find('"', 1);
    // The comma must follow the closing quote directly. An empty value passes here and is refused
    // by wholeIn.
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',')
        return false;
    label = line.substr(1, close - 1);
    value = line.substr(close + 2);
    return true;
}

}  // namespace

OptionsRead readSimOptions(const std::filesystem::path& file, SimOptions& out) {
    std::string text;
    switch (readInputFile(file, text)) {
        case InputRead::Absent:
            return OptionsRead::Absent;
        case InputRead::Refused:
            return OptionsRead::Damaged;
        case InputRead::Read:
            break;
    }
    if (text.size() > 4096) return OptionsRead::Damaged;

    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // The views point into `text`, which must stay unchanged while they are used.
        std::string_view line(text.data() + pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // A closing LF adds no entry, but a blank line does, and labelled then refuses it.
        pos = end + 1;
    }
    // Starting with all fields unset lets the loop detect repeats: a label whose field is already
    // set falls through to the last branch.
    out = SimOptions{};
    std::string_view label, value;
    int version = 0;
    if (lines.empty() || !labelled(lines[0], label, value) || label != "Simulation options" ||
        !wholeIn(value, 1, 1, version))
        return OptionsRead::Damaged;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!labelled(lines[i], label, value)) return OptionsRead::Damaged;
        if (label == "Trip rounds" && !out.tripRounds) {
            int64_t v = 0;
            if (!wholeIn<int64_t>(value, 1, kMaxTripRounds, v)) return OptionsRead::Damaged;
            out.tripRounds = v;
        } else if (label == "Seed" && !out.seed) {
            uint64_t v = 0;
            if (!wholeIn<uint64_t>(value, 0, UINT64_MAX, v)) return OptionsRead::Damaged;
            out.seed = v;
        } else if (label == "Workers" && !out.workers) {
            int v = 0;
            if (!wholeIn(value, 1, kMaxWorkers, v)) return OptionsRead::Damaged;
            out.workers = v;
        } else {
            return OptionsRead::Damaged;
        }
    }
    return OptionsRead::Read;
}

}  // namespace korvosim
