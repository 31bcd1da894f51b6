/*
 * Keeps a capped list of event lines, oldest first: record() stamps and appends a line, and load()
 * replaces the list from JSON.
 */
#include "EventLogState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(EventLogState)

namespace {

const QString List = QStringLiteral("list");

} // namespace

void EventLogState::reset()
{
    events.clear();
}

QJsonValue EventLogState::save() const
{
    return QJsonObject{{List, QJsonArray::fromStringList(events)}};
}

bool EventLogState::load(const QJsonValue& value, QString* error)
{
    const QJsonValue list = value.toObject().value(List);
    if (!value.isObject() || !list.isArray()) {
        *error = QStringLiteral("no list of events");
        return false;
    }
    events.clear();
    for (const QJsonValue& line : list.toArray()) {
        if (!line.isString()) {
            *error = QStringLiteral("an event that is not text");
            return false;
        }
        events << line.toString();
    }
    // The cap holds for loaded lists too: with three lines more than Capacity, the first three,
    // the oldest, are dropped.
    while (events.size() > Capacity)
        events.removeFirst();
    return true;
}

void EventLogState::record(const QString& event)
{
    // The format ends in a space, which parts the stamp from the event text.
    events << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + event;
    while (events.size() > Capacity)
        events.removeFirst();
}

} // namespace OmbrelSim
