/*
 * Hands the program's identity to Qt, whose QSettings and QStandardPaths derive default locations
 * from the organisation and application names set here.
 */
#include "ui/common/appidentity.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace korvo {

void setApplicationIdentity(const QString& version, const QString& desktopFileName) {
    QCoreApplication::setOrganizationName(QStringLiteral("Larkvale"));
    QCoreApplication::setApplicationName(QStringLiteral("korvoplay"));
    QCoreApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(desktopFileName);
}

}  // namespace korvo
