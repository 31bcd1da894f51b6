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
        qint64 updatePayloadBytes = 512LL * 1024 * 1024;    // a downloaded update (installer or firmware loader)
        qint64 updateUnpackedBytes = 1024LL * 1024 * 1024;  // what an update archive unpacks to, in all
        qint64 jobTemplateArchiveBytes = 64 * 1024 * 1024;     // the job-template collection
        qint64 jobTemplateUnpackedBytes = 256 * 1024 * 1024;   // what it unpacks to, in all
        int transferTimeoutMs = 60 * 1000;       // no data moving for this long
    };

    static Values current();
    // Replaces the values; `reset()` restores the defaults.
    static void set(const Values& values);
    static void reset();
};
