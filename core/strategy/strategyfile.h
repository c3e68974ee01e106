// Strategy files (*.stg, simtable.sim): the playing table and the deviation
// table as 72 lines of quoted items.
#pragma once

#include <optional>
#include <string>

#include "core/formats/itemform.h"
#include "core/formats/itemreader.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

constexpr const char* kDefaultStrategyFile = "default.stg";

// Whether a strategyFile item is a bare ".stg" file name: no folder, no "..",
// none of / \ : " and no control character (a NUL above all).
bool isBareStrategyName(const std::string& name);

extern const char* const kPlayingHeader;    // line 1
extern const char* const kDeviationHeader;  // line 37

// The outcome of reading a strategy file. `error` set: nothing in memory
// changed. Otherwise `warning` may say that some cells hold no move code.
struct StrategyReadResult {
    std::optional<FileError> error;
    std::string warning;
    bool ok() const { return !error; }
};

// Replaces both tables of `model` from the file at `path` (a bare name is
// read from the current folder, the program's data folder). All or nothing:
// a file that cannot be read whole changes nothing, and only blank lines may
// follow the last cell. Rows 2..4 become "H" with no deviation.
StrategyReadResult readStrategyFile(const std::string& path, StrategyModel& model);
// The same from a reader already opened (or given its text).
StrategyReadResult readStrategy(ItemReader& in, StrategyModel& model);

// The file text for both tables.
std::string strategyFileText(const StrategyModel& model);

// Why the tables cannot be stored in a strategy file (a cell holding a double
// quote or a control character), or nothing.
std::optional<std::string> strategyNotStorable(const StrategyModel& model);

// Writes both tables to `path`, replacing any file there atomically.
std::optional<FileError> writeStrategyFile(const std::string& path, const StrategyModel& model);

}  // namespace korvo
