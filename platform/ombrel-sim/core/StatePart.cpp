#include "StatePart.h"

namespace OmbrelSim {

StatePart::~StatePart() = default;

int StatePart::usage(const QString&) const
{
    return 0;
}

void StatePart::disconnected()
{
}

QJsonValue StatePart::session() const
{
    return QJsonValue();
}

} // namespace OmbrelSim
