#pragma once

#include "StatePart.h"

namespace OmbrelSim {

// What the instrument's full self test ("System Test Full") finds wrong with
// parts that have no state of their own: the lamp and the touch screen. Tests
// and state files set the faults. Saved as "selfTest".
class SelfTestState : public StatePart
{
public:
    QString key() const override { return QStringLiteral("selfTest"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;

    bool lampFault = false;
    bool touchFault = false;
};

} // namespace OmbrelSim
