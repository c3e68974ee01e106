/*
 * Decides under which name a strategy may be saved, and loads a chosen file, bringing it into the
 * data folder when it lies elsewhere. Both paths compare the chosen file's folder with the data
 * folder through sameFolder. Neither shows a message: refusals, problems and warnings go back as
 * text, and the question about replacing a file on load goes through the caller's function.
 */
#include "core/strategy/strategyfolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/formats/fileio.h"
#include "core/strategy/strategyfile.h"

namespace korvo {

const char* const kDefaultFileWarning = "You cannot save to default file, choose another name";

namespace {

namespace fs = std::filesystem;

// Case counts here: "a.STG" does not end with ".stg".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether `folder` (empty: the current folder) is the data folder.
bool sameFolder(const fs::path& folder, const std::string& dataFolder) {
    // Asks the file system whether both paths lead to one folder, so different spellings of it
    // still match. An error, such as a missing folder, counts as a different folder.
    std::error_code ec;
    const fs::path f = folder.empty() ? fs::current_path(ec) : folder;
    if (ec) return false;
    return fs::equivalent(f, fs::path(dataFolder), ec) && !ec;
}

// Binary mode keeps line ends untouched, so the copy and the comparison in loadStrategyFile work
// on the exact bytes.
std::optional<std::string> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

SaveName strategySaveName(const std::string& chosenPath, const std::string& dataFolder) {
    SaveName out;
    const fs::path chosen(chosenPath);
    std::string name = chosen.filename().string();
    if (name.empty()) {
        out.refusal = "Choose a file name for the strategy.";
        return out;
    }
    if (!sameFolder(chosen.parent_path(), dataFolder)) {
        out.refusal = "Strategy files are kept in the program's data folder (" + dataFolder +
                      "). Save the strategy there, under a name of your choice.";
        return out;
    }
    const std::string typed = name;
    // "table.txt" becomes "table.stg" and "mine" becomes "mine.stg", but "strategy" becomes
    // "stra.stg", as the last four characters go whether or not they are an extension.
    if (!endsWith(name, ".stg"))
        name = name.size() <= 4 ? name + ".stg" : name.substr(0, name.size() - 4) + ".stg";
    // Tested after the ending is settled, so "default.txt" is refused as well.
    if (name == kDefaultStrategyFile) {
        out.isDefault = true;
        out.refusal = kDefaultFileWarning;
        return out;
    }
    if (!isBareStrategyName(name)) {
        out.refusal = "\"" + name + "\" cannot be used as the name of a strategy file.";
        return out;
    }
    out.name = name;
    std::error_code ec;
    // A name used just as typed leaves this false even when the file exists.
    out.askReplace = name != typed && fs::exists(fs::path(dataFolder) / name, ec);
    return out;
}

LoadOutcome loadStrategyFile(const std::string& chosenPath, const std::string& dataFolder,
                             StrategyModel& into,
                             const std::function<bool(const std::string&)>& confirmReplace) {
    LoadOutcome out;
    const fs::path chosen(chosenPath);
    const std::string name = chosen.filename().string();
    // The second test narrows the first, which would accept ".STG".
    if (!isBareStrategyName(name) || !endsWith(name, ".stg")) {
        out.problem = "\"" + name +
                      "\" is not a strategy file: strategy files have names ending in \".stg\" "
                      "without double quotes. Nothing was loaded.";
        return out;
    }
    // Parsing goes into a copy before any file is touched, so a bad file never reaches the data
    // folder and a later failure leaves the caller's tables alone.
    StrategyModel read = into;
    const auto result = readStrategyFile(chosenPath, read);
    if (!result.ok()) {
        out.problem = result.error->message() + ". Nothing was loaded.";
        return out;
    }
    if (!sameFolder(chosen.parent_path(), dataFolder)) {
        // The program keeps only a file name, so the file is copied into the
        // data folder, where it is read and saved from now on.
        const auto bytes = fileBytes(chosenPath);
        if (!bytes) {
            out.problem = chosenPath + " cannot be read. Nothing was loaded.";
            return out;
        }
        const fs::path target = fs::path(dataFolder) / name;
        std::error_code ec;
        if (fs::exists(target, ec)) {
            const auto existing = fileBytes(target.string());
            // Equal bytes need no question. An existing file that cannot be read counts as
            // different, and a missing confirmReplace counts as no. On a no, loaded stays false
            // and problem stays empty, which tells it from a failure.
            if ((!existing || *existing != *bytes) && !(confirmReplace && confirmReplace(name)))
                return out;  // the user kept the file there: nothing changes
        }
        if (const auto err = writeFileAtomically(target.string(), *bytes)) {
            out.problem = "The file could not be copied into the data folder: " + err->message() +
                          ". Nothing was loaded.";
            return out;
        }
    }
    // Reached only after any copy has succeeded, so the tables in memory match a file in the data
    // folder.
    into.playTable = std::move(read.playTable);
    into.deviationTable = std::move(read.deviationTable);
    out.loaded = true;
    out.name = name;
    out.warning = result.warning;
    return out;
}

}  // namespace korvo
