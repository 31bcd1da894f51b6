#include "InstrumentSource.h"
#include "LogCapture.h"
#include "OmbrelSimControl.h"
#include "SimulatedContent.h"
#include "Spectro.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QtTest>

#include <limits>

// The command channel against the simulated instrument, loaded as the program
// loads its driver.
class tst_InstrumentSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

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
    OmbrelSimControl m_sim;
};

namespace {

QString lastCommand(const OmbrelSimControl& sim)
{
    return QString::fromUtf8(sim.CommandLog()).section(QLatin1Char('\n'), -1);
}

bool connectInstrument()
{
    spectro.SetOption("Connection_Method", "USB");
    return spectro.Connect();
}

} // namespace

void tst_InstrumentSource::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QByteArray path = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    QString error;
    QVERIFY2(spectro.LoadDLL(path.constData(), &error), qPrintable(error));
    QVERIFY(m_sim.resolve(spectro.hModule));
}

void tst_InstrumentSource::init()
{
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
    QTest::newRow("placeholder in the argument") << "LIBRARY SET NAME" << "A%1%2" << "LIBRARY SET NAME A%1%2";
}

void tst_InstrumentSource::commandLinesAsSent()
{
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(QString, line);
    InstrumentSource::Execute(command, argument, false);
    QCOMPARE(lastCommand(m_sim), line);
}

void tst_InstrumentSource::commandWordsInAnyLetterCase()
{
    for (const char* command : {"Menu Go Sync", "MENU GO SYNC", "Menu go sync", "menu go home"})
        QCOMPARE(InstrumentSource::Execute(QString::fromLatin1(command)), QStringLiteral("SUCCESS"));
    QCOMPARE(InstrumentSource::Execute(QStringLiteral("PARAM GET Model")), QStringLiteral("Ombrel_Ravin"));
}

void tst_InstrumentSource::repliesAreReadAsUtf8()
{
    m_sim.AnswerCommands("^LIBRARY GET NAME$", "Gr\xc3\xbcn \xe2\x80\x93 Blau");
    QCOMPARE(InstrumentSource::Execute(QStringLiteral("LIBRARY GET NAME")), QStringLiteral("Gr\u00fcn \u2013 Blau"));
}

void tst_InstrumentSource::failuresAreReported_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failPattern");
    QTest::addColumn<bool>("connected");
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
        spectro.Disconnect();

    QString errorText = QStringLiteral("prefix: ");
    QString reply;
    {
        LogCapture::Scope log;
        reply = InstrumentSource::Execute(command, QString(), true, &errorText);
        QCOMPARE(log.lines().value(0), command);
        QVERIFY2(log.lines().value(1).startsWith(QLatin1String("Last Error String returns: ")), qPrintable(log.text()));
        QVERIFY2(log.lines().value(2).startsWith(QLatin1String("Last Error Code returns: ")), qPrintable(log.text()));
        QVERIFY(log.lines().value(2) != QLatin1String("Last Error Code returns: 0"));
    }
    QVERIFY(reply.isEmpty());
    QVERIFY(spectro.GetLastErrorCode() != 0);
    bool answered = true;
    InstrumentSource::Execute(command, QString(), false, nullptr, &answered);
    QVERIFY(!answered);
    const QString driverText = QString::fromUtf8(spectro.GetLastErrorString());
    QVERIFY(!driverText.isEmpty());
    QCOMPARE(errorText, QStringLiteral("prefix: ") + driverText);

    // No error text wanted: the same failure, nothing to append to.
    QVERIFY(InstrumentSource::Execute(command, QString(), true, nullptr).isEmpty());
}

void tst_InstrumentSource::failuresWithoutReportLogNothing()
{
    m_sim.FailCommands("PASSWORD", 0);
    LogCapture::Scope log;
    QVERIFY(InstrumentSource::Execute(QStringLiteral("USERPROFILE Set PASSWORD 9q7TtX"), QString(), false).isEmpty());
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
    QVERIFY(connectInstrument());

    LogCapture::Scope log;
    QString errorText;
    bool answered = false;
    QCOMPARE(InstrumentSource::Execute(command, QString(), true, &errorText, &answered), QString());
    QVERIFY(answered);
    QCOMPARE(log.lines(), QStringList());
    QVERIFY(errorText.isEmpty());

    // A reply is an answer, whatever the error code of an earlier command.
    m_sim.FailCommands("^FROBNICATE", 0);
    InstrumentSource::Execute(QStringLiteral("FROBNICATE"), QString(), false);
    answered = false;
    QVERIFY(!InstrumentSource::Execute(QStringLiteral("VERSION GET"), QString(), true, nullptr, &answered).isEmpty());
    QVERIFY(answered);

    // The same list from an instrument that went away is a failure.
    spectro.Disconnect();
    QCOMPARE(InstrumentSource::Execute(command, QString(), true, nullptr, &answered), QString());
    QVERIFY(!answered);
    QCOMPARE(log.lines().value(0), command);
}

void tst_InstrumentSource::plainBinaryCommand()
{
    QByteArray reply("stale");
    QCOMPARE(InstrumentSource::ExecuteBinary("meas get readposition", reply, 5000, true), 11L);
    QCOMPARE(reply, QByteArray("MEAS 0x00 0"));
    QCOMPARE(lastCommand(m_sim), QStringLiteral("meas get readposition"));
}

void tst_InstrumentSource::binaryCountOutsideTheBufferIsNoReply_data()
{
    QTest::addColumn<qint64>("count");
    QTest::newRow("513") << qint64(513);
    QTest::newRow("600") << qint64(600);
    QTest::newRow("-1") << qint64(-1);
    QTest::newRow("huge") << std::numeric_limits<qint64>::max();
}

void tst_InstrumentSource::binaryCountOutsideTheBufferIsNoReply()
{
    QFETCH(qint64, count);
    m_sim.ForceNextBinaryCount(count);
    QByteArray reply("stale");
    LogCapture::Scope log;
    QCOMPARE(InstrumentSource::ExecuteBinary("meas get readposition", reply, 5000, true), 0L);
    QVERIFY(reply.isEmpty());
    QVERIFY(log.text().contains(QLatin1String("meas get readposition")));

    // The channel works on afterwards.
    QCOMPARE(InstrumentSource::ExecuteBinary("meas get readposition", reply, 5000, true), 11L);
}

void tst_InstrumentSource::binaryFrameWithoutReplyIsLogged()
{
    spectro.Disconnect();
    QByteArray reply("stale");
    {
        LogCapture::Scope log;
        QCOMPARE(InstrumentSource::ExecuteBinary("UserProfile Set New", reply, 5000, true), 0L);
        QVERIFY(reply.isEmpty());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("UserProfile Set New")});
    }
    {
        LogCapture::Scope log;
        QCOMPARE(InstrumentSource::ExecuteBinary("UserProfile Set New", reply, 5000, false), 0L);
        QCOMPARE(log.lines(), QStringList());
    }
}

void tst_InstrumentSource::serviceExchange()
{
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("CalStatus Get")), QStringLiteral("OK"));
    QCOMPARE(lastCommand(m_sim), QStringLiteral("|CalStatus Get"));

    // The steps one by one, as the procedures use them.
    QByteArray frame;
    QCOMPARE(Utilities::EncryptAES(QStringLiteral("Meas Get ReadPosition"), frame), 32);
    QByteArray reply;
    QCOMPARE(InstrumentSource::ExecuteBinary(frame, reply, 2000, true), 17L); // "MEAS 0x00 0", one block
    QByteArray plain;
    QCOMPARE(Utilities::DecryptAES(reply, plain), 16);
    QCOMPARE(Utilities::FormatCommandReturn(plain), QStringLiteral("0"));

    // A command the instrument refuses has no "0x00".
    QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("Frobnicate Get")), Utilities::FormatCommandError);
    QVERIFY(spectro.GetLastErrorCode() != 0);
}

void tst_InstrumentSource::serviceKeyFollowsTheSerialNumber()
{
    QVERIFY(m_sim.SetSerialNumber("2000001"));
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("CalStatus Get")), QStringLiteral("OK"));

    // Another instrument: the key set up for the first one no longer fits.
    QVERIFY(m_sim.SetSerialNumber("2000002"));
    {
        LogCapture::Scope log;
        QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("CalStatus Get")), Utilities::FormatCommandError);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().at(0).startsWith(QLatin1String("Service reply (unreadable), ")), qPrintable(log.text()));
    }
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("CalStatus Get")), QStringLiteral("OK"));
}

void tst_InstrumentSource::noSecretReachesTheLog()
{
    const QByteArray block = Utilities::Instance()->m_keyBlock;
    const QByteArray key = Utilities::ConvertSerialNumber(QString::fromLatin1(spectro.GetSerialNum()), block);
    LogCapture::Scope log;
    QVERIFY(Utilities::StartServiceSequence());
    QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("CalStatus Get")), QStringLiteral("OK"));
    Utilities::ExecuteServiceCommand(QStringLiteral("Frobnicate Get"));
    m_sim.FailCommands("CalStatus", 0);
    QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("CalStatus Get")), Utilities::FormatCommandError);
    spectro.Disconnect();
    QCOMPARE(Utilities::ExecuteServiceCommand(QStringLiteral("CalStatus Get")), Utilities::FormatCommandError);

    const QString text = log.text();
    QVERIFY(!text.isEmpty());
    for (const QByteArray& secret : {block, block.left(12), key}) {
        QVERIFY2(!text.contains(QString::fromLatin1(secret.toHex()), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(QString::fromLatin1(secret.toBase64())), qPrintable(text));
        QVERIFY2(!text.contains(QString::fromLatin1(secret.left(8))), qPrintable(text));
    }
    QVERIFY2(!text.contains(QLatin1String("0x00 OK")), qPrintable(text));
}

void tst_InstrumentSource::withoutDriverNothingIsCalled()
{
    spectro.Init();
    QString errorText;
    bool answered = true;
    QVERIFY(InstrumentSource::Execute(QStringLiteral("VERSION GET"), QString(), true, &errorText, &answered).isEmpty());
    QVERIFY(!errorText.isEmpty());
    QVERIFY(!answered);
    QByteArray reply("stale");
    QCOMPARE(InstrumentSource::ExecuteBinary("meas get readposition", reply, 5000, false), 0L);
    QVERIFY(reply.isEmpty());
    QVERIFY(!Utilities::StartServiceSequence());

    const QByteArray path = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    QVERIFY(spectro.LoadDLL(path.constData()));
}

QTEST_GUILESS_MAIN(tst_InstrumentSource)
#include "tst_InstrumentSource.moc"
