#include "KolvaneController.h"

#include "ColorLibraryColor.h"
#include "ColorLibraryFile.h"
#include "KolvaneCache.h"
#include "OnlineLog.h"

#include <QDebug>
#include <QThread>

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

namespace {

// Looks `guid` up among keys folded at insertion. An ASCII text (all the
// service gives) is folded into a buffer of the calling thread, which keeps
// its room from one look-up to the next: no allocation. Anything else goes
// through the full case folding.
Ombrel::ColorLibraryColor* findFolded(const QHash<QString, Ombrel::ColorLibraryColor*>& index, const QString& guid)
{
    thread_local QString folded;
    const int size = guid.size();
    folded.resize(size);
    const ushort* text = guid.utf16();
    ushort* out = reinterpret_cast<ushort*>(folded.data());
    ushort all = 0;
    for (int i = 0; i < size; ++i) {
        const ushort u = text[i];
        all |= u;
        out[i] = ushort(u + (ushort(u - 'A') < 26u ? 'a' - 'A' : 0));
    }
    if (all < 0x80)
        return index.value(folded, nullptr);
    return index.value(guid.toCaseFolded(), nullptr);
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
    // library order, so the first entry of a GUID is the one that wins. Keys
    // are folded here, once, so that a look-up folds only its query.
    int count = 0;
    for (const Ombrel::KolvaneColorLibrary* library : qAsConst(_Libraries))
        count += library->colorCount();
    auto* snapshot = new KolvaneGuidSnapshot;
    snapshot->byFoldedGuid.reserve(count);
    for (const Ombrel::KolvaneColorLibrary* library : qAsConst(_Libraries)) {
        for (Ombrel::ColorLibraryColor* color : library->colors()) {
            if (color->guid().isEmpty())
                continue;   // an empty GUID matches nothing
            const QString folded = color->guid().toCaseFolded();
            if (!snapshot->byFoldedGuid.contains(folded))
                snapshot->byFoldedGuid.insert(folded, color);
        }
    }
    const KolvaneGuidSnapshot* old = _Snapshot.exchange(snapshot);
    // A reader counted after the exchange sees the new snapshot; those
    // counted before it may still be inside the old one. Look-ups are short.
    while (_SnapshotReaders.load() != 0)
        QThread::yieldCurrentThread();
    delete old;
}

Ombrel::ColorLibraryColor* KolvaneController::ColorLibraryColor(const QString& colorGuid)
{
    if (colorGuid.isEmpty())
        return nullptr;
    _SnapshotReaders.fetch_add(1);
    const KolvaneGuidSnapshot* snapshot = _Snapshot.load();
    Ombrel::ColorLibraryColor* color = snapshot ? findFolded(snapshot->byFoldedGuid, colorGuid) : nullptr;
    _SnapshotReaders.fetch_sub(1);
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
