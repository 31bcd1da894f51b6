/*
 * Keeps one process-wide set of limits behind a mutex; current() returns a copy, so a later set()
 * does not alter values a caller already holds.
 */
#include "NetworkLimits.h"

#include <QMutex>

namespace {

QMutex& limitsMutex()
{
    static QMutex mutex;
    return mutex;
}

NetworkLimits::Values& limits()
{
    static NetworkLimits::Values values;
    return values;
}

} // namespace

NetworkLimits::Values NetworkLimits::current()
{
    QMutexLocker lock(&limitsMutex());
    return limits();
}

void NetworkLimits::set(const Values& values)
{
    QMutexLocker lock(&limitsMutex());
    limits() = values;
}

void NetworkLimits::reset()
{
    set(Values());
}
