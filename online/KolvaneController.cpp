#include "KolvaneController.h"

#include "ColorLibraryColor.h"
#include "ColorLibraryFile.h"
#include "KolvaneCache.h"
#include "OnlineLog.h"

#include <QDebug>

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

bool operator==(const KolvaneGuidKey& a, const KolvaneGuidKey& b)
{
    if (a.text->size() != b.text->size())
        return a.text->compare(*b.text, Qt::CaseInsensitive) == 0;
    const QChar* x = a.text->constData();
    const QChar* y = b.text->constData();
    for (int i = 0, n = a.text->size(); i < n; ++i) {
        ushort u = x[i].unicode();
        ushort v = y[i].unicode();
        if (u == v)
            continue;
        if (u >= 0x80 || v >= 0x80)   // beyond ASCII: the full comparison from here
            return QStringView(x + i, n - i).compare(QStringView(y + i, n - i), Qt::CaseInsensitive) == 0;
        if (u >= 'A' && u <= 'Z')
            u = ushort(u + ('a' - 'A'));
        if (v >= 'A' && v <= 'Z')
            v = ushort(v + ('a' - 'A'));
        if (u != v)
            return false;
    }
    return true;
}

namespace {

// FNV-1a over UTF-16 units, ASCII letters folded to lower case; false when a
// unit is beyond ASCII.
bool hashAsciiFolded(const QChar* units, int size, uint seed, uint& hash)
{
    uint h = 2166136261u ^ seed;
    for (int i = 0; i < size; ++i) {
        ushort u = units[i].unicode();
        if (u >= 0x80)
            return false;
        if (u >= 'A' && u <= 'Z')
            u = ushort(u + ('a' - 'A'));
        h = (h ^ u) * 16777619u;
    }
    hash = h;
    return true;
}

} // namespace

uint qHash(const KolvaneGuidKey& key, uint seed)
{
    // Over the case-folded text, as the comparison folds it.
    uint hash = 0;
    if (hashAsciiFolded(key.text->constData(), key.text->size(), seed, hash))
        return hash;
    const QString folded = key.text->toCaseFolded();
    uint h = 2166136261u ^ seed;
    for (const QChar c : folded)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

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
    _ByGuid.clear();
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
    // library order, so the first entry of a GUID is the one that wins; the
    // folded keys and nodes are allocated together, which keeps look-ups in cache.
    int count = 0;
    for (const Ombrel::KolvaneColorLibrary* library : qAsConst(_Libraries))
        count += library->colorCount();
    QHash<KolvaneGuidKey, Ombrel::ColorLibraryColor*> index;
    index.reserve(count);
    QVector<QString> texts;
    texts.reserve(count);   // never grows past this: the keys point into it
    for (const Ombrel::KolvaneColorLibrary* library : qAsConst(_Libraries)) {
        for (Ombrel::ColorLibraryColor* color : library->colors()) {
            if (color->guid().isEmpty())
                continue;   // an empty GUID matches nothing
            texts.append(color->guid().toCaseFolded());
            const KolvaneGuidKey key{&texts.last()};
            if (index.contains(key))
                texts.removeLast();
            else
                index.insert(key, color);
        }
    }
    _ByGuid.swap(index);
    _FoldedGuids.swap(texts);
}

Ombrel::ColorLibraryColor* KolvaneController::ColorLibraryColor(const QString& colorGuid)
{
    if (colorGuid.isEmpty())
        return nullptr;
    const KolvaneGuidKey key{&colorGuid};
    QMutexLocker lock(&_LibrariesMutex);
    return _ByGuid.value(key, nullptr);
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
