#pragma once

#include <QDateTime>

#include <functional>

// The time the device procedures go by: the local time now (a backup's age,
// a proposed file name) and their waits. A wait runs an event loop, so the
// windows stay live and a Cancel is heard the moment it is pressed; every
// wait is divided by the environment's OMBREL_WAIT_SCALE (a whole number
// above 1; anything else leaves the waits as they are), for whole-program
// runs. One clock is in use; a test puts its own in place with set().
class DeviceClock
{
public:
    virtual ~DeviceClock() = default;

    virtual QDateTime now() const;
    // Lets `ms` milliseconds pass (pass()), ending early once `cancelled`
    // says so; then handles the events that came in meanwhile, waits for a
    // click under way (a mouse button still down, a few seconds at most) and
    // asks `cancelled` once more, so that a Cancel clicked at the very end of
    // the wait counts here and never reaches whatever opens next. False when
    // cancelled, true when the whole wait passed. Every procedure waits
    // through here.
    bool wait(int ms, const std::function<bool()>& cancelled = {});
    // The end of a wait without the time: handles the events that came in,
    // waits for a click under way and asks `cancelled` once more; false when
    // cancelled. A question that opens after the instrument has worked for a
    // moment looks here first: a Cancel clicked meanwhile is still on its
    // way, and the question would swallow it.
    bool lastLook(const std::function<bool()>& cancelled);

    // The clock in use (the system's when none was set).
    static DeviceClock& current();
    // Replaces the clock (not owned; null: the system's again).
    static void set(DeviceClock* clock);

    // OMBREL_WAIT_SCALE read once per call: 1 when unset or not a number above 1.
    static int waitScale();

protected:
    // The time passing (`ms` unscaled, at least 0): the system's clock runs
    // an event loop for `ms` divided by waitScale() and leaves it early
    // once `cancelled` (may be empty) says so; a test clock returns at once.
    virtual void pass(int ms, const std::function<bool()>& cancelled);
};
