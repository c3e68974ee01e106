#include "common/programfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

}  // namespace korvo
