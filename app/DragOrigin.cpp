/*
 * Names the object a drag started from, taking it from one process-wide record while a StandIn
 * lives and from the event otherwise.
 */
#include "DragOrigin.h"

#include <QDropEvent>
#include <QPointer>

namespace {

struct StandInState
{
    bool active = false;
    QPointer<QObject> source;
};

StandInState& standIn()
{
    static StandInState state;
    return state;
}

} // namespace

QObject* DragOrigin::sourceOf(const QDropEvent* event)
{
    // The flag decides, since a null source is a valid answer.
    if (standIn().active)
        return standIn().source;
    return event ? event->source() : nullptr;
}

DragOrigin::StandIn::StandIn(QObject* source)
{
    standIn().active = true;
    standIn().source = source;
}

DragOrigin::StandIn::~StandIn()
{
    standIn().active = false;
    standIn().source = nullptr;
}
