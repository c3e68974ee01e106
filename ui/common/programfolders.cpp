#include "ui/common/programfolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "core/formats/fileio.h"
#include "core/formats/libraryfile.h"
#include "core/settings/datafiles.h"

#include "core/settings/settings.h"
#include "core/strategy/strategyfile.h"
#include "ui/common/preferences.h"

namespace korvo {

// Where an installed program keeps its files, relative to its bin/ folder;
// the build works these out from the install folders it was configured with.
#ifndef KORVO_INSTALLED_SHARED
#define KORVO_INSTALLED_SHARED "../share/larkvale-blackjack"
#endif
#ifndef KORVO_INSTALLED_LIBRARY
#define KORVO_INSTALLED_LIBRARY "../lib/larkvale-blackjack"
#endif

namespace {

// The executable's folder when `marker` is there, else the install folder
// when it is there, else the executable's folder (whose path the messages
// about a missing file then name, as before installs existed).
QString findFolder(const QString& executableFolder, const char* installed, const char* marker) {
    const QString name = QString::fromLatin1(marker);
    if (QFileInfo(QDir(executableFolder).filePath(name)).isFile()) return executableFolder;
    const QString other =
        QDir::cleanPath(QDir(executableFolder).filePath(QString::fromLatin1(installed)));
    if (QFileInfo(QDir(other).filePath(name)).isFile()) return other;
    return executableFolder;
}

}  // namespace

QString findShippedFolder(const QString& executableFolder) {
    return findFolder(executableFolder, KORVO_INSTALLED_SHARED, "bj.rul");
}

QString findLibraryFolder(const QString& executableFolder) {
    return findFolder(executableFolder, KORVO_INSTALLED_LIBRARY, "libKORVOSIM.so");
}

QString shippedFolder() {
    return findShippedFolder(QCoreApplication::applicationDirPath());
}

QString libraryFolder() {
    return findLibraryFolder(QCoreApplication::applicationDirPath());
}

QString checkShippedFiles(const QString& shipped, const QString& library) {
    QStringList problems;
    const auto path = [&](const char* name) {
        return QDir(shipped).filePath(QString::fromLatin1(name));
    };
    // The settings and the basic strategy are read as the program reads
    // them, so a damaged copy counts as well as a missing one.
    GameSettings gs;
    StrategyModel sm;
    if (const auto e = readSettingsFile(path("bj.rul").toStdString(), gs, sm))
        problems << QString::fromStdString(e->message());
    if (const auto r = readStrategyFile(path("default.stg").toStdString(), sm); !r.ok())
        problems << QString::fromStdString(r.error->message());
    for (const char* name : {"borderline.dck", "Help/toc.html", "Help/help.css"}) {
        QFile f(path(name));
        if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly) || f.read(1).isEmpty())
            problems << QStringLiteral("%1 is missing or cannot be read.")
                            .arg(QDir::toNativeSeparators(f.fileName()));
    }
    // The library is checked as the simulator checks it before loading it:
    // present, a regular file, and whole by its own headers.
    const QString lib = QDir(library).filePath(QStringLiteral("libKORVOSIM.so"));
    if (!QFileInfo::exists(lib))
        problems << QStringLiteral("%1 is missing.").arg(QDir::toNativeSeparators(lib));
    else if (const auto why = sharedLibraryFileProblem(QFile::encodeName(lib).toStdString()))
        problems << QStringLiteral("%1 cannot be used. %2")
                        .arg(QDir::toNativeSeparators(lib), QString::fromStdString(*why));
    return problems.join(QLatin1Char('\n'));
}

QString dataFolder() {
    // With neither variable naming a folder, Qt would build the path on an
    // empty home, under "/": there is then no folder for the player's files.
    const auto names = [](const char* variable) {
        return QFile::decodeName(qgetenv(variable)).startsWith(QLatin1Char('/'));
    };
    if (!names("XDG_DATA_HOME") && !names("HOME")) return {};
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

namespace {
SavingAtStart startSaving = SavingAtStart::Allowed;
}

SavingAtStart savingAtStart() {
    return startSaving;
}

QString prepareDataFolder(const QString& folder, const QString& shipped) {
    if (folder.isEmpty())
        return QStringLiteral(
            "There is no folder for your files: neither XDG_DATA_HOME nor "
            "HOME names one.");
    QDir dir(folder);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder)) {
            // Say which part of the path is in the way, when one is not a folder.
            QString part = QFileInfo(folder).absoluteFilePath();
            while (!QFileInfo::exists(part) && part != QFileInfo(part).path())
                part = QFileInfo(part).path();
            if (QFileInfo::exists(part) && !QFileInfo(part).isDir())
                return QStringLiteral(
                           "The folder %1 for your files cannot be created: %2 is not "
                           "a folder.")
                    .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(part));
            return QStringLiteral("The folder %1 cannot be created.").arg(folder);
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    for (const char* name : {"bj.rul", "default.stg", "borderline.dck"}) {
        const QString target = dir.filePath(QString::fromLatin1(name));
        const QString source = QDir(shipped).filePath(QString::fromLatin1(name));
        if (!QFile::exists(target) && QFile::exists(source)) {
            if (QFile::copy(source, target))
                QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    if (!QDir::setCurrent(folder))
        return QStringLiteral("The folder %1 cannot be opened.").arg(folder);
    return {};
}

// The temporary files of saves that never finished (the program or the
// library was killed half-way), by exactly the names those saves make. No one
// else can be writing them while the folder is locked.
void DataFolderLock::removeLeftTemporaries(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (isLeftSaveTemporary(QFile::encodeName(name).toStdString()))
            QFile::remove(dir.filePath(name));
}

namespace {

// Whether the program that left the lock at `path` has ended: its process is
// gone on this computer, or the lock was never written whole (an empty or
// unreadable file older than a start-up takes).
bool holderIsGone(QLockFile& lock, const QString& path) {
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app))
        return QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) > 5;
    if (pid <= 0 || host != QSysInfo::machineHostName()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Why the lock file cannot be made: makes one as QLockFile does and says
// what the system answered, leaving nothing behind.
QString whyNoLockFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    const char probe[] = "0\n";
    const ssize_t n = ::write(fd, probe, sizeof probe - 1);
    int err = n < 0 ? errno : 0;
    if (::fsync(fd) != 0 && err == 0) err = errno;
    ::close(fd);
    ::unlink(native.constData());
    return err ? QString::fromLocal8Bit(std::strerror(err)) : QStringLiteral("unknown reason");
}

}  // namespace

DataFolderLock::DataFolderLock(const QString& folder)
    : lock_(QDir(folder).filePath(QStringLiteral("korvoplay.lock"))) {
    // Only a lock whose program is still running counts, however old it is.
    lock_.setStaleLockTime(0);
    const QString path = QDir(folder).filePath(QStringLiteral("korvoplay.lock"));
    bool locked = lock_.tryLock(0);
    // QLockFile takes over a lock whose program has ended, but only when it
    // can write a file of its own beside it to do so; on a full disk it
    // cannot. Such a lock is removed here (removing needs no room) and the
    // lock tried once more.
    if (!locked && lock_.error() == QLockFile::LockFailedError && holderIsGone(lock_, path) &&
        QFile::remove(path))
        locked = lock_.tryLock(0);
    if (locked) {
        removeLeftTemporaries(folder);
        return;
    }
    const QString shown = QDir::toNativeSeparators(folder);
    if (lock_.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        lock_.getLockInfo(&pid, &host, &app);
        problem_ = QStringLiteral(
                       "Larkvale BlackJack is already running (process %1) and is using your "
                       "files in %2. Only one copy can run at a time; this one ends now.")
                       .arg(pid)
                       .arg(shown);
    } else if (lock_.error() == QLockFile::PermissionError) {
        const QByteArray native = QFile::encodeName(folder);
        const int err = ::access(native.constData(), W_OK) == 0 ? EACCES : errno;
        const QString why = QString::fromLocal8Bit(std::strerror(err));
        refuseSavesIn(
            native.toStdString(),
            QStringLiteral("the folder %1 cannot be written (%2)").arg(shown, why).toStdString());
        notice_ = QStringLiteral(
                      "The folder %1 that holds your files cannot be written (%2). The program "
                      "runs on the files it can read there, but nothing can be saved: settings, "
                      "strategies and the practice record stay as they are on the disk, and the "
                      "simulator cannot run.")
                      .arg(shown, why);
    } else {
        problem_ = QStringLiteral(
                       "The lock file %1 cannot be created (%2), so the program cannot make sure "
                       "it is the only copy using your files. It ends now.")
                       .arg(QDir::toNativeSeparators(path), whyNoLockFile(path));
    }
}

StartFolders::StartFolders(const QString& dataFolder, const QString& shipped) {
    const QString trouble = prepareDataFolder(dataFolder, shipped);
    if (trouble.isEmpty()) {
        lock_ = std::make_unique<DataFolderLock>(dataFolder);
        notice_ = lock_->notice();
        canSave_ = notice_.isEmpty();
        startSaving = canSave_ ? SavingAtStart::Allowed : SavingAtStart::ReadOnly;
        return;
    }
    // No folder for the player's files: the shipped files are read where they
    // are, and nothing is ever written beside them, preferences included.
    canSave_ = false;
    startSaving = SavingAtStart::Impossible;
    preferences::keepInMemory(true);
    QDir::setCurrent(shipped);
    refuseSavesIn(QFile::encodeName(shipped).toStdString(),
                  "there is no folder for your files, so nothing can be saved");
    notice_ =
        trouble + QStringLiteral(
                      " The program runs with the files it comes with, kept in memory, and nothing "
                      "can be saved: settings and strategies last until the program ends, no "
                      "practice record is kept, and the simulator cannot run.");
}

StartFolders::~StartFolders() {
    startSaving = SavingAtStart::Allowed;
    preferences::keepInMemory(false);
}

QString StartFolders::problem() const {
    return lock_ ? lock_->problem() : QString();
}

}  // namespace korvo
