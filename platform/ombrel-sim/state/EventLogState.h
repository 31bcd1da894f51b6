#pragma once

#include "StatePart.h"

#include <QString>
#include <QStringList>

namespace OmbrelSim {

// The instrument's own event log ("Errorlog Get"): one line per event
// (calibrations, restarts, factory resets, restores, firmware loads), newest
// last, the oldest dropped beyond Capacity. Saved as "eventLog" {"list"}.
class EventLogState : public StatePart
{
public:
    static constexpr int Capacity = 200;

    QString key() const override { return QStringLiteral("eventLog"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;

    // Appends "<yyyy-MM-dd hh:mm:ss> <event>" with the local time.
    void record(const QString& event);

    QStringList events;
};

} // namespace OmbrelSim
