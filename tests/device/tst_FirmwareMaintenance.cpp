#include "CommandChannel.h"
#include "DeploymentSettings.h"
#include "DevicePageFixture.h"
#include "FakeUpdateServer.h"
#include "NetworkLimits.h"
#include "PendingFirmware.h"
#include "RecordingLauncher.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SoftwareUpdateDialog.h"
#include "SpectroTestAccess.h"
#include "TestCertificates.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

// The device page's firmware paths (check for update, reflash, the road from
// the firmware package to the simulated instrument running the new firmware)
// and its internal firmware restore, on the simulated instrument.
class tst_FirmwareMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void updatePathsNeedThreeParts_data();
    void updatePathsNeedThreeParts();
    void noAddressIsTold();
    void checkWithoutDescriptionIsTold_data();
    void checkWithoutDescriptionIsTold();
    void checkAnswerWithoutVersionIsTold_data();
    void checkAnswerWithoutVersionIsTold();
    void firmwareRoad_data();
    void firmwareRoad();

    void restorePassword_data();
    void restorePassword();
    void restoreFailures_data();
    void restoreFailures();

private:
    void answer(const QStringList& lines)
    {
        m_answerer = std::make_unique<ScriptedPromptAnswerer>(lines);
        Prompt::setAnswerer(m_answerer.get());
    }
    QStringList titles() const
    {
        QStringList out;
        for (const QString& prompt : m_answerer->prompts())
            out << prompt.section(QStringLiteral(" | "), 0, 0);
        return out;
    }
    // Runs `operation`; once the page's update dialog shows, `action` runs on
    // it (by default it is closed). Returns whether a dialog showed, with its
    // window flags.
    bool withDialog(const std::function<void()>& operation, Qt::WindowFlags* flags = nullptr,
                    const std::function<void(SoftwareUpdateDialog&)>& action = {});
    void serveDescription(const QString& version, const QString& build, const QByteArray& package = QByteArray());
    // Only a guard against a dialog that never closes: rejects the page's
    // update dialog when `guard` runs out.
    void guardAgainstOpenDialog(QTimer& guard);

    // What an update dialog shows when it appears, before any answer.
    struct FirstSight
    {
        bool seen = false;
        QString heading;
        QString currentVersion;
        QString newVersion;
        bool updateEnabled = false;
    };

    DevicePageFixture f;
    TestCertificates m_certificates;
    std::unique_ptr<FakeUpdateServer> m_server;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    RecordingLauncher m_launcher;
};

namespace {

const QString FirmwarePath = QStringLiteral("/firmware/ombrel_fw_info.xml");

// Calls `shown` with each update dialog as it appears.
class UpdateDialogShowFilter : public QObject
{
public:
    explicit UpdateDialogShowFilter(std::function<void(SoftwareUpdateDialog&)> shown)
        : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<SoftwareUpdateDialog*>(watched))
                m_shown(*dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(SoftwareUpdateDialog&)> m_shown;
};

} // namespace

void tst_FirmwareMaintenance::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
    QVERIFY2(m_certificates.create(&error), qPrintable(error));
    TestCertificates::trustOnly({m_certificates.authority()});
    m_server = std::make_unique<FakeUpdateServer>(m_certificates);
    QVERIFY(m_server->start());
    QVERIFY2(!DeploymentSettings::serviceAccessCode().isEmpty(), "the deployment's service access code is missing");
}

void tst_FirmwareMaintenance::init()
{
    QSettings().clear();
    QSettings().setValue(QStringLiteral("FW Update"), m_server->url(FirmwarePath));
    m_server->clear();
    m_server->clearRequests();
    m_launcher.calls.clear();
    Launcher::set(&m_launcher);
    f.start();
}

void tst_FirmwareMaintenance::cleanup()
{
    Launcher::set(nullptr);
    Prompt::setAnswerer(nullptr);
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
}

void tst_FirmwareMaintenance::cleanupTestCase()
{
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

bool tst_FirmwareMaintenance::withDialog(const std::function<void()>& operation, Qt::WindowFlags* flags,
                                         const std::function<void(SoftwareUpdateDialog&)>& action)
{
    bool shown = false;
    bool acted = false;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&]() {
        auto* dialog = f.page->findChild<SoftwareUpdateDialog*>();
        if (!dialog || !dialog->isVisible() || acted)
            return;
        shown = true;
        if (flags)
            *flags = dialog->windowFlags();
        acted = true;
        if (action) {
            action(*dialog);
        } else {
            // Closed once its request has reached the server.
            QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestedPaths().isEmpty(), 10000);
            dialog->reject();
        }
    });
    watch.start();
    QTimer guard;
    guardAgainstOpenDialog(guard);
    operation();
    return shown;
}

void tst_FirmwareMaintenance::guardAgainstOpenDialog(QTimer& guard)
{
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [this]() {
        if (auto* dialog = f.page->findChild<SoftwareUpdateDialog*>())
            dialog->reject();
    });
    guard.start(60000);
}

void tst_FirmwareMaintenance::serveDescription(const QString& version, const QString& build, const QByteArray& package)
{
    FakeUpdateServer::Description description;
    description.version = version;
    description.build = build;
    if (!package.isEmpty()) {
        description.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%/firmware/loader.zip"),
                              FakeUpdateServer::sha256(package)}};
        m_server->setDocument(QStringLiteral("/firmware/loader.zip"), package, "application/octet-stream");
    }
    m_server->setDocument(FirmwarePath, FakeUpdateServer::description(description));
}

void tst_FirmwareMaintenance::updatePathsNeedThreeParts_data()
{
    QTest::addColumn<QString>("firmware");   // "Param Get Firmware"; empty: no reply
    QTest::addColumn<bool>("reflash");
    QTest::addColumn<bool>("dialog");

    for (bool reflash : {false, true}) {
        const char* path = reflash ? "reflash" : "check";
        QTest::addRow("%s 4.0.6370", path) << "4.0.6370" << reflash << true;
        QTest::addRow("%s 4.0", path) << "4.0" << reflash << false;
        QTest::addRow("%s 4.0.1.2", path) << "4.0.1.2" << reflash << false;
        // An empty part is no version number.
        QTest::addRow("%s 4..6370", path) << "4..6370" << reflash << false;
        QTest::addRow("%s no reply", path) << QString() << reflash << false;
    }
}

void tst_FirmwareMaintenance::updatePathsNeedThreeParts()
{
    QFETCH(QString, firmware);
    QFETCH(bool, reflash);
    QFETCH(bool, dialog);

    serveDescription(QStringLiteral("1.0"), QStringLiteral("1"));
    if (firmware.isEmpty())
        f.sim.FailCommands("^Param Get Firmware$", 5);
    else
        f.sim.AnswerCommands("^Param Get Firmware$", firmware.toUtf8().constData());
    ScriptedPromptAnswerer none;
    Prompt::setAnswerer(&none);

    Qt::WindowFlags flags;
    const bool shown = withDialog(
        [&]() {
            if (reflash)
                f.page->ReflashFirmware();
            else
                f.child<QPushButton>("checkForUpdateButton")->click();
        },
        &flags);
    QCOMPARE(shown, dialog);
    QCOMPARE(!m_server->requestedPaths().isEmpty(), dialog);
    if (shown)
        QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), !reflash);
    QVERIFY(!f.page->findChild<SoftwareUpdateDialog*>());
    // An instrument that does not report its version is told, as by the main window's reflash.
    QCOMPARE(none.prompts(),
             dialog ? QStringList()
                    : QStringList{QStringLiteral("Firmware Update | The instrument did not report its firmware version.")});
}

// Without an update server both firmware paths say so, as the main window's
// menu does, and neither the instrument nor a server is asked.
void tst_FirmwareMaintenance::noAddressIsTold()
{
    QSettings().setValue(QStringLiteral("FW Update"), QString());
    // Development builds have no update server: the default address is empty too.
    if (!DeploymentSettings::updateServer().isEmpty())
        QSKIP("this build has an update server");
    f.sim.ClearCommandLog();
    answer({QStringLiteral("Ok"), QStringLiteral("Ok")});
    QVERIFY(!withDialog([&]() { f.child<QPushButton>("checkForUpdateButton")->click(); }));
    QVERIFY(!withDialog([&]() { f.page->ReflashFirmware(); }));
    const QString told = QStringLiteral("Firmware Update | No firmware update server is configured.");
    QCOMPARE(m_answerer->prompts(), (QStringList{told, told}));
    QCOMPARE(f.commands(), QStringList());
    QVERIFY(m_server->requestedPaths().isEmpty());
}

void tst_FirmwareMaintenance::checkWithoutDescriptionIsTold_data()
{
    QTest::addColumn<bool>("reflash");
    QTest::addColumn<bool>("hanging");   // else nothing listens at the address
    for (bool reflash : {false, true}) {
        const char* path = reflash ? "reflash" : "check";
        QTest::addRow("%s, server unreachable", path) << reflash << false;
        QTest::addRow("%s, server hanging", path) << reflash << true;
    }
}

// A check that gets no description claims no version while it waits, offers
// nothing to install, and ends with one box that says it failed.
void tst_FirmwareMaintenance::checkWithoutDescriptionIsTold()
{
    QFETCH(bool, reflash);
    QFETCH(bool, hanging);

    std::unique_ptr<FakeUpdateServer> gone;
    if (hanging) {
        serveDescription(QStringLiteral("9.0"), QStringLiteral("1"));
        FakeUpdateServer::Knob knob;
        knob.stall = true;
        m_server->setKnob(FirmwarePath, knob);
        NetworkLimits::Values limits;
        limits.transferTimeoutMs = 300;
        NetworkLimits::set(limits);
    } else {
        gone = std::make_unique<FakeUpdateServer>(m_certificates);
        QVERIFY(gone->start());
        QSettings().setValue(QStringLiteral("FW Update"), gone->url(FirmwarePath));
        gone->stop();
    }
    answer({QStringLiteral("Ok"), QStringLiteral("Ok")});

    FirstSight sight;
    UpdateDialogShowFilter filter([&sight](SoftwareUpdateDialog& dialog) {
        if (sight.seen)
            return;
        sight.seen = true;
        sight.heading = dialog.findChild<QLabel*>(QStringLiteral("newVersionLabel"))->text();
        sight.currentVersion = dialog.findChild<QLabel*>(QStringLiteral("currentVersionField"))->text();
        sight.newVersion = dialog.findChild<QLabel*>(QStringLiteral("newVersionField"))->text();
        auto* update = dialog.findChild<QPushButton*>(QStringLiteral("updateButton"));
        sight.updateEnabled = update->isEnabled();
        // The operator presses Update before any answer came.
        QTimer::singleShot(0, update, &QPushButton::click);
    });
    QTimer guard;
    guardAgainstOpenDialog(guard);
    if (reflash)
        f.page->ReflashFirmware();
    else
        f.child<QPushButton>("checkForUpdateButton")->click();
    NetworkLimits::reset();

    QVERIFY(guard.isActive());
    QVERIFY(sight.seen);
    QCOMPARE(sight.heading, QStringLiteral("Checking for updates..."));
    QCOMPARE(sight.currentVersion, QStringLiteral("4.2 7105"));
    QCOMPARE(sight.newVersion, QString());
    QVERIFY(!sight.updateEnabled);
    const QString title = reflash ? QStringLiteral("Software Update") : QStringLiteral("Morvex Ombrel\u2122 Firmware");
    QCOMPARE(m_answerer->prompts(),
             QStringList{title + QStringLiteral(" | The update information could not be retrieved.")});
    QVERIFY(!f.page->findChild<SoftwareUpdateDialog*>());
    QCOMPARE(m_launcher.calls, QStringList());
}

void tst_FirmwareMaintenance::checkAnswerWithoutVersionIsTold_data()
{
    QTest::addColumn<QByteArray>("document");

    FakeUpdateServer::Description versionless;
    versionless.version.clear();
    FakeUpdateServer::Description withoutBuild;
    withoutBuild.version = QStringLiteral("9.0");
    withoutBuild.build.clear();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not XML") << QByteArray("Service temporarily unavailable");
    QTest::newRow("versionless") << FakeUpdateServer::description(versionless);
    QTest::newRow("a version without a build") << FakeUpdateServer::description(withoutBuild);
}

// A firmware check whose answer (status 200) names no version and build
// learned nothing: it says so, never that there is no update.
void tst_FirmwareMaintenance::checkAnswerWithoutVersionIsTold()
{
    QFETCH(QByteArray, document);
    m_server->setDocument(FirmwarePath, document);
    answer({QStringLiteral("Ok")});

    bool seen = false;
    bool processed = false;
    UpdateDialogShowFilter filter([&](SoftwareUpdateDialog& dialog) {
        if (seen)
            return;
        seen = true;
        // A page shown for what was read (there is no update, say) is closed at once.
        connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog, [&processed, &dialog]() {
            processed = true;
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        });
    });
    QTimer guard;
    guardAgainstOpenDialog(guard);
    f.child<QPushButton>("checkForUpdateButton")->click();

    QVERIFY(guard.isActive());
    QVERIFY(seen);
    QVERIFY(!processed);
    QCOMPARE(m_server->requestedPaths(), QStringList{FirmwarePath});
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Morvex Ombrel\u2122 Firmware | The update information "
                                                              "could not be retrieved.")});
    QVERIFY(!f.page->findChild<SoftwareUpdateDialog*>());
    QCOMPARE(m_launcher.calls, QStringList());
}

void tst_FirmwareMaintenance::firmwareRoad_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("firmwareAfter");
    QTest::newRow("new firmware") << false << "4.3.7300";
    QTest::newRow("damaged payload") << true << "4.2.7105";
}

void tst_FirmwareMaintenance::firmwareRoad()
{
    QFETCH(bool, damaged);
    QFETCH(QString, firmwareAfter);

    QFile loader(QCoreApplication::applicationDirPath() + QStringLiteral("/ombrel-sim-loader"));
    QVERIFY2(loader.open(QIODevice::ReadOnly), qPrintable(loader.fileName()));
    QByteArray program = loader.readAll() + OmbrelSim::PendingFirmware::payload(QStringLiteral("4.3.7300"));
    if (damaged)
        program[program.size() - 5] = program.at(program.size() - 5) == 'a' ? 'b' : 'a';
    const QByteArray package = FakeUpdateServer::zip({{QStringLiteral("Trovamatic/Trovamatic"), program, false}});
    serveDescription(QStringLiteral("4.3"), QStringLiteral("7300"), package);
    answer({QStringLiteral("Ok")});   // "Download Complete"

    QVERIFY(withDialog([&]() { f.child<QPushButton>("checkForUpdateButton")->click(); }, nullptr,
                       [](SoftwareUpdateDialog& dialog) {
                           // Once the description is read: it names the package.
                           QTRY_VERIFY_WITH_TIMEOUT(!dialog.filesNeeded().isEmpty(), 10000);
                           dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->click();
                       }));
    QVERIFY2(titles() == QStringList{"Download Complete"}, qPrintable(m_answerer->prompts().join(QLatin1Char('\n'))));
    const QString installed = SoftwareUpdateDialog::updateFolder() + QStringLiteral("/Trovamatic");
    QCOMPARE(m_launcher.calls.value(0), QStringLiteral("start ") + installed);
    // The firmware did not change yet: the stored version is the current one, no reminder.
    QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(),
             QStringLiteral("Ombrel Ravin Firmware 4.2.7105"));

    // The launcher would start the loader; here the test starts it, for the simulator's state file.
    const QString stateFile = QString::fromUtf8(f.sim.StateFilePath());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMBREL_SIM_STATE"), stateFile);
    run.setProcessEnvironment(environment);
    run.start(installed, QStringList());
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), damaged ? 1 : 0);
    QCOMPARE(QFile::exists(OmbrelSim::PendingFirmware::pathBeside(stateFile)), !damaged);

    // The instrument starts again from its state file and runs what it was given.
    QCOMPARE(f.sim.SaveState(nullptr), 1);
    QCOMPARE(f.sim.LoadState(stateFile.toUtf8().constData()), 1);
    QVERIFY(!QFile::exists(OmbrelSim::PendingFirmware::pathBeside(stateFile)));
    QCOMPARE(ReplyReader::ask(QStringLiteral("PARAM GET FIRMWARE")).text(), firmwareAfter);
    QCOMPARE(ReplyReader::ask(QStringLiteral("VERSION GET")).text(),
             QStringLiteral("Ombrel Ravin Firmware ") + firmwareAfter);
    // Its event log says so, and only when it happened.
    QCOMPARE(ReplyReader::ask(QStringLiteral("ERRORLOG GET")).text().contains(QStringLiteral("Firmware updated to 4.3.7300")),
             !damaged);
    // The next connection asks for a backup of the new firmware.
    QCOMPARE(f.page->hasFirmwareBeenUpdated(), !damaged);
}

void tst_FirmwareMaintenance::restorePassword_data()
{
    // "%1": the code; "-": OK on the field as it starts; "lower": the code in
    // lower case; "wrong": another code of four capitals
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("runs");

    QTest::newRow("wrong code") << QStringList{"wrong"} << false;
    QTest::newRow("lower case") << QStringList{"lower"} << false;
    QTest::newRow("inside a longer text") << QStringList{"x%1y"} << false;
    QTest::newRow("field as it starts") << QStringList{"-"} << false;
    QTest::newRow("right code after wrong ones") << QStringList{"%1x", "-", "%1"} << true;
}

void tst_FirmwareMaintenance::restorePassword()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, runs);

    const QString code = DeploymentSettings::serviceAccessCode();
    QStringList answers{QStringLiteral("Ok")};
    for (const QString& entry : entries) {
        if (entry == QLatin1String("-"))
            answers << QStringLiteral("Ok");
        else if (entry == QLatin1String("lower"))
            answers << QStringLiteral("Ok|") + code.toLower();
        else if (entry == QLatin1String("wrong"))
            answers << QStringLiteral("Ok|") + QString(code).replace(0, 1, code.at(0) == QLatin1Char('A') ? 'B' : 'A');
        else
            answers << QStringLiteral("Ok|") + entry.arg(code);
    }
    if (!runs)
        answers << QStringLiteral("Cancel");
    answer(answers);
    f.child<QPushButton>("internalFirmwareRestorePushButton")->click();

    QStringList asked{QStringLiteral("Internal Firmware Restore")};
    for (int i = 0; i < entries.size() + (runs ? 0 : 1); ++i)
        asked << QStringLiteral("Internal Firmware Restore Password");
    QCOMPARE(titles(), asked);
    QCOMPARE(m_answerer->prompts().value(1), QStringLiteral("Internal Firmware Restore Password | Password"));
    const QStringList sequence{"|Access Set Level Factory", "FILE FORMAT FFS", "FILE RESTORE FACTORY",
                               "Access Set Level User", "Access Set Level User", "SYSTEM RESET"};
    QCOMPARE(f.commands(), runs ? sequence : QStringList());
    QCOMPARE(QSettings().value(QStringLiteral("InstrumentRestoreAdvised")).toBool(), runs);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QCOMPARE(m_launcher.calls, QStringList());
    // The code never reaches the instrument.
    QVERIFY(!f.commands().join(QLatin1Char('\n')).contains(code));
}

void tst_FirmwareMaintenance::restoreFailures_data()
{
    // A refusal of the simulator's maintenance state, "reset", "unplug" (before the click),
    // "garble:" a pattern of commands answered with garbage in place of the instrument, or
    // "carried out:" a pattern of commands carried out and answered with garbage
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("quits");

    const QString factory = QStringLiteral("|Access Set Level Factory");
    const QString format = QStringLiteral("FILE FORMAT FFS");
    const QString restore = QStringLiteral("FILE RESTORE FACTORY");
    const QString user = QStringLiteral("Access Set Level User");
    QTest::newRow("format refused") << "refuseFormat" << QStringList{"Firmware Corruption"}
                                    << QStringList{factory, format, user, user} << true;
    QTest::newRow("restore refused") << "refuseRestore" << QStringList{"Firmware Corruption"}
                                     << QStringList{factory, format, restore, user, user} << true;
    // Nothing changed on the instrument, and that is said.
    QTest::newRow("factory access refused") << "refuseFactoryAccess" << QStringList{"Firmware Restore Not Started"}
                                            << QStringList{factory, user, user} << false;
    // Without an instrument there is no serial number to key the service
    // sequence with: nothing is sent.
    QTest::newRow("instrument unplugged") << "unplug" << QStringList{"Firmware Restore Not Started"}
                                          << QStringList{} << false;
    // An answer to the raise that is no refusal may hide a raise carried out:
    // the return to the user level follows.
    QTest::newRow("factory access garbled") << "garble:^Access Set Level Factory$"
                                            << QStringList{"Firmware Restore Not Started"} << QStringList{factory, user, user}
                                            << false;
    QTest::newRow("factory access carried out, answer garbled")
        << "carried out:^Access Set Level Factory$" << QStringList{"Firmware Restore Not Started"}
        << QStringList{factory, user, user} << false;
    // Only the instrument's confirmation counts: a garbled answer is no format.
    QTest::newRow("format garbled") << "garble:^FILE FORMAT FFS$" << QStringList{"Firmware Corruption"}
                                    << QStringList{factory, format, user, user} << true;
    QTest::newRow("restore garbled") << "garble:^FILE RESTORE FACTORY$" << QStringList{"Firmware Corruption"}
                                     << QStringList{factory, format, restore, user, user} << true;
    QTest::newRow("restart garbled") << "garble:^SYSTEM RESET$" << QStringList{"Instrument Not Restarted"}
                                     << QStringList{factory, format, restore, user, user, "SYSTEM RESET"} << false;
    QTest::newRow("restart refused") << "reset" << QStringList{"Instrument Not Restarted"}
                                     << QStringList{factory, format, restore, user, user, "SYSTEM RESET"} << false;
}

void tst_FirmwareMaintenance::restoreFailures()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, commands);
    QFETCH(bool, quits);

    if (fault == QLatin1String("reset"))
        f.sim.FailCommands("^SYSTEM RESET$", 5);
    else if (fault.startsWith(QLatin1String("garble:")))
        f.sim.AnswerCommands(fault.mid(7).toLatin1().constData(), "#\x7f?");
    else if (fault.startsWith(QLatin1String("carried out:")))
        f.sim.GarbleReplies(fault.mid(12).toLatin1().constData());
    else if (fault != QLatin1String("unplug"))
        QVERIFY(f.setState({{QStringLiteral("maintenance"), QJsonObject{{fault, true}}}}));
    f.sim.ClearCommandLog();
    if (fault == QLatin1String("unplug"))
        f.sim.SetAttached(0);
    answer({QStringLiteral("Ok"), QStringLiteral("Ok|") + DeploymentSettings::serviceAccessCode(), QStringLiteral("Ok")});
    f.child<QPushButton>("internalFirmwareRestorePushButton")->click();
    f.sim.GarbleReplies(nullptr);

    QCOMPARE(titles().mid(2), boxes);
    QCOMPARE(f.commands(), commands);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    QCOMPARE(m_launcher.calls, quits ? QStringList{QStringLiteral("quit")} : QStringList());
    QCOMPARE(QSettings().value(QStringLiteral("InstrumentRestoreAdvised")).toBool(),
             fault == QLatin1String("reset") || fault == QLatin1String("garble:^SYSTEM RESET$"));
    if (fault == QLatin1String("unplug")) {
        f.sim.SetAttached(1);
        QVERIFY(SimulatedInstrument::connect());
    }
}

QTEST_MAIN(tst_FirmwareMaintenance)
#include "tst_FirmwareMaintenance.moc"
