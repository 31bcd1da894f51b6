#pragma once

#include <QMutex>
#include <QObject>
#include <QRunnable>

#include <memory>

class KolvaneDialog;
class KolvaneDownloader;
class QNetworkProxy;

// One cloud refresh on a pool thread: builds a KolvaneDownloader there and
// runs Start(). The client's signals reach the picker through the task's own
// signals, connected to the picker on the GUI thread when the task is made:
// Qt removes those connections when either side is destroyed, so a picker
// deleted before or during the task is never touched, and the task keeps its
// own copy of the proxy. Deleted by the pool after run(), on that thread; its
// destructor deletes the client.
class KolvaneDownloadRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    // Lets the starter of a task stop it from the GUI thread, also after the
    // task has been deleted.
    class Control
    {
    public:
        // Asks the running client to stop (queued to its thread); a task that
        // has not yet started its client does not start it.
        void abort();
        bool aborted() const;

    private:
        friend class KolvaneDownloadRunnable;
        mutable QMutex m_mutex;
        bool m_aborted = false;
        KolvaneDownloader* m_downloader = nullptr;
    };

    // `proxy` may be null; it is copied. With `clearCacheFirst` every cache file
    // is removed once no other refresh of the folder runs, then the refresh starts.
    KolvaneDownloadRunnable(KolvaneDialog* dialog, QNetworkProxy* proxy, bool clearCacheFirst = false);
    ~KolvaneDownloadRunnable() override;

    std::shared_ptr<Control> control() const { return _Control; }

    void run() override;

signals:
    // The client's ListLoaded, sgError and PaletteComplete, passed on.
    void ListLoaded(int kind);
    void sgError(QString text);
    void PaletteComplete(QString paletteId);

private:
    KolvaneDownloader* _Downloader = nullptr;
    std::unique_ptr<QNetworkProxy> _Proxy;
    bool _ClearCacheFirst;
    std::shared_ptr<Control> _Control;
};
