/*
 * Keeps one delay for the whole process in an atomic integer, which threads can read and set
 * without a lock. Values from the environment and from the setter pass through the same bounds.
 */
#include "ReplyDelay.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace OmbrelSim {

namespace {

int bounded(int milliseconds)
{
    return std::clamp(milliseconds, 0, ReplyDelay::MaximumMs);
}

int fromEnvironment()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("OMBREL_SIM_DELAY_MS", &ok);
    // Unset or not a number gives 0; 5000 becomes 1000.
    return ok ? bounded(value) : 0;
}

std::atomic<int>& delay()
{
    // Read on the first call, once even with several threads.
    static std::atomic<int> milliseconds{fromEnvironment()};
    return milliseconds;
}

} // namespace

int ReplyDelay::milliseconds()
{
    return delay().load();
}

void ReplyDelay::set(int milliseconds)
{
    delay().store(bounded(milliseconds));
}

void ReplyDelay::reset()
{
    delay().store(fromEnvironment());
}

void ReplyDelay::wait()
{
    const int milliseconds = delay().load();
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace OmbrelSim
