#include "DeviceClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

DeviceClock* replacement = nullptr;

} // namespace

QDateTime DeviceClock::now() const
{
    return QDateTime::currentDateTime();
}

bool DeviceClock::wait(int ms, const std::function<bool()>& cancelled)
{
    constexpr int StepMs = 1000;
    QDeadlineTimer deadline(qMax(0, ms) / waitScale());
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (cancelled && cancelled())
            return false;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, StepMs)));
    } while (true);
    return !(cancelled && cancelled());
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
