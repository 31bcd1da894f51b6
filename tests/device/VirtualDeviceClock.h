#pragma once

#include "DeviceClock.h"

#include <QVector>

// A device clock for tests: now() is the time the test set, and a wait returns
// at once after recording its length (unscaled) and adding it to the time.
// Puts itself in place while it lives.
class VirtualDeviceClock : public DeviceClock
{
public:
    explicit VirtualDeviceClock(const QDateTime& start = QDateTime(QDate(2019, 3, 4), QTime(13, 5, 9)))
        : m_now(start)
    {
        DeviceClock::set(this);
    }
    ~VirtualDeviceClock() override { DeviceClock::set(nullptr); }

    QDateTime now() const override { return m_now; }
    bool wait(int ms, const std::function<bool()>& cancelled = {}) override
    {
        waits.append(ms);
        m_now = m_now.addMSecs(ms);
        return !(cancelled && cancelled());
    }

    void setNow(const QDateTime& now) { m_now = now; }

    QVector<int> waits;

private:
    QDateTime m_now;
};

// A virtual clock that does something at one of its waits (`at`: the number
// of waits before it, -1 never): the operator or the instrument acts while a
// procedure waits.
class HookedClock : public VirtualDeviceClock
{
public:
    bool wait(int ms, const std::function<bool()>& cancelled = {}) override
    {
        if (hook && waits.size() == at)
            hook();
        return VirtualDeviceClock::wait(ms, cancelled);
    }
    int at = -1;
    std::function<void()> hook;
};
