#include "common/preferences.h"

#include <QDir>
#include <QSettings>
#include <cmath>

namespace korvo::preferences {

namespace {

const QString kHandTotals = QStringLiteral("table/showHandTotals");
const QString kRoundsPerHour = QStringLiteral("simulator/roundsPerHour");
const QString kTripHours = QStringLiteral("simulator/tripHours");
const QString kTargetRisk = QStringLiteral("simulator/targetRisk");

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

RiskSettings simulatorRiskSettings() {
    const QSettings s(storePath(), QSettings::IniFormat);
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
    QSettings s(storePath(), QSettings::IniFormat);
    s.setValue(kRoundsPerHour, r.roundsPerHour);
    s.setValue(kTripHours, r.tripHours);
    s.setValue(kTargetRisk, r.targetRisk);
}

}  // namespace korvo::preferences
