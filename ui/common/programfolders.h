// Where the program's files live: the shipped read-only files beside the
// executable, the user's own files in the per-user data folder.
#pragma once

#include <QString>

namespace korvo {

// The folder of the korvoplay executable: Help/ and the pristine bj.rul,
// default.stg, borderline.dck and libKORVOSIM.so.
QString shippedFolder();

// Creates the per-user data folder (owner-only rights) if needed, copies the
// shipped bj.rul, default.stg and borderline.dck into it when they are
// absent, and makes it the current folder. Returns an error text, or an
// empty string on success.
QString prepareDataFolder(const QString& dataFolder, const QString& shipped);

// The per-user data folder (follows XDG_DATA_HOME).
QString dataFolder();

}  // namespace korvo
