/*
 * Strips the temporary ending to recover the name the save was for, then accepts it when that name
 * is a fixed data file or a plain strategy file name.
 */
#include "core/settings/datafiles.h"

#include "core/formats/fileio.h"
#include "core/settings/settings.h"

namespace korvo {

bool isLeftSaveTemporary(const std::string& fileName) {
    const auto target = temporaryTarget(fileName);
    if (!target) return false;
    for (const char* saved :
         {kSettingsFile, kSimSettingsFile, kSimTableFile, kSimResultsFile, kSimDetailFile})
        if (*target == saved) return true;
    return isBareStrategyName(*target);
}

}  // namespace korvo
