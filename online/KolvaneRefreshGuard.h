#pragma once

#include <QString>

class QRecursiveMutex;

// One refresh at a time per cache folder: the guard of a folder is held for a
// whole refresh (and by a task that clears the cache before refreshing), so a
// second refresh of the same folder waits until the first has left it. Taken
// on worker threads only; the same thread may take it again.
class KolvaneRefreshGuard
{
public:
    explicit KolvaneRefreshGuard(const QString& cacheFolder);
    ~KolvaneRefreshGuard();
    KolvaneRefreshGuard(const KolvaneRefreshGuard&) = delete;
    KolvaneRefreshGuard& operator=(const KolvaneRefreshGuard&) = delete;

private:
    QRecursiveMutex* m_mutex;
};
