/*
 * Runs the main window's instrument poll, checkForInstrument(), against a simulated instrument and
 * checks what a new connection does. A case sets the simulator's state or reply faults, installs
 * scripted answers for the message boxes, builds a window with makeWindow() and polls, then
 * compares box titles, logged commands, labels and the quit flag. The simulator, the application's
 * settings and the prompt answerer are shared by the whole process, so init() and cleanup() reset
 * them around each row. State and faults have to be in place before the poll, because the poll
 * runs the connection's sequence before it returns.
 */
#include "ColorLibraryFile.h"
#include "CommandChannel.h"
#include "ContextFrame.h"
#include "DataGroupView.h"
#include "EditionRules.h"
#include "ColorLibrary.h"
#include "InstrumentSource.h"
#include "InstrumentOverwrite.h"
#include "InterruptedOverwrite.h"
#include "KolvaneCache.h"
#include "MainWindow.h"
#include "NameLimit.h"
#include "PaletteCacheFile.h"
#include "Preferences.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TestPages.h"
#include "UnfinishedUserProfile.h"
#include "UserProfile.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The device settings page's part in a connection, as a test wants it.
class StandInMaintenance : public DeviceMaintenance
{
public:
    // The queries read plain fields, so a row picks its answers before the poll and the page's
    // real logic takes no part.
    bool isBackupRequired() override { return backupRequired; }
    bool hasFirmwareBeenUpdated() override { return firmwareUpdated; }
    // Counts the call and leaves backupRequired and firmwareUpdated as they were. The next
    // connection therefore gets the same answers, which firmwareUpdateCheck() relies on when it
    // expects twice the count after reconnecting.
    bool showBackupReminder() override
    {
        ++reminders;
        return false;
    }
    // The counter goes up before the hook runs, so a reflash is counted whether or not a row gave
    // it an effect. Without a hook the simulated firmware stays as it was.
    void ReflashFirmware() override
    {
        ++reflashes;
        if (onReflash)
            onReflash();
    }

    bool backupRequired = false;
    bool firmwareUpdated = false;
    int reflashes = 0;
    int reminders = 0;
    // Empty unless a row sets it. init() assigns a fresh StandInMaintenance, which also drops a
    // hook left by the row before.
    std::function<void()> onReflash;
};

// Scripted answers, with something done as each box opens (the instrument
// pulled out, a poll firing inside the box).
class BoxAnswerer : public ScriptedPromptAnswerer
{
public:
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    // The hook runs before the scripted answer is taken, so what it does happens while the poll is
    // still waiting for the box. The result is the base class's, so a hook can disturb the
    // connection but not change the answer.
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        if (whileOpen)
            whileOpen(title);
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }
    // Receives the title of the box that is opening; an unset hook is skipped.
    std::function<void(const QString&)> whileOpen;
};

// Prompts are recorded as "title | text", and the part before the first separator is kept:
// "Interrupted Copy | The copy of ..." gives "Interrupted Copy". The order is that in which the
// boxes opened, so comparing the list also checks their sequence.
QStringList titles(const ScriptedPromptAnswerer& answerer)
{
    QStringList out;
    for (const QString& prompt : answerer.prompts())
        out << prompt.section(QStringLiteral(" | "), 0, 0);
    return out;
}

} // namespace

// The main window's instrument poll and the checks of a new connection,
// against the simulated instrument loaded as the driver.
namespace {

// Runs `write` in a child process that then ends, as a run of the program
// that ended while it wrote: what it leaves on disk is an earlier run's.
bool writtenByAnEndedRun(const std::function<void()>& write)
{
    // The child works on its own copy of this process's memory, so what `write` changes in memory
    // is gone when it ends. Files are what the two processes share, along with the child's exit
    // status.
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        write();
        // Ends the child without running exit handlers or static destructors, which belong to the
        // test run in the parent. Returning instead would let a second copy of the test carry on
        // from here.
        _exit(0);
    }
    int status = 0;
    // Waiting makes sure the child has finished writing before the parent reads. A child that was
    // killed by a signal, or ended with another status than 0, gives false, so the caller's
    // QVERIFY stops the row.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The local name an overwrite keeps the old profile under: within the
// limit of a profile's name, as the overwrite makes it.
QString keptProfileName(const QString& name)
{
    // The callback answers false for whatever name it is given, so nothing from the local database
    // enters the result. That fits the tests as long as no earlier copy is stored under the same
    // name, which is why they delete the copies they make.
    return InstrumentOverwrite::freeName(name, [](const QString&) { return false; },
                                         Ombrel::MaxUserProfileNameLength);
}

} // namespace

// One object serves the whole run: its members outlive the single rows, and init() has to bring
// them back to a known state.
class tst_MainWindowConnection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration here, not in that of the definitions
    // below. The order shows where state carries over: interruptedCopiesAreCappedAndPlain() comes
    // last and has to clear a quit request left by earlier rows.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firmwareVersion_data();
    void firmwareVersion();
    void refusedVersionEndsEventLoopWithZero();
    void unreadVersionIsSaid_data();
    void unreadVersionIsSaid();
    void versionAnsweredOtherwiseOnceDecidesNothing_data();
    void versionAnsweredOtherwiseOnceDecidesNothing();
    void instrumentSide_data();
    void instrumentSide();
    void firmwareUpdateCheck_data();
    void firmwareUpdateCheck();
    void restoreRunsInOrderAndAdvisesOnce();
    void restoreFailures_data();
    void restoreFailures();
    void unreadBackupInfoFormatsNothing_data();
    void unreadBackupInfoFormatsNothing();
    void corruptionReadOnceFormatsNothing_data();
    void corruptionReadOnceFormatsNothing();
    void refusedRestartShowsTheInstrument();
    void slowStartPollsOnceTheWindowIsUp();
    void disconnectedView();
    void unpluggedDuringBox();
    void cloudLibrariesMarkedOnce();
    void unfinishedProfileRemoved_data();
    void unfinishedProfileRemoved();
    void profileThatMayBeTheOperatorsIsKeptAndNamed();
    void interruptedOverwriteNamed_data();
    void interruptedOverwriteNamed();
    void interruptedCopiesAreCappedAndPlain();

private:
    // Replaces members of the simulator's state sections: {"system": {...}}.
    bool setState(const QJsonObject& sections);
    // The simulator's log since it was last cleared. A test that counts commands or checks their
    // order clears the log right before the poll it judges.
    QStringList commands() const { return SimulatedInstrument::commands(m_sim); }
    // Null when the window did not initialise, so callers verify the pointer before they use it.
    std::unique_ptr<MainWindow> makeWindow();

    OmbrelSimControl m_sim;
    FakeDataSource m_source{QStringLiteral("Database")};
    // The settings page is handed a pointer to this member, so it is reset by assignment and keeps
    // its address. Windows are locals of the test functions and go before the fixture does.
    StandInMaintenance m_maintenance;
    // What the user profiles page was told through applyEdition, in order; instrumentSide()
    // expects one entry for one connection.
    QList<InstrumentEdition> m_editions;
};

void tst_MainWindowConnection::initTestCase()
{
    // Has to come before the first path is asked for. Test mode moves the standard locations to a
    // place of their own, and without it the recursive removal below would work on the user's real
    // data folder.
    QStandardPaths::setTestModeEnabled(true);
    // QSettings objects made without arguments take their storage from these two names. The tests
    // and the window meet in the same settings that way, so both names are set before either side
    // opens them.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    // A new database and palette cache for each run.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morvex"))
        .removeRecursively();
    QString error;
    // When loading fails, Qt Test runs none of the test functions, so they can take a working
    // simulator for granted.
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

// Runs before each data row, not just once for each function, so a fault, a setting or a
// maintenance answer from one row does not reach the next. Items stored in the window's local
// database are not cleared here; the rows that store them delete them.
void tst_MainWindowConnection::init()
{
    m_sim.Reset();
    QSettings().clear();
    m_maintenance = StandInMaintenance();
    m_editions.clear();
}

void tst_MainWindowConnection::cleanup()
{
    // The answerers are locals of the test functions, so the registered pointer is stale once a
    // function has returned. This slot also runs after a row that failed half-way, where a line at
    // the end of the test would have been skipped.
    Prompt::setAnswerer(nullptr);
}

void tst_MainWindowConnection::cleanupTestCase()
{
    // The driver's disconnect entry is tested first, so a run in which it was never set does not
    // try to disconnect.
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

// For example, {"maintenance": {"fileSystem": "INVALID"}} makes the next connection find a corrupt
// file system. Callers verify the result, since a change that did not take would leave the row
// testing the default state.
bool tst_MainWindowConnection::setState(const QJsonObject& sections)
{
    return SimulatedContent::setMembers(m_sim, sections);
}

// Starts from the test pages and wraps two of their makers: the settings page gets m_maintenance,
// and the user profiles page reports the edition into m_editions. The pages are otherwise as
// testPages() makes them.
std::unique_ptr<MainWindow> tst_MainWindowConnection::makeWindow()
{
    AppExtensions extensions = testPages(m_source);
    // The original maker is copied before the member is overwritten, and the lambda holds that
    // copy. Calling extensions.deviceSettings from inside the lambda instead would not reach the
    // original maker.
    const AppExtensions::PageMaker settings = extensions.deviceSettings;
    extensions.deviceSettings = [this, settings](QWidget* parent, DataSourceInterface* source,
                                                 DataSourceInterface* local) {
        AppPage page = settings(parent, source, local);
        page.maintenance = &m_maintenance;
        return page;
    };
    const AppExtensions::PageMaker profiles = extensions.deviceUserProfiles;
    extensions.deviceUserProfiles = [this, profiles](QWidget* parent, DataSourceInterface* source,
                                                     DataSourceInterface* local) {
        AppPage page = profiles(parent, source, local);
        // Appends rather than overwrites, so a second call for the same connection shows up as a
        // second entry.
        page.applyEdition = [this](const InstrumentEdition& edition) { m_editions << edition; };
        return page;
    };
    auto window = std::make_unique<MainWindow>(extensions);
    // The window is destroyed here when its own start-up failed, and the caller sees null instead
    // of a window it must not poll.
    if (!window->DidInitialize())
        return nullptr;
    return window;
}

void tst_MainWindowConnection::firmwareVersion_data()
{
    QTest::addColumn<QString>("versionPrefix");
    QTest::addColumn<QString>("firmware");
    // One scripted answer for each expected box, in order. The columns after it are what the poll
    // has to produce: the box titles, the number of reflashes, and whether the program asks to
    // quit.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("reflashRaises");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("reflashes");
    QTest::addColumn<bool>("quits");

    const QString ravin = QStringLiteral("Ombrel Ravin Firmware");
    const QString monitor = QStringLiteral("Ombrel Monitor Loader");
    const QString notCompatible = QStringLiteral("Firmware Version Is Not Compatible");
    const QString monitorMode = QStringLiteral("Monitor Mode");
    // The lowest version accepted. The numbers are judged from the left: 4.0.6369 fails on the
    // build alone, and 3.9.9999 fails although its build number is the larger one, because 3 is
    // below 4.
    QTest::newRow("the minimum passes") << ravin << "4.0.6370" << QStringList{} << false << QStringList{} << 0 << false;
    QTest::newRow("one build older") << ravin << "4.0.6369" << QStringList{"Abort"} << false
                                     << QStringList{notCompatible} << 0 << true;
    QTest::newRow("older minor version") << ravin << "3.9.9999" << QStringList{"Abort"} << false
                                         << QStringList{notCompatible} << 0 << true;
    // The version 4.2.7105 is new enough, but the whole reply is three words instead of four. It
    // is refused all the same, so the form of the reply counts as well as the number.
    QTest::newRow("three words") << QStringLiteral("Ombrel Firmware") << "4.2.7105" << QStringList{"Abort"} << false
                                 << QStringList{notCompatible} << 0 << true;
    // Blanks around a reply are the channel's, not the version's.
    QTest::newRow("a trailing blank") << ravin << "4.2.7105 " << QStringList{} << false << QStringList{} << 0 << false;
    QTest::newRow("a blank inside") << ravin << "4.2 .7105" << QStringList{"Abort"} << false
                                    << QStringList{notCompatible} << 0 << true;
    QTest::newRow("monitor, new version, abort") << monitor << "4.2.7105" << QStringList{"Abort"} << false
                                                 << QStringList{monitorMode} << 0 << true;
    // Aborting the monitor box does not skip the version check: the old version opens a second
    // box, so two answers are needed. In the row above, the new version leaves it at one box.
    QTest::newRow("monitor, old version, abort") << monitor << "4.0.1" << QStringList{"Abort", "Abort"} << false
                                                 << QStringList{monitorMode, notCompatible} << 0 << true;
    // "Ok" starts the update, and the hook then raises the simulated firmware to 4.2.7105. The
    // version passes after that, so one box and one reflash are expected and the connection goes
    // on.
    QTest::newRow("old version, the update goes on") << ravin << "4.0.6369" << QStringList{"Ok"} << true
                                                     << QStringList{notCompatible} << 1 << false;
    // The version the instrument runs after the update is the one judged.
    QTest::newRow("monitor, updated once") << monitor << "4.0.1" << QStringList{"Ok"} << true
                                           << QStringList{monitorMode} << 1 << false;
}

void tst_MainWindowConnection::firmwareVersion()
{
    QFETCH(QString, versionPrefix);
    QFETCH(QString, firmware);
    QFETCH(QStringList, answers);
    QFETCH(bool, reflashRaises);
    QFETCH(QStringList, boxes);
    QFETCH(int, reflashes);
    QFETCH(bool, quits);

    QVERIFY(setState({{QStringLiteral("system"), QJsonObject{{QStringLiteral("versionPrefix"), versionPrefix},
                                                             {QStringLiteral("firmwareVersion"), firmware}}}}));
    if (reflashRaises) {
        // Plays the effect of a successful update: prefix and version both change, so a row that
        // began in the monitor loader ends on regular firmware too. The poll has to ask the
        // version again to notice.
        m_maintenance.onReflash = [this] {
            setState({{QStringLiteral("system"), QJsonObject{{QStringLiteral("versionPrefix"), "Ombrel Ravin Firmware"},
                                                             {QStringLiteral("firmwareVersion"), "4.2.7105"}}}});
        };
    }
    ScriptedPromptAnswerer answerer(answers);
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    m_sim.ClearCommandLog();
    // The poll is called directly instead of waiting for the window's timer, so the whole sequence
    // has run when the call returns.
    window->checkForInstrument();

    QCOMPARE(titles(answerer), boxes);
    QCOMPARE(m_maintenance.reflashes, reflashes);
    QCOMPARE(window->quitRequested(), quits);
    // Quitting ends the sequence at the version step; otherwise it goes on to the clock.
    const bool clockSet = commands().filter(QRegularExpression(QStringLiteral("^Clock Set "))).size() == 1;
    // Exactly one clock command marks a sequence that went past the version step. A quitting row
    // has to show none, so both directions are checked by one comparison.
    QCOMPARE(clockSet, !quits);
    QCOMPARE(window->form()->DeviceLabel->text() == QStringLiteral("Ombrel 1042387"), !quits);
}

void tst_MainWindowConnection::unreadVersionIsSaid_data()
{
    // The words "garble", "refuse" and "lose" pick a simulator fault in the test below. Other
    // text, such as "X1 what 42", is sent as the reply itself.
    QTest::addColumn<QString>("fault");
    QTest::newRow("garbled") << "garble";
    QTest::newRow("no dotted version") << "X1 what 42";
    QTest::newRow("refused") << "refuse";
    QTest::newRow("carried out, reply lost") << "lose";
}

// A version that does not read still offers the update, and the box says
// that the version could not be read.
void tst_MainWindowConnection::unreadVersionIsSaid()
{
    QFETCH(QString, fault);
    if (fault == QLatin1String("garble"))
        m_sim.GarbleReplies("^Version Get$");
    else if (fault == QLatin1String("refuse"))
        m_sim.FailCommands("^Version Get$", 5);
    else if (fault == QLatin1String("lose"))
        m_sim.LoseReplies("^Version Get$");
    else
        m_sim.AnswerCommands("^Version Get$", fault.toUtf8().constData());
    ScriptedPromptAnswerer answerer({QStringLiteral("Abort")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->checkForInstrument();

    // One box is expected for the four kinds of failure alike: a version that cannot be read is
    // treated as one that is not compatible. Its text, checked next, is what tells the two apart.
    QCOMPARE(titles(answerer), QStringList{QStringLiteral("Firmware Version Is Not Compatible")});
    QVERIFY2(answerer.prompts().first().contains(QLatin1String("The instrument's firmware version could not be read.")),
             qPrintable(answerer.prompts().first()));
    QVERIFY(window->quitRequested());
}

void tst_MainWindowConnection::versionAnsweredOtherwiseOnceDecidesNothing_data()
{
    QTest::addColumn<QString>("versionPrefix"); // as the instrument holds it
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("kind");             // the simulator's reply fault on one "Version Get"
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("boxes");
    const QString ravin = QStringLiteral("Ombrel Ravin Firmware");
    const QString monitor = QStringLiteral("Ombrel Monitor Loader");
    const QStringList none;
    const QStringList notCompatible{QStringLiteral("Firmware Version Is Not Compatible")};
    // The two passes falsify the first or the second answer to "Version Get", so six cases make
    // twelve rows. Neither position may be trusted more than the other.
    for (const int occurrence : {1, 2}) {
        const char* at = occurrence == 1 ? "first" : "second";
        QTest::addRow("current firmware, the %s answer an older one", at)
            << ravin << "4.2.7105" << 8 << occurrence << "Ombrel Ravin Firmware 4.0.6369" << none;
        QTest::addRow("current firmware, the %s answer the monitor's", at)
            << ravin << "4.2.7105" << 8 << occurrence << "Ombrel Monitor Loader 4.2.7105" << none;
        QTest::addRow("current firmware, the %s answer cut short", at)
            << ravin << "4.2.7105" << 3 << occurrence << QString() << none;
        QTest::addRow("current firmware, the %s answer empty", at)
            << ravin << "4.2.7105" << 8 << occurrence << QString() << none;
        // The opposite direction: the instrument really is too old, and one answer claiming
        // 4.2.7105 must not hide that. The box still opens, and the scripted abort quits.
        QTest::addRow("older firmware, the %s answer the current one", at)
            << ravin << "4.0.6369" << 8 << occurrence << "Ombrel Ravin Firmware 4.2.7105" << notCompatible;
        QTest::addRow("monitor loader, the %s answer a firmware's", at)
            << monitor << "4.2.7105" << 8 << occurrence << "Ombrel Ravin Firmware 4.2.7105"
            << QStringList{QStringLiteral("Monitor Mode")};
    }
}

// What the connection decides from the firmware's version (an update, the
// monitor loader) is what the instrument holds: one answer of another
// version, of the loader, cut short or empty decides nothing.
void tst_MainWindowConnection::versionAnsweredOtherwiseOnceDecidesNothing()
{
    QFETCH(QString, versionPrefix);
    QFETCH(QString, firmware);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QString, reply);
    QFETCH(QStringList, boxes);
    QVERIFY(setState({{QStringLiteral("system"), QJsonObject{{QStringLiteral("versionPrefix"), versionPrefix},
                                                             {QStringLiteral("firmwareVersion"), firmware}}}}));
    ScriptedPromptAnswerer answerer({QStringLiteral("Abort")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    // Kept in a variable so that the pointer handed to the simulator stays valid during the poll.
    // An empty reply of kind 8 still passes a pointer to an empty text, not null; null goes with
    // the other kind used here, which needs no text.
    const QByteArray text = reply.toUtf8();
    QVERIFY(m_sim.FaultReply("^Version Get$", kind, occurrence, 1, kind == 8 ? text.constData() : nullptr));
    window->checkForInstrument();
    // Proves that the fault was really met. If the poll asked the version just once, a row with
    // occurrence 2 would otherwise pass without having tested anything.
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();

    QCOMPARE(titles(answerer), boxes);
    QCOMPARE(m_maintenance.reflashes, 0);
    // The scripted answer is "Abort", so a box, where one opens, leads to quitting; without a box
    // the program has to go on.
    QCOMPARE(window->quitRequested(), !boxes.isEmpty());
}

// Unlike the other version tests, this one does not call the poll itself. The event loop runs, the
// window's timer polls, and the abort in the box has to end that loop.
void tst_MainWindowConnection::refusedVersionEndsEventLoopWithZero()
{
    QVERIFY(setState({{QStringLiteral("system"), QJsonObject{{QStringLiteral("firmwareVersion"), "4.0.6369"}}}}));
    ScriptedPromptAnswerer answerer({QStringLiteral("Abort")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    // The poll timer finds the instrument; a loop that does not end fails.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 1 marks the guard's own ending after 20 seconds, so the comparison with 0 below
    // tells a loop that the window ended from one that had to be stopped.
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(titles(answerer), QStringList{QStringLiteral("Firmware Version Is Not Compatible")});
}

void tst_MainWindowConnection::instrumentSide_data()
{
    // Six bytes as hex digits, byte 0 first. "000000001004" reads 00 00 00 00 10 04: 0x10 in byte
    // 4 is bit 4 * 8 + 4 = 36, the colour libraries, and 0x04 in byte 5 is bit 5 * 8 + 2 = 42, the
    // job templates and jobs.
    QTest::addColumn<QString>("features");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("versionPrefix");
    QTest::addColumn<bool>("colours");
    QTest::addColumn<bool>("templates");
    // The page slots expected as drop targets, in order, since the lists are compared element by
    // element. The user profiles page is in each row, as it depends on neither feature bit.
    QTest::addColumn<QList<int>>("dropTargets");
    QTest::addColumn<bool>("entryEdition");
    QTest::addColumn<bool>("filmEdition");

    const int dCL = MainWindow::DeviceColorLibraries, lCL = MainWindow::LocalColorLibraries;
    const int dJT = MainWindow::DeviceJobTemplates, lJT = MainWindow::LocalJobTemplates;
    const int dJ = MainWindow::DeviceJobs, dUP = MainWindow::DeviceUserProfiles;
    const QString ravin = QStringLiteral("Ombrel Ravin Firmware");
    // Bit 36 is 0x10 in byte 4, bit 42 is 0x04 in byte 5.
    QTest::newRow("neither feature") << "000000000000" << "Ombrel_Ravin" << ravin << false << false
                                     << QList<int>{dUP} << false << false;
    QTest::newRow("colour libraries") << "000000001000" << "Ombrel_Ravin" << ravin << true << false
                                      << QList<int>{dCL, lCL, dUP} << false << false;
    QTest::newRow("job templates and jobs") << "000000000004" << "Ombrel_Ravin" << ravin << false << true
                                            << QList<int>{dJT, lJT, dJ, dUP} << false << false;
    QTest::newRow("both, entry edition") << "000000001004" << "Ombrel_corla" << ravin << true << true
                                         << QList<int>{dCL, lCL, dJT, lJT, dJ, dUP} << true << false;
    QTest::newRow("entry edition in capitals") << "000000001004" << "OMBREL_CORLA" << ravin << true << true
                                               << QList<int>{dCL, lCL, dJT, lJT, dJ, dUP} << true << false;
    // A reply that is no model word is not the entry edition's.
    QTest::newRow("entry edition's words, no model") << "000000001004" << "OMBREL CORLA" << ravin << true << true
                                                     << QList<int>{dCL, lCL, dJT, lJT, dJ, dUP} << false << false;
    // The model word is the regular one here; the film edition is recognised by the version
    // prefix. The entry edition in the rows above is recognised by the model.
    QTest::newRow("film edition") << "000000001004" << "Ombrel_Ravin" << QStringLiteral("Ombrel KZ Firmware") << true
                                  << true << QList<int>{dCL, lCL, dJT, lJT, dJ, dUP} << false << true;
}

void tst_MainWindowConnection::instrumentSide()
{
    QFETCH(QString, features);
    QFETCH(QString, model);
    QFETCH(QString, versionPrefix);
    QFETCH(bool, colours);
    QFETCH(bool, templates);
    QFETCH(QList<int>, dropTargets);
    QFETCH(bool, entryEdition);
    QFETCH(bool, filmEdition);

    QVERIFY(m_sim.SetFeatures(features.toLatin1().constData()));
    QVERIFY(setState({{QStringLiteral("system"),
                       QJsonObject{{QStringLiteral("model"), model}, {QStringLiteral("versionPrefix"), versionPrefix}}}}));
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    // A child widget counts as visible only when its window is shown, so the isVisible() checks
    // below need this.
    window->show();
    window->checkForInstrument();
    Ui::MainWindow* ui = window->form();

    QVERIFY(answerer.prompts().isEmpty());
    QCOMPARE(ui->DeviceLabel->text(), QStringLiteral("Ombrel 1042387"));
    // A retranslation (Preferences → OK) keeps the label the connection set.
    QEvent languageChange(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the label compared next has already
    // been through the retranslation.
    QCoreApplication::sendEvent(window.get(), &languageChange);
    QCOMPARE(ui->DeviceLabel->text(), QStringLiteral("Ombrel 1042387"));
    QVERIFY(ui->DeviceGroup->isVisible());
    QVERIFY(ui->frame->isVisible());
    for (QPushButton* button : {ui->DeviceColorLibrariesButton, ui->DeviceJobLibrariesButton, ui->DeviceJobsButton,
                                ui->DeviceUserProfilesButton, ui->DeviceSettingsButton})
        QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
    // A missing feature disables its button but does not hide it: the loop above has just required
    // the device buttons to be visible in each row, whatever the feature bits say.
    QCOMPARE(ui->DeviceColorLibrariesButton->isEnabled(), colours);
    QCOMPARE(ui->DeviceJobLibrariesButton->isEnabled(), templates);
    QCOMPARE(ui->DeviceJobsButton->isEnabled(), templates);
    QVERIFY(ui->DeviceUserProfilesButton->isEnabled());

    QVector<DropEventHandler*> want;
    // The handlers are the device pages seen through their DropEventHandler base. A page without
    // that base would give null here and make the comparison fail.
    for (int slot : dropTargets)
        want << dynamic_cast<DropEventHandler*>(window->page(MainWindow::PageSlot(slot)));
    QCOMPARE(ui->DeviceGroup->handlers(), want);

    QCOMPARE(window->instrumentEdition().entryEdition, entryEdition);
    QCOMPARE(window->instrumentEdition().filmEdition, filmEdition);
    // The size is compared first because at(0) needs an entry. One entry means the page was told
    // the edition once for this connection.
    QCOMPARE(m_editions.size(), 1);
    QCOMPARE(m_editions.at(0).entryEdition, entryEdition);
    QCOMPARE(m_editions.at(0).filmEdition, filmEdition);
    // A reply that is no model word reads as no model: the page is told so.
    QCOMPARE(m_editions.at(0).modelRead, EditionRules::model(model).has_value());

    // The clock was set once; a poll while connected sends nothing.
    const QJsonObject maintenance = SimulatedContent::state(m_sim).value(QStringLiteral("maintenance")).toObject();
    const QDateTime clock = QDateTime::fromString(maintenance.value(QStringLiteral("clock")).toString(),
                                                  QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY(qAbs(clock.secsTo(QDateTime::currentDateTime())) < 60);
    // Cleared after the first connection, so what the log holds next can come from the second poll
    // alone. One that sends nothing does not disturb work that is using the instrument.
    m_sim.ClearCommandLog();
    window->checkForInstrument();
    QVERIFY(commands().isEmpty());
}

void tst_MainWindowConnection::firmwareUpdateCheck_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("firmwareReply");   // empty: the instrument's own
    QTest::addColumn<bool>("backupRequired");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("reminders");

    // A closed loopback port: the request fails quietly in the background.
    const QString address = QStringLiteral("https://127.0.0.1:9/fw.xml");
    QTest::newRow("checked, reminder after an update") << address << true << QString() << false << true << 1;
    QTest::newRow("reminder already given") << address << true << QString() << true << true << 1;
    QTest::newRow("checks off") << address << false << QString() << false << false << 0;
    QTest::newRow("no address") << QString() << true << QString() << false << false << 0;
    QTest::newRow("version in two parts") << address << true << "4.2" << false << false << 0;
}

void tst_MainWindowConnection::firmwareUpdateCheck()
{
    QFETCH(QString, address);
    QFETCH(bool, enabled);
    QFETCH(QString, firmwareReply);
    QFETCH(bool, backupRequired);
    QFETCH(bool, checked);
    QFETCH(int, reminders);

    QSettings settings;
    // Both settings are stored before the window exists, so they hold whether it reads them at
    // start-up or at the connection.
    settings.setValue(QStringLiteral("FW Update"), address);
    settings.setValue(QStringLiteral("CheckForFWUpdates"), enabled);
    if (!firmwareReply.isEmpty())
        SimulatedInstrument::answer(m_sim, "^Param Get Firmware$", firmwareReply);
    m_maintenance.backupRequired = backupRequired;
    m_maintenance.firmwareUpdated = true;
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    // Taken before the poll, so a time stored during the connection is equal or later. Both sides
    // are whole seconds since the epoch.
    const quint32 before = quint32(QDateTime::currentSecsSinceEpoch());
    window->checkForInstrument();

    // Brings this object up to date with what the window stored through its own settings objects.
    settings.sync();
    QCOMPARE(settings.contains(QStringLiteral("LastFWUpdateCheck")), checked);
    if (checked)
        QVERIFY(settings.value(QStringLiteral("LastFWUpdateCheck")).toUInt() >= before);
    QCOMPARE(m_maintenance.reminders, reminders);
    // One reminder a connection: the next connection may remind again.
    CommandChannel::disconnect();
    window->checkForInstrument();
    // The counter runs on across both connections: 1 becomes 2 and 0 stays 0.
    QCOMPARE(m_maintenance.reminders, 2 * reminders);
}

void tst_MainWindowConnection::restoreRunsInOrderAndAdvisesOnce()
{
    QVERIFY(setState({{QStringLiteral("maintenance"), QJsonObject{{QStringLiteral("fileSystem"), "INVALID"}}}}));
    // The first "Ok" agrees to the restore, the second closes the advice shown after the restart.
    // With three polls and two answers, a repeated advice would show as an extra title.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    m_sim.ClearCommandLog();
    window->checkForInstrument();

    // The order protects the instrument's data. Corruption is read twice before factory access is
    // taken, and the backup is confirmed twice before the format, since formatting with no backup
    // would leave nothing to restore. User level is back before the reset, because the reset ends
    // the connection.
    QCOMPARE(commands(), (QStringList{"VERSION GET FFS", "VERSION GET FFS", "|Access Set Level Factory", "FILE INFO BACKUP",
                                      "FILE INFO BACKUP", "FILE FORMAT FFS", "FILE RESTORE FACTORY", "Access Set Level User", "Access Set Level User",
                                      "SYSTEM RESET"}));
    // Kept in the settings because the reset drops the connection and the advice is due at the
    // next one. It is also there if the program is closed in between.
    QVERIFY(QSettings().value(QStringLiteral("InstrumentRestoreAdvised")).toBool());
    QVERIFY(!window->quitRequested());
    QVERIFY(!InstrumentSource::isConnected());

    // The instrument restarts with its file system sound: the checks run again,
    // with the advice once.
    window->checkForInstrument();
    QVERIFY(InstrumentSource::isConnected());
    QCOMPARE(window->form()->DeviceLabel->text(), QStringLiteral("Ombrel 1042387"));
    // A third connection: the title list stays at two, so the advice was used up by the second.
    CommandChannel::disconnect();
    window->checkForInstrument();
    QCOMPARE(titles(answerer), (QStringList{"Firmware Filesystem Corruption Verification", "Firmware Updated"}));
    QVERIFY(!QSettings().value(QStringLiteral("InstrumentRestoreAdvised")).toBool());
    QVERIFY(!window->quitRequested());
}

// Each failure ends the restore at a different step. The table pairs it with the box that follows
// and with whether the program may go on.
void tst_MainWindowConnection::restoreFailures_data()
{
    QTest::addColumn<QString>("fault");   // a refusal of the simulator's maintenance state
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("box");     // after the verification box; empty: none
    QTest::addColumn<bool>("quits");

    QTest::newRow("abort") << QString() << "Abort" << QString() << true;
    // The fault is the name of a maintenance member. This one is set to false, while the refusal
    // members are set to true; the test below derives the value from the name.
    QTest::newRow("no backup") << "hasBackup" << "Ok" << "Firmware Backup Does Not Exist" << true;
    QTest::newRow("format refused") << "refuseFormat" << "Ok" << "Firmware Corruption" << true;
    QTest::newRow("restore refused") << "refuseRestore" << "Ok" << "Firmware Corruption" << true;
    // The program goes on and says so.
    QTest::newRow("factory access refused") << "refuseFactoryAccess" << "Ok" << "Firmware Restore Not Started"
                                            << false;
}

void tst_MainWindowConnection::restoreFailures()
{
    QFETCH(QString, fault);
    QFETCH(QString, answer);
    QFETCH(QString, box);
    QFETCH(bool, quits);

    // The corrupt file system is common to the rows; a fault adds one more member. For
    // "refuseFormat" the inserted value is true, for "hasBackup" the comparison gives false, that
    // is, no backup.
    QJsonObject maintenance{{QStringLiteral("fileSystem"), "INVALID"}};
    if (!fault.isEmpty())
        maintenance.insert(fault, fault != QLatin1String("hasBackup"));
    QVERIFY(setState({{QStringLiteral("maintenance"), maintenance}}));
    // The second answer closes the box that reports the failure. It stays unused in the abort row,
    // where no further box opens.
    ScriptedPromptAnswerer answerer({answer, QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    m_sim.ClearCommandLog();
    window->checkForInstrument();

    QStringList boxes{QStringLiteral("Firmware Filesystem Corruption Verification")};
    if (!box.isEmpty())
        boxes << box;
    QCOMPARE(titles(answerer), boxes);
    QCOMPARE(window->quitRequested(), quits);
    // A restart belongs to a completed restore. Neither it nor the advice flag for the next
    // connection may be left behind by a failed one.
    QVERIFY(!commands().contains(QStringLiteral("SYSTEM RESET")));
    QVERIFY(!QSettings().value(QStringLiteral("InstrumentRestoreAdvised")).toBool());
    // Factory access is asked for once the user has agreed, and not in the abort row.
    QCOMPARE(commands().contains(QStringLiteral("|Access Set Level Factory")), answer == QLatin1String("Ok"));
    // Whatever failed, the instrument is back at the user level before the box and the quit.
    QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("USER"));
    // Returning to user level has to be the last thing sent. The row with factory access refused
    // is left out of this check: its sequence goes on with the connection, so other commands
    // follow.
    if (!box.isEmpty() && fault != QLatin1String("refuseFactoryAccess"))
        QCOMPARE(commands().constLast(), QStringLiteral("Access Set Level User"));
}

// The restore formats the file system first: an answer to "FILE INFO BACKUP"
// that does not read in its form ("NONE", or "FACTORY" and the backup's
// version), twice alike, is no word whether a backup is there: refused,
// garbled (whether or not the instrument looked), cut short, of another
// moment, or two reads that differ. Nothing is formatted, the program goes
// on, and says that the answer could not be read.
void tst_MainWindowConnection::unreadBackupInfoFormatsNothing_data()
{
    // A coded fault has four parts: "8|2|1|NONE" is kind 8 on the second read, carried out,
    // answered "NONE". In "3|1|1|" the fourth part is empty.
    QTest::addColumn<QString>("fault");   // "refused", "garbled", "carried out", or a reply fault
                                          // "kind|occurrence|carried out|reply" (the simulator's kinds)
    QTest::addColumn<bool>("hasBackup");  // the instrument holds one
    QTest::newRow("refused") << "refused" << true;
    QTest::newRow("garbled") << "garbled" << true;
    QTest::newRow("carried out, reply garbled") << "carried out" << true;
    QTest::newRow("no backup, \"NONE\" cut short") << "3|1|1|" << false;
    QTest::newRow("no backup, a stale reply") << "2|1|1|" << false;
    QTest::newRow("no backup, answered \"SUCCESS\"") << "8|1|1|SUCCESS" << false;
    QTest::newRow("no backup, the first read answered with a backup") << "8|1|1|FACTORY 4.2.7105" << false;
    QTest::newRow("a backup, the second read answered \"NONE\"") << "8|2|1|NONE" << true;
}

void tst_MainWindowConnection::unreadBackupInfoFormatsNothing()
{
    QFETCH(QString, fault);
    QFETCH(bool, hasBackup);
    QVERIFY(setState({{QStringLiteral("maintenance"),
                       QJsonObject{{QStringLiteral("fileSystem"), "INVALID"}, {QStringLiteral("hasBackup"), hasBackup}}}}));
    // split() keeps empty parts, so "3|1|1|" still gives four entries and at(3) is valid. The
    // plain words give one entry, which is how the size check after the poll tells the two forms
    // apart.
    const QStringList reply = fault.split(QLatin1Char('|'));
    if (fault == QLatin1String("refused"))
        m_sim.FailCommands("^FILE INFO BACKUP$", 5);
    else if (fault == QLatin1String("garbled"))
        m_sim.AnswerCommands("^FILE INFO BACKUP$", "\x7f#?");
    else if (fault == QLatin1String("carried out"))
        m_sim.GarbleReplies("^FILE INFO BACKUP$");
    else
        QVERIFY(m_sim.FaultReply("^FILE INFO BACKUP$", reply.at(0).toInt(), reply.at(1).toInt(), reply.at(2).toInt(),
                                 reply.at(3).toUtf8().constData()));
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    m_sim.ClearCommandLog();
    window->checkForInstrument();
    // Faults set by pattern are taken away with null patterns once the poll is over, so they end
    // with the part of the row they were meant for.
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.GarbleReplies(nullptr);
    // The numbered faults have to be met at least once, or the row would pass without a wrong
    // answer having been given.
    if (reply.size() == 4)
        QVERIFY(m_sim.ReplyFaultsApplied() > 0);
    m_sim.ClearReplyFaults();

    QCOMPARE(titles(answerer), (QStringList{"Firmware Filesystem Corruption Verification",
                                            "Firmware Backup Not Read"}));
    // The decisive check: the format destroys what is on the file system, so an answer in doubt
    // has to stop the sequence before it. The program goes on, unlike when the instrument clearly
    // says there is no backup.
    QVERIFY(!commands().contains(QStringLiteral("FILE FORMAT FFS")));
    QVERIFY(!commands().contains(QStringLiteral("FILE RESTORE FACTORY")));
    QVERIFY(!window->quitRequested());
    QCOMPARE(QString::fromLatin1(m_sim.AccessLevel()), QStringLiteral("USER"));
}

// "INVALID" leads to formatting the file system: one reply that says so, of
// another moment or another command's, while the instrument asked again says
// otherwise, offers no restore, and the program goes on.
void tst_MainWindowConnection::corruptionReadOnceFormatsNothing_data()
{
    QTest::addColumn<QString>("fileSystem");   // as the instrument holds it
    QTest::addColumn<int>("occurrence");       // the read answered otherwise
    QTest::addColumn<QString>("reply");
    QTest::newRow("sound, the first read answered \"INVALID\"") << "OK" << 1 << "INVALID";
    QTest::newRow("sound, the first read answered \"invalid\"") << "OK" << 1 << "invalid";
    // The instrument really is corrupt here, and the two reads disagree. Disagreement counts as no
    // finding: the restore is not offered, and the connection is completed as for a sound file
    // system.
    QTest::newRow("corrupt, the second read answered \"OK\"") << "INVALID" << 2 << "OK";
    QTest::newRow("corrupt, the second read answered empty") << "INVALID" << 2 << "";
}

void tst_MainWindowConnection::corruptionReadOnceFormatsNothing()
{
    QFETCH(QString, fileSystem);
    QFETCH(int, occurrence);
    QFETCH(QString, reply);
    QVERIFY(setState({{QStringLiteral("maintenance"), QJsonObject{{QStringLiteral("fileSystem"), fileSystem}}}}));
    QVERIFY(m_sim.FaultReply("^VERSION GET FFS$", 8, occurrence, 1, reply.toUtf8().constData()));
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    m_sim.ClearCommandLog();
    window->checkForInstrument();
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();

    // Two reads and no more: the sequence does not go on asking until the answers agree. A first
    // answer other than "INVALID" would need no second read, as unpluggedDuringBox() shows with
    // its count of one.
    QCOMPARE(commands().count(QStringLiteral("VERSION GET FFS")), 2);
    QVERIFY(!titles(answerer).contains(QStringLiteral("Firmware Filesystem Corruption Verification")));
    QVERIFY(!commands().contains(QStringLiteral("|Access Set Level Factory")));
    QVERIFY(!commands().contains(QStringLiteral("FILE FORMAT FFS")));
    QVERIFY(InstrumentSource::isConnected());
    QVERIFY(!window->quitRequested());
}

// An instrument that refuses "SYSTEM RESET" after the restore stays connected:
// a box says so and the instrument side is shown as it is.
void tst_MainWindowConnection::refusedRestartShowsTheInstrument()
{
    QVERIFY(setState({{QStringLiteral("maintenance"), QJsonObject{{QStringLiteral("fileSystem"), "INVALID"}}}}));
    // Set before the poll, so the restore itself runs through and the refusal meets its last step.
    m_sim.FailCommands("^SYSTEM RESET$", 0);
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok"), QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->show();
    window->checkForInstrument();
    m_sim.FailCommands(nullptr, 0);

    QVERIFY(InstrumentSource::isConnected());
    QVERIFY(!window->quitRequested());
    const QStringList boxes = titles(answerer);
    // Just the first two boxes are compared; what opens after them is left open here. The third
    // scripted answer is there for such a box.
    QCOMPARE(boxes.mid(0, 2), (QStringList{"Firmware Filesystem Corruption Verification", "Instrument Not Restarted"}));
    Ui::MainWindow* ui = window->form();
    QCOMPARE(ui->DeviceLabel->text(), QStringLiteral("Ombrel 1042387"));
    QVERIFY(ui->DeviceGroup->isVisible());
}

void tst_MainWindowConnection::unfinishedProfileRemoved_data()
{
    QTest::addColumn<QString>("recorded"); // the name remembered as being written
    QTest::addColumn<bool>("sameInstrument");
    QTest::addColumn<bool>("halfWritten"); // "Half" is cut off part-way; else whole, its record set by hand
    QTest::addColumn<bool>("removed");
    QTest::newRow("half-written on this instrument") << "Half" << true << true << true;
    // The instrument's serial number does not match the record, so the profile of the same name is
    // left alone and the record stays pending. In the row below the instrument matches but has no
    // such profile, so the record goes without a box.
    QTest::newRow("on another instrument") << "Half" << false << false << false;
    QTest::newRow("not on the instrument") << "Gone" << true << false << false;
    // A record made before the profile it replaced was cleared (the program
    // ended in between): the profile under the name is that one, whole.
    QTest::newRow("whole, recorded before its clear") << "Half" << true << false << false;
}

// A user profile left half-written by a lost connection goes at the next
// connection, and the box says why; another instrument's profile, and a
// whole one, stay.
void tst_MainWindowConnection::unfinishedProfileRemoved()
{
    QFETCH(QString, recorded);
    QFETCH(bool, sameInstrument);
    QFETCH(bool, halfWritten);
    QFETCH(bool, removed);
    QVERIFY(SimulatedInstrument::connect());
    {
        // The block ends this source before the window is built, so the window's poll works
        // without a second user of the connection.
        InstrumentSource instrument(nullptr);
        UserProfile profile;
        QVERIFY(instrument.DidGetUserProfile(profile, QStringLiteral("Press Room")));
        QString name = QStringLiteral("Half");
        if (halfWritten) {
            // Unplugged among the new profile's settings.
            m_sim.DisconnectAfter(40);
            // The simulator drops the link after a set number of commands, so the write fails
            // part-way. The write itself leaves the record that pending() returns, so the
            // half-written row needs no settings made by hand.
            QVERIFY(!instrument.DidSetUserProfile(profile, name));
            m_sim.DisconnectAfter(-1);
            QVERIFY(!InstrumentSource::isConnected());
            QCOMPARE(UnfinishedUserProfile::pending(), name);
            m_sim.SetAttached(1);
        } else {
            // The profile is stored whole first and the record put in afterwards, so what the
            // store does with its own record cannot replace the one the row wants.
            QVERIFY(instrument.DidSetUserProfile(profile, name));
            QSettings().setValue(QLatin1String(UnfinishedUserProfile::NameKey), recorded);
            // Either the connected instrument's own serial number or "1", which plays another
            // instrument. It has to be read here, while the connection is still up.
            QSettings().setValue(QLatin1String(UnfinishedUserProfile::SerialKey),
                                 sameInstrument ? QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)()) : QStringLiteral("1"));
        }
    }
    // The window has to make a connection of its own: a poll that finds the instrument connected
    // sends nothing, and the record would not be looked at.
    if (InstrumentSource::isConnected())
        CommandChannel::disconnect();
    QStringList names;
    if (halfWritten) {
        QVERIFY(SimulatedInstrument::connect());
        InstrumentSource(nullptr).GetUserProfileNames(names);
        // Makes sure the half-written profile really is on the instrument. Without this, its
        // absence after the poll would not prove that the window removed it.
        QVERIFY(names.contains(QStringLiteral("Half")));
        CommandChannel::disconnect();
    }

    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->checkForInstrument();
    QVERIFY(InstrumentSource::isConnected());

    InstrumentSource(nullptr).GetUserProfileNames(names);
    QCOMPARE(names.contains(QStringLiteral("Half")), !removed);
    if (!removed && recorded == QLatin1String("Half") && sameInstrument) {
        UserProfile kept;
        QVERIFY(InstrumentSource(nullptr).DidGetUserProfile(kept, QStringLiteral("Half")));
        // Two tools, as in the profile it was copied from, so it was not emptied while its name
        // stayed.
        QCOMPARE(kept.tools.size(), 2);
    }
    QCOMPARE(answerer.prompts().filter(QStringLiteral("Unfinished User Profile")),
             removed ? QStringList{QStringLiteral(
                 "Unfinished User Profile Removed | The connection to the instrument was lost while "
                 "the user profile Half was written to it. The unfinished user profile Half was "
                 "removed from the instrument.")}
                     : QStringList());
    // Another instrument's record waits for its instrument.
    QCOMPARE(UnfinishedUserProfile::pending(), sameInstrument ? QString() : recorded);
}

// The record of a profile's creation that "Set New" never answered, and a
// profile new on the instrument since then (the operator's, or the one the
// instrument made): it stays, and the box names it.
void tst_MainWindowConnection::profileThatMayBeTheOperatorsIsKeptAndNamed()
{
    QVERIFY(SimulatedInstrument::connect());
    // The names before the new profile is made. The window can find what is new by comparing: the
    // list after holds "Mine", this one does not.
    QStringList before;
    InstrumentSource(nullptr).GetUserProfileNames(before);
    // Makes the profile with bare commands instead of DidSetUserProfile(), so no record is written
    // on the way. The record below is then entirely the test's own.
    QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set New"), ReplyReader::Channel::Binary, 5000).answered());
    QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set Name Mine")).answered());
    CommandChannel::disconnect();
    QSettings settings;
    settings.setValue(QLatin1String(UnfinishedUserProfile::NameKey), QStringLiteral("Half"));
    // Together these values describe a write that had cleared the old profile and asked for a new
    // one but never learned which it got. With the list from before, "Mine" is new but cannot be
    // tied to "Half", so removing it could destroy the operator's work.
    settings.setValue(QLatin1String(UnfinishedUserProfile::ClearedKey), true);
    settings.setValue(QLatin1String(UnfinishedUserProfile::CreatingKey), QStringLiteral("Half"));
    settings.setValue(QLatin1String(UnfinishedUserProfile::ListedBeforeKey), before);

    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->checkForInstrument();
    QVERIFY(InstrumentSource::isConnected());

    QStringList names;
    InstrumentSource(nullptr).GetUserProfileNames(names);
    QVERIFY(names.contains(QStringLiteral("Mine")));
    QCOMPARE(answerer.prompts().filter(QStringLiteral("Mine")),
             QStringList{QStringLiteral(
                 "Interrupted Copy | The program ended while the user profile Half was written to the instrument. "
                 "The instrument may have made a user profile for it, but which one cannot be told, so none was "
                 "removed. New on the instrument since then, and kept: Mine.")});
    // The record is dropped although nothing was removed, so the same box does not return at each
    // connection.
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
}

void tst_MainWindowConnection::interruptedOverwriteNamed_data()
{
    QTest::addColumn<QString>("kind");   // "library", "profile"
    QTest::addColumn<bool>("keptThere"); // the old item's copy is in the local database
    QTest::addColumn<bool>("halfProfile"); // a half-written profile is removed at the same connection
    QTest::addColumn<bool>("inSettings"); // recorded where an earlier version kept its records
    QTest::addColumn<QString>("box");    // empty: none

    // %1 is filled with the shortened local name, worked out by the same helper that the test uses
    // to store the copy.
    const QString profileText = QStringLiteral(
        "The copy of the user profile Press Room to the instrument was interrupted when the program ended. The "
        "previous user profile Press Room is kept in the local database as \"%1\".").arg(keptProfileName("Press Room"));
    const QString libraryBox = QStringLiteral("Interrupted Copy | The copy of the library Inks to the instrument was "
                                              "interrupted when the program ended. The previous library Inks is "
                                              "kept in the local database as \"Inks (instrument)\".");
    QTest::newRow("library") << "library" << true << false << false << libraryBox;
    QTest::newRow("library, recorded by an earlier version") << "library" << true << false << true << libraryBox;
    QTest::newRow("profile") << "profile" << true << false << false << QStringLiteral("Interrupted Copy | ") + profileText;
    QTest::newRow("profile, recorded by an earlier version")
        << "profile" << true << false << true << QStringLiteral("Interrupted Copy | ") + profileText;
    // Both records were left by the run that ended: the box says so once.
    QTest::newRow("profile, half of it removed")
        << "profile" << true << true << false
        << QStringLiteral("Unfinished User Profile Removed | The program ended while the user profile Press Room was "
                          "written to the instrument. The unfinished user profile Press Room was removed from the "
                          "instrument. The previous user profile Press Room is kept in the local database as "
                          "\"%1\".").arg(keptProfileName("Press Room"));
    // The overwrite had ended (its copy went): nothing to say.
    QTest::newRow("copy no longer kept") << "profile" << false << false << false << QString();
}

// An overwrite that the program's end interrupted is named at the next
// connection, with the local name under which its old item is kept.
void tst_MainWindowConnection::interruptedOverwriteNamed()
{
    QFETCH(QString, kind);
    QFETCH(bool, keptThere);
    QFETCH(bool, halfProfile);
    QFETCH(bool, inSettings);
    QFETCH(QString, box);
    const bool library = kind == QLatin1String("library");
    const QString name = library ? QStringLiteral("Inks") : QStringLiteral("Press Room");
    // The library's copy simply gets the suffix, while the profile's goes through the name limit.
    // The stored copy, the record and the expected text have to use this same name.
    const QString kept = library ? name + QStringLiteral(" (instrument)") : keptProfileName(name);

    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    // The window's own database, so a copy stored here is the one the poll looks up. That is why
    // the window is built before the records.
    DBSource& local = window->localSource();
    if (keptThere && library) {
        Ombrel::ColorLibrary old;
        old.setName(kept);
        QVERIFY(local.replaceColorLibrary(old, kept));
    } else if (keptThere) {
        UserProfile old;
        old.setDefaultForRegion(Preferences::Europe);
        old.setName(kept);
        // A variable of its own goes into the call, so `kept` stays as it is for the record and
        // for the deletion at the end, whatever the call does with its argument.
        QString stored = kept;
        QVERIFY(local.DidSetUserProfile(old, stored));
    }
    const InterruptedOverwrite::Kind recordKind = library ? InterruptedOverwrite::Kind::ColorLibrary
                                                          : InterruptedOverwrite::Kind::UserProfile;
    const QString settingsKey = QStringLiteral("InterruptedOverwrite/Items");
    // The settings form is a list of maps with kind, name and kept; the other rows go through
    // InterruptedOverwrite::begin(). Both have to lead to the same box.
    if (inSettings)
        QSettings().setValue(settingsKey, QVariantList{QVariantMap{{QStringLiteral("kind"), int(recordKind)},
                                                                   {QStringLiteral("name"), name},
                                                                   {QStringLiteral("kept"), kept}}});
    else
        InterruptedOverwrite::begin(recordKind, name, kept);
    if (halfProfile) {
        // Its tools so far are there, and a third was still to come.
        QVERIFY(SimulatedInstrument::connect());
        QVector<UnfinishedUserProfile::ToolStore> stores;
        const auto tools = InstrumentSource(nullptr).toolsOfUserProfile(name);
        QVERIFY(tools && tools->size() == 2);
        for (auto it = tools->cbegin(); it != tools->cend(); ++it)
            stores.append({it.key(), it.value().typeWord, it.value().label});
        // The instrument has two tools and the record promises three, so the profile reads as cut
        // off after its second. The first two entries are copied from the instrument and therefore
        // match what it holds.
        stores.append({20, QStringLiteral("BASIC"), QStringLiteral("Third")});
        CommandChannel::disconnect();
        // The record comes from a process that has ended. That is why the expected text says the
        // program ended, where unfinishedProfileRemoved() is told that the connection was lost.
        QVERIFY(writtenByAnEndedRun([&] {
            UnfinishedUserProfile::begin(name, stores);
            UnfinishedUserProfile::markCleared();
        }));
    }

    window->checkForInstrument();
    QVERIFY(InstrumentSource::isConnected());
    // Filtering by the item's name picks the boxes about this item. In the row with both records a
    // single one is expected, telling of the removal and the kept copy together.
    QCOMPARE(answerer.prompts().filter(name), box.isEmpty() ? QStringList() : QStringList{box});
    QStringList names;
    InstrumentSource(nullptr).GetUserProfileNames(names);
    QCOMPARE(names.contains(QStringLiteral("Press Room")), !halfProfile);
    // Said once: the next connection is silent.
    QVERIFY(!QSettings().contains(settingsKey));
    // With no record left in the settings or in the store, another connection has nothing to tell.
    QVERIFY(InterruptedOverwrite::take().isEmpty());

    // The local database lasts for the whole run, so a copy left here would still be there when a
    // later row counts on its absence.
    if (keptThere && library)
        QVERIFY(local.deleteColorLibrary(GeneralListItem{kept, QString(), GeneralListItem::E_ColorLibrary, false}));
    else if (keptThere)
        QVERIFY(local.deleteUserProfile(kept));
}

// Many interrupted overwrites at one connection: the box names the first
// ten and how many more there are, and shows names as they are written, not
// as markup. The box is the one on the screen.
void tst_MainWindowConnection::interruptedCopiesAreCappedAndPlain()
{
    // Unplugged while the copies are stored: the window's poll, which fires
    // while the database stores, does not connect before the records are there.
    m_sim.SetAttached(0);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    DBSource& local = window->localSource();
    // One name with markup plus "Inks 2" to "Inks 13" makes 13. The first ten end with "Inks 10",
    // which leaves three for the closing line.
    QStringList names{QStringLiteral("<b>Inks</b>")};
    for (int i = 2; i <= 13; ++i)
        names << QStringLiteral("Inks %1").arg(i);
    for (const QString& name : names) {
        const QString kept = name + QStringLiteral(" (instrument)");
        Ombrel::ColorLibrary old;
        old.setName(kept);
        // The copy is stored before its record is begun, since a record whose copy is missing is
        // passed over without a word.
        QVERIFY(local.replaceColorLibrary(old, kept));
        InterruptedOverwrite::begin(InterruptedOverwrite::Kind::ColorLibrary, name, kept);
    }

    struct ShownBox
    {
        QString title;
        QString text;
        bool plain = false;
    };
    QList<ShownBox> shown;
    // No answerer is installed in this test, so a real message box opens and holds
    // checkForInstrument() in its own event loop. This timer fires inside that loop and closes the
    // box; without it the test would hang.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&shown]() {
        // The cast gives null both when no modal widget is open and when it is not a message box,
        // so such ticks do nothing and the next one looks again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // What the box's label makes of its text.
        const bool plain = box->textFormat() == Qt::PlainText
                           || (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
        // Recorded before done(), while the box is still open. A second box would add a second
        // entry and fail the size check below.
        shown << ShownBox{box->windowTitle(), box->text(), plain};
        box->done(QMessageBox::Ok);
    });
    // Earlier rows had the window quit the application outside its loop: that
    // request would end the box's own loop at once. A run of the
    // application's loop that ends at once clears it.
    QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
    // The instrument is still detached during this short run, so a window timer that fires in it
    // cannot connect early. It is attached after that, right before the poll under test.
    QCoreApplication::exec();
    closer.start();
    m_sim.SetAttached(1);
    window->checkForInstrument();
    closer.stop();
    QVERIFY(InstrumentSource::isConnected());

    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Interrupted Copy"));
    QVERIFY(shown.first().plain);
    const QStringList lines = shown.first().text.split(QLatin1Char('\n'));
    // Ten named copies and one closing line. Index 9 is the tenth, "Inks 10", and 13 - 10 = 3
    // remain for "and 3 more".
    QCOMPARE(lines.size(), 11);
    QVERIFY2(lines.first().contains(QLatin1String("library <b>Inks</b> to the instrument")), qPrintable(lines.first()));
    QVERIFY2(lines.at(9).contains(QLatin1String("library Inks 10 ")), qPrintable(lines.at(9)));
    QCOMPARE(lines.last(), QStringLiteral("… and 3 more"));

    for (const QString& name : names) {
        const QString kept = name + QStringLiteral(" (instrument)");
        QVERIFY(local.deleteColorLibrary(GeneralListItem{kept, QString(), GeneralListItem::E_ColorLibrary, false}));
    }
}

// A start slower than the poll interval (a loaded machine, a sanitized
// build): the window is up before the first poll, so a run that ends on the
// event loop's first pass has asked the instrument nothing and shown no box.
void tst_MainWindowConnection::slowStartPollsOnceTheWindowIsUp()
{
    // A connection left by an earlier test would keep the poll silent, and the empty command log
    // below would then prove nothing.
    if (InstrumentSource::isConnected())
        CommandChannel::disconnect();
    // Makes a finished connection leave a mark in the reminder counter, so the test can tell "not
    // polled yet" from "polled" without looking at the window.
    m_maintenance.backupRequired = true;
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    m_sim.ClearCommandLog();
    // Sleeps without running the event loop, so time passes but no timer fires. A poll timer
    // started along with the window would be overdue by the time the loop first runs.
    QThread::msleep(400);
    window->show();
    QEventLoop firstPass;
    // A zero timer ends the loop on its first pass, the point at which an overdue poll would come
    // through.
    QTimer::singleShot(0, &firstPass, &QEventLoop::quit);
    firstPass.exec();
    QVERIFY2(commands().isEmpty(), qPrintable(commands().join(QLatin1Char('\n'))));
    QCOMPARE(m_maintenance.reminders, 0);
    QVERIFY(answerer.prompts().isEmpty());

    // The poll runs from then on.
    QTRY_VERIFY(InstrumentSource::isConnected());
    // The wait above keeps running the event loop, which lets the window's timer poll. One
    // reminder shows that this connection ran its checks once.
    QCOMPARE(m_maintenance.reminders, 1);
}

void tst_MainWindowConnection::disconnectedView()
{
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    window->show();
    Ui::MainWindow* ui = window->form();
    window->checkForInstrument();
    // Opens a device view, so the disconnection has a checked button and a visible context view to
    // clear away.
    ui->DeviceColorLibrariesButton->click();
    QVERIFY(ui->ContextView2->isVisible());

    QSignalSpy disconnected(window.get(), &MainWindow::sgInstrumentDisconnected);
    m_sim.SetAttached(0);
    m_sim.ClearCommandLog();
    // The second pass polls a window that already shows the disconnected state. It has to stay the
    // same, also after the retranslation in each pass.
    for (int poll = 0; poll < 2; ++poll) {
        window->checkForInstrument();
        QEvent languageChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window.get(), &languageChange);
        QCOMPARE(ui->DeviceLabel->text(), QStringLiteral("Connect Device to USB"));
        QVERIFY(ui->DeviceGroup->isVisible());
        for (QPushButton* button : {ui->DeviceColorLibrariesButton, ui->DeviceJobLibrariesButton,
                                    ui->DeviceJobsButton, ui->DeviceUserProfilesButton, ui->DeviceSettingsButton})
            QVERIFY2(button->isHidden(), qPrintable(button->objectName()));
        QVERIFY(!ui->ContextView2->isVisible());
        QVERIFY(!ui->DeviceColorLibrariesButton->isChecked());
        QVERIFY(ui->DeviceGroup->handlers().isEmpty());
    }
    // The signal comes with each poll that finds no instrument, not just with the change, so two
    // polls give two. Receivers have to bear the repetition.
    QCOMPARE(disconnected.count(), 2);
    QVERIFY(commands().isEmpty());
    QVERIFY(answerer.prompts().isEmpty());
}

void tst_MainWindowConnection::unpluggedDuringBox()
{
    QVERIFY(setState({{QStringLiteral("system"), QJsonObject{{QStringLiteral("firmwareVersion"), "4.0.6369"}}}}));
    BoxAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    // Pulled out and plugged in again while the box is open; the poll fires inside the box.
    answerer.whileOpen = [this, &window](const QString&) {
        m_sim.SetAttached(0);
        m_sim.SetAttached(1);
        window->checkForInstrument();
    };
    m_sim.ClearCommandLog();
    window->checkForInstrument();

    // A single read shows that the inner poll did not start a second sequence. A sound first
    // answer needs no repeat, so one is the full count for the outer one.
    QCOMPARE(commands().count(QStringLiteral("VERSION GET FFS")), 1);
    QCOMPARE(titles(answerer), QStringList{QStringLiteral("Firmware Version Is Not Compatible")});
    // The interrupted sequence ends in the disconnected view although the instrument is plugged in
    // again. It does not go on to the clock and does not quit; connecting anew is left to a later
    // poll.
    QCOMPARE(window->form()->DeviceLabel->text(), QStringLiteral("Connect Device to USB"));
    QVERIFY(window->form()->DeviceColorLibrariesButton->isHidden());
    QVERIFY(commands().filter(QRegularExpression(QStringLiteral("^Clock Set "))).isEmpty());
    QVERIFY(!window->quitRequested());
}

void tst_MainWindowConnection::cloudLibrariesMarkedOnce()
{
    // Two libraries, of which "Brand" has the colours of the cached palette below and "Local only"
    // has none in common with it. The second one shows that marking stays with the matching
    // library.
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Brand"), {"A", "B"}),
                                       SimulatedContent::library(QStringLiteral("Local only"), {"C"})}));
    const QString paletteId = QStringLiteral("brand.1");
    QVERIFY(writePaletteCacheFile(KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(paletteId),
                                  QByteArray::fromStdString(cloudPaletteDocument({"A", "B"}).writeString())));
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    std::unique_ptr<MainWindow> window = makeWindow();
    QVERIFY(window);
    const QString marking = QStringLiteral("STANDARD SET FILETYPE VIRENTA");

    // Without a cached palette of the name nothing is marked; this counts the
    // commands of a whole connection.
    Ombrel::ColorLibraryFile::setPaletteIdLookup([](QString&, const QString&) { return false; });
    m_sim.ClearCommandLog();
    window->checkForInstrument();
    const int commandsBeforeMarking = commands().size();
    QVERIFY(!commands().contains(marking));

    Ombrel::ColorLibraryFile::setPaletteIdLookup([paletteId](QString& id, const QString& name) {
        // The result says whether the name is known; the id is set for other names too, but goes
        // with a result of false.
        id = paletteId;
        return name == QLatin1String("Brand");
    });
    // Pulled out while the colours are marked: nothing recorded.
    CommandChannel::disconnect();
    m_sim.ClearCommandLog();
    // The plain connection's number of commands plus three lets the sequence get past the point
    // where it ended before, so the link drops while the colours are being marked.
    m_sim.DisconnectAfter(commandsBeforeMarking + 3);
    window->checkForInstrument();
    // The library is recorded as done only after its colours are marked. Recorded too early, a
    // broken connection would leave it half marked for good, as later connections would skip it.
    QVERIFY(!window->localSource().DidGetKolvaneColorLibraryDesignationReset(QStringLiteral("Brand")));
    QCOMPARE(window->form()->DeviceLabel->text(), QStringLiteral("Connect Device to USB"));

    // The next connection marks the library, once.
    m_sim.DisconnectAfter(-1);
    m_sim.SetAttached(1);
    m_sim.ClearCommandLog();
    window->checkForInstrument();
    // One command for each of the two colours in "Brand". The colour of the other library adds
    // none, and the marking cut off before starts over in full.
    QCOMPARE(commands().count(marking), 2);
    QVERIFY(window->localSource().DidGetKolvaneColorLibraryDesignationReset(QStringLiteral("Brand")));
    QVERIFY(!window->localSource().DidGetKolvaneColorLibraryDesignationReset(QStringLiteral("Local only")));
    // Entry 0 is "Brand", in the order the list was set above. The flag is read from the
    // simulator's content, so the commands are shown to have had their effect.
    for (const QJsonValue& standard : SimulatedContent::list(m_sim, QStringLiteral("libraries"))
                                          .at(0).toObject().value(QStringLiteral("standards")).toArray())
        QVERIFY(standard.toObject().value(QStringLiteral("cloud")).toBool());

    CommandChannel::disconnect();
    m_sim.ClearCommandLog();
    window->checkForInstrument();
    QVERIFY(InstrumentSource::isConnected());
    // The record in the local database now keeps the next connection from marking again, although
    // the lookup still knows the palette.
    QVERIFY(!commands().contains(marking));
    // The lookup is shared by the whole process, so it is taken away here and does not reach the
    // tests that run after this one.
    Ombrel::ColorLibraryFile::setPaletteIdLookup(nullptr);
}

// Supplies main() with an application object for the widgets. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_MainWindowConnection)
#include "tst_MainWindowConnection.moc"
