/*
 * Loads the simulated driver library once, sends commands to it through ReplyReader in text,
 * binary and service form, and checks the answer, the driver's last error and the captured log
 * lines against each other. The global spectro and m_sim work on the same loaded library, so a
 * failure, canned answer or serial number set through m_sim shows up in the next command asked.
 * The simulation is reset and connected again before each test and each data row, so a test may
 * disconnect or inject failures without undoing it. The driver is not reloaded between tests, so a
 * test that drops it has to load it again.
 */
#include "CommandChannel.h"
#include "LogCapture.h"
#include "OmbrelSimControl.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QtTest>

#include <limits>

// The command channel, through ReplyReader, against the simulated instrument,
// loaded as the program loads its driver.
class tst_InstrumentSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Qt pairs a slot with its _data slot by name and runs it once per row, so the two have to be
    // renamed together.
    void commandLinesAsSent_data();
    void commandLinesAsSent();
    void commandWordsInAnyLetterCase();
    void repliesAreReadAsUtf8();
    void failuresAreReported_data();
    void failuresAreReported();
    void failuresWithoutReportLogNothing();
    void emptyAnswerIsNoFailure_data();
    void emptyAnswerIsNoFailure();
    void plainBinaryCommand();
    void binaryCountOutsideTheBufferIsNoReply_data();
    void binaryCountOutsideTheBufferIsNoReply();
    void binaryFrameWithoutReplyIsLogged();
    void serviceExchange();
    void serviceKeyFollowsTheSerialNumber();
    void noSecretReachesTheLog();
    void withoutDriverNothingIsCalled();

private:
    // Usable only once initTestCase() has resolved it against the loaded library.
    OmbrelSimControl m_sim;
};

namespace {

// Takes what follows the last newline: "A\nB" gives "B", and a log of one line comes back whole.
QString lastCommand(const OmbrelSimControl& sim)
{
    return QString::fromUtf8(sim.CommandLog()).section(QLatin1Char('\n'), -1);
}

// The answer is readable only if StartServiceSequence() has set up the key for the connected
// instrument.
ReplyReader::Answer service(const QString& command)
{
    return ReplyReader::ask(command, ReplyReader::Channel::ServiceFrame);
}

bool connectInstrument()
{
    return CommandChannel::connect();
}

} // namespace

void tst_InstrumentSource::initTestCase()
{
    // Keeps the run out of the user's real settings and data folders, so it comes before anything
    // can ask for a path.
    QStandardPaths::setTestModeEnabled(true);
    // The two parts are joined without a separator and applicationDirPath() ends without one, so
    // LibraryFileName has to begin with it.
    const QByteArray path = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    QString error;
    QVERIFY2(spectro.LoadDLL(path.constData(), &error), qPrintable(error));
    // Needs the handle LoadDLL() has just filled in; sharing it makes m_sim steer the instance
    // that spectro talks to.
    QVERIFY(m_sim.resolve(spectro.hModule));
}

void tst_InstrumentSource::init()
{
    // The reset comes first, so the connection is made to a simulation without leftovers from the
    // previous test or row.
    m_sim.Reset();
    QVERIFY(connectInstrument());
}

void tst_InstrumentSource::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_InstrumentSource::commandLinesAsSent_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("line");
    QTest::newRow("no argument") << "Abort" << QString() << "Abort";
    QTest::newRow("name with a blank") << "JOBTEMPLATE SELECT" << "My Job" << "JOBTEMPLATE SELECT My\\u0020Job";
    QTest::newRow("accented name") << QStringLiteral("LIBRARY SELECT") << QStringLiteral("Gr\u00fcn 100%")
                                   << "LIBRARY SELECT Gr\\u00FCn\\u0020100%";
    // The text would be altered if the line were built by chained QString::arg() calls, which
    // replace %1 and %2 in text already inserted.
    QTest::newRow("placeholder in the argument") << "LIBRARY SET NAME" << "A%1%2" << "LIBRARY SET NAME A%1%2";
}

void tst_InstrumentSource::commandLinesAsSent()
{
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(QString, line);
    // The answer is ignored; only the line that arrived at the simulation counts.
    ReplyReader::ask(command, argument);
    QCOMPARE(lastCommand(m_sim), line);
}

void tst_InstrumentSource::commandWordsInAnyLetterCase()
{
    for (const char* command : {"Menu Go Sync", "MENU GO SYNC", "Menu go sync", "menu go home"})
        QCOMPARE(ReplyReader::ask(QString::fromLatin1(command)).text(), QStringLiteral("SUCCESS"));
    QCOMPARE(ReplyReader::ask(QStringLiteral("PARAM GET Model")).text(), QStringLiteral("Ombrel_Ravin"));
}

void tst_InstrumentSource::repliesAreReadAsUtf8()
{
    // The bytes c3 bc are U+00FC and e2 80 93 are U+2013; read as Latin-1 they would give two and
    // three characters instead of one each.
    m_sim.AnswerCommands("^LIBRARY GET NAME$", "Gr\xc3\xbcn \xe2\x80\x93 Blau");
    QCOMPARE(ReplyReader::ask(QStringLiteral("LIBRARY GET NAME")).text(), QStringLiteral("Gr\u00fcn \u2013 Blau"));
}

void tst_InstrumentSource::failuresAreReported_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failPattern");
    QTest::addColumn<bool>("connected");
    // "^version" has to hit "VERSION GET", so the row also relies on patterns matching in any
    // letter case. An empty pattern in the other rows means that no failure is injected.
    QTest::newRow("injected failure") << "VERSION GET" << "^version" << true;
    QTest::newRow("unknown command") << "FROBNICATE NOW" << QString() << true;
    QTest::newRow("refused argument") << "MENU GO Nowhere" << QString() << true;
    QTest::newRow("not connected") << "VERSION GET" << QString() << false;
}

void tst_InstrumentSource::failuresAreReported()
{
    QFETCH(QString, command);
    QFETCH(QString, failPattern);
    QFETCH(bool, connected);
    if (!failPattern.isEmpty())
        m_sim.FailCommands(failPattern.toUtf8().constData(), 0);
    if (!connected)
        CommandChannel::disconnect();

    // Declared outside the block so that it outlives the first log capture, which has to end
    // before the quiet one starts.
    ReplyReader::Answer answer;
    {
        LogCapture::Scope log;
        answer = ReplyReader::ask(command);
        // Order of the log: the command, then the error string, then the error code. value() gives
        // an empty string for a missing line, so a short log fails the check instead of crashing.
        QCOMPARE(log.lines().value(0), command);
        QVERIFY2(log.lines().value(1).startsWith(QLatin1String("Last Error String returns: ")), qPrintable(log.text()));
        QVERIFY2(log.lines().value(2).startsWith(QLatin1String("Last Error Code returns: ")), qPrintable(log.text()));
        QVERIFY(log.lines().value(2) != QLatin1String("Last Error Code returns: 0"));
    }
    QVERIFY(answer.refused());
    QVERIFY(answer.text().isEmpty());
    QVERIFY(SpectroTestAccess::GetLastErrorCode(spectro)() != 0);
    // Read straight from the driver and kept before the second ask, which sets the last error
    // anew.
    const QString driverText = QString::fromUtf8(SpectroTestAccess::GetLastErrorString(spectro)());
    QVERIFY(!driverText.isEmpty());
    QCOMPARE(answer.failure(), driverText);
    // The same failure asked quietly: the same words, nothing logged.
    LogCapture::Scope log;
    QCOMPARE(ReplyReader::askQuietly(command).failure(), driverText);
    QCOMPARE(log.lines(), QStringList());
}

void tst_InstrumentSource::failuresWithoutReportLogNothing()
{
    // The pattern has no anchor, so it matches in the middle of the command line.
    m_sim.FailCommands("PASSWORD", 0);
    LogCapture::Scope log;
    QVERIFY(ReplyReader::askQuietly(QStringLiteral("USERPROFILE Set PASSWORD"), QStringLiteral("9q7TtX")).refused());
    QCOMPARE(log.lines(), QStringList());
}

void tst_InstrumentSource::emptyAnswerIsNoFailure_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("no libraries") << "Library Get Names";
    QTest::newRow("no job templates") << "JOBTEMPLATE GET NAMES";
    QTest::newRow("no jobs") << "Collection Get Names";
}

void tst_InstrumentSource::emptyAnswerIsNoFailure()
{
    // An instrument with nothing on it answers its lists with nothing, and no error.
    QFETCH(QString, command);
    for (const char* section : {"libraries", "jobTemplates", "jobs"})
        QVERIFY(SimulatedContent::setList(m_sim, QLatin1String(section), {}));
    // init() connected before the lists were emptied, so the connection is made again with the new
    // contents in place.
    QVERIFY(connectInstrument());

    LogCapture::Scope log;
    const ReplyReader::Answer empty = ReplyReader::ask(command);
    // A refused answer has an empty text too, so callers must tell the two apart by answered() or
    // refused(), not by the text.
    QVERIFY(empty.answered());
    QCOMPARE(empty.text(), QString());
    QCOMPARE(log.lines(), QStringList());
    QVERIFY(empty.failure().isEmpty());

    // A reply is an answer, whatever the error code of an earlier command.
    m_sim.FailCommands("^FROBNICATE", 0);
    // Leaves an error behind in the driver. It is asked quietly because the log has to stay empty
    // for the last check of this test.
    ReplyReader::askQuietly(QStringLiteral("FROBNICATE"));
    const ReplyReader::Answer version = ReplyReader::ask(QStringLiteral("VERSION GET"));
    QVERIFY(version.answered());
    QVERIFY(!version.text().isEmpty());

    // The same list from an instrument that went away is a failure.
    CommandChannel::disconnect();
    QVERIFY(ReplyReader::ask(command).refused());
    QCOMPARE(log.lines().value(0), command);
}

void tst_InstrumentSource::plainBinaryCommand()
{
    // askBytes() returns the whole frame, while ask() on the same command strips "MEAS" and the
    // status "0x00" and leaves "0".
    QCOMPARE(ReplyReader::askBytes("meas get readposition", CommandChannel::BinaryReplyCapacity, 5000),
             std::optional<QByteArray>("MEAS 0x00 0"));
    QCOMPARE(lastCommand(m_sim), QStringLiteral("meas get readposition"));
    const ReplyReader::Answer answer =
        ReplyReader::ask(QStringLiteral("meas get readposition"), ReplyReader::Channel::Binary, 5000);
    QVERIFY(answer.answered());
    QCOMPARE(answer.text(), QStringLiteral("0"));
}

void tst_InstrumentSource::binaryCountOutsideTheBufferIsNoReply_data()
{
    QTest::addColumn<qint64>("count");
    // The rows hold only while BinaryReplyCapacity is below 513. The last two catch a check of the
    // upper bound alone, which -1 passes, and a count cut to 32 bits, where the largest qint64
    // turns into -1.
    QTest::newRow("513") << qint64(513);
    QTest::newRow("600") << qint64(600);
    QTest::newRow("-1") << qint64(-1);
    QTest::newRow("huge") << std::numeric_limits<qint64>::max();
}

void tst_InstrumentSource::binaryCountOutsideTheBufferIsNoReply()
{
    QFETCH(qint64, count);
    // Applies to one exchange only, which is why the second request below gets its full frame. The
    // expected result is an optional without a value, not an empty array.
    m_sim.ForceNextBinaryCount(count);
    LogCapture::Scope log;
    QCOMPARE(ReplyReader::askBytes("meas get readposition", CommandChannel::BinaryReplyCapacity, 5000),
             std::optional<QByteArray>());
    QVERIFY(log.text().contains(QLatin1String("meas get readposition")));

    // The channel works on afterwards.
    QCOMPARE(ReplyReader::askBytes("meas get readposition", CommandChannel::BinaryReplyCapacity, 5000),
             std::optional<QByteArray>("MEAS 0x00 0"));
}

void tst_InstrumentSource::binaryFrameWithoutReplyIsLogged()
{
    CommandChannel::disconnect();
    LogCapture::Scope log;
    QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set New"), ReplyReader::Channel::Binary, 5000).refused());
    // Exactly one line: unlike a failed text command, the binary one adds no error string or code.
    QCOMPARE(log.lines(), QStringList{QStringLiteral("UserProfile Set New")});
}

void tst_InstrumentSource::serviceExchange()
{
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(service(QStringLiteral("CalStatus Get")).text(), QStringLiteral("OK"));
    QCOMPARE(lastCommand(m_sim), QStringLiteral("|CalStatus Get"));

    // The steps one by one.
    QByteArray frame;
    // The command has 21 characters and AES works in blocks of 16 bytes, hence 32.
    QCOMPARE(Utilities::EncryptAES(QStringLiteral("Meas Get ReadPosition"), frame), 32);
    std::optional<QByteArray> reply = ReplyReader::askBytes(frame, CommandChannel::BinaryReplyCapacity, 2000);
    QVERIFY(reply);
    // The 11 characters fit one block of 16 bytes, and the reply carries one byte more.
    // DecryptAES() gives back 16, and frameAnswer() still has to drop the padding to arrive at
    // "0".
    QCOMPARE(reply->size(), 17); // "MEAS 0x00 0", one block
    QByteArray plain;
    QCOMPARE(Utilities::DecryptAES(*reply, plain), 16);
    QCOMPARE(ReplyReader::frameAnswer(plain).text(), QStringLiteral("0"));

    // A command the instrument refuses has no "0x00".
    QVERIFY(service(QStringLiteral("Frobnicate Get")).refused());
    QVERIFY(SpectroTestAccess::GetLastErrorCode(spectro)() != 0);
}

void tst_InstrumentSource::serviceKeyFollowsTheSerialNumber()
{
    QVERIFY(m_sim.SetSerialNumber("2000001"));
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(service(QStringLiteral("CalStatus Get")).text(), QStringLiteral("OK"));

    // Another instrument, connected: the key set up for the first one no
    // longer fits.
    QVERIFY(m_sim.SetSerialNumber("2000002"));
    CommandChannel::disconnect();
    QVERIFY(connectInstrument());
    // Unreadable, not refused: a reply did come, but the old key cannot turn it into a frame.
    // Reconnecting alone does not renew the key; StartServiceSequence() does.
    QVERIFY(service(QStringLiteral("CalStatus Get")).unreadable());
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(service(QStringLiteral("CalStatus Get")).text(), QStringLiteral("OK"));
}

void tst_InstrumentSource::noSecretReachesTheLog()
{
    const QByteArray block = Utilities::Instance()->m_keyBlock;
    // Derives the session's key from the serial number and the key block, so that the log can be
    // searched for it as well.
    const QByteArray key = Utilities::ConvertSerialNumber(QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)()), block);
    LogCapture::Scope log;
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(service(QStringLiteral("CalStatus Get")).text(), QStringLiteral("OK"));
    // From here on come a refused command, an injected failure and a lost connection, so that the
    // paths that write to the log are taken.
    service(QStringLiteral("Frobnicate Get"));
    m_sim.FailCommands("CalStatus", 0);
    QVERIFY(service(QStringLiteral("CalStatus Get")).refused());
    CommandChannel::disconnect();
    QVERIFY(service(QStringLiteral("CalStatus Get")).refused());

    const QString text = log.text();
    // An empty log would pass the searches below without proving anything.
    QVERIFY(!text.isEmpty());
    // The shortened forms find a secret logged only in part. Twelve bytes make 16 Base64
    // characters without padding, so they are an exact beginning of the whole block's Base64 text.
    for (const QByteArray& secret : {block, block.left(12), key}) {
        QVERIFY2(!text.contains(QString::fromLatin1(secret.toHex()), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(QString::fromLatin1(secret.toBase64())), qPrintable(text));
        QVERIFY2(!text.contains(QString::fromLatin1(secret.left(8))), qPrintable(text));
    }
    // This is the end of the decrypted reply to CalStatus Get; plain service replies must stay out
    // of the log too.
    QVERIFY2(!text.contains(QLatin1String("0x00 OK")), qPrintable(text));
}

void tst_InstrumentSource::withoutDriverNothingIsCalled()
{
    // Leaves spectro without a driver although init() has just connected. The failure text checked
    // below therefore cannot come from the driver.
    spectro.Init();
    const ReplyReader::Answer answer = ReplyReader::ask(QStringLiteral("VERSION GET"));
    QVERIFY(answer.refused());
    QVERIFY(!answer.failure().isEmpty());
    QVERIFY(ReplyReader::ask(QStringLiteral("meas get readposition"), ReplyReader::Channel::Binary, 5000).refused());
    QCOMPARE(ReplyReader::askBytes("meas get readposition", CommandChannel::BinaryReplyCapacity, 5000),
             std::optional<QByteArray>());
    QVERIFY(!Utilities::StartServiceSequence());

    // Loaded again so that cleanupTestCase() has a library to free. m_sim is not resolved anew, so
    // this test stays last in the class.
    const QByteArray path = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    QVERIFY(spectro.LoadDLL(path.constData()));
}

// Creates a QCoreApplication without a GUI, which applicationDirPath() needs. The moc include
// below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_InstrumentSource)
#include "tst_InstrumentSource.moc"
