#pragma once

#include "StatePart.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace OmbrelSim {

// The instrument's device settings (the rows of DeviceSettingCommands), its
// battery and its sample store. Saved as "device": settings by name (a word
// setting by its index), "battery" {"reading", "state"} and "samples".
class DeviceState : public StatePart
{
public:
    QString key() const override { return QStringLiteral("device"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    // "samples": the samples the instrument keeps for its jobs.
    int usage(const QString& kind) const override;

    // A setting's value as the instrument answers it; its default when unset.
    QString value(const QString& name) const;
    // False (and nothing changed) when the setting does not take the value.
    bool setValue(const QString& name, const QString& value);

    double batteryReading = 8.1;
    // "GOOD", "CHARGING", "LOW", "ONE_THIRD", "TWO_THIRD", "CHARGE COMPLETE",
    // "FULL", "ABSENT" or "FAULT".
    QString batteryState;
    int samples = 0;

    static const QStringList& batteryStates();

private:
    QMap<QString, QString> m_values;
};

} // namespace OmbrelSim
