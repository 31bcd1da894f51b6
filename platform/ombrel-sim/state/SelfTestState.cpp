/*
 * Holds the two faults as plain switches that start cleared and are saved and loaded under the
 * same keys.
 */
#include "SelfTestState.h"

#include <QJsonObject>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(SelfTestState)

namespace {

const QString LampFault = QStringLiteral("lampFault");
const QString TouchFault = QStringLiteral("touchFault");

} // namespace

void SelfTestState::reset()
{
    lampFault = false;
    touchFault = false;
}

QJsonValue SelfTestState::save() const
{
    return QJsonObject{{LampFault, lampFault}, {TouchFault, touchFault}};
}

bool SelfTestState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    // Both fields are assigned on each successful load, so a state file that omits a fault, or
    // gives it no boolean, clears it.
    lampFault = json.value(LampFault).toBool(false);
    touchFault = json.value(TouchFault).toBool(false);
    return true;
}

} // namespace OmbrelSim
