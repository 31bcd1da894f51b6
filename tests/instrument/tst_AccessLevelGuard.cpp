#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "Utilities.h"

#include <QStandardPaths>
#include <QtTest>

// The access-level guard against the simulated instrument: only a confirmed
// raise grants the level, every raise that reached the instrument is taken
// back (a refusal may be stale or wrong), the user level comes back the way
// the raise went, once, on every way out, confirmed by a second return, and a
// return the instrument does not confirm is handed back to be told. The
// guard itself never shows a box.
class tst_AccessLevelGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void levelComesBack_data();
    void levelComesBack();
    void unconfirmedRaise_data();
    void unconfirmedRaise();
    void refusedReturnIsReported_data();
    void refusedReturnIsReported();
    void slippingChannel_data();
    void slippingChannel();

private:
    OmbrelSimControl m_sim;
};

void tst_AccessLevelGuard::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_AccessLevelGuard::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(Utilities::StartServiceSequence());
    m_sim.ClearCommandLog();
}

void tst_AccessLevelGuard::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_AccessLevelGuard::levelComesBack_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("leaveEarly");
    QTest::addColumn<bool>("lowerTwice");
    QTest::addColumn<bool>("lowerPlain"); // setLowerChannel(Plain)
    QTest::addColumn<QStringList>("sent");

    const QStringList plain{"Access Set Level Factory", "Param Get DateFormat", "Access Set Level User",
                            "Access Set Level User"};
    const QStringList framed{"|Access Set Level Factory", "Param Get DateFormat", "|Access Set Level User",
                             "|Access Set Level User"};
    QTest::newRow("plain") << false << false << false << false << false << plain;
    QTest::newRow("plain, early return") << false << false << true << false << false
                                         << QStringList{"Access Set Level Factory", "Access Set Level User",
                                                        "Access Set Level User"};
    QTest::newRow("plain, lowered by hand then left") << false << false << false << true << false << plain;
    QTest::newRow("service frame") << true << false << false << false << false << framed;
    QTest::newRow("service frame, early return") << true << false << true << false << false
                                                 << QStringList{"|Access Set Level Factory", "|Access Set Level User",
                                                                "|Access Set Level User"};
    QTest::newRow("service frame, lowered as plain text")
        << true << false << false << false << true
        << QStringList{"|Access Set Level Factory", "Param Get DateFormat", "Access Set Level User",
                       "Access Set Level User"};
    // A refusal may be stale or a wrong code: the level is taken back all the same.
    QTest::newRow("plain, refused") << false << true << false << false << false
                                    << QStringList{"Access Set Level Factory", "Access Set Level User",
                                                   "Access Set Level User"};
    QTest::newRow("service frame, refused") << true << true << false << false << false
                                            << QStringList{"|Access Set Level Factory", "|Access Set Level User",
                                                           "|Access Set Level User"};
}

void tst_AccessLevelGuard::levelComesBack()
{
    QFETCH(bool, service);
    QFETCH(bool, refuse);
    QFETCH(bool, leaveEarly);
    QFETCH(bool, lowerTwice);
    QFETCH(bool, lowerPlain);
    QFETCH(QStringList, sent);
    if (refuse)
        QVERIFY(SimulatedContent::setMembers(m_sim, {{"maintenance", QJsonObject{{"refuseFactoryAccess", true}}}}));
    m_sim.ClearCommandLog();

    bool raised = false;
    [&] {
        AccessLevelGuard guard(AccessLevelGuard::Level::Factory,
                               service ? AccessLevelGuard::Channel::ServiceFrame : AccessLevelGuard::Channel::Plain);
        raised = guard.raised();
        QCOMPARE(guard.refused(), refuse);
        if (lowerPlain)
            guard.setLowerChannel(AccessLevelGuard::Channel::Plain);
        if (!guard || leaveEarly)
            return;
        QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("FACTORY"));
        ReplyReader::ask(QStringLiteral("Param Get DateFormat"));
        if (lowerTwice) {
            guard.lower();
            QVERIFY(!guard.raised());
            guard.lower();
        }
    }();
    QCOMPARE(raised, !refuse);
    QCOMPARE(SimulatedInstrument::commands(m_sim), sent);
    QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("USER"));
}

// A raise answered with anything but the instrument's confirmation or a
// clear refusal grants nothing; as the level is then unknown (the instrument
// may have carried the raise out and only its answer was lost), the guard
// takes it back, and hands back the report only when that return is not
// confirmed either.
void tst_AccessLevelGuard::unconfirmedRaise_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("carriedOut");    // the instrument carries the commands out, their replies are garbled
    QTest::addColumn<bool>("returnGarbled"); // else the instrument's own answer to the return
    QTest::addColumn<bool>("lost");          // carried out, and nothing came back (the driver's communication failure)

    for (const bool service : {false, true}) {
        const QString channel = service ? QStringLiteral("service frame, ") : QStringLiteral("plain, ");
        QTest::newRow(qPrintable(channel + "garbled raise")) << service << false << false << false;
        QTest::newRow(qPrintable(channel + "garbled raise and return")) << service << false << true << false;
        QTest::newRow(qPrintable(channel + "raise carried out, answer garbled")) << service << true << false << false;
        QTest::newRow(qPrintable(channel + "raise and return carried out, answers garbled"))
            << service << true << true << false;
        // No refusal in words: the raise may have been carried out.
        QTest::newRow(qPrintable(channel + "raise carried out, answer lost")) << service << true << false << true;
        QTest::newRow(qPrintable(channel + "raise and return carried out, answers lost"))
            << service << true << true << true;
    }
}

void tst_AccessLevelGuard::unconfirmedRaise()
{
    QFETCH(bool, service);
    QFETCH(bool, carriedOut);
    QFETCH(bool, returnGarbled);
    QFETCH(bool, lost);

    const char* pattern = returnGarbled ? "^Access Set Level (Factory|User)$" : "^Access Set Level Factory$";
    if (lost)
        m_sim.LoseReplies(pattern);
    else if (carriedOut)
        m_sim.GarbleReplies(pattern);
    else
        m_sim.AnswerCommands(pattern, "\x7f?\x01 zz");
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    QString report;
    {
        AccessLevelGuard guard(AccessLevelGuard::Level::Factory,
                               service ? AccessLevelGuard::Channel::ServiceFrame : AccessLevelGuard::Channel::Plain);
        QVERIFY(!guard.raised());
        QVERIFY(!guard.refused());
        QVERIFY(guard.unconfirmed());
        report = guard.takeLevelReport();
    }
    Prompt::setAnswerer(nullptr);
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.GarbleReplies(nullptr);
    m_sim.LoseReplies(nullptr);
    const QString prefix = service ? QStringLiteral("|") : QString();
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{prefix + "Access Set Level Factory", prefix + "Access Set Level User",
                          prefix + "Access Set Level User"}));
    // Carried out or not, the return brought the instrument back; what it
    // did not confirm is handed back, and nothing is shown.
    QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("USER"));
    QCOMPARE(report, returnGarbled ? AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory) : QString());
    QCOMPARE(answerer.prompts(), QStringList());
}

void tst_AccessLevelGuard::refusedReturnIsReported_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("developer");
    QTest::addColumn<QString>("reply"); // empty: refused; else answered instead of the instrument
    QTest::addColumn<bool>("carriedOut"); // the return is carried out, its reply garbled
    QTest::addColumn<bool>("unplugged"); // the instrument is gone before the return
    QTest::newRow("plain, refused") << false << false << QString() << false << false;
    QTest::newRow("plain, garbled reply") << false << false << QStringLiteral("\x7f?\x01 zz") << false << false;
    QTest::newRow("plain, another word") << false << false << QStringLiteral("FAILED") << false << false;
    QTest::newRow("plain, carried out, reply garbled") << false << false << QString() << true << false;
    QTest::newRow("service frame, refused") << true << false << QString() << false << false;
    QTest::newRow("service frame, garbled reply") << true << false << QStringLiteral("\x7f?\x01 zz") << false << false;
    QTest::newRow("service frame, carried out, reply garbled") << true << false << QString() << true << false;
    QTest::newRow("developer level, refused") << true << true << QString() << false << false;
    QTest::newRow("developer level, carried out, reply garbled") << true << true << QString() << true << false;
    // A new connection starts at the user level: nothing to tell.
    QTest::newRow("instrument unplugged") << false << false << QString() << false << true;
}

// A procedure must not report success while the instrument may still be
// above the user level: only its confirmation says it came down. The report
// goes to the caller, taken or not; the guard shows nothing of its own.
void tst_AccessLevelGuard::refusedReturnIsReported()
{
    QFETCH(bool, service);
    QFETCH(bool, developer);
    QFETCH(QString, reply);
    QFETCH(bool, carriedOut);
    QFETCH(bool, unplugged);
    const AccessLevelGuard::Level level = developer ? AccessLevelGuard::Level::Developer
                                                    : AccessLevelGuard::Level::Factory;
    const QString told = unplugged ? QString() : AccessLevelGuard::levelText(level);
    const QString raisedTo = developer ? QStringLiteral("DEVELOPER") : QStringLiteral("FACTORY");
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    for (const bool taken : {true, false}) {
        {
            AccessLevelGuard guard(level,
                                   service ? AccessLevelGuard::Channel::ServiceFrame
                                           : AccessLevelGuard::Channel::Plain);
            QVERIFY(guard.raised());
            if (carriedOut)
                m_sim.GarbleReplies("^Access Set Level User$");
            else
                SimulatedInstrument::answer(m_sim, "Access Set Level User", reply);
            if (unplugged)
                m_sim.SetAttached(0);
            QVERIFY(!guard.lower());
            if (!unplugged)
                QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), carriedOut ? QStringLiteral("USER") : raisedTo);
            QVERIFY(!guard.lower()); // once only: nothing more is sent, the answer stays
            if (taken)
                QCOMPARE(guard.takeLevelReport(), told);
        }
        // The return and its confirmation; an instrument gone after the
        // first is not asked again.
        const QString sent = service ? QStringLiteral("|Access Set Level User") : QStringLiteral("Access Set Level User");
        QCOMPARE(SimulatedInstrument::commands(m_sim).count(sent), unplugged ? 1 : 2);
        QCOMPARE(answerer.prompts(), QStringList());
        m_sim.FailCommands(nullptr, 0);
        m_sim.AnswerCommands(nullptr, nullptr);
        m_sim.GarbleReplies(nullptr);
        init();
    }
    Prompt::setAnswerer(nullptr);
}

// A channel that slips: a refusal that is not the instrument's last word on
// the raise (stale, or a wrong code for a raise carried out), and a return
// answered with the raise's own confirmation while the instrument ignored it.
// Each leaves the instrument at the user level, or says it may not be.
void tst_AccessLevelGuard::slippingChannel_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind");       // the simulator's reply fault
    QTest::addColumn<int>("occurrence"); // 0: every matching command
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("refused");    // the guard's refused(); -1: whatever came before

    for (const bool service : {false, true}) {
        const QString channel = service ? QStringLiteral("service frame, ") : QStringLiteral("plain, ");
        QTest::newRow(qPrintable(channel + "raise carried out, refusal answered"))
            << service << QByteArray("^Access Set Level Factory$") << 7 << 0 << true << QByteArray("5") << 1;
        QTest::newRow(qPrintable(channel + "raise carried out, wrong error code"))
            << service << QByteArray("^Access Set Level Factory$") << 7 << 0 << true << QByteArray("10") << 1;
        QTest::newRow(qPrintable(channel + "raise carried out, stale answer"))
            << service << QByteArray("^Access Set Level Factory$") << 2 << 0 << true << QByteArray() << -1;
        QTest::newRow(qPrintable(channel + "return ignored, the raise's answer again"))
            << service << QByteArray("^Access Set Level User$") << 2 << 1 << false << QByteArray() << 0;
    }
}

void tst_AccessLevelGuard::slippingChannel()
{
    QFETCH(bool, service);
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(bool, carriedOut);
    QFETCH(QByteArray, reply);
    QFETCH(int, refused);
    QVERIFY(m_sim.FaultReply(pattern.constData(), kind, occurrence, carriedOut ? 1 : 0,
                             reply.isEmpty() ? nullptr : reply.constData()));
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    QString report;
    bool lowered = false;
    {
        AccessLevelGuard guard(AccessLevelGuard::Level::Factory,
                               service ? AccessLevelGuard::Channel::ServiceFrame : AccessLevelGuard::Channel::Plain);
        if (refused >= 0)
            QCOMPARE(guard.refused(), refused == 1);
        lowered = guard.lower();
        report = guard.takeLevelReport();
    }
    Prompt::setAnswerer(nullptr);
    QVERIFY(m_sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(m_sim);
    // Back at the user level and told so, or told that it may not be.
    const bool atUser = QString::fromLatin1(m_sim.AccessLevel()) == QLatin1String("USER");
    QVERIFY2(atUser || !report.isEmpty(), "left at the factory level untold");
    QCOMPARE(lowered, atUser);
    QVERIFY(atUser);
    QCOMPARE(report, QString());
    QCOMPARE(answerer.prompts(), QStringList());
}

QTEST_MAIN(tst_AccessLevelGuard)
#include "tst_AccessLevelGuard.moc"
