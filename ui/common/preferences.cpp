#include "common/preferences.h"

#include <QDir>
#include <QSettings>

namespace korvo::preferences {

namespace {

const QString kHandTotals = QStringLiteral("table/showHandTotals");

QString storePath() {
    return QDir::current().filePath(QStringLiteral("korvoplay.ini"));
}

QString windowKey(const QString& window) {
    return QStringLiteral("windows/") + window + QStringLiteral("/position");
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

std::optional<QPoint> windowPosition(const QString& window) {
    const QSettings s(storePath(), QSettings::IniFormat);
    const QVariant v = s.value(windowKey(window));
    if (v.typeId() != QMetaType::QPoint) return std::nullopt;
    return v.toPoint();
}

void setWindowPosition(const QString& window, QPoint at) {
    QSettings s(storePath(), QSettings::IniFormat);
    s.setValue(windowKey(window), at);
}

}  // namespace korvo::preferences
