#pragma once

#include <QMutex>

// The lock of the one shared CxF3 document holder. Every load or write of a
// CxF3 document holds it from the document's reset to its last read or write;
// the holder takes it from here, so that layers below the CxF3 code (and tests)
// can see the same lock.
//
// Lock order: the cloud-library cache takes its own lock only for short
// look-ups and never holds it while waiting for this one; code that holds this
// lock never runs an event loop.
class CxfProcessorLock
{
public:
    static QMutex& mutex();
};
