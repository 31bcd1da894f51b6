#include "KolvaneDownloadRunnable.h"

#include "KolvaneCache.h"
#include "KolvaneDialog.h"
#include "KolvaneDownloader.h"
#include "KolvaneRefreshGuard.h"
#include "OnlineLog.h"
#include "Preferences.h"

#include <QDebug>
#include <QNetworkProxy>

void KolvaneDownloadRunnable::Control::abort()
{
    QMutexLocker lock(&m_mutex);
    m_aborted = true;
    if (m_downloader)
        QMetaObject::invokeMethod(m_downloader, &KolvaneDownloader::abort, Qt::QueuedConnection);
}

bool KolvaneDownloadRunnable::Control::aborted() const
{
    QMutexLocker lock(&m_mutex);
    return m_aborted;
}

KolvaneDownloadRunnable::KolvaneDownloadRunnable(KolvaneDialog* dialog, QNetworkProxy* proxy, bool clearCacheFirst)
    : _Proxy(proxy ? new QNetworkProxy(*proxy) : nullptr)
    , _ClearCacheFirst(clearCacheFirst)
    , _Control(std::make_shared<Control>())
{
    // Made on the GUI thread, where the picker lives: every call is queued to it.
    if (dialog) {
        connect(this, &KolvaneDownloadRunnable::ListLoaded, dialog, &KolvaneDialog::LoadComboBox,
                Qt::QueuedConnection);
        connect(this, &KolvaneDownloadRunnable::sgError, dialog, &KolvaneDialog::ErrorMessageBox,
                Qt::QueuedConnection);
        connect(this, &KolvaneDownloadRunnable::PaletteComplete, dialog, &KolvaneDialog::UpdatePaletteListWidget,
                Qt::QueuedConnection);
    }
}

KolvaneDownloadRunnable::~KolvaneDownloadRunnable()
{
    {
        QMutexLocker lock(&_Control->m_mutex);
        _Control->m_downloader = nullptr;
    }
    delete _Downloader;
    _Downloader = nullptr;
}

void KolvaneDownloadRunnable::run()
{
    // The folder of the settings as they are now; the client reads the same.
    KolvaneRefreshGuard guard(KolvaneCache::folder(Preferences()));
    if (_Control->aborted())
        return;
    if (_ClearCacheFirst)
        KolvaneCache::removeAllFiles();

    {
        QMutexLocker lock(&_Control->m_mutex);
        if (_Control->m_aborted)
            return;
        delete _Downloader;
        _Downloader = new KolvaneDownloader(_Proxy.get());
        _Control->m_downloader = _Downloader;
    }
    // Passed on at once, on this thread, while the task has not been stopped;
    // the picker's connections queue them. A stopped refresh reports nothing.
    connect(_Downloader, &KolvaneDownloader::ListLoaded, this, [this](int kind) {
        if (!_Control->aborted())
            emit ListLoaded(kind);
    }, Qt::DirectConnection);
    connect(_Downloader, &KolvaneDownloader::sgError, this, [this](const QString& text) {
        if (!_Control->aborted())
            emit sgError(text);
    }, Qt::DirectConnection);
    connect(_Downloader, &KolvaneDownloader::PaletteComplete, this, [this](const QString& paletteId) {
        if (!_Control->aborted())
            emit PaletteComplete(paletteId);
    }, Qt::DirectConnection);
    _Downloader->Start();
    qCDebug(lcOnline) << "Kolvane refresh ended";
}
