#include "FakeUpdateServer.h"
#include "NetworkLimits.h"
#include "OmbrelVersion.h"
#include "Prompt.h"
#include "ReleaseNotesBrowser.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "SoftwareUpdateDialog.h"
#include "TestCertificates.h"
#include "UpdateAddresses.h"

#include <QLabel>
#include <QSettings>
#include <QStackedLayout>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

const QString Version = QString::fromLatin1(OmbrelVersion::Version);   // "1.7 "
const QString Build = QString::fromLatin1(OmbrelVersion::Build);       // "3814"
const QString DescriptionPath = QStringLiteral("/downloads/autoupdate/ombrel/ombrelM_update_linux_info.xml");
const QString Digest = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
const QString CouldNotRetrieve = QStringLiteral(" | The update information could not be retrieved.");

// What the dialog showed once a description was read.
struct Outcome
{
    bool processed = false;
    bool visible = false;
    int page = -1;
    int height = 0;
    int minimumHeight = 0;
    QString heading;
    QString currentVersion;
    QString newVersion;
    QString date;
    QString currentVersionNoUpdate;
    QString notes;
};

FakeUpdateServer::Description newerVersion()
{
    FakeUpdateServer::Description d;
    d.notes = {{QStringLiteral("en"), QStringLiteral("%BASE%/notes/en.txt")}};
    d.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%/payload/ombrel.zip"), Digest}};
    return d;
}

} // namespace

Q_DECLARE_METATYPE(FakeUpdateServer::Description)

class tst_SoftwareUpdateDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkShowsItsResult_data();
    void checkShowsItsResult();
    void descriptionIsRead_data();
    void descriptionIsRead();
    void failedCheckSendsNothingOrWarnsOnce_data();
    void failedCheckSendsNothingOrWarnsOnce();
    void payloadNamesPerType();
    void reflashSetsFirmwarePayloadNames();
    void releaseNotesLoadNothingThemselves();
    void languageChangeResetsTexts();
    void addressesFromSettingOrServer();
    void firmwareVersionRecorded();

private:
    Outcome check(SoftwareUpdateDialog& dialog, bool show, const QString& address, bool waitForNotes = false);
    void serve(const FakeUpdateServer::Description& description);
    void serveNotes();

    TestCertificates m_certificates;
    TestCertificates m_otherCertificates;
    std::unique_ptr<FakeUpdateServer> m_server;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    OmbrelSimControl m_sim;
};

void tst_SoftwareUpdateDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(m_certificates.create(&error), qPrintable(error));
    QVERIFY2(m_otherCertificates.create(&error), qPrintable(error));
    TestCertificates::trustOnly({m_certificates.authority()});
    m_server.reset(new FakeUpdateServer(m_certificates));
    QVERIFY(m_server->start());
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_SoftwareUpdateDialog::init()
{
    m_server->clear();
    m_server->clearRequests();
    NetworkLimits::reset();
    QSettings().clear();
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("en_US"));
    m_answerer.reset(new ScriptedPromptAnswerer({"Ok", "Ok", "Ok"}));
    Prompt::setAnswerer(m_answerer.get());
}

void tst_SoftwareUpdateDialog::cleanup()
{
    Prompt::setAnswerer(nullptr);
}

void tst_SoftwareUpdateDialog::serve(const FakeUpdateServer::Description& description)
{
    m_server->setDocument(DescriptionPath, FakeUpdateServer::description(description));
    serveNotes();
}

void tst_SoftwareUpdateDialog::serveNotes()
{
    m_server->setDocument(QStringLiteral("/notes/en.txt"), "English notes", "text/plain");
    m_server->setDocument(QStringLiteral("/notes/fr.txt"), QStringLiteral("Notes en français").toUtf8(), "text/plain");
}

// Runs a check; once the description is read, records what the dialog shows
// (after the release notes arrived, when asked to wait) and closes it.
Outcome tst_SoftwareUpdateDialog::check(SoftwareUpdateDialog& dialog, bool show, const QString& address,
                                        bool waitForNotes)
{
    Outcome outcome;
    auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("releaseNotesTextBrowser"));
    auto text = [&dialog](const char* name) { return dialog.findChild<QLabel*>(QLatin1String(name))->text(); };
    auto record = [&]() {
        for (int i = 0; waitForNotes && browser->toPlainText().isEmpty() && i < 1000; ++i)
            QTest::qWait(10);
        outcome.processed = true;
        outcome.visible = dialog.isVisible();
        outcome.page = dialog.findChild<QStackedLayout*>()->currentIndex();
        outcome.height = dialog.height();
        outcome.minimumHeight = dialog.minimumHeight();
        outcome.heading = text("newVersionLabel");
        outcome.currentVersion = text("currentVersionField");
        outcome.newVersion = text("newVersionField");
        outcome.date = text("dateField");
        outcome.currentVersionNoUpdate = text("currentVersionField_2");
        outcome.notes = browser->toPlainText();
        if (dialog.isVisible())
            dialog.accept();
    };
    const auto connection = connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog,
                                    [&]() { QTimer::singleShot(0, &dialog, record); });
    bool ended = false;
    const auto endConnection = connect(&dialog, &QDialog::finished, &dialog, [&ended]() { ended = true; });
    // Only a guard against a dialog that never closes.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &dialog, &QDialog::reject);
    guard.start(60000);

    dialog.CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("Ombrel Manager"), Version, Build,
                          QUrl(address), show, true);
    if (!show) {
        // An automatic check returns at once; wait for its answer or its end.
        for (int i = 0; !outcome.processed && !ended && i < 3000; ++i)
            QTest::qWait(10);
    }
    disconnect(connection);
    disconnect(endConnection);
    return outcome;
}

void tst_SoftwareUpdateDialog::checkShowsItsResult_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<bool>("newer");

    QTest::newRow("automatic, no update") << false << "1.7" << "3814" << false;
    QTest::newRow("manual, no update") << true << "1.7" << "3814" << false;
    QTest::newRow("automatic, newer version") << false << "1.8" << "3900" << true;
    QTest::newRow("manual, newer version") << true << "1.8" << "3900" << true;
    QTest::newRow("manual, 1.10 over 1.7") << true << "1.10" << "1" << true;
    QTest::newRow("manual, same version, higher build") << true << "1.7" << "3815" << true;
}

void tst_SoftwareUpdateDialog::checkShowsItsResult()
{
    QFETCH(bool, show);
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(bool, newer);
    FakeUpdateServer::Description description = newerVersion();
    description.version = version;
    description.build = build;
    serve(description);

    SoftwareUpdateDialog dialog;
    const Outcome outcome = check(dialog, show, m_server->url(DescriptionPath), newer);
    QVERIFY(outcome.processed);
    QVERIFY(m_answerer->prompts().isEmpty());
    if (!newer) {
        // Shown only when the user asked.
        QCOMPARE(outcome.visible, show);
        QCOMPARE(outcome.page, 1);
        QCOMPARE(outcome.currentVersionNoUpdate, QStringLiteral("1.7  3814"));
        QCOMPARE(outcome.height, 150);
        QCOMPARE(outcome.minimumHeight, 150);
        QCOMPARE(m_server->requestedPaths(), QStringList{DescriptionPath});
        return;
    }
    QVERIFY(outcome.visible);
    QCOMPARE(outcome.page, 0);
    QCOMPARE(outcome.heading, QStringLiteral("New Ombrel Manager version available"));
    QCOMPARE(outcome.newVersion, version + QLatin1Char(' ') + build);
    QCOMPARE(outcome.currentVersion, QStringLiteral("1.7  3814"));
    QCOMPARE(outcome.date, QDate(2026, 5, 14).toString(Qt::TextDate));
    QCOMPARE(outcome.notes, QStringLiteral("Release Notes:\n\nEnglish notes"));
    QCOMPARE(outcome.height, 400);
    QCOMPARE(outcome.minimumHeight, 400);
    QCOMPARE(dialog.filesNeeded(), m_server->url(QStringLiteral("/payload/ombrel.zip")));
    QCOMPARE(m_server->requestedPaths(), (QStringList{DescriptionPath, QStringLiteral("/notes/en.txt")}));
}

void tst_SoftwareUpdateDialog::descriptionIsRead_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("notesPath");
    QTest::addColumn<QString>("filesNeeded");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<QStringList>("prompts");

    using D = FakeUpdateServer::Description;
    const QString en = QStringLiteral("/notes/en.txt");
    const QString fr = QStringLiteral("/notes/fr.txt");
    const QString payload = QStringLiteral("/payload/ombrel.zip");
    const QPair<QString, QString> enNotes{QStringLiteral("en"), QStringLiteral("%BASE%") + en};
    const QPair<QString, QString> frNotes{QStringLiteral("fr"), QStringLiteral("%BASE%") + fr};
    const QPair<QString, QString> deNotes{QStringLiteral("de"), QStringLiteral("%BASE%/notes/de.txt")};

    D frFirst = newerVersion();
    frFirst.notes = {frNotes, enNotes};
    QTest::newRow("fr_FR, fr before en") << "fr_FR" << FakeUpdateServer::description(frFirst) << true << 0 << fr << payload << Digest
                                         << QStringList();
    D frLast = newerVersion();
    frLast.notes = {enNotes, frNotes};
    QTest::newRow("fr_FR, fr after en") << "fr_FR" << FakeUpdateServer::description(frLast) << true << 0 << fr << payload << Digest
                                        << QStringList();
    D english = newerVersion();
    english.notes = {deNotes, enNotes};
    QTest::newRow("it_IT falls back to en") << "it_IT" << FakeUpdateServer::description(english) << true << 0 << en << payload
                                            << Digest << QStringList();
    D notesFirst = newerVersion();
    notesFirst.notesBeforeVersion = true;
    QTest::newRow("notes before the version") << "en_US" << FakeUpdateServer::description(notesFirst) << true << 0 << QString()
                                              << payload << Digest << QStringList();
    D upper = newerVersion();
    upper.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%") + payload, Digest.toUpper()}};
    QTest::newRow("upper-case digest") << "en_US" << FakeUpdateServer::description(upper) << true << 0 << en << payload << Digest
                                       << QStringList();
    D shortDigest = newerVersion();
    shortDigest.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%") + payload, Digest.left(63)}};
    QTest::newRow("malformed digest") << "en_US" << FakeUpdateServer::description(shortDigest) << true << 0 << en << payload
                                      << QString() << QStringList();
    D plainNotes = newerVersion();
    plainNotes.notes = {{QStringLiteral("en"), QStringLiteral("http://127.0.0.1:1") + en}};
    QTest::newRow("http notes address") << "en_US" << FakeUpdateServer::description(plainNotes) << true << 0 << QString()
                                        << payload << Digest << QStringList();
    D nested = newerVersion();
    nested.root = QStringLiteral("Anything");
    QTest::newRow("root of any name") << "en_US" << FakeUpdateServer::description(nested) << false << 0 << en << payload << Digest
                                      << QStringList();

    const QStringList errorBox{QStringLiteral("Error occurred | Could not retrieve data. Error Code :7")};
    const QByteArray errorOnly = "<Update><Error><ErrorCode>7</ErrorCode></Error></Update>";
    QTest::newRow("server error, manual") << "en_US" << errorOnly << true << 1 << QString() << QString() << QString()
                                          << errorBox;
    QTest::newRow("server error, automatic") << "en_US" << errorOnly << false << 1 << QString() << QString()
                                             << QString() << errorBox;

    // Cut after the version: what was read is used.
    const QByteArray whole = FakeUpdateServer::description(newerVersion());
    const QByteArray cut = whole.left(whole.indexOf("<Release_Notes>") + 20);
    QTest::newRow("malformed document") << "en_US" << cut << true << 0 << QString() << QString() << QString()
                                        << QStringList();
}

void tst_SoftwareUpdateDialog::descriptionIsRead()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, document);
    QFETCH(bool, show);
    QFETCH(int, page);
    QFETCH(QString, notesPath);
    QFETCH(QString, filesNeeded);
    QFETCH(QString, sha256);
    QFETCH(QStringList, prompts);
    QSettings().setValue(QStringLiteral("Language"), language);
    serveNotes();
    m_server->setDocument(DescriptionPath, document);

    SoftwareUpdateDialog dialog;
    const Outcome outcome = check(dialog, show, m_server->url(DescriptionPath), !notesPath.isEmpty());
    QVERIFY(outcome.processed);
    QCOMPARE(outcome.page, page);
    QCOMPARE(m_answerer->prompts(), prompts);
    QCOMPARE(dialog.filesNeeded(), filesNeeded.isEmpty() ? QString() : m_server->url(filesNeeded));
    QCOMPARE(dialog.filesNeededSha256(), sha256);
    QStringList expected{DescriptionPath};
    if (!notesPath.isEmpty())
        expected << notesPath;
    QCOMPARE(m_server->requestedPaths(), expected);
    if (notesPath == QLatin1String("/notes/fr.txt"))
        QCOMPARE(outcome.notes, QStringLiteral("Release Notes:\n\nNotes en français"));
}

void tst_SoftwareUpdateDialog::failedCheckSendsNothingOrWarnsOnce_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("requested");

    for (const bool show : {true, false}) {
        const char* mode = show ? "manual" : "automatic";
        QTest::newRow(qPrintable(QStringLiteral("http address, %1").arg(mode))) << "http" << show << false;
        QTest::newRow(qPrintable(QStringLiteral("server down, %1").arg(mode))) << "down" << show << false;
        QTest::newRow(qPrintable(QStringLiteral("redirect to http, %1").arg(mode))) << "redirect" << show << true;
    }
    QTest::newRow("untrusted certificate") << "certificate" << true << false;
    QTest::newRow("status 500") << "status" << true << true;
    QTest::newRow("garbage") << "garbage" << true << true;
    QTest::newRow("oversized description") << "oversized" << true << true;
    QTest::newRow("stalled server") << "stall" << true << true;
}

void tst_SoftwareUpdateDialog::failedCheckSendsNothingOrWarnsOnce()
{
    QFETCH(QString, failure);
    QFETCH(bool, show);
    QFETCH(bool, requested);
    serve(newerVersion());
    QString address = m_server->url(DescriptionPath);
    std::unique_ptr<FakeUpdateServer> other;
    // A plain server that must never be reached.
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    const QString plainAddress = QStringLiteral("http://127.0.0.1:%1").arg(plain.serverPort()) + DescriptionPath;

    if (failure == QLatin1String("http")) {
        address = plainAddress;
    } else if (failure == QLatin1String("down")) {
        other.reset(new FakeUpdateServer(m_certificates));
        QVERIFY(other->start());
        address = other->url(DescriptionPath);
        other->stop();
    } else if (failure == QLatin1String("certificate")) {
        other.reset(new FakeUpdateServer(m_otherCertificates));
        QVERIFY(other->start());
        other->setDocument(DescriptionPath, FakeUpdateServer::description(newerVersion()));
        address = other->url(DescriptionPath);
    } else if (failure == QLatin1String("redirect")) {
        FakeUpdateServer::Knob knob;
        knob.redirect = plainAddress.toUtf8();
        m_server->setKnob(DescriptionPath, knob);
    } else if (failure == QLatin1String("status")) {
        FakeUpdateServer::Knob knob;
        knob.status = 500;
        m_server->setKnob(DescriptionPath, knob);
    } else if (failure == QLatin1String("garbage")) {
        FakeUpdateServer::Knob knob;
        knob.garbage = true;
        m_server->setKnob(DescriptionPath, knob);
    } else if (failure == QLatin1String("stall")) {
        FakeUpdateServer::Knob knob;
        knob.stall = true;
        m_server->setKnob(DescriptionPath, knob);
        NetworkLimits::Values limits;
        limits.transferTimeoutMs = 200;
        NetworkLimits::set(limits);
    } else if (failure == QLatin1String("oversized")) {
        NetworkLimits::Values limits;
        limits.updateInfoBytes = 64;
        NetworkLimits::set(limits);
    }

    SoftwareUpdateDialog dialog;
    const Outcome outcome = check(dialog, show, address);
    if (!show)
        QTest::qWait(50);   // let a late answer show, were there one
    QVERIFY(!outcome.processed);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_answerer->prompts(),
             show ? QStringList{QStringLiteral("Ombrel Manager") + CouldNotRetrieve} : QStringList());
    // Qt tries again after a connection closed without an answer: only the path counts.
    QStringList paths = m_server->requestedPaths();
    paths.removeDuplicates();
    QCOMPARE(paths, requested ? QStringList{DescriptionPath} : QStringList());
    if (other)
        QVERIFY(other->requests().isEmpty());
    QVERIFY(!plain.hasPendingConnections());
    QVERIFY(dialog.filesNeeded().isEmpty());
}

void tst_SoftwareUpdateDialog::payloadNamesPerType()
{
    const QString folder = SoftwareUpdateDialog::updateFolder();
    QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);

    m_server->setDocument(DescriptionPath, "<Update/>");
    SoftwareUpdateDialog dialog;
    for (int round = 0; round < 2; ++round) {
        dialog.CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("Ombrel Manager"), Version,
                              Build, QUrl(m_server->url(DescriptionPath)), false, true);
        QCOMPARE(dialog.installPath(), folder + QStringLiteral("/Ombrel Manager.deb"));
        QCOMPARE(dialog.volumePath(), QStringLiteral("OmbrelManager/"));
        QCOMPARE(dialog.volumePayloadPath(), QStringLiteral("Ombrel Manager.deb"));
        QCOMPARE(dialog.updateType(), SoftwareUpdateDialog::E_SOFTWARE_UPDATE);
    }
    dialog.setSwitches(QStringLiteral("auto"));
    dialog.CheckForUpdate(SoftwareUpdateDialog::E_FIRMWARE_UPDATE, QStringLiteral("Firmware"), QStringLiteral("4.2"),
                          QStringLiteral("7105"), QUrl(m_server->url(DescriptionPath)), false, false);
    QCOMPARE(dialog.installPath(), folder + QStringLiteral("/Trovamatic"));
    QCOMPARE(dialog.volumePath(), QStringLiteral("Trovamatic/"));
    QCOMPARE(dialog.volumePayloadPath(), QStringLiteral("Trovamatic"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Firmware"));
    QCOMPARE(dialog.switches(), QStringLiteral("auto"));
    QVERIFY(!dialog.askBeforeInstall());
    QTRY_COMPARE(m_server->requests().size(), 3);
}

void tst_SoftwareUpdateDialog::reflashSetsFirmwarePayloadNames()
{
    const QString path = QStringLiteral("/downloads/autoupdate/ombrel/FW_update_linux_info.xml");
    FakeUpdateServer::Description description = newerVersion();
    description.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%/payload/firmware.zip"), Digest}};
    m_server->setDocument(path, FakeUpdateServer::description(description));

    SoftwareUpdateDialog dialog;
    int page = -1;
    bool visible = false;
    connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog, [&]() {
        QTimer::singleShot(0, &dialog, [&]() {
            page = dialog.findChild<QStackedLayout*>()->currentIndex();
            visible = dialog.isVisible();
            dialog.reject();
        });
    });
    dialog.GetLatestFirmwareVersion(QStringLiteral("4.2"), QStringLiteral("7105"), QUrl(m_server->url(path)), true,
                                    true);
    QCOMPARE(page, 2);
    QVERIFY(visible);
    QCOMPARE(dialog.height(), 150);
    QVERIFY(!dialog.installOptional());
    QCOMPARE(dialog.filesNeeded(), m_server->url(QStringLiteral("/payload/firmware.zip")));
    QCOMPARE(dialog.filesNeededSha256(), Digest);
    QCOMPARE(dialog.installPath(), SoftwareUpdateDialog::updateFolder() + QStringLiteral("/Trovamatic"));
    QCOMPARE(dialog.volumePath(), QStringLiteral("Trovamatic/"));
    QCOMPARE(dialog.volumePayloadPath(), QStringLiteral("Trovamatic"));
    // No release notes and no version comparison for a reflash.
    QCOMPARE(m_server->requestedPaths(), QStringList{path});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Software Update"));

    // The reflash description follows no redirect, not even to https.
    m_server->clearRequests();
    FakeUpdateServer::Knob knob;
    knob.redirect = "%BASE%/elsewhere.xml";
    m_server->setKnob(path, knob);
    m_server->setDocument(QStringLiteral("/elsewhere.xml"), FakeUpdateServer::description(description));
    SoftwareUpdateDialog redirected;
    redirected.GetLatestFirmwareVersion(QStringLiteral("4.2"), QStringLiteral("7105"), QUrl(m_server->url(path)), true,
                                        true);
    QCOMPARE(m_server->requestedPaths(), QStringList{path});
    QVERIFY(redirected.filesNeeded().isEmpty());
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Software Update") + CouldNotRetrieve});
}

void tst_SoftwareUpdateDialog::releaseNotesLoadNothingThemselves()
{
    QTemporaryDir folder;
    QFile local(folder.filePath(QStringLiteral("secret.png")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write("not an image");
    local.close();

    ReleaseNotesBrowser browser;
    QVERIFY(!browser.openLinks());
    QVERIFY(!browser.openExternalLinks());
    QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(local.fileName())).isValid());
    QVERIFY(!browser.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("secret.png"))).isValid());
    browser.setHtml(QStringLiteral("<a href=\"file:///etc\">link</a><img src=\"%1\">")
                        .arg(QUrl::fromLocalFile(local.fileName()).toString()));
    QCOMPARE(browser.source(), QUrl());

    // Notes larger than the cap are not shown.
    FakeUpdateServer::Description description = newerVersion();
    serve(description);
    m_server->setDocument(QStringLiteral("/notes/en.txt"), QByteArray(2 * 1024 * 1024, 'x'), "text/plain");
    SoftwareUpdateDialog dialog;
    connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog, [&]() {
        QTimer::singleShot(0, &dialog, [&]() {
            for (int i = 0; i < 1000 && m_server->requests().size() < 2; ++i)
                QTest::qWait(10);
            QTest::qWait(50);
            dialog.accept();
        });
    });
    dialog.CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("Ombrel Manager"), Version, Build,
                          QUrl(m_server->url(DescriptionPath)), true, true);
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(dialog.findChild<QTextBrowser*>(QStringLiteral("releaseNotesTextBrowser"))->toPlainText().isEmpty());
}

void tst_SoftwareUpdateDialog::languageChangeResetsTexts()
{
    serve(newerVersion());
    SoftwareUpdateDialog dialog;
    const Outcome outcome = check(dialog, true, m_server->url(DescriptionPath), true);
    QCOMPARE(outcome.page, 0);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Software Update"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("newVersionLabel"))->text(),
             QStringLiteral("New version available !"));
    for (const char* field : {"currentVersionField", "newVersionField", "dateField", "currentVersionField_2"})
        QVERIFY(dialog.findChild<QLabel*>(QLatin1String(field))->text().isEmpty());
}

void tst_SoftwareUpdateDialog::addressesFromSettingOrServer()
{
    // Development builds name no server: nothing to check.
    QCOMPARE(UpdateAddresses::current().software, QString());
    QCOMPARE(UpdateAddresses::current().firmware, QString());

    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("deployment.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Update/Server"),
                                                  QStringLiteral("https://downloads.example/"));
    qputenv("OMBREL_DEPLOYMENT_FILE", ini.toLocal8Bit());
    const UpdateAddresses defaults = UpdateAddresses::current();
    QSettings().setValue(QStringLiteral("FW Update"), QStringLiteral("https://other.example/fw.xml"));
    const UpdateAddresses configured = UpdateAddresses::current();
    qunsetenv("OMBREL_DEPLOYMENT_FILE");

    QCOMPARE(defaults.software,
             QStringLiteral("https://downloads.example/downloads/autoupdate/ombrel/ombrelM_update_linux_info.xml"));
    QCOMPARE(defaults.firmware,
             QStringLiteral("https://downloads.example/downloads/autoupdate/ombrel/FW_update_linux_info.xml"));
    QCOMPARE(configured.software, defaults.software);
    QCOMPARE(configured.firmware, QStringLiteral("https://other.example/fw.xml"));
}

void tst_SoftwareUpdateDialog::firmwareVersionRecorded()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    SoftwareUpdateDialog::SetFirmwareVersionInSettings();
    QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(),
             QStringLiteral("Ombrel Ravin Firmware 4.2.7105"));
    QVERIFY(SimulatedInstrument::commands(m_sim).contains(QStringLiteral("Version Get")));

    spectro.Disconnect();
    SoftwareUpdateDialog::SetFirmwareVersionInSettings();
    QVERIFY(QSettings().contains(QStringLiteral("FirmwareVersion")));
    QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(), QString());
}

QTEST_MAIN(tst_SoftwareUpdateDialog)
#include "tst_SoftwareUpdateDialog.moc"
