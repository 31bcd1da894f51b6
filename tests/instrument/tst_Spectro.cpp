/*
 * Checks how the global spectro loads, swaps and frees a driver library, and how CommandChannel
 * filters what a driver returns. The loading tests open small test drivers and look at both the
 * table of bound functions and whether the library is still in the process. The reading tests load
 * no library: they put local functions into the table, let those answer from file-level variables,
 * and then ask CommandChannel. Since spectro outlives a test, the order is Init, fill the
 * variables, bind, read, Init.
 */
#include "CommandChannel.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"

#include <QCoreApplication>
#include <QtTest>

#include <dlfcn.h>

// QtTest runs the private slots as tests, apart from cleanup and the slots ending in _data, which
// supply the rows for the test of the same name.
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
    void serialNumberKeptForTheConnection();
    void spectralSetsReadByTheirRules_data();
    void spectralSetsReadByTheirRules();
};

namespace {

// Collects the names of the entry points whose pointer is set. The list macro expands one check
// per entry point, so a new entry in that list is covered here without an edit.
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

// These names have to match the spelling in the entry point list, because they are compared with
// the strings boundEntryPoints() makes from it.
const QStringList OptionalEntryPoints{
    QStringLiteral("GetInterfaceVersion"), QStringLiteral("ScanIsSupported"), QStringLiteral("ScanConfig"),
    QStringLiteral("ScanStart"),           QStringLiteral("ScanAbort"),       QStringLiteral("ScanGetStatus"),
    QStringLiteral("ScanGetCount"),        QStringLiteral("ScanGetData"),
};

// RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
// load it. A handle obtained this way still counts as a reference; without the dlclose the check
// itself would keep the library loaded and later checks would fail.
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
    // QtTest calls this after each test and data row, also when a failed check has returned early,
    // so a library left open does not reach the next one.
    spectro.Init();
}

void tst_Spectro::completeDriverBindsEveryEntryPoint()
{
    QString error;
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_COMPLETE, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(spectro.hModule);
    QCOMPARE(boundEntryPoints().size(), Spectro::EntryPointCount);
    // The test driver answers with its own name, which shows that the pointer leads into this
    // library and not merely that it is set.
    QCOMPARE(QByteArray(SpectroTestAccess::Execute(spectro)("anything")), QByteArray("complete"));
    QCOMPARE(QByteArray(SpectroTestAccess::GetInterfaceVersion(spectro)()), QByteArray("complete"));
}

void tst_Spectro::missingRequiredEntryPointClearsTheTable()
{
    // Loading a complete driver first fills the table; otherwise finding it empty after the failed
    // load would prove nothing.
    QVERIFY(spectro.LoadDLL(TEST_DRIVER_COMPLETE));
    QString error;
    QVERIFY(!spectro.LoadDLL(TEST_DRIVER_MISSING_REQUIRED, &error));
    QVERIFY2(error.contains(QLatin1String("ExecuteBinary")), qPrintable(error));
    QVERIFY(!spectro.hModule);
    QCOMPARE(boundEntryPoints(), QStringList());
    // A failed load leaves neither library open: the rejected one is closed and the earlier one is
    // not brought back.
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
    // Freeing is tried in three states: nothing loaded yet, a library loaded, and the same library
    // already freed.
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
    // The folder path ends without a slash and none is added here, so LibraryFileName has to begin
    // with one.
    const QByteArray path = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    QString error;
    QVERIFY2(spectro.LoadDLL(path.constData(), &error), qPrintable(error));
    QCOMPARE(boundEntryPoints().size(), Spectro::EntryPointCount);
}

namespace {

// The driver function takes no argument, so the test hands it the text through this variable. It
// does not own the text, which must stay alive while it can be read.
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
    // The literal is split because a hex escape takes in all hex digits that follow; unsplit, 3456
    // would become part of \x01.
    QTest::newRow("a control character") << QByteArray("12\x01""3456") << "";
    QTest::newRow("a blank") << QByteArray("123 456") << "";
    QTest::newRow("not ASCII") << QByteArray("12\xc3\xa9""456") << "";
    QTest::newRow("32 characters") << QByteArray(32, '7') << QString(32, QLatin1Char('7'));
    // One character over the limit gives an empty serial number, not the first 32 characters.
    QTest::newRow("33 characters") << QByteArray(33, '7') << "";
}

void tst_Spectro::serialNumberReadsOnlyAsOne()
{
    QFETCH(QByteArray, given);
    QFETCH(QString, read);
    spectro.Init();
    // With no function bound yet the answer is empty, and that must not be kept, or the read after
    // binding would still be empty.
    QCOMPARE(CommandChannel::serialNumber(), QString());
    g_serial = given.constData();
    SpectroTestAccess::GetSerialNum(spectro) = &givenSerial;
    QCOMPARE(CommandChannel::serialNumber(), read);
    spectro.Init();
    g_serial = nullptr;
}

void tst_Spectro::serialNumberKeptForTheConnection()
{
    spectro.Init();
    g_serial = "1111111";
    SpectroTestAccess::GetSerialNum(spectro) = &givenSerial;
    QCOMPARE(CommandChannel::serialNumber(), QStringLiteral("1111111"));
    // The driver is asked once per connection.
    g_serial = "2222222";
    QCOMPARE(CommandChannel::serialNumber(), QStringLiteral("1111111"));
    CommandChannel::disconnect();
    QCOMPARE(CommandChannel::serialNumber(), QStringLiteral("2222222"));
    // Changed with no disconnect before the next read, so connect() alone has to make the driver
    // be asked again.
    g_serial = "3333333";
    CommandChannel::connect();
    QCOMPARE(CommandChannel::serialNumber(), QStringLiteral("3333333"));
    spectro.Init();
    g_serial = nullptr;
}

namespace {

// A driver's measurement: its set count and names, its wavelength count, and
// one value that may differ from the others.
int g_setCount = 0;
const char* g_setName = nullptr;
int g_wavelengthCount = 0;
float g_oddValue = 0;
// Wavelength indexes start at 0, so -1 matches none and all values are 50.
int g_oddIndex = -1;

int givenSetCount()
{
    return g_setCount;
}

// The index is ignored, so this function names sets that do not exist; refusing those is left to
// CommandChannel.
const char* givenSetName(int)
{
    return g_setName;
}

int givenWavelengthCount()
{
    return g_wavelengthCount;
}

float givenValue(int, int wavelength)
{
    return wavelength == g_oddIndex ? g_oddValue : 50.0f;
}

} // namespace

void tst_Spectro::spectralSetsReadByTheirRules_data()
{
    // The first four columns feed the driver functions, the last three are what CommandChannel
    // must make of them.
    QTest::addColumn<int>("setCount");
    QTest::addColumn<QByteArray>("setName");
    QTest::addColumn<int>("wavelengthCount");
    QTest::addColumn<float>("oddValue");
    QTest::addColumn<int>("readCount");
    QTest::addColumn<QString>("readName");
    QTest::addColumn<bool>("valuesRead");

    const float infinity = std::numeric_limits<float>::infinity();
    QTest::newRow("four sets") << 4 << QByteArray("M2") << 31 << 12.5f << 4 << "M2" << true;
    QTest::newRow("as many sets as may be") << 16 << QByteArray("M0") << 31 << 0.0f << 16 << "M0" << true;
    // 17 is not cut down to 16 but read as 0, and then even set 0 lies past the count: no name, no
    // values.
    QTest::newRow("more sets than may be") << 17 << QByteArray("M0") << 31 << 0.0f << 0 << "" << false;
    QTest::newRow("a negative set count") << -1 << QByteArray("M0") << 31 << 0.0f << 0 << "" << false;
    QTest::newRow("no sets") << 0 << QByteArray("M0") << 31 << 0.0f << 0 << "" << false;
    // A bad name costs only the name; the count and the values of the set are still read.
    QTest::newRow("a set name with a blank") << 4 << QByteArray("M 1") << 31 << 0.0f << 4 << "" << true;
    QTest::newRow("a set name too long") << 4 << QByteArray(17, 'M') << 31 << 0.0f << 4 << "" << true;
    // The test asks for 31 values, so a driver reporting 36 gives none rather than the first 31.
    QTest::newRow("other wavelengths") << 4 << QByteArray("M1") << 36 << 0.0f << 4 << "M1" << false;
    QTest::newRow("no wavelengths") << 4 << QByteArray("M1") << 0 << 0.0f << 4 << "M1" << false;
    QTest::newRow("a value not a number") << 4 << QByteArray("M1") << 31 << std::numeric_limits<float>::quiet_NaN()
                                          << 4 << "M1" << false;
    QTest::newRow("an infinite value") << 4 << QByteArray("M1") << 31 << infinity << 4 << "M1" << false;
    QTest::newRow("a negative infinite value") << 4 << QByteArray("M1") << 31 << -infinity << 4 << "M1" << false;
}

void tst_Spectro::spectralSetsReadByTheirRules()
{
    QFETCH(int, setCount);
    QFETCH(QByteArray, setName);
    QFETCH(int, wavelengthCount);
    QFETCH(float, oddValue);
    QFETCH(int, readCount);
    QFETCH(QString, readName);
    QFETCH(bool, valuesRead);

    spectro.Init();
    g_setCount = setCount;
    g_setName = setName.constData();
    g_wavelengthCount = wavelengthCount;
    g_oddValue = oddValue;
    // Index 30 is the last of the 31, so a bad value turns up after 30 good ones, and the whole
    // set must still be dropped with values left empty.
    g_oddIndex = 30;
    SpectroTestAccess::GetSpectralSetCount(spectro) = &givenSetCount;
    SpectroTestAccess::GetSpectralSetName(spectro) = &givenSetName;
    SpectroTestAccess::GetWavelengthCount(spectro) = &givenWavelengthCount;
    SpectroTestAccess::GetSpectralData(spectro) = &givenValue;

    QCOMPARE(CommandChannel::spectralSetCount(), readCount);
    QCOMPARE(CommandChannel::spectralSetName(0), readName);
    // A set past the count is none.
    QCOMPARE(CommandChannel::spectralSetName(readCount), QString());
    QVector<double> values;
    QCOMPARE(CommandChannel::spectralData(0, 31, values), valuesRead);
    if (valuesRead) {
        QCOMPARE(values.size(), 31);
        QCOMPARE(values.at(0), 50.0);
        QCOMPARE(values.at(30), double(oddValue));
    } else {
        QVERIFY(values.isEmpty());
    }
    QVERIFY(!CommandChannel::spectralData(readCount, 31, values));
    spectro.Init();
}

// The main without a GUI still creates the QCoreApplication that applicationDirPath() needs.
QTEST_GUILESS_MAIN(tst_Spectro)
#include "tst_Spectro.moc"
