#include "AccessLevelGuard.h"
#include "DevicePageFixture.h"
#include "ReplyFaultRow.h"
#include "StartReadFaultRows.h"
#include "DialogLabelWatcher.h"
#include "QuestionLabelAnswerer.h"
#include "LampCharacterization.h"
#include "LampCompensation.h"
#include "LampCharacterizationFlow.h"
#include "LampRunRecorder.h"
#include "Prompt.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "Utilities.h"
#include "UvScanRatioRestore.h"
#include "VirtualDeviceClock.h"

#include <QJsonObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The lamp characterisation on the simulated instrument: its instrument steps
// one by one, its data steps, and whole runs through the page's flow.
class tst_LampCharacterization : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkCalibrate_data();
    void checkCalibrate();
    void cancelInWaitingSteps_data();
    void cancelInWaitingSteps();
    void cancelAroundTheStore_data();
    void cancelAroundTheStore();
    void storeOffersNoCancel();
    void completionState_data();
    void completionState();
    void unityTablesStopAtTheFirstRefusal();
    void dumpScanFetchesItsPackets_data();
    void dumpScanFetchesItsPackets();
    void seriesOnTheSimulator_data();
    void seriesOnTheSimulator();
    void filmEditionTables();

    void pageWiresTheProgressDialog();
    void dialogThroughARun();
    void flowExits_data();
    void startReadsWrongOnceDecideNothing_data();
    void startReadsWrongOnceDecideNothing();
    void flowExits();
    void filterSwitchUnread_data();
    void filterSwitchUnread();
    void unpluggedRunLeavesScanSettingsToTheNextConnection();
    void wholeRun_data();
    void wholeRun();
    void runExits_data();
    void runExits();
    void unreadPacketsEndTheRun_data();
    void unreadPacketsEndTheRun();
    void questionReadsItsStep_data();
    void questionReadsItsStep();
    void slippingChannel_data();
    void slippingChannel();
    void readOutNoMeasurementGivesFailsTheRun_data();
    void readOutNoMeasurementGivesFailsTheRun();
    void closingStepAfterTheRecordIsSaidAfterTheCompletion_data();
    void closingStepAfterTheRecordIsSaidAfterTheCompletion();

private:
    // The service key in force and the instrument at the factory level, as
    // the page's flow leaves it before the procedure.
    void raiseToFactory();
    // The operator turns the filter switch to M1 during the cool-down before
    // the M1 sequences.
    void turnFilterSwitchForM1(LampRunRecorder& run)
    {
        run.atLabel(QStringLiteral("Cool Down..."), 3,
                    [this] { SimulatedInstrument::answer(f.sim, "FILTERPOSITION", QStringLiteral("1")); });
    }
    // A whole run through the flow, the operator turning the switch for M1.
    bool runFlow()
    {
        QWidget page;
        LampCharacterization lamp;
        LampRunRecorder run(lamp, f.sim);
        turnFilterSwitchForM1(run);
        return LampCharacterizationFlow(&page, lamp).run();
    }
    void answer(const QStringList& lines)
    {
        m_answerer = std::make_unique<ScriptedPromptAnswerer>(lines);
        Prompt::setAnswerer(m_answerer.get());
    }
    QString recordedCompletion() const
    {
        return QString::number(SimulatedContent::state(f.sim).value("scanHead").toObject().value("lampCharacterization").toInt());
    }
    bool tablesStored() const { return SimulatedContent::state(f.sim).value("lamp").toObject().contains("tables"); }

    DevicePageFixture f;
    std::unique_ptr<VirtualDeviceClock> m_clock;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
};

Q_DECLARE_METATYPE(Ombrel::EFilter)

namespace {

const QString Degree(QChar(0x00B0));
// A reply in a fault table that stands for "carried out, reply garbled".
const QString Garbled = QStringLiteral("(carried out, reply garbled)");
// A reply in a fault table that stands for "carried out, reply lost".
const QString Lost = QStringLiteral("(carried out, reply lost)");

QStringList matching(const QStringList& lines, const QString& start)
{
    QStringList out;
    for (const QString& line : lines) {
        if (line.startsWith(start))
            out << line;
    }
    return out;
}

} // namespace

void tst_LampCharacterization::initTestCase()
{
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_LampCharacterization::init()
{
    f.start();
    m_clock = std::make_unique<VirtualDeviceClock>();
}

void tst_LampCharacterization::cleanup()
{
    Prompt::setAnswerer(nullptr);
    m_answerer.reset();
    m_clock.reset();
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.FailCommands(nullptr, 0);
    f.sim.GarbleReplies(nullptr);
}

void tst_LampCharacterization::raiseToFactory()
{
    Utilities::StartServiceSequence();
    QVERIFY(ReplyReader::ask(QStringLiteral("Access Set Level Factory"), ReplyReader::Channel::ServiceFrame).answered());
    f.sim.ClearCommandLog();
}

void tst_LampCharacterization::checkCalibrate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<int>("filterQueries");

    const QString temperature = "Instrument Temperature Verification | The current temperature of your instrument is "
                                "%1" + Degree + ". The temperature must not exceed 30" + Degree
                                + ". Please try again later.";
    QTest::newRow("default instrument") << QString() << QString() << QStringList() << true << QStringList() << 1;
    QTest::newRow("30 degrees") << "^instrument get TEMP$" << "30" << QStringList() << true << QStringList() << 1;
    QTest::newRow("30.1 degrees") << "^instrument get TEMP$" << "30.1" << QStringList() << false
                                  << QStringList{temperature.arg("30.1")} << 1;
    // Below the instrument's range: no temperature, though it is below 30.
    QTest::newRow("-150 degrees") << "^instrument get TEMP$" << "-150" << QStringList() << false
                                  << QStringList{temperature.arg("-150")} << 1;
    QTest::newRow("no number") << "^instrument get TEMP$" << "abc" << QStringList() << false
                               << QStringList{temperature.arg("abc")} << 1;
    QTest::newRow("no temperature") << "^instrument get TEMP$" << "" << QStringList() << false
                                    << QStringList{temperature.arg("")} << 1;
    const QString filter = "Filter Position Verification | The Filter/Polarizer switch needs to be set to the 0 "
                           "position in order to continue with the Lamp Characterization procedure.";
    // Blanks around the reply are the channel's: the switch is in place.
    QTest::newRow("switch reply with a blank") << "FILTERPOSITION" << "0 " << QStringList() << true << QStringList()
                                               << 1;
    QTest::newRow("switch at 1 asks again") << "FILTERPOSITION" << "1" << QStringList{"Ok", "Abort"} << false
                                            << QStringList{filter, filter} << 2;
    QTest::newRow("CalStatus first word in any case") << "^CalStatus Get$" << "ok ready" << QStringList() << true
                                                      << QStringList() << 1;
    QTest::newRow("CalStatus not ok") << "^CalStatus Get$" << "BUSY ok" << QStringList() << false
                                      << QStringList{"Cal Complete Verification | Calibration is not complete."} << 1;
    QTest::newRow("white calibration refused") << "^CalWhite run$" << "" << QStringList() << false
                                               << QStringList{"White Cal Verification | White Calibration failed."}
                                               << 1;
    QTest::newRow("not in the read position") << "^meas get READPOSITION$" << "1" << QStringList() << false
                                              << QStringList{"Read Position Verification | Place instrument on flat "
                                                             "surface with target base open and in the up position."}
                                              << 1;
    // No position to place the instrument in: the step ends with that word.
    const QStringList unanswered{"Read Position Verification | The instrument did not answer when asked for the "
                                 "position of its head."};
    QTest::newRow("read position refused") << "^meas get READPOSITION$" << "" << QStringList() << false << unanswered
                                           << 1;
    QTest::newRow("read position garbled") << "^meas get READPOSITION$" << "\x7f#" << QStringList() << false
                                           << unanswered << 1;
    QTest::newRow("read position with more text") << "^meas get READPOSITION$" << "0 1" << QStringList() << false
                                                   << unanswered << 1;
}

void tst_LampCharacterization::checkCalibrate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(QStringList, answers);
    QFETCH(bool, passes);
    QFETCH(QStringList, prompts);
    QFETCH(int, filterQueries);

    if (!pattern.isEmpty())
        SimulatedInstrument::answer(f.sim, pattern.toUtf8(), reply);
    answer(answers);
    LampCharacterization lamp;
    QCOMPARE(lamp.CheckCalibrate(Ombrel::FilterM0), passes);
    QCOMPARE(m_answerer->prompts(), prompts);
    QCOMPARE(matching(f.commands(), "meas get FILTERPOSITION ").size(), filterQueries);
}

void tst_LampCharacterization::cancelInWaitingSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("notSent");
    QTest::addColumn<bool>("queued"); // the click still in the event queue as the wait starts

    for (const bool queued : {false, true}) {
        const QString click = queued ? QStringLiteral(", click queued") : QString();
        QTest::addRow("ConfigScan before Menu Go Scan%s", qPrintable(click))
            << "ConfigScan" << "Preparing Scan Mode" << QStringList{"Meas Run"}
            << QStringList{"Menu Go Scan", "Scan Start"} << queued;
        QTest::addRow("ConfigScan after Menu Go Scan%s", qPrintable(click))
            << "ConfigScan" << "Scanning..." << QStringList{"Menu Go Scan", "Scan Start"} << QStringList() << queued;
        QTest::addRow("WarmUp, first wait%s", qPrintable(click))
            << "WarmUp" << "Warm Up Scan..." << QStringList{"Scan Start"}
            << QStringList{"Param Set MaxScanRotPerPacket 1"} << queued;
    }
}

void tst_LampCharacterization::cancelInWaitingSteps()
{
    QFETCH(QString, step);
    QFETCH(QString, label);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, notSent);
    QFETCH(bool, queued);

    raiseToFactory();
    LampCharacterization lamp;
    LampRunRecorder run(lamp, f.sim);
    run.cancelAt(label, 50, 1, queued);
    const CharacterisationProcedure::Run running(lamp);
    bool result = true;
    if (step == "ConfigScan")
        result = lamp.ConfigScan(Ombrel::FilterM0, Ombrel::GainHigh);
    else
        result = lamp.WarmUp();

    QVERIFY(!result);
    QVERIFY(lamp.isCancelled());
    for (const QString& command : sent)
        QVERIFY2(run.all().contains(command), qPrintable(command));
    for (const QString& command : notSent)
        QVERIFY2(!run.all().contains(command), qPrintable(command));
    // No wait after the cancel: after the value it came at, at most the
    // step's closing 100.
    const QVector<int> values = run.valuesOf(label);
    QVERIFY(values.contains(50));
    const QVector<int> after = values.mid(values.indexOf(50) + 1);
    QVERIFY2(after.isEmpty() || after == QVector<int>{100}, qPrintable(QString::number(after.size())));
}

// A cancel up to the store keeps the instrument's tables; once the store is
// sent, the steps that complete it all run (every wait too) and the store
// counts as done.
void tst_LampCharacterization::cancelAroundTheStore_data()
{
    QTest::addColumn<bool>("cancelBefore");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("cancel before the store") << true << false << QStringList();
    QTest::newRow("cancel while storing")
        << false << true
        << QStringList{"|INSTRUMENT GET TEMP",          "|CalSideTable Store",
                       "Param Set ProcessMask Auto",    "Param Get ProcessMask",
                       "Param Get ProcessMask",         "Scan Set Gain Auto",
                       "Meas Run",                      "Param Default MaxScanRotPerPacket",
                       "Param Default CalWhiteTimeout", "Param Default CalTolTemp",
                       "Param Default ScanComTimeout"};
}

void tst_LampCharacterization::cancelAroundTheStore()
{
    QFETCH(bool, cancelBefore);
    QFETCH(bool, stored);
    QFETCH(QStringList, sent);

    raiseToFactory();
    LampCharacterization lamp;
    LampRunRecorder run(lamp, f.sim);
    const CharacterisationProcedure::Run running(lamp);
    if (cancelBefore)
        lamp.cancel();
    else
        run.cancelAt(QStringLiteral("Storing Compensation..."), 50);

    QCOMPARE(lamp.StoreTables(), stored);
    QVERIFY(lamp.isCancelled());
    QCOMPARE(run.all(), sent);
    if (stored) {
        QVector<int> values;
        for (int i = 0; i < 20; ++i)
            values << i * 5;
        QCOMPARE(run.valuesOf(QStringLiteral("Storing Compensation...")), values << 100);
        QCOMPARE(m_clock->waits, QVector<int>(20, 1000) << 3000);
    }
}

// Once the store is sent the steps run to their end: the dialog offers no
// Cancel there (its button, Escape and its window's close do nothing), so no
// operator's cancel is taken and then reported as a success; the next run
// offers it again.
void tst_LampCharacterization::storeOffersNoCancel()
{
    raiseToFactory();
    QProgressDialog dialog;
    LampCharacterization lamp;
    lamp.attachProgress(dialog);
    LampRunRecorder run(lamp, f.sim);
    QPushButton* cancel = dialog.findChild<QPushButton*>();
    QVERIFY(cancel);
    bool offered = true;
    bool shown = false;
    run.atLabel(QStringLiteral("Storing Compensation..."), 1, [&] {
        offered = cancel->isEnabled();
        cancel->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        shown = dialog.isVisible();
    });
    {
        const CharacterisationProcedure::Run running(lamp);
        QVERIFY(cancel->isEnabled());
        QVERIFY(lamp.StoreTables());
        QVERIFY(!lamp.isCancelled());
    }
    QVERIFY(!offered);
    QVERIFY(shown);

    const CharacterisationProcedure::Run again(lamp);
    QVERIFY(cancel->isEnabled());
    cancel->click();
    QVERIFY(lamp.isCancelled());
}

void tst_LampCharacterization::completionState_data()
{
    QTest::addColumn<int>("held");       // the record the instrument holds, read as plain text
    QTest::addColumn<QString>("reply");  // the record read in the service frame
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("bothReads"); // the plain text read answered `reply` too
    QTest::addColumn<int>("atStart");    // the record read before the run; -1: none

    QTest::newRow("0") << 0 << "0" << "|PARAM SET LAMPCHARACTERIZATION 1" << false << -1;
    QTest::newRow("1") << 1 << "1" << "|PARAM SET LAMPCHARACTERIZATION 1" << false << -1;
    QTest::newRow("2") << 2 << "2" << "|PARAM SET LAMPCHARACTERIZATION 3" << false << -1;
    QTest::newRow("3") << 3 << "3" << "|PARAM SET LAMPCHARACTERIZATION 3" << false << -1;
    QTest::newRow("5") << 0 << "5" << QString() << false << -1;
    QTest::newRow("-1") << 0 << "-1" << QString() << false << -1;
    // A record that does not read as one is never taken for 0: writing 1
    // would erase the UV factor's bit.
    QTest::newRow("no number") << 0 << "x" << QString() << false << -1;
    QTest::newRow("garbled") << 0 << "\x7f#?" << QString() << false << -1;
    QTest::newRow("3 and junk") << 0 << "3x" << QString() << false << -1;
    QTest::newRow("refused") << 0 << "" << QString() << false << -1;
    // Nor one read that the other read does not bear out.
    QTest::newRow("0 where 2 is held") << 2 << "0" << QString() << false << -1;
    // Both reads wrong alike cannot be told from the record, but for the
    // read before the run: a record that lost the other characterisation's
    // bit since then is not written back. Without the bit at the start, two
    // reads that agree are the record.
    QTest::newRow("both reads 0 where 2 was read at the start") << 2 << "0" << QString() << true << 2;
    QTest::newRow("both reads 0 where 3 was read at the start") << 3 << "0" << QString() << true << 3;
    QTest::newRow("both reads 2 where 0 was read at the start") << 0 << "2" << "|PARAM SET LAMPCHARACTERIZATION 3"
                                                                  << true << 0;
    QTest::newRow("both reads 0, nothing read at the start") << 2 << "0" << "|PARAM SET LAMPCHARACTERIZATION 1"
                                                             << true << -1;
    QTest::newRow("2 where 2 was read at the start") << 2 << "2" << "|PARAM SET LAMPCHARACTERIZATION 3" << false << 2;
}

void tst_LampCharacterization::completionState()
{
    QFETCH(int, held);
    QFETCH(QString, reply);
    QFETCH(QString, written);
    QFETCH(bool, bothReads);
    QFETCH(int, atStart);

    QVERIFY(f.setState({{"scanHead", QJsonObject{{"lampCharacterization", held}}}}));
    raiseToFactory();
    // The reads before the write answer `reply`; the write's read-back, what the instrument holds.
    const QByteArray text = reply.toUtf8();
    QVERIFY(f.sim.FaultReply("(?-i)^PARAM GET LAMPCHARACTERIZATION$", 8, 1, 1, text.constData()));
    if (bothReads)
        QVERIFY(f.sim.FaultReply("(?-i)^Param Get LampCharacterization$", 8, 1, 1, text.constData()));
    LampCharacterization lamp;
    if (atStart >= 0)
        lamp.setRecordAtStart(atStart);
    QCOMPARE(lamp.RestoreLampCharacterizationSettings(), !written.isEmpty());
    const QStringList sets = matching(f.commands(), "|PARAM SET");
    QCOMPARE(sets, written.isEmpty() ? QStringList() : QStringList{written});
}

void tst_LampCharacterization::unityTablesStopAtTheFirstRefusal()
{
    raiseToFactory();
    LampCharacterization lamp;
    QVERIFY(lamp.InitScanCompTables());
    const QStringList all = matching(f.commands(), "|CALSIDETABLE");
    QCOMPARE(all.size(), 300);
    QCOMPARE(all.first(), "|" + LampCompensation::unityRowCommand("POL", "LOW", 3, 1));
    QCOMPARE(all.at(4), "|" + LampCompensation::unityRowCommand("UVX", "LOW", 3, 1));
    QCOMPARE(all.last(), "|" + LampCompensation::unityRowCommand("M1", "HIGH", 4, 25));

    f.sim.ClearCommandLog();
    f.sim.FailCommands("REFLS UVX LOW 3 1 ", 0);
    QVERIFY(!lamp.InitScanCompTables());
    QCOMPARE(matching(f.commands(), "|CALSIDETABLE").size(), 5);
}

void tst_LampCharacterization::dumpScanFetchesItsPackets_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("fetches");

    QTest::addColumn<bool>("scanning");

    QTest::newRow("step 0") << 0 << 0 << true;
    QTest::newRow("step 1") << 1 << 2 << true;
    QTest::newRow("step 23") << 23 << 500 << true;
    QTest::newRow("no such step") << 24 << 0 << true;
    // The read-outs follow the packets fetched: a fetch the instrument did not
    // make ends the dump, and the step fails.
    QTest::newRow("no scan to fetch from") << 23 << 1 << false;
}

void tst_LampCharacterization::dumpScanFetchesItsPackets()
{
    QFETCH(int, step);
    QFETCH(int, fetches);
    QFETCH(bool, scanning);

    if (scanning) {
        ReplyReader::ask(QStringLiteral("Scan Start"), ReplyReader::Channel::Binary);
        f.sim.ClearCommandLog();
    }
    LampCharacterization lamp;
    QCOMPARE(lamp.DumpScan(step), scanning);
    QCOMPARE(f.commands(), QString("Scan Get\n").repeated(fetches).split('\n', Qt::SkipEmptyParts));
    QCOMPARE(m_clock->waits, QVector<int>(scanning ? fetches : 0, 15));
}

void tst_LampCharacterization::seriesOnTheSimulator_data()
{
    QTest::addColumn<Ombrel::EFilter>("filter");
    QTest::addColumn<bool>("film");
    QTest::addColumn<int>("readOuts");
    QTest::addColumn<QVector<int>>("sizes"); // series of M3, M2, M1

    // Each read-out read twice; the film edition's M3 read-out, never used, once.
    QTest::newRow("M0") << Ombrel::FilterM0 << false << 296 << QVector<int>{775, 775, 0};
    QTest::newRow("M0, film edition") << Ombrel::FilterM0 << true << 220 << QVector<int>{0, 775, 0};
    QTest::newRow("M1") << Ombrel::FilterM1 << false << 148 << QVector<int>{0, 0, 775};
}

void tst_LampCharacterization::seriesOnTheSimulator()
{
    QFETCH(Ombrel::EFilter, filter);
    QFETCH(bool, film);
    QFETCH(int, readOuts);
    QFETCH(QVector<int>, sizes);

    if (film)
        QVERIFY(f.setState({{"system", QJsonObject{{"versionPrefix", "Ombrel Ravin KZ Firmware"}}}}));
    raiseToFactory();
    ReplyReader::ask(QStringLiteral("Scan Start"), ReplyReader::Channel::Binary);
    f.sim.ClearCommandLog();
    LampCharacterization lamp;
    lamp.setFilmDevice(film);
    LampRunRecorder run(lamp, f.sim);
    const CharacterisationProcedure::Run running(lamp);
    QVERIFY(lamp.GetScanData(filter, Ombrel::GainHigh, "Cool Down"));

    QCOMPARE(run.count("|Meas extract scanuv"), readOuts);
    int binary = 0;
    for (const QString& line : run.all()) {
        if (line.startsWith("Scan Get") || line == "Menu Go Home")
            ++binary;
    }
    QCOMPARE(binary, 2965);
    QCOMPARE(run.all().last(), "Menu Go Home");
    QCOMPARE(lamp.series(Ombrel::FilterM3).size(), sizes.at(0));
    QCOMPARE(lamp.series(Ombrel::FilterM2).size(), sizes.at(1));
    QCOMPARE(lamp.series(Ombrel::FilterM1).size(), sizes.at(2));
    QCOMPARE(run.valuesOf(run.labels.last()),
             (QVector<int>{0, 4, 8, 12, 16, 20, 25, 29, 33, 37, 41, 45, 50, 54, 58, 62, 66, 70, 75, 79, 83, 87, 91,
                           95, 100}));

    // The rows of a table compare each spectrum of the series with the reference.
    const Ombrel::EFilter channel = filter == Ombrel::FilterM1 ? Ombrel::FilterM1 : Ombrel::FilterM2;
    QString line;
    QVERIFY(LampCompensation::rowLine(lamp.reference(channel), lamp.series(channel), 24, &line));
}

void tst_LampCharacterization::filmEditionTables()
{
    raiseToFactory();
    LampCharacterization lamp;
    lamp.setFilmDevice(true);
    const CharacterisationProcedure::Run running(lamp);
    QVector<float> series;
    for (int row = 0; row < 25; ++row)
        series += QVector<float>(31, 80.0f - row);
    lamp.setScanData(Ombrel::FilterM2, QVector<float>(31, 80.0f), series);
    // The polarised series drifts far, but the film edition has none to verify.
    lamp.setScanData(Ombrel::FilterM3, QVector<float>(), series);

    QVERIFY(lamp.CalcComp(Ombrel::FilterM0, Ombrel::GainLow, 3));
    QVERIFY(lamp.CalcComp(Ombrel::FilterM0, Ombrel::GainLow, 4));
    QVERIFY(lamp.polCoolTable().isEmpty());
    QVERIFY(lamp.polWarmTable().isEmpty());
    QCOMPARE(lamp.coolTable().size(), 25);
    QCOMPARE(lamp.coolTable().first(), QString("1 ").repeated(31));
    const QStringList sent = f.commands();
    QCOMPARE(matching(sent, "|CalSideTable Set Indices POL LOW 3 ").size(), 25);
    QCOMPARE(matching(sent, "|CalSideTable Set Indices UVX LOW 4 ").size(), 25);
    QCOMPARE(matching(sent, "|CalSideTable").first(), "|CalSideTable Set Seconds 3 30");

    f.sim.ClearCommandLog();
    QVERIFY(lamp.LoadComp(Ombrel::FilterM0, Ombrel::GainLow));
    QCOMPARE(matching(f.commands(), "|CalSideTable Set Refls POL").size(), 0);
    QCOMPARE(matching(f.commands(), "|CalSideTable Set Refls UVX LOW 3 ").size(), 25);
    QCOMPARE(matching(f.commands(), "|CalSideTable Set Refls UVX LOW 4 1 ").first(),
             "|CalSideTable Set Refls UVX LOW 4 1 " + QString("1 ").repeated(31).trimmed());

    double dE = 0.0;
    lamp.setScanData(Ombrel::FilterM2, QVector<float>(31, 80.0f), QVector<float>(775, 80.0f));
    QVERIFY(lamp.ProcessDELAB(Ombrel::FilterM0, dE));
    lamp.setFilmDevice(false);
    QVERIFY(!lamp.ProcessDELAB(Ombrel::FilterM0, dE));
    QVERIFY(dE >= 0.35);
}

void tst_LampCharacterization::pageWiresTheProgressDialog()
{
    QWidget window;
    const AppPage made = DeviceProfileDetail::pageMaker()(&window, f.source.get(), nullptr);
    QVERIFY(made.attachProgress);
    QProgressDialog dialog(&window);
    made.attachProgress(dialog);
    auto* page = static_cast<DeviceProfileDetail*>(made.widget);
    LampCharacterization* lamp = page->lampCharacterization();
    QVERIFY(lamp);

    emit lamp->setProgressDialogLabelText(QStringLiteral("Cool Down..."));
    emit lamp->progressChanged(42);
    QCOMPARE(dialog.labelText(), QStringLiteral("Cool Down..."));
    QCOMPARE(dialog.value(), 42);
    // The dialog's Cancel reaches the procedure only while it runs.
    emit dialog.canceled();
    QVERIFY(!lamp->isCancelled());
    {
        const CharacterisationProcedure::Run running(*lamp);
        QVERIFY(dialog.isVisible());
        emit dialog.canceled();
        QVERIFY(lamp->isCancelled());
    }
    QVERIFY(!dialog.isVisible());
}

// The shared dialog opens on the run's own label, never on an earlier
// operation's, shows the sequence beside each step of it, and the cancelled
// run says so.
void tst_LampCharacterization::dialogThroughARun()
{
    QProgressDialog dialog;
    dialog.setLabelText(QStringLiteral("Loading Kolvane Library"));
    QWidget page;
    LampCharacterization lamp;
    lamp.attachProgress(dialog);
    DialogLabelWatcher watcher(dialog);
    LampRunRecorder run(lamp, f.sim);
    QStringList seen;
    run.atLabel(QStringLiteral("Cool Down..."), 1, [&] {
        seen << dialog.labelText();
        lamp.cancel();
    });
    answer({"Apply"});
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());

    QCOMPARE(watcher.labelsAtShow, QStringList{"Starting the Lamp Characterization..."});
    QCOMPARE(seen, QStringList{"Sequence 1 of 4: Cool Down..."});
    QCOMPARE(m_answerer->prompts().last(),
             "Lamp Characterization Completion | The Lamp Characterization process was cancelled.");
    QVERIFY(!dialog.isVisible());
}

void tst_LampCharacterization::flowExits_data()
{
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("lastCommands");

    const QString process = "Lamp Characterization Process | This process will take approximately 40-45 minutes to "
                            "complete.";
    const QString aborted = "Lamp Characterization | Lamp Characterization Aborted";
    const QString again = "Verify Lamp Characterization | Lamp Characterization has already been completed on this "
                          "instrument. Press Apply to perform this function again.";
    const QString failed = "Lamp Characterization Completion | The Lamp Characterization process failed.";
    const QStringList closing{"Param Set ProcessMask auto", "Param Get ProcessMask", "Param Get ProcessMask",
                              "|Scan Set Gain Auto",        "|Access Set Level User", "|Access Set Level User",
                              "Menu Go Home"};
    const QJsonObject done{{"scanHead", QJsonObject{{"lampCharacterization", 1}}}};
    const QJsonObject both{{"scanHead", QJsonObject{{"lampCharacterization", 3}}}};

    QTest::newRow("Abort at the start") << QJsonObject() << QString() << QString() << QStringList{"Abort"}
                                        << QStringList{process, aborted} << QStringList();
    QTest::newRow("serial number of five digits")
        << QJsonObject{{"system", QJsonObject{{"serialNumber", "12345"}}}} << QString() << QString()
        << QStringList{"Apply"}
        << QStringList{process, "Verify Lamp Characterization | Connected instrument contains invalid serial number."}
        << QStringList();
    // A run that does not start says why; the level comes back whatever the raise's answer.
    const QString noAccess = "Lamp Characterization | The Lamp Characterization process did not start: the "
                             "instrument did not grant access at the factory level.";
    const QString noRecord = "Lamp Characterization | The Lamp Characterization process did not start: the "
                             "record of the characterizations done before could not be read.";
    const QStringList recordRead{"|PARAM GET LAMPCHARACTERIZATION", "|Access Set Level User", "|Access Set Level User"};
    QTest::newRow("factory level refused") << QJsonObject() << "Access Set Level Factory" << QString()
                                           << QStringList{"Apply"} << QStringList{process, noAccess}
                                           << QStringList{"|Access Set Level Factory", "|Access Set Level User",
                                                          "|Access Set Level User"};
    // A raise neither confirmed nor refused in words may have been carried
    // out: it is taken back, and the box says only what is known.
    const QString unconfirmed = "Lamp Characterization | The Lamp Characterization process did not start: the "
                                "instrument did not confirm access at the factory level, so the access was taken "
                                "back.";
    QTest::newRow("factory level carried out, answer garbled")
        << QJsonObject() << "^Access Set Level Factory$" << Garbled << QStringList{"Apply"}
        << QStringList{process, unconfirmed} << QStringList{"|Access Set Level Factory", "|Access Set Level User", "|Access Set Level User"};
    QTest::newRow("factory level carried out, answer lost")
        << QJsonObject() << "^Access Set Level Factory$" << Lost << QStringList{"Apply"}
        << QStringList{process, unconfirmed} << QStringList{"|Access Set Level Factory", "|Access Set Level User", "|Access Set Level User"};
    QTest::newRow("record refused") << QJsonObject() << "^PARAM GET LAMPCHARACTERIZATION$" << QString()
                                    << QStringList{"Apply"} << QStringList{process, noRecord} << recordRead;
    QTest::newRow("record garbled") << QJsonObject() << "^PARAM GET LAMPCHARACTERIZATION$" << Garbled
                                    << QStringList{"Apply"} << QStringList{process, noRecord} << recordRead;
    QTest::newRow("record reads 5") << QJsonObject() << "^PARAM GET LAMPCHARACTERIZATION$" << "5"
                                    << QStringList{"Apply"} << QStringList{process, noRecord} << recordRead;
    QTest::newRow("done before, Abort") << done << QString() << QString() << QStringList{"Apply", "Abort"}
                                        << QStringList{process, again, aborted}
                                        << QStringList{"|PARAM GET LAMPCHARACTERIZATION", "Param Get LampCharacterization",
                                                       "|Access Set Level User", "|Access Set Level User"};
    QTest::newRow("done before, firmware 1.9")
        << both << "^Param Get Firmware$" << "1.9" << QStringList{"Apply", "Apply"}
        << QStringList{process, again,
                       "Firmware Version Verification | The current firmware version of the connected instrument is "
                       "out of date and must be upgraded to the latest version in order to perform Lamp "
                       "Characterization."}
        << QStringList{"Param Get Firmware", "|Access Set Level User", "|Access Set Level User"};
    // No version: no firmware is judged out of date from it; the run fails, and says why.
    const QString noVersion = failed + "\n\nThe firmware version of the connected instrument could not be read, so "
                                       "the characterization was not run.";
    QTest::newRow("done before, no firmware version") << done << "^Param Get Firmware$" << QString()
                                                      << QStringList{"Apply", "Apply"}
                                                      << QStringList{process, again, noVersion} << closing;
    QTest::newRow("done before, firmware x.2.3") << done << "^Param Get Firmware$" << "x.2.3"
                                                 << QStringList{"Apply", "Apply"}
                                                 << QStringList{process, again, noVersion} << closing;
    QTest::newRow("done before, firmware reply garbled") << done << "^Param Get Firmware$" << "\x7f#?"
                                                         << QStringList{"Apply", "Apply"}
                                                         << QStringList{process, again, noVersion} << closing;
    // A record without the lamp's bit is not "done": the run starts at once
    // (and stops at the temperature check here).
    QTest::newRow("the UV's bit alone is not done")
        << QJsonObject{{"lamp", QJsonObject{{"temperature", 31.0}}}} << "^PARAM GET LAMPCHARACTERIZATION$" << "2"
        << QStringList{"Apply"}
        << QStringList{process,
                       "Instrument Temperature Verification | The current temperature of your instrument is 31.0"
                           + Degree + ". The temperature must not exceed 30" + Degree + ". Please try again later.",
                       failed}
        << closing;
}

void tst_LampCharacterization::flowExits()
{
    QFETCH(QJsonObject, state);
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, lastCommands);

    if (!state.isEmpty()) {
        QVERIFY(f.setState(state));
        SimulatedInstrument::connect();
    }
    if (reply == Garbled)
        f.sim.GarbleReplies(pattern.toUtf8().constData());
    else if (reply == Lost)
        f.sim.LoseReplies(pattern.toUtf8().constData());
    else if (!pattern.isEmpty())
        SimulatedInstrument::answer(f.sim, pattern.toUtf8(), reply);
    f.sim.ClearCommandLog();
    answer(answers);
    QWidget page;
    LampCharacterization lamp;
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());
    f.sim.GarbleReplies(nullptr);

    QCOMPARE(m_answerer->prompts(), prompts);
    const QStringList sent = f.commands();
    QCOMPARE(sent.mid(sent.size() - lastCommands.size()), lastCommands);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QVERIFY(!sent.contains("|PARAM SET LAMPCHARACTERIZATION 1"));
}

// The reads that decide whether the run is asked for again (the completion
// record at the start) and whether the firmware is out of date (its version
// on the repeat path), each with one reply wrong at one occurrence, of every
// kind: neither an untrue "already completed" nor an untrue "out of date".
// The run stops at the temperature check (31 degrees) when it starts.
void tst_LampCharacterization::startReadsWrongOnceDecideNothing_data()
{
    // The record read in the service frame, then as plain text; the UV's bit
    // alone (2) is not the lamp's. The firmware read twice, on an instrument
    // that has done both characterisations (3).
    StartReadFaultRows::add({
        {"start record, service frame", 2, "(?-i)^PARAM GET LAMPCHARACTERIZATION$", 1, "1", "0=3"},
        {"start record, plain text", 2, "(?-i)^Param Get LampCharacterization$", 1, "3", "0=1"},
        {"firmware, first read", 3, "^Param Get Firmware$", 1, "1.9", nullptr},
        {"firmware, second read", 3, "^Param Get Firmware$", 2, "1.2.7105", nullptr},
    });
}

void tst_LampCharacterization::startReadsWrongOnceDecideNothing()
{
    QFETCH(int, held);
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, text);

    QVERIFY(f.setState({{"scanHead", QJsonObject{{"lampCharacterization", held}}},
                        {"lamp", QJsonObject{{"temperature", 31.0}}}}));
    SimulatedInstrument::connect();
    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, occurrence, 1, text.isEmpty() ? nullptr : text.constData()));
    answer({"Apply", "Apply"});
    QWidget page;
    LampCharacterization lamp;
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());
    QVERIFY2(f.sim.ReplyFaultsApplied() > 0, "The fault changed no reply");
    f.sim.ClearReplyFaults();

    const QString prompts = m_answerer->prompts().join(QLatin1Char('\n'));
    if (!(held & 1))
        QVERIFY2(!prompts.contains(QLatin1String("already been completed")), qPrintable(prompts));
    QVERIFY2(!prompts.contains(QLatin1String("out of date")), qPrintable(prompts));
    // A run that did not go on says why.
    if (!prompts.contains(QLatin1String("Instrument Temperature Verification")))
        QVERIFY2(prompts.contains(QLatin1String("could not be read")), qPrintable(prompts));
    QCOMPARE(recordedCompletion(), QString::number(held));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A filter switch read that gets no position (refused, garbled, the
// instrument pulled out) ends the run at once with its one completion box:
// no question about the switch, which no answer could settle.
void tst_LampCharacterization::filterSwitchUnread_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("completion");

    const QString failed = "Lamp Characterization Completion | The Lamp Characterization process failed.";
    QTest::newRow("refused") << "refused" << failed;
    QTest::newRow("garbled") << "garbled" << failed;
    QTest::newRow("unplugged")
        << "unplugged"
        << "Lamp Characterization Completion | The Lamp Characterization process failed: the instrument was "
           "disconnected.";
}

void tst_LampCharacterization::filterSwitchUnread()
{
    QFETCH(QString, fault);
    QFETCH(QString, completion);

    if (fault == "refused")
        f.sim.FailCommands("FILTERPOSITION", 0);
    else if (fault == "garbled")
        f.sim.AnswerCommands("FILTERPOSITION", "\x7f#");
    f.sim.ClearCommandLog();
    // The factory level, the completion record and the version (each read
    // twice) go through first.
    if (fault == "unplugged")
        f.sim.DisconnectAfter(5);
    answer({"Apply"});
    QWidget page;
    LampCharacterization lamp;
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());
    f.sim.DisconnectAfter(-1);

    QCOMPARE(m_answerer->prompts(),
             (QStringList{"Lamp Characterization Process | This process will take approximately 40-45 minutes to "
                          "complete.",
                          completion}));
    QCOMPARE(matching(f.commands(), "meas get FILTERPOSITION ").size(), 1);
    QVERIFY(!f.commands().contains("|PARAM SET LAMPCHARACTERIZATION 1"));
}

// A run that loses the instrument after it changed the scan working settings
// says that they are left so, and the next connection sets them back to their
// defaults.
void tst_LampCharacterization::unpluggedRunLeavesScanSettingsToTheNextConnection()
{
    struct Answerer : ScriptedPromptAnswerer
    {
        using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
        std::function<void(const QString&)> hook;
        bool answer(const QString& title, const QString& text, Answer& answer) override
        {
            hook(title);
            return ScriptedPromptAnswerer::answer(title, text, answer);
        }
    };
    auto* answerer = new Answerer(QStringList{"Apply"});
    // The filter switch read, then two of the run's settings, each read
    // back; unplugged after them.
    answerer->hook = [this](const QString& title) {
        if (title == QLatin1String("Measure Scan Data Sequence 1"))
            f.sim.DisconnectAfter(5);
    };
    m_answerer.reset(answerer);
    Prompt::setAnswerer(answerer);
    QWidget page;
    LampCharacterization lamp;
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());
    f.sim.DisconnectAfter(-1);

    const auto parameters = [this] {
        return SimulatedContent::state(f.sim).value("scanHead").toObject().value("parameters").toObject();
    };
    QCOMPARE(parameters().value("CalTolTemp").toInt(), 0);
    QCOMPARE(m_answerer->prompts().last(),
             QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process failed: the "
                            "instrument was disconnected.\n\nThe instrument's scan working settings (process mask, "
                            "scan gain, scan packet size and the calibration and communication timeouts) may be left "
                            "as the run set them. They will be set back to their defaults when the instrument is "
                            "connected again."));

    f.sim.SetAttached(1);
    QVERIFY(SimulatedInstrument::connect());
    // A closing step carried out without its reply: not said to be done,
    // nor to have failed, and tried again.
    answer({});
    f.sim.LoseReplies("^Scan Set Gain Auto$");
    UvScanRatioRestore::atConnection(&page);
    f.sim.LoseReplies(nullptr);
    QCOMPARE(m_answerer->prompts(),
             QStringList{"Scan Settings Not Confirmed | A characterization on this instrument was interrupted before "
                         "it set the instrument's scan working settings back.\nThe instrument did not confirm that "
                         "the scan working settings were set back to their defaults, so they may not have been; this "
                         "is tried again at the next connection."});
    answer({});
    UvScanRatioRestore::atConnection(&page);
    QCOMPARE(m_answerer->prompts(),
             QStringList{"Scan Settings Restored | A characterization on this instrument was interrupted before it "
                         "set the instrument's scan working settings back.\nThe scan working settings were set back "
                         "to their defaults."});
    QCOMPARE(parameters().value("ScanComTimeout").toInt(), 30);
    QCOMPARE(parameters().value("CalTolTemp").toInt(), 5);
    QCOMPARE(parameters().value("CalWhiteTimeout").toInt(), 300);
    QCOMPARE(parameters().value("MaxScanRotPerPacket").toInt(), 8);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));

    // Once back, nothing is written again.
    answer({});
    f.sim.ClearCommandLog();
    UvScanRatioRestore::atConnection(&page);
    QVERIFY(m_answerer->prompts().isEmpty());
    QVERIFY(f.commands().isEmpty());
}

void tst_LampCharacterization::wholeRun_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("operatorTurnsSwitch");
    QTest::addColumn<bool>("cancelWhileStoring");

    QTest::newRow("first characterisation") << "0" << "1" << false << false;
    QTest::newRow("after the UV factor") << "2" << "3" << false << false;
    // The simulated operator turns the switch when the box asks for it.
    QTest::newRow("switch turned when asked") << "0" << "1" << true << false;
    // The tables are the instrument's once stored: the run completes as stored.
    QTest::newRow("cancel while storing") << "0" << "1" << false << true;
}

void tst_LampCharacterization::wholeRun()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, operatorTurnsSwitch);
    QFETCH(bool, cancelWhileStoring);

    QVERIFY(f.setState({{"scanHead", QJsonObject{{"lampCharacterization", before.toInt()}}}}));
    answer({"Apply"});
    QWidget page;
    LampCharacterization lamp;
    LampRunRecorder run(lamp, f.sim);
    if (!operatorTurnsSwitch)
        turnFilterSwitchForM1(run);
    if (cancelWhileStoring)
        run.cancelAt(QStringLiteral("Storing Compensation..."), 50);
    QVERIFY(LampCharacterizationFlow(&page, lamp).run());

    QStringList prompts{"Lamp Characterization Process | This process will take approximately 40-45 minutes to "
                        "complete.",
                        "Measure Scan Data Sequence 1 | Will now measure data for M0, High Gain",
                        "Measure Scan Data Sequence 3 | Will now measure data for M1, High Gain",
                        "Lamp Characterization Completion | The Lamp Characterization process completed "
                        "successfully."};
    if (operatorTurnsSwitch)
        prompts.insert(3, "Filter Position Verification | The Filter/Polarizer switch needs to be set to the 1 "
                          "position in order to continue with the Lamp Characterization procedure.");
    QCOMPARE(m_answerer->prompts(), prompts);
    QCOMPARE(recordedCompletion(), after);
    QVERIFY(tablesStored());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));

    const QStringList& all = run.all();
    QCOMPARE(all.first(), "|Access Set Level Factory");
    QCOMPARE(all.last(), "Menu Go Home");
    QCOMPARE(run.count("|CALSIDETABLE SET REFLS"), 300);
    QCOMPARE(run.count("|CalSideTable Set Refls"), 300);
    QCOMPARE(run.count("|CalSideTable Set Indices"), 300);
    QCOMPARE(run.count("|CalSideTable Set Seconds"), 8);
    QCOMPARE(run.count("|CalSideTable Store"), 1);
    // Ten series of 2965 binary commands each: two per sequence and one per dE check.
    QCOMPARE(run.count("Scan Get"), 10 * 2964);
    // Each read-out read twice, the two reads agreeing.
    QCOMPARE(run.count("|Meas extract scanuv M3"), 2 * 5 * 74);
    QCOMPARE(run.count("|Meas extract scanuv M1"), 2 * 5 * 74);
    QCOMPARE(run.count(QString("|PARAM SET LAMPCHARACTERIZATION ") + after), 1);
    for (const QString& line : all)
        QVERIFY2(!line.contains("inf") && !line.contains("nan"), qPrintable(line));

    QVector<int> coolDown;
    for (int i = 0; i < 60; ++i)
        coolDown << static_cast<int>(i * 100.0 / 60);
    coolDown << 100;
    QCOMPARE(run.valuesOf("Cool Down...", 2), coolDown);
    QCOMPARE(coolDown.mid(0, 6), (QVector<int>{0, 1, 3, 5, 6, 8}));
    QCOMPARE(run.valuesOf("Cool Down...", 1).size(), 301);
    QCOMPARE(m_clock->waits.count(15), 10 * 2888);
}

void tst_LampCharacterization::runExits_data()
{
    QTest::addColumn<QJsonObject>("lampState");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("fail");
    QTest::addColumn<QString>("cancelLabel");
    QTest::addColumn<int>("cancelOccurrence");
    QTest::addColumn<QString>("box");

    const QString none;
    QTest::newRow("Abort before sequence 3") << QJsonObject() << QStringList{"Apply", "Ok", "Abort"} << none << none
                                             << 0 << QString();
    QTest::newRow("drift the tables cannot take")
        << QJsonObject{{"uncompensableDrift", true}} << QStringList{"Apply"} << none << none << 0
        << "Lamp Characterization Validation Failure | The Lamp Characterization procedure failed due to a dE value of ";
    QTest::newRow("refused read-outs") << QJsonObject{{"refuseReadOuts", true}} << QStringList{"Apply"} << none << none
                                       << 0 << QString();
    QTest::newRow("read-outs of 30 values") << QJsonObject{{"shortReadOuts", true}} << QStringList{"Apply"} << none
                                            << none << 0 << QString();
    QTest::newRow("cancel in the 300 s cool-down") << QJsonObject() << QStringList{"Apply"} << none << "Cool Down..."
                                                   << 1 << QString();
    QTest::newRow("cancel in the 60 s cool-down") << QJsonObject() << QStringList{"Apply"} << none << "Cool Down..."
                                                  << 2 << QString();
    QTest::newRow("cancel while loading tables") << QJsonObject() << QStringList{"Apply"} << none
                                                 << "Now Loading M2 Scan Compensation" << 1 << QString();
    QTest::newRow("store refused") << QJsonObject() << QStringList{"Apply"} << "CalSideTable Store" << none << 0
                                   << QString();
    // A scan packet the instrument did not fetch would shift every read-out
    // after it: the run ends before any table is made from them.
    QTest::newRow("first packet refused") << QJsonObject() << QStringList{"Apply"} << "^Scan Get !$" << none << 0
                                          << QString();
    QTest::newRow("packets refused") << QJsonObject() << QStringList{"Apply"} << "^Scan Get$" << none << 0
                                     << QString();
    QTest::newRow("automatic gain refused at the end") << QJsonObject() << QStringList{"Apply"}
                                                       << "^Scan Set Gain Auto$" << none << 0 << QString();
}

void tst_LampCharacterization::runExits()
{
    QFETCH(QJsonObject, lampState);
    QFETCH(QStringList, answers);
    QFETCH(QString, fail);
    QFETCH(QString, cancelLabel);
    QFETCH(int, cancelOccurrence);
    QFETCH(QString, box);

    if (!lampState.isEmpty())
        QVERIFY(f.setState({{"lamp", lampState}}));
    if (!fail.isEmpty())
        f.sim.FailCommands(fail.toUtf8().constData(), 0);
    answer(answers);
    QWidget page;
    LampCharacterization lamp;
    LampRunRecorder run(lamp, f.sim);
    turnFilterSwitchForM1(run);
    if (!cancelLabel.isEmpty())
        run.cancelAt(cancelLabel, 50, cancelOccurrence);
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());

    const QStringList prompts = m_answerer->prompts();
    // A cancel, or the operator's Abort, is said as such; a closing step
    // refused leaves the scan working settings for the next connection, and
    // says so.
    const QString left = fail == QLatin1String("^Scan Set Gain Auto$")
                             ? "\n\nThe instrument's scan working settings (process mask, scan gain, scan packet size "
                               "and the calibration and communication timeouts) may be left as the run set them. They "
                               "will be set back to their defaults when the instrument is connected again."
                             : "";
    QCOMPARE(prompts.last(), (cancelLabel.isEmpty() && !answers.contains("Abort")
                                  ? "Lamp Characterization Completion | The Lamp Characterization process failed."
                                  : "Lamp Characterization Completion | The Lamp Characterization process was "
                                    "cancelled.")
                                 + left);
    if (!box.isEmpty())
        QVERIFY2(prompts.at(prompts.size() - 2).startsWith(box), qPrintable(prompts.join('\n')));
    QCOMPARE(recordedCompletion(), QStringLiteral("0"));
    QVERIFY(!tablesStored());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));

    // The closing steps, whatever came before.
    const QStringList all = run.all();
    const QStringList closing{"Param Default MaxScanRotPerPacket", "Param Default CalWhiteTimeout",
                              "Param Default CalTolTemp", "Param Default ScanComTimeout", "Param Set ProcessMask auto",
                              "Param Get ProcessMask", "Param Get ProcessMask", "|Scan Set Gain Auto",
                              "|Access Set Level User",
                              "|Access Set Level User", "Menu Go Home"};
    QCOMPARE(all.mid(all.size() - closing.size()), closing);
    QCOMPARE(run.count("|PARAM SET LAMPCHARACTERIZATION"), 0);
    for (const QString& line : all)
        QVERIFY2(!line.contains("inf") && !line.contains("nan"), qPrintable(line));
}

// A scan packet fetch whose answer does not read (garbled, whether or not
// the instrument fetched the packet) ends the run: no tables are stored from
// read-outs that may have shifted, and the completion record stays.
void tst_LampCharacterization::unreadPacketsEndTheRun_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<QByteArray>("reply"); // in place of the instrument's, when not carried out

    const QByteArray garbage("\x7f#?");
    QTest::newRow("first packet garbled") << QByteArray("^Scan Get !$") << false << garbage;
    QTest::newRow("first packet fetched, reply garbled") << QByteArray("^Scan Get !$") << true << garbage;
    QTest::newRow("packets garbled") << QByteArray("^Scan Get$") << false << garbage;
    QTest::newRow("read-outs fetched, replies garbled") << QByteArray("^Meas extract scanuv M2 r0$") << true
                                                        << garbage;
    // Readable, and no packet: the fetch is not known to have happened.
    QTest::newRow("first packet answered otherwise") << QByteArray("^Scan Get !$") << false << QByteArray("SUCCESS");
    QTest::newRow("packets answered otherwise") << QByteArray("^Scan Get$") << false << QByteArray("X1 what 42");
}

void tst_LampCharacterization::unreadPacketsEndTheRun()
{
    QFETCH(QByteArray, pattern);
    QFETCH(bool, carriedOut);
    QFETCH(QByteArray, reply);

    if (carriedOut)
        f.sim.GarbleReplies(pattern.constData());
    else
        f.sim.AnswerCommands(pattern.constData(), reply.constData());
    answer({"Apply"});
    QWidget page;
    LampCharacterization lamp;
    LampRunRecorder run(lamp, f.sim);
    turnFilterSwitchForM1(run);
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());
    f.sim.GarbleReplies(nullptr);

    QCOMPARE(m_answerer->prompts().last(),
             QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process failed."));
    QCOMPARE(recordedCompletion(), QStringLiteral("0"));
    QVERIFY(!tablesStored());
    QCOMPARE(run.count("|CalSideTable Store"), 0);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// Whole runs on a channel that slips or pads its replies: a read-out that is
// the one before it again stores nothing made from it; padded read-outs and
// packets read as they are; a completion record or a return to the user
// level whose answer is lost or stale is told by what the instrument holds.
void tst_LampCharacterization::slippingChannel_data()
{
    ReplyFaultRow::addColumns();

    QTest::newRow("M2 read-out answered with the M3 one") << QByteArray("^Meas extract scanuv M2 r0$") << 2 << 5 << true
                                                          << false;
    QTest::newRow("M2 reference answered with the M3 one") << QByteArray("^Meas extract scanuv M2 r0$") << 2 << 1
                                                           << true << false;
    QTest::newRow("read-outs with a trailing blank") << QByteArray("^Meas extract scanuv") << 4 << 0 << true << true;
    QTest::newRow("read-outs with a line end") << QByteArray("^Meas extract scanuv") << 5 << 0 << true << true;
    QTest::newRow("scan packets with a trailing blank") << QByteArray("^Scan Get") << 4 << 0 << true << true;
    QTest::newRow("scan packets with a line end") << QByteArray("^Scan Get") << 5 << 0 << true << true;
    QTest::newRow("completion record written, reply lost") << QByteArray("^PARAM SET LAMPCHARACTERIZATION") << 1 << 0
                                                            << true << true;
    QTest::newRow("completion record written, reply garbled") << QByteArray("^PARAM SET LAMPCHARACTERIZATION") << 0
                                                               << 0 << true << true;
    QTest::newRow("completion record written, reply stale") << QByteArray("^PARAM SET LAMPCHARACTERIZATION") << 2 << 0
                                                             << true << true;
    QTest::newRow("return ignored, the answer before it again") << QByteArray("^Access Set Level User$") << 2 << 1
                                                                << false << true;
    // A table write not carried out, answered with the confirmation of the
    // write before it: the table is not what was written, and the run fails.
    QTest::newRow("unity row not written, the row before's confirmation again")
        << QByteArray("^CALSIDETABLE SET REFLS POL LOW 4 1 ") << 2 << 1 << false << false;
    QTest::newRow("M2 table row not written, the row before's confirmation again")
        << QByteArray("^CalSideTable Set Refls UVX LOW 3 2 ") << 2 << 1 << false << false;
    QTest::newRow("M1 table row not written, the row before's confirmation again")
        << QByteArray("^CalSideTable Set Refls M1 HIGH 4 25 ") << 2 << 1 << false << false;
    QTest::newRow("index value not written, the one before's confirmation again")
        << QByteArray("^CalSideTable Set Indices UVX LOW 3 1 ") << 2 << 1 << false << false;
}

void tst_LampCharacterization::slippingChannel()
{
    QFETCH(bool, succeeds);
    QVERIFY(ReplyFaultRow::apply(f.sim));
    answer({"Apply"});
    QCOMPARE(runFlow(), succeeds);
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(f.sim);

    QCOMPARE(m_answerer->prompts().last(),
             succeeds ? QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process "
                                       "completed successfully.")
                      : QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process failed."));
    QCOMPARE(tablesStored(), succeeds);
    QCOMPARE(recordedCompletion(), succeeds ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A read-out that reads as one but holds values no measurement gives (below
// 0, beyond the detector's range), at once or in the middle of a series, is
// no reading: the run fails, and stores neither tables nor its record.
void tst_LampCharacterization::readOutNoMeasurementGivesFailsTheRun_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("kind"); // 8: the reply alone, 20: the true read-out changed

    QByteArray negative;
    QByteArray beyond;
    for (int i = 0; i < LampCompensation::SpectrumLength; ++i) {
        negative += (i ? " -" : "-") + QByteArray::number(86.0 + i / 10.0, 'f', 3);
        beyond += (i ? " " : "") + QByteArray::number(70000 + i);
    }
    // The read-outs of each channel number 370 in a run, each read twice.
    QTest::newRow("M1 read-out negative in the middle of the run") << QByteArray("^Meas extract scanuv M1 r0$") << 186
                                                                   << negative << 8;
    QTest::newRow("M3 read-out negative in the middle of the run") << QByteArray("^Meas extract scanuv M3 r0$") << 186
                                                                   << negative << 8;
    QTest::newRow("M2 reference beyond the detector") << QByteArray("^Meas extract scanuv M2 r0$") << 1 << beyond << 8;
    // One value of one read-out of the series: at the detector's full count
    // (saturated), and below one count, where it divides.
    const QByteArray white = QByteArray("88.5 ").repeated(LampCompensation::SpectrumLength - 1);
    QTest::newRow("M2 read-out with one value at the detector's full count") << QByteArray("^Meas extract scanuv M2 r0$")
                                                                             << 186 << white + "65535" << 8;
    QTest::newRow("M1 read-out with one value at 0.000001") << QByteArray("^Meas extract scanuv M1 r0$") << 186
                                                            << white + "0.000001" << 8;
    // Inside the bounds, and wrong at one read of one read-out: each
    // read-out is read twice, and the two reads disagree. A single read of
    // 65534 or 1 would turn a table entry of about 1 into about 0.0014 or
    // into some 88.
    QTest::newRow("M2 read-out with one value at 65534 at one read") << QByteArray("^Meas extract scanuv M2 r0$") << 186
                                                                      << QByteArray("4=65534") << 20;
    QTest::newRow("M1 read-out with one value at one count at one read")
        << QByteArray("^Meas extract scanuv M1 r0$") << 185 << QByteArray("4=1") << 20;
    QTest::newRow("M3 reference doubled at one read") << QByteArray("^Meas extract scanuv M3 r0$") << 1
                                                      << QByteArray("*2") << 20;
    QTest::newRow("M2 read-out halved at one read") << QByteArray("^Meas extract scanuv M2 r0$") << 40
                                                    << QByteArray("*0.5") << 20;
}

void tst_LampCharacterization::readOutNoMeasurementGivesFailsTheRun()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, reply);
    QFETCH(int, kind);
    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, occurrence, 1, reply.constData()));
    answer({"Apply"});
    QVERIFY(!runFlow());
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(f.sim);

    QCOMPARE(m_answerer->prompts().last(),
             QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process failed."));
    // The operator is told why.
    QVERIFY2(m_answerer->prompts().join('\n').contains(QStringLiteral("Reading Verification | ")),
             qPrintable(m_answerer->prompts().join('\n')));
    QVERIFY(!tablesStored());
    QCOMPARE(recordedCompletion(), QStringLiteral("0"));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A question names its step on the dialog, within the sequence, instead of
// the wait before it; the operator's Abort there ends the run as cancelled.
void tst_LampCharacterization::questionReadsItsStep_data()
{
    QTest::addColumn<QJsonObject>("measurement");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("label");

    QTest::newRow("sequence 3") << QJsonObject() << QStringList{"Apply", "Ok", "Abort"}
                                << "Sequence 3 of 4: Measure Scan Data Sequence 3";
    QTest::newRow("filter switch at the start")
        << QJsonObject{{"filterPosition", true}, {"operatorTurnsSwitch", false}} << QStringList{"Apply", "Abort"}
        << "Filter Position Verification";
}

void tst_LampCharacterization::questionReadsItsStep()
{
    QFETCH(QJsonObject, measurement);
    QFETCH(QStringList, answers);
    QFETCH(QString, label);

    if (!measurement.isEmpty())
        QVERIFY(f.setState({{"measurement", measurement}}));
    QProgressDialog dialog;
    QWidget page;
    LampCharacterization lamp;
    lamp.attachProgress(dialog);
    LampRunRecorder run(lamp, f.sim);
    turnFilterSwitchForM1(run);
    auto* answerer = new QuestionLabelAnswerer(answers);
    answerer->dialog = &dialog;
    m_answerer.reset(answerer);
    Prompt::setAnswerer(answerer);
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());

    QCOMPARE(answerer->labels.value(answers.size() - 1), label);
    QCOMPARE(m_answerer->prompts().last(),
             "Lamp Characterization Completion | The Lamp Characterization process was cancelled.");
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    // The run's questions open over the progress dialog (centred on it, in
    // the program's look); the boxes before and after the run over the page.
    QCOMPARE(answerer->parents.size(), answers.size() + 1);
    QCOMPARE(answerer->parents.first(), &page);
    for (int i = 1; i < answers.size(); ++i)
        QCOMPARE(answerer->parents.at(i), &dialog);
    QCOMPARE(answerer->parents.last(), &page);
}

// A closing step the instrument does not confirm after the completion
// record was written: the run completed, and says so, then what the step
// left (the scan working settings, the level); the flow reports no success.
void tst_LampCharacterization::closingStepAfterTheRecordIsSaidAfterTheCompletion_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind"); // the simulator's reply fault
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("level");

    const QString settings = QStringLiteral("scan working settings");
    // The first of each is the procedure's own, before the record.
    QTest::newRow("scan default reset, reply lost") << QByteArray("^Param Default CalTolTemp$") << 1 << 2 << true
                                                    << settings << "USER";
    QTest::newRow("communication timeout reset, unplugged") << QByteArray("^Param Default ScanComTimeout$") << 9 << 2
                                                            << false << settings << "USER";
    QTest::newRow("return to the user level refused")
        << QByteArray("^Access Set Level User$") << 7 << 0 << false
        << AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory) << "FACTORY";
}

void tst_LampCharacterization::closingStepAfterTheRecordIsSaidAfterTheCompletion()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(bool, carriedOut);
    QFETCH(QString, said);
    QFETCH(QString, level);

    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, occurrence, carriedOut ? 1 : 0, nullptr));
    answer({"Apply"});
    QWidget page;
    LampCharacterization lamp;
    LampRunRecorder run(lamp, f.sim);
    turnFilterSwitchForM1(run);
    QVERIFY(!LampCharacterizationFlow(&page, lamp).run());
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    const QString accessLevel = f.accessLevel();
    SimulatedInstrument::clearFaults(f.sim);
    f.sim.SetAttached(1);

    const QString last = m_answerer->prompts().last();
    QVERIFY2(last.startsWith(QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process "
                                            "completed successfully.\n\n")),
             qPrintable(last));
    QVERIFY2(last.contains(said), qPrintable(last));
    QVERIFY(tablesStored());
    QCOMPARE(recordedCompletion(), QStringLiteral("1"));
    QCOMPARE(accessLevel, level);
}

QTEST_MAIN(tst_LampCharacterization)
#include "tst_LampCharacterization.moc"
