#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "StartReadFaultRows.h"
#include "DialogLabelWatcher.h"
#include "QuestionLabelAnswerer.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"
#include "UvScanRatioJournal.h"
#include "VirtualDeviceClock.h"
#include "m1Part2Calibration.h"
#include "uVFactorCharacterization.h"

#include <QJsonDocument>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <functional>

// The UV-factor characterisation from the device page on the simulated
// instrument: whole runs, every way out, cancel, and the progress wiring.
class tst_UvFactorCharacterization : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void wholeRun_data();
    void wholeRun();
    void exits_data();
    void startReadsWrongOnceDecideNothing_data();
    void startReadsWrongOnceDecideNothing();
    void exits();
    void cancelInAWait();
    void cancelAtTheEndOfAWait_data();
    void cancelAtTheEndOfAWait();
    void systemClockHearsTheCancel();
    void dialogLabels();
    void failedSequenceKeepsItsRatio_data();
    void failedSequenceKeepsItsRatio();
    void unreadReplyIsNeverStored_data();
    void unreadReplyIsNeverStored();
    void numbersNoMeasurementGivesKeepEveryRatio_data();
    void numbersNoMeasurementGivesKeepEveryRatio();
    void factorOfAnotherMomentKeepsEveryRatio_data();
    void factorOfAnotherMomentKeepsEveryRatio();
    void ratioReadCutShortIsNeverNoted_data();
    void ratioReadCutShortIsNeverNoted();
    void ratioLeftIsNamedAndGoesBackAtTheNextConnection_data();
    void ratioLeftIsNamedAndGoesBackAtTheNextConnection();
    void restoreAtConnectionCountsOnlyConfirmedWrites_data();
    void restoreAtConnectionCountsOnlyConfirmedWrites();
    void notedValuesOutsideTheRangeAreNeverSent_data();
    void notedValuesOutsideTheRangeAreNeverSent();
    void abortedQuestionSaysCancelled_data();
    void abortedQuestionSaysCancelled();
    void progressWiring();
    void slippingChannel_data();
    void slippingChannel();
    void closingStepAfterTheRecordIsSaidAfterTheCompletion_data();
    void closingStepAfterTheRecordIsSaidAfterTheCompletion();

private:
    using Setup = std::function<void(DevicePageFixture&)>;

    void answer(const QStringList& lines)
    {
        m_answerer = std::make_unique<ScriptedPromptAnswerer>(lines);
        Prompt::setAnswerer(m_answerer.get());
    }
    void run() { QVERIFY(QMetaObject::invokeMethod(f.page.get(), "on_performuVFactorCharPushButton_clicked")); }
    QJsonObject scanHead() const
    {
        return SimulatedContent::state(f.sim).value(QStringLiteral("scanHead")).toObject();
    }
    int record() const { return scanHead().value(QStringLiteral("lampCharacterization")).toInt(-1); }
    QStringList titles() const
    {
        QStringList out;
        for (const QString& prompt : m_answerer->prompts())
            out << prompt.section(QStringLiteral(" | "), 0, 0);
        return out;
    }
    QString lastText() const
    {
        return m_answerer->prompts().isEmpty() ? QString()
                                               : m_answerer->prompts().last().section(QStringLiteral(" | "), 1);
    }
    // The four scan ratios as a run finds them: 12345 to 12348.
    static QJsonObject ratiosBefore()
    {
        QJsonObject ratios;
        for (const char* name : {"uvscanratiolo", "uvscanratiohi", "uvscanratioM1lo", "uvscanratioM1hi"})
            ratios.insert(QLatin1String(name), 12345 + ratios.size());
        return ratios;
    }
    QJsonObject ratios() const { return scanHead().value(QStringLiteral("parameters")).toObject(); }
    // Whether no ratio is noted to go back at the next connection.
    // A run with the ratios of ratiosBefore() and one reply fault
    // (OmbrelSim_FaultReply, carried out); how many commands it hit.
    int runFaulted(const QByteArray& pattern, int kind, int occurrence, const QByteArray& text)
    {
        if (!f.setState({{QStringLiteral("scanHead"), QJsonObject{{QStringLiteral("parameters"), ratiosBefore()}}}})
            || !f.sim.FaultReply(pattern.constData(), kind, occurrence, 1, text.constData()))
            return -1;
        VirtualDeviceClock clock;
        answer({});
        run();
        const int applied = f.sim.ReplyFaultsApplied();
        SimulatedInstrument::clearFaults(f.sim);
        return applied;
    }
    // Every ratio as ratiosBefore(), nothing noted for the next connection,
    // no record written, the instrument at the user level.
    void everyRatioKept()
    {
        const QJsonObject before = ratiosBefore();
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(ratios().value(it.key()), it.value());
        QVERIFY(nothingNoted());
        QCOMPARE(record(), 0);
        QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    }
    static bool nothingNoted()
    {
        return UvScanRatioJournal::pending(QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)())).isEmpty();
    }
    // Whether the log ends with the closing steps.
    bool closed() const
    {
        const QStringList tail{"Param Default MaxScanRotPerPacket", "Param Default CalWhiteTimeout",
                               "Param Default CalTolTemp",          "Param Default ScanComTimeout",
                               "Param Set ProcessMask auto",        "Param Get ProcessMask",
                               "Param Get ProcessMask",             "Scan Set Gain Auto",
                               "Access Set Level User",             "Access Set Level User",
                               "Menu Go Scan"};
        const QStringList log = f.commands();
        return log.size() >= tail.size() && log.mid(log.size() - tail.size()) == tail;
    }

    DevicePageFixture f;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
};

Q_DECLARE_METATYPE(std::function<void(DevicePageFixture&)>)

namespace {

const QString Success = QStringLiteral("The UV Factor Characterization process completed successfully.");
const QString Failure = QStringLiteral("The UV Factor Characterization process failed.");
const QString Cancelled = QStringLiteral("The UV Factor Characterization process was cancelled.");
// A reply in a fault table that stands for "carried out, reply garbled".
const QString CarriedOutGarbled = QStringLiteral("(carried out, reply garbled)");

// The waits of one sequence: the calibration's five seconds, the spot's five
// and two, the scan's five and three.
QVector<int> sequenceWaits()
{
    return QVector<int>(10, 1000) + QVector<int>{2000} + QVector<int>(5, 1000) + QVector<int>{3000};
}

} // namespace

void tst_UvFactorCharacterization::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_UvFactorCharacterization::init()
{
    QSettings().clear();
    f.start();
}

void tst_UvFactorCharacterization::cleanup()
{
    Prompt::setAnswerer(nullptr);
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.GarbleReplies(nullptr);
}

void tst_UvFactorCharacterization::cleanupTestCase()
{
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

// Every box answered with its default: four sequences, the filter switch
// turned for M1 when asked, each ratio matched, the UV bit added to the record.
void tst_UvFactorCharacterization::wholeRun_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("nothing done") << 0 << 2;
    QTest::newRow("lamp done") << 1 << 3;
}

void tst_UvFactorCharacterization::wholeRun()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QVERIFY(f.setState({{QStringLiteral("scanHead"), QJsonObject{{QStringLiteral("lampCharacterization"), before}}}}));
    VirtualDeviceClock clock;
    answer({});
    run();

    QStringList expected;
    for (int n = 1; n <= 4; ++n) {
        expected << QStringLiteral("Verify UV Factor Characterization %1").arg(n);
        if (n == 3)
            expected << QStringLiteral("Filter Position Verification");
        expected << QStringLiteral("White Calibration") << QStringLiteral("UV Factor Calibration")
                 << QStringLiteral("UV Factor Calibration");
    }
    expected << QStringLiteral("UV Factor Characterization Completion");
    QCOMPARE(titles(), expected);
    QVERIFY(m_answerer->prompts().at(9).contains(QLatin1String("set to the 1 position")));
    QCOMPARE(lastText(), Success);
    QCOMPARE(record(), after);
    QVERIFY(closed());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QCOMPARE(clock.waits, sequenceWaits() + sequenceWaits() + sequenceWaits() + sequenceWaits());

    // Each sequence's ratio moved from the preset, the sequence's own settings
    // are back, and the procedure's restore and the page's closing steps both ran.
    const QJsonObject parameters = scanHead().value(QStringLiteral("parameters")).toObject();
    for (const char* name : {"uvscanratiolo", "uvscanratiohi", "uvscanratioM1lo", "uvscanratioM1hi"})
        QVERIFY2(parameters.value(QLatin1String(name)).toInt() != 10000, name);
    QCOMPARE(parameters.value(QStringLiteral("MaxScanRotPerPacket")).toInt(), 8);
    QCOMPARE(scanHead().value(QStringLiteral("processMask")).toString(), QStringLiteral("AUTO"));
    QCOMPARE(f.commands().count(QStringLiteral("Param Set LampCharacterization %1").arg(after)), 1);
    QCOMPARE(f.commands().count(QStringLiteral("Scan Set Gain Auto")), 2);
}

void tst_UvFactorCharacterization::exits_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("text");   // of a box shown; empty: no box at all
    QTest::addColumn<bool>("closing");   // the closing steps were sent
    QTest::addColumn<int>("record");     // LampCharacterization afterwards

    const auto state = [](int record, const QJsonObject& measurement = {}) {
        return Setup([=](DevicePageFixture& f) {
            QVERIFY(f.setState({{QStringLiteral("scanHead"),
                                 QJsonObject{{QStringLiteral("lampCharacterization"), record}}},
                                {QStringLiteral("measurement"), measurement}}));
        });
    };
    const auto serial = [](const char* number) {
        return Setup([=](DevicePageFixture& f) { QVERIFY(f.sim.SetSerialNumber(number)); });
    };
    const auto canned = [](const char* pattern, const char* reply, int record = 0) {
        return Setup([=](DevicePageFixture& f) {
            QVERIFY(f.setState({{QStringLiteral("scanHead"), QJsonObject{{QStringLiteral("lampCharacterization"), record}}}}));
            SimulatedInstrument::answer(f.sim, pattern, QString::fromLatin1(reply));
        });
    };
    const QString invalid = QStringLiteral("Connected instrument contains invalid serial number.");
    const QString aborted = QStringLiteral("UV Factor Characterization aborted");
    const QString firmware = QStringLiteral("The current firmware version of the connected instrument is out of date "
                                            "and must be upgraded to the latest version in order to perform UV "
                                            "Factor Characterization.");
    const QStringList none;
    const QStringList eightOk{"Ok", "Ok", "Ok", "Ok", "Ok", "Ok", "Ok", "Ok"};

    QTest::newRow("serial of 5 digits") << serial("12345") << none << invalid << false << 0;
    QTest::newRow("serial of 6 digits") << serial("123456") << none << Success << true << 2;
    // A run that does not start says why; the level comes back whatever the raise's answer.
    const auto garbled = [](const char* pattern) {
        return Setup([=](DevicePageFixture& f) { f.sim.GarbleReplies(pattern); });
    };
    const QString noAccess = QStringLiteral("The UV Factor Characterization process did not start: the instrument "
                                            "did not grant access at the factory level.");
    const QString noRecord = QStringLiteral("The UV Factor Characterization process did not start: the record of "
                                            "the characterizations done before could not be read.");
    QTest::newRow("factory level refused") << canned("^Access Set Level Factory$", "") << none << noAccess
                                           << false << 0;
    // A raise neither confirmed nor refused in words may have been carried
    // out: it is taken back, and the box says only what is known.
    const QString unconfirmed = QStringLiteral("The UV Factor Characterization process did not start: the instrument "
                                               "did not confirm access at the factory level, so the access was taken "
                                               "back.");
    const auto lost = [](const char* pattern) {
        return Setup([=](DevicePageFixture& f) { f.sim.LoseReplies(pattern); });
    };
    QTest::newRow("factory level garbled") << canned("^Access Set Level Factory$", "\x7f#") << none << unconfirmed
                                           << false << 0;
    QTest::newRow("factory level carried out, answer garbled") << garbled("^Access Set Level Factory$") << none
                                                               << unconfirmed << false << 0;
    QTest::newRow("factory level carried out, answer lost") << lost("^Access Set Level Factory$") << none
                                                            << unconfirmed << false << 0;
    QTest::newRow("record refused") << canned("^PARAM GET LAMPCHARACTERIZATION$", "") << none << noRecord << false
                                    << 0;
    QTest::newRow("record garbled") << garbled("^PARAM GET LAMPCHARACTERIZATION$") << none << noRecord << false << 0;
    QTest::newRow("record reads 5") << canned("^PARAM GET LAMPCHARACTERIZATION$", "5") << none << noRecord << false
                                    << 0;
    QTest::newRow("done: Abort") << state(3) << QStringList{"Abort"} << aborted << false << 3;
    QTest::newRow("done: firmware 1.9") << canned("^Param Get Firmware$", "1.9", 2) << QStringList{"Apply"}
                                        << firmware << false << 2;
    // No version: the run fails, and says why.
    const QString noVersion = Failure + QStringLiteral("\n\nThe firmware version of the connected instrument could "
                                                       "not be read, so the characterization was not run.");
    QTest::newRow("done: no firmware reply") << canned("^Param Get Firmware$", "", 2) << QStringList{"Apply"}
                                             << noVersion << true << 2;
    // A firmware reply that does not read tells no version: as no reply.
    QTest::newRow("done: firmware reply garbled") << canned("^Param Get Firmware$", "\x7f#?", 2)
                                                  << QStringList{"Apply"} << noVersion << true << 2;
    QTest::newRow("done: firmware 2.0") << canned("^Param Get Firmware$", "2.0.1", 3) << QStringList{"Apply"}
                                        << Success << true << 3;
    // The operator's Abort is a cancel, and said so.
    QTest::newRow("Abort in sequence 3") << state(0) << eightOk + QStringList{"Abort"} << Cancelled << true << 0;
    QTest::newRow("filter wrong, then Abort")
        << state(0, {{"filterPosition", true}, {"operatorTurnsSwitch", false}}) << QStringList{"Ok", "Abort"}
        << Cancelled << true << 0;
    // A switch that gives no position is not asked about again and again.
    QTest::newRow("filter read refused") << canned("FILTERPOSITION", "") << none << Failure << true << 0;
    QTest::newRow("filter read garbled") << canned("FILTERPOSITION", "\x7f#") << none << Failure << true << 0;
    // Nor a head that reports no position: the run ends with that word.
    const QString unanswered = QStringLiteral("The instrument did not answer when asked for the position of its head.");
    QTest::newRow("read position refused") << canned("^meas get READPOSITION$", "") << none << unanswered << true
                                           << 0;
    QTest::newRow("read position garbled") << canned("^meas get READPOSITION$", "\x7f#") << none << unanswered
                                           << true << 0;
    QTest::newRow("calibration status 'BUSY ok'") << canned("^CalStatus Get$", "BUSY ok") << none
                                              << QStringLiteral("Calibration is not complete.") << true << 0;
    QTest::newRow("calibration status 'ok done'") << canned("^CalStatus Get$", "ok done") << none << Success << true
                                                  << 2;
    QTest::newRow("white calibration refused") << canned("^CalWhite run$", "") << none
                                               << QStringLiteral("White Calibration failed.") << true << 0;
    // The record's plain text read at the end (its second; the first is the start's).
    const auto atEnd = [](int kind, const char* reply, int record = 0) {
        return Setup([=](DevicePageFixture& f) {
            QVERIFY(f.setState({{QStringLiteral("scanHead"), QJsonObject{{QStringLiteral("lampCharacterization"), record}}}}));
            QVERIFY(f.sim.FaultReply("(?-i)^Param Get LampCharacterization$", kind, 2, 1, reply));
        });
    };
    QTest::newRow("restore reads 5") << atEnd(8, "5") << none << Failure << true << 0;
    QTest::newRow("restore reads nothing") << atEnd(7, nullptr, 1) << none << Failure << true << 1;
    // One read of the record at the end is no record to write back: read
    // again in the service frame, it holds the lamp's bit, which stays.
    QTest::newRow("restore reads 0, the lamp's bit set") << atEnd(8, "0", 1) << none << Failure << true << 1;
    QTest::newRow("spot factor refused") << canned("^Meas get uvfactor$", "") << none << Failure << true << 0;
    // A factor that is no finite number never matches: no completion, no bit.
    QTest::newRow("factor nan") << canned("^Meas get uvfactor$", "nan") << none << Failure << true << 0;
    QTest::newRow("factor inf") << canned("^Meas get uvfactor$", "inf") << none << Failure << true << 0;
    QTest::newRow("factor 1e400") << canned("^Meas get uvfactor$", "1e400") << none << Failure << true << 0;
    QTest::newRow("search read-out nan") << canned("(?-i)^meas get uvfactor$", "nan") << none << Failure << true << 0;
    QTest::newRow("scan fetch refused") << canned("^Scan Get !$", "") << none << Failure << true << 0;
    QTest::newRow("ratio never matches")
        << Setup([](DevicePageFixture& f) {
               QVERIFY(f.setState({{QStringLiteral("scanHead"), QJsonObject{{QStringLiteral("uvScanStuck"), true}}}}));
           })
        << none << Failure << true << 0;
}

void tst_UvFactorCharacterization::exits()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, answers);
    QFETCH(QString, text);
    QFETCH(bool, closing);
    QFETCH(int, record);

    setup(f);
    f.sim.ClearCommandLog();
    VirtualDeviceClock clock;
    answer(answers);
    run();

    if (text.isEmpty())
        QVERIFY(m_answerer->prompts().isEmpty());
    else
        QVERIFY2(m_answerer->prompts().join(QLatin1Char('\n')).contains(text), qPrintable(m_answerer->prompts().join('\n')));
    // The page's outcome box ends every run that sent the closing steps.
    if (closing) {
        const QString outcome = lastText().section(QStringLiteral("\n\n"), 0, 0);
        QVERIFY(outcome == Success || outcome == Failure || outcome == Cancelled);
    }
    QCOMPARE(closed(), closing);
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.FailCommands(nullptr, 0);
    f.sim.GarbleReplies(nullptr);
    QCOMPARE(this->record(), record);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    if (text == QLatin1String("Connected instrument contains invalid serial number."))
        QVERIFY(f.commands().isEmpty());
    // Nothing outside 0 to 200000 reached the instrument.
    for (const QString& line : f.commands()) {
        if (line.startsWith(QLatin1String("Param Set uvscanratio"))) {
            const int value = line.section(QLatin1Char(' '), 3).toInt();
            QVERIFY2(value >= 0 && value <= 200000, qPrintable(line));
        }
    }
}

// The progress dialog's Cancel during a five-second wait ends the run: the
// closing steps, the box that says it was cancelled, the user level.
void tst_UvFactorCharacterization::cancelInAWait()
{
    QProgressDialog dialog;
    f.page->attachProgress(dialog);
    HookedClock clock;
    clock.at = 2;
    clock.hook = [&] {
        QVERIFY(dialog.isVisible());
        QPushButton* cancel = dialog.findChild<QPushButton*>();
        QVERIFY(cancel);
        cancel->click();
    };
    answer({});
    run();
    QCOMPARE(clock.waits.size(), 3);
    QCOMPARE(lastText(), Cancelled);
    QVERIFY(closed());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QCOMPARE(record(), 0);
    QVERIFY(!dialog.isVisible());
    QVERIFY(f.page->isEnabled());

    // The next run starts afresh: the flag was cleared.
    VirtualDeviceClock plain;
    answer({});
    run();
    QCOMPARE(lastText(), Success);
}

// A Cancel clicked in the last moment of a wait belongs to that wait: its
// click still in the event queue when the time is up, or its button pressed
// then and released just after. The run ends there, and the next question
// never opens to swallow the click. One row per step that waits, for both
// characterisations on the page.
// The reads that decide whether the run is asked for again (the completion
// record at the start) and whether the firmware is out of date (its version
// on the repeat path), each with one reply wrong at one occurrence, of every
// kind: neither an untrue "already completed" nor an untrue "out of date".
// A run that starts is ended at its first question.
void tst_UvFactorCharacterization::startReadsWrongOnceDecideNothing_data()
{
    // The record read in the service frame, then as plain text; the lamp's
    // bit alone (1) is not the UV's. The firmware read twice, on an
    // instrument that has done both characterisations (3).
    StartReadFaultRows::add({
        {"start record, service frame", 1, "(?-i)^PARAM GET LAMPCHARACTERIZATION$", 1, "3", "0=2"},
        {"start record, plain text", 1, "(?-i)^Param Get LampCharacterization$", 1, "2", "0=3"},
        {"firmware, first read", 3, "^Param Get Firmware$", 1, "1.9", nullptr},
        {"firmware, second read", 3, "^Param Get Firmware$", 2, "0.9.1", nullptr},
    });
}

void tst_UvFactorCharacterization::startReadsWrongOnceDecideNothing()
{
    QFETCH(int, held);
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, text);

    QVERIFY(f.setState({{QStringLiteral("scanHead"), QJsonObject{{QStringLiteral("lampCharacterization"), held}}}}));
    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, occurrence, 1, text.isEmpty() ? nullptr : text.constData()));
    VirtualDeviceClock clock;
    // Apply to the repeat's question; Abort at the first sequence's.
    answer(held & 2 ? QStringList{"Apply", "Abort"} : QStringList{"Abort"});
    run();
    QVERIFY2(f.sim.ReplyFaultsApplied() > 0, "The fault changed no reply");
    SimulatedInstrument::clearFaults(f.sim);

    const QString prompts = m_answerer->prompts().join(QLatin1Char('\n'));
    if (!(held & 2))
        QVERIFY2(!prompts.contains(QLatin1String("already been completed")), qPrintable(prompts));
    QVERIFY2(!prompts.contains(QLatin1String("out of date")), qPrintable(prompts));
    // A run that did not go on says why.
    if (!prompts.contains(QLatin1String("Verify UV Factor Characterization 1")))
        QVERIFY2(prompts.contains(QLatin1String("could not be read")), qPrintable(prompts));
    QCOMPARE(record(), held);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

void tst_UvFactorCharacterization::cancelAtTheEndOfAWait_data()
{
    QTest::addColumn<bool>("m1");       // the M1 part 2 calibration, else the UV characterisation
    QTest::addColumn<int>("at");        // the wait (from 0) at whose end Cancel is clicked
    QTest::addColumn<QString>("label"); // what the dialog reads then
    QTest::addColumn<bool>("held");     // pressed then, released after the time is up; else a queued click

    const QString calibrate = QStringLiteral("Sequence %1 of 4: Preparing To Calibrate...");
    const QString paper = QStringLiteral("Sequence 1 of 4: Preparing To Measure Paper...");
    QTest::newRow("UV: calibration") << false << 4 << calibrate.arg(1) << false;
    QTest::newRow("UV: before the spot") << false << 9 << paper << false;
    QTest::newRow("UV: the spot") << false << 10 << paper << false;
    QTest::newRow("UV: before the scan") << false << 15 << paper << false;
    QTest::newRow("UV: the scan") << false << 16 << paper << false;
    QTest::newRow("UV: calibration of sequence 3") << false << 2 * 17 + 4 << calibrate.arg(3) << false;
    QTest::newRow("UV: calibration, released late") << false << 4 << calibrate.arg(1) << true;
    QTest::newRow("M1: calibration") << true << 4 << "Preparing To Calibrate..." << false;
    QTest::newRow("M1: the spot") << true << 5 << "Preparing To Calibrate..." << false;
    QTest::newRow("M1: after the spot") << true << 6 << "Preparing To Calibrate..." << false;
    QTest::newRow("M1: before the scan") << true << 11 << "Preparing To apply scan correction..." << false;
    QTest::newRow("M1: the scan") << true << 12 << "Preparing To apply scan correction..." << false;
    QTest::newRow("M1: the scan, released late") << true << 12 << "Preparing To apply scan correction..." << true;
}

void tst_UvFactorCharacterization::cancelAtTheEndOfAWait()
{
    QFETCH(bool, m1);
    QFETCH(int, at);
    QFETCH(QString, label);
    QFETCH(bool, held);

    QProgressDialog dialog;
    f.page->attachProgress(dialog);
    QPushButton* cancel = dialog.findChild<QPushButton*>();
    QVERIFY(cancel);
    HookedClock clock;
    clock.at = at;
    QString seen;
    int asked = -1;
    clock.hook = [&] {
        seen = dialog.labelText();
        asked = m_answerer->prompts().size();
        if (held) {
            // Through the window, as the window system delivers it.
            QWindow* window = dialog.windowHandle();
            const QPoint point = cancel->mapTo(&dialog, cancel->rect().center());
            QTest::mousePress(window, Qt::LeftButton, {}, point);
            QVERIFY(cancel->isDown());
            QTimer::singleShot(50, &dialog, [window, point] { QTest::mouseRelease(window, Qt::LeftButton, {}, point); });
        } else {
            // Handed over by the window system, not yet delivered.
            QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
        }
    };
    answer({});
    if (m1)
        QVERIFY(!f.page->m1Part2()->PerformM1Part2Calibration());
    else
        run();

    QCOMPARE(seen, label);
    QCOMPARE(clock.waits.size(), at + 1);
    if (m1) {
        QVERIFY(f.page->m1Part2()->isCancelled());
        QCOMPARE(m_answerer->prompts().size(), asked);
    } else {
        // Only the completion box came after.
        QCOMPARE(m_answerer->prompts().size(), asked + 1);
        QCOMPARE(lastText(), Cancelled);
        QVERIFY(closed());
    }
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QVERIFY(!dialog.isVisible());
}

// The system's clock runs an event loop while it waits: a Cancel clicked
// during a ten-minute wait ends it (the test would hang otherwise), and a
// wait nobody cancels passes whole.
void tst_UvFactorCharacterization::systemClockHearsTheCancel()
{
    QVERIFY(!qEnvironmentVariableIsSet("OMBREL_WAIT_SCALE"));
    QPushButton cancel;
    bool cancelled = false;
    connect(&cancel, &QPushButton::clicked, [&cancelled] { cancelled = true; });
    const auto asked = [&cancelled] { return cancelled; };
    QTimer::singleShot(10, &cancel, &QPushButton::click);
    QVERIFY(!DeviceClock::current().wait(10 * 60 * 1000, asked));
    QVERIFY(cancelled);

    cancelled = false;
    QVERIFY(DeviceClock::current().wait(5, asked));
    QVERIFY(!cancelled);
}

// The shared dialog never opens on an earlier operation's label, and within a
// sequence it says which one runs.
void tst_UvFactorCharacterization::dialogLabels()
{
    QProgressDialog dialog;
    dialog.setLabelText(QStringLiteral("Loading Kolvane Library"));
    f.page->attachProgress(dialog);
    DialogLabelWatcher watcher(dialog);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(f.setState({{QStringLiteral("scanHead"), QJsonObject{{QStringLiteral("lampCharacterization"), 0}}}}));
        HookedClock clock;
        // The first wait of sequence 2, and the last of the run.
        QStringList seen;
        clock.at = 17;
        clock.hook = [&] {
            seen << dialog.labelText();
            clock.at = 4 * 17 - 1;
        };
        answer({});
        run();
        QCOMPARE(lastText(), Success);
        QCOMPARE(seen, (QStringList{"Sequence 2 of 4: Preparing To Calibrate...",
                                    "Sequence 4 of 4: Preparing To Measure Paper..."}));
    }
    const QString start = QStringLiteral("Starting the UV Factor Characterization...");
    QCOMPARE(watcher.labelsAtShow, (QStringList{start, start}));
}

// A sequence that ends without a match leaves its scan ratio as it found it:
// not the preset, not the last value of the search.
void tst_UvFactorCharacterization::failedSequenceKeepsItsRatio_data()
{
    QTest::addColumn<QJsonObject>("head");
    QTest::addColumn<QByteArray>("pattern"); // canned answer "nan"
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("cancelAtWait");   // -1: no cancel

    const QStringList none;
    QTest::newRow("ratio never matches") << QJsonObject{{"uvScanStuck", true}} << QByteArray() << none << -1;
    QTest::newRow("search read-out nan") << QJsonObject() << QByteArray("(?-i)^meas get uvfactor$") << none << -1;
    QTest::newRow("Abort before the scan") << QJsonObject() << QByteArray() << QStringList{"Ok", "Ok", "Ok", "Abort"}
                                           << -1;
    // The wait before the scan's first packet, after the preset was written.
    QTest::newRow("cancel before the scan") << QJsonObject() << QByteArray() << none << 16;
}

void tst_UvFactorCharacterization::failedSequenceKeepsItsRatio()
{
    QFETCH(QJsonObject, head);
    QFETCH(QByteArray, pattern);
    QFETCH(QStringList, answers);
    QFETCH(int, cancelAtWait);

    const QStringList names{"uvscanratiolo", "uvscanratiohi", "uvscanratioM1lo", "uvscanratioM1hi"};
    QJsonObject before;
    for (int i = 0; i < names.size(); ++i)
        before.insert(names.at(i), 12345 + i);
    head.insert(QStringLiteral("parameters"), before);
    QVERIFY(f.setState({{QStringLiteral("scanHead"), head}}));
    if (!pattern.isEmpty())
        SimulatedInstrument::answer(f.sim, pattern, QStringLiteral("nan"));
    QProgressDialog dialog;
    f.page->attachProgress(dialog);
    HookedClock clock;
    clock.at = cancelAtWait;
    clock.hook = [&] { emit dialog.canceled(); };
    answer(answers);
    run();
    f.sim.AnswerCommands(nullptr, nullptr);

    QCOMPARE(lastText(), cancelAtWait < 0 && !answers.contains(QStringLiteral("Abort")) ? Failure : Cancelled);
    // The first sequence had set its preset before it failed.
    QVERIFY(f.commands().contains(QStringLiteral("Param Set uvscanratiolo 10000")));
    const QJsonObject after = scanHead().value(QStringLiteral("parameters")).toObject();
    for (const QString& name : names)
        QCOMPARE(after.value(name).toInt(), before.value(name).toInt());
    // Back on the instrument: nothing is left for the next connection to write.
    QVERIFY(UvScanRatioJournal::pending(QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)())).isEmpty());
    QCOMPARE(record(), 0);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A reply that does not read as what it answers is never a result: a scan
// read-out that is no read-out (the instrument may not have made it, and the
// factor read after it would be the previous one), or a characterisation
// record that is no record. The run fails and says so, every ratio is as it
// was before the run, and the record keeps both bits.
void tst_UvFactorCharacterization::unreadReplyIsNeverStored_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("carriedOut"); // the command is carried out and only its reply garbled
    QTest::addColumn<int>("clearAtWait"); // the fault ends at this wait; -1: never
    QTest::addColumn<bool>("matched");    // every sequence found its ratio before the fault
    QTest::addColumn<bool>("afterStart"); // the fault starts at the first wait, after the start's reads

    // The first wait of sequence 2: only sequence 1's read-outs are garbled.
    QTest::newRow("sequence 1's scan read-outs garbled") << QByteArray("(?-i)^meas extract scanuv uvx r0$") << false
                                                         << 17 << false << false;
    QTest::newRow("every scan read-out garbled") << QByteArray("(?-i)^meas extract scanuv uvx r0$") << false << -1
                                                 << false << false;
    QTest::newRow("spot read-out garbled") << QByteArray("^Meas extract uv UVX$") << false << -1 << false << false;
    QTest::newRow("scan packets carried out, replies garbled") << QByteArray("^Scan Get( |$)") << true << -1 << false
                                                               << false;
    QTest::newRow("final record read garbled") << QByteArray("(?-i)^Param Get LampCharacterization$") << false << -1
                                               << true << true;
    QTest::newRow("final record read carried out, reply garbled")
        << QByteArray("(?-i)^Param Get LampCharacterization$") << true << -1 << true << true;
}

void tst_UvFactorCharacterization::unreadReplyIsNeverStored()
{
    QFETCH(QByteArray, pattern);
    QFETCH(bool, carriedOut);
    QFETCH(int, clearAtWait);
    QFETCH(bool, matched);
    QFETCH(bool, afterStart);

    const QStringList names{"uvscanratiolo", "uvscanratiohi", "uvscanratioM1lo", "uvscanratioM1hi"};
    QJsonObject before;
    for (int i = 0; i < names.size(); ++i)
        before.insert(names.at(i), 12345 + i);
    QVERIFY(f.setState({{QStringLiteral("scanHead"),
                         QJsonObject{{QStringLiteral("parameters"), before}, {QStringLiteral("lampCharacterization"), 1}}}}));
    const auto fault = [&] {
        if (carriedOut)
            f.sim.GarbleReplies(pattern.constData());
        else
            f.sim.AnswerCommands(pattern.constData(), "\x7f#?");
    };
    HookedClock clock;
    if (afterStart) {
        clock.at = 0;
        clock.hook = fault;
    } else {
        fault();
        clock.at = clearAtWait;
        clock.hook = [this] { f.sim.AnswerCommands(nullptr, nullptr); };
    }
    answer({});
    run();
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.GarbleReplies(nullptr);

    QCOMPARE(lastText(), Failure);
    // Each ratio is the one found, or the one before the run: never the preset.
    const QJsonObject after = scanHead().value(QStringLiteral("parameters")).toObject();
    for (const QString& name : names) {
        const int ratio = after.value(name).toInt();
        if (matched)
            QVERIFY2(ratio != before.value(name).toInt() && ratio != 10000, qPrintable(name));
        else
            QCOMPARE(ratio, before.value(name).toInt());
    }
    QVERIFY(UvScanRatioJournal::pending(QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)())).isEmpty());
    QCOMPARE(record(), 1);
    QVERIFY(closed());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A reply that reads as a number but is none a measurement gives (a UV
// factor of 1e308 or below 0, a read-out below 0) is no reading: the run
// fails, and no ratio is found with it. The instrument answers each command
// here (carried out, its reply replaced) at the occurrence given (0: every
// one).
void tst_UvFactorCharacterization::numbersNoMeasurementGivesKeepEveryRatio_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("reply");

    QByteArray negative;
    for (int i = 0; i < 31; ++i)
        negative += (i ? " -" : "-") + QByteArray::number(88.0 + i / 10.0, 'f', 3);
    // Both spellings: the spot's and the search's.
    QTest::newRow("every UV factor 1e308") << QByteArray("^Meas get uvfactor$") << 0 << QByteArray("1e308");
    QTest::newRow("every UV factor negative") << QByteArray("^Meas get uvfactor$") << 0 << QByteArray("-1.2000");
    QTest::newRow("the first scan's UV factor 1e308") << QByteArray("^Meas get uvfactor$") << 3 << QByteArray("1e308");
    QTest::newRow("the spot read-out every value negative") << QByteArray("^Meas extract uv UVX$") << 0 << negative;
    QTest::newRow("the scan read-out beyond the detector")
        << QByteArray("^meas extract scanuv uvx r0$") << 0 << QByteArray("70000 ").repeated(30) + "70000";
    // At the ceilings: a UV factor of 100, a read-out value at the detector's
    // full count (saturated).
    QTest::newRow("every UV factor 100") << QByteArray("^Meas get uvfactor$") << 0 << QByteArray("100");
    QTest::newRow("the spot read-out with a value at the detector's full count")
        << QByteArray("^Meas extract uv UVX$") << 0 << QByteArray("88.5 ").repeated(30) + "65535";
    // One factor at every read, the spot's, the scan's and the search's: it
    // agrees at the preset, and does not move with the ratio.
    QTest::newRow("every UV factor the same") << QByteArray("^Meas get uvfactor$") << 0 << QByteArray("1.2000");
}

void tst_UvFactorCharacterization::numbersNoMeasurementGivesKeepEveryRatio()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, reply);

    QVERIFY(runFaulted(pattern, 8, occurrence, reply) > 0);
    QCOMPARE(lastText(), Failure);
    // The operator is told why.
    QVERIFY2(titles().contains(QStringLiteral("Reading Verification")), qPrintable(m_answerer->prompts().join('\n')));
    // A reading that does not follow the ratio is said, in plain words, never to have matched.
    if (reply == "1.2000") {
        const QString said = m_answerer->prompts().join(QLatin1Char('\n'));
        QVERIFY2(said.contains(QStringLiteral("The UV factor read 1.2 again after the scan ratio was changed: the "
                                              "reading does not follow the measurement, so the scan's UV factor never "
                                              "matched the spot's.")),
                 qPrintable(said));
    }
    everyRatioKept();
}

// A factor read once that is a factor, but of another moment: the spot's own
// at a step of the search (its first move sets the preset again), a wrong
// one at the spot's second read. The search takes a match only when the
// factor read again at that ratio agrees, and the spot's and the scan's
// factors are read twice: the sequence fails, and every ratio is as before.
void tst_UvFactorCharacterization::factorOfAnotherMomentKeepsEveryRatio_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind"); // 21: the first read's reply again; 8: the text
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("told"); // "Reading Verification" says why

    // The spot's factor is read twice, the scan's twice: the search's first
    // read is the fifth.
    QTest::newRow("the first move's factor the spot's") << QByteArray("^meas get uvfactor$") << 21 << 5 << QByteArray()
                                                        << false;
    QTest::newRow("the third step's factor the spot's") << QByteArray("^meas get uvfactor$") << 21 << 7 << QByteArray()
                                                        << false;
    QTest::newRow("the spot's factor 99.99 at its second read") << QByteArray("^Meas get uvfactor$") << 8 << 2
                                                                << QByteArray("99.99") << true;
}

void tst_UvFactorCharacterization::factorOfAnotherMomentKeepsEveryRatio()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, text);
    QFETCH(bool, told);

    QCOMPARE(runFaulted(pattern, kind, occurrence, text), 1);
    QCOMPARE(lastText(), Failure);
    QCOMPARE(titles().contains(QStringLiteral("Reading Verification")), told);
    everyRatioKept();
}

// The ratio a sequence will write back is read twice, and only two reads
// that agree are noted: a read cut short ("12345" read as "12") is never the
// value that goes back, after a search that fails nor at the next
// connection after the instrument went away.
void tst_UvFactorCharacterization::ratioReadCutShortIsNeverNoted_data()
{
    QTest::addColumn<int>("occurrence"); // of the cut read; 0: every one
    QTest::addColumn<bool>("unplug");    // in the search; else the search never matches

    QTest::newRow("first read cut short, the search fails") << 1 << false;
    QTest::newRow("every read cut short, the search fails") << 0 << false;
    QTest::newRow("first read cut short, unplugged in the search") << 1 << true;
    QTest::newRow("every read cut short, unplugged in the search") << 0 << true;
}

void tst_UvFactorCharacterization::ratioReadCutShortIsNeverNoted()
{
    QFETCH(int, occurrence);
    QFETCH(bool, unplug);

    QJsonObject head{{QStringLiteral("parameters"), ratiosBefore()}};
    if (!unplug)
        head.insert(QStringLiteral("uvScanStuck"), true);
    QVERIFY(f.setState({{QStringLiteral("scanHead"), head}}));
    QVERIFY(f.sim.FaultReply("^Param Get uvscanratiolo$", 3, occurrence, 1, nullptr));
    HookedClock clock;
    if (unplug) {
        // The wait before the first sequence's scan, as the search is near.
        clock.at = 16;
        clock.hook = [&] { f.sim.DisconnectAfter(30); };
    }
    answer({});
    run();
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(f.sim);
    f.sim.DisconnectAfter(-1);
    QStringList said = m_answerer->prompts();

    // The next connection.
    f.sim.SetAttached(1);
    if (!InstrumentSource::isConnected())
        QVERIFY(SimulatedInstrument::connect());
    answer({});
    f.page->restoreInterruptedSettings();
    said += m_answerer->prompts();

    QCOMPARE(ratios().value(QStringLiteral("uvscanratiolo")).toInt(), 12345);
    QVERIFY(nothingNoted());
    const QString all = said.join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QRegularExpression(QStringLiteral("\\b12\\b"))), qPrintable(all));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A sequence whose ratio cannot be set back (the instrument is unplugged in
// the middle of the search, or refuses the write) names the ratio left and
// what happens to it; the next connection writes the old value back, says
// so, and leaves the instrument at the user level.
void tst_UvFactorCharacterization::ratioLeftIsNamedAndGoesBackAtTheNextConnection_data()
{
    QTest::addColumn<int>("sequence");      // 1 to 4
    QTest::addColumn<bool>("unplug");       // else the write-back is refused
    QTest::addColumn<QString>("outcome");   // the completion box's first line

    const QString disconnected =
        QStringLiteral("The UV Factor Characterization process failed: the instrument was disconnected.");
    QTest::newRow("unplugged in the search of sequence 2") << 2 << true << disconnected;
    QTest::newRow("unplugged in the search of sequence 4") << 4 << true << disconnected;
    QTest::newRow("write-back of sequence 1 refused") << 1 << false << Failure;
}

void tst_UvFactorCharacterization::ratioLeftIsNamedAndGoesBackAtTheNextConnection()
{
    QFETCH(int, sequence);
    QFETCH(bool, unplug);
    QFETCH(QString, outcome);

    const QStringList names{"uvscanratiolo", "uvscanratiohi", "uvscanratioM1lo", "uvscanratioM1hi"};
    const QString name = names.at(sequence - 1);
    QJsonObject before;
    for (int i = 0; i < names.size(); ++i)
        before.insert(names.at(i), 12345 + i);
    const int old = before.value(name).toInt();
    QJsonObject head{{QStringLiteral("parameters"), before}};
    if (!unplug)
        head.insert(QStringLiteral("uvScanStuck"), true);
    QVERIFY(f.setState({{QStringLiteral("scanHead"), head}}));
    const QString serial = QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)());
    HookedClock clock;
    if (unplug) {
        // The wait before the sequence's scan; the search's evaluations
        // start a dozen commands after it.
        clock.at = 17 * (sequence - 1) + 16;
        clock.hook = [&] { f.sim.DisconnectAfter(30); };
    } else {
        f.sim.FailCommands(qPrintable(QStringLiteral("^Param Set %1 %2$").arg(name).arg(old)), 0);
    }
    answer({});
    run();
    f.sim.DisconnectAfter(-1);
    f.sim.FailCommands(nullptr, 0);

    // The search had moved the ratio, and nothing set it back.
    const int left = scanHead().value(QStringLiteral("parameters")).toObject().value(name).toInt();
    QVERIFY2(left != old && left != 10000, qPrintable(QString::number(left)));
    // A run that lost the instrument left its scan working settings too, and says so.
    const QString scanSettingsLeft =
        unplug ? QStringLiteral("\n\nThe instrument's scan working settings (process mask, scan gain, scan packet size "
                                "and the calibration and communication timeouts) may be left as the run set them. They "
                                "will be set back to their defaults when the instrument is connected again.")
               : QString();
    QCOMPARE(lastText(), outcome + QStringLiteral("\n\nThe UV scan ratio %1 may be left at a value of the interrupted "
                                                  "search. Its value before the run, %2, will be written back when "
                                                  "the instrument is connected again.")
                                       .arg(name)
                                       .arg(old)
                             + scanSettingsLeft);
    if (unplug) {
        const QJsonObject left = scanHead();
        QVERIFY2(left.value(QStringLiteral("processMask")).toString() != QLatin1String("AUTO")
                     || left.value(QStringLiteral("parameters")).toObject().value("MaxScanRotPerPacket").toInt() != 8,
                 qPrintable(QJsonDocument(left).toJson()));
    }

    // The next connection, even of a program started afresh (the note is
    // kept in the settings under the serial number).
    QCOMPARE(UvScanRatioJournal::pending(serial).size(), 1);
    f.sim.SetAttached(1);
    QVERIFY(SimulatedInstrument::connect());
    f.sim.ClearCommandLog();
    answer({});
    f.page->restoreInterruptedSettings();
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("UV Scan Ratios Restored | A UV Factor Characterization on this instrument "
                                        "was interrupted during a scan ratio search.\nThe UV scan ratio %1 was set "
                                        "back to %2.%3")
                             .arg(name)
                             .arg(old)
                             .arg(unplug ? QStringLiteral("\nThe scan working settings were set back to their "
                                                          "defaults.")
                                         : QString())});
    const QJsonObject after = scanHead().value(QStringLiteral("parameters")).toObject();
    QCOMPARE(after.value(name).toInt(), old);
    // The scan working settings are the instrument's defaults again.
    QCOMPARE(scanHead().value(QStringLiteral("processMask")).toString(), QStringLiteral("AUTO"));
    QCOMPARE(scanHead().value(QStringLiteral("scanGain")).toString(), QStringLiteral("AUTO"));
    QCOMPARE(after.value(QStringLiteral("MaxScanRotPerPacket")).toInt(), 8);
    QCOMPARE(after.value(QStringLiteral("CalWhiteTimeout")).toInt(), 300);
    QCOMPARE(after.value(QStringLiteral("CalTolTemp")).toInt(), 5);
    QCOMPARE(after.value(QStringLiteral("ScanComTimeout")).toInt(), 30);
    QVERIFY(f.commands().contains(QStringLiteral("Param Set %1 %2").arg(name).arg(old)));
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));

    // Once back, it is not written again.
    f.sim.ClearCommandLog();
    answer({});
    f.page->restoreInterruptedSettings();
    QVERIFY(m_answerer->prompts().isEmpty());
    QVERIFY(f.commands().isEmpty());
}

// At the next connection a ratio counts as set back on the instrument's
// confirmation, or when it holds the value read back: a write carried out
// whose reply was lost is set back, and said so. Otherwise its note stays for
// the connection after, and the box says what the instrument showed: "could
// not" only when nothing was written or the instrument refused the write and
// holds another value; a write it may have carried out is unconfirmed. A
// return to the user level the instrument does not confirm is said in the
// same box.
void tst_UvFactorCharacterization::restoreAtConnectionCountsOnlyConfirmedWrites_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind");        // OmbrelSim_FaultReply: 0 garbled, 1 lost, 7 refused, 9 unplugged
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<QString>("told");    // "set back", "unconfirmed" or "could not"
    QTest::addColumn<bool>("raised");     // the level stays raised, and the box says so

    const QByteArray raise("^Access Set Level Factory$");
    const QByteArray write("^Param Set uvscanratiohi 12346$");
    const QByteArray back("^Access Set Level User$");
    // Without the factory level nothing is written; an answer to the raise
    // that is no refusal is followed by the return to the user level.
    QTest::newRow("factory level refused") << raise << 7 << false << "could not" << false;
    QTest::newRow("factory level carried out, answer garbled") << raise << 0 << true << "could not" << false;
    QTest::newRow("ratio write refused") << write << 7 << false << "could not" << false;
    QTest::newRow("ratio write garbled") << write << 0 << false << "unconfirmed" << false;
    QTest::newRow("ratio write lost") << write << 1 << false << "unconfirmed" << false;
    QTest::newRow("ratio write carried out, reply lost") << write << 1 << true << "set back" << false;
    QTest::newRow("ratio write carried out, reply garbled") << write << 0 << true << "set back" << false;
    QTest::newRow("ratio write carried out, reply a refusal") << write << 7 << true << "set back" << false;
    QTest::newRow("return to the user level garbled") << back << 0 << false << "set back" << true;
    QTest::newRow("return to the user level refused") << back << 7 << false << "set back" << true;
}

void tst_UvFactorCharacterization::restoreAtConnectionCountsOnlyConfirmedWrites()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(bool, carriedOut);
    QFETCH(QString, told);
    QFETCH(bool, raised);

    const QString serial = QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)());
    QVERIFY(f.setState({{"scanHead", QJsonObject{{"parameters", QJsonObject{{"uvscanratiohi", 40000}}}}}}));
    UvScanRatioJournal::note(serial, QStringLiteral("uvscanratiohi"), 12346);
    const auto ratio = [this] {
        return scanHead().value(QStringLiteral("parameters")).toObject().value(QStringLiteral("uvscanratiohi")).toInt();
    };
    const QString intro = QStringLiteral("A UV Factor Characterization on this instrument was interrupted during a "
                                         "scan ratio search.\n");
    const QString level = AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory);

    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, 0, carriedOut ? 1 : 0, nullptr));
    answer({});
    f.page->restoreInterruptedSettings();
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(f.sim);

    if (told == QLatin1String("set back")) {
        QCOMPARE(m_answerer->prompts(),
                 QStringList{QStringLiteral("UV Scan Ratios Restored | ") + intro
                             + QStringLiteral("The UV scan ratio uvscanratiohi was set back to 12346.")
                             + (raised ? QStringLiteral("\n\n") + level : QString())});
        QCOMPARE(f.accessLevel(), raised ? QStringLiteral("FACTORY") : QStringLiteral("USER"));
        QCOMPARE(ratio(), 12346);
        QVERIFY(UvScanRatioJournal::pending(serial).isEmpty());
        return;
    }
    const QString said =
        told == QLatin1String("could not")
            ? QStringLiteral("UV Scan Ratios Not Restored | ") + intro
                  + QStringLiteral("The UV scan ratio uvscanratiohi could not be set back to 12346; this is tried again "
                                   "at the next connection.")
            : QStringLiteral("UV Scan Ratios Not Confirmed | ") + intro
                  + QStringLiteral("The instrument did not confirm that the UV scan ratio uvscanratiohi was set back to "
                                   "12346, so it may not have been; this is tried again at the next connection.");
    QCOMPARE(m_answerer->prompts(), QStringList{said});
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QCOMPARE(ratio(), 40000);
    // Still noted: the next connection sets it back.
    QCOMPARE(UvScanRatioJournal::pending(serial).size(), 1);
    answer({});
    f.page->restoreInterruptedSettings();
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("UV Scan Ratios Restored | ") + intro
                                                + QStringLiteral("The UV scan ratio uvscanratiohi was set back to "
                                                                 "12346.")});
    QCOMPARE(ratio(), 12346);
    QVERIFY(UvScanRatioJournal::pending(serial).isEmpty());
}

// The settings are outside input: a noted value that is no ratio (beyond 32
// bits, out of range, not a number) is forgotten before anything is sent,
// and a run whose earlier note is such a value notes the ratio it finds.
void tst_UvFactorCharacterization::notedValuesOutsideTheRangeAreNeverSent_data()
{
    QTest::addColumn<QString>("noted");
    QTest::newRow("beyond 32 bits") << QStringLiteral("4294967301");
    QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999");
    QTest::newRow("negative") << QStringLiteral("-1");
    QTest::newRow("above the range") << QStringLiteral("200001");
    QTest::newRow("no number") << QStringLiteral("12abc");
}

void tst_UvFactorCharacterization::notedValuesOutsideTheRangeAreNeverSent()
{
    QFETCH(QString, noted);
    const QString serial = QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)());
    const QString key = UvScanRatioJournal::group(serial) + QStringLiteral("/uvscanratiolo");
    QSettings().setValue(key, noted);
    answer({});
    f.page->restoreInterruptedSettings();
    QVERIFY(m_answerer->prompts().isEmpty());
    QVERIFY(f.commands().isEmpty());
    QVERIFY(!QSettings().contains(key));

    // An interrupted run notes the value it finds in place and sets that back.
    QVERIFY(f.setState({{"scanHead", QJsonObject{{"uvScanStuck", true},
                                                 {"parameters", QJsonObject{{"uvscanratiolo", 12345}}}}}}));
    QSettings().setValue(key, noted);
    VirtualDeviceClock clock;
    answer({});
    run();
    QCOMPARE(lastText(), Failure);
    QCOMPARE(f.commands().filter(QStringLiteral("Param Set uvscanratiolo ")).last(),
             QStringLiteral("Param Set uvscanratiolo 12345"));
    QCOMPARE(scanHead().value(QStringLiteral("parameters")).toObject().value(QStringLiteral("uvscanratiolo")).toInt(),
             12345);
    QVERIFY(!QSettings().contains(key));
}

// The operator's Abort on a question of a sequence ends the run as a cancel,
// and the dialog reads the step asked about, never the wait before it. Every
// question opens over the progress dialog (centred on it, in the program's
// look); the completion box over the page.
void tst_UvFactorCharacterization::abortedQuestionSaysCancelled_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("label"); // the dialog's label at the aborted question

    QTest::newRow("first question") << QStringList{"Abort"}
                                    << QStringLiteral("Sequence 1 of 4: Verify UV Factor Characterization 1");
    QTest::newRow("second sequence's first question")
        << QStringList{"Ok", "Ok", "Ok", "Ok", "Abort"}
        << QStringLiteral("Sequence 2 of 4: Verify UV Factor Characterization 2");
    QTest::newRow("hold in place before the scan") << QStringList{"Ok", "Ok", "Ok", "Abort"}
                                                   << QStringLiteral("Sequence 1 of 4: UV Factor Calibration");
}

void tst_UvFactorCharacterization::abortedQuestionSaysCancelled()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, label);

    QProgressDialog dialog;
    f.page->attachProgress(dialog);
    VirtualDeviceClock clock;
    auto* answerer = new QuestionLabelAnswerer(answers);
    answerer->dialog = &dialog;
    m_answerer.reset(answerer);
    Prompt::setAnswerer(answerer);
    run();
    QCOMPARE(answerer->labels.value(answers.size() - 1), label);
    QCOMPARE(lastText(), Cancelled);
    QVERIFY(closed());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QCOMPARE(answerer->parents.size(), answers.size() + 1);
    for (int i = 0; i < answers.size(); ++i)
        QCOMPARE(answerer->parents.at(i), &dialog);
    QCOMPARE(answerer->parents.last(), f.page.get());
}

// The page made through its maker hands its procedures to the dialog: their
// signals drive it, and its Cancel reaches them only while they run.
void tst_UvFactorCharacterization::progressWiring()
{
    const AppPage made = DeviceProfileDetail::pageMaker()(nullptr, f.source.get(), nullptr);
    std::unique_ptr<QWidget> owner(made.widget);
    auto* page = qobject_cast<DeviceProfileDetail*>(made.widget);
    QVERIFY(page && made.attachProgress);
    QProgressDialog dialog;
    dialog.setRange(0, 100);
    made.attachProgress(dialog);

    for (CharacterisationProcedure* procedure :
         {static_cast<CharacterisationProcedure*>(page->uvFactorCharacterization()),
          static_cast<CharacterisationProcedure*>(page->m1Part2())}) {
        QCOMPARE(procedure->progressDialog(), &dialog);
        QCOMPARE(procedure->styleSheet(), CharacterisationProcedure::StyleSheet);
        emit procedure->setProgressDialogLabelText(QStringLiteral("Preparing To Measure Paper..."));
        emit procedure->progressChanged(40);
        QCOMPARE(dialog.labelText(), QStringLiteral("Preparing To Measure Paper..."));
        QCOMPARE(dialog.value(), 40);
        emit procedure->progressReset();
        QCOMPARE(dialog.value(), -1);

        emit dialog.canceled();
        QVERIFY(!procedure->isCancelled());
        {
            CharacterisationProcedure::Run run(*procedure);
            QVERIFY(dialog.isVisible());
            emit dialog.canceled();
            QVERIFY(procedure->isCancelled());
        }
        QVERIFY(!dialog.isVisible());
        CharacterisationProcedure::Run again(*procedure);
        QVERIFY(!procedure->isCancelled());
    }
}

// Whole runs on a channel that pads its replies or loses the answer to the
// completion record: padded read-outs read as they are, and a record the
// instrument wrote is read back, not told as failed.
void tst_UvFactorCharacterization::slippingChannel_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("kind"); // the simulator's reply fault
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<bool>("succeeds");

    for (const int kind : {4, 5}) {
        const QString padding = kind == 4 ? QStringLiteral("trailing blank") : QStringLiteral("line end");
        for (const char* command : {"^Meas extract uv UVX$", "^meas extract scanuv", "^meas get uvfactor$", "^Scan Get",
                                    "^Param Get LampCharacterization$"})
            QTest::addRow("%s, %s", command, qPrintable(padding)) << QByteArray(command) << kind << true << true;
    }
    QTest::newRow("record written, reply lost") << QByteArray("^Param Set LampCharacterization") << 1 << true << true;
    QTest::newRow("record written, reply garbled") << QByteArray("^Param Set LampCharacterization") << 0 << true << true;
    QTest::newRow("record written, refused wrongly") << QByteArray("^Param Set LampCharacterization") << 7 << true
                                                     << true;
    QTest::newRow("record not written, reply lost") << QByteArray("^Param Set LampCharacterization") << 1 << false
                                                    << false;
}

void tst_UvFactorCharacterization::slippingChannel()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(bool, carriedOut);
    QFETCH(bool, succeeds);
    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, 0, carriedOut ? 1 : 0, nullptr));
    VirtualDeviceClock clock;
    answer({});
    run();
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(f.sim);
    QCOMPARE(lastText(), succeeds ? Success : QStringLiteral("The UV Factor Characterization process failed."));
    QCOMPARE(record(), succeeds ? 2 : 0);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

// A closing step the instrument does not confirm after the completion
// record was written: the run completed, and says so, then what the step
// left (the scan working settings, the level).
void tst_UvFactorCharacterization::closingStepAfterTheRecordIsSaidAfterTheCompletion_data()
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
    QTest::newRow("scan gain reset, unplugged") << QByteArray("^Scan Set Gain Auto$") << 9 << 2 << false << settings
                                                << "USER";
    QTest::newRow("return to the user level refused")
        << QByteArray("^Access Set Level User$") << 7 << 0 << false
        << AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory) << "FACTORY";
}

void tst_UvFactorCharacterization::closingStepAfterTheRecordIsSaidAfterTheCompletion()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(bool, carriedOut);
    QFETCH(QString, said);
    QFETCH(QString, level);

    QVERIFY(f.sim.FaultReply(pattern.constData(), kind, occurrence, carriedOut ? 1 : 0, nullptr));
    VirtualDeviceClock clock;
    answer({});
    run();
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    const QString accessLevel = f.accessLevel();
    SimulatedInstrument::clearFaults(f.sim);
    f.sim.SetAttached(1);
    QVERIFY2(lastText().startsWith(Success + QStringLiteral("\n\n")), qPrintable(lastText()));
    QVERIFY2(lastText().contains(said), qPrintable(lastText()));
    QCOMPARE(record(), 2);
    QCOMPARE(accessLevel, level);
}

QTEST_MAIN(tst_UvFactorCharacterization)
#include "tst_UvFactorCharacterization.moc"
