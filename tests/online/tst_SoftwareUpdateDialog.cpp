/*
 * Drives the software update dialog against a local HTTPS server and checks what it shows,
 * requests, stores and launches. The first half covers reading the update description, the second
 * downloading, checking and installing the payload. Two helpers, check() and runInstall(), start
 * the dialog and hook its descriptionProcessed signal; their step runs from a zero timer inside
 * the dialog's event loop and normally ends with the dialog closed. The fake server, the scripted
 * prompt answers, the recording launcher and the settings are shared, and init() puts them back to
 * a known state before every row.
 */
#include "CommandChannel.h"
#include "FakeUpdateServer.h"
#include "NetworkLimits.h"
#include "OmbrelVersion.h"
#include "Prompt.h"
#include "RecordingLauncher.h"
#include "ReleaseNotesBrowser.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "SoftwareUpdateDialog.h"
#include "SpectroTestAccess.h"
#include "TestCertificates.h"
#include "UpdateAddresses.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <tuple>

namespace {

// The version text ends in a space. The dialog joins version and build with another one, which is
// why the tests below expect 1.7 and 3814 with two spaces between them.
const QString Version = QString::fromLatin1(OmbrelVersion::Version);   // "1.7 "
const QString Build = QString::fromLatin1(OmbrelVersion::Build);       // "3814"
const QString DescriptionPath = QStringLiteral("/downloads/autoupdate/ombrel/ombrelM_update_linux_info.xml");
// A well-formed digest of 64 hex digits. Tests that only read the description compare it as text;
// the wrong digest row uses it as one that does not belong to the body.
const QString Digest = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
// Recorded prompts have the form title, separator, text. This constant begins with the separator
// so that a test only has to put the expected title in front.
const QString CouldNotRetrieve = QStringLiteral(" | The update information could not be retrieved.");

// What the dialog showed once a description was read.
struct Outcome
{
    // Set by the record step of check(). When check() returns it as false, the description was not
    // accepted and the other fields still hold the defaults given here.
    bool processed = false;
    bool visible = false;
    int page = -1;
    int height = 0;
    int minimumHeight = 0;
    QString heading;
    QString currentVersion;
    QString newVersion;
    QString date;
    // Read from a second label, which is compared when the dialog is on page 1, the page for no
    // update. The other version fields are compared on page 0.
    QString currentVersionNoUpdate;
    QString notes;
};

// The transfer time-outs a check of a stalled server is tried with: the
// first that lets the request reach the server before it ends the check.
// On a loaded machine the connection and its handshake alone may take longer
// than a short time-out, and a check cut before its request has reached the
// server tells nothing of the stall; it is run again with a longer one.
const QList<int> StallTimeoutsMs{200, 400, 800, 1600, 3200, 6400, 12800};

// Gives the description most tests start from. Version, build and date are left to the defaults of
// the structure, and later tests rely on them: the stored file name contains 1_8_3900 and the date
// shown is 14 May 2026. The server puts its own address in place of %BASE%.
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
    void answerWithoutVersionFailsTheCheck_data();
    void answerWithoutVersionFailsTheCheck();
    void failedCheckSendsNothingOrWarnsOnce_data();
    void failedCheckSendsNothingOrWarnsOnce();
    void waitingCheckShowsNoEarlierResult_data();
    void waitingCheckShowsNoEarlierResult();
    void payloadNamesPerType();
    void reflashSetsFirmwarePayloadNames();
    void releaseNotesLoadNothingThemselves();
    void languageChangeResetsTexts();
    void addressesFromSettingOrServer();
    void firmwareVersionRecorded();

    void payloadIsCheckedAndInstalled_data();
    void payloadIsCheckedAndInstalled();
    void sameVersionTwiceReplacesEarlierCopy();
    void downloadCompleteCancel_data();
    void downloadCompleteCancel();
    void cancelDuringStalledTransfer();
    void cancelAfterTransferEndedAbortsNothing();
    void reflashAbortQuitsWithoutDownload();
    void nextCheckResetsButtonsAfterFailedTransfer();
    void progressBarFollowsKnownTotalOnly();
    void storedFileNameStaysInUpdateFolder_data();
    void storedFileNameStaysInUpdateFolder();

private:
    // Serves `payload` at `path` with its description; runs a manual check of
    // `type` (or a reflash) and, once the description is read, `action` on the
    // dialog (by default a click on Update or OK). Returns when the dialog's
    // modal loop has ended.
    void runInstall(SoftwareUpdateDialog& dialog, SoftwareUpdateDialog::EUpdateType type, bool reflash,
                    const std::function<void(SoftwareUpdateDialog&)>& action = {});
    void servePayload(SoftwareUpdateDialog::EUpdateType type, const QString& path, const QByteArray& body,
                      const QString& digest);
    Outcome check(SoftwareUpdateDialog& dialog, bool show, const QString& address, bool waitForNotes = false);
    void serve(const FakeUpdateServer::Description& description);
    void serveNotes();

    // The only authority that initTestCase() lets the program accept, used by the main server.
    TestCertificates m_certificates;
    // A second, independent set whose authority is not accepted. A server using it serves the
    // certificate row, where the connection has to fail before any request is sent.
    TestCertificates m_otherCertificates;
    // One server lives through all tests. It is declared after the certificates it was made with
    // and is therefore destroyed before them.
    std::unique_ptr<FakeUpdateServer> m_server;
    // Owned here, while Prompt is only handed the bare pointer. After each reset the new object
    // must be passed to setAnswerer() before anything can open a prompt, because the reset deletes
    // the one Prompt still points to.
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    OmbrelSimControl m_sim;
    // Takes the place of the real launcher and keeps calls as text, such as open or start with a
    // path, or quit. Nothing is started and the program does not end, so tests can go on after a
    // quit.
    RecordingLauncher m_launcher;
};

void tst_SoftwareUpdateDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(m_certificates.create(&error), qPrintable(error));
    QVERIFY2(m_otherCertificates.create(&error), qPrintable(error));
    // Has to come before the first connection: the server's certificate is signed by an authority
    // made for this run, which nothing else would accept.
    TestCertificates::trustOnly({m_certificates.authority()});
    m_server.reset(new FakeUpdateServer(m_certificates));
    QVERIFY(m_server->start());
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

// Runs before every data row, not just once for each test function. Rows can therefore count
// requests, prompts and launcher calls from zero and find an empty update folder.
void tst_SoftwareUpdateDialog::init()
{
    m_server->clear();
    m_server->clearRequests();
    NetworkLimits::reset();
    // Clearing comes before the language is set, as it would wipe that too. It also removes a
    // recorded firmware version or a configured firmware address, whose presence later tests would
    // misread.
    QSettings().clear();
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("en_US"));
    // Three answers are prepared although the tests expect at most two prompts. A surplus prompt
    // is then answered and shows up as a wrong list instead of running out of answers.
    m_answerer.reset(new ScriptedPromptAnswerer({"Ok", "Ok", "Ok"}));
    Prompt::setAnswerer(m_answerer.get());
    m_launcher.calls.clear();
    m_launcher.succeed = true;
    Launcher::set(&m_launcher);
    QDir(SoftwareUpdateDialog::updateFolder()).removeRecursively();
}

// Both hold plain pointers to objects of this class. Unsetting them keeps anything that happens
// between two tests from reaching an answerer that the next init() deletes.
void tst_SoftwareUpdateDialog::cleanup()
{
    Prompt::setAnswerer(nullptr);
    Launcher::set(nullptr);
}

// Sets the description at the application address together with the release notes, so that a check
// which finds a newer version can fetch the notes as well.
void tst_SoftwareUpdateDialog::serve(const FakeUpdateServer::Description& description)
{
    m_server->setDocument(DescriptionPath, FakeUpdateServer::description(description));
    serveNotes();
}

// Only English and French notes exist on the server; there is no German document. The French text
// has a letter outside ASCII, so it also shows that the notes are decoded as UTF-8.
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
    // findChild() returns null when no child has the name, and the result is used at once. The
    // names here must therefore stay the same as the object names in the dialog.
    auto text = [&dialog](const char* name) { return dialog.findChild<QLabel*>(QLatin1String(name))->text(); };
    auto record = [&]() {
        // Waits for the notes only when asked, in at most 1000 steps of 10 ms, which is 10
        // seconds. qWait() keeps the event loop running, without which the reply could not arrive.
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
        // Closing the dialog ends the modal loop in which a manual check is still waiting. An
        // automatic check that found nothing has no visible dialog to close.
        if (dialog.isVisible())
            dialog.accept();
    };
    // The record step is put off by a zero timer, so it runs after the dialog has finished
    // whatever it still does once the signal is emitted. Reading the widgets inside the signal
    // could catch a state in between.
    const auto connection = connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog,
                                    [&]() { QTimer::singleShot(0, &dialog, record); });
    bool ended = false;
    // A check that fails emits no descriptionProcessed. The finished signal lets the waiting loop
    // below stop without using up its whole time.
    const auto endConnection = connect(&dialog, &QDialog::finished, &dialog, [&ended]() { ended = true; });
    // Only a guard against a dialog that never closes.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &dialog, &QDialog::reject);
    // Sixty seconds is longer than the 10 seconds the notes may take, so the guard does not cut
    // off a slow but working check.
    guard.start(60000);

    // With show set, the call returns only once the dialog is closed, so the hooks must be in
    // place before it. The last argument is what askBeforeInstall() later reports.
    dialog.CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("Ombrel Manager"), Version, Build,
                          QUrl(address), show, true);
    // The limit is 3000 steps of 10 ms, or 30 seconds. A manual check needs no such loop, as its
    // call has already waited for the dialog to end.
    if (!show) {
        // An automatic check returns at once; wait for its answer or its end.
        for (int i = 0; !outcome.processed && !ended && i < 3000; ++i)
            QTest::qWait(10);
    }
    // Both hooks capture locals of this function by reference, and a test may check twice with the
    // same dialog. Left connected, they would write into variables that no longer exist.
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

    // Version 1.7 with build 3814 is exactly the running program, so it has to count as no update.
    // The rows with 1.8 are newer in both parts.
    QTest::newRow("automatic, no update") << false << "1.7" << "3814" << false;
    QTest::newRow("manual, no update") << true << "1.7" << "3814" << false;
    QTest::newRow("automatic, newer version") << false << "1.8" << "3900" << true;
    QTest::newRow("manual, newer version") << true << "1.8" << "3900" << true;
    // Version parts are compared as numbers: 10 is more than 7, although 1.10 sorts before 1.7 as
    // text. Build 1 is below 3814, so the version must decide before the build is looked at.
    QTest::newRow("manual, 1.10 over 1.7") << true << "1.10" << "1" << true;
    // With equal versions the build decides, and 3815 is just one above the running 3814.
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
    // Notes are waited for only when a newer version is served. Without an update none are
    // requested, and the wait would last its full 10 seconds.
    const Outcome outcome = check(dialog, show, m_server->url(DescriptionPath), newer);
    QVERIFY(outcome.processed);
    QVERIFY(m_answerer->prompts().isEmpty());
    if (!newer) {
        // Shown only when the user asked.
        QCOMPARE(outcome.visible, show);
        // Page 1 is the one for no update. Page 0 shows the new version, and page 2 belongs to the
        // firmware reflash tested below.
        QCOMPARE(outcome.page, 1);
        QCOMPARE(outcome.currentVersionNoUpdate, QStringLiteral("1.7  3814"));
        QCOMPARE(outcome.height, 150);
        QCOMPARE(outcome.minimumHeight, 150);
        // Without an update the check stops after the description: neither notes nor payload are
        // asked for.
        QCOMPARE(m_server->requestedPaths(), QStringList{DescriptionPath});
        return;
    }
    QVERIFY(outcome.visible);
    QCOMPARE(outcome.page, 0);
    QCOMPARE(outcome.heading, QStringLiteral("New Ombrel Manager version available"));
    // Only one space here, unlike in the current version: the version taken from the description
    // has no trailing space of its own.
    QCOMPARE(outcome.newVersion, version + QLatin1Char(' ') + build);
    QCOMPARE(outcome.currentVersion, QStringLiteral("1.7  3814"));
    QCOMPARE(outcome.date, QDate(2026, 5, 14).toString(Qt::TextDate));
    QCOMPARE(outcome.notes, QStringLiteral("Release Notes:\n\nEnglish notes"));
    QCOMPARE(outcome.height, 400);
    QCOMPARE(outcome.minimumHeight, 400);
    QCOMPARE(dialog.filesNeeded(), m_server->url(QStringLiteral("/payload/ombrel.zip")));
    // The exact order matters: first the description, then the notes. The payload address is known
    // at this point, but it must not be requested before the user presses Update.
    QCOMPARE(m_server->requestedPaths(), (QStringList{DescriptionPath, QStringLiteral("/notes/en.txt")}));
}

void tst_SoftwareUpdateDialog::descriptionIsRead_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("page");
    // An empty notesPath means that no notes may be requested. This column and filesNeeded hold
    // paths only; the test puts the server address in front of them.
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
    // This row and the next hold the same two languages in opposite order. French must be chosen
    // both times, so the position in the document may not decide.
    frFirst.notes = {frNotes, enNotes};
    QTest::newRow("fr_FR, fr before en") << "fr_FR" << FakeUpdateServer::description(frFirst) << true << 0 << fr << payload << Digest
                                         << QStringList();
    D frLast = newerVersion();
    frLast.notes = {enNotes, frNotes};
    QTest::newRow("fr_FR, fr after en") << "fr_FR" << FakeUpdateServer::description(frLast) << true << 0 << fr << payload << Digest
                                        << QStringList();
    D english = newerVersion();
    // Neither entry is Italian. English has to be chosen although German comes first, so the
    // fallback is a fixed language and not the first entry found.
    english.notes = {deNotes, enNotes};
    QTest::newRow("it_IT falls back to en") << "it_IT" << FakeUpdateServer::description(english) << true << 0 << en << payload
                                            << Digest << QStringList();
    D notesFirst = newerVersion();
    // The notes address is met before the version is known, and no notes are fetched in this case.
    // The payload address and digest are still read.
    notesFirst.notesBeforeVersion = true;
    QTest::newRow("notes before the version") << "en_US" << FakeUpdateServer::description(notesFirst) << true << 0 << QString()
                                              << payload << Digest << QStringList();
    D upper = newerVersion();
    // The digest is served in capitals and expected in small letters, so the dialog brings it to
    // one form before keeping it.
    upper.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%") + payload, Digest.toUpper()}};
    QTest::newRow("upper-case digest") << "en_US" << FakeUpdateServer::description(upper) << true << 0 << en << payload << Digest
                                       << QStringList();
    D shortDigest = newerVersion();
    // One digit short of 64. The address is kept but the digest stays empty, and the payload tests
    // below show that a download without a digest is refused.
    shortDigest.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%") + payload, Digest.left(63)}};
    QTest::newRow("malformed digest") << "en_US" << FakeUpdateServer::description(shortDigest) << true << 0 << en << payload
                                      << QString() << QStringList();
    D plainNotes = newerVersion();
    // The notes address is not https, so it is passed over without a request, while the rest of
    // the description is used as usual.
    plainNotes.notes = {{QStringLiteral("en"), QStringLiteral("http://127.0.0.1:1") + en}};
    QTest::newRow("http notes address") << "en_US" << FakeUpdateServer::description(plainNotes) << true << 0 << QString()
                                        << payload << Digest << QStringList();
    D nested = newerVersion();
    nested.root = QStringLiteral("Anything");
    // This is also the one automatic check in the table. With a newer version it must still reach
    // page 0 and fetch the notes.
    QTest::newRow("root of any name") << "en_US" << FakeUpdateServer::description(nested) << false << 0 << en << payload << Digest
                                      << QStringList();

    // Cut after the version: what was read is used.
    const QByteArray whole = FakeUpdateServer::description(newerVersion());
    // The tag searched for is 15 characters long, so a cut at its start plus 20 leaves five
    // characters after it. The version has been read by then, whereas notes and payload have not.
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
    // The expected notes path doubles as the sign to wait: a row that expects none records the
    // dialog at once.
    const Outcome outcome = check(dialog, show, m_server->url(DescriptionPath), !notesPath.isEmpty());
    QVERIFY(outcome.processed);
    QCOMPARE(outcome.page, page);
    QCOMPARE(m_answerer->prompts(), prompts);
    // An empty expectation has to be compared with an empty text, because building an address from
    // it would give the bare server address.
    QCOMPARE(dialog.filesNeeded(), filesNeeded.isEmpty() ? QString() : m_server->url(filesNeeded));
    QCOMPARE(dialog.filesNeededSha256(), sha256);
    QStringList expected{DescriptionPath};
    if (!notesPath.isEmpty())
        expected << notesPath;
    // The whole list is compared, so one request too many fails the row just as a missing one
    // does.
    QCOMPARE(m_server->requestedPaths(), expected);
    if (notesPath == QLatin1String("/notes/fr.txt"))
        QCOMPARE(outcome.notes, QStringLiteral("Release Notes:\n\nNotes en français"));
}

void tst_SoftwareUpdateDialog::answerWithoutVersionFailsTheCheck_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QStringList>("serverErrors");

    FakeUpdateServer::Description versionless = newerVersion();
    // Each variant takes away or spoils one part of the version information while the payload
    // entry stays valid. A dialog that kept the address in spite of that would be noticed.
    versionless.version.clear();
    versionless.notes.clear();
    FakeUpdateServer::Description withoutBuild = newerVersion();
    withoutBuild.build.clear();
    FakeUpdateServer::Description wordVersion = newerVersion();
    wordVersion.version = QStringLiteral("latest");
    // Has a complete payload entry with a valid digest but no version element at all, so nothing
    // except the absent version can be the reason to discard it.
    const QByteArray noLatest = "<Update><Body><Files_Needed><Default sha256=\"" + Digest.toLatin1()
                                + "\">%BASE%/payload/ombrel.zip</Default></Files_Needed></Body></Update>";
    // Expected in addition to the general warning. It is opened for an automatic check as well,
    // whereas the general warning is for manual checks only.
    const QStringList errorBox{QStringLiteral("Error occurred | Could not retrieve data. Error Code :7")};
    const QList<std::tuple<const char*, QByteArray, QStringList>> bodies{
        {"empty", QByteArray(), {}},
        {"not XML", "Service temporarily unavailable", {}},
        {"an HTML page", "<html><body><h1>Maintenance</h1></body></html>", {}},
        {"no Latest_Version", noLatest, {}},
        {"versionless", FakeUpdateServer::description(versionless), {}},
        {"a version without a build", FakeUpdateServer::description(withoutBuild), {}},
        {"a version that is no number", FakeUpdateServer::description(wordVersion), {}},
        {"server error", "<Update><Error><ErrorCode>7</ErrorCode></Error></Update>", errorBox},
    };
    // Eight documents times two modes give 16 rows. The row name is built from both parts, so a
    // failure names the document and the mode.
    for (const auto& body : bodies) {
        for (const bool show : {true, false}) {
            QTest::addRow("%s, %s", std::get<0>(body), show ? "manual" : "automatic")
                << std::get<1>(body) << show << std::get<2>(body);
        }
    }
}

// An answer with status 200 that names no version and build learned nothing:
// the check fails as one without an answer does, never "No update available !",
// and nothing it names is kept for a download.
void tst_SoftwareUpdateDialog::answerWithoutVersionFailsTheCheck()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, show);
    QFETCH(QStringList, serverErrors);
    serveNotes();
    m_server->setDocument(DescriptionPath, document);

    SoftwareUpdateDialog dialog;
    const Outcome outcome = check(dialog, show, m_server->url(DescriptionPath));
    if (!show)
        QTest::qWait(50);   // let a late answer show, were there one
    // processed is set by the descriptionProcessed signal, so false here shows that the answer was
    // not taken for a result at all.
    QVERIFY(!outcome.processed);
    QVERIFY(!dialog.isVisible());
    // The message about the server's error code comes first and the general warning second. An
    // automatic check leaves out only the second one.
    QCOMPARE(m_answerer->prompts(),
             serverErrors + (show ? QStringList{QStringLiteral("Ombrel Manager") + CouldNotRetrieve} : QStringList()));
    QCOMPARE(m_server->requestedPaths(), QStringList{DescriptionPath});
    QVERIFY(dialog.filesNeeded().isEmpty());
    QVERIFY(dialog.filesNeededSha256().isEmpty());
}

void tst_SoftwareUpdateDialog::failedCheckSendsNothingOrWarnsOnce_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("show");
    // Tells whether the main server sees a request at all. An http address, a stopped server and a
    // refused certificate all end the check before one is sent.
    QTest::addColumn<bool>("requested");

    // These three failures run in both modes, because only a manual check may warn the user. The
    // remaining ones are run as manual checks alone.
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
    // Listens on any free port of the local machine and answers nothing. A client that followed
    // the http address would be left as a pending connection, which is looked for at the end.
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    const QString plainAddress = QStringLiteral("http://127.0.0.1:%1").arg(plain.serverPort()) + DescriptionPath;

    if (failure == QLatin1String("http")) {
        address = plainAddress;
    } else if (failure == QLatin1String("down")) {
        // Started only to obtain a real address and port and then stopped, so the address is well
        // formed but nothing listens there.
        other.reset(new FakeUpdateServer(m_certificates));
        QVERIFY(other->start());
        address = other->url(DescriptionPath);
        other->stop();
    } else if (failure == QLatin1String("certificate")) {
        other.reset(new FakeUpdateServer(m_otherCertificates));
        QVERIFY(other->start());
        // This server offers a perfectly valid description. If the check fails all the same, only
        // the certificate can be the cause.
        other->setDocument(DescriptionPath, FakeUpdateServer::description(newerVersion()));
        address = other->url(DescriptionPath);
    } else if (failure == QLatin1String("redirect")) {
        FakeUpdateServer::Knob knob;
        // Leads from https to http. The first request is made as usual, but the plain server must
        // not see the second.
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
    } else if (failure == QLatin1String("oversized")) {
        NetworkLimits::Values limits;
        // The digest in the description alone has 64 characters, so the whole document is certain
        // to go over this limit.
        limits.updateInfoBytes = 64;
        NetworkLimits::set(limits);
    }
    const bool stall = failure == QLatin1String("stall");

    SoftwareUpdateDialog dialog;
    // A stalled server is waited for until it has the request (each try with
    // a longer time-out); every other failure is one check.
    for (const int timeout : stall ? StallTimeoutsMs : QList<int>{0}) {
        // Each try needs a new answerer, because the recorded prompts of an earlier one would
        // otherwise add up and break the comparison with a single warning. Requests are cleared so
        // that those found belong to this try.
        if (stall) {
            NetworkLimits::Values limits;
            limits.transferTimeoutMs = timeout;
            NetworkLimits::set(limits);
            m_server->clearRequests();
            m_answerer.reset(new ScriptedPromptAnswerer({"Ok", "Ok", "Ok"}));
            Prompt::setAnswerer(m_answerer.get());
        }
        const Outcome outcome = check(dialog, show, address);
        if (!show)
            QTest::qWait(50);   // let a late answer show, were there one
        QVERIFY(!outcome.processed);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_answerer->prompts(),
                 show ? QStringList{QStringLiteral("Ombrel Manager") + CouldNotRetrieve} : QStringList());
        // Every other failure leaves after one round. If the stalled server sees no request even
        // with the longest time-out, the loop just ends and the comparison of paths below fails.
        if (!stall || !m_server->requests().isEmpty())
            break;
    }
    // Qt tries again after a connection closed without an answer: only the path counts.
    QStringList paths = m_server->requestedPaths();
    paths.removeDuplicates();
    QCOMPARE(paths, requested ? QStringList{DescriptionPath} : QStringList());
    // Applies to the stopped server and to the one with the other certificate. In the second case
    // a connection may be made, but it must end before an HTTP request is sent.
    if (other)
        QVERIFY(other->requests().isEmpty());
    QVERIFY(!plain.hasPendingConnections());
    QVERIFY(dialog.filesNeeded().isEmpty());
}

void tst_SoftwareUpdateDialog::waitingCheckShowsNoEarlierResult_data()
{
    QTest::addColumn<bool>("newerBefore");
    QTest::newRow("after a newer version") << true;
    QTest::newRow("after no update") << false;
}

// The main window keeps its dialogs: a visible check that waits for a server
// shows that it checks, not what the check before found, and offers nothing
// to install; Update pressed meanwhile downloads nothing.
void tst_SoftwareUpdateDialog::waitingCheckShowsNoEarlierResult()
{
    QFETCH(bool, newerBefore);
    FakeUpdateServer::Description description = newerVersion();
    // Version 1.0 is below the running 1.7, so the first check ends on page 1. The waiting check
    // then has to change the page as well as empty the fields.
    if (!newerBefore)
        description.version = QStringLiteral("1.0");
    serve(description);
    SoftwareUpdateDialog dialog;
    // The same dialog is used again below, with its labels, notes and buttons as this check left
    // them. A new dialog would have nothing old to show.
    QVERIFY(check(dialog, true, m_server->url(DescriptionPath), newerBefore).processed);

    FakeUpdateServer::Knob knob;
    knob.stall = true;
    // The stall is set only after the first check has succeeded, as both use the same address.
    m_server->setKnob(DescriptionPath, knob);
    // Waited for until the server has the request (StallTimeoutsMs).
    for (const int timeout : StallTimeoutsMs) {
        m_server->clearRequests();
        m_answerer.reset(new ScriptedPromptAnswerer({"Ok", "Ok", "Ok"}));
        Prompt::setAnswerer(m_answerer.get());
        NetworkLimits::Values limits;
        limits.transferTimeoutMs = timeout;
        NetworkLimits::set(limits);
        Outcome waiting;
        // Starts as true so that the test fails if the timer step below does not run at all,
        // instead of passing by accident.
        bool updateEnabled = true;
        // Queued before the check starts, the step runs as soon as the dialog's loop turns, while
        // the server is still holding back its answer. It therefore sees the waiting state and not
        // a result.
        QTimer::singleShot(0, &dialog, [&]() {
            auto text = [&dialog](const char* name) {
                return dialog.findChild<QLabel*>(QLatin1String(name))->text();
            };
            waiting.visible = dialog.isVisible();
            waiting.page = dialog.findChild<QStackedLayout*>()->currentIndex();
            waiting.heading = text("newVersionLabel");
            waiting.currentVersion = text("currentVersionField");
            waiting.newVersion = text("newVersionField");
            waiting.date = text("dateField");
            waiting.notes = dialog.findChild<QTextBrowser*>(QStringLiteral("releaseNotesTextBrowser"))->toPlainText();
            auto* update = dialog.findChild<QPushButton*>(QStringLiteral("updateButton"));
            // The state is read before the click. A disabled button ignores click(), so the
            // request list at the end can show that no download was begun.
            updateEnabled = update->isEnabled();
            update->click();
        });
        const Outcome outcome = check(dialog, true, m_server->url(DescriptionPath));

        QVERIFY(!outcome.processed);
        QVERIFY(waiting.visible);
        // Waiting uses the same page as a newer version, which is why the fields of that page have
        // to be emptied and its Update button disabled.
        QCOMPARE(waiting.page, 0);
        QCOMPARE(waiting.heading, QStringLiteral("Checking for updates..."));
        QCOMPARE(waiting.currentVersion, QStringLiteral("1.7  3814"));
        QCOMPARE(waiting.newVersion, QString());
        QCOMPARE(waiting.date, QString());
        QCOMPARE(waiting.notes, QString());
        QVERIFY(!updateEnabled);
        QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Ombrel Manager") + CouldNotRetrieve});
        if (!m_server->requests().isEmpty())
            break;
    }
    QStringList paths = m_server->requestedPaths();
    paths.removeDuplicates();
    // A repeated description request is allowed, but neither notes nor payload may appear,
    // whatever the earlier check had found.
    QCOMPARE(paths, QStringList{DescriptionPath});
}

void tst_SoftwareUpdateDialog::payloadNamesPerType()
{
    const QString folder = SoftwareUpdateDialog::updateFolder();
    QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    struct stat info {};
    // init() has removed the folder, so the call above must have created it again for stat() to
    // succeed.
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // Owner only: other users of the machine can neither list the folder nor place files in it.
    // The mask leaves just the nine permission bits.
    QCOMPARE(int(info.st_mode & 0777), 0700);

    // This answer names no version and makes every check below fail. The names are compared all
    // the same, as they are set when the check starts and do not depend on its answer.
    m_server->setDocument(DescriptionPath, "<Update/>");
    SoftwareUpdateDialog dialog;
    // The second round asks for the same names again with the same dialog, which would show a path
    // that is appended to instead of set anew.
    for (int round = 0; round < 2; ++round) {
        dialog.CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("Ombrel Manager"), Version,
                              Build, QUrl(m_server->url(DescriptionPath)), false, true);
        QCOMPARE(dialog.installPath(), folder + QStringLiteral("/Ombrel Manager.deb"));
        // The folder inside the archive is written without the space, whereas the file in it keeps
        // the space. The test archives have to follow both spellings.
        QCOMPARE(dialog.volumePath(), QStringLiteral("OmbrelManager/"));
        QCOMPARE(dialog.volumePayloadPath(), QStringLiteral("Ombrel Manager.deb"));
        QCOMPARE(dialog.updateType(), SoftwareUpdateDialog::E_SOFTWARE_UPDATE);
    }
    // Set before the next check and still expected after it, so starting a check must not reset
    // the switches.
    dialog.setSwitches(QStringLiteral("auto"));
    dialog.CheckForUpdate(SoftwareUpdateDialog::E_FIRMWARE_UPDATE, QStringLiteral("Firmware"), QStringLiteral("4.2"),
                          QStringLiteral("7105"), QUrl(m_server->url(DescriptionPath)), false, false);
    // The firmware names are fixed and do not come from the title given to the check, which only
    // appears in the window title.
    QCOMPARE(dialog.installPath(), folder + QStringLiteral("/Trovamatic"));
    QCOMPARE(dialog.volumePath(), QStringLiteral("Trovamatic/"));
    QCOMPARE(dialog.volumePayloadPath(), QStringLiteral("Trovamatic"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Firmware"));
    QCOMPARE(dialog.switches(), QStringLiteral("auto"));
    // Follows the last argument, which is false in this call and true in the two rounds before it.
    QVERIFY(!dialog.askBeforeInstall());
    // One request for each of the three checks. The calls return before their requests are sent,
    // so the count is retried until it is right or the time runs out.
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
    // The reading is again put off to the running dialog. The reject at its end lets
    // GetLatestFirmwareVersion() return, as the call lasts as long as the dialog is open.
    connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog, [&]() {
        QTimer::singleShot(0, &dialog, [&]() {
            page = dialog.findChild<QStackedLayout*>()->currentIndex();
            visible = dialog.isVisible();
            dialog.reject();
        });
    });
    dialog.GetLatestFirmwareVersion(QStringLiteral("4.2"), QStringLiteral("7105"), QUrl(m_server->url(path)), true,
                                    true);
    // The reflash has a page of its own and the same small height as the page without an update.
    QCOMPARE(page, 2);
    QVERIFY(visible);
    QCOMPARE(dialog.height(), 150);
    // A reflash is not offered as something that can be put off, in contrast to an ordinary
    // update.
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
    // The target holds a valid description, so an empty result below can only mean that the
    // redirect was not followed.
    m_server->setDocument(QStringLiteral("/elsewhere.xml"), FakeUpdateServer::description(description));
    // A second dialog is needed because the first still holds the payload address from its
    // successful check.
    SoftwareUpdateDialog redirected;
    redirected.GetLatestFirmwareVersion(QStringLiteral("4.2"), QStringLiteral("7105"), QUrl(m_server->url(path)), true,
                                        true);
    QCOMPARE(m_server->requestedPaths(), QStringList{path});
    QVERIFY(redirected.filesNeeded().isEmpty());
    // No title was passed in, so the warning carries the dialog's default one. The failed check
    // also closes the dialog by itself, as nothing here does it.
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Software Update") + CouldNotRetrieve});
}

void tst_SoftwareUpdateDialog::releaseNotesLoadNothingThemselves()
{
    QTemporaryDir folder;
    // The file really exists and can be read. An invalid result therefore means that the browser
    // declined to load it and not that there was nothing to load.
    QFile local(folder.filePath(QStringLiteral("secret.png")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write("not an image");
    local.close();

    ReleaseNotesBrowser browser;
    QVERIFY(!browser.openLinks());
    QVERIFY(!browser.openExternalLinks());
    QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(local.fileName())).isValid());
    // A relative name is tried too, in case one were to be looked up against some folder.
    QVERIFY(!browser.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("secret.png"))).isValid());
    // Setting the text directly must leave the source empty, even though it contains a link and an
    // image with local addresses.
    browser.setHtml(QStringLiteral("<a href=\"file:///etc\">link</a><img src=\"%1\">")
                        .arg(QUrl::fromLocalFile(local.fileName()).toString()));
    QCOMPARE(browser.source(), QUrl());

    // Notes larger than the cap are not shown.
    FakeUpdateServer::Description description = newerVersion();
    serve(description);
    // Two MiB lie above the limit for notes. The request itself is still made, and only the
    // display is left out.
    m_server->setDocument(QStringLiteral("/notes/en.txt"), QByteArray(2 * 1024 * 1024, 'x'), "text/plain");
    SoftwareUpdateDialog dialog;
    connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog, [&]() {
        QTimer::singleShot(0, &dialog, [&]() {
            // Waits up to 10 seconds for the second request, the one for the notes. The 50 ms
            // after it give the dialog time to deal with the reply before it is closed.
            for (int i = 0; i < 1000 && m_server->requests().size() < 2; ++i)
                QTest::qWait(10);
            QTest::qWait(50);
            dialog.accept();
        });
    });
    dialog.CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("Ombrel Manager"), Version, Build,
                          QUrl(m_server->url(DescriptionPath)), true, true);
    QCOMPARE(m_server->requests().size(), 2);
    // Not even the Release Notes heading may be there, which the dialog puts in front of notes
    // that it accepts.
    QVERIFY(dialog.findChild<QTextBrowser*>(QStringLiteral("releaseNotesTextBrowser"))->toPlainText().isEmpty());
}

void tst_SoftwareUpdateDialog::languageChangeResetsTexts()
{
    serve(newerVersion());
    SoftwareUpdateDialog dialog;
    // A full check comes first so that title, heading, fields and notes hold text which the
    // language change has to replace.
    const Outcome outcome = check(dialog, true, m_server->url(DescriptionPath), true);
    QCOMPARE(outcome.page, 0);
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the new texts can be compared in the next statement without
    // running an event loop.
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Software Update"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("newVersionLabel"))->text(),
             QStringLiteral("New version available !"));
    // The heading gets its neutral text back, while labels with values from the last check become
    // empty.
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
    // The temporary settings object writes its file when it is destroyed at the end of the
    // statement, so the file is complete before the variable below points to it.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Update/Server"),
                                                  QStringLiteral("https://downloads.example/"));
    qputenv("OMBREL_DEPLOYMENT_FILE", ini.toLocal8Bit());
    // Taken before the firmware setting is written. The two results differ in that setting alone
    // and show what it overrides.
    const UpdateAddresses defaults = UpdateAddresses::current();
    QSettings().setValue(QStringLiteral("FW Update"), QStringLiteral("https://other.example/fw.xml"));
    const UpdateAddresses configured = UpdateAddresses::current();
    // Removed before the comparisons: a failing one leaves the function at once, and the variable
    // would then still be set for all later tests.
    qunsetenv("OMBREL_DEPLOYMENT_FILE");

    // The configured server ends in a slash and the path begins with one, yet only one may stand
    // between them.
    QCOMPARE(defaults.software,
             QStringLiteral("https://downloads.example/downloads/autoupdate/ombrel/ombrelM_update_linux_info.xml"));
    QCOMPARE(defaults.firmware,
             QStringLiteral("https://downloads.example/downloads/autoupdate/ombrel/FW_update_linux_info.xml"));
    // The setting replaces the firmware address only; the one for the application still comes from
    // the server name.
    QCOMPARE(configured.software, defaults.software);
    QCOMPARE(configured.firmware, QStringLiteral("https://other.example/fw.xml"));
}

void tst_SoftwareUpdateDialog::firmwareVersionRecorded()
{
    // Puts the simulated instrument back to its initial state before connecting, so replies set by
    // another test do not count here.
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    SoftwareUpdateDialog::SetFirmwareVersionInSettings();
    // The recorded text joins version 4.2 and build 7105 with a dot, behind the name of the
    // instrument.
    QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(),
             QStringLiteral("Ombrel Ravin Firmware 4.2.7105"));
    QVERIFY(SimulatedInstrument::commands(m_sim).contains(QStringLiteral("Version Get")));

    // A reply that is no version, or none at all, leaves the version recorded before.
    for (const char* reply : {"X1 what 42", "\x7f#?"}) {
        // The first argument is a pattern, tied at both ends so that it changes the reply to this
        // one command and leaves others alone.
        m_sim.AnswerCommands("^Version Get$", reply);
        SoftwareUpdateDialog::SetFirmwareVersionInSettings();
        QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(),
                 QStringLiteral("Ombrel Ravin Firmware 4.2.7105"));
    }
    m_sim.AnswerCommands(nullptr, nullptr);
    // The last case has no connection at all. The version from the first call must again remain as
    // it was.
    CommandChannel::disconnect();
    SoftwareUpdateDialog::SetFirmwareVersionInSettings();
    QCOMPARE(QSettings().value(QStringLiteral("FirmwareVersion")).toString(),
             QStringLiteral("Ombrel Ravin Firmware 4.2.7105"));
}

// --- the payload ------------------------------------------------------------

namespace {

const QString FirmwarePath = QStringLiteral("/downloads/autoupdate/ombrel/FW_update_linux_info.xml");

// Keeps only the part before the separator, so two prompts become, for example, Download
// Complete,Installation Error. Tests can then compare the order of prompts without repeating their
// texts.
QString titles(const QStringList& prompts)
{
    QStringList result;
    for (const QString& prompt : prompts)
        result << prompt.section(QStringLiteral(" | "), 0, 0);
    return result.join(QLatin1Char(','));
}

// Uses lstat(), so a link is judged by its own mode and not by that of its target. A missing file
// gives -1, which equals no real mode.
int fileMode(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A payload archive holding `payload` at `name`, plus `extra` entries.
QByteArray payloadArchive(const QString& name, const QByteArray& payload,
                          const QList<FakeUpdateServer::Entry>& extra = {})
{
    // The third value marks a link, whose content is then the path it leads to. The real payload
    // comes first and the extra entries follow it.
    return FakeUpdateServer::zip(QList<FakeUpdateServer::Entry>{{name, payload, false}} + extra);
}

// Lists files and hidden entries as well as folders, so nothing left behind by the unpacking is
// overlooked. Callers expect an empty list.
QStringList stagingFolders()
{
    return QDir(SoftwareUpdateDialog::updateFolder()).entryList({QStringLiteral("staging-*")},
                                                                 QDir::AllEntries | QDir::Hidden);
}

} // namespace

// The type decides at which of the two addresses the description is served, and runInstall()
// chooses by the same rule; the two must be called with the same type. The digest is passed on as
// given, even when it is wrong or empty.
void tst_SoftwareUpdateDialog::servePayload(SoftwareUpdateDialog::EUpdateType type, const QString& path,
                                            const QByteArray& body, const QString& digest)
{
    FakeUpdateServer::Description description = newerVersion();
    description.files = {{QStringLiteral("Default"), QStringLiteral("%BASE%") + path, digest}};
    m_server->setDocument(type == SoftwareUpdateDialog::E_FIRMWARE_UPDATE ? FirmwarePath : DescriptionPath,
                          FakeUpdateServer::description(description));
    serveNotes();
    m_server->setDocument(path, body, "application/octet-stream");
}

void tst_SoftwareUpdateDialog::runInstall(SoftwareUpdateDialog& dialog, SoftwareUpdateDialog::EUpdateType type,
                                          bool reflash, const std::function<void(SoftwareUpdateDialog&)>& action)
{
    const auto connection = connect(&dialog, &SoftwareUpdateDialog::descriptionProcessed, &dialog, [&]() {
        // The step runs while the dialog's modal loop is active, and so does the download started
        // by the click. The call below therefore returns only after the installation or its
        // failure has closed the dialog.
        QTimer::singleShot(0, &dialog, [&]() {
            if (action)
                action(dialog);
            else
                dialog.findChild<QPushButton*>(QLatin1String(reflash ? "reflashOkButton" : "updateButton"))->click();
        });
    });
    // Only a guard against a dialog that never closes.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &dialog, &QDialog::reject);
    guard.start(60000);
    // A reflash is always run with the firmware type, so that this address is the one where
    // servePayload() has put the description.
    const QUrl address(m_server->url(type == SoftwareUpdateDialog::E_FIRMWARE_UPDATE ? FirmwarePath : DescriptionPath));
    if (reflash)
        dialog.GetLatestFirmwareVersion(QStringLiteral("4.2"), QStringLiteral("7105"), address, true, true);
    else
        dialog.CheckForUpdate(type, QStringLiteral("Ombrel Manager"), Version, Build, address, true, true);
    // Tests may run the same dialog twice. Without this, the second run would also carry out the
    // action of the first, through references to locals that are gone.
    disconnect(connection);
}

void tst_SoftwareUpdateDialog::payloadIsCheckedAndInstalled_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");        // payload address
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("digest");      // "right": the body's
    QTest::addColumn<bool>("redirect");
    QTest::addColumn<bool>("launcherWorks");
    QTest::addColumn<QString>("prompts");     // titles, in order
    QTest::addColumn<QString>("launched");    // "open" / "start" of the target, or empty
    QTest::addColumn<QString>("target");      // "install" or "stored"
    QTest::addColumn<int>("mode");            // of the target, when installed

    const int app = SoftwareUpdateDialog::E_SOFTWARE_UPDATE;
    const int fw = SoftwareUpdateDialog::E_FIRMWARE_UPDATE;
    const QString zipPath = QStringLiteral("/payload/ombrel.zip");
    const QByteArray deb = "!<arch>\ndebian-binary";
    // Folder and file name inside the archive must equal volumePath() and volumePayloadPath() of
    // the dialog, since that is where the payload is looked for.
    const QByteArray appZip = payloadArchive(QStringLiteral("OmbrelManager/Ombrel Manager.deb"), deb);
    const QByteArray fwZip = payloadArchive(QStringLiteral("Trovamatic/Trovamatic"), "#!/bin/sh\n");
    const QString ok = QStringLiteral("Download Complete");
    const QString downloadError = QStringLiteral("Download Error");
    // The first prompt reports the transfer and comes before the unpacking, so an installation
    // that fails always shows two prompts.
    const QString installError = QStringLiteral("Download Complete,Installation Error");

    QTest::newRow("application zip") << app << zipPath << appZip << "right" << false << true << ok << "open"
                                     << "install" << 0600;
    // The firmware loader is started as a program and needs the execute bit, hence 0700. A package
    // is only opened by another program and gets 0600.
    QTest::newRow("firmware zip") << fw << QStringLiteral("/payload/fw.zip") << fwZip << "right" << false << true
                                  << ok << "start" << "install" << 0700;
    // A package that is not in an archive needs no unpacking, so it is opened from the place where
    // the download was stored.
    QTest::newRow("bare .deb") << app << QStringLiteral("/payload/ombrel.deb") << deb << "right" << false << true
                               << ok << "open" << "stored" << 0600;
    QTest::newRow("wrong digest") << app << zipPath << appZip << QString(Digest) << false << true << downloadError
                                  << "" << "" << 0;
    // Leaving the digest out must not switch the comparison off: the download is refused just like
    // one with a wrong digest.
    QTest::newRow("no digest") << app << zipPath << appZip << "" << false << true << downloadError << "" << "" << 0;
    QTest::newRow("malformed digest") << app << zipPath << appZip << "abc" << false << true << downloadError << ""
                                      << "" << 0;
    QTest::newRow("redirect answer") << app << zipPath << appZip << "right" << true << true << downloadError << ""
                                     << "" << 0;
    // The archive also holds the right payload, yet one entry that points outside its folder must
    // make the whole installation fail.
    QTest::newRow("entry leaving its folder")
        << app << zipPath
        << payloadArchive(QStringLiteral("OmbrelManager/Ombrel Manager.deb"), deb, {{QStringLiteral("../x"), "x", false}})
        << "right" << false << true << installError << "" << "" << 0;
    // Again the payload itself is in order, and the link next to it is reason enough to refuse the
    // archive.
    QTest::newRow("link entry")
        << app << zipPath
        << payloadArchive(QStringLiteral("OmbrelManager/Ombrel Manager.deb"), deb,
                          {{QStringLiteral("OmbrelManager/link"), "/etc/passwd", true}})
        << "right" << false << true << installError << "" << "" << 0;
    QTest::newRow("payload missing") << app << zipPath << payloadArchive(QStringLiteral("Other/file"), deb) << "right"
                                     << false << true << installError << "" << "" << 0;
    QTest::newRow("unreadable archive") << app << zipPath << QByteArray("no zip at all") << "right" << false << true
                                        << installError << "" << "" << 0;
    // The file has been unpacked by the time the launcher refuses, so it stays with its mode. Quit
    // is not called, because nothing was started.
    QTest::newRow("launcher refuses") << app << zipPath << appZip << "right" << false << false << installError
                                      << "open" << "install" << 0600;
}

void tst_SoftwareUpdateDialog::payloadIsCheckedAndInstalled()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, digest);
    QFETCH(bool, redirect);
    QFETCH(bool, launcherWorks);
    QFETCH(QString, prompts);
    QFETCH(QString, launched);
    QFETCH(QString, target);
    QFETCH(int, mode);
    const auto updateType = SoftwareUpdateDialog::EUpdateType(type);
    // The word right stands for the digest of the body itself, worked out here. Every other value,
    // including an empty one, goes into the description as it is.
    servePayload(updateType, path, body, digest == QLatin1String("right") ? FakeUpdateServer::sha256(body) : digest);
    if (redirect) {
        // The redirect leads to the same body, whose digest would match. The row can therefore
        // only end in an error if the redirect is not followed.
        m_server->setDocument(QStringLiteral("/elsewhere.zip"), body);
        FakeUpdateServer::Knob knob;
        knob.redirect = "%BASE%/elsewhere.zip";
        m_server->setKnob(path, knob);
    }
    m_launcher.succeed = launcherWorks;
    const QString folder = SoftwareUpdateDialog::updateFolder();
    // The name comes from version and build with the dot and the space turned into underscores, so
    // 1.8 3900 becomes 1_8_3900. The extension is whatever follows the last dot of the address.
    const QString stored = folder + QStringLiteral("/KSVTrovamatic_r1_8_3900.") + path.section(QLatin1Char('.'), -1);
    // An earlier file of the same name is no excuse for a bad download.
    QFile earlier(stored);
    // This works without making the folder first, as updateFolder() has already created it.
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    // The instrument whose version an installation records.
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    SoftwareUpdateDialog dialog;
    runInstall(dialog, updateType, false);

    QCOMPARE(titles(m_answerer->prompts()), prompts);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!m_server->requestedPaths().contains(QStringLiteral("/elsewhere.zip")));
    // For rows that launch nothing this path is not looked at; the branches below then check that
    // the installed file is absent.
    const QString installed = target == QLatin1String("stored") ? stored : dialog.installPath();
    const bool succeeded = prompts == QLatin1String("Download Complete");
    // A row that launches expects the call with the full path, and only a successful one expects
    // quit after it. The order in the list is the order of the calls.
    QStringList calls;
    if (!launched.isEmpty())
        calls << launched + QLatin1Char(' ') + installed;
    if (succeeded)
        calls << QStringLiteral("quit");
    QCOMPARE(m_launcher.calls, calls);
    // The firmware version is recorded only for an installation that started.
    QCOMPARE(QSettings().contains(QStringLiteral("FirmwareVersion")), succeeded);
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
    QVERIFY(stagingFolders().isEmpty());
    // After a failed download neither file may remain, not even the earlier copy, since a later
    // step could take it for the new download.
    if (prompts == QLatin1String("Download Error")) {
        QVERIFY(!QFile::exists(stored));
        QVERIFY(!QFile::exists(dialog.installPath()));
        return;
    }
    QFile storedFile(stored);
    // Once the digest has matched, the download stays in place with its full content, even if the
    // installation after it fails.
    QVERIFY(storedFile.open(QIODevice::ReadOnly));
    QCOMPARE(storedFile.readAll(), body);
    if (!target.isEmpty()) {
        QCOMPARE(fileMode(installed), mode);
        if (target == QLatin1String("install"))
            QVERIFY(QFile::exists(dialog.installPath()));
    } else {
        QVERIFY(!QFile::exists(dialog.installPath()));
    }
}

void tst_SoftwareUpdateDialog::sameVersionTwiceReplacesEarlierCopy()
{
    const QString path = QStringLiteral("/payload/ombrel.zip");
    const QString folder = SoftwareUpdateDialog::updateFolder();
    const QString stored = folder + QStringLiteral("/KSVTrovamatic_r1_8_3900.zip");
    // Two different contents under one version lead to the same file names. The comparison in the
    // second round would reveal a file left over from the first.
    for (const QByteArray& content : {QByteArray("first"), QByteArray("second")}) {
        const QByteArray archive = payloadArchive(QStringLiteral("OmbrelManager/Ombrel Manager.deb"), content);
        servePayload(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, path, archive, FakeUpdateServer::sha256(archive));
        // A read-only copy from before stands in the way of neither file.
        for (const QString& file : {stored, folder + QStringLiteral("/Ombrel Manager.deb")}) {
            // In the first round neither file exists and nothing is done. In the second both are
            // read-only, so they have to be replaced and cannot simply be written over.
            if (QFile::exists(file))
                QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        }
        // Calls pile up in the launcher, which init() clears just once for this test, so each
        // round has to start with an empty list.
        m_launcher.calls.clear();
        m_answerer.reset(new ScriptedPromptAnswerer({"Ok"}));
        Prompt::setAnswerer(m_answerer.get());
        SoftwareUpdateDialog dialog;
        runInstall(dialog, SoftwareUpdateDialog::E_SOFTWARE_UPDATE, false);
        QCOMPARE(m_launcher.calls, (QStringList{QStringLiteral("open ") + dialog.installPath(), QStringLiteral("quit")}));
        QFile installed(dialog.installPath());
        QVERIFY(installed.open(QIODevice::ReadOnly));
        // The installed file holds the unpacked content and the stored one the archive. Both are
        // compared because each is replaced by a step of its own.
        QCOMPARE(installed.readAll(), content);
        QFile storedFile(stored);
        QVERIFY(storedFile.open(QIODevice::ReadOnly));
        QCOMPARE(storedFile.readAll(), archive);
    }
}

void tst_SoftwareUpdateDialog::downloadCompleteCancel_data()
{
    QTest::addColumn<bool>("reflash");
    QTest::addColumn<QStringList>("calls");
    // After a cancelled application update the program simply carries on, so no launcher call is
    // expected. A cancelled reflash ends the program.
    QTest::newRow("application update goes on") << false << QStringList();
    QTest::newRow("reflash quits") << true << QStringList{QStringLiteral("quit")};
}

void tst_SoftwareUpdateDialog::downloadCompleteCancel()
{
    QFETCH(bool, reflash);
    QFETCH(QStringList, calls);
    const auto type = reflash ? SoftwareUpdateDialog::E_FIRMWARE_UPDATE : SoftwareUpdateDialog::E_SOFTWARE_UPDATE;
    const QByteArray archive = reflash ? payloadArchive(QStringLiteral("Trovamatic/Trovamatic"), "loader")
                                       : payloadArchive(QStringLiteral("OmbrelManager/Ombrel Manager.deb"), "deb");
    servePayload(type, QStringLiteral("/payload/update.zip"), archive, FakeUpdateServer::sha256(archive));
    // Answers the Download Complete prompt, which comes after the transfer; the download itself is
    // not interrupted here.
    m_answerer.reset(new ScriptedPromptAnswerer({"Cancel"}));
    Prompt::setAnswerer(m_answerer.get());

    SoftwareUpdateDialog dialog;
    runInstall(dialog, type, reflash);

    QCOMPARE(titles(m_answerer->prompts()), QStringLiteral("Download Complete"));
    QCOMPARE(m_launcher.calls, calls);
    // Cancelling means that no installation was started, so no firmware version may be recorded,
    // even though the download was complete.
    QVERIFY(!QSettings().contains(QStringLiteral("FirmwareVersion")));
    // The unpacking ends in the background all the same. It may not have made its staging folder yet, so
    // wait for the task itself rather than for the folder to be absent.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QVERIFY(stagingFolders().isEmpty());
}

void tst_SoftwareUpdateDialog::cancelDuringStalledTransfer()
{
    // The body is never delivered, so its content plays no part. The digest only has to be well
    // formed for the transfer to begin.
    servePayload(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("/payload/ombrel.zip"), "x",
                 FakeUpdateServer::sha256("x"));
    FakeUpdateServer::Knob knob;
    knob.stall = true;
    m_server->setKnob(QStringLiteral("/payload/ombrel.zip"), knob);

    SoftwareUpdateDialog dialog;
    // A failing check inside the action leaves only the action and not this test. The flag shows
    // that the action got as far as its last line.
    bool cancelled = false;
    runInstall(dialog, SoftwareUpdateDialog::E_SOFTWARE_UPDATE, false, [&](SoftwareUpdateDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("updateButton"))->click();
        // Runs the event loop until the server has the request, so that Cancel meets a transfer
        // that is really under way.
        QTRY_VERIFY(m_server->requestedPaths().contains(QStringLiteral("/payload/ombrel.zip")));
        QVERIFY(d.findChild<QPushButton*>(QStringLiteral("updateButton"))->isHidden());
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("cancelButton"))->isHidden());
        d.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        cancelled = true;
    });
    QVERIFY(cancelled);
    // The user's own cancelling is reported in the same way as a failed download, with exactly one
    // prompt.
    QCOMPARE(titles(m_answerer->prompts()), QStringLiteral("Download Error"));
    QVERIFY(!dialog.isVisible());
    // isHidden() is used because the dialog is closed by now: isVisible() would be false for all
    // its children, whatever state each button was left in.
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->isHidden());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("notNowButton"))->isHidden());
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->isHidden());
    QVERIFY(dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"))->isHidden());
    QVERIFY(m_launcher.calls.isEmpty());
}

void tst_SoftwareUpdateDialog::cancelAfterTransferEndedAbortsNothing()
{
    const QByteArray archive = payloadArchive(QStringLiteral("OmbrelManager/Ombrel Manager.deb"), "deb");
    servePayload(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("/payload/ombrel.zip"), archive,
                 FakeUpdateServer::sha256(archive));
    // Declining the installation ends the dialog after a complete transfer, which is the state
    // this test needs.
    m_answerer.reset(new ScriptedPromptAnswerer({"Cancel"}));
    Prompt::setAnswerer(m_answerer.get());
    SoftwareUpdateDialog dialog;
    runInstall(dialog, SoftwareUpdateDialog::E_SOFTWARE_UPDATE, false);
    QCOMPARE(titles(m_answerer->prompts()), QStringLiteral("Download Complete"));

    // click() also works on a hidden button, so the slot does run. With no transfer left it has
    // nothing to abort and must not change the buttons.
    dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    // Lets the event loop run for a moment, so that a prompt queued by the click would be recorded
    // before the next comparison.
    QTest::qWait(20);
    QCOMPARE(titles(m_answerer->prompts()), QStringLiteral("Download Complete"));
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->isHidden());
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->isHidden());
    QVERIFY(m_launcher.calls.isEmpty());
}

void tst_SoftwareUpdateDialog::reflashAbortQuitsWithoutDownload()
{
    servePayload(SoftwareUpdateDialog::E_FIRMWARE_UPDATE, QStringLiteral("/payload/fw.zip"), "x",
                 FakeUpdateServer::sha256("x"));
    SoftwareUpdateDialog dialog;
    runInstall(dialog, SoftwareUpdateDialog::E_FIRMWARE_UPDATE, true, [&](SoftwareUpdateDialog& d) {
        // Abort is pressed instead of OK, so the payload named in the description must not be
        // requested. The request list below holds the description only.
        d.findChild<QPushButton*>(QStringLiteral("reflashAbortButton"))->click();
        // The recording launcher quits nothing: close the dialog as the end of the program would.
        d.reject();
    });
    QCOMPARE(m_launcher.calls, QStringList{QStringLiteral("quit")});
    QCOMPARE(m_server->requestedPaths(), QStringList{FirmwarePath});
}

void tst_SoftwareUpdateDialog::nextCheckResetsButtonsAfterFailedTransfer()
{
    servePayload(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QStringLiteral("/payload/missing.zip"), "x",
                 FakeUpdateServer::sha256("x"));
    FakeUpdateServer::Knob knob;
    // Only the payload fails; the description is served as usual, so the dialog gets as far as the
    // download.
    knob.status = 404;
    m_server->setKnob(QStringLiteral("/payload/missing.zip"), knob);
    SoftwareUpdateDialog dialog;
    runInstall(dialog, SoftwareUpdateDialog::E_SOFTWARE_UPDATE, false);
    QCOMPARE(titles(m_answerer->prompts()), QStringLiteral("Download Error"));
    auto* update = dialog.findChild<QPushButton*>(QStringLiteral("updateButton"));
    // After a failed transfer the button is still hidden, unlike after a cancelled one. The next
    // check therefore has to bring it back.
    QVERIFY(update->isHidden());

    bool shown = false;
    runInstall(dialog, SoftwareUpdateDialog::E_SOFTWARE_UPDATE, false, [&](SoftwareUpdateDialog& d) {
        // isVisible() is right here, as the action runs while the dialog is open. Neither button
        // is pressed; the dialog is only closed again.
        shown = update->isVisible() && d.findChild<QPushButton*>(QStringLiteral("notNowButton"))->isVisible();
        d.reject();
    });
    QVERIFY(shown);
}

void tst_SoftwareUpdateDialog::progressBarFollowsKnownTotalOnly()
{
    SoftwareUpdateDialog dialog;
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    auto* reflashBar = dialog.findChild<QProgressBar*>(QStringLiteral("reflashProgressBar"));
    // A total of -1 means that the size is unknown, so no share can be worked out and the bar
    // stays at 0.
    dialog.downloadProgress(50, -1);
    QCOMPARE(bar->value(), 0);
    // One of three gives 33.3 percent, shown as 33.
    dialog.downloadProgress(1, 3);
    QCOMPARE(bar->value(), 33);
    // A report of 0 out of 3 bytes must not throw the bar back; it keeps its 33.
    dialog.downloadProgress(0, 3);
    QCOMPARE(bar->value(), 33);
    // Three of four gives 75 on the reflash bar. The other bar keeps its value, so each slot moves
    // only its own.
    dialog.reflashDownloadProgress(3, 4);
    QCOMPARE(reflashBar->value(), 75);
    QCOMPARE(bar->value(), 33);
}

void tst_SoftwareUpdateDialog::storedFileNameStaysInUpdateFolder_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::newRow("version and build") << "1.8 3900" << "https://h/p/ombrel.zip" << "KSVTrovamatic_r1_8_3900.zip";
    // Without a version nothing follows the r. The extension keeps its capitals, just as the
    // address has them.
    QTest::newRow("reflash, no version") << "" << "https://h/p/fw.ZIP" << "KSVTrovamatic_r.ZIP";
    QTest::newRow("no extension") << "1.8 3900" << "https://h/p/ombrel" << "KSVTrovamatic_r1_8_3900";
    // Slashes and dots from the version text become underscores one for one: the seven characters
    // between 8 and x give seven underscores. No part of the text can then lead out of the folder.
    QTest::newRow("slashes from the server") << "1.8/../../x 1" << "https://h/p/a.zip" << "KSVTrovamatic_r1_8_______x_1.zip";
}

void tst_SoftwareUpdateDialog::storedFileNameStaysInUpdateFolder()
{
    QFETCH(QString, field);
    QFETCH(QString, address);
    QFETCH(QString, name);
    SoftwareUpdateDialog dialog;
    // The name is built from what this label shows, so setting its text is enough and no check has
    // to be run first.
    dialog.findChild<QLabel*>(QStringLiteral("newVersionField"))->setText(field);
    QCOMPARE(dialog.storedFileName(QUrl(address)), SoftwareUpdateDialog::updateFolder() + QLatin1Char('/') + name);
}

// Creates a full application with widget support, which the dialog needs. The moc output is
// included below because the test class is defined in this source file.
QTEST_MAIN(tst_SoftwareUpdateDialog)
#include "tst_SoftwareUpdateDialog.moc"
