#pragma once

#include "DeviceClock.h"

#include <QVector>

// A device clock for tests: now() is the time the test set, and a wait passes
// at once after recording its length (unscaled) and adding it to the time;
// what DeviceClock::wait does after the time has passed (the events, the last
// look at the cancel) runs as with the system's clock. Puts itself in place
// while it lives.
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
    void setNow(const QDateTime& now) { m_now = now; }

    QVector<int> waits;

protected:
    void pass(int ms, const std::function<bool()>&) override
    {
        waits.append(ms);
        m_now = m_now.addMSecs(ms);
    }

private:
    QDateTime m_now;
};

// A virtual clock that does something at one of its waits (`at`: the number
// of waits before it, -1 never): the operator or the instrument acts while a
// procedure waits.
class HookedClock : public VirtualDeviceClock
{
public:
    int at = -1;
    std::function<void()> hook;

protected:
    void pass(int ms, const std::function<bool()>& cancelled) override
    {
        if (hook && waits.size() == at)
            hook();
        VirtualDeviceClock::pass(ms, cancelled);
    }
};
