/*
 * Builds the mutex on the first call; C++ makes that initialisation thread-safe.
 */
#include "CxfProcessorLock.h"

QMutex& CxfProcessorLock::mutex()
{
    static QMutex lock;
    return lock;
}
