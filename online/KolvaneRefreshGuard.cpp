#include "KolvaneRefreshGuard.h"

#include <QMap>
#include <QMutex>
#include <QRecursiveMutex>

#include <memory>

namespace {

// One mutex per cache folder the process has refreshed; folders are few and
// their mutexes live as long as the process.
QRecursiveMutex& folderMutex(const QString& cacheFolder)
{
    static QMutex mapMutex;
    static QMap<QString, std::shared_ptr<QRecursiveMutex>> mutexes;
    QMutexLocker lock(&mapMutex);
    std::shared_ptr<QRecursiveMutex>& mutex = mutexes[cacheFolder];
    if (!mutex)
        mutex = std::make_shared<QRecursiveMutex>();
    return *mutex;
}

} // namespace

KolvaneRefreshGuard::KolvaneRefreshGuard(const QString& cacheFolder)
    : m_mutex(&folderMutex(cacheFolder))
{
    m_mutex->lock();
}

KolvaneRefreshGuard::~KolvaneRefreshGuard()
{
    m_mutex->unlock();
}
