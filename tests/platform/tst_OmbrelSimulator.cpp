/*
 * Drives the simulated instrument in libOmbrel.so through its C entry points and checks replies,
 * error codes, saved state and logs. The library is opened once and its functions are kept as
 * pointers; a second set of functions, held in m_sim, shapes the instrument with faults, injected
 * measurements and replaced state. Before each test or data row the instrument is reset and
 * connected over USB, so the rows do not depend on one another. Most tests send command lines and
 * then confirm the effect by a second route, such as a later query, the state JSON or a file on
 * disk. The library handle, the pointers and the log file are shared by the whole run, and one
 * test closes the library and opens it again.
 */
#include "OmbrelDriver.h"
#include "OmbrelSimControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <dlfcn.h>
#include <sys/stat.h>

// What a fault makes of a true reply.
using ReplyChange = std::function<QString(const QString&)>;
// The alias needs a metatype because a test table stores its cells as variants. The declaration
// has to stand at namespace scope, ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(ReplyChange)

// libOmbrel.so opened from the application folder, as the program opens its
// driver, and driven through its entry points.
class tst_OmbrelSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each row of a data-driven one.
    void init();
    void cleanupTestCase();

    // Qt Test runs the slots in the order declared here. unloadingSaves replaces the loaded
    // library halfway through, so the slots after it work on a second instance.
    void everyEntryPointResolves();
    void connection();
    void scriptedSession();
    void featureBitmapHoldsEveryKnownFeature();
    void replyStaysValidUntilTheNextCommand();
    void repliesTakeTheDelaySet();
    void injectedFailures();
    void cableDrawnAfterCommands();
    void garbageReplies();
    void lostReplies();
    void replyFaults_data();
    void replyFaults();
    void replyFaultsCountOnlyAChange_data();
    void replyFaultsCountOnlyAChange();
    void replyFaultsOfValues_data();
    void replyFaultsOfValues();
    void replyFaultCarriesOutAnotherLine_data();
    void replyFaultCarriesOutAnotherLine();
    void profileNameHeldByAnotherIsRefused_data();
    void profileNameHeldByAnotherIsRefused();
    void changesAreTracedPerCommand();
    void changesAreTracedInEachSection_data();
    void changesAreTracedInEachSection();
    void replyFaultsOnFrames();
    void binaryRepliesFitTheCapacity();
    void measurement();
    void injectedMeasurement_data();
    void injectedMeasurement();
    void sampleDensity_data();
    void sampleDensity();
    void filterPositionIsSaved();
    void measurementInbox_data();
    void measurementInbox();
    void stateSurvivesSaveAndReload();
    void saveAtDisconnection();
    void unreadableStateIsRefused();
    void unloadingSaves();
    void maintenanceStateAndRestart();
    void secretsAreMaskedInTheLog_data();
    void secretsAreMaskedInTheLog();
    void scanHeadCommands_data();
    void scanHeadCommands();
    void scanUvFactorFollowsTheRatio_data();
    void scanUvFactorFollowsTheRatio();
    void calibrationReadOuts();
    void scanHeadStateIsSaved();
    void backupVersionForm_data();
    void backupVersionForm();
    void menuPagesShowTheProfileMenus_data();
    void menuPagesShowTheProfileMenus();

private:
    // Copies the reply into a QString at once, so a later command cannot change it under the
    // caller. A null reply turns into an empty string, which is how the tests recognise a refused
    // command.
    QString execute(const char* line) { return QString::fromUtf8(m_execute(line)); }

    // Holds the command log file. It belongs to the test object, so it outlasts the closing and
    // reopening of the library in unloadingSaves.
    QTemporaryDir m_logFolder;
    // Null while no library is open. The function pointers below and those in m_sim point into
    // this library and are invalid once it is closed; initTestCase refills them.
    void* m_library = nullptr;
    OmbrelSimControl m_sim;
    OmbrelConnectFn m_connect = nullptr;
    OmbrelDisconnectFn m_disconnect = nullptr;
    OmbrelIsConnectedFn m_isConnected = nullptr;
    OmbrelSetOptionFn m_setOption = nullptr;
    OmbrelGetSerialNumFn m_serialNumber = nullptr;
    OmbrelExecuteFn m_execute = nullptr;
    OmbrelExecuteBinaryFn m_executeBinary = nullptr;
    OmbrelGetLastErrorCodeFn m_errorCode = nullptr;
    OmbrelGetLastErrorStringFn m_errorString = nullptr;
};

namespace {

// The exported names, spelled exactly as dlsym looks them up. everyEntryPointResolves also checks
// the length of this list, so a name added here needs the count changed there.
const char* const EntryPoints[] = {
    "GetInterfaceVersion", "Connect", "Disconnect", "IsConnected", "GetSpectralSetCount", "GetWavelengthCount",
    "GetSpectralSetName", "GetWavelengthValue", "GetCalibrationStandard", "Measure", "GetSpectralData",
    "IsDataReady", "GetSerialNum", "GetCalStatus", "GetCalSteps", "GetCalMode", "GetCalProgress",
    "AbortCalibration", "CalibrateStep", "ClearSamples", "GetSampleCount", "SetCurrentSample", "GetSampleData",
    "GetAvailableSettings", "GetSettingOptions", "GetOption", "SetOption", "GetLastErrorCode",
    "GetLastErrorString", "Execute", "ExecuteBinary", "ScanIsSupported", "ScanConfig", "ScanStart", "ScanAbort",
    "ScanGetStatus", "ScanGetCount", "ScanGetData",
};

// Casts a looked-up symbol to the function type asked for. Nothing checks that the type fits, so
// the caller must name the one the library really uses; an absent symbol gives a null pointer.
template <typename Function>
Function entry(void* library, const char* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

// Turns a feature reply into raw bytes by dropping the prefixes and blanks: "0x00 0x10" becomes
// "0010" and then the two bytes 00 and 10.
QByteArray featureBytes(const QString& reply)
{
    QString hex = reply;
    hex.remove(QLatin1String("0x")).remove(QLatin1Char(' '));
    return QByteArray::fromHex(hex.toLatin1());
}

// A measurement as OmbrelSim_InjectMeasurement reads it: the named sets, each
// 31 values rising from `first`, and the densities given.
QByteArray measurementJson(const QStringList& names, double first = 10.0, const QJsonObject& densities = {})
{
    QJsonArray sets;
    for (const QString& name : names) {
        QJsonArray values;
        // With the default start of 10 the set runs from 10 to 40, the two ends that
        // injectedMeasurement compares.
        for (int i = 0; i < 31; ++i)
            values.append(first + i);
        sets.append(QJsonObject{{"name", name}, {"values", values}});
    }
    QJsonObject measurement{{"sets", sets}};
    // Without densities the member is left out altogether instead of being written as an empty
    // object.
    if (!densities.isEmpty())
        measurement.insert(QStringLiteral("densities"), densities);
    return QJsonDocument(measurement).toJson(QJsonDocument::Compact);
}

// Bits count from the lowest bit of the first byte: bit 36 is bit 4 of byte 4, the value 0x10. A
// bit past the end counts as not set, and the cast to uchar keeps a high byte from being shifted
// as a negative number.
bool hasBit(const QByteArray& bytes, int bit)
{
    return bit / 8 < bytes.size() && (static_cast<uchar>(bytes.at(bit / 8)) >> (bit % 8)) & 1;
}

} // namespace

void tst_OmbrelSimulator::initTestCase()
{
    // Every command line also goes to this file (read once, when the instrument starts).
    QVERIFY(m_logFolder.isValid());
    // When unloadingSaves runs this function again, the same path is set, so the second instance
    // appends its lines to the log where later tests look for them.
    qputenv("OMBREL_SIM_LOG", m_logFolder.filePath(QStringLiteral("commands.log")).toUtf8());
    const QByteArray path = QCoreApplication::applicationDirPath().toUtf8() + "/libOmbrel.so";
    // RTLD_NOW resolves the library's undefined symbols here, so an unresolved one fails the
    // opening and not some later call. RTLD_LOCAL keeps its names out of the global scope, which
    // is why each function is looked up through the handle.
    m_library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_library, dlerror());
    QVERIFY(m_sim.resolve(m_library));
    m_connect = entry<OmbrelConnectFn>(m_library, "Connect");
    m_disconnect = entry<OmbrelDisconnectFn>(m_library, "Disconnect");
    m_isConnected = entry<OmbrelIsConnectedFn>(m_library, "IsConnected");
    m_setOption = entry<OmbrelSetOptionFn>(m_library, "SetOption");
    m_serialNumber = entry<OmbrelGetSerialNumFn>(m_library, "GetSerialNum");
    m_execute = entry<OmbrelExecuteFn>(m_library, "Execute");
    m_executeBinary = entry<OmbrelExecuteBinaryFn>(m_library, "ExecuteBinary");
    m_errorCode = entry<OmbrelGetLastErrorCodeFn>(m_library, "GetLastErrorCode");
    m_errorString = entry<OmbrelGetLastErrorStringFn>(m_library, "GetLastErrorString");
    // Ends the run early if the library keeps its state somewhere other than the environment says,
    // before later tests write, replace and remove files beside that path.
    QCOMPARE(QString::fromUtf8(m_sim.StateFilePath()), qEnvironmentVariable("OMBREL_SIM_STATE"));
}

void tst_OmbrelSimulator::init()
{
    // The tests count on this to drop the last measurement, restore the default settings and
    // return to the original state file. It does not remove a saved state file, since
    // stateSurvivesSaveAndReload loads one after a reset.
    m_sim.Reset();
    // The option has to be set before connecting, because connection() leaves cases where another
    // method makes Connect fail.
    QVERIFY(m_setOption("Connection_Method", "USB"));
    QVERIFY(m_connect());
}

void tst_OmbrelSimulator::cleanupTestCase()
{
    // The handle is null if the library never opened, or if unloadingSaves stopped between closing
    // and reopening it.
    if (m_library)
        dlclose(m_library);
}

void tst_OmbrelSimulator::everyEntryPointResolves()
{
    // Dividing the array size by the size of one pointer gives the number of names, so an entry
    // dropped from the list by mistake is noticed.
    QCOMPARE(int(sizeof EntryPoints / sizeof *EntryPoints), 38);
    for (const char* name : EntryPoints)
        QVERIFY2(dlsym(m_library, name), name);
}

// Walks through the states of the link: connected, disconnected, wrong method, cable out, cable
// back. After each change both the return value and what follows from it are checked.
void tst_OmbrelSimulator::connection()
{
    QVERIFY(m_isConnected());
    const QByteArray serial(m_serialNumber());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{6,}$")).match(QString::fromLatin1(serial)).hasMatch());
    QCOMPARE(m_errorCode(), 0);

    m_disconnect();
    QVERIFY(!m_isConnected());
    // Without a connection the serial number is a null pointer, not an empty string, and the call
    // leaves an error code behind.
    QVERIFY(!m_serialNumber());
    QVERIFY(m_errorCode() != 0);
    QVERIFY(execute("VERSION GET").isEmpty());

    // The option itself is accepted; the refusal comes from Connect, whose error text names the
    // method.
    QVERIFY(m_setOption("Connection_Method", "Bluetooth"));
    QVERIFY(!m_connect());
    QVERIFY(QString::fromUtf8(m_errorString()).contains(QLatin1String("Bluetooth")));
    // USB is put back first, so that the refusal just below can come from the missing cable alone.
    QVERIFY(m_setOption("Connection_Method", "USB"));

    m_sim.SetAttached(0);
    QVERIFY(!m_connect());
    m_sim.SetAttached(1);
    QVERIFY(m_connect());
    QVERIFY(m_connect()); // already connected
    QVERIFY(!execute("VERSION GET").isEmpty());
}

// Plays a text file of commands and expectations. "> " sends a line as text and "b> " sends it as
// a binary frame; "< " expects the exact reply, "~ " a pattern and "! " an error code with an
// empty reply. Expectations refer to the last command sent, so several may follow one command.
// Blank lines and lines starting with # are skipped.
void tst_OmbrelSimulator::scriptedSession()
{
    QFile script(QStringLiteral(SIM_SESSION_SCRIPT));
    QVERIFY(script.open(QIODevice::ReadOnly | QIODevice::Text));
    int number = 0;
    QString command;
    QString reply;
    while (!script.atEnd()) {
        // Only the line end is removed, without trimming, because a blank at the end of a command
        // or reply is part of what is tested.
        const QString line = QString::fromUtf8(script.readLine()).remove(QLatin1Char('\n'));
        ++number;
        // Built before the line is handled, so it names the command and reply that an expectation
        // line is about. Passing both texts in one arg call keeps a percent sign in the command
        // from being taken for a placeholder.
        const QString where = QStringLiteral("line %1: %2 -> \"%3\"").arg(number).arg(command, reply);
        if (line.startsWith(QLatin1String("> "))) {
            command = line.mid(2);
            reply = execute(command.toLatin1().constData());
        } else if (line.startsWith(QLatin1String("b> "))) {
            command = line.mid(3);
            const QByteArray frame = command.toLatin1();
            char buffer[513];
            const int64_t count = m_executeBinary(frame.constData(), frame.size(), 2000, buffer, 512);
            // The count has to be checked before it is used as a length: a negative length would
            // make fromUtf8 read on to a terminator that the frame need not have.
            QVERIFY2(count >= 0 && count <= 512, qPrintable(where));
            reply = QString::fromUtf8(buffer, static_cast<int>(count));
        } else if (line.startsWith(QLatin1String("< "))) {
            // A reply of several lines is written on one script line, with a backslash and an n
            // for each line break.
            QCOMPARE(reply, line.mid(2).replace(QLatin1String("\\n"), QLatin1String("\n")));
            QVERIFY2(m_errorCode() == 0, qPrintable(where));
        } else if (line.startsWith(QLatin1String("~ "))) {
            QVERIFY2(QRegularExpression(line.mid(2)).match(reply).hasMatch(), qPrintable(where));
        } else if (line.startsWith(QLatin1String("! "))) {
            QVERIFY2(reply.isEmpty(), qPrintable(where));
            // The line gives the number of the error code, and the error text must not be empty
            // either.
            QCOMPARE(m_errorCode(), line.mid(2).toInt());
            QVERIFY2(*m_errorString() != '\0', qPrintable(where));
        } else {
            // An unknown prefix fails the test; otherwise a mistyped expectation would be passed
            // over without being checked.
            QVERIFY2(line.isEmpty() || line.startsWith(QLatin1Char('#')), qPrintable(QStringLiteral("line %1").arg(number)));
        }
    }
    // An empty or nearly empty script would pass without having checked anything, so a minimum
    // length is required.
    QVERIFY(number > 10);
}

// Compares the bitmap bit by bit in both directions: a known feature that is absent fails, and so
// does a bit that is not in the list. The second half replaces the bitmap and then brings the
// built-in one back.
void tst_OmbrelSimulator::featureBitmapHoldsEveryKnownFeature()
{
    QByteArray bits = featureBytes(execute("SYSTEM SUPPORTS? FEATURES"));
    QList<int> known{2, 33, 36, 39, 40, 41, 42, 43, 44, 45, 48, 96, 97, 98, 100, 112, 128};
    for (int bit = 65; bit <= 93; ++bit)
        known << bit;
    for (int bit = 0; bit < bits.size() * 8; ++bit)
        QVERIFY2(hasBit(bits, bit) == known.contains(bit), qPrintable(QString::number(bit)));

    // Five bytes written as ten hex digits, without prefix or blanks. The last byte, 0x10, sets
    // bit 36 alone. The reply form with "0x" is refused as input two lines on.
    QVERIFY(m_sim.SetFeatures("0000000010"));
    QCOMPARE(execute("SYSTEM SUPPORTS? FEATURES"), QStringLiteral("0x00 0x00 0x00 0x00 0x10"));
    QVERIFY(!m_sim.SetFeatures("0x10"));
    // A null pointer restores the built-in bitmap, which is then compared with the one read at the
    // start.
    QVERIFY(m_sim.SetFeatures(nullptr));
    QCOMPARE(featureBytes(execute("SYSTEM SUPPORTS? FEATURES")), bits);
}

void tst_OmbrelSimulator::replyStaysValidUntilTheNextCommand()
{
    // The raw pointer is kept on purpose, since execute() would copy the text at once. The three
    // calls that follow are not commands and must leave the reply buffer as it is.
    const char* reply = m_execute("PARAM GET Model");
    m_errorCode();
    m_errorString();
    m_isConnected();
    QCOMPARE(QByteArray(reply), QByteArray("Ombrel_Ravin"));
}

void tst_OmbrelSimulator::repliesTakeTheDelaySet()
{
    // Each reply, text or frame, takes at least the delay set.
    m_sim.SetReplyDelay(30);
    QElapsedTimer clock;
    // Only a lower bound is checked: a busy machine can make a reply later, but not earlier than
    // the delay.
    clock.start();
    QCOMPARE(execute("PARAM GET Model"), QStringLiteral("Ombrel_Ravin"));
    QVERIFY(clock.elapsed() >= 30);
    clock.restart();
    const QByteArray frame("VERSION GET");
    char buffer[513];
    QVERIFY(m_executeBinary(frame.constData(), frame.size(), 2000, buffer, 512) > 0);
    QVERIFY(clock.elapsed() >= 30);

    // Set back to zero so that the wait does not carry over into the tests that follow.
    m_sim.SetReplyDelay(0);
}

// The first argument is a pattern matched without regard to case, the second the error code to
// report. Code 0 gives the communication failure, 9, as the first block shows.
void tst_OmbrelSimulator::injectedFailures()
{
    m_sim.FailCommands("^menu go", 0);
    QVERIFY(execute("Menu Go Sync").isEmpty());
    QCOMPARE(m_errorCode(), 9);
    QVERIFY(execute("MENU GO HOME").isEmpty());
    QCOMPARE(execute("CalStatus Get"), QStringLiteral("OK"));
    QCOMPARE(m_errorCode(), 0);

    // A new pattern replaces the one before, so "Menu Go Sync" is answered again while "CalStatus
    // Get" now fails with 6.
    m_sim.FailCommands("calstatus", 6);
    QVERIFY(execute("CalStatus Get").isEmpty());
    QCOMPARE(m_errorCode(), 6);
    QCOMPARE(execute("Menu Go Sync"), QStringLiteral("SUCCESS"));

    m_sim.FailCommands(nullptr, 0);
    QCOMPARE(execute("CalStatus Get"), QStringLiteral("OK"));
    // The log keeps the lines as they were sent, in their own letter case, joined by line feeds
    // with none at the end.
    QVERIFY(QString::fromUtf8(m_sim.CommandLog()).endsWith(QLatin1String("Menu Go Sync\nCalStatus Get")));
    m_sim.ClearCommandLog();
    QCOMPARE(QByteArray(m_sim.CommandLog()), QByteArray());
}

void tst_OmbrelSimulator::cableDrawnAfterCommands()
{
    // With 2 set, the first command leaves the link up, and the second still gets its reply before
    // the link drops. The third finds no connection and reports code 1.
    m_sim.DisconnectAfter(2);
    QVERIFY(!execute("VERSION GET").isEmpty());
    QVERIFY(m_isConnected());
    QVERIFY(!execute("VERSION GET").isEmpty());
    QVERIFY(!m_isConnected());
    QVERIFY(execute("VERSION GET").isEmpty());
    QCOMPARE(m_errorCode(), 1);
    // A drawn cable cannot be cured by connecting again; it has to be attached first.
    QVERIFY(!m_connect());
    m_sim.SetAttached(1);
    QVERIFY(m_connect());
    QVERIFY(!execute("VERSION GET").isEmpty());
    QVERIFY(m_isConnected());
}

void tst_OmbrelSimulator::garbageReplies()
{
    m_sim.GarbageReplies(1);
    // The bytes are compared raw, because decoding them as UTF-8 would put replacement characters
    // in their place. Values from 0x80 up cannot spell an ASCII reply such as SUCCESS.
    const QByteArray reply(m_execute("VERSION GET"));
    QVERIFY(!reply.isEmpty());
    for (const char byte : reply)
        QVERIFY(static_cast<uchar>(byte) >= 0x80);
    char buffer[513];
    const int64_t count = m_executeBinary("meas get readposition", 21, 2000, buffer, 512);
    QVERIFY(count > 0 && count <= 512);
    // The frame lacks the status word 0x00 too, so a reader cannot take it for a good answer.
    QVERIFY(!QByteArray(buffer, static_cast<int>(count)).contains("0x00"));
    m_sim.GarbageReplies(0);
    QCOMPARE(execute("PARAM GET Model"), QStringLiteral("Ombrel_Ravin"));

    // A garbled reply to one command: the command is carried out all the same.
    m_sim.GarbleReplies("^collection store");
    QCOMPARE(execute("COLLECTION SET NEW"), QStringLiteral("SUCCESS"));
    QCOMPARE(execute("COLLECTION SET NAME Garbled"), QStringLiteral("SUCCESS"));
    const QByteArray garbled(m_execute("COLLECTION STORE"));
    QVERIFY(!garbled.isEmpty() && garbled != "SUCCESS");
    // The error code stays 0 although the text is unreadable, so the code alone does not tell a
    // caller that the reply was garbled. The name list below shows that the store was done.
    QCOMPARE(m_errorCode(), 0);
    QVERIFY(execute("COLLECTION GET NAMES").contains(QLatin1String("Garbled")));
    m_sim.GarbleReplies(nullptr);
    QCOMPARE(execute("PARAM GET Model"), QStringLiteral("Ombrel_Ravin"));
}

// A lost reply: the command is carried out, and what comes back is empty with
// the communication-failure code, on the text and the binary channel alike.
void tst_OmbrelSimulator::lostReplies()
{
    // One pattern covers two commands by alternation: the store is lost on the text channel and
    // the clear on the binary one. SET NEW and SET NAME match neither part and answer normally.
    m_sim.LoseReplies("^collection store|^collection clear");
    QCOMPARE(execute("COLLECTION SET NEW"), QStringLiteral("SUCCESS"));
    QCOMPARE(execute("COLLECTION SET NAME Lost"), QStringLiteral("SUCCESS"));
    QVERIFY(execute("COLLECTION STORE").isEmpty());
    QCOMPARE(m_errorCode(), 9);
    // Code 9 comes without a drop of the link, unlike the drawn cable, which gives code 1 and ends
    // the connection.
    QVERIFY(m_isConnected());
    QVERIFY(execute("COLLECTION GET NAMES").contains(QLatin1String("Lost")));
    // The good reply to the query has set the code back to 0, so a caller must read the code right
    // after the command it concerns.
    QCOMPARE(m_errorCode(), 0);

    // Through a binary frame: no reply bytes, and the command done.
    char buffer[513];
    // A lost frame returns 0 bytes and not a negative count, so the error code is what shows the
    // loss.
    QCOMPARE(m_executeBinary("COLLECTION CLEAR Lost", 21, 2000, buffer, 512), int64_t(0));
    QCOMPARE(m_errorCode(), 9);
    QVERIFY(!execute("COLLECTION GET NAMES").contains(QLatin1String("Lost")));

    m_sim.LoseReplies(nullptr);
    QCOMPARE(execute("COLLECTION SET NEW"), QStringLiteral("SUCCESS"));
    QCOMPARE(execute("COLLECTION SET NAME Kept"), QStringLiteral("SUCCESS"));
    QCOMPARE(execute("COLLECTION STORE"), QStringLiteral("SUCCESS"));
    QCOMPARE(m_errorCode(), 0);
}

// One reply fault at a time on the text channel: what comes back, its error
// code, whether the command was carried out, and that it hit only the
// occurrence asked for.
void tst_OmbrelSimulator::replyFaults_data()
{
    // The kinds used here are 1 lost, 2 stale, 3 cut short, 4 trailing blank, 5 line end, 6
    // leading blank, 7 refusal and 8 a given answer. Kind 9, unplugged, is tried at the end of the
    // test.
    QTest::addColumn<int>("kind");
    // With 0 the first store is hit; with 2 the first passes unharmed and the second is hit.
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("carriedOut");
    // Its meaning depends on the kind: for 7 it is the error code in digits, for 8 the reply
    // itself. The other rows leave it empty.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("stored");
    // Whether the fault counts as applied: it changed the reply, or kept the
    // store from changing what the instrument holds.
    QTest::addColumn<bool>("applied");
    QTest::newRow("lost, carried out") << 1 << 0 << true << QByteArray() << QByteArray() << 9 << true << true;
    QTest::newRow("lost, not carried out") << 1 << 0 << false << QByteArray() << QByteArray() << 9 << false << true;
    // The reply before was "SUCCESS" too: nothing changed.
    QTest::newRow("stale, carried out") << 2 << 0 << true << QByteArray() << QByteArray("SUCCESS") << 0 << true
                                        << false;
    // The reply is the same as in the row above, but this time the store was held back, and that
    // alone makes the fault count.
    QTest::newRow("stale, not carried out") << 2 << 0 << false << QByteArray() << QByteArray("SUCCESS") << 0 << false
                                            << true;
    // Kinds 3 to 6 alter the true reply, so the command is carried out to get one even though this
    // column says false. Here SUCCESS is cut to its first three letters.
    QTest::newRow("cut short") << 3 << 0 << false << QByteArray() << QByteArray("SUC") << 0 << true << true;
    QTest::newRow("trailing blank") << 4 << 0 << false << QByteArray() << QByteArray("SUCCESS ") << 0 << true << true;
    QTest::newRow("line end") << 5 << 0 << false << QByteArray() << QByteArray("SUCCESS\r\n") << 0 << true << true;
    QTest::newRow("leading blank") << 6 << 0 << false << QByteArray() << QByteArray(" SUCCESS") << 0 << true << true;
    QTest::newRow("refusal, carried out") << 7 << 0 << true << QByteArray("10") << QByteArray() << 10 << true << true;
    // Without a text the refusal reports code 5.
    QTest::newRow("refusal, not carried out") << 7 << 0 << false << QByteArray() << QByteArray() << 5 << false << true;
    QTest::newRow("answer, not carried out") << 8 << 0 << false << QByteArray("0") << QByteArray("0") << 0 << false
                                             << true;
    // The columns describe the first store, which passes untouched; the test goes on to a second
    // and a third store for this row.
    QTest::newRow("second occurrence only") << 8 << 2 << false << QByteArray("0") << QByteArray("SUCCESS") << 0 << true
                                            << false;
}

void tst_OmbrelSimulator::replyFaults()
{
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(bool, carriedOut);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QFETCH(bool, stored);
    QFETCH(bool, applied);
    // The return value tells whether the rule was accepted. The pattern is anchored, so SET NEW
    // and SET NAME are left alone.
    QVERIFY(m_sim.FaultReply("^collection store", kind, occurrence, carriedOut ? 1 : 0, text.constData()));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 0);
    QCOMPARE(execute("COLLECTION SET NEW"), QStringLiteral("SUCCESS"));
    QCOMPARE(execute("COLLECTION SET NAME Faulted"), QStringLiteral("SUCCESS"));
    // Compared as raw bytes, so that an added blank or line end counts as a difference.
    QCOMPARE(QByteArray(m_execute("COLLECTION STORE")), reply);
    QCOMPARE(m_errorCode(), code);
    QCOMPARE(m_sim.ReplyFaultsApplied(), applied ? 1 : 0);
    // The list of names is asked for separately, because the faulted reply says nothing reliable
    // about whether the store took place.
    QCOMPARE(execute("COLLECTION GET NAMES").contains(QLatin1String("Faulted")), stored);
    if (occurrence == 2) {
        // The second store is hit; the rule hits no other.
        QCOMPARE(execute("COLLECTION SET NEW"), QStringLiteral("SUCCESS"));
        QCOMPARE(execute("COLLECTION SET NAME Second"), QStringLiteral("SUCCESS"));
        // The second store gets the given answer "0" and is not carried out. The count goes from 0
        // to 1, and the third store is answered and kept as usual.
        QCOMPARE(execute("COLLECTION STORE"), QStringLiteral("0"));
        QVERIFY(!execute("COLLECTION GET NAMES").contains(QLatin1String("Second")));
        QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
        QCOMPARE(execute("COLLECTION SET NEW"), QStringLiteral("SUCCESS"));
        QCOMPARE(execute("COLLECTION SET NAME Third"), QStringLiteral("SUCCESS"));
        QCOMPARE(execute("COLLECTION STORE"), QStringLiteral("SUCCESS"));
    }
    // Clearing removes the rules and sets the count back to 0 as well.
    m_sim.ClearReplyFaults();
    QCOMPARE(m_sim.ReplyFaultsApplied(), 0);
    QCOMPARE(execute("PARAM GET Model"), QStringLiteral("Ombrel_Ravin"));

    // Unplugged just before the command: not carried out, and the connection gone.
    QVERIFY(m_sim.FaultReply("^param get model", 9, 1, 1, nullptr));
    QVERIFY(execute("PARAM GET Model").isEmpty());
    QCOMPARE(m_errorCode(), 1);
    QVERIFY(!m_isConnected());
    // A pattern that does not compile is refused, and so is kind 10, which lies between the known
    // ranges.
    QVERIFY(!m_sim.FaultReply("(", 0, 0, 1, nullptr));
    QVERIFY(!m_sim.FaultReply("x", 10, 0, 1, nullptr));
}

// A reply fault counts as applied only when it made a difference: the reply
// given is not the one the instrument would have given, or the command kept
// from being carried out would have changed what it holds (a selection
// included). Learning that leaves the instrument as it was.
void tst_OmbrelSimulator::replyFaultsCountOnlyAChange_data()
{
    QTest::addColumn<QString>("before"); // a command sent first, unfaulted
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("applied");
    const QString model = QStringLiteral("PARAM GET Model");
    // A blank inside a name is sent as the six characters of its escape, because blanks separate
    // the words of a command.
    const QString select = QStringLiteral("LIBRARY SELECT Process\\u0020Colours");
    // The fault replaces the reply with the text it would have been anyway and holds back a read,
    // which changes nothing, so it does not count.
    QTest::newRow("read answered with its own value") << QString() << model << 8 << false << QByteArray("Ombrel_Ravin")
                                                      << false;
    QTest::newRow("read answered with another value") << QString() << model << 8 << false << QByteArray("Ombrel_Rive")
                                                      << true;
    // The model is asked for twice, so the reply before and the true reply are the same text.
    QTest::newRow("read, stale reply equal to its own") << model << model << 2 << true << QByteArray() << false;
    // Here the reply before is a list of library names, so handing it out for the model is a real
    // difference.
    QTest::newRow("read, stale reply of another read") << QStringLiteral("LIBRARY GET NAMES") << model << 2 << false
                                                       << QByteArray() << true;
    QTest::newRow("selection of what is selected, not carried out") << select << select << 8 << false
                                                                    << QByteArray("SUCCESS") << false;
    // The reply looks like success, but the selection was held back and would have changed the
    // state, so the fault counts.
    QTest::newRow("selection of something new, not carried out") << QString() << select << 8 << false
                                                                 << QByteArray("SUCCESS") << true;
    // A refusal has an empty reply to begin with. It stays as it was with this kind, so nothing
    // was changed.
    QTest::newRow("refused command with a trailing blank")
        << QString() << QStringLiteral("LIBRARY SELECT Nowhere") << 4 << true << QByteArray() << false;
    QTest::newRow("unplugged") << QString() << model << 9 << false << QByteArray() << true;
}

void tst_OmbrelSimulator::replyFaultsCountOnlyAChange()
{
    QFETCH(QString, before);
    QFETCH(QString, command);
    QFETCH(int, kind);
    QFETCH(bool, carriedOut);
    QFETCH(QByteArray, text);
    QFETCH(bool, applied);
    if (!before.isEmpty())
        execute(qPrintable(before));
    // Taken after the first command and before the fault, so the comparison below concerns the
    // faulted command alone.
    const QByteArray state(m_sim.StateJson());
    // The command is escaped because it holds a backslash, which would otherwise act as part of
    // the pattern. The anchors keep the rule from matching a longer line.
    QVERIFY(m_sim.FaultReply(qPrintable(QLatin1Char('^') + QRegularExpression::escape(command) + QLatin1Char('$')), kind,
                             0, carriedOut ? 1 : 0, text.constData()));
    execute(qPrintable(command));
    QCOMPARE(m_sim.ReplyFaultsApplied(), applied ? 1 : 0);
    if (!carriedOut)
        QCOMPARE(QByteArray(m_sim.StateJson()), state);
    // The rules are removed before the selection is asked for, so that the query is answered
    // truthfully.
    m_sim.ClearReplyFaults();
    // The selection stands as the commands carried out left it.
    if (m_isConnected() && command.startsWith(QLatin1String("LIBRARY SELECT")))
        QCOMPARE(execute("LIBRARY GET NAME").isEmpty(), !before.startsWith(QLatin1String("LIBRARY SELECT")));
}

// The faults of a reply's values: its numbers changed (20) and the reply of
// the pattern's first command given again later (21), on the occurrence
// asked for alone; a change that leaves the reply as it was is not applied.
void tst_OmbrelSimulator::replyFaultsOfValues_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("command");
    // What the faulted reply is, from the true one.
    QTest::addColumn<ReplyChange>("expected");
    QTest::addColumn<bool>("applied");
    // Replaces one value of a reply split at blanks, counting from 0: "2=65534" changes the third
    // value.
    const auto field = [](int at, const QString& value) {
        return [at, value](const QString& truth) {
            QStringList fields = truth.split(QLatin1Char(' '));
            fields[at] = value;
            return fields.join(QLatin1Char(' '));
        };
    };
    // Multiplies each value and writes it with nine significant digits. The comparison is made on
    // text, so this has to match the way the simulator prints its numbers.
    const auto scaled = [](double factor) {
        return [factor](const QString& truth) {
            QStringList fields = truth.split(QLatin1Char(' '));
            for (QString& value : fields)
                value = QString::number(value.toDouble() * factor, 'g', 9);
            return fields.join(QLatin1Char(' '));
        };
    };
    const QString plaque = QStringLiteral("calplaque get uvx");
    QTest::newRow("a value replaced") << "^calplaque get" << 20 << 1 << QByteArray("2=65534") << plaque
                                      << ReplyChange(field(2, QStringLiteral("65534")))
                                      << true;
    QTest::newRow("doubled") << "^calplaque get" << 20 << 1 << QByteArray("*2") << plaque
                             << ReplyChange(scaled(2.0)) << true;
    QTest::newRow("halved") << "^calplaque get" << 20 << 1 << QByteArray("*0.5") << plaque
                            << ReplyChange(scaled(0.5)) << true;
    // Multiplying by 1 gives the same text again, which counts as no fault applied.
    QTest::newRow("the value already there") << "^calplaque get" << 20 << 1 << QByteArray("*1") << plaque
                                             << ReplyChange(scaled(1.0)) << false;
    // The factor finds no number to work on in a model name, so the reply passes unchanged.
    QTest::newRow("a reply of no numbers") << "^param get model" << 20 << 1 << QByteArray("*2")
                                           << QStringLiteral("PARAM GET Model")
                                           << ReplyChange([](const QString& truth) {
                                                  return truth;
                                              })
                                           << false;
    // The first read of a ratio, given again at the second after a change.
    QTest::newRow("an earlier reply") << "^param get uvscanratiolo$" << 21 << 2 << QByteArray()
                                      << QStringLiteral("Param Get uvscanratiolo")
                                      << ReplyChange([](const QString&) {
                                             return QStringLiteral("10000");
                                         })
                                      << true;
}

void tst_OmbrelSimulator::replyFaultsOfValues()
{
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, text);
    QFETCH(QString, command);
    QFETCH(ReplyChange, expected);
    QFETCH(bool, applied);
    execute("Access Set Level Developer");
    // Fixes the ratio at a known value, since the row with an earlier reply expects exactly 10000.
    execute("Param Set uvscanratiolo 10000");
    // The true reply has to be read before the rule is set; read later, it would be faulted itself
    // and count as an occurrence.
    const QString truth = execute(qPrintable(command));
    QVERIFY(m_sim.FaultReply(qPrintable(pattern), kind, occurrence, 1, text.constData()));
    // The first read under the rule gives 10000 and is the reply remembered. The ratio then
    // becomes 12000, the second read is answered with the old 10000, and the third shows 12000
    // again.
    if (occurrence == 2) {
        QCOMPARE(execute(qPrintable(command)), truth);
        execute("Param Set uvscanratiolo 12000");
    }
    QCOMPARE(execute(qPrintable(command)), expected(truth));
    QCOMPARE(m_sim.ReplyFaultsApplied(), applied ? 1 : 0);
    // Only the occurrence asked for.
    QCOMPARE(execute(qPrintable(command)), occurrence == 2 ? QStringLiteral("12000") : truth);
}

void tst_OmbrelSimulator::replyFaultCarriesOutAnotherLine_data()
{
    // The rule's text is a whole command line here, where other kinds take a value or an error
    // code.
    QTest::addColumn<QByteArray>("other"); // the line carried out in place of "UserProfile Select Default"
    QTest::addColumn<QString>("renamed");  // the profile "UserProfile Set Name Renamed" renames then
    QTest::addColumn<bool>("applied");
    QTest::newRow("another profile's selection") << QByteArray("UserProfile Select Press\\u0020Room") << "Press Room"
                                                 << true;
    // The line differs from the one sent in letter case alone, so carrying it out has the same
    // effect and is not counted.
    QTest::newRow("the same line") << QByteArray("USERPROFILE SELECT Default") << "Default" << false;
}

// The selection sent carried out as another line (22), answered as that line
// is, at the occurrence asked for alone: what follows it goes to the other
// profile. The same line again changes nothing and is not applied.
void tst_OmbrelSimulator::replyFaultCarriesOutAnotherLine()
{
    QFETCH(QByteArray, other);
    QFETCH(QString, renamed);
    QFETCH(bool, applied);
    // Sent before the rule exists, so it is not one of the two occurrences counted below.
    execute("UserProfile Select Default");
    QVERIFY(m_sim.FaultReply("^UserProfile Select Default$", 22, 2, 1, other.constData()));
    QCOMPARE(execute("UserProfile Select Default"), QStringLiteral("SUCCESS"));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 0);
    QCOMPARE(execute("UserProfile Select Default"), QStringLiteral("SUCCESS"));
    QCOMPARE(m_sim.ReplyFaultsApplied(), applied ? 1 : 0);
    // Both selections answer SUCCESS, so the reply does not tell which profile is selected.
    // Renaming shows it: the profile that loses its old name is the one the commands reach.
    QCOMPARE(execute("UserProfile Set Name Renamed"), QStringLiteral("SUCCESS"));
    // Names travel escaped.
    const QString escaped = QString(renamed).replace(QLatin1Char(' '), QLatin1String("\\u0020"));
    // The listing is split into lines and compared line by line, so a name that merely contains
    // another is not mistaken for it.
    const QStringList listed = execute("UserProfile List").split(QLatin1Char('\n'));
    QVERIFY2(listed.contains(QStringLiteral("Renamed")) && !listed.contains(escaped),
             qPrintable(listed.join(QLatin1Char(','))));
    // Only the occurrence asked for.
    QCOMPARE(execute("UserProfile Select Renamed"), QStringLiteral("SUCCESS"));
    // Gives the profile its old name back. This line does not match the rule, and the count
    // checked next has not moved.
    QCOMPARE(execute(qPrintable(QStringLiteral("UserProfile Set Name ") + escaped)), QStringLiteral("SUCCESS"));
    QCOMPARE(m_sim.ReplyFaultsApplied(), applied ? 1 : 0);
    QVERIFY(!m_sim.FaultReply("^x", 23, 0, 1, nullptr));
}

void tst_OmbrelSimulator::profileNameHeldByAnotherIsRefused_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QByteArray>("naming");
    // True when the naming is accepted. Giving a profile the name it already has is accepted as
    // well.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("listed"); // the profiles then, in slot order
    QTest::newRow("its own name") << QByteArray("Press\\u0020Room") << QByteArray("Press\\u0020Room") << true
                                  << QStringList{"Default", "Press\\u0020Room"};
    QTest::newRow("another profile's name") << QByteArray("Default") << QByteArray("Press\\u0020Room") << false
                                            << QStringList{"Default", "Press\\u0020Room"};
    // The slot keeps its place when its profile is renamed, so Night stands first, where Default
    // was.
    QTest::newRow("a name no profile holds") << QByteArray("Default") << QByteArray("Night") << true
                                             << QStringList{"Night", "Press\\u0020Room"};
}

// "UserProfile Set Name" names the selected profile; a name another profile
// holds is refused and changes nothing, so the name the selected profile
// holds tells it from every other.
void tst_OmbrelSimulator::profileNameHeldByAnotherIsRefused()
{
    QFETCH(QByteArray, selected);
    QFETCH(QByteArray, naming);
    QFETCH(bool, taken);
    QFETCH(QStringList, listed);
    QCOMPARE(execute("UserProfile Select " + selected), QStringLiteral("SUCCESS"));
    // Taken after the selection, because the selection is itself part of the state that is
    // compared.
    const QByteArray before(m_sim.StateJson());
    const QString reply = execute("UserProfile Set Name " + naming);
    QCOMPARE(reply == QLatin1String("SUCCESS"), taken);
    QCOMPARE(m_errorCode() == 0, taken);
    // A refusal must leave the state untouched, and so must the profile's own name given again,
    // although that one answers SUCCESS.
    if (!taken || naming == selected)
        QCOMPARE(QByteArray(m_sim.StateJson()), before);
    // The listing ends with a line SUCCESS after the names, so it is added to the expected lines.
    QCOMPARE(execute("UserProfile List"), (listed + QStringList{"SUCCESS"}).join(QLatin1Char('\n')));
}

// With the trace on, each logged command is marked where it changed what the
// instrument holds (1: a selection of what is not yet selected does, a read
// or the same selection again does not), and where its reply was the one of
// the command before (2: what a stale reply would give).
void tst_OmbrelSimulator::changesAreTracedPerCommand()
{
    m_sim.ClearCommandLog();
    execute("PARAM GET Model");
    m_sim.TraceChanges(1);
    execute("PARAM GET Model");
    execute("LIBRARY SELECT Process\\u0020Colours");
    execute("LIBRARY SELECT Process\\u0020Colours");
    execute("LIBRARY GET NAMES");
    execute("LIBRARY SELECT Nowhere");
    // One digit per logged command. The model read before the trace gives 0, the same read again
    // 2, the new selection 1, its repeat 2, the list of names 0 and the refused selection 0. The
    // two marks would add up to 3 if both applied.
    QCOMPARE(QByteArray(m_sim.CommandChanges()), QByteArray("021200"));
    m_sim.TraceChanges(0);
    execute("LIBRARY SELECT Nowhere");
    // With the trace off a command is still logged but marked 0, even though this reply repeats
    // the one before.
    QCOMPARE(QByteArray(m_sim.CommandChanges()), QByteArray("0212000"));
}

// The trace compares the state after a command with a copy taken before it,
// which shares the sections' containers until the command writes them: a
// write that leaves the content as it was (the same value again) is no
// change, one that alters a profile, a tool being edited, a template or a
// library being defined is.
void tst_OmbrelSimulator::changesAreTracedInEachSection_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("traced");
    // One character per traced command, 1 where the state changed. The mark for a repeated reply
    // is left out of this column.
    QTest::addColumn<QString>("changed");

    const QString profile = QStringLiteral("UserProfile Select Default");
    QTest::newRow("profile setting, then the same again")
        << QStringList{profile}
        << QStringList{"USERPROFILE Set SECURITYLEVEL HIGH", "USERPROFILE Set SECURITYLEVEL HIGH"} << "10";
    // Three separate changes: the tool is opened for editing, one value of it is altered, and the
    // result is stored.
    QTest::newRow("tool edited and stored")
        << QStringList{profile} << QStringList{"Tool Set Edit 7", "TOOL SET PARAM dE00KL 150", "Tool Store 7"} << "111";
    QTest::newRow("template marked read-only, then again")
        << QStringList{"JOBTEMPLATE SELECT Coated\\u0020Proof"}
        << QStringList{"JOBTEMPLATE SET READONLY 1", "JOBTEMPLATE SET READONLY 1"} << "10";
    QTest::newRow("library made writable, then again")
        << QStringList{"LIBRARY SELECT Process\\u0020Colours"}
        << QStringList{"LIBRARY SET READONLY 0", "LIBRARY SET READONLY 0"} << "10";
    // Beginning a definition and naming it each change the state; giving the same name a second
    // time does not.
    QTest::newRow("library being defined")
        << QStringList() << QStringList{"LIBRARY SET NEW", "LIBRARY SET NAME Fresh", "LIBRARY SET NAME Fresh"} << "110";
}

void tst_OmbrelSimulator::changesAreTracedInEachSection()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, traced);
    QFETCH(QString, changed);

    for (const QString& command : setup)
        execute(qPrintable(command));
    // Cleared after the setup, so that the marks line up one to one with the traced commands.
    m_sim.ClearCommandLog();
    m_sim.TraceChanges(1);
    QStringList replies;
    // The replies are kept for the failure message, since a missing change may simply come from a
    // refused command.
    for (const QString& command : traced)
        replies << execute(qPrintable(command));
    m_sim.TraceChanges(0);
    QString marks;
    // Takes the lowest bit only: 2 counts as 0 and 3 as 1. A repeated setting answers SUCCESS
    // twice and so carries the mark for a repeated reply, which is not of interest here.
    for (const char flag : QByteArray(m_sim.CommandChanges()))
        marks += ((flag - '0') & 1) ? QLatin1Char('1') : QLatin1Char('0');
    QVERIFY2(marks == changed, qPrintable(marks + QLatin1String(": ") + replies.join(QLatin1String(" | "))));
}

// On a plain binary frame the faults work on the answer "WORD 0xNN value".
void tst_OmbrelSimulator::replyFaultsOnFrames()
{
    char buffer[513];
    // Sends a line as a plain frame and returns exactly the bytes counted. A negative count is
    // raised to 0, because a length of -1 would make QByteArray look for a terminator.
    const auto frame = [&](const char* command) {
        const int64_t count = m_executeBinary(command, int64_t(strlen(command)), 2000, buffer, 512);
        return QByteArray(buffer, static_cast<int>(qMax<int64_t>(count, 0)));
    };
    // The untouched answer is read before the first rule and serves as the reference for the
    // comparisons below.
    const QByteArray clean = frame("meas get readposition");
    QVERIFY(clean.startsWith("MEAS 0x00 "));
    QVERIFY(m_sim.FaultReply("^meas get readposition", 4, 0, 1, nullptr));
    QCOMPARE(frame("meas get readposition"), clean + ' ');
    m_sim.ClearReplyFaults();
    // The error code 10 appears inside the frame as the status 0x0a, and GetLastErrorCode reports
    // it too.
    QVERIFY(m_sim.FaultReply("^meas get readposition", 7, 0, 1, "10"));
    QVERIFY(frame("meas get readposition").startsWith("MEAS 0x0a "));
    QCOMPARE(m_errorCode(), 10);
    m_sim.ClearReplyFaults();
    // The value alone is given here, and the word and the status 0x00 are put in front of it.
    QVERIFY(m_sim.FaultReply("^meas get readposition", 8, 0, 0, "SUCCESS"));
    QCOMPARE(frame("meas get readposition"), QByteArray("MEAS 0x00 SUCCESS"));
    m_sim.ClearReplyFaults();
    // Stale: the answer to the command before, naming that command.
    QVERIFY(m_sim.FaultReply("^meas get readposition", 2, 0, 0, nullptr));
    QCOMPARE(execute("PARAM GET Model"), QStringLiteral("Ombrel_Ravin"));
    // The command before went over the text channel, so its bare reply comes back without word or
    // status.
    QCOMPARE(frame("meas get readposition"), QByteArray("Ombrel_Ravin"));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    // The true answer, given by the fault: no difference, not counted.
    QVERIFY(m_sim.FaultReply("^meas get readposition", 8, 0, 0, clean.constData()));
    QCOMPARE(frame("meas get readposition"), clean);
    QCOMPARE(m_sim.ReplyFaultsApplied(), 0);
}

void tst_OmbrelSimulator::binaryRepliesFitTheCapacity()
{
    char buffer[32];
    // Filled with a marker character, so that a byte written past the capacity would be seen.
    memset(buffer, 'z', sizeof buffer);
    // The capacity of 4 cuts the answer to "MEAS". The fifth byte still holds the marker, which
    // shows that no terminator is written either.
    QCOMPARE(m_executeBinary("meas get readposition", 21, 2000, buffer, 4), int64_t(4));
    QCOMPARE(QByteArray(buffer, 5), QByteArray("MEASz"));
    // A missing buffer and an empty command both return 0 instead of a negative count.
    QCOMPARE(m_executeBinary("meas get readposition", 21, 2000, nullptr, 512), int64_t(0));
    QCOMPARE(m_executeBinary("meas get readposition", 0, 2000, buffer, 512), int64_t(0));

    // A service frame that cannot be deciphered gets no reply.
    QCOMPARE(m_executeBinary("|0123456789", 11, 2000, buffer, 32), int64_t(0));
    QCOMPARE(m_errorCode(), 8);
}

void tst_OmbrelSimulator::measurement()
{
    auto isDataReady = entry<OmbrelIsDataReadyFn>(m_library, "IsDataReady");
    auto setCount = entry<OmbrelGetSpectralSetCountFn>(m_library, "GetSpectralSetCount");
    auto setName = entry<OmbrelGetSpectralSetNameFn>(m_library, "GetSpectralSetName");
    auto wavelengths = entry<OmbrelGetWavelengthCountFn>(m_library, "GetWavelengthCount");
    auto data = entry<OmbrelGetSpectralDataFn>(m_library, "GetSpectralData");
    auto calibrate = entry<OmbrelCalibrateStepFn>(m_library, "CalibrateStep");

    QVERIFY(!isDataReady());
    m_sim.TriggerMeasurement();
    QVERIFY(isDataReady());
    // Asking takes the notice away, so a caller that polls sees each measurement as new a single
    // time. The values stay readable afterwards.
    QVERIFY(!isDataReady()); // reported once
    QCOMPARE(setCount(), 4);
    QCOMPARE(wavelengths(), 31);
    for (int set = 0; set < 4; ++set) {
        QCOMPARE(QByteArray(setName(set)), "M" + QByteArray::number(set));
        for (int w = 0; w < 31; ++w)
            QVERIFY(data(set, w) > 0.0f && data(set, w) < 100.0f);
    }
    // An index past the last set gives a null name and a value of 0, not an error the caller must
    // catch.
    QVERIFY(!setName(4));
    QCOMPARE(data(4, 0), 0.0f);

    // The step is chosen by name; an unknown one is refused and sets the error code.
    QVERIFY(calibrate("Auto"));
    QVERIFY(!calibrate("Sideways"));
    QVERIFY(m_errorCode() != 0);
}

void tst_OmbrelSimulator::injectedMeasurement_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("names"); // empty: refused
    QTest::newRow("three sets") << measurementJson({"M0", "M1", "M2"}) << QStringList{"M0", "M1", "M2"};
    // The names come back in the letter case given and need not be those of the built-in sample.
    QTest::newRow("names as given") << measurementJson({"m1", "X"}) << QStringList{"m1", "X"};
    QTest::newRow("with densities") << measurementJson({"M2"}, 10.0, {{"M2", 1.5}}) << QStringList{"M2"};
    // Three values are given where a set needs 31, so the whole measurement is refused.
    QTest::newRow("30 values") << QByteArray(R"({"sets":[{"name":"M0","values":[1,2,3]}]})") << QStringList();
    QTest::newRow("no sets") << QByteArray(R"({"sets":[]})") << QStringList();
    // Five sets, one more than the built-in sample has, with M0 named twice.
    QTest::newRow("five sets") << measurementJson({"M0", "M1", "M2", "M3", "M0"}) << QStringList();
    QTest::newRow("unnamed set") << measurementJson({""}) << QStringList();
    // A density must belong to a known condition: M4 is refused here, while sampleDensity shows
    // that M0 is accepted without a set of that name.
    QTest::newRow("density of no condition") << measurementJson({"M0"}, 10.0, {{"M4", 1.0}}) << QStringList();
    QTest::newRow("not JSON") << QByteArray("sets: M0") << QStringList();
}

// An injected measurement replaces the last one and is reported new once; a
// refused one leaves the last one and reports nothing.
void tst_OmbrelSimulator::injectedMeasurement()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, names);
    auto isDataReady = entry<OmbrelIsDataReadyFn>(m_library, "IsDataReady");
    auto setCount = entry<OmbrelGetSpectralSetCountFn>(m_library, "GetSpectralSetCount");
    auto setName = entry<OmbrelGetSpectralSetNameFn>(m_library, "GetSpectralSetName");
    auto data = entry<OmbrelGetSpectralDataFn>(m_library, "GetSpectralData");
    // Puts the built-in sample in place, so that a refused injection has something to leave
    // standing. The next line uses up its notice; without that, the check after the injection
    // could not tell the old measurement from the new one.
    m_sim.TriggerMeasurement();
    QVERIFY(isDataReady());

    QCOMPARE(m_sim.InjectMeasurement(json.constData()), names.isEmpty() ? 0 : 1);
    QCOMPARE(isDataReady(), !names.isEmpty());
    // After a refusal the four sets of the built-in sample must still be there.
    const QStringList expected = names.isEmpty() ? QStringList{"M0", "M1", "M2", "M3"} : names;
    QCOMPARE(setCount(), expected.size());
    for (int set = 0; set < expected.size(); ++set)
        QCOMPARE(QString::fromUtf8(setName(set)), expected.at(set));
    if (!names.isEmpty()) {
        // The sets start at 10 and rise by 1, so the first of the 31 values is 10 and the last is
        // 40.
        QCOMPARE(data(0, 0), 10.0f);
        QCOMPARE(data(0, 30), 40.0f);
    }
}

void tst_OmbrelSimulator::sampleDensity_data()
{
    QTest::addColumn<QByteArray>("measurement"); // empty: the built-in sample
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("reply");           // empty: refused
    // Holds one spectral set, M2, but two densities. 1.456 is answered rounded as "1.46" and 0.1
    // as "0.10", with two decimals.
    const QByteArray m2 = measurementJson({"M2"}, 10.0, {{"M2", 1.456}, {"M0", 0.1}});
    QTest::newRow("injected M2") << m2 << QByteArray("Sample Get Density 0 2") << "1.46";
    QTest::newRow("injected M0") << m2 << QByteArray("SAMPLE GET DENSITY 0 0") << "0.10";
    // The measurement has no density for condition 1, and the query is refused instead of
    // answering 0.
    QTest::newRow("condition without one") << m2 << QByteArray("Sample Get Density 0 1") << "";
    QTest::newRow("built-in M3") << QByteArray() << QByteArray("Sample Get Density 0 3") << "1.31";
    QTest::newRow("condition 4") << QByteArray() << QByteArray("Sample Get Density 0 4") << "";
    // The first number picks the sample and the second the condition. A second sample, a condition
    // above 3 and a left-out condition are all refused.
    QTest::newRow("sample 1") << QByteArray() << QByteArray("Sample Get Density 1 0") << "";
    QTest::newRow("no condition") << QByteArray() << QByteArray("Sample Get Density 0") << "";
}

void tst_OmbrelSimulator::sampleDensity()
{
    QFETCH(QByteArray, measurement);
    QFETCH(QByteArray, command);
    QFETCH(QString, reply);
    // This holds in each row because the reset before it has dropped the measurement of the row
    // before.
    QVERIFY(execute("Sample Get Density 0 0").isEmpty()); // no measurement yet
    if (measurement.isEmpty())
        m_sim.TriggerMeasurement();
    else
        QVERIFY(m_sim.InjectMeasurement(measurement.constData()));
    QCOMPARE(execute(command.constData()), reply);
    // An empty reply must go with an error code, and a density with code 0.
    QCOMPARE(m_errorCode() != 0, reply.isEmpty());
}

// The filter switch is part of the saved state; the command reads it.
void tst_OmbrelSimulator::filterPositionIsSaved()
{
    QCOMPARE(execute("Meas Get FilterPosition"), QStringLiteral("0"));
    QJsonObject state = QJsonDocument::fromJson(m_sim.StateJson()).object();
    QJsonObject measurement = state.value(QStringLiteral("measurement")).toObject();
    // Comparing with a JSON false also fails if the member is absent, which toBool() would hide.
    QCOMPARE(measurement.value(QStringLiteral("filterPosition")), QJsonValue(false));
    // The nested object is a copy, so the change reaches the state only after the object has been
    // inserted back into its parent.
    measurement.insert(QStringLiteral("filterPosition"), true);
    state.insert(QStringLiteral("measurement"), measurement);
    QVERIFY(m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
    QVERIFY(m_connect());
    QCOMPARE(execute("MEAS GET FILTERPOSITION"), QStringLiteral("1"));
    // The command only reads. With a value added it is refused, so the state JSON is the way to
    // move the switch here.
    QVERIFY(execute("Meas Get FilterPosition 1").isEmpty());
}

void tst_OmbrelSimulator::measurementInbox_data()
{
    // Names the branch that prepares the inbox in the test; a name without a branch of its own
    // ends up as the oversized file.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("movedAside");
    QTest::newRow("measurement") << "measurement" << true << false;
    QTest::newRow("not a measurement") << "garbage" << false << true;
    QTest::newRow("FIFO") << "fifo" << false << true;
    QTest::newRow("link to a measurement") << "link" << false << true;
    QTest::newRow("1 MiB") << "large" << false << true;
    QTest::newRow("a value beyond the float range") << "beyond float" << false << true;
    QTest::newRow("a density beyond the float range") << "density beyond float" << false << true;
}

// The inbox beside the state file: a measurement is taken once and removed; a
// file that is none, not regular or too large is moved aside, never waited on,
// and the instrument goes on answering.
void tst_OmbrelSimulator::measurementInbox()
{
    QFETCH(QString, kind);
    QFETCH(bool, taken);
    QFETCH(bool, movedAside);
    auto isDataReady = entry<OmbrelIsDataReadyFn>(m_library, "IsDataReady");
    auto setName = entry<OmbrelGetSpectralSetNameFn>(m_library, "GetSpectralSetName");
    const QString inbox = QFileInfo(QString::fromUtf8(m_sim.StateFilePath())).absolutePath() + "/measure.json";
    // A file left over from an earlier row would make the check for the moved file pass without
    // reason.
    QFile::remove(inbox + ".broken");
    const QTemporaryDir elsewhere;
    const QByteArray measurement = measurementJson({"M1"});
    // The file is closed when the lambda returns, so the content is on disk before the simulator
    // looks for it.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // Each branch leaves one thing in the inbox. A FIFO without a writer would block a plain open
    // for reading, and the test would hang. 1e39 and 3.5e38 fit a double but exceed the largest
    // float, about 3.4e38. The oversized file is 1 MiB of blanks followed by a valid measurement,
    // so only its size speaks against it.
    if (kind == "measurement")
        QVERIFY(write(inbox, measurement));
    else if (kind == "garbage")
        QVERIFY(write(inbox, "{\"sets\": 3}"));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(inbox).constData(), 0600), 0);
    else if (kind == "link")
        QVERIFY(write(elsewhere.filePath("m.json"), measurement) && QFile::link(elsewhere.filePath("m.json"), inbox));
    else if (kind == "beyond float")
        QVERIFY(write(inbox, QByteArray(measurement).replace("[10,", "[1e39,")));
    else if (kind == "density beyond float")
        QVERIFY(write(inbox, measurementJson({"M1"}, 10.0, {{"M1", 3.5e38}})));
    else
        QVERIFY(write(inbox, QByteArray(1024 * 1024, ' ') + measurement));

    // Has to be announced before IsDataReady, the call that looks into the inbox. Qt Test also
    // fails the row if the announced warning does not come.
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("measurement file .*measure.json refused"));
    QCOMPARE(isDataReady(), taken);
    QVERIFY(!isDataReady()); // taken once
    // exists() follows a link and reports false when its target is gone, so the link itself is
    // asked for separately.
    QVERIFY(!QFileInfo::exists(inbox) && !QFileInfo(inbox).isSymLink());
    QCOMPARE(QFileInfo(inbox + ".broken").exists() || QFileInfo(inbox + ".broken").isSymLink(), movedAside);
    if (taken)
        QCOMPARE(QByteArray(setName(0)), QByteArray("M1"));
    // What a link pointed at is left alone.
    if (kind == "link")
        QVERIFY(QFileInfo::exists(elsewhere.filePath("m.json")));
    QCOMPARE(execute("PARAM GET Model"), QStringLiteral("Ombrel_Ravin"));
    QFile::remove(inbox + ".broken");
}

void tst_OmbrelSimulator::stateSurvivesSaveAndReload()
{
    const QString stateFile = QString::fromUtf8(m_sim.StateFilePath());
    QVERIFY(m_sim.SetSerialNumber("5551234"));
    QVERIFY(m_sim.SetFeatures("ff01"));
    // Adds a member the simulator does not know, by editing the JSON text. It has to come back
    // after saving and loading, so that settings written by a later format are not dropped.
    QVERIFY(m_sim.SetStateJson(QByteArray(m_sim.StateJson()).replace("\"format\":1", "\"format\":1,\"laterPart\":{\"kept\":true}")));
    // A null path stands for the current state file, in saving as in loading.
    QVERIFY(m_sim.SaveState(nullptr));
    QVERIFY(QFile::exists(stateFile));

    m_sim.Reset();
    QVERIFY(m_connect());
    // Shows that the reset really took the number away, so the match after loading must come from
    // the file.
    QVERIFY(QByteArray(m_serialNumber()) != "5551234");
    QVERIFY(m_sim.LoadState(nullptr));
    QCOMPARE(QByteArray(m_serialNumber()), QByteArray("5551234"));
    // The two bytes given as "ff01" come back in the form of the reply, with capitals and
    // prefixes.
    QCOMPARE(execute("SYSTEM SUPPORTS? FEATURES"), QStringLiteral("0xFF 0x01"));
    const QJsonObject json = QJsonDocument::fromJson(m_sim.StateJson()).object();
    QCOMPARE(json.value(QStringLiteral("laterPart")).toObject().value(QStringLiteral("kept")).toBool(), true);

    // Another file becomes the state file.
    QTemporaryDir dir;
    // Neither of the two folders exists yet, so saving has to create them.
    const QString other = dir.filePath(QStringLiteral("a/b/other.json"));
    QVERIFY(m_sim.SaveState(other.toUtf8().constData()));
    // The name with this ending is used while saving, and nothing may be left under it afterwards.
    QVERIFY(!QFile::exists(other + QStringLiteral(".saving")));
    QVERIFY(m_sim.LoadState(other.toUtf8().constData()));
    // Loading from another path makes that path the state file, and a reset returns to the one
    // from the environment.
    QCOMPARE(QString::fromUtf8(m_sim.StateFilePath()), other);
    m_sim.Reset();
    QCOMPARE(QString::fromUtf8(m_sim.StateFilePath()), stateFile);
}

void tst_OmbrelSimulator::saveAtDisconnection()
{
    const QString stateFile = QString::fromUtf8(m_sim.StateFilePath());
    QVERIFY(m_sim.SetSerialNumber("7770001"));
    // No explicit save is called; closing the connection is what writes the file. The file is then
    // read directly, not through the library.
    m_disconnect();
    QFile file(stateFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(json.value(QStringLiteral("system")).toObject().value(QStringLiteral("serialNumber")).toString(),
             QStringLiteral("7770001"));
}

void tst_OmbrelSimulator::unreadableStateIsRefused()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The form is valid JSON with the right format number, so the refusal comes from the letters
    // in the serial number.
    file.write("{\"format\": 1, \"system\": {\"serialNumber\": \"12AB\"}}");
    // Closed before loading, so that the buffered text has reached the disk.
    file.close();
    const QByteArray before(m_sim.StateJson());
    const QString stateFile = QString::fromUtf8(m_sim.StateFilePath());
    QCOMPARE(m_sim.LoadState(broken.toUtf8().constData()), 0);
    // A refused load must change nothing: neither the state nor, on the next line, the path of the
    // state file.
    QCOMPARE(QByteArray(m_sim.StateJson()), before);
    QCOMPARE(QString::fromUtf8(m_sim.StateFilePath()), stateFile);
    QCOMPARE(m_sim.SetStateJson("not json"), 0);
    // A format number it does not know is refused, even though the text is valid JSON.
    QCOMPARE(m_sim.SetStateJson("{\"format\": 99}"), 0);
    QCOMPARE(m_sim.SetSerialNumber("12AB"), 0);
    QCOMPARE(QByteArray(m_sim.StateJson()), before);
}

void tst_OmbrelSimulator::unloadingSaves()
{
    const QString stateFile = QString::fromUtf8(m_sim.StateFilePath());
    // Saves a first version, so the file already exists with the old serial number. The new number
    // can then get into it only through the unloading.
    QVERIFY(m_sim.SaveState(nullptr));
    QVERIFY(m_sim.SetSerialNumber("8880001")); // no save point follows
    QVERIFY(dlclose(m_library) == 0);
    // Cleared at once, so that cleanupTestCase does not close the same handle again if a check
    // below fails.
    m_library = nullptr;
    // Gone for good, in every build type: nothing may keep the library loaded
    // (and its state unsaved) after its last handle is closed.
    const QByteArray path = QCoreApplication::applicationDirPath().toUtf8() + "/libOmbrel.so";
    // RTLD_NOLOAD returns a handle only if the library is still in memory. Such a handle counts as
    // a further reference, so it is closed before the result is judged.
    void* stillLoaded = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (stillLoaded)
        dlclose(stillLoaded);
    QVERIFY2(!stillLoaded, "libOmbrel.so stayed loaded after its last dlclose");

    QFile file(stateFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(json.value(QStringLiteral("system")).toObject().value(QStringLiteral("serialNumber")).toString(),
             QStringLiteral("8880001"));

    // The next start finds the instrument as it was left.
    initTestCase();
    // The connection made by init() ended with the first instance, so a new one is needed here.
    QVERIFY(m_connect());
    QCOMPARE(QByteArray(m_serialNumber()), QByteArray("8880001"));
}

void tst_OmbrelSimulator::maintenanceStateAndRestart()
{
    QJsonObject state = QJsonDocument::fromJson(m_sim.StateJson()).object();
    // insert() replaces the whole maintenance part with these two members.
    state.insert(QStringLiteral("maintenance"),
                 QJsonObject{{QStringLiteral("fileSystem"), "INVALID"}, {QStringLiteral("hasBackup"), false}});
    QVERIFY(m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
    QCOMPARE(execute("VERSION GET FFS"), QStringLiteral("INVALID"));
    char buffer[513];
    const QByteArray info("FILE INFO BACKUP");
    const int64_t count = m_executeBinary(info.constData(), info.size(), 2000, buffer, 512);
    // The answer to this frame is the bare word, without the word and status that begin a reply to
    // a "meas" line.
    QCOMPARE(QByteArray(buffer, int(count)), QByteArray("NONE"));
    // A file system word that is not known makes the whole state invalid, so the instrument keeps
    // INVALID, as the later query shows.
    state.insert(QStringLiteral("maintenance"), QJsonObject{{QStringLiteral("fileSystem"), "BROKEN"}});
    QVERIFY(!m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));

    // The command takes month, day and year before the time; the state writes the same moment with
    // the year first.
    QCOMPARE(execute("Clock Set 12 31 2024 23 59 58"), QStringLiteral("SUCCESS"));
    const QJsonObject maintenance =
        QJsonDocument::fromJson(m_sim.StateJson()).object().value(QStringLiteral("maintenance")).toObject();
    QCOMPARE(maintenance.value(QStringLiteral("clock")).toString(), QStringLiteral("2024-12-31 23:59:58"));
    // The default of true makes an absent member fail, so the false must really be there.
    QCOMPARE(maintenance.value(QStringLiteral("hasBackup")).toBool(true), false);

    // A restart answers, then drops the connection; the instrument stays attached.
    QCOMPARE(execute("SYSTEM RESET"), QStringLiteral("SUCCESS"));
    QVERIFY(!m_isConnected());
    QVERIFY(m_connect());
    // Without a factory restore before it, a restart repairs nothing.
    QCOMPARE(execute("VERSION GET FFS"), QStringLiteral("INVALID"));

    QFile log(m_logFolder.filePath(QStringLiteral("commands.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The file may hold command lines of a session, so neither the group nor others may read it.
    QCOMPARE(log.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QList<QByteArray> lines = log.readAll().split('\n');
    QVERIFY(lines.size() >= 4);
    // The file ends with a line feed, so splitting gives an empty last piece. The four pieces
    // compared are therefore the last three commands and that empty one.
    QCOMPARE(lines.mid(lines.size() - 4),
             (QList<QByteArray>{"Clock Set 12 31 2024 23 59 58", "SYSTEM RESET", "VERSION GET FFS", ""}));
}

void tst_OmbrelSimulator::secretsAreMaskedInTheLog_data()
{
    QTest::addColumn<QByteArray>("line");
    // Each character of the secret becomes one asterisk, so the length still shows. The rest of
    // the line, including doubled blanks and letter case, is kept as sent.
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("binary");
    QTest::newRow("security password") << QByteArray("Access Set SecurityPassword 8326154970")
                                       << "Access Set SecurityPassword **********" << false;
    QTest::newRow("profile PIN") << QByteArray("USERPROFILE Set PASSWORD 4417") << "USERPROFILE Set PASSWORD ****"
                                 << false;
    QTest::newRow("profile PIN, any case, more blanks") << QByteArray("userprofile  set password  Kq7pZ0v")
                                                        << "userprofile  set password  *******" << false;
    QTest::newRow("profile PIN in a plain frame") << QByteArray("UserProfile Set Password 90210")
                                                  << "UserProfile Set Password *****" << true;
}

// Neither the command log nor its file holds a password or a PIN in clear,
// while the instrument keeps what it was sent.
void tst_OmbrelSimulator::secretsAreMaskedInTheLog()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, logged);
    QFETCH(bool, binary);
    // The secret is what follows the last blank, so a row's secret must not contain a blank.
    const QByteArray secret = line.mid(line.lastIndexOf(' ') + 1);
    m_sim.ClearCommandLog();
    if (binary) {
        char reply[513];
        QVERIFY(m_executeBinary(line.constData(), line.size(), 2000, reply, 512) > 0);
    } else {
        QVERIFY(!execute(line.constData()).isEmpty());
    }
    QCOMPARE(QString::fromUtf8(m_sim.CommandLog()), logged);
    // The state holds the value in clear, in quotes, which shows that masking is applied to the
    // log and not to the command carried out.
    QVERIFY(QByteArray(m_sim.StateJson()).contains('"' + secret + '"'));
    QFile log(m_logFolder.filePath(QStringLiteral("commands.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray written = log.readAll();
    // The file collects the lines of the whole run, so the masked line is searched for anywhere in
    // it. For the same reason a row's secret must not occur in a command of another test.
    QVERIFY(written.contains(logged.toUtf8()));
    QVERIFY(!written.contains(secret));
}

// The measuring head's scan side and characterisation settings: each row
// sends its lines in order and expects the last one's reply (empty: refused).
void tst_OmbrelSimulator::scanHeadCommands_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reply");
    using L = QStringList;
    // The value is first moved away from its default of 8, so the reply shows that the default was
    // really restored.
    QTest::newRow("default restored") << L{"Param Set MaxScanRotPerPacket 23", "Param Default MaxScanRotPerPacket",
                                           "Param Get MaxScanRotPerPacket"} << "8";
    // Three parameters are set to 0 and restored, but only the reply to the last line, 30, is
    // compared.
    QTest::newRow("defaults") << L{"Param Set CalWhiteTimeout 0", "Param Set CalTolTemp 0", "Param Set ScanComTimeout 0",
                                   "Param Default CalWhiteTimeout", "Param Default CalTolTemp",
                                   "Param Default ScanComTimeout", "Param Get ScanComTimeout"} << "30";
    // 200000 is accepted and 200001 refused, so the upper limit is inclusive. Parameter names are
    // read without regard to case.
    QTest::newRow("ratio at its top") << L{"Param Set uvscanratioM1hi 200000", "PARAM GET UVSCANRATIOM1HI"}
                                      << "200000";
    QTest::newRow("ratio above its top") << L{"Param Set uvscanratiolo 200001"} << "";
    QTest::newRow("ratio below 0") << L{"Param Set uvscanratiohi -1"} << "";
    QTest::newRow("ratio default") << L{"Param Get uvscanratioM1lo"} << "10000";
    // The word is answered in capitals, however it was sent.
    QTest::newRow("process mask") << L{"Param Set ProcessMask LowGain", "Param Get ProcessMask"} << "LOWGAIN";
    QTest::newRow("process mask word") << L{"Param Set ProcessMask medium"} << "";
    QTest::newRow("scan gain") << L{"Scan Set Gain Auto"} << "SUCCESS";
    QTest::newRow("scan gain word") << L{"Scan Set Gain medium"} << "";
    QTest::newRow("packet without a scan") << L{"Scan Get"} << "";
    // The first number of the reply counts the packets fetched, so the second fetch answers 2. In
    // the next row a new start sets the count back, and the first fetch after it answers 1.
    QTest::newRow("packets") << L{"scan config 2 100 ALL", "Menu Go Scan", "Scan Start", "Scan Get !", "Scan Get"}
                             << "PACKET 2 8";
    QTest::newRow("packets since the start") << L{"Scan Start", "Scan Get !", "Scan Get", "Scan Start", "Scan Get !"}
                                             << "PACKET 1 8";
    QTest::newRow("scan config selection") << L{"scan config 48 100 M2"} << "";
    // The selection may be left out.
    QTest::newRow("scan config without selection") << L{"scan config 2 100"} << "SUCCESS";
    QTest::newRow("read-out before a scan") << L{"meas extract scanuv M1 r0"} << "";
    QTest::newRow("read-out channel") << L{"Scan Start", "Scan Get !", "meas extract scanuv POL r0"} << "";
    QTest::newRow("no UV read-out yet") << L{"Meas get uvfactor"} << "";
    // The order matters: the gain is set, a measurement run and the UV read-out taken before the
    // factor can be asked for. The high gain below gives 1.2400 in place of 1.2000.
    QTest::newRow("spot UV factor, low gain")
        << L{"Param Set ProcessMask lowgain", "Meas Run", "Meas extract uv UVX", "Meas get uvfactor"} << "1.2000";
    QTest::newRow("spot UV factor, high gain")
        << L{"Param Set ProcessMask highgain", "Meas Run", "Meas extract uv UVX", "Meas get uvfactor"} << "1.2400";
    QTest::newRow("spot read-out without a measurement") << L{"Meas extract uv UVX"} << "";
    QTest::newRow("record written at user level") << L{"Param Set LampCharacterization 1"} << "";
    // Writing needs at least the factory level, and 3 is the largest value accepted; the next row
    // is refused with 4. Reading is possible at user level.
    QTest::newRow("record at the factory level")
        << L{"Access Set Level Factory", "Param Set LampCharacterization 3", "Param Get LampCharacterization"} << "3";
    QTest::newRow("record out of range") << L{"Access Set Level Factory", "Param Set LampCharacterization 4"} << "";
    QTest::newRow("record default") << L{"PARAM GET LAMPCHARACTERIZATION"} << "0";
    // The factory level is not enough for this correction; the next row shows that the developer
    // level is.
    QTest::newRow("correction at the factory level") << L{"Access Set Level Factory", "CalFluorAdj set UVFLU 0.15"}
                                                     << "";
    QTest::newRow("correction at the developer level")
        << L{"Access Set Level Developer", "CalFluorAdj set UVFLU 0.15"} << "SUCCESS";
    QTest::newRow("correction not a number") << L{"Access Set Level Developer", "CalFluorAdj set UVCR nan"} << "";
    QTest::newRow("compliance at user level") << L{"param set m0m1compliant 1"} << "";
    QTest::newRow("compliance at the developer level")
        << L{"Access Set Level Developer", "param set m0m1compliant 1", "Param Get m0m1compliant"} << "1";
    // 29 repeats and one more make 30 values, one short of the 31 a table needs. The next row has
    // the right number.
    QTest::newRow("table of 30") << L{"Access Set Level Developer",
                                      "CalFluor set M0M2 " + QString("1 ").repeated(29) + "1"} << "";
    QTest::newRow("table of 31") << L{"Access Set Level Developer",
                                      "CalFluor set M1M0 " + QString("1 ").repeated(30) + "1"} << "SUCCESS";
    QTest::newRow("white calibration") << L{"CalWhite run", "CALSTATUS GET"} << "OK";
    QTest::newRow("polling stopped") << L{"SetConfiguration STOP_POLL"} << "SUCCESS";
    // At the factory level, asking twice in a row turns the switch, so the second answer is 1. A
    // command in between or the user level leaves it at 0, as the next two rows show.
    QTest::newRow("switch turned when asked again")
        << L{"Access Set Level Factory", "meas get FILTERPOSITION ", "meas get FILTERPOSITION "} << "1";
    QTest::newRow("switch not turned after another command")
        << L{"Access Set Level Factory", "meas get FILTERPOSITION ", "CalStatus Get", "meas get FILTERPOSITION "} << "0";
    QTest::newRow("switch not turned at user level")
        << L{"Meas Get FilterPosition", "Meas Get FilterPosition"} << "0";
}

void tst_OmbrelSimulator::scanHeadCommands()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, reply);
    QString last;
    // Only the last reply is kept. An earlier line that is refused goes unnoticed unless it
    // changes the final answer.
    for (const QString& line : lines)
        last = execute(line.toLatin1().constData());
    QCOMPARE(last, reply);
}

// A scan's UV factor rises with its sequence's ratio for M0 and falls for M1;
// the stuck instrument's stays at half the spot's whatever the ratio.
void tst_OmbrelSimulator::scanUvFactorFollowsTheRatio_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("stuck");
    // 1 for a factor that rises with the ratio, -1 for one that falls and 0 for one that stays.
    QTest::addColumn<int>("direction");
    // Selection and gain together decide which of the four ratios a scan uses, so each row changes
    // the parameter that belongs to its pair.
    QTest::newRow("M0 low") << "ALL" << "low" << "uvscanratiolo" << false << 1;
    QTest::newRow("M0 high") << "ALL" << "high" << "uvscanratiohi" << false << 1;
    QTest::newRow("M1 low") << "M1" << "low" << "uvscanratioM1lo" << false << -1;
    QTest::newRow("M1 high") << "M1" << "high" << "uvscanratioM1hi" << false << -1;
    QTest::newRow("stuck") << "ALL" << "low" << "uvscanratiolo" << true << 0;
}

void tst_OmbrelSimulator::scanUvFactorFollowsTheRatio()
{
    QFETCH(QString, selection);
    QFETCH(QString, gain);
    QFETCH(QString, parameter);
    QFETCH(bool, stuck);
    QFETCH(int, direction);
    if (stuck) {
        QJsonObject state = QJsonDocument::fromJson(m_sim.StateJson()).object();
        QJsonObject head = state.value(QStringLiteral("scanHead")).toObject();
        // The switch is set in the state JSON, and the changed part has to be inserted back into
        // the whole before it is handed over.
        head.insert(QStringLiteral("uvScanStuck"), true);
        state.insert(QStringLiteral("scanHead"), head);
        QVERIFY(m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
        QVERIFY(m_connect());
    }
    // Sets the ratio, takes a new read-out and then asks for the factor, in that order, because
    // the factor comes from a read-out. A read-out without 31 values gives -1, which no real
    // factor is taken to be.
    const auto factorAt = [&](int ratio) {
        execute(QStringLiteral("Param Set %1 %2").arg(parameter).arg(ratio).toLatin1().constData());
        const QString spectrum = execute("meas extract scanuv uvx r0");
        return spectrum.split(QLatin1Char(' ')).size() == 31 ? execute("Meas get uvfactor").toDouble() : -1.0;
    };
    execute(QStringLiteral("scan config 2 100 %1").arg(selection).toLatin1().constData());
    execute(QStringLiteral("Scan Set Gain %1").arg(gain).toLatin1().constData());
    // The read-out needs a scan that was started and a packet fetched, after selection and gain
    // are in place.
    execute("Scan Start");
    execute("Scan Get !");
    const double low = factorAt(10000);
    const double high = factorAt(60000);
    // Rules out the -1 of a failed read-out. Without this, a failure at the second ratio would
    // pass for the falling factor that the M1 rows expect.
    QVERIFY(low > 0.0 && high > -1.0);
    if (direction > 0)
        QVERIFY(high > low);
    else if (direction < 0)
        QVERIFY(high < low);
    else
        QCOMPARE(high, low);
}

// The factory's UV read-outs: 32 calibration values whose last against the
// fifth differs between UV and white by 0.15, and 5 plaque values.
void tst_OmbrelSimulator::calibrationReadOuts()
{
    const QStringList uv = execute("caluv get uvx low factory").split(QLatin1Char(' '));
    const QStringList white = execute("CALWHITE GET UVX LOW FACTORY").split(QLatin1Char(' '));
    // The sizes are checked first because the values at index 31 and 4 are read below.
    QCOMPARE(uv.size(), 32);
    QCOMPARE(white.size(), 32);
    QCOMPARE(execute("calplaque get uvx").split(QLatin1Char(' ')).size(), 5);
    // Dividing the last value by the fifth of the same reply removes a common scale, so the two
    // ratios can be compared. The tolerance allows for the rounding of the printed values.
    const double difference = uv[31].toDouble() / uv[4].toDouble() - white[31].toDouble() / white[4].toDouble();
    QVERIFY(qAbs(difference - 0.15) < 1e-6);
    QVERIFY(execute("caluv get uvx high factory").isEmpty());
}

// The head's settings survive a save; a record out of range is refused.
void tst_OmbrelSimulator::scanHeadStateIsSaved()
{
    // The correction set below needs the developer level, and the lamp record needs more than user
    // level.
    execute("Access Set Level Developer");
    QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("DEVELOPER"));
    execute("Param Set LampCharacterization 2");
    execute("Param Set uvscanratioM1lo 23500");
    execute("CalFluorAdj set UVCR 0.5");
    execute("Scan Set Gain High");
    QJsonObject state = QJsonDocument::fromJson(m_sim.StateJson()).object();
    QJsonObject head = state.value(QStringLiteral("scanHead")).toObject();
    QCOMPARE(head.value(QStringLiteral("lampCharacterization")).toInt(), 2);
    QCOMPARE(head.value(QStringLiteral("parameters")).toObject().value(QStringLiteral("uvscanratioM1lo")).toInt(),
             23500);
    QCOMPARE(head.value(QStringLiteral("calFluorAdj")).toObject().value(QStringLiteral("UVCR")).toDouble(), 0.5);
    QCOMPARE(head.value(QStringLiteral("scanGain")).toString(), QStringLiteral("HIGH"));

    // Hands the state just read straight back, which takes the place of saving to a file and
    // loading it.
    QVERIFY(m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
    QVERIFY(m_connect());
    // The access level does not survive: it is back at USER, while the settings made under the
    // higher level are kept.
    QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("USER"));
    QCOMPARE(execute("Param Get LampCharacterization"), QStringLiteral("2"));
    // 7 lies outside the accepted range of 0 to 3. The command refuses such a value, and so does
    // the state JSON.
    head.insert(QStringLiteral("lampCharacterization"), 7);
    state.insert(QStringLiteral("scanHead"), head);
    QVERIFY(!m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
}

void tst_OmbrelSimulator::backupVersionForm_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("recorded"); // what the query answers afterwards

    QTest::newRow("digits and dots") << QByteArray("SYSTEM CONFIG BACKUPVERSION 2.14.7") << "2.14.7";
    // A pattern that ends in a dollar sign can also match before a final line feed, so this row
    // checks that the whole text is held to digits and dots.
    QTest::newRow("trailing line feed") << QByteArray("SYSTEM CONFIG BACKUPVERSION 2.14.7\n") << "NOT SET YET";
    QTest::newRow("leading line feed") << QByteArray("SYSTEM CONFIG BACKUPVERSION \n2.14.7") << "NOT SET YET";
    QTest::newRow("a letter") << QByteArray("SYSTEM CONFIG BACKUPVERSION 2.14a") << "NOT SET YET";
    QTest::newRow("no version") << QByteArray("SYSTEM CONFIG BACKUPVERSION") << "NOT SET YET";
}

void tst_OmbrelSimulator::backupVersionForm()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, recorded);
    QCOMPARE(execute("ACCESS SET LEVEL FACTORY"), QStringLiteral("SUCCESS"));
    const QString reply = execute(line.constData());
    // A refused line must also leave nothing recorded, which the query on the next line confirms.
    QCOMPARE(reply == QLatin1String("SUCCESS"), recorded != QLatin1String("NOT SET YET"));
    QCOMPARE(execute("SYSTEM QUERY BACKUPVERSION"), recorded);
}

void tst_OmbrelSimulator::menuPagesShowTheProfileMenus_data()
{
    QTest::addColumn<int>("flicks");
    // Per cell of the 3 x 2 page: T a tool, E an empty slot, - no slot.
    QTest::addColumn<QString>("cells");

    // The default profile: three tools on the first main-screen page, none on
    // the second, its two quick tools in the quick menu.
    QTest::newRow("first main-screen page") << 0 << "TTTEEE";
    QTest::newRow("second main-screen page") << 1 << "EEEEEE";
    QTest::newRow("quick menu") << 2 << "TT----";
    // The third flick is still answered with SUCCESS but stays on the quick menu, the last page.
    QTest::newRow("no page after the quick menu") << 3 << "TT----";
}

void tst_OmbrelSimulator::menuPagesShowTheProfileMenus()
{
    QFETCH(int, flicks);
    QFETCH(QString, cells);
    // Each flick moves one page on, starting from the first main-screen page that the reset leaves
    // showing.
    for (int i = 0; i < flicks; ++i)
        QCOMPARE(execute("Screen Touch FlickLeft 150 150"), QStringLiteral("SUCCESS"));
    const int width = 320;
    const int height = 240;
    // 8 bytes come before the pixels, and each of the 320 x 240 pixels takes 2, which makes 153608
    // bytes. The reply has to fill the buffer exactly.
    QByteArray bitmap(8 + width * height * 2, '\0');
    QCOMPARE(m_executeBinary("Screen bitmap", 13, 2000, bitmap.data(), bitmap.size()), int64_t(bitmap.size()));
    // The drawing comes turned a quarter clockwise, RGB555 little-endian.
    auto pixel = [&](int x, int y) {
        // A screen column is stored as a run of 240 pixels, from the bottom up: the point (0, 239)
        // is at byte 8, (0, 0) at 486 and (1, 239) at 488.
        const int at = 8 + (x * height + (height - 1 - y)) * 2;
        return quint16(uchar(bitmap.at(at)) | uchar(bitmap.at(at + 1)) << 8);
    };
    // Keeps the upper five bits of each colour. For the tool colour, 40, 96 and 160 become 5, 12
    // and 20, which pack into 5524.
    auto rgb555 = [](int r, int g, int b) { return quint16(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); };
    const QMap<QChar, quint16> colours{{QLatin1Char('T'), rgb555(40, 96, 160)},
                                       {QLatin1Char('E'), rgb555(40, 44, 52)},
                                       {QLatin1Char('-'), rgb555(16, 24, 40)}};
    // Three columns and two rows under a 20-pixel status line; each cell is
    // looked at near its lower right corner, clear of its number and label.
    for (int cell = 0; cell < cells.size(); ++cell) {
        // Cells are numbered row by row. Cell 4 is the middle one of the second row and is looked
        // at in (202, 230); cell 0 is looked at in (96, 120).
        const int x = (cell % 3 + 1) * (width / 3) - 10;
        const int y = 20 + (cell / 3 + 1) * ((height - 20) / 2) - 10;
        QVERIFY2(pixel(x, y) == colours.value(cells.at(cell)), qPrintable(QStringLiteral("cell %1").arg(cell)));
    }
}

// Provides a QCoreApplication without a display; initTestCase needs one to find the folder the
// library lies in.
QTEST_GUILESS_MAIN(tst_OmbrelSimulator)
#include "tst_OmbrelSimulator.moc"
