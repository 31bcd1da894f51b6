/*
 * Runs InstrumentSource against a simulated instrument and checks what a call returns or fills in
 * and, in many tests, which commands reached the instrument and in what order. One simulator is
 * loaded for the whole run; before each test it is reset, connected and its command log emptied,
 * so a log comparison covers that test's own traffic. A test first sets canned answers, faults or
 * stored content, then calls the source, then compares. Tests that replace stored content connect
 * again and, where they compare the log, clear it again. ConfigSource plays the other data source
 * when a job template is checked.
 */
#include "FakeDataSource.h"
#include "ColorLibrary.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "JobTemplateConfig.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

// The reading side of the instrument source: reflectance readings, read-only
// flags, the check of a job template before it is copied, and the operations
// the instrument does not offer.
class tst_InstrumentSourceOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void isADataSourceNamedInstrument();
    void operationsWithAFixedAnswerSendNothing();
    void readingsFromReplies_data();
    void readingsFromReplies();
    void readingsAreAppended();
    void readingsFromTheSimulator();
    void unansweredReadingLeavesTheValues();
    void readOnlyFlags_data();
    void readOnlyFlags();
    void readOnlyFlagOfTheNamedItem();
    void markingAJobTemplateReadOnly();
    void flagsBelongToTheNamedItemNotTheSelectedOne();
    void jobTemplateCheck_data();
    void jobTemplateCheck();

private:
    // Shared by the whole run: initTestCase loads it and init resets it, so answers and faults set
    // in one test do not reach the next.
    OmbrelSimControl m_sim;
};

namespace {

// A data source that gives one job-template configuration, or none.
class ConfigSource : public FakeDataSource
{
public:
    // Both conditions default to M0, so ConfigSource(true) offers a readable configuration without
    // M3.
    explicit ConfigSource(bool hasConfig, Ombrel::EFilter color = Ombrel::FilterM0,
                          Ombrel::EFilter density = Ombrel::FilterM0)
        : FakeDataSource(QStringLiteral("Database"))
        , m_hasConfig(hasConfig)
    {
        m_config.SetColorMeasCond(color);
        m_config.SetDensMeasCond(density);
    }

    // The name is noted before the answer is decided, so a test can see that the source was asked
    // even when there is no configuration. In that case config keeps what the caller had in it.
    bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString& name) override
    {
        askedFor = name;
        if (m_hasConfig)
            config = m_config;
        return m_hasConfig;
    }

    QString askedFor;

private:
    bool m_hasConfig;
    Ombrel::JobTemplateConfig m_config;
};

// Anchors a command at both ends: "SCAN GET REFLS" becomes "^SCAN GET REFLS$" and matches that
// whole command, not a longer one that contains it. The text goes into the pattern unescaped, so
// pass plain command words.
QByteArray exactly(const char* command)
{
    return QByteArray("^") + command + '$';
}

} // namespace

void tst_InstrumentSourceOperations::initTestCase()
{
    // Sends the QStandardPaths locations to test directories, so a run does not read or write the
    // user's own settings. It has to be on before anything looks up a path.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    // A failure here makes Qt Test skip the test functions, so they can rely on a loaded
    // simulator.
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentSourceOperations::init()
{
    // The order matters: the reset drops what the last test left, the connection is made to the
    // fresh instrument, and the log is cleared last so that commands sent while connecting do not
    // count in a test's comparison.
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_InstrumentSourceOperations::cleanupTestCase()
{
    // Runs once, after the last test; the library stays loaded between tests.
    spectro.FreeDLL();
}

void tst_InstrumentSourceOperations::isADataSourceNamedInstrument()
{
    InstrumentSource source(nullptr);
    DataSourceInterface* asInterface = &source;
    QCOMPARE(asInterface->SourceName(), QStringLiteral("Instrument"));
    // The run-time cast must find the interface and give the same pointer as the plain conversion
    // above. It works from the class's meta-object, so it would return null if the interface were
    // not declared there.
    QCOMPARE(qobject_cast<DataSourceInterface*>(&source), asInterface);
    QVERIFY(qobject_cast<CopyToolValidator*>(&source));
    QVERIFY(source.parent() == nullptr);
    // Creating the source and asking its name is free of instrument traffic.
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList());
}

void tst_InstrumentSourceOperations::operationsWithAFixedAnswerSendNothing()
{
    // The arguments start with known content (0.5, "Name", "untouched") or empty, so a call that
    // wrote to one of them would show in the comparisons at the end.
    InstrumentSource source(nullptr);
    ConfigSource other(true);
    QString name = QStringLiteral("Name");
    QString message = QStringLiteral("untouched");
    QMap<int, Tool> tools;
    QMap<QString, QVariant> values;
    QVector<double> readings{0.5};
    Ombrel::JobTemplate jobTemplate;
    Ombrel::JobTemplateConfig config;
    const QList<QString> names{QStringLiteral("Old"), QStringLiteral("New")};

    // The one check here that answers yes: a colour library is accepted without a message. The
    // calls below answer no.
    QVERIFY(source.isColorLibraryValid(name, &other, message));
    QCOMPARE(message, QStringLiteral("untouched"));
    QVERIFY(!source.DidGetTools(name, tools, values));
    QVERIFY(tools.isEmpty() && values.isEmpty());
    QVERIFY(!source.DidSetTools(tools));
    QVERIFY(!source.DidSetJobTemplate(jobTemplate, name));
    QVERIFY(!source.DidGetJobTemplateConfig(config, name));
    QVERIFY(!source.DidSetJobTemplateConfig(config, name));
    QVERIFY(!source.renameColorLibrary(names));
    QVERIFY(!source.renameJobTemplate(names));
    QVERIFY(!source.markColorLibraryReadOnly(name));
    QVERIFY(!source.DidGetKolvaneColorLibraryDesignationReset(name));
    QVERIFY(!source.DidSetKolvaneColorLibraryDesignationReset(name));
    QVERIFY(!source.DidSetScanData(readings));
    QVERIFY(!source.DidSetSpotData(readings));
    QVERIFY(!source.storeJobTemplate(name));
    QCOMPARE(readings, QVector<double>{0.5});
    QCOMPARE(name, QStringLiteral("Name"));
    // Compared after the last call, so one command from any of the calls above fails the test.
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList());
}

namespace {

// `count` percent values from `first` up in steps of 1, between escaped blanks.
QString percents(int count, double first)
{
    // The double backslash puts the escape into the text as six plain characters, as it stands in
    // a reply. percents(3, 10) gives 10, 11 and 12 with that escape between them and none at the
    // ends.
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString::number(first + i);
    return values.join(QStringLiteral("\\u0020"));
}

// The counterpart of percents() with the same arguments: percents(31, 10) runs from 10 to 40,
// fractions(31, 10) from 0.10 to 0.40.
QVector<double> fractions(int count, double first)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values << (first + i) / 100.0;
    return values;
}

} // namespace

void tst_InstrumentSourceOperations::readingsFromReplies_data()
{
    QTest::addColumn<bool>("spot");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QVector<double>>("values"); // fractions; empty: the reading fails
    const QString sep = QStringLiteral("\\u0020");
    // 31 values make one spectrum, so the rows below use 31 or 62 values for whole spectra and 30
    // plus one odd piece for spoiled ones.
    const QString spectrum = percents(31, 10);

    QTest::newRow("scan, one patch") << false << spectrum << fractions(31, 10);
    QTest::newRow("scan, two patches") << false << percents(62, 10) << fractions(62, 10);
    // The 31st value is 30.5 percent, expected as 0.305, so the decimals must survive the
    // division.
    QTest::newRow("scan, decimals") << false << percents(30, 10) + sep + "30.5"
                                    << (fractions(30, 10) << 0.305);
    // 30 values are no whole number of spectra, so none of them is handed over.
    QTest::newRow("scan, a value short") << false << percents(30, 10) << QVector<double>();
    // 15 values, an empty piece and 15 values make 31 pieces. The count is right, so the reading
    // must fail on the empty piece itself; skipping it or reading it as 0 would not do.
    QTest::newRow("scan, an empty piece") << false << percents(15, 10) + sep + sep + percents(15, 30)
                                          << QVector<double>();
    QTest::newRow("scan, a piece that is no number") << false << percents(30, 10) + sep + "abc" << QVector<double>();
    // The name and 30 values also make 31 pieces: a scan reply has no condition names, and one
    // must not pass as a value.
    QTest::newRow("scan, a condition name") << false << "M1" + sep + percents(30, 10) << QVector<double>();
    QTest::newRow("scan, a blank in a piece") << false << percents(30, 10) + sep + " 40" << QVector<double>();
    QTest::newRow("scan, small letters are no separator") << false << "10\\U002020" << QVector<double>();
    // QString's number conversion accepts "nan" and reports success, so a successful conversion
    // alone does not make a piece a reflectance.
    QTest::newRow("scan, a value not finite") << false << percents(30, 10) + sep + "nan" << QVector<double>();
    QTest::newRow("spot, one condition") << true << "M1" + sep + spectrum << fractions(31, 10);
    // The names are dropped and the values joined in reply order: 0.10 to 0.40 for M0, then 0.50
    // to 0.80 for M2, 62 in all.
    QTest::newRow("spot, two conditions") << true << "M0" + sep + spectrum + sep + "M2" + sep + percents(31, 50)
                                          << (fractions(31, 10) + fractions(31, 50));
    // The complete spectrum after M1 does not save the reply, since M0 has no values of its own.
    QTest::newRow("spot, a condition without values") << true << "M0" + sep + "M1" + sep + spectrum
                                                      << QVector<double>();
    // The same text passes as a scan in the first row; a spot reply has to name its condition
    // first.
    QTest::newRow("spot, no condition") << true << spectrum << QVector<double>();
    QTest::newRow("spot, no such condition") << true << "M7" + sep + spectrum << QVector<double>();
    QTest::newRow("spot, condition names only") << true << "M0" + sep + "M1" << QVector<double>();
    // "1M" is the 31st piece after M0, so the count fits. It is neither a number nor a condition
    // name, and the reading fails.
    QTest::newRow("spot, M within a value") << true << "M0" + sep + percents(30, 10) + sep + "1M"
                                            << QVector<double>();
}

// A reading counts only when the whole reply reads as the reflectance list:
// a piece that is no value is never read as 0.
void tst_InstrumentSourceOperations::readingsFromReplies()
{
    QFETCH(bool, spot);
    QFETCH(QString, reply);
    QFETCH(QVector<double>, values);
    const char* command = spot ? "MEAS GET REFLS" : "SCAN GET REFLS";
    // The temporary byte arrays live until the end of this statement, so the pointers are good for
    // the call; do not store them in variables first.
    m_sim.AnswerCommands(exactly(command).constData(), reply.toUtf8().constData());

    InstrumentSource source(nullptr);
    QVector<double> read;
    // An empty list in the row stands for a failed reading, so one column gives both the expected
    // result and the expected values.
    QCOMPARE(spot ? source.DidGetSpotData(read) : source.DidGetScanData(read), !values.isEmpty());
    // QCOMPARE leaves the function on a mismatch, which keeps at(i) below within range.
    QCOMPARE(read.size(), values.size());
    // Compared with a tolerance, because a percentage turned into a fraction may differ in its
    // last bits from the division in fractions().
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(qAbs(read.at(i) - values.at(i)) < 1e-12, qPrintable(QString::number(i)));
    // One command even for a reply that is refused: a reflectance list that does not read is not
    // asked for again.
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{QString::fromLatin1(command)});
}

void tst_InstrumentSourceOperations::readingsAreAppended()
{
    InstrumentSource source(nullptr);
    // The value already there must stay in front of the new ones.
    QVector<double> read{0.25};
    m_sim.AnswerCommands(exactly("SCAN GET REFLS").constData(), percents(31, 50).toUtf8().constData());
    QVERIFY(source.DidGetScanData(read));
    QCOMPARE(read, QVector<double>{0.25} + fractions(31, 50));

    // A reply that does not read adds nothing, and the reading fails.
    m_sim.AnswerCommands(exactly("MEAS GET REFLS").constData(), "M2\\u0020M3");
    QVERIFY(!source.DidGetSpotData(read));
    QCOMPARE(read, QVector<double>{0.25} + fractions(31, 50));
    // The pattern has no anchors and fits both the scan and the spot command. A measurement is
    // triggered as well, because a spot reading without one fails anyway and would prove nothing
    // about the garbled reply.
    m_sim.GarbleReplies("GET REFLS");
    m_sim.TriggerMeasurement();
    QVERIFY(!source.DidGetSpotData(read));
    QVERIFY(!source.DidGetScanData(read));
    // The first value and the 31 of the one good scan; the three failed readings added none.
    QCOMPARE(read.size(), 32);
}

void tst_InstrumentSourceOperations::readingsFromTheSimulator()
{
    InstrumentSource source(nullptr);
    QVector<double> scan;
    QVERIFY(source.DidGetScanData(scan));
    QCOMPARE(scan.size(), 4 * 31); // paper and three inks
    // The strict bounds also catch values left in percent: 50 would fail where 0.5 passes.
    for (double value : scan)
        QVERIFY(value > 0.0 && value < 1.0);

    QVector<double> spot;
    QVERIFY(!source.DidGetSpotData(spot)); // nothing measured yet
    m_sim.TriggerMeasurement();
    QVERIFY(source.DidGetSpotData(spot));
    QCOMPARE(spot.size(), 4 * 31); // M0 to M3
    for (double value : spot)
        QVERIFY(value > 0.0 && value < 1.0);
}

void tst_InstrumentSourceOperations::unansweredReadingLeavesTheValues()
{
    // Fits both "SCAN GET REFLS" and "MEAS GET REFLS", so neither reading gets a reply.
    m_sim.FailCommands("GET REFLS", 0);
    InstrumentSource source(nullptr);
    QVector<double> read;
    QVERIFY(!source.DidGetScanData(read));
    QVERIFY(!source.DidGetSpotData(read));
    QVERIFY(read.isEmpty());
    // The second round starts from a filled list: a failed reading must neither clear it nor add
    // to it.
    read << 0.3;
    QVERIFY(!source.DidGetScanData(read));
    QCOMPARE(read, QVector<double>{0.3});
}

void tst_InstrumentSourceOperations::readOnlyFlags_data()
{
    QTest::addColumn<QString>("reply"); // empty: the command fails
    QTest::addColumn<bool>("readOnly");
    // Any answer but an empty one and "0" is read-only; a mark that was not
    // answered, or did not read, is not known and counts as read-only.
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    // The answer is compared as text, not as a number: "00" would be 0 as a number, yet it counts
    // as read-only.
    QTest::newRow("00") << "00" << true;
    QTest::newRow("a word") << "SUCCESS" << true;
    QTest::newRow("garbage") << "\x7f?\x01 zz" << true;
    QTest::newRow("no reply") << QString() << true;
}

void tst_InstrumentSourceOperations::readOnlyFlags()
{
    QFETCH(QString, reply);
    QFETCH(bool, readOnly);
    // One pattern covers both commands, so the library and the job template are held to the same
    // rule.
    SimulatedInstrument::answer(m_sim, "^(LIBRARY|JOBTEMPLATE) GET READONLY$", reply);
    InstrumentSource source(nullptr);
    QCOMPARE(source.getColorLibraryReadOnly(QString()), readOnly);
    QCOMPARE(source.getJobTemplateReadOnly(QString()), readOnly);
    // No name: the instrument's current item, nothing selected first.
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{"LIBRARY GET READONLY", "JOBTEMPLATE GET READONLY"}));
}

void tst_InstrumentSourceOperations::readOnlyFlagOfTheNamedItem()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {QJsonObject{{"name", "Spot Colours 2"}, {"readOnly", true}}}));
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"),
                                      {QJsonObject{{"name", "Press A"}, {"readOnly", true}}}));
    // Connects again after the stored lists were replaced, then clears the log so that it starts
    // with the first SELECT.
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
    InstrumentSource source(nullptr);
    // Blanks in a name go out escaped. "Spot Colours 2" ends in the escape followed directly by
    // the digit, which looks like one longer number in the expected line.
    QVERIFY(source.getColorLibraryReadOnly(QStringLiteral("Spot Colours 2")));
    QVERIFY(source.getJobTemplateReadOnly(QStringLiteral("Press A")));
    // Asked about once the instrument names the item as its selection.
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{"LIBRARY SELECT Spot\\u0020Colours\\u00202", "LIBRARY GET NAME", "LIBRARY GET READONLY",
                          "JOBTEMPLATE SELECT Press\\u0020A", "JOBTEMPLATE GET NAME", "JOBTEMPLATE GET READONLY"}));

    // An item the instrument does not select (the selection answered and
    // not carried out) is not asked about: the answer would be another
    // item's. Its mark is not known, and counts as read-only.
    m_sim.ClearCommandLog();
    // The canned answer takes the place of carrying out the command, so SELECT reports success
    // while the selection stays as it was. GET NAME then gives another name, and no GET READONLY
    // follows.
    m_sim.AnswerCommands("SELECT", "SUCCESS");
    QVERIFY(source.getColorLibraryReadOnly(QStringLiteral("Gone")));
    QVERIFY(source.getJobTemplateReadOnly(QStringLiteral("Gone")));
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{"LIBRARY SELECT Gone", "LIBRARY GET NAME", "JOBTEMPLATE SELECT Gone", "JOBTEMPLATE GET NAME"}));
}

void tst_InstrumentSourceOperations::markingAJobTemplateReadOnly()
{
    // No readOnly entry here, so the read-only answer that ends the marking has to come from the
    // SET command.
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"), {QJsonObject{{"name", "Press A"}}}));
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
    InstrumentSource source(nullptr);
    QVERIFY(source.markJobTemplateReadOnly(QStringLiteral("Press A")));
    // Marked once the template, confirmed as selected, reads back read-only.
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{"JOBTEMPLATE SELECT Press\\u0020A", "JOBTEMPLATE GET NAME", "JOBTEMPLATE SET READONLY 1",
                          "JOBTEMPLATE GET READONLY"}));

    m_sim.ClearCommandLog();
    // A selection without an answer ends the marking at once. The log shows a single SELECT: it is
    // not repeated, and no SET READONLY goes to whatever item is selected.
    m_sim.FailCommands("^JOBTEMPLATE SELECT", 0);
    QVERIFY(!source.markJobTemplateReadOnly(QStringLiteral("Gone")));
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{"JOBTEMPLATE SELECT Gone"});
}

void tst_InstrumentSourceOperations::flagsBelongToTheNamedItemNotTheSelectedOne()
{
    // Two job templates, the second read-only; the library "Process Colours"
    // of the default instrument is read-only.
    QJsonObject state = QJsonDocument::fromJson(m_sim.StateJson()).object();
    const QJsonArray templates{QJsonObject{{"name", "Coated Proof"}, {"readOnly", false}},
                               QJsonObject{{"name", "Press A"}, {"readOnly", true}}};
    // Replaces the whole jobTemplates entry and keeps the rest of the state, including the
    // libraries used below.
    state.insert(QStringLiteral("jobTemplates"), QJsonObject{{"list", templates}});
    QVERIFY(m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
    QVERIFY(SimulatedInstrument::connect());

    InstrumentSource source(nullptr);
    // Selects the read-only template behind the source's back. A source that asked about the
    // current selection would then call "Coated Proof" read-only.
    QVERIFY(ReplyReader::ask(QStringLiteral("JOBTEMPLATE SELECT"), QStringLiteral("Press A")).answered());
    QVERIFY(!source.getJobTemplateReadOnly(QStringLiteral("Coated Proof")));
    QVERIFY(source.getJobTemplateReadOnly(QStringLiteral("Press A")));
    QVERIFY(source.getColorLibraryReadOnly(QStringLiteral("Process Colours")));
    // A library the instrument cannot select: its mark is not known, and counts as read-only.
    QVERIFY(source.getColorLibraryReadOnly(QStringLiteral("No Such Library")));

    // Marking reaches the named template, whichever was selected.
    QVERIFY(source.markJobTemplateReadOnly(QStringLiteral("Coated Proof")));
    QVERIFY(source.getJobTemplateReadOnly(QStringLiteral("Coated Proof")));
    // A name that cannot be selected counts as read-only when asked about, but marking it is
    // reported as failed.
    QVERIFY(!source.markJobTemplateReadOnly(QStringLiteral("No Such Template")));
}

void tst_InstrumentSourceOperations::jobTemplateCheck_data()
{
    // The conditions are plain ints here and are turned into Ombrel::EFilter in the test; 3 is the
    // M3 of the row names.
    QTest::addColumn<bool>("hasConfig");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("density");
    QTest::addColumn<QString>("version"); // empty: the command fails
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message"); // the start of it

    const QString film = QStringLiteral("Ombrel KZ Firmware 4.2.7105");
    const QString colorimetric = QStringLiteral("Job Template Configuration is set up with a Colorimetric");
    const QString densitometric = QStringLiteral("Job Template Configuration is set up with a Densitometric");
    // Without a configuration there is nothing to object to: the template passes although the row
    // says 3 and 3 on film.
    QTest::newRow("configuration not readable") << false << 3 << 3 << film << true << QString();
    QTest::newRow("no M3") << true << 2 << 1 << film << true << QString();
    QTest::newRow("M3 on a print edition") << true << 3 << 3 << "Ombrel Ravin Firmware 4.2.7105" << true
                                           << QString();
    QTest::newRow("colorimetric M3 on film") << true << 3 << 1 << film << false << colorimetric;
    // With both conditions at M3 one message is given, the colorimetric one.
    QTest::newRow("both M3: colorimetric first") << true << 3 << 3 << film << false << colorimetric;
    // The film marker is found whatever its case: "kz" counts like "KZ".
    QTest::newRow("densitometric M3, marker in small letters")
        << true << 0 << 3 << "Ombrel kz Firmware 4.2.7105" << false << densitometric;
    const QString unread = QStringLiteral("The instrument did not report its version");
    // Neither condition is M3, yet the check fails: once a configuration was read, the version
    // must be known.
    QTest::newRow("version unanswered") << true << 0 << 0 << QString() << false << unread;
    // A version that does not read never lets an M3 template pass.
    QTest::newRow("version garbled") << true << 3 << 3 << "\x7f#?" << false << unread;
    // Readable text without a dotted number. Unlike the garbled row it is not asked for again as
    // unreadable, but it still gives no version.
    QTest::newRow("no dotted version") << true << 3 << 3 << "X1 what 42" << false << unread;
}

void tst_InstrumentSourceOperations::jobTemplateCheck()
{
    QFETCH(bool, hasConfig);
    QFETCH(int, color);
    QFETCH(int, density);
    QFETCH(QString, version);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    SimulatedInstrument::answer(m_sim, "^VERSION GET$", version);

    InstrumentSource source(nullptr);
    ConfigSource other(hasConfig, Ombrel::EFilter(color), Ombrel::EFilter(density));
    QString error = QStringLiteral("untouched");
    QCOMPARE(source.isJobTemplateValid(QStringLiteral("Press A"), &other, error), valid);
    // The configuration is looked up under the name that was passed in, also when the other source
    // has none.
    QCOMPARE(other.askedFor, QStringLiteral("Press A"));
    if (valid)
        QCOMPARE(error, QStringLiteral("untouched"));
    else
        QVERIFY2(error.startsWith(message), qPrintable(error));
    // The version is what two answers agree on; a reply that does not come
    // or does not read is asked for three times.
    const int asks = !hasConfig ? 0 : version.isEmpty() || !ReplyReader::isReadableText(version) ? ReplyReader::ReadAsks : 2;
    QCOMPARE(SimulatedInstrument::commands(m_sim), QVector<QString>(asks, QStringLiteral("VERSION GET")).toList());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_InstrumentSourceOperations)
#include "tst_InstrumentSourceOperations.moc"
