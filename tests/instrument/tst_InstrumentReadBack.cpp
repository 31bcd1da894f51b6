#include "CommandChannel.h"
#include "InstrumentReadBack.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QtTest>

// The read-back of a copied library against the simulated instrument: it
// reads what it selected, or confirms nothing.
class tst_InstrumentReadBack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void unconfirmedSelectConfirmsNothing_data();
    void unconfirmedSelectConfirmsNothing();
    void aProfileHoldingAToolNotSentIsNotConfirmed();

private:
    OmbrelSimControl m_sim;
};

void tst_InstrumentReadBack::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentReadBack::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
}

void tst_InstrumentReadBack::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_InstrumentReadBack::unconfirmedSelectConfirmsNothing_data()
{
    QTest::addColumn<QString>("fault"); // "garbled" (carried out), or a reply the select is answered with (not carried out)
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed select") << QString() << true;
    // Carried out: the instrument then names "Copy" as its selection, which is
    // the confirmation, whatever the select's own reply was.
    QTest::newRow("select carried out, reply garbled") << "garbled" << true;
    QTest::newRow("select answered OK, not carried out") << "OK" << false;
    QTest::newRow("select answered with a number, not carried out") << "1" << false;
}

// "Brand" is selected and holds the same colours as the copy "Copy": a read
// of whatever is selected would confirm the copy while its select was not
// confirmed.
void tst_InstrumentReadBack::unconfirmedSelectConfirmsNothing()
{
    QFETCH(QString, fault);
    QFETCH(bool, confirmed);
    const QStringList colours{QStringLiteral("Red"), QStringLiteral("Blue")};
    const QStringList guids{QStringLiteral("6f1c2a4e-0d3b-4c5a-9e8f-1a2b3c4d5e6f"),
                            QStringLiteral("7a2d3b5f-1e4c-4d6b-8f9a-2b3c4d5e6f70")};
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      QJsonArray{SimulatedContent::library(QStringLiteral("Brand"), colours, guids),
                                                 SimulatedContent::library(QStringLiteral("Copy"), colours, guids)}));
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(ReplyReader::ask(QStringLiteral("LIBRARY SELECT"), QStringLiteral("Brand")).confirms());
    if (fault == QLatin1String("garbled"))
        m_sim.GarbleReplies("^LIBRARY SELECT Copy$");
    else if (!fault.isEmpty())
        m_sim.AnswerCommands("^LIBRARY SELECT Copy$", fault.toUtf8().constData());

    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::ColorLibrary;
    sent.name = QStringLiteral("Copy");
    for (int i = 0; i < colours.size(); ++i)
        sent.standards.append({colours.at(i), guids.at(i)});
    InstrumentSource source(nullptr);
    const QString difference = InstrumentReadBack::difference(source, sent);
    QVERIFY2(difference.isEmpty() == confirmed, qPrintable(difference));
}

// The instrument's "Default" holds five tools whose functions differ; a
// profile sent with four of them is not what the instrument holds, though
// each tool sent is there as sent.
void tst_InstrumentReadBack::aProfileHoldingAToolNotSentIsNotConfirmed()
{
    InstrumentSource source(nullptr);
    source.ReadFeatures();
    QVERIFY(source.DidSelectUserProfileWithName(QStringLiteral("Default")));
    const std::optional<InstrumentReadBack::Menu> held = source.toolMenuOfSelectedUserProfile({});
    QVERIFY(held);
    QCOMPARE(held->size(), 5);
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::UserProfile;
    sent.name = QStringLiteral("Default");
    sent.tools = *held;
    QVERIFY2(InstrumentReadBack::difference(source, sent).isEmpty(), "the profile as it is");
    sent.tools.remove(sent.tools.lastKey());
    const QString difference = InstrumentReadBack::difference(source, sent);
    QVERIFY2(difference.contains(QLatin1String("holds 5 tools")), qPrintable(difference));
}

QTEST_GUILESS_MAIN(tst_InstrumentReadBack)
#include "tst_InstrumentReadBack.moc"
