#include "ui/common/preferences.h"

#include <QDir>
#include <QSettings>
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

RiskSettings simulatorRiskSettings() {
    const QSettings s = settings();
    const RiskSettings defaults;
    RiskSettings r;
    bool ok = false;
    r.roundsPerHour = s.value(kRoundsPerHour, defaults.roundsPerHour).toInt(&ok);
    if (!ok) r.roundsPerHour = defaults.roundsPerHour;
    r.tripHours = s.value(kTripHours, defaults.tripHours).toDouble(&ok);
    if (!ok || !std::isfinite(r.tripHours)) r.tripHours = defaults.tripHours;
    r.targetRisk = s.value(kTargetRisk, defaults.targetRisk).toDouble(&ok);
    if (!ok || !std::isfinite(r.targetRisk)) r.targetRisk = defaults.targetRisk;
    return clampedRiskSettings(r);
}

void setSimulatorRiskSettings(const RiskSettings& r) {
    QSettings s = settings();
    s.setValue(kRoundsPerHour, r.roundsPerHour);
    s.setValue(kTripHours, r.tripHours);
    s.setValue(kTargetRisk, r.targetRisk);
}

}  // namespace korvo::preferences
