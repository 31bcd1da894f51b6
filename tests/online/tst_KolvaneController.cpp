#include "ColorLibraryColor.h"
#include "CxfProcessorLock.h"
#include "KolvaneCache.h"
#include "KolvaneColorLibrary.h"
#include "KolvaneController.h"
#include "PaletteCacheFile.h"
#include "Preferences.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Palettes the test loader knows: id -> colour GUIDs.
struct Shelf
{
    QMutex mutex;
    QMap<QString, QStringList> palettes;
    QMap<QString, int> reads;

    KolvaneController::PaletteLoader loader()
    {
        return [this](Ombrel::KolvaneColorLibrary& library, const QString& id) {
            QMutexLocker processor(&CxfProcessorLock::mutex());   // as the CxF3 reader does
            QMutexLocker lock(&mutex);
            ++reads[id];
            if (!palettes.contains(id))
                return false;
            for (const QString& guid : palettes.value(id)) {
                auto* color = new Ombrel::ColorLibraryColor;
                color->setGuid(guid);
                color->setCloudPaletteId(id);
                library.AddColor(color);
            }
            return true;
        };
    }
    void put(const QString& id, const QStringList& guids)
    {
        QMutexLocker lock(&mutex);
        palettes.insert(id, guids);
    }
    int readCount(const QString& id)
    {
        QMutexLocker lock(&mutex);
        return reads.value(id);
    }
};

} // namespace

class tst_KolvaneController : public QObject
{
    Q_OBJECT

private slots:
    void twoCompletesForOneIdReadOnce();
    void missingPaletteLoadsOnceWritten();
    void lowerPaletteIdWinsASharedGuid_data();
    void lowerPaletteIdWinsASharedGuid();
    void lookupIgnoresCaseAndEmptyGuidMatchesNothing();
    void idsThatCannotNameFilesAreNotLoaded();
    void destructorDrainsTheQueue();
    void colorLookupAnswersWhileALoadWaitsForTheProcessorLock();
    void lookupsOnOtherThreadsWhileLibrariesLoad();
    void defaultLoaderReadsTheCachedPaletteFile();
};

void tst_KolvaneController::twoCompletesForOneIdReadOnce()
{
    Shelf shelf;
    shelf.put(QStringLiteral("P1"), {QStringLiteral("g1")});
    KolvaneController controller;
    QCOMPARE(KolvaneController::_Instance, &controller);
    controller.setPaletteLoader(shelf.loader());
    controller.PaletteComplete(QStringLiteral("P1"));
    controller.PaletteComplete(QStringLiteral("P1"));
    controller.waitForLoads();
    QCOMPARE(shelf.readCount(QStringLiteral("P1")), 1);
    Ombrel::KolvaneColorLibrary* library = controller.ColorLibrary(QStringLiteral("P1"));
    QVERIFY(library);
    QCOMPARE(controller.ColorLibrary(QStringLiteral("P1")), library);
    QCOMPARE(shelf.readCount(QStringLiteral("P1")), 1);
    // Ids differing in case are different palettes.
    QVERIFY(!controller.ColorLibrary(QStringLiteral("p1")));
}

void tst_KolvaneController::missingPaletteLoadsOnceWritten()
{
    Shelf shelf;
    KolvaneController controller;
    controller.setPaletteLoader(shelf.loader());
    QVERIFY(!controller.ColorLibrary(QStringLiteral("P2")));
    QVERIFY(!controller.ColorLibraryColor(QStringLiteral("g2")));
    shelf.put(QStringLiteral("P2"), {QStringLiteral("g2")});
    QVERIFY(controller.ColorLibrary(QStringLiteral("P2")));
    QCOMPARE(shelf.readCount(QStringLiteral("P2")), 2);
    QVERIFY(controller.ColorLibraryColor(QStringLiteral("g2")));
}

void tst_KolvaneController::lowerPaletteIdWinsASharedGuid_data()
{
    QTest::addColumn<bool>("lowerFirst");
    QTest::newRow("lower id loaded first") << true;
    QTest::newRow("lower id loaded last") << false;
}

void tst_KolvaneController::lowerPaletteIdWinsASharedGuid()
{
    QFETCH(bool, lowerFirst);
    Shelf shelf;
    shelf.put(QStringLiteral("A-1"), {QStringLiteral("x"), QStringLiteral("shared")});
    shelf.put(QStringLiteral("B-1"), {QStringLiteral("SHARED"), QStringLiteral("y")});
    KolvaneController controller;
    controller.setPaletteLoader(shelf.loader());
    const QStringList order = lowerFirst ? QStringList{QStringLiteral("A-1"), QStringLiteral("B-1")}
                                         : QStringList{QStringLiteral("B-1"), QStringLiteral("A-1")};
    for (const QString& id : order)
        QVERIFY(controller.ColorLibrary(id));
    Ombrel::ColorLibraryColor* color = controller.ColorLibraryColor(QStringLiteral("Shared"));
    QVERIFY(color);
    QCOMPARE(color->cloudPaletteId(), QStringLiteral("A-1"));
    QCOMPARE(controller.ColorLibraryColor(QStringLiteral("y"))->cloudPaletteId(), QStringLiteral("B-1"));
}

void tst_KolvaneController::lookupIgnoresCaseAndEmptyGuidMatchesNothing()
{
    Shelf shelf;
    shelf.put(QStringLiteral("P3"), {QString(), QStringLiteral("{ab12-CD34}"), QStringLiteral("\u00c9tui-K"),
                                     QStringLiteral("Kelvin-\u212a")});
    KolvaneController controller;
    controller.setPaletteLoader(shelf.loader());
    QVERIFY(controller.ColorLibrary(QStringLiteral("P3")));
    QVERIFY(controller.ColorLibraryColor(QStringLiteral("{AB12-cd34}")));
    QVERIFY(!controller.ColorLibraryColor(QString()));
    QVERIFY(!controller.ColorLibraryColor(QStringLiteral("ab12-cd34")));
    // Beyond ASCII the comparison folds case too (the Kelvin sign folds to "k").
    QVERIFY(controller.ColorLibraryColor(QStringLiteral("\u00e9TUI-k")));
    QVERIFY(controller.ColorLibraryColor(QStringLiteral("\u00e9tui-\u212a")));
    // An ASCII query finds a GUID whose folding became ASCII.
    QVERIFY(controller.ColorLibraryColor(QStringLiteral("KELVIN-k")));
    QVERIFY(!controller.ColorLibraryColor(QStringLiteral("KELVIN-")));
}

void tst_KolvaneController::idsThatCannotNameFilesAreNotLoaded()
{
    Shelf shelf;
    KolvaneController controller;
    controller.setPaletteLoader(shelf.loader());
    for (const QString& id : {QStringLiteral("../evil"), QStringLiteral("a/b"), QString(), QStringLiteral(".hidden")}) {
        shelf.put(id, {QStringLiteral("g")});
        QVERIFY(!controller.ColorLibrary(id));
        QCOMPARE(shelf.readCount(id), 0);
    }
}

void tst_KolvaneController::destructorDrainsTheQueue()
{
    Shelf shelf;
    QStringList ids;
    for (int i = 0; i < 20; ++i) {
        ids << QStringLiteral("Q%1").arg(i);
        shelf.put(ids.last(), {QStringLiteral("g%1").arg(i)});
    }
    {
        KolvaneController controller;
        controller.setPaletteLoader(shelf.loader());
        for (const QString& id : ids)
            controller.PaletteComplete(id);
    }
    for (const QString& id : ids)
        QCOMPARE(shelf.readCount(id), 1);
    QVERIFY(!KolvaneController::_Instance);
}

void tst_KolvaneController::colorLookupAnswersWhileALoadWaitsForTheProcessorLock()
{
    Shelf shelf;
    shelf.put(QStringLiteral("P-cached"), {QStringLiteral("cached-guid")});
    shelf.put(QStringLiteral("P-slow"), {QStringLiteral("slow-guid")});
    QSemaphore loadStarted;
    const KolvaneController::PaletteLoader inner = shelf.loader();
    KolvaneController controller;
    controller.setPaletteLoader([&](Ombrel::KolvaneColorLibrary& library, const QString& id) {
        loadStarted.release();
        return inner(library, id);   // waits for the processor lock
    });
    QVERIFY(controller.ColorLibrary(QStringLiteral("P-cached")));
    QCOMPARE(loadStarted.available(), 1);
    loadStarted.acquire();

    // The GUI thread holds the processor lock (it paints), a population task
    // waits for it, and the painting asks the controller.
    {
        QMutexLocker painting(&CxfProcessorLock::mutex());
        controller.PaletteComplete(QStringLiteral("P-slow"));
        loadStarted.acquire();   // the task is inside its load now
        QVERIFY(controller.ColorLibraryColor(QStringLiteral("CACHED-GUID")));
        QVERIFY(!controller.ColorLibraryColor(QStringLiteral("slow-guid")));
    }
    controller.waitForLoads();
    QVERIFY(controller.ColorLibraryColor(QStringLiteral("slow-guid")));
}

// Threads that look up while palettes load (each load replaces the index)
// always get the colour of the GUID asked or nothing, and every colour once
// the loads are done.
void tst_KolvaneController::lookupsOnOtherThreadsWhileLibrariesLoad()
{
    constexpr int Palettes = 40;
    Shelf shelf;
    QStringList guids;
    for (int p = 0; p < Palettes; ++p) {
        QStringList palette;
        for (int c = 0; c < 50; ++c)
            palette << QStringLiteral("guid-%1-%2").arg(p).arg(c);
        shelf.put(QStringLiteral("P%1").arg(p), palette);
        guids << palette;
    }
    KolvaneController controller;
    controller.setPaletteLoader(shelf.loader());

    QAtomicInt stop;
    QAtomicInt wrong;
    QVector<QThread*> readers;
    for (int r = 0; r < 3; ++r) {
        readers << QThread::create([&, r] {
            for (int i = r; !stop.loadAcquire(); i = (i + 7) % guids.size()) {
                const QString asked = guids.at(i).toUpper();
                if (Ombrel::ColorLibraryColor* color = controller.ColorLibraryColor(asked)) {
                    if (color->guid().compare(asked, Qt::CaseInsensitive) != 0)
                        wrong.fetchAndAddOrdered(1);
                }
            }
        });
        readers.last()->start();
    }
    for (int p = 0; p < Palettes; ++p)
        controller.PaletteComplete(QStringLiteral("P%1").arg(p));
    controller.waitForLoads();
    stop.storeRelease(1);
    for (QThread* reader : readers) {
        QVERIFY(reader->wait(10000));
        delete reader;
    }
    QCOMPARE(wrong.loadAcquire(), 0);
    for (const QString& guid : guids)
        QVERIFY(controller.ColorLibraryColor(guid));
}

// Without a loader of its own the controller reads "Palettes/<id>.cxf" of the
// cache folder, enciphered under the palette-cache key.
void tst_KolvaneController::defaultLoaderReadsTheCachedPaletteFile()
{
    const QString file = KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(QStringLiteral("P-cached"));
    QVERIFY(writePaletteCacheFile(file, QByteArray::fromStdString(cloudPaletteDocument({"Cached"}).writeString())));

    KolvaneController controller;
    Ombrel::KolvaneColorLibrary* library = controller.ColorLibrary(QStringLiteral("P-cached"));
    QVERIFY(library);
    QCOMPARE(library->colorCount(), 1);
    Ombrel::ColorLibraryColor* color = controller.ColorLibraryColor(QStringLiteral("0F0E0D0C-0000-4000-8000-000000000000"));
    QVERIFY(color);
    QCOMPARE(color->name(), QStringLiteral("Cached"));
    QVERIFY(color->isCloudColor());
    QVERIFY(!controller.ColorLibrary(QStringLiteral("P-absent")));
}

QTEST_GUILESS_MAIN(tst_KolvaneController)
#include "tst_KolvaneController.moc"
