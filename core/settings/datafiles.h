// The files the program and the simulation library keep in the data folder.
#pragma once

#include <string>

namespace korvo {

// Whether `fileName` (a name in the data folder, without a folder) is the
// temporary file of a save that never finished: exactly the name a save of
// bj.rul, sim.rul, simtable.sim, simoutput.sim, simdetail.sim or a strategy
// file makes ("bj.rul.tmpk3x09qaz"), and nothing that only looks like one.
bool isLeftSaveTemporary(const std::string& fileName);

}  // namespace korvo
