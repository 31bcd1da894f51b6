#include "CommandChannel.h"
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
    void serialNumberReadsOnlyAsOne_data();
    void serialNumberReadsOnlyAsOne();
};

namespace {

QStringList boundEntryPoints()
{
    QStringList names;
#define OMBREL_TEST_BOUND(name)             \
    if (SpectroTestAccess::name(spectro))   \
        names << QStringLiteral(#name);
    OMBREL_DRIVER_ENTRY_POINTS(OMBREL_TEST_BOUND)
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
    QCOMPARE(QByteArray(SpectroTestAccess::GetInterfaceVersion(spectro)()), QByteArray("complete"));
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
    QVERIFY(!SpectroTestAccess::GetInterfaceVersion(spectro)); // nothing left over from the first library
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

namespace {

const char* g_serial = nullptr;

const char* givenSerial()
{
    return g_serial;
}

} // namespace

// The driver's serial number is outside input: only printable ASCII of a
// bounded length is one; anything else reads as none.
void tst_Spectro::serialNumberReadsOnlyAsOne_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QString>("read");
    QTest::newRow("digits") << QByteArray("1234567") << "1234567";
    QTest::newRow("letters and digits") << QByteArray("AB-12345") << "AB-12345";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("a control character") << QByteArray("12\x01""3456") << "";
    QTest::newRow("a blank") << QByteArray("123 456") << "";
    QTest::newRow("not ASCII") << QByteArray("12\xc3\xa9""456") << "";
    QTest::newRow("32 characters") << QByteArray(32, '7') << QString(32, QLatin1Char('7'));
    QTest::newRow("33 characters") << QByteArray(33, '7') << "";
}

void tst_Spectro::serialNumberReadsOnlyAsOne()
{
    QFETCH(QByteArray, given);
    QFETCH(QString, read);
    spectro.Init();
    QCOMPARE(CommandChannel::serialNumber(), QString());
    g_serial = given.constData();
    SpectroTestAccess::GetSerialNum(spectro) = &givenSerial;
    QCOMPARE(CommandChannel::serialNumber(), read);
    spectro.Init();
    g_serial = nullptr;
}

QTEST_GUILESS_MAIN(tst_Spectro)
#include "tst_Spectro.moc"
