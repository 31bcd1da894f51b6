/*
 * Drives the device page's widgets against a simulated instrument and checks four things after an
 * action: the commands that went out, the boxes that opened, what the page shows, and what the
 * simulator's state holds. Most tests are tables: a _data slot lists the rows, and the slot of the
 * same name starts the shared fixture, plants a fault in the simulator, installs a scripted
 * answerer, then clicks or types. The fixture, its simulator and the prompt answerer outlive a
 * single row, so faults and answerers have to be taken back between rows, and a test that loses
 * the connection restores it before it ends.
 */
#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "LogCapture.h"
#include "ScriptedPromptAnswerer.h"
#include "SecurityPasswordWriter.h"
#include "SpectroTestAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

// Scripted answers, with a step run on the simulator just before the prompt
// of that number (1 = the first) is answered: the operator changes something
// on the instrument while the box is open.
class SteppedAnswerer : public ScriptedPromptAnswerer
{
public:
    // stepAt counts prompts from 1, so 0 or a negative number never matches and the step never
    // runs.
    SteppedAnswerer(const QStringList& lines, int stepAt, std::function<void()> step)
        : ScriptedPromptAnswerer(lines)
        , m_stepAt(stepAt)
        , m_step(std::move(step))
    {
    }

    // Runs the step, if this is its prompt, and leaves the choice of answer to the scripted base
    // class.
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        // The count is raised before the comparison, so the first prompt is number 1. It goes up
        // for each prompt whether or not a scripted answer is left.
        if (++m_count == m_stepAt && m_step)
            m_step();
        // The answer comes after the step: the code that opened the box goes on only once the
        // instrument has already changed.
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }

private:
    // Number of the prompt at which the step runs, counted from 1.
    int m_stepAt;
    // May be empty, in which case the count is kept but nothing is run.
    std::function<void()> m_step;
    // Prompts seen so far by this answerer; a new answerer is made for each row, so the numbering
    // starts over.
    int m_count = 0;
};

// Compared as plain text in one test and used as a pattern in the action rows, where it has to be
// escaped because its full stops would otherwise match any character.
const QString PowerOnText =
    QStringLiteral("Restored to factory settings. Please wait for the instrument to perform its power-on cycle.");

} // namespace

// The device page's actions on the simulated instrument: the maintenance
// tab's buttons, the regional settings and the security password.
class tst_DeviceActions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, cleanup() after each row, and
    // cleanupTestCase() once at the end.
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row.
    void actions_data();
    void actions();
    void calibrateEndsWithoutAPosition_data();
    void calibrateEndsWithoutAPosition();
    void factoryResetRestoresTheDefaults();
    void copyToClipboard_data();
    void copyToClipboard();
    void regionalSettings_data();
    void regionalSettings();
    void securityPassword_data();
    void securityPassword();
    void securityPasswordSetFromCode_data();
    void securityPasswordSetFromCode();

private:
    // Shared by all tests: each one begins with f.start(), and the simulator in it keeps its
    // faults until they are cleared.
    DevicePageFixture f;
    // Holds the simulator's log and state file, and is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_folder;
    // Full path of the simulator's log, kept so that the password test can remove the file and
    // read it back.
    QString m_simulatorLog;
};

// Prepares the names, the folder and the environment first and loads the fixture last, since the
// load may depend on all of them.
void tst_DeviceActions::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QVERIFY(m_folder.isValid());
    // The simulator's own log file of the commands it received.
    m_simulatorLog = m_folder.filePath(QStringLiteral("commands.log"));
    // Both variables are set ahead of f.load(), so they are in the environment from the moment the
    // simulator is loaded. encodeName() gives the path in the encoding the system uses for file
    // names.
    qputenv("OMBREL_SIM_LOG", QFile::encodeName(m_simulatorLog));
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_folder.filePath(QStringLiteral("instrument.json"))));
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

// Runs after a failed row too. A failed QCOMPARE or QVERIFY returns from the test at once, so
// whatever a test would undo in its last lines may still be in place here.
void tst_DeviceActions::cleanup()
{
    // The answerers are local variables of the tests and are gone by now; the pointer to one must
    // not be used by a later prompt.
    Prompt::setAnswerer(nullptr);
    // A null pattern withdraws the fault of that kind, and -1 ends the countdown to a
    // disconnection. Without this a fault planted for one row would also hit the next.
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.GarbleReplies(nullptr);
    f.sim.LoseReplies(nullptr);
    f.sim.DisconnectAfter(-1);
}

// The page is destroyed while the connection still stands, and only then is the instrument
// disconnected. The command channel is closed only if that disconnection succeeded.
void tst_DeviceActions::cleanupTestCase()
{
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

// One row for each way a maintenance button can end. The columns say how the instrument is
// prepared, what goes wrong and when, and what must be seen afterwards; actions() gives them their
// meaning.
void tst_DeviceActions::actions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QJsonObject>("state");
    // Prompt number at which the instrument is put in the measuring position (0: never).
    QTest::addColumn<int>("openAt");
    // Commands failed (no reply) or answered by a canned text: "pattern=reply";
    // "bytes:pattern=reply" answers with the reply's Latin-1 bytes as they are;
    // "garble:pattern" carries the commands out and answers them with garbage.
    QTest::addColumn<QString>("injected");
    // Makes the instrument drop off once the command has gone out, as it does when it restarts.
    QTest::addColumn<bool>("unplugAfterCommand");
    // Prompt number at which the instrument is unplugged (0: never, -1: before the click).
    QTest::addColumn<int>("unplugAt");
    // The commands the action itself must send, in order. The page's refresh that may follow is
    // not listed here; actions() works it out.
    QTest::addColumn<QStringList>("sent");
    // The output box afterwards, as a whole-text pattern; it held "earlier" before.
    QTest::addColumn<QString>("output");
    // The number of boxes that must open, answered or not: the "Enter only" rows script no answer
    // and still expect one.
    QTest::addColumn<int>("prompts");

    // Read position 1 is the closed head and 0 the open one. The calibration flag is cleared as
    // well, so that a successful calibration can be seen in the state.
    const QJsonObject closed{{"measurement", QJsonObject{{"readPosition", 1}, {"calibrated", false}}}};
    const QString position = QStringLiteral("meas get readposition");

    // The first Ok leads to a read that finds position 1, so the question is asked again. The step
    // sets position 0 just before the second Ok, the second read finds the head open, and the
    // calibration goes through: two prompts, two reads.
    QTest::newRow("calibrate: closed, then open") << "calibratePushButton" << QStringList{"Ok", "Ok"} << closed << 2
                                                 << QString() << false << 0 << QStringList{position, position}
                                                 << "Calibration Successful\\." << 2;
    // Nothing opens the head here, so the one read leads to a second question. Cancelling it sends
    // nothing more and leaves the output box as it was.
    QTest::newRow("calibrate: closed, then Cancel")
        << "calibratePushButton" << QStringList{"Ok", "Cancel"} << closed << 0 << QString() << false
        << 0 << QStringList{position} << "earlier" << 2;
    // The question comes before the first read: cancelled at once, no command goes out at all.
    QTest::newRow("calibrate: Cancel at once") << "calibratePushButton" << QStringList{"Cancel"} << QJsonObject() << 0
                                               << QString() << false << 0 << QStringList() << "earlier" << 1;
    // The page believes the head open; the instrument finds it is not.
    QTest::newRow("calibrate: the step fails") << "calibratePushButton" << QStringList{"Ok"} << closed << 0
                                               << "readposition=0" << false << 0 << QStringList{position}
                                               << "There was a problem during calibration\\." << 1;

    // The expected output is a pattern, so the full stop of 8.10 is escaped, and the memory line
    // is left open between its label and PASS.
    QTest::newRow("diagnostics: all pass")
        << "diagnosticsPushButton" << QStringList() << QJsonObject() << 0 << QString() << false
        << 0 << QStringList{"System Test Full"}
        << "Full Diagnostics Test:\\nBattery: 8\\.10 V GOOD PASS\\nLamp: OK PASS\\nMemory: .* PASS\\n"
           "Calibration: valid PASS\\nTouch screen: OK PASS\\nResult: PASS"
        << 0;
    // A reading of 5.5 is reported with two decimals as 5.50. The lines between the lamp and the
    // result are skipped by a wildcard that may run across line breaks, and one failed part is
    // enough for the result to be FAIL.
    QTest::newRow("diagnostics: lamp and battery fail")
        << "diagnosticsPushButton" << QStringList()
        << QJsonObject{{"selfTest", QJsonObject{{"lampFault", true}}},
                       {"device", QJsonObject{{"battery", QJsonObject{{"reading", 5.5}, {"state", "LOW"}}}}}}
        << 0 << QString() << false << 0 << QStringList{"System Test Full"}
        << "Full Diagnostics Test:\\nBattery: 5\\.50 V LOW FAIL\\nLamp: no light FAIL\\n.*\\nResult: FAIL" << 0;
    // Nothing after the equals sign stands for no reply. The command is still expected in the log,
    // because it was sent.
    QTest::newRow("diagnostics: no reply") << "diagnosticsPushButton" << QStringList() << QJsonObject() << 0
                                           << "System Test=" << false << 0 << QStringList{"System Test Full"}
                                           << "Full Diagnostics Test:\\nThe instrument did not run the diagnostics "
                                              "test\\."
                                           << 0;
    // A reply that is not text is no report: neither shown nor taken for a refusal.
    const QString noReport = QStringLiteral(
        "Full Diagnostics Test:\\nThe report of the diagnostics test could not be read from the instrument\\.");
    QTest::newRow("diagnostics: control bytes") << "diagnosticsPushButton" << QStringList() << QJsonObject() << 0
                                                << "System Test=Battery\x01\x02 PASS\x7f" << false << 0
                                                << QStringList{"System Test Full"} << noReport << 0;
    // 0xC3 announces a two-byte UTF-8 character, but 0x28 cannot be its second byte. The text is
    // built with fromLatin1 so that each byte becomes one character, which actions() can turn back
    // into the same byte.
    QTest::newRow("diagnostics: not UTF-8")
        << "diagnosticsPushButton" << QStringList() << QJsonObject() << 0
        << QString::fromLatin1("bytes:System Test=Battery: 8.10 V \xC3\x28 PASS") << false << 0
        << QStringList{"System Test Full"} << noReport << 0;
    // Differs from the rows above in that the test really ran on the instrument. The page cannot
    // know that and has to say the same thing.
    QTest::newRow("diagnostics: carried out, reply garbled")
        << "diagnosticsPushButton" << QStringList() << QJsonObject() << 0 << "garble:^System Test Full$" << false << 0
        << QStringList{"System Test Full"} << noReport << 0;

    // The entries are shown in the order the instrument lists them, one to a line under the
    // heading.
    QTest::newRow("event log") << "retrieveLogPushButton" << QStringList()
                               << QJsonObject{{"eventLog", QJsonObject{{"list", QJsonArray{"2026-03-01 09:00:00 "
                                                                                           "System reset",
                                                                                           "2026-03-02 10:00:00 "
                                                                                           "Calibration Auto"}}}}}
                               << 0 << QString() << false << 0 << QStringList{"Errorlog Get"}
                               << "Event log:\\n2026-03-01 09:00:00 System reset\\n2026-03-02 10:00:00 Calibration Auto"
                               << 0;
    // An empty log that was read properly is reported as "No events", which has to stay distinct
    // from the text for a log that could not be read.
    QTest::newRow("event log: empty") << "retrieveLogPushButton" << QStringList() << QJsonObject() << 0 << QString()
                                      << false << 0 << QStringList{"Errorlog Get"} << "Event log:\\nNo events" << 0;
    // No log at all is said, never an empty one.
    const QString noLog = QStringLiteral("Event log:\\nThe event log could not be read from the instrument\\.");
    QTest::newRow("event log: refused") << "retrieveLogPushButton" << QStringList() << QJsonObject() << 0
                                        << "Errorlog Get=" << false << 0 << QStringList{"Errorlog Get"} << noLog << 0;
    // The instrument is gone before the click, yet the command is expected in the log: the log
    // counts what the program sent, not what was carried out.
    QTest::newRow("event log: unplugged") << "retrieveLogPushButton" << QStringList() << QJsonObject() << 0
                                          << QString() << false << -1 << QStringList{"Errorlog Get"} << noLog << 0;
    // The date and most of the text are readable, but the control bytes make the whole reply
    // unusable; no cleaned-up part of it is shown.
    QTest::newRow("event log: control bytes")
        << "retrieveLogPushButton" << QStringList() << QJsonObject() << 0
        << "Errorlog Get=2026-03-01 09:00:00 System\x1b[2J\x07 reset" << false << 0 << QStringList{"Errorlog Get"}
        << noLog << 0;
    // 0xFF and 0xFE occur nowhere in valid UTF-8, so the reply fails as text although it begins
    // like a proper entry.
    QTest::newRow("event log: not UTF-8")
        << "retrieveLogPushButton" << QStringList() << QJsonObject() << 0
        << QString::fromLatin1("bytes:Errorlog Get=2026-03-01 \xFF\xFE\xC3 reset") << false << 0
        << QStringList{"Errorlog Get"} << noLog << 0;
    QTest::newRow("event log: carried out, reply garbled")
        << "retrieveLogPushButton" << QStringList() << QJsonObject() << 0 << "garble:^Errorlog Get$" << false << 0
        << QStringList{"Errorlog Get"} << noLog << 0;

    const QStringList reset{"System ResetToFactory"};
    // Cancelled, the reset sends nothing, and the output box keeps its earlier text.
    QTest::newRow("factory reset: Cancel") << "factorySettingsPushButton" << QStringList{"Cancel"} << QJsonObject()
                                           << 0 << QString() << false << 0 << QStringList() << "earlier" << 1;
    // The question has no default button: Enter alone (no answer) erases nothing.
    QTest::newRow("factory reset: Enter only") << "factorySettingsPushButton" << QStringList() << QJsonObject() << 0
                                               << QString() << false << 0 << QStringList() << "earlier" << 1;
    // The confirmation is canned here; the last of the factory reset rows leaves the reply to the
    // simulator itself.
    QTest::newRow("factory reset: answered") << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0
                                             << "ResetToFactory=SUCCESS" << false << 0 << reset
                                             << QRegularExpression::escape(PowerOnText) << 1;
    // Only the instrument's confirmation shows the power-on text; only its
    // refusal says that nothing was restored. A reply lost or garbled says
    // that it may have been.
    const QString notReset = QStringLiteral("The instrument could not be restored to factory settings\\.");
    // Ends in a wildcard, so only the beginning of the message is fixed.
    const QString mayBeReset =
        QStringLiteral("The instrument did not confirm the restore to factory settings: it may have been restored.*");
    QTest::newRow("factory reset: refused") << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0
                                            << "refuse:ResetToFactory" << false << 0 << reset << notReset << 1;
    // Silence differs from a refusal: the command may have been carried out before the reply went
    // missing, so the text must leave both possibilities open.
    QTest::newRow("factory reset: no reply") << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject()
                                             << 0 << "ResetToFactory=" << false << 0 << reset << mayBeReset << 1;
    // The same silence, but with the connection gone as well, as after a real restart. The text
    // must not change, and no refresh can follow.
    QTest::newRow("factory reset: restarting, no reply")
        << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0 << "ResetToFactory=" << true
        << 0 << reset << mayBeReset << 1;
    QTest::newRow("factory reset: garbled reply")
        << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0 << "ResetToFactory=\x7f#?"
        << false << 0 << reset << mayBeReset << 1;
    QTest::newRow("factory reset: carried out, reply garbled")
        << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0 << "garble:ResetToFactory"
        << false << 0 << reset << mayBeReset << 1;
    // The instrument does reset in this row and only its reply is missing, which is why the text
    // for a missing reply may not claim that nothing happened.
    QTest::newRow("factory reset: carried out, reply lost")
        << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0 << "lose:ResetToFactory" << false
        << 0 << reset << mayBeReset << 1;
    // The instrument said no, and restarted: it reset all the same.
    QTest::newRow("factory reset: carried out, reply a refusal")
        << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0
        << "carriedOutRefusal:ResetToFactory" << false << 0 << reset << mayBeReset << 1;
    // The instrument is pulled while the question is open, so the command reaches nobody. Nothing
    // can have been reset, and the plain "could not be restored" is expected instead of the
    // doubtful text.
    QTest::newRow("factory reset: unplugged while asked")
        << "factorySettingsPushButton" << QStringList{"Ok"} << QJsonObject() << 0 << QString() << false << 1
        << reset << notReset << 1;
    // No fault at all: the simulator carries out the reset and restarts. The connection is then
    // gone, so no refresh is expected, and actions() has to reconnect at the end.
    QTest::newRow("factory reset: the instrument's own") << "factorySettingsPushButton" << QStringList{"Ok"}
                                                         << QJsonObject() << 0 << QString() << false << 0 << reset
                                                         << QRegularExpression::escape(PowerOnText) << 1;

    QTest::newRow("delete samples: Ok") << "clearSamplesPushButton" << QStringList{"Ok"} << QJsonObject() << 0
                                        << QString() << false << 0 << QStringList{"Sample Clear All"}
                                        << "All samples deleted from instrument" << 1;
    // The expected output is empty, not "earlier": this button clears the box even if the question
    // is cancelled, unlike the factory reset.
    QTest::newRow("delete samples: Cancel") << "clearSamplesPushButton" << QStringList{"Cancel"} << QJsonObject() << 0
                                            << QString() << false << 0 << QStringList() << "" << 1;
    QTest::newRow("delete samples: Enter only") << "clearSamplesPushButton" << QStringList() << QJsonObject() << 0
                                                << QString() << false << 0 << QStringList() << "" << 1;
    const QString notDeleted =
        QStringLiteral("The instrument did not confirm the deletion: its samples may not have been deleted\\.");
    // One text serves for a refusal, a garbled reply and an unplugged instrument, since it only
    // says that the deletion was not confirmed.
    QTest::newRow("delete samples: refused") << "clearSamplesPushButton" << QStringList{"Ok"} << QJsonObject() << 0
                                             << "Sample Clear=" << false << 0 << QStringList{"Sample Clear All"}
                                             << notDeleted << 1;
    QTest::newRow("delete samples: garbled reply")
        << "clearSamplesPushButton" << QStringList{"Ok"} << QJsonObject() << 0 << "Sample Clear=\x7f#?" << false << 0
        << QStringList{"Sample Clear All"} << notDeleted << 1;
    QTest::newRow("delete samples: unplugged while asked")
        << "clearSamplesPushButton" << QStringList{"Ok"} << QJsonObject() << 0 << QString() << false << 1
        << QStringList{"Sample Clear All"} << notDeleted << 1;
}

// Plays one row: state, fault and answers are put in place, the button is clicked, then the
// commands, the output, the prompts and the simulator's state are compared.
void tst_DeviceActions::actions()
{
    QFETCH(QString, button);
    QFETCH(QStringList, answers);
    QFETCH(QJsonObject, state);
    QFETCH(int, openAt);
    QFETCH(QString, injected);
    QFETCH(bool, unplugAfterCommand);
    QFETCH(int, unplugAt);
    QFETCH(QStringList, sent);
    QFETCH(QString, output);
    QFETCH(int, prompts);

    f.start();
    QVERIFY(f.setState(state));
    // The prefixed forms are tested before the plain "pattern=reply", which would accept any text
    // that is not empty. Each mid() skips exactly its prefix, for instance 7 characters for
    // "garble:" and 18 for "carriedOutRefusal:".
    if (injected.startsWith(QLatin1String("garble:"))) {
        f.sim.GarbleReplies(injected.mid(7).toUtf8().constData());
    } else if (injected.startsWith(QLatin1String("lose:"))) {
        f.sim.LoseReplies(injected.mid(5).toUtf8().constData());
    } else if (injected.startsWith(QLatin1String("refuse:"))) {
        f.sim.FailCommands(injected.mid(7).toUtf8().constData(), 5);
    } else if (injected.startsWith(QLatin1String("carriedOutRefusal:"))) {
        QVERIFY(f.sim.FaultReply(injected.mid(18).toUtf8().constData(), 7, 0, 1, nullptr));
    } else if (injected.startsWith(QLatin1String("bytes:"))) {
        // Splits at the first equals sign; later ones stay in the reply. The reply goes through
        // toLatin1() to keep its bytes: toUtf8() would turn the single byte 0xC3 into the valid
        // pair 0xC3 0x83.
        const QString canned = injected.mid(6);
        f.sim.AnswerCommands(canned.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
                             canned.section(QLatin1Char('='), 1).toLatin1().constData());
    } else if (!injected.isEmpty()) {
        // "System Test=" gives the pattern "System Test" and an empty reply, while
        // "readposition=0" gives the reply "0".
        const QByteArray pattern = injected.section(QLatin1Char('='), 0, 0).toUtf8();
        SimulatedInstrument::answer(f.sim, pattern, injected.section(QLatin1Char('='), 1));
    }
    if (unplugAfterCommand)
        f.sim.DisconnectAfter(1);
    // A value of -1 unplugs the instrument here. The same -1 goes to the answerer below, where no
    // prompt has that number, so the step does not run as well.
    if (unplugAt < 0)
        f.sim.SetAttached(0);
    // A row has one step only, and openAt goes first if it is set. With both columns at 0 the step
    // never runs. A QVERIFY that fails inside the lambda is recorded as a failure but returns only
    // from the lambda.
    SteppedAnswerer answerer(answers, openAt > 0 ? openAt : unplugAt, [this, openAt] {
        if (openAt > 0)
            QVERIFY(f.setState({{"measurement", QJsonObject{{"readPosition", 0}}}}));
        else
            f.sim.SetAttached(0);
    });
    // Has to be in place before the click, because the boxes open while the click is still being
    // handled.
    Prompt::setAnswerer(&answerer);
    auto* box = f.child<QPlainTextEdit>("outputTextEdit");
    // A known text in the box tells an action that leaves the output alone from one that empties
    // it.
    box->setPlainText(QStringLiteral("earlier"));

    // Sends the click straight to the button, so its handler, with any boxes it opens, is through
    // when this returns.
    QTest::mouseClick(f.child<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);

    // An action that changes what the page shows is followed by the page's
    // refresh once its command went out, while the instrument is there.
    const QStringList commands = f.commands();
    // Compares only the beginning of the log. Should fewer commands have gone out, mid() returns a
    // shorter list and the comparison fails.
    QCOMPARE(commands.mid(0, sent.size()), sent);
    QStringList refresh;
    // The expected refresh is not written down but measured: the log is cleared, the page is
    // refreshed once more, and what that sends is the model. It stays empty for the other buttons,
    // after a Cancel, and once the instrument is gone.
    if ((button == QLatin1String("factorySettingsPushButton") || button == QLatin1String("clearSamplesPushButton"))
        && !sent.isEmpty() && InstrumentSource::isConnected()) {
        f.sim.ClearCommandLog();
        f.page->setViewData();
        refresh = f.commands();
    }
    // The rest of the action's own log must equal the measured refresh, so an unexpected extra
    // command fails here. The list was copied before the log was cleared.
    QCOMPARE(commands.mid(sent.size()), refresh);
    // The pattern has to cover the whole text of the box, and its wildcards may cross line breaks.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output),
                                QRegularExpression::DotMatchesEverythingOption)
                 .match(box->toPlainText())
                 .hasMatch(),
             qPrintable(box->toPlainText()));
    QCOMPARE(answerer.prompts().size(), prompts);
    // An answer left over means that an expected question was never asked.
    QCOMPARE(answerer.remaining(), 0);
    if (button == QLatin1String("calibratePushButton")) {
        // The rows that leave the state alone start from a calibrated instrument and must still
        // find it so. The rows that cleared the flag may find it set again only after the success
        // text.
        const bool calibrated = output.startsWith(QLatin1String("Calibration Successful"));
        QCOMPARE(SimulatedContent::state(f.sim).value("measurement").toObject().value("calibrated").toBool(),
                 calibrated || state.isEmpty());
    }
    // The text and the facts must agree both ways: no samples left if and only if the page says
    // they were deleted. The rows that fail therefore also prove that samples were there to begin
    // with.
    if (button == QLatin1String("clearSamplesPushButton"))
        QCOMPARE(SimulatedContent::state(f.sim).value("device").toObject().value("samples").toInt() == 0,
                 output.startsWith(QLatin1String("All samples")));
    // Plugs the instrument in again and reconnects after the rows that lost it, so that the next
    // one does not begin without a connection.
    if (!InstrumentSource::isConnected()) {
        f.sim.SetAttached(1);
        QVERIFY(SimulatedInstrument::connect());
    }
}

// The rows name the fault only; the test below translates each name into a call on the simulator.
void tst_DeviceActions::calibrateEndsWithoutAPosition_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("read refused") << "refused";
    QTest::newRow("reply garbled") << "garbled";
    QTest::newRow("carried out, reply garbled") << "carried out, garbled";
    // Followed by further text, the reply is no position.
    QTest::newRow("reply with more text") << "more text";
    // Handled by the answerer's step, not by a fault on the reply: the instrument goes while the
    // first question is open.
    QTest::newRow("unplugged while asked") << "unplugged";
}

// A position read that gets no position ends the calibration with that
// word, after the one question: asking again could never be settled.
void tst_DeviceActions::calibrateEndsWithoutAPosition()
{
    // The head is closed and the calibration flag cleared, so that a calibration started by
    // mistake would show in the state at the end.
    QFETCH(QString, fault);
    f.start();
    QVERIFY(f.setState({{"measurement", QJsonObject{{"readPosition", 1}, {"calibrated", false}}}}));
    const QByteArray pattern("^meas get readposition$");
    // The reply "0 and more" begins with the number of the open position. A reader that stopped
    // after the digit would take the head for open and calibrate.
    if (fault == QLatin1String("refused"))
        f.sim.FailCommands(pattern.constData(), 5);
    else if (fault == QLatin1String("garbled"))
        f.sim.AnswerCommands(pattern.constData(), "\x7f#?");
    else if (fault == QLatin1String("carried out, garbled"))
        f.sim.GarbleReplies(pattern.constData());
    else if (fault == QLatin1String("more text"))
        f.sim.AnswerCommands(pattern.constData(), "0 and more");
    // Ok to the first questions; a run that keeps asking gets Cancel in the end.
    SteppedAnswerer answerer({"Ok", "Ok", "Ok", "Cancel"}, 1, [this, fault] {
        // Runs at the first prompt in each row but acts in the unplugged one only; in the others
        // the fault is already planted.
        if (fault == QLatin1String("unplugged"))
            f.sim.SetAttached(0);
    });
    Prompt::setAnswerer(&answerer);
    auto* box = f.child<QPlainTextEdit>("outputTextEdit");
    box->setPlainText(QStringLiteral("earlier"));

    QTest::mouseClick(f.child<QPushButton>("calibratePushButton"), Qt::LeftButton);
    f.sim.GarbleReplies(nullptr);

    // One box only, although more answers are scripted. The leftover answers are expected here, so
    // remaining() is not checked.
    QCOMPARE(answerer.prompts().size(), 1);
    QCOMPARE(box->toPlainText(),
             QStringLiteral("The instrument did not answer when asked for the position of its head."));
    // The position is asked for once and not again, whatever came back.
    QCOMPARE(f.commands(), QStringList{"meas get readposition"});
    if (!InstrumentSource::isConnected()) {
        f.sim.SetAttached(1);
        QVERIFY(SimulatedInstrument::connect());
    }
    // Whatever the fault, the instrument must not have been calibrated without a known position.
    QVERIFY(!SimulatedContent::state(f.sim).value("measurement").toObject().value("calibrated").toBool());
}

// Lets the simulator carry out a real reset and looks at what it cleared, what it kept and what
// became of the connection.
void tst_DeviceActions::factoryResetRestoresTheDefaults()
{
    f.start();
    // The device values differ from their defaults so that the reset has something to undo. The
    // calibration flag is cleared for the opposite reason: it must still be cleared afterwards,
    // which shows that the reset leaves the measurement section alone.
    QVERIFY(f.setState({{"device", QJsonObject{{"DateFormat", 3}, {"SecurityPassword", "4711"}, {"samples", 40}}},
                        {"measurement", QJsonObject{{"calibrated", false}}}}));
    // A connection made now or one already standing will do.
    QVERIFY(SimulatedInstrument::connect() || InstrumentSource::isConnected());
    // Taken before the click, to be compared with the sections that a reset must not touch.
    const QJsonObject before = SimulatedContent::state(f.sim);
    QVERIFY(!SimulatedContent::list(f.sim, "profiles").isEmpty());
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);

    QTest::mouseClick(f.child<QPushButton>("factorySettingsPushButton"), Qt::LeftButton);

    // The instrument restarted: the connection has gone, the program reconnects.
    QVERIFY(!InstrumentSource::isConnected());
    QCOMPARE(f.child<QPlainTextEdit>("outputTextEdit")->toPlainText(), PowerOnText);
    // Read from the simulator itself and not over the connection, which is gone at this point.
    const QJsonObject after = SimulatedContent::state(f.sim);
    const QJsonObject device = after.value("device").toObject();
    QCOMPARE(device.value("DateFormat").toInt(), 0);
    QCOMPARE(device.value("SecurityPassword").toString(), QString());
    QCOMPARE(device.value("samples").toInt(), 0);
    // A reset does not leave the list of profiles empty: exactly one remains.
    QCOMPARE(SimulatedContent::list(f.sim, "profiles").size(), 1);
    // The system and measurement sections come through the reset unchanged.
    QCOMPARE(after.value("system"), before.value("system"));
    QCOMPARE(after.value("measurement"), before.value("measurement"));
    // The reset writes its own entry as the last of the event log. Only the end is compared,
    // because an entry begins with its date and time.
    QVERIFY(after.value("eventLog").toObject().value("list").toArray().last().toString().endsWith(
        QLatin1String("Factory settings restored")));
    // Makes up for the restart, so that the following tests find the instrument connected.
    QVERIFY(SimulatedInstrument::connect());
}

// The empty box is the edge case: copying nothing must not wipe what the clipboard holds.
void tst_DeviceActions::copyToClipboard_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("with text") << QStringLiteral("Event log:\nNo events");
    QTest::newRow("empty box") << QString();
}

void tst_DeviceActions::copyToClipboard()
{
    QFETCH(QString, text);
    f.start();
    // Gives the clipboard a known content, so that an untouched clipboard can be told from an
    // emptied one.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    f.child<QPlainTextEdit>("outputTextEdit")->setPlainText(text);
    QTest::mouseClick(f.child<QPushButton>("copyToClipboardButton"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), text.isEmpty() ? QStringLiteral("before") : text);
    // Copying is a matter of the page alone and must not talk to the instrument.
    QCOMPARE(f.commands(), QStringList());
}

// The rows cover a normal change, a change with the access level refused, a combo changed by the
// program instead of the operator, and, in the loop at the end, writes that the instrument did not
// confirm.
void tst_DeviceActions::regionalSettings_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("factoryRefused");
    // "Access Set Level User": "" answered, "refuse" refused, else answered with that text instead
    QTest::addColumn<QString>("userFault");
    // The setting's own commands: "refuse:pattern", "answer:pattern=reply" (not carried out),
    // "garble:pattern" (carried out, the reply garbled); empty: none.
    QTest::addColumn<QString>("settingFault");
    // The complete list of commands, with the changes of access level and any reading back.
    QTest::addColumn<QStringList>("sent");
    // The device section's member that holds the setting, and its value afterwards.
    QTest::addColumn<QString>("member");
    // What the instrument holds afterwards, which may differ from what the combo shows when a
    // reply was lost on the way.
    QTest::addColumn<int>("stored");
    // The combo's index afterwards: what the instrument holds, -1 when that is unknown.
    QTest::addColumn<int>("shown");

    // Date and time are written at the factory level, so their command stands between these two.
    // The return to the user level is expected twice in each such row, even where the first was
    // confirmed.
    const QString up = QStringLiteral("Access Set Level Factory");
    const QString down = QStringLiteral("Access Set Level User");
    const QString none;
    QTest::newRow("date 4") << "dateFormatComboBox" << 4 << true << false << none << none
                            << QStringList{up, "Param Set DateFormat 4", down, down} << "DateFormat" << 4 << 4;
    QTest::newRow("time 1") << "timeFormatComboBox" << 1 << true << false << none << none
                            << QStringList{up, "Param Set TimeFormat 1", down, down} << "TimeFormat" << 1 << 1;
    // The decimal separator is written at the user's own level: no change of level may appear
    // around it.
    QTest::newRow("decimal 1") << "decPlaceSepComboBox" << 1 << true << false << none << none
                               << QStringList{"Param Set DecimalSeparator 1"} << "DecimalSeparator" << 1 << 1;
    // Nothing was sent: the combo goes back to what the instrument holds.
    QTest::newRow("date, factory level refused") << "dateFormatComboBox" << 2 << true << true << none << none
                                                 << QStringList{up, down, down} << "DateFormat" << 0 << 0;
    // The setting itself was confirmed, so it is kept and shown as 3. Only the return to the user
    // level failed, and the box must be about that.
    QTest::newRow("date, user level refused") << "dateFormatComboBox" << 3 << true << false << "refuse" << none
                                              << QStringList{up, "Param Set DateFormat 3", down, down} << "DateFormat" << 3
                                              << 3;
    // A reply that does not confirm the user level is no return to it.
    QTest::newRow("date, user level garbled") << "dateFormatComboBox" << 3 << true << false << "\x7f?\x01 zz" << none
                                              << QStringList{up, "Param Set DateFormat 3", down, down} << "DateFormat" << 3
                                              << 3;
    QTest::newRow("time, user level refused") << "timeFormatComboBox" << 1 << true << false << "refuse" << none
                                              << QStringList{up, "Param Set TimeFormat 1", down, down} << "TimeFormat" << 1
                                              << 1;
    // The page has not been filled from the instrument yet, so a change of index is no choice of
    // the operator's. Nothing is sent, and the combo keeps index 4 although the instrument holds
    // 0.
    QTest::newRow("date while filling") << "dateFormatComboBox" << 4 << false << false << none << none
                                        << QStringList() << "DateFormat" << 0 << 4;
    QTest::newRow("decimal while filling") << "decPlaceSepComboBox" << 1 << false << false << none << none
                                           << QStringList() << "DecimalSeparator" << 0 << 1;
    // Index -1 is no choice and must not reach the instrument as a value.
    QTest::newRow("date, no selection") << "dateFormatComboBox" << -1 << true << false << none << none
                                        << QStringList() << "DateFormat" << 0 << -1;
    QTest::newRow("time, no selection") << "timeFormatComboBox" << -1 << true << false << none << none
                                        << QStringList() << "TimeFormat" << 0 << -1;
    QTest::newRow("decimal, no selection") << "decPlaceSepComboBox" << -1 << true << false << none << none
                                           << QStringList() << "DecimalSeparator" << 0 << -1;

    // A write the instrument did not confirm: the setting is read again (until
    // two answers agree, a reply that did not read asked again), and the
    // combo shows what it holds, in every regional combo alike.
    const struct
    {
        // Begins the row's name, as in "date, refused".
        const char* name;
        const char* combo;
        const char* member;
        int index;
        // True where the write needs the factory level, and so the commands that change the level.
        bool factory;
    } settings[] = {{"date", "dateFormatComboBox", "DateFormat", 4, true},
                    {"time", "timeFormatComboBox", "TimeFormat", 1, true},
                    {"decimal", "decPlaceSepComboBox", "DecimalSeparator", 1, false}};
    // Three settings with five faults each give fifteen rows, so that the combos cannot drift
    // apart in how they treat an unconfirmed write.
    for (const auto& setting : settings) {
        const QString member = QLatin1String(setting.member);
        // For the date this gives "Param Set DateFormat 4".
        const QString set = QStringLiteral("Param Set %1 %2").arg(member).arg(setting.index);
        const QString get = QStringLiteral("Param Get ") + member;
        // Puts the level changes around the commands where the setting needs them: {set, get, get}
        // becomes up, set, get, get, down, down for the date and stays as it is for the decimal
        // separator.
        auto around = [&](QStringList commands) {
            return setting.factory ? QStringList{up} + commands + QStringList{down, down} : commands;
        };
        // Tied to the beginning but not to the end, so it matches whatever value follows and
        // leaves the "Param Get" of the same setting alone.
        const QString setPattern = QStringLiteral("^Param Set ") + member;
        // The write is refused and the old value stays. Two readings agree on 0, so the combo
        // returns to 0.
        QTest::addRow("%s, refused", setting.name)
            << setting.combo << setting.index << true << false << none << QStringLiteral("refuse:") + setPattern
            << around({set, get, get}) << member << 0 << 0;
        // The canned reply takes the place of the command, so nothing is written: stored and shown
        // both stay 0.
        QTest::addRow("%s, garbled", setting.name)
            << setting.combo << setting.index << true << false << none
            << QStringLiteral("answer:") + setPattern + QStringLiteral("=\x7f?\x01 zz") << around({set, get, get}) << member
            << 0 << 0;
        // Here the write did happen and only its reply was spoilt. The two readings agree on the
        // new value, so the combo keeps the choice and no box opens.
        QTest::addRow("%s, carried out, reply garbled", setting.name)
            << setting.combo << setting.index << true << false << none << QStringLiteral("garble:") + setPattern
            << around({set, get, get}) << member << setting.index << setting.index;
        // The readings are garbled too: after three of them the value remains unknown and the
        // combo shows no selection, although the instrument holds the new value.
        QTest::addRow("%s, carried out, reply and reading garbled", setting.name)
            << setting.combo << setting.index << true << false << none
            << QStringLiteral("garble:^Param (Set|Get) ") + member << around({set, get, get, get}) << member << setting.index
            << -1;
        // A reading that is refused is not repeated, unlike a garbled one: one "Param Get" and the
        // combo is left without a selection.
        QTest::addRow("%s, refused, reading refused", setting.name)
            << setting.combo << setting.index << true << false << none
            << QStringLiteral("refuse:^Param (Set|Get) ") + member << around({set, get}) << member << 0 << -1;
    }
}

// Changes one combo from code, as a choice by the operator would, then compares the commands, the
// access level, the box, the combo and the stored value.
void tst_DeviceActions::regionalSettings()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(bool, loaded);
    QFETCH(bool, factoryRefused);
    QFETCH(QString, userFault);
    // True for a refusal and for a garbled reply alike: both leave the return to the user level
    // unconfirmed.
    const bool userRefused = !userFault.isEmpty();
    QFETCH(QString, settingFault);
    QFETCH(QStringList, sent);
    QFETCH(QString, member);
    QFETCH(int, stored);
    QFETCH(int, shown);

    f.start();
    // Only after this does the page treat a change of index as a choice to be written.
    if (loaded)
        f.page->setViewData();
    if (factoryRefused)
        QVERIFY(f.setState({{"maintenance", QJsonObject{{"refuseFactoryAccess", true}}}}));
    if (userFault == QLatin1String("refuse"))
        f.sim.FailCommands("^Access Set Level User$", 5);
    else if (userRefused)
        f.sim.AnswerCommands("^Access Set Level User$", userFault.toUtf8().constData());
    // Takes what stands between the first colon and the first equals sign: "answer:^Param Set
    // DateFormat=..." gives "^Param Set DateFormat". Without a fault no branch below uses it.
    const QString faultPattern = settingFault.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
    if (settingFault.startsWith(QLatin1String("refuse:")))
        f.sim.FailCommands(faultPattern.toUtf8().constData(), 5);
    else if (settingFault.startsWith(QLatin1String("answer:")))
        f.sim.AnswerCommands(faultPattern.toUtf8().constData(),
                             settingFault.section(QLatin1Char('='), 1).toUtf8().constData());
    else if (settingFault.startsWith(QLatin1String("garble:")))
        f.sim.GarbleReplies(faultPattern.toUtf8().constData());
    // Drops what starting and filling the page sent, so that only the commands of the change
    // itself are compared.
    f.sim.ClearCommandLog();
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);

    auto* box = f.child<QComboBox>(combo.toLatin1().constData());
    // The combo emits its signal during this call, and the page's handler has finished when it
    // returns. An index equal to the current one would emit nothing, which is why no row chooses
    // the 0 the instrument already holds.
    box->setCurrentIndex(index);

    QCOMPARE(f.commands(), sent);
    // A level left raised is said, never silent.
    QCOMPARE(f.accessLevel(), userRefused ? QStringLiteral("FACTORY") : QStringLiteral("USER"));
    const QString level = AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory);
    const QString notWritten =
        QStringLiteral("The instrument did not confirm the new regional setting: it may not have been changed.");
    // A choice the instrument is not known to hold is told.
    const bool told = loaded && index >= 0 && shown != index;
    // At most one box opens, and a level left raised takes precedence over a setting that was not
    // confirmed.
    QCOMPARE(answerer.prompts(), userRefused ? QStringList{QStringLiteral("Regional Settings | ") + level}
                                 : told      ? QStringList{QStringLiteral("Regional Settings | ") + notWritten}
                                             : QStringList());
    QVERIFY(level.contains(QLatin1String("may still be at the factory level")));
    // The combo shows what the instrument holds, without writing it again.
    QCOMPARE(box->currentIndex(), shown);
    // Written to the instrument's memory: it survives a reload of its state.
    f.sim.FailCommands(nullptr, 0);
    // The remaining faults go as well, since the refresh below has to read the instrument's real
    // values.
    f.sim.AnswerCommands(nullptr, nullptr);
    f.sim.GarbleReplies(nullptr);
    // Saving and loading replaces the running state by the saved one, so a value that was not part
    // of the saved state would be lost here.
    QVERIFY(f.sim.SaveState(nullptr));
    QVERIFY(f.sim.LoadState(nullptr));
    // Looks past the page at the simulator's own value, the only way to check the rows in which
    // the combo shows -1.
    QCOMPARE(SimulatedContent::state(f.sim).value("device").toObject().value(member).toInt(), stored);
    // Rows that end without a selection are left out: with the faults gone, a refresh would read a
    // real value and the combo would not stay at -1.
    if (loaded && shown >= 0) {
        // A refresh reads the same.
        f.page->setViewData();
        QCOMPARE(box->currentIndex(), shown);
    }
}

// Each row types into the field and presses Return; the rows differ in what the instrument makes
// of the command.
void tst_DeviceActions::securityPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fault"); // "refuse", or a reply given instead of the instrument's
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("sent");
    // "(set)" appears only after a confirmed change. In the other rows the placeholder stays
    // empty.
    QTest::addColumn<QString>("placeholder");

    // Return on an empty field is answered by the page itself, and no command goes out.
    QTest::newRow("empty field") << QString() << QString()
                                 << QStringList{"Security password setting | You must enter a security password"}
                                 << QStringList() << QString();
    // The command log shows asterisks in place of the digits. The ten digits are all different, so
    // a run of three of them is unlikely to turn up in a log by chance.
    QTest::newRow("ten digits") << QStringLiteral("8326154970") << QString()
                                << QStringList{"Set security password | Security password updated"}
                                << QStringList{"Access Set SecurityPassword **********"} << QStringLiteral("(set)");
    // Only the instrument's confirmation is an update; anything else is said.
    const QStringList unconfirmed{"Set security password | The instrument did not confirm the new security password: "
                                  "it may not have been changed."};
    QTest::newRow("refused") << QStringLiteral("8326154970") << "refuse" << unconfirmed
                             << QStringList{"Access Set SecurityPassword **********"} << QString();
    QTest::newRow("garbled reply") << QStringLiteral("8326154970") << "\x7f?\x01 zz" << unconfirmed
                                   << QStringList{"Access Set SecurityPassword **********"} << QString();
    // The main window tells of the lost instrument.
    QTest::newRow("unplugged") << QStringLiteral("8326154970") << "unplug" << QStringList()
                               << QStringList{"Access Set SecurityPassword **********"} << QString();
}

// Checks both the outcome that the operator sees and that the typed digits appear in none of the
// logs.
void tst_DeviceActions::securityPassword()
{
    QFETCH(QString, typed);
    QFETCH(QString, fault);
    const bool fails = !fault.isEmpty();
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, sent);
    QFETCH(QString, placeholder);

    f.start();
    f.page->setViewData();
    f.sim.ClearCommandLog();
    // Removes the log of the earlier tests, so that the search below covers only what this row has
    // written.
    QFile::remove(m_simulatorLog);
    // "refuse" and "unplug" are keywords and have to be tested first; any other text is taken
    // literally as the instrument's reply.
    if (fault == QLatin1String("refuse"))
        f.sim.FailCommands("SecurityPassword", 7);
    else if (fault == QLatin1String("unplug"))
        f.sim.DisconnectAfter(0);
    else if (fails)
        f.sim.AnswerCommands("SecurityPassword", fault.toUtf8().constData());
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    auto* field = f.child<QLineEdit>("securityPwEdit");
    // Collects the program's own log from before the first key until the end of the test.
    LogCapture::Scope log;

    // The text is typed key by key and so passes the field's validator, which setText() would go
    // round.
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(answerer.prompts(), prompts);
    QCOMPARE(f.commands(), sent);
    QCOMPARE(field->placeholderText(), placeholder);
    // The field is emptied only when the password was accepted; after a failure the typed digits
    // remain in it.
    QCOMPARE(field->text(), placeholder.isEmpty() ? typed : QString());
    if (!typed.isEmpty()) {
        // The simulator's state is the one place where the password must be found, and only if the
        // change was confirmed.
        QCOMPARE(QString::fromLatin1(f.sim.StateJson()).contains(typed), !fails);
        // No run of its digits anywhere the password could leak to.
        QFile file(m_simulatorLog);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        const QString logged = LogCapture::lines().join(QLatin1Char('\n'));
        // Looks for each run of three digits and not just the whole password, so a partly masked
        // one is caught too. Ten digits give eight runs, starting at positions 0 to 7.
        for (int i = 0; i + 3 <= typed.size(); ++i) {
            const QString run = typed.mid(i, 3);
            QVERIFY2(!logged.contains(run), qPrintable(logged));
            QVERIFY2(!written.contains(run), qPrintable(written));
            QVERIFY(!f.commands().join(QLatin1Char('\n')).contains(run));
        }
    }
}

// Only the first row may send anything; the others put something besides at most ten digits into
// the field.
void tst_DeviceActions::securityPasswordSetFromCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("ten digits") << QStringLiteral("0123456789")
                                << QStringList{"Access Set SecurityPassword **********"};
    // A regular expression ending in a dollar sign also matches just before a final line feed, so
    // a check written that way would let this text through.
    QTest::newRow("digits and a final line feed") << QStringLiteral("4711\n") << QStringList();
    QTest::newRow("a line feed alone") << QStringLiteral("\n") << QStringList();
    // One digit more than the longest password that is sent.
    QTest::newRow("eleven digits") << QStringLiteral("01234567890") << QStringList();
    // The second line could be read as a command of its own if the text were passed on as it is.
    QTest::newRow("digits, a line feed, a command") << QStringLiteral("4711\nSYSTEM RESET") << QStringList();
}

// A field whose text was set from code (no validator in the way): only
// digits, and nothing after them, reach the instrument.
void tst_DeviceActions::securityPasswordSetFromCode()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sent);
    f.start();
    f.sim.ClearCommandLog();
    // Takes care of any box the writer opens; which box it is does not matter here, as only the
    // commands are compared.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    QLineEdit field;
    field.setText(text);
    // Calls the writer directly with a bare field, so its own check of the text is all that stands
    // before the instrument.
    SecurityPasswordWriter::write(nullptr, &field);
    QCOMPARE(f.commands(), sent);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_DeviceActions)
#include "tst_DeviceActions.moc"
