#pragma once

class QDropEvent;
class QObject;

// Where a drag comes from: the widget of this application that started it, or
// null for a drag that started in another program. Every drop test and payload
// reader asks here, so a test can stand in for the drag source that only a
// real, running drag would name.
class DragOrigin
{
public:
    static QObject* sourceOf(const QDropEvent* event);

    // While it lives, every drag event names `source` (null: a drag from
    // outside the program).
    class StandIn
    {
    public:
        explicit StandIn(QObject* source);
        ~StandIn();
        StandIn(const StandIn&) = delete;
        StandIn& operator=(const StandIn&) = delete;
    };
};
