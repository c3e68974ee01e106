// Strategy files chosen in the editor's dialogs: the name a save takes, and
// a file loaded from elsewhere copied into the data folder.
#pragma once

#include <functional>
#include <string>

#include "core/strategy/strategymodel.h"

namespace korvo {

extern const char* const kDefaultFileWarning;  // "You cannot save to default file, ..."

// What becomes of a name chosen in the save dialog.
struct SaveName {
    std::string name;         // the bare file name to save under
    std::string refusal;      // why it cannot be used (then name is empty)
    bool isDefault = false;   // refused because it is "default.stg"
    bool askReplace = false;  // the name was changed to one that already exists
};
// `chosenPath` must lie in `dataFolder`. A name not ending in ".stg" gets
// ".stg" in place of its last four characters, or appended when it has four
// characters or fewer. "default.stg" is refused.
SaveName strategySaveName(const std::string& chosenPath, const std::string& dataFolder);

// What Load found.
struct LoadOutcome {
    bool loaded = false;
    std::string name;     // the name now in the data folder
    std::string problem;  // a file that could not be used (nothing changed)
    std::string warning;  // loaded, but some cells hold no move
};
// Reads the file at `chosenPath` whole into `into` (only its tables change).
// A file from another folder is copied into `dataFolder` first; when a file
// of that name is already there and differs, `confirmReplace(name)` decides.
LoadOutcome loadStrategyFile(const std::string& chosenPath, const std::string& dataFolder,
                             StrategyModel& into,
                             const std::function<bool(const std::string&)>& confirmReplace);

}  // namespace korvo
