#include "DropFollowUp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QVector>

#include <utility>

namespace {

struct FollowUp
{
    QPointer<QObject> context;
    std::function<void()> work;
};

struct FollowUpState
{
    int drags = 0;
    // Posted while a drag runs, in order.
    QVector<FollowUp> waiting;
};

FollowUpState& followUps()
{
    static FollowUpState state;
    return state;
}

// One queued call runs them all in order: a box that one of them shows runs
// an event loop, which must not start the next one before the first is done.
void runQueued(QVector<FollowUp> due)
{
    QObject* receiver = due.size() == 1 ? due.first().context.data() : QCoreApplication::instance();
    if (!receiver)
        return;
    QMetaObject::invokeMethod(
        receiver,
        [due = std::move(due)] {
            for (const FollowUp& followUp : due) {
                if (followUp.context)
                    followUp.work();
            }
        },
        Qt::QueuedConnection);
}

} // namespace

void DropFollowUp::post(QObject* context, std::function<void()> work)
{
    if (!context || !work)
        return;
    FollowUpState& state = followUps();
    if (state.drags > 0) {
        state.waiting.append({context, std::move(work)});
        return;
    }
    runQueued({{context, std::move(work)}});
}

bool DropFollowUp::dragRunning()
{
    return followUps().drags > 0;
}

DropFollowUp::Drag::Drag()
{
    ++followUps().drags;
}

DropFollowUp::Drag::~Drag()
{
    FollowUpState& state = followUps();
    if (--state.drags > 0 || state.waiting.isEmpty())
        return;
    runQueued(std::exchange(state.waiting, {}));
}
