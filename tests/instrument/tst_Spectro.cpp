#include "Spectro.h"
#include "SpectroTestAccess.h"

#include <QCoreApplication>
#include <QtTest>

#include <dlfcn.h>

class tst_Spectro : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void completeDriverBindsEveryEntryPoint();
    void missingRequiredEntryPointClearsTheTable();
    void optionalEntryPointsMayBeMissing();
    void secondLoadClosesTheFirstLibrary();
    void missingFileGivesTheLoaderText();
    void freeWithoutLibraryDoesNothing();
    void simulatedInstrumentBindsFromApplicationFolder();
};

namespace {

QStringList boundEntryPoints()
{
    QStringList names;
#define OMBREL_TEST_BOUND(name) \
    if (spectro.name)           \
        names << QStringLiteral(#name);
#define OMBREL_TEST_BOUND_COMMAND(name)        \
    if (SpectroTestAccess::name(spectro))      \
        names << QStringLiteral(#name);
    OMBREL_DRIVER_ENTRY_POINTS_SPLIT(OMBREL_TEST_BOUND, OMBREL_TEST_BOUND_COMMAND)
#undef OMBREL_TEST_BOUND_COMMAND
#undef OMBREL_TEST_BOUND
    return names;
}

const QStringList OptionalEntryPoints{
    QStringLiteral("GetInterfaceVersion"), QStringLiteral("ScanIsSupported"), QStringLiteral("ScanConfig"),
    QStringLiteral("ScanStart"),           QStringLiteral("ScanAbort"),       QStringLiteral("ScanGetStatus"),
    QStringLiteral("ScanGetCount"),        QStringLiteral("ScanGetData"),
};

bool isLoaded(const char* path)
{
    void* handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

void tst_Spectro::cleanup()
{
    spectro.Init();
}

void tst_Spectro::completeDriverBindsEveryEntryPoint()
{
    QString error;
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_COMPLETE, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(spectro.hModule);
    QCOMPARE(boundEntryPoints().size(), Spectro::EntryPointCount);
    QCOMPARE(QByteArray(SpectroTestAccess::Execute(spectro)("anything")), QByteArray("complete"));
    QCOMPARE(QByteArray(spectro.GetInterfaceVersion()), QByteArray("complete"));
}

void tst_Spectro::missingRequiredEntryPointClearsTheTable()
{
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_COMPLETE));
    QString error;
    QVERIFY(!spectro.LoadDLL(TEST_DRIVER_MISSING_REQUIRED, &error));
    QVERIFY2(error.contains(QLatin1String("ExecuteBinary")), qPrintable(error));
    QVERIFY(!spectro.hModule);
    QCOMPARE(boundEntryPoints(), QStringList());
    QVERIFY(!isLoaded(TEST_DRIVER_MISSING_REQUIRED));
    QVERIFY(!isLoaded(TEST_DRIVER_COMPLETE));
}

void tst_Spectro::optionalEntryPointsMayBeMissing()
{
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_NO_OPTIONAL));
    const QStringList bound = boundEntryPoints();
    QCOMPARE(bound.size(), Spectro::RequiredEntryPointCount);
    for (const QString& name : OptionalEntryPoints)
        QVERIFY2(!bound.contains(name), qPrintable(name));
}

void tst_Spectro::secondLoadClosesTheFirstLibrary()
{
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_COMPLETE));
    QVERIFY(isLoaded(TEST_DRIVER_COMPLETE));
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_NO_OPTIONAL));
    QVERIFY(!isLoaded(TEST_DRIVER_COMPLETE));
    QCOMPARE(QByteArray(SpectroTestAccess::Execute(spectro)("")), QByteArray("no-optional"));
    QVERIFY(!spectro.GetInterfaceVersion); // nothing left over from the first library
}

void tst_Spectro::missingFileGivesTheLoaderText()
{
    const QByteArray path = QCoreApplication::applicationDirPath().toUtf8() + "/libNoSuchDriver.so";
    QString error;
    QVERIFY(!spectro.LoadDLL(path.constData(), &error));
    QVERIFY2(error.contains(QLatin1String("libNoSuchDriver.so")), qPrintable(error));
    QVERIFY(!spectro.hModule);
    QCOMPARE(boundEntryPoints(), QStringList());
}

void tst_Spectro::freeWithoutLibraryDoesNothing()
{
    spectro.FreeDLL();
    QVERIFY(!spectro.hModule);
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_COMPLETE));
    spectro.FreeDLL();
    QVERIFY(!spectro.hModule);
    QVERIFY(!isLoaded(TEST_DRIVER_COMPLETE));
    spectro.FreeDLL();
    QVERIFY(!spectro.hModule);
}

void tst_Spectro::simulatedInstrumentBindsFromApplicationFolder()
{
    const QByteArray path = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    QString error;
    QVERIFY2(spectro.LoadDLL(path.constData(), &error), qPrintable(error));
    QCOMPARE(boundEntryPoints().size(), Spectro::EntryPointCount);
}

QTEST_GUILESS_MAIN(tst_Spectro)
#include "tst_Spectro.moc"
