#include "common/preferences.h"

#include <QDir>
#include <QSettings>

namespace korvo::preferences {

namespace {

const QString kHandTotals = QStringLiteral("table/showHandTotals");

QString storePath() {
    return QDir::current().filePath(QStringLiteral("korvoplay.ini"));
}

}  // namespace

bool showHandTotals() {
    const QSettings s(storePath(), QSettings::IniFormat);
    return s.value(kHandTotals, true).toBool();
}

void setShowHandTotals(bool on) {
    QSettings s(storePath(), QSettings::IniFormat);
    s.setValue(kHandTotals, on);
}

}  // namespace korvo::preferences
