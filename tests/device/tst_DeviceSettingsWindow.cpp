#include "AppExtensions.h"
#include "CommandChannel.h"
#include "ContextFrame.h"
#include "DeviceExtensions.h"
#include "DeviceProfileDetail.h"
#include "FakeUpdateServer.h"
#include "Gauge.h"
#include "MainWindow.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TestCertificates.h"
#include "TestPages.h"
#include "VirtualDeviceClock.h"
#include "ui_MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The device settings page in the main window, installed as the program
// installs it, on the simulated instrument.
//
// The window polls for the instrument on a timer; every connection the test
// makes is made by calling the poll itself, without processing events before
// it. A prompt outside the scripted ones (a poll that connected on its own)
// gets its default answer and fails the test, rather than waiting as a box
// nobody answers.
class tst_DeviceSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void buttonRefreshesThePageOnce();
    void backupReminderOncePerConnection();
    void restoreKeepsTheBackupRecord();
    void pageShowsTheInstrumentAfterAnAction_data();
    void pageShowsTheInstrumentAfterAnAction();
    void connectionLostDuringAUvRun();
    void uvRatioLeftByAnUnplugGoesBackAtTheNextStart();
    void levelBoxClosesAtANewConnection();
    void scanFeatureUnreadToldOncePerConnection();

private:
    // The window with the device page on a new simulated instrument, shown.
    std::unique_ptr<MainWindow> deviceWindow(OmbrelSimControl& sim);
    // Connects the instrument through the window's poll with these answers;
    // the titles of the boxes shown.
    QStringList connectWith(MainWindow& window, const QStringList& answers);

    std::unique_ptr<ScriptedPromptAnswerer> m_stray;
    FakeDataSource m_source{QStringLiteral("Database")};
};

void tst_DeviceSettingsWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morvex"))
        .removeRecursively();
    QSettings().clear();
}

void tst_DeviceSettingsWindow::init()
{
    m_stray = std::make_unique<ScriptedPromptAnswerer>();
    Prompt::setAnswerer(m_stray.get());
}

void tst_DeviceSettingsWindow::cleanup()
{
    Prompt::setAnswerer(nullptr);
    QCOMPARE(m_stray->prompts(), QStringList());
}

void tst_DeviceSettingsWindow::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_DeviceSettingsWindow::buttonRefreshesThePageOnce()
{
    FakeDataSource source(QStringLiteral("Database"));
    AppExtensions extensions = testPages(source);
    installDevice(extensions);
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    OmbrelSimControl sim;
    QString error;
    QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
    sim.Reset();
    window.show();
    // A new instrument was never backed up: its reminder is declined.
    ScriptedPromptAnswerer answerer({QStringLiteral("Abort")});
    Prompt::setAnswerer(&answerer);
    window.checkForInstrument();
    Prompt::setAnswerer(m_stray.get());
    QCOMPARE(answerer.remaining(), 0);
    Ui::MainWindow* ui = window.form();
    QVERIFY(ui->DeviceSettingsButton->isEnabled());

    auto countOf = [&sim](const QString& command) {
        return SimulatedInstrument::commands(sim).count(command);
    };
    sim.ClearCommandLog();
    ui->DeviceSettingsButton->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window.page(MainWindow::DeviceSettings));
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QVERIFY(ui->ContextView2->isVisible());
    // One refresh: the summary read once, as two answers alike.
    QCOMPARE(countOf(QStringLiteral("File Summarize")), 2);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("modelValueLabel"))->text(), QStringLiteral("Ombrel_Ravin"));
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));

    ui->DeviceSettingsButton->click();
    QVERIFY(!ui->ContextView2->isVisible());
    QVERIFY(!page->isVisible());
    QVERIFY(!ui->DeviceSettingsButton->isChecked());
}

// The reminder at connection: at most once per connection, whether the
// backup checks or the firmware check after the automatic update check ask
// for it; none once the instrument has been backed up.
void tst_DeviceSettingsWindow::backupReminderOncePerConnection()
{
    TestCertificates certificates;
    QString error;
    QVERIFY2(certificates.create(&error), qPrintable(error));
    TestCertificates::trustOnly({certificates.authority()});
    FakeUpdateServer server(certificates);
    QVERIFY(server.start());
    FakeUpdateServer::Description current;   // older than the instrument's firmware: no update
    current.version = QStringLiteral("1.0");
    current.build = QStringLiteral("1");
    server.setDocument(QStringLiteral("/fw.xml"), FakeUpdateServer::description(current));
    QSettings().setValue(QStringLiteral("FW Update"), server.url(QStringLiteral("/fw.xml")));
    // The firmware changed since the last reminder, and the instrument was never backed up.
    QSettings().setValue(QStringLiteral("FirmwareVersion"), QStringLiteral("Ombrel Ravin Firmware 4.1.6000"));
    QTemporaryDir folder;

    FakeDataSource source(QStringLiteral("Database"));
    AppExtensions extensions = testPages(source);
    installDevice(extensions);
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    OmbrelSimControl sim;
    QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
    sim.Reset();
    sim.SetProgressStep(100);
    window.show();

    auto connectWith = [&](const QStringList& answers) { return this->connectWith(window, answers); };

    QCOMPARE(connectWith({QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    QTRY_VERIFY(server.requestedPaths().contains(QStringLiteral("/fw.xml")));
    QCOMPARE(connectWith({QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(),
             QStringLiteral("Ombrel Ravin Firmware 4.1.6000"));

    const QString file = folder.path() + QStringLiteral("/instrument.bkq");
    QCOMPARE(connectWith({QStringLiteral("Ok"), QStringLiteral("Ok|") + file, QStringLiteral("Ok")}),
             (QStringList{"Backup Reminder", "Select Instrument Backup File", "Backup complete"}));
    QVERIFY(QFile::exists(file));
    QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(),
             QStringLiteral("Ombrel Ravin Firmware 4.2.7105"));
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));

    QCOMPARE(connectWith({}), QStringList());
    QVERIFY(InstrumentSource::isConnected());
}

std::unique_ptr<MainWindow> tst_DeviceSettingsWindow::deviceWindow(OmbrelSimControl& sim)
{
    AppExtensions extensions = testPages(m_source);
    installDevice(extensions);
    auto window = std::make_unique<MainWindow>(extensions);
    if (!window->DidInitialize())
        return nullptr;
    QString error;
    if (!SimulatedInstrument::load(sim, &error))
        return nullptr;
    sim.Reset();
    sim.SetProgressStep(100);
    window->show();
    return window;
}

QStringList tst_DeviceSettingsWindow::connectWith(MainWindow& window, const QStringList& answers)
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
    ScriptedPromptAnswerer answerer(answers);
    Prompt::setAnswerer(&answerer);
    window.checkForInstrument();
    Prompt::setAnswerer(m_stray.get());
    QStringList titles;
    for (const QString& prompt : answerer.prompts())
        titles << prompt.section(QStringLiteral(" | "), 0, 0);
    return titles;
}

// A restore from the backup made at the reminder leaves the instrument's
// record of that backup in place: the next connection does not ask again.
void tst_DeviceSettingsWindow::restoreKeepsTheBackupRecord()
{
    OmbrelSimControl sim;
    const std::unique_ptr<MainWindow> window = deviceWindow(sim);
    QVERIFY(window);
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/instrument.bkq");
    QCOMPARE(connectWith(*window, {QStringLiteral("Ok"), QStringLiteral("Ok|") + file, QStringLiteral("Ok")}),
             (QStringList{"Backup Reminder", "Select Instrument Backup File", "Backup complete"}));

    window->form()->DeviceSettingsButton->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window->page(MainWindow::DeviceSettings));
    QVERIFY(page);
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok|") + file, QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    page->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
    Prompt::setAnswerer(m_stray.get());
    QCOMPARE(answerer.prompts().value(2).section(QStringLiteral(" | "), 0, 0), QStringLiteral("Restore complete"));

    QCOMPARE(connectWith(*window, {}), QStringList());
    QVERIFY(InstrumentSource::isConnected());
}

void tst_DeviceSettingsWindow::pageShowsTheInstrumentAfterAnAction_data()
{
    // What the page shows: date format, time format, the password field's
    // placeholder, and the portions of the samples gauge.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("after");
    // The instrument restarts and is connected again by the window's next poll.
    QTest::newRow("restore factory settings")
        << "factorySettingsPushButton" << QStringList{"MM/DD/YYYY", "24 Hour Format", "", "0"};
    QTest::newRow("delete samples") << "clearSamplesPushButton"
                                    << QStringList{"YYYY/MM/DD", "12 Hour Format AM/PM", "(set)", "0"};
}

// The page on show reads the instrument again after an action that changed
// it, and after the instrument came back from the restart that followed.
void tst_DeviceSettingsWindow::pageShowsTheInstrumentAfterAnAction()
{
    QFETCH(QString, button);
    QFETCH(QStringList, after);
    OmbrelSimControl sim;
    const std::unique_ptr<MainWindow> window = deviceWindow(sim);
    QVERIFY(window);
    QVERIFY(SimulatedContent::setMembers(
        sim, {{QStringLiteral("device"), QJsonObject{{QStringLiteral("DateFormat"), 3}, {QStringLiteral("TimeFormat"), 1},
                                                     {QStringLiteral("SecurityPassword"), QStringLiteral("4711")},
                                                     {QStringLiteral("samples"), 40}}}}));
    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    window->form()->DeviceSettingsButton->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window->page(MainWindow::DeviceSettings));
    QVERIFY(page);
    const auto shown = [page]() {
        return QStringList{page->findChild<QComboBox*>(QStringLiteral("dateFormatComboBox"))->currentText(),
                           page->findChild<QComboBox*>(QStringLiteral("timeFormatComboBox"))->currentText(),
                           page->findChild<QLineEdit*>(QStringLiteral("securityPwEdit"))->placeholderText(),
                           QString::number(page->findChild<Gauge*>(QStringLiteral("samplesCapacityGauge"))
                                               ->entries()
                                               .size())};
    };
    QCOMPARE(shown(), (QStringList{"YYYY/MM/DD", "12 Hour Format AM/PM", "(set)", "1"}));

    ScriptedPromptAnswerer answerer({QStringLiteral("Ok"), QStringLiteral("Abort")});
    Prompt::setAnswerer(&answerer);
    page->findChild<QPushButton*>(button)->click();
    window->checkForInstrument();
    Prompt::setAnswerer(m_stray.get());

    QVERIFY(InstrumentSource::isConnected());
    QVERIFY(page->isVisible());
    QCOMPARE(shown(), after);
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));
}

// The instrument is pulled out and plugged in again while a UV run waits: the
// window's poll leaves the run alone (no connection, no box inside it), the
// run ends as failed with one box that says why, and the next poll connects
// the instrument, at the user level.
void tst_DeviceSettingsWindow::connectionLostDuringAUvRun()
{
    OmbrelSimControl sim;
    const std::unique_ptr<MainWindow> window = deviceWindow(sim);
    QVERIFY(window);
    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    window->form()->DeviceSettingsButton->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window->page(MainWindow::DeviceSettings));
    QVERIFY(page);

    HookedClock clock;
    clock.at = 2; // inside the five seconds before the white calibration
    bool pageBusy = false;
    clock.hook = [&] {
        pageBusy = page->isProcedureRunning();
        sim.SetAttached(0);
        window->checkForInstrument();
        sim.SetAttached(1);
        window->checkForInstrument();
    };
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    QVERIFY(QMetaObject::invokeMethod(page, "on_performuVFactorCharPushButton_clicked"));
    Prompt::setAnswerer(m_stray.get());

    QVERIFY(pageBusy);
    QCOMPARE(answerer.prompts(),
             (QStringList{"Verify UV Factor Characterization 1 | Will now measure data for M0, Low Gain",
                          "White Calibration | The Instrument will now calibrate itself, please leave the instrument "
                          "in the Calibration position",
                          "UV Factor Characterization Completion | The UV Factor Characterization process failed: the "
                          "instrument was disconnected."}));
    QVERIFY(!page->isProcedureRunning());
    QVERIFY(page->isEnabled());
    QVERIFY(!InstrumentSource::isConnected());

    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    QVERIFY(InstrumentSource::isConnected());
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));
}

// The instrument is unplugged in the middle of a scan ratio search: the run's
// box names the ratio left, and the first connection after the program starts
// again writes the old value back and says so, before the backup reminder.
void tst_DeviceSettingsWindow::uvRatioLeftByAnUnplugGoesBackAtTheNextStart()
{
    OmbrelSimControl sim;
    std::unique_ptr<MainWindow> window = deviceWindow(sim);
    QVERIFY(window);
    QVERIFY(SimulatedContent::setMembers(
        sim, {{QStringLiteral("scanHead"),
               QJsonObject{{QStringLiteral("parameters"), QJsonObject{{QStringLiteral("uvscanratiolo"), 23456}}}}}}));
    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    window->form()->DeviceSettingsButton->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window->page(MainWindow::DeviceSettings));
    QVERIFY(page);

    HookedClock clock;
    clock.at = 16; // the wait before the first sequence's scan; its search follows
    clock.hook = [&] { sim.DisconnectAfter(20); };
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    QVERIFY(QMetaObject::invokeMethod(page, "on_performuVFactorCharPushButton_clicked"));
    Prompt::setAnswerer(m_stray.get());
    sim.DisconnectAfter(-1);
    QVERIFY(!InstrumentSource::isConnected());
    // The ratio, then the scan working settings the run left.
    QVERIFY2(answerer.prompts().last().endsWith(
                 QStringLiteral("The UV scan ratio uvscanratiolo may be left at a value of the interrupted search. Its "
                                "value before the run, 23456, will be written back when the instrument is connected "
                                "again.\n\nThe instrument's scan working settings (process mask, scan gain, scan "
                                "packet size and the calibration and communication timeouts) may be left as the run set "
                                "them. They will be set back to their defaults when the instrument is connected "
                                "again.")),
             qPrintable(answerer.prompts().last()));
    const auto ratio = [&sim] {
        return SimulatedContent::state(sim)
            .value(QStringLiteral("scanHead"))
            .toObject()
            .value(QStringLiteral("parameters"))
            .toObject()
            .value(QStringLiteral("uvscanratiolo"))
            .toInt();
    };
    QVERIFY(ratio() != 23456);

    // The program starts again and the instrument is plugged in.
    window.reset();
    AppExtensions extensions = testPages(m_source);
    installDevice(extensions);
    window = std::make_unique<MainWindow>(extensions);
    QVERIFY(window->DidInitialize());
    window->show();
    sim.SetAttached(1);
    QCOMPARE(connectWith(*window, {QStringLiteral("Ok"), QStringLiteral("Abort")}),
             (QStringList{"UV Scan Ratios Restored", "Backup Reminder"}));
    QCOMPARE(ratio(), 23456);
    const QJsonObject head = SimulatedContent::state(sim).value(QStringLiteral("scanHead")).toObject();
    QCOMPARE(head.value(QStringLiteral("processMask")).toString(), QStringLiteral("AUTO"));
    QCOMPARE(head.value(QStringLiteral("parameters")).toObject().value(QStringLiteral("MaxScanRotPerPacket")).toInt(),
             8);
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));

    // Back in place: the next connection has nothing to write.
    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
}

// The box that says the instrument may have stayed at the factory level is
// up when the instrument is plugged out and in again: the new connection
// starts at the user level, and the box closes as it starts.
void tst_DeviceSettingsWindow::levelBoxClosesAtANewConnection()
{
    OmbrelSimControl sim;
    const std::unique_ptr<MainWindow> window = deviceWindow(sim);
    QVERIFY(window);
    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    window->form()->DeviceSettingsButton->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window->page(MainWindow::DeviceSettings));
    QVERIFY(page);

    const QString title = QStringLiteral("Instrument Access Level");
    const auto levelBox = [&title]() -> QMessageBox* {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (box && box->isVisible() && box->windowTitle() == title)
                return box;
        }
        return nullptr;
    };
    // The page's refresh leaves the level raised: its box is up, on screen.
    sim.FailCommands("^Access Set Level User$", 5);
    bool shown = false;
    bool upAfterTheConnection = false;
    QStringList connectionBoxes;
    QObject whileTheBoxIsUp;
    QTimer::singleShot(0, &whileTheBoxIsUp, [&] {
        QMessageBox* box = levelBox();
        shown = box != nullptr;
        sim.FailCommands(nullptr, 0);
        sim.SetAttached(0);
        window->checkForInstrument();
        sim.SetAttached(1);
        ScriptedPromptAnswerer answerer({QStringLiteral("Abort")});
        Prompt::setAnswerer(&answerer);
        window->checkForInstrument();
        Prompt::setAnswerer(nullptr);
        connectionBoxes = answerer.prompts();
        upAfterTheConnection = levelBox() != nullptr;
        // Never left waiting for a click.
        if (QMessageBox* still = levelBox())
            still->done(QMessageBox::Ok);
    });
    Prompt::setAnswerer(nullptr);
    page->setViewData();
    Prompt::setAnswerer(m_stray.get());

    QVERIFY(shown);
    QVERIFY(InstrumentSource::isConnected());
    QCOMPARE(connectionBoxes.size(), 1); // the backup reminder
    QVERIFY(!upAfterTheConnection);
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));
}

// The instrument never answers whether its scan feature is activated: the
// box says so at the first showing of the page, not at every visit or change
// of tab, and again on the next connection.
void tst_DeviceSettingsWindow::scanFeatureUnreadToldOncePerConnection()
{
    OmbrelSimControl sim;
    const std::unique_ptr<MainWindow> window = deviceWindow(sim);
    QVERIFY(window);
    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), QStringList{"Backup Reminder"});
    QVERIFY(sim.FaultReply("ScanCompliant", 0, 0, 1, nullptr));
    QPushButton* button = window->form()->DeviceSettingsButton;

    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    for (int visit = 0; visit < 3; ++visit) {
        button->click();   // shown
        button->click();   // hidden
    }
    button->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window->page(MainWindow::DeviceSettings));
    QVERIFY(page && page->isVisible());
    auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("deviceProfileTabWidget"));
    tabs->setCurrentWidget(page->findChild<QWidget*>(QStringLiteral("SummaryTab")));
    tabs->setCurrentWidget(page->findChild<QWidget*>(QStringLiteral("MaintenanceTab")));
    Prompt::setAnswerer(m_stray.get());
    QCOMPARE(answerer.prompts().size(), 1);
    QVERIFY(answerer.prompts().at(0).startsWith(QLatin1String("Scan Feature | ")));
    // Each showing and the change of tab asked again.
    QVERIFY(sim.ReplyFaultsApplied() >= 5);

    // The page stays shown through the new connection, which reads it again.
    QCOMPARE(connectWith(*window, {QStringLiteral("Abort")}), (QStringList{"Backup Reminder", "Scan Feature"}));
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));
}

QTEST_MAIN(tst_DeviceSettingsWindow)
#include "tst_DeviceSettingsWindow.moc"
