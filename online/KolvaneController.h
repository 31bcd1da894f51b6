#pragma once

#include "KolvaneColorLibrary.h"
#include "KolvaneGuidSnapshot.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <functional>

namespace Ombrel {
class ColorLibraryColor;
}

// The process-wide in-memory cache of cloud colour libraries: palette id ->
// the library read from that palette's cached file. Each PaletteComplete of the
// cloud client queues a load on the controller's own pool, so that colour lists
// painting on the GUI thread find the library ready.
//
// Locking: `_LibrariesMutex` is held only for look-ups and inserts of
// libraries, never across a load, because a load takes the CxF3 processor
// lock, which the GUI thread may hold while it paints and asks
// ColorLibraryColor. A second request for an id being loaded waits for that
// load. ColorLibraryColor takes no lock and writes nothing shared: it reads
// the current GUID snapshot inside a read-side section of userspace RCU
// (liburcu, bullet-proof flavour: any thread may read, no registration),
// which costs two stores to the thread's own counter. An insert publishes a
// new snapshot whole and frees the old one after a grace period, when no
// reader can still be inside it, so at most two snapshots exist at a time.
// Libraries are never replaced or removed while the controller lives, so the
// colours a snapshot points to, and the pointers handed out, stay valid
// until it is destroyed.
class KolvaneController : public QObject
{
    Q_OBJECT

public:
    // Reads the cached palette `paletteId` into `library`; false when it cannot.
    using PaletteLoader = std::function<bool(Ombrel::KolvaneColorLibrary& library, const QString& paletteId)>;

    // The first controller constructed becomes `_Instance` until it is destroyed.
    explicit KolvaneController(QObject* parent = nullptr);
    // Waits for every queued and running load, then deletes the libraries.
    ~KolvaneController() override;

    static KolvaneController* _Instance;

    // Replaces the palette loader (tests); the default, also for a null
    // loader, reads the cached palette files through ColorLibraryFile.
    void setPaletteLoader(const PaletteLoader& loader);

    // The first cached colour whose GUID equals `colorGuid` ignoring case, in
    // ascending palette-id order, then library order; null for an empty GUID.
    Ombrel::ColorLibraryColor* ColorLibraryColor(const QString& colorGuid);

    // Waits for the queued loads (tests, shutdown).
    void waitForLoads();

public slots:
    // The cached library of the palette, loading it on a miss; null when it
    // cannot be loaded or the id cannot name a cache file.
    Ombrel::KolvaneColorLibrary* ColorLibrary(const QString& rPaletteGUID);
    // Queues a load of the palette on the controller's pool and returns at once.
    void PaletteComplete(QString paletteId);

private:
    // Publishes a new GUID snapshot of every cached library (lower palette ids
    // win) and frees the one it replaces once no look-up can be inside it.
    // Called with `_LibrariesMutex` held.
    void _RebuildIndex();

    QMap<QString, Ombrel::KolvaneColorLibrary*> _Libraries;
    QMutex _LibrariesMutex;
    QThreadPool _ThreadPool;

    std::atomic<const KolvaneGuidSnapshot*> _Snapshot{nullptr};
    QSet<QString> _Loading;               // ids whose load runs now
    QWaitCondition _LoadDone;
    PaletteLoader _Loader;
};

// Loads one palette into the controller's cache on its pool.
class CachePopulationRunner : public QRunnable
{
public:
    CachePopulationRunner(KolvaneController* controller, const QString& paletteId);
    ~CachePopulationRunner() override;
    void run() override;

private:
    KolvaneController* _Controller;
    QString _PaletteId;
};
