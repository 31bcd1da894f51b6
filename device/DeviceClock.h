#pragma once

#include <QDateTime>

#include <functional>

// The time the device procedures go by: the local time now (a backup's age,
// a proposed file name) and their waits. A wait runs in steps of at most one
// second that process events, and every wait is divided by the environment's
// OMBREL_WAIT_SCALE (a whole number above 1; anything else leaves the waits
// as they are), for whole-program runs. One clock is in use; a test puts its
// own in place with set().
class DeviceClock
{
public:
    virtual ~DeviceClock() = default;

    virtual QDateTime now() const;
    // Waits `ms` milliseconds (scaled); false when `cancelled` said so between
    // two steps, true when the whole wait passed.
    virtual bool wait(int ms, const std::function<bool()>& cancelled = {});

    // The clock in use (the system's when none was set).
    static DeviceClock& current();
    // Replaces the clock (not owned; null: the system's again).
    static void set(DeviceClock* clock);

    // OMBREL_WAIT_SCALE read once per call: 1 when unset or not a number above 1.
    static int waitScale();
};
