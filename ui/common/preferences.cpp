/*
 * Stores preferences by key, in an INI file or in a map that lasts for the run. value and setValue
 * choose between the two on each call, so the typed functions built on them need not know which is
 * in use. keepInMemory has to come before the first read or write, since nothing is carried from
 * one store to the other.
 */
#include "ui/common/preferences.h"

#include <QDir>
#include <QSettings>
#include <QVariantMap>
#include <cmath>

namespace korvo::preferences {

// The data folder is the current directory while the program runs.
QString file() {
    return QDir::current().filePath(QStringLiteral("korvoplay.ini"));
}

namespace {
const QString kRoundsPerHour = QStringLiteral("simulator/roundsPerHour");
const QString kTripHours = QStringLiteral("simulator/tripHours");
const QString kTargetRisk = QStringLiteral("simulator/targetRisk");

bool inMemory = false;

// The preferences of a run without a data folder.
QVariantMap& memory() {
    static QVariantMap values;
    return values;
}

QVariant value(const QString& key, const QVariant& fallback = {}) {
    if (inMemory) return memory().value(key, fallback);
    return QSettings(file(), QSettings::IniFormat).value(key, fallback);
}

// The temporary QSettings is destroyed at the end of its statement, which writes the change out.
void setValue(const QString& key, const QVariant& v) {
    if (inMemory)
        memory().insert(key, v);
    else
        QSettings(file(), QSettings::IniFormat).setValue(key, v);
}

QString windowKey(const QString& window) {
    return QStringLiteral("windows/") + window + QStringLiteral("/position");
}
}  // namespace

void keepInMemory(bool on) {
    inMemory = on;
}

bool flag(const char* key, bool fallback) {
    return value(QLatin1String(key), fallback).toBool();
}

void setFlag(const char* key, bool on) {
    setValue(QLatin1String(key), on);
}

int number(const char* key, int fallback) {
    bool ok = false;
    const int v = value(QLatin1String(key), fallback).toInt(&ok);
    // Stored text that is not a whole number, such as "abc", gives the fallback instead of 0.
    return ok ? v : fallback;
}

void setNumber(const char* key, int value) {
    setValue(QLatin1String(key), value);
}

std::optional<QPoint> windowPosition(const QString& window) {
    const QVariant v = value(windowKey(window));
    // A missing key gives an invalid variant and damaged text a string; neither is a QPoint, so
    // both read as no position.
    if (v.typeId() != QMetaType::QPoint) return std::nullopt;
    return v.toPoint();
}

void setWindowPosition(const QString& window, QPoint at) {
    setValue(windowKey(window), at);
}

RiskSettings simulatorRiskSettings() {
    const RiskSettings defaults;
    RiskSettings r;
    bool ok = false;
    r.roundsPerHour = value(kRoundsPerHour, defaults.roundsPerHour).toInt(&ok);
    // Values fall back one by one, so a damaged entry does not cost the other two.
    if (!ok) r.roundsPerHour = defaults.roundsPerHour;
    r.tripHours = value(kTripHours, defaults.tripHours).toDouble(&ok);
    if (!ok || !std::isfinite(r.tripHours)) r.tripHours = defaults.tripHours;
    r.targetRisk = value(kTargetRisk, defaults.targetRisk).toDouble(&ok);
    if (!ok || !std::isfinite(r.targetRisk)) r.targetRisk = defaults.targetRisk;
    return clampedRiskSettings(r);
}

void setSimulatorRiskSettings(const RiskSettings& r) {
    setValue(kRoundsPerHour, r.roundsPerHour);
    setValue(kTripHours, r.tripHours);
    setValue(kTargetRisk, r.targetRisk);
}

}  // namespace korvo::preferences
