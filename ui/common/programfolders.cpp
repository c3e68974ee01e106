#include "common/programfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace korvo {

QString shippedFolder() {
    return QCoreApplication::applicationDirPath();
}

QString dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString prepareDataFolder(const QString& folder, const QString& shipped) {
    QDir dir(folder);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder))
            return QStringLiteral("The folder %1 cannot be created.").arg(folder);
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
// library was killed half-way): "bj.rul.tmp" followed by up to eight letters
// and digits, and the same for every file the program and the library save.
// No one else can be writing them while the folder is locked.
void DataFolderLock::removeLeftTemporaries(const QString& folder) {
    static const QRegularExpression temporary(
        QStringLiteral("^.+\\.(rul|stg|sim|dck)\\.tmp[a-z0-9]{0,8}$"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (temporary.match(name).hasMatch()) QFile::remove(dir.filePath(name));
}

DataFolderLock::DataFolderLock(const QString& folder)
    : lock_(QDir(folder).filePath(QStringLiteral("korvoplay.lock"))) {
    // Only a lock whose program is still running counts, however old it is.
    lock_.setStaleLockTime(0);
    if (lock_.tryLock(0)) {
        removeLeftTemporaries(folder);
        return;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("korvoplay.lock"));
    if (lock_.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        lock_.getLockInfo(&pid, &host, &app);
        problem_ = QStringLiteral(
                       "Larkvale BlackJack is already running (process %1) and is using your "
                       "files in %2. Only one copy can run at a time; this one ends now.")
                       .arg(pid)
                       .arg(QDir::toNativeSeparators(folder));
    } else {
        problem_ = QStringLiteral(
                       "The lock file %1 cannot be created, so the program cannot make sure it "
                       "is the only copy using your files. It ends now.")
                       .arg(QDir::toNativeSeparators(path));
    }
}

}  // namespace korvo
