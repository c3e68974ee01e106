#include "settings/datafiles.h"

#include "formats/fileio.h"
#include "settings/settings.h"
#include "simulator/simdetail.h"
#include "simulator/simresults.h"
#include "simulator/simsession.h"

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
