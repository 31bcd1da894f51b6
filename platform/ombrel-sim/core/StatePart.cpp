/*
 * Defaults for sections that count nothing and keep nothing per connection; sameAs() skips save()
 * when session() already differs.
 */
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

bool StatePart::sameAs(const StatePart& earlier) const
{
    return session() == earlier.session() && save() == earlier.save();
}

} // namespace OmbrelSim
