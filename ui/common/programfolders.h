// Where the program's files live: the shipped read-only files beside the
// executable, the user's own files in the per-user data folder.
#pragma once

#include <QLockFile>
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

// Keeps a second copy of the program out of the data folder while this one
// runs: the lock file korvoplay.lock in the folder, held for the object's
// life. A lock left by a program that has ended is taken over. Once the lock
// is held, temporary files left by saves that never finished are removed.
class DataFolderLock {
public:
    explicit DataFolderLock(const QString& folder);
    // Empty when the folder is ours; otherwise what to tell the player.
    const QString& problem() const { return problem_; }

private:
    static void removeLeftTemporaries(const QString& folder);

    QLockFile lock_;
    QString problem_;
};

}  // namespace korvo
