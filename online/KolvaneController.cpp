#include "KolvaneController.h"

#include "ColorLibraryColor.h"
#include "ColorLibraryFile.h"
#include "KolvaneCache.h"
#include "OnlineLog.h"

#include <QDebug>

// The read-side section's two inline functions, meant for use from any code
// (a sanitized build calls the library's functions instead: see CMakeLists.txt).
#ifndef OMBREL_URCU_LIBRARY_CALLS
#define _LGPL_SOURCE
#endif
#include <urcu-bp.h>

KolvaneController* KolvaneController::_Instance = nullptr;

namespace {

// The CxF3 reader of cached palettes: "Palettes/<id>.cxf" of the current
// settings' cache folder, loaded under the CxF3 processor lock.
bool paletteFileReader(Ombrel::KolvaneColorLibrary& library, const QString& paletteId)
{
    Ombrel::ColorLibraryFile file(paletteId, false);
    return file.DidGetKolvaneColorLibraryWithGUID(library, paletteId);
}

} // namespace

KolvaneController::KolvaneController(QObject* parent)
    : QObject(parent)
    , _Loader(paletteFileReader)
{
    if (!_Instance)
        _Instance = this;
}

KolvaneController::~KolvaneController()
{
    _ThreadPool.waitForDone();
    QMutexLocker lock(&_LibrariesMutex);
    delete _Snapshot.exchange(nullptr);
    qDeleteAll(_Libraries);
    _Libraries.clear();
    if (_Instance == this)
        _Instance = nullptr;
}

void KolvaneController::setPaletteLoader(const PaletteLoader& loader)
{
    QMutexLocker lock(&_LibrariesMutex);
    _Loader = loader ? loader : PaletteLoader(paletteFileReader);
}

void KolvaneController::waitForLoads()
{
    _ThreadPool.waitForDone();
}

Ombrel::KolvaneColorLibrary* KolvaneController::ColorLibrary(const QString& rPaletteGUID)
{
    if (!KolvaneCache::isValidPaletteId(rPaletteGUID)) {
        qCDebug(lcOnline) << "Kolvane: palette id that cannot name a cache file skipped";
        return nullptr;
    }
    PaletteLoader loader;
    {
        QMutexLocker lock(&_LibrariesMutex);
        for (;;) {
            if (Ombrel::KolvaneColorLibrary* cached = _Libraries.value(rPaletteGUID))
                return cached;
            if (!_Loading.contains(rPaletteGUID))
                break;
            _LoadDone.wait(&_LibrariesMutex);
        }
        _Loading.insert(rPaletteGUID);
        loader = _Loader;
    }

    // Outside the lock: the load takes the CxF3 processor lock.
    auto* library = new Ombrel::KolvaneColorLibrary;
    const bool loaded = loader(*library, rPaletteGUID);

    QMutexLocker lock(&_LibrariesMutex);
    _Loading.remove(rPaletteGUID);
    _LoadDone.wakeAll();
    if (!loaded) {
        delete library;
        return nullptr;
    }
    _Libraries.insert(rPaletteGUID, library);
    _RebuildIndex();
    return library;
}

void KolvaneController::_RebuildIndex()
{
    // Built whole in one pass, palettes in ascending id order and colours in
    // library order, so the first entry of a GUID is the one that wins.
    int count = 0;
    for (const Ombrel::KolvaneColorLibrary* library : qAsConst(_Libraries))
        count += library->colorCount();
    auto* snapshot = new KolvaneGuidSnapshot;
    snapshot->reserve(count);
    for (const Ombrel::KolvaneColorLibrary* library : qAsConst(_Libraries)) {
        for (Ombrel::ColorLibraryColor* color : library->colors())
            snapshot->add(color);
    }
    const KolvaneGuidSnapshot* old = _Snapshot.exchange(snapshot);
    // A look-up that began after the exchange reads the new snapshot; the
    // grace period waits for those that may have read the old one.
    if (old) {
        urcu_bp_synchronize_rcu();
        delete old;
    }
}

Ombrel::ColorLibraryColor* KolvaneController::ColorLibraryColor(const QString& colorGuid)
{
    if (colorGuid.isEmpty())
        return nullptr;
    urcu_bp_read_lock();
    const KolvaneGuidSnapshot* snapshot = _Snapshot.load(std::memory_order_acquire);
    Ombrel::ColorLibraryColor* color = snapshot ? snapshot->find(colorGuid) : nullptr;
    urcu_bp_read_unlock();
    return color;
}

void KolvaneController::PaletteComplete(QString paletteId)
{
    auto* runner = new CachePopulationRunner(this, paletteId);
    runner->setAutoDelete(true);
    _ThreadPool.start(runner, 0);
}

CachePopulationRunner::CachePopulationRunner(KolvaneController* controller, const QString& paletteId)
    : _Controller(controller)
    , _PaletteId(paletteId)
{
}

CachePopulationRunner::~CachePopulationRunner() = default;

void CachePopulationRunner::run()
{
    // The controller waits for its pool before it goes, so it outlives the runner.
    _Controller->ColorLibrary(_PaletteId);
}
