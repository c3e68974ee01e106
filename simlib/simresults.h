// simoutput.sim: the results the simulator window reads back.
#pragma once

#include <filesystem>
#include <string>

namespace korvosim {

class SimEngine;

// A money item: plain decimal with up to 15 significant digits, trailing
// zeros after the point and a bare point removed ("975.5", "-24.5", "980").
std::string moneyText(double v);

// The whole file: 13 hand lines, then 14 count lines, then one money line
// for every seat in play, each section in seat order; lines end in CR LF.
std::string simResultsText(const SimEngine& e);

// Writes simoutput.sim into `folder` through a temporary file of its own (a
// unique name created exclusively, owner-only, flushed to the disk) renamed
// into place, so a failed write leaves any earlier file whole and no
// temporary behind, and two runs in one folder never mix their files. A
// file-size limit fails the write rather than ending the host program.
// False on failure.
bool writeSimResults(const std::filesystem::path& folder, const SimEngine& e);

// The same for any file the library writes beside its results.
bool writeResultFile(const std::filesystem::path& target, const std::string& text);

}  // namespace korvosim
