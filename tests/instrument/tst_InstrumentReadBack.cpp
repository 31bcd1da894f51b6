#include "CommandChannel.h"
#include "InstrumentReadBack.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

// The read-back of a copied library against the simulated instrument: it
// reads what it selected, or confirms nothing; a difference counts only when
// two reads agree on it.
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
    void aDifferenceCountsOnlyWhenTwoReadsAgree_data();
    void aDifferenceCountsOnlyWhenTwoReadsAgree();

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

// One reply of the read-back answered otherwise (a value of its slot of
// another moment, stale or cut short), not carried out: the read-back is read
// again, and a difference counts only when two reads agree on it; reads that
// never agree confirm nothing. "Copy" is a read-only library of two colours,
// "Job" a writable template of two patches, "Default" the profile of five
// tools.
void tst_InstrumentReadBack::aDifferenceCountsOnlyWhenTwoReadsAgree_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind");       // the simulator's reply fault: 2 stale, 3 cut short, 8 the answer
    QTest::addColumn<int>("occurrence"); // 0: every one
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("secondAnswer"); // the next occurrence answered so too (empty: true)
    QTest::addColumn<QString>("told");         // "confirmed", "differs" or "not confirmed"

    QTest::newRow("library mark, other mark at its first read") << "library" << "^LIBRARY GET READONLY$" << 8 << 1
                                                                << "0" << QString() << "confirmed";
    QTest::newRow("library mark, other mark at every read") << "library" << "^LIBRARY GET READONLY$" << 8 << 0
                                                            << "0" << QString() << "differs";
    QTest::newRow("library count, another at its first read") << "library" << "^STANDARD GET COUNT$" << 8 << 1
                                                              << "1" << QString() << "confirmed";
    QTest::newRow("library count, stale at its first read") << "library" << "^STANDARD GET COUNT$" << 2 << 1
                                                            << QString() << QString() << "confirmed";
    QTest::newRow("library count, another at every read") << "library" << "^STANDARD GET COUNT$" << 8 << 0 << "1"
                                                          << QString() << "differs";
    QTest::newRow("library count, three reads each another") << "library" << "^STANDARD GET COUNT$" << 8 << 1 << "1"
                                                             << "3" << "not confirmed";
    QTest::newRow("colour name, cut short at its first read") << "library" << "^STANDARD GET NAME 1$" << 3 << 1
                                                              << QString() << QString() << "confirmed";
    QTest::newRow("template mark, other mark at its first read") << "template" << "^JOBTEMPLATE GET READONLY$" << 8
                                                                 << 1 << "1" << QString() << "confirmed";
    QTest::newRow("template mark, other mark at every read") << "template" << "^JOBTEMPLATE GET READONLY$" << 8 << 0
                                                             << "1" << QString() << "differs";
    QTest::newRow("patch count, another at its first read") << "template" << "^JOBTEMPLATE GET NUMPATCHES$" << 8 << 1
                                                            << "1" << QString() << "confirmed";
    // "EMPTY": the instrument's word for a list without functions.
    QTest::newRow("tool's functions, none at its first read") << "profile" << "FUNCTIONLIST" << 8 << 1 << "EMPTY"
                                                              << QString() << "confirmed";
    QTest::newRow("tool's functions, none at every read") << "profile" << "FUNCTIONLIST" << 8 << 0 << "EMPTY"
                                                          << QString() << "differs";
    QTest::newRow("tool's functions, stale at its first read") << "profile" << "FUNCTIONLIST" << 2 << 1 << QString()
                                                               << QString() << "confirmed";
}

void tst_InstrumentReadBack::aDifferenceCountsOnlyWhenTwoReadsAgree()
{
    QFETCH(QString, item);
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QString, answer);
    QFETCH(QString, secondAnswer);
    QFETCH(QString, told);

    const QStringList colours{QStringLiteral("Red"), QStringLiteral("Blue")};
    const QStringList guids{QStringLiteral("6f1c2a4e-0d3b-4c5a-9e8f-1a2b3c4d5e6f"),
                            QStringLiteral("7a2d3b5f-1e4c-4d6b-8f9a-2b3c4d5e6f70")};
    QJsonObject library = SimulatedContent::library(QStringLiteral("Copy"), colours, guids);
    library.insert(QStringLiteral("readOnly"), true);
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"), QJsonArray{library}));
    const QJsonObject jobTemplate{{QStringLiteral("name"), QStringLiteral("Job")},
                                  {QStringLiteral("patches"),
                                   QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Paper")}},
                                              QJsonObject{{QStringLiteral("name"), QStringLiteral("Cyan")}}}}};
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"), QJsonArray{jobTemplate}));
    QVERIFY(SimulatedInstrument::connect());

    InstrumentSource source(nullptr);
    InstrumentReadBack::Sent sent;
    if (item == QLatin1String("library")) {
        sent.kind = InstrumentReadBack::Kind::ColorLibrary;
        sent.name = QStringLiteral("Copy");
        sent.readOnly = true;
        for (int i = 0; i < colours.size(); ++i)
            sent.standards.append({colours.at(i), guids.at(i)});
    } else if (item == QLatin1String("template")) {
        sent.kind = InstrumentReadBack::Kind::JobTemplate;
        sent.name = QStringLiteral("Job");
        sent.patchCount = 2;
    } else {
        source.ReadFeatures();
        QVERIFY(source.DidSelectUserProfileWithName(QStringLiteral("Default")));
        const std::optional<InstrumentReadBack::Menu> held = source.toolMenuOfSelectedUserProfile({});
        QVERIFY(held && !held->isEmpty());
        sent.kind = InstrumentReadBack::Kind::UserProfile;
        sent.name = QStringLiteral("Default");
        sent.tools = *held;
        // A category of the first tool's that holds functions: its list is
        // asked first for that tool.
        const QMap<QString, QStringList>& functions = held->first().functions;
        QVERIFY(!functions.isEmpty());
        pattern = QStringLiteral("^TOOL GET FUNCTIONLIST %1$").arg(functions.firstKey());
    }
    QVERIFY2(InstrumentReadBack::difference(source, sent).isEmpty(), "the item as it is");

    const QByteArray faulted = pattern.toUtf8();
    QVERIFY(m_sim.FaultReply(faulted.constData(), kind, occurrence, kind == 8 ? 0 : 1, answer.toUtf8().constData()));
    if (!secondAnswer.isEmpty())
        QVERIFY(m_sim.FaultReply(faulted.constData(), kind, occurrence + 1, 0, secondAnswer.toUtf8().constData()));
    const QString difference = InstrumentReadBack::difference(source, sent);
    const int applied = m_sim.ReplyFaultsApplied();
    SimulatedInstrument::clearFaults(m_sim);
    if (occurrence > 0)
        QCOMPARE(applied, secondAnswer.isEmpty() ? 1 : 2);
    else
        QVERIFY(applied > 0);
    if (told == QLatin1String("confirmed")) {
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    } else {
        QVERIFY(!difference.isEmpty());
        QVERIFY2(InstrumentReadBack::untold(sent, difference) == (told == QLatin1String("not confirmed")),
                 qPrintable(difference));
    }
}

QTEST_GUILESS_MAIN(tst_InstrumentReadBack)
#include "tst_InstrumentReadBack.moc"
