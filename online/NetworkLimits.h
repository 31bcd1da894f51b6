#pragma once

#include <QtGlobal>

// Every size cap and time-out of the network clients, in one place. A request
// is aborted once its Content-Length or the bytes received pass its cap, and
// when no data moves for the transfer time-out. Tests lower the values to make
// their servers' answers count as oversized or stalled quickly.
class NetworkLimits
{
public:
    struct Values
    {
        qint64 listBytes = 16 * 1024 * 1024;     // a list or link answer
        qint64 archiveBytes = 64 * 1024 * 1024;  // a downloaded archive
        qint64 entryBytes = 64 * 1024 * 1024;    // an archive's unpacked entry
        qint64 updateInfoBytes = 1024 * 1024;    // an update description or its release notes
        int transferTimeoutMs = 60 * 1000;       // no data moving for this long
    };

    static Values current();
    // Replaces the values; `reset()` restores the defaults.
    static void set(const Values& values);
    static void reset();
};
