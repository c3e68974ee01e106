// Where the program's files live: the shipped read-only files beside the
// executable (the build tree) or in the install layout relative to it, the
// user's own files in the per-user data folder.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace korvo {

// The folder of the shipped files, Help/ and the pristine bj.rul, default.stg
// and borderline.dck: the executable's folder when bj.rul is there (the build
// tree), else ../share/larkvale-blackjack beside it when bj.rul is there (an
// installed program under any prefix), else the executable's folder.
QString shippedFolder();
QString findShippedFolder(const QString& executableFolder);

// The folder of libKORVOSIM.so, looked for in the same way: the executable's
// folder, else ../lib/larkvale-blackjack, else the executable's folder.
QString libraryFolder();
QString findLibraryFolder(const QString& executableFolder);

// Whether the program has what it needs to start: the shipped settings and
// basic strategy read without error, the other shipped files readable and
// the simulation library present and whole (its file checked, not loaded). Empty when all is well,
// otherwise one line per problem, each naming the file by its full path.
QString checkShippedFiles(const QString& shipped, const QString& library);

// Creates the per-user data folder (owner-only rights) if needed, copies the
// shipped bj.rul, default.stg and borderline.dck into it when they are
// absent, and makes it the current folder. Returns an error text, or an
// empty string on success.
QString prepareDataFolder(const QString& dataFolder, const QString& shipped);

// The per-user data folder (follows XDG_DATA_HOME). Empty when neither
// XDG_DATA_HOME nor HOME names a folder: never a folder under "/".
QString dataFolder();

// What start-up told the player about saving, for the parts that keep files
// of their own in the data folder (the practice record): saving allowed, a
// data folder that can only be read, or no data folder at all. The last two
// have been said once at start, so those parts say nothing more about them.
// Allowed until StartFolders decides.
enum class SavingAtStart { Allowed, ReadOnly, Impossible };
SavingAtStart savingAtStart();

// Keeps a second copy of the program out of the data folder while this one
// runs: the lock file korvoplay.lock in the folder, held for the object's
// life. A lock left by a program that has ended is taken over. Once the lock
// is held, temporary files left by saves that never finished are removed.
// A lock file that cannot be made ends the program with the system's reason.
// A folder the program cannot write gets no lock (no copy can be writing
// there either): the program runs on the files it can read, every save into
// the folder is refused with the reason, and notice() says so.
class DataFolderLock {
public:
    explicit DataFolderLock(const QString& folder);
    // Empty when the program may run; otherwise what to tell the player
    // before it ends.
    const QString& problem() const { return problem_; }
    // What to tell the player once when it runs without the lock, or empty.
    const QString& notice() const { return notice_; }

private:
    static void removeLeftTemporaries(const QString& folder);

    QLockFile lock_;
    QString problem_;
    QString notice_;
};

// Start-up's folders. With a data folder it is prepared, made the current
// folder and locked. Without one (the data home is not a folder, or the
// folder cannot be made or opened) the program runs on the shipped files,
// read from their own folder, every save is refused and the preferences are
// kept in memory; notice says so.
class StartFolders {
public:
    StartFolders(const QString& dataFolder, const QString& shipped);
    // Lets the next start-up decide afresh (savingAtStart, the preferences).
    ~StartFolders();
    StartFolders(const StartFolders&) = delete;
    StartFolders& operator=(const StartFolders&) = delete;
    // Empty when the program may run; otherwise what to tell the player
    // before it ends.
    QString problem() const;
    // What to tell the player once at start, or empty.
    const QString& notice() const { return notice_; }
    // Whether the player's files can be saved at all.
    bool canSave() const { return canSave_; }

private:
    std::unique_ptr<DataFolderLock> lock_;
    QString notice_;
    bool canSave_ = true;
};

}  // namespace korvo
