#include "DeviceClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace {

DeviceClock* replacement = nullptr;

// How often a running wait asks whether it was cancelled.
constexpr int CancelLookMs = 20;
// How long a click under way at the end of a wait is waited for at most.
constexpr int ClickEndMs = 3000;

// Handles events for `ms`, ending early once `cancelled` (may be empty) says so.
void handleEvents(int ms, const std::function<bool()>& cancelled)
{
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer look;
    if (cancelled) {
        QObject::connect(&look, &QTimer::timeout, &loop, [&loop, &cancelled] {
            if (cancelled())
                loop.quit();
        });
        look.start(CancelLookMs);
    }
    end.start(ms);
    loop.exec();
}

} // namespace

QDateTime DeviceClock::now() const
{
    return QDateTime::currentDateTime();
}

bool DeviceClock::wait(int ms, const std::function<bool()>& cancelled)
{
    const auto said = [&cancelled] { return cancelled && cancelled(); };
    if (said())
        return false;
    pass(qMax(0, ms), cancelled);
    return lastLook(cancelled);
}

bool DeviceClock::lastLook(const std::function<bool()>& cancelled)
{
    const auto said = [&cancelled] { return cancelled && cancelled(); };
    // What reached the windows at the end of the wait (a Cancel clicked in
    // its last moment) is handled now, while it still belongs to the wait,
    // and a click under way (its button pressed, not yet released) is heard
    // to its end: else the next question would open and swallow it.
    QCoreApplication::processEvents();
    const QDeadlineTimer clickEnd(ClickEndMs);
    while (QGuiApplication::mouseButtons() != Qt::NoButton && !said() && !clickEnd.hasExpired())
        handleEvents(CancelLookMs, cancelled);
    return !said();
}

void DeviceClock::pass(int ms, const std::function<bool()>& cancelled)
{
    handleEvents(ms / waitScale(), cancelled);
}

DeviceClock& DeviceClock::current()
{
    static DeviceClock system;
    return replacement ? *replacement : system;
}

void DeviceClock::set(DeviceClock* clock)
{
    replacement = clock;
}

int DeviceClock::waitScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("OMBREL_WAIT_SCALE", &ok);
    return ok && scale > 1 ? scale : 1;
}
