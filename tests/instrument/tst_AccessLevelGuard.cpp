#include "AccessLevelGuard.h"
#include "InstrumentSource.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "Utilities.h"

#include <QStandardPaths>
#include <QtTest>

// The access-level guard against the simulated instrument: the user level
// comes back the way the raise went, once, on every way out.
class tst_AccessLevelGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void levelComesBack_data();
    void levelComesBack();
    void refusedReturnIsReported_data();
    void refusedReturnIsReported();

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
    if (spectro.Disconnect)
        spectro.Disconnect();
}

void tst_AccessLevelGuard::levelComesBack_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("leaveEarly");
    QTest::addColumn<bool>("lowerTwice");
    QTest::addColumn<bool>("lowerPlain"); // setLowerChannel(Plain)
    QTest::addColumn<QStringList>("sent");

    const QStringList plain{"Access Set Level Factory", "Param Get DateFormat", "Access Set Level User"};
    const QStringList framed{"|Access Set Level Factory", "Param Get DateFormat", "|Access Set Level User"};
    QTest::newRow("plain") << false << false << false << false << false << plain;
    QTest::newRow("plain, early return") << false << false << true << false << false
                                         << QStringList{"Access Set Level Factory", "Access Set Level User"};
    QTest::newRow("plain, lowered by hand then left") << false << false << false << true << false << plain;
    QTest::newRow("service frame") << true << false << false << false << false << framed;
    QTest::newRow("service frame, early return") << true << false << true << false << false
                                                 << QStringList{"|Access Set Level Factory", "|Access Set Level User"};
    QTest::newRow("service frame, lowered as plain text")
        << true << false << false << false << true
        << QStringList{"|Access Set Level Factory", "Param Get DateFormat", "Access Set Level User"};
    QTest::newRow("plain, refused") << false << true << false << false << false
                                    << QStringList{"Access Set Level Factory"};
    QTest::newRow("service frame, refused") << true << true << false << false << false
                                            << QStringList{"|Access Set Level Factory"};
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
        if (lowerPlain)
            guard.setLowerChannel(AccessLevelGuard::Channel::Plain);
        if (!guard || leaveEarly)
            return;
        QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("FACTORY"));
        InstrumentSource::Execute(QStringLiteral("Param Get DateFormat"));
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

void tst_AccessLevelGuard::refusedReturnIsReported_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("reply"); // empty: refused; else answered instead of the instrument
    QTest::newRow("plain, refused") << false << QString();
    QTest::newRow("plain, garbled reply") << false << QStringLiteral("\x7f?\x01 zz");
    QTest::newRow("plain, another word") << false << QStringLiteral("FAILED");
    QTest::newRow("service frame, refused") << true << QString();
    QTest::newRow("service frame, garbled reply") << true << QStringLiteral("\x7f?\x01 zz");
}

// A procedure must not report success while the instrument may still be
// above the user level: only its confirmation says it came down.
void tst_AccessLevelGuard::refusedReturnIsReported()
{
    QFETCH(bool, service);
    QFETCH(QString, reply);
    AccessLevelGuard guard(AccessLevelGuard::Level::Factory,
                           service ? AccessLevelGuard::Channel::ServiceFrame : AccessLevelGuard::Channel::Plain);
    QVERIFY(guard.raised());
    SimulatedInstrument::answer(m_sim, "Access Set Level User", reply);
    QVERIFY(!guard.lower());
    QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("FACTORY"));
    QVERIFY(guard.lower()); // once only: nothing more is sent
    const QString sent = service ? QStringLiteral("|Access Set Level User") : QStringLiteral("Access Set Level User");
    QCOMPARE(SimulatedInstrument::commands(m_sim).count(sent), 1);
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
}

QTEST_MAIN(tst_AccessLevelGuard)
#include "tst_AccessLevelGuard.moc"
