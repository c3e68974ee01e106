#include "common/preferences.h"

#include <QDir>
#include <QSettings>

#include "common/programfolders.h"

namespace korvo::preferences {

QString file() {
    return QDir(dataFolder()).filePath(QStringLiteral("korvoplay.ini"));
}

namespace {
QSettings settings() {
    return QSettings(file(), QSettings::IniFormat);
}

QString windowKey(const QString& window) {
    return QStringLiteral("windows/") + window + QStringLiteral("/position");
}
}  // namespace

bool flag(const char* key, bool fallback) {
    return settings().value(QLatin1String(key), fallback).toBool();
}

void setFlag(const char* key, bool on) {
    settings().setValue(QLatin1String(key), on);
}

int number(const char* key, int fallback) {
    bool ok = false;
    const int v = settings().value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? v : fallback;
}

void setNumber(const char* key, int value) {
    settings().setValue(QLatin1String(key), value);
}

std::optional<QPoint> windowPosition(const QString& window) {
    const QVariant v = settings().value(windowKey(window));
    if (v.typeId() != QMetaType::QPoint) return std::nullopt;
    return v.toPoint();
}

void setWindowPosition(const QString& window, QPoint at) {
    settings().setValue(windowKey(window), at);
}

}  // namespace korvo::preferences
