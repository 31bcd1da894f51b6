/*
 * Runs the job-template download dialog against a local HTTPS-style test server and inspects what
 * ends up on disk. The server delivers an archive or a failure, the dialog unpacks into the
 * JobTemplates folder under Documents, and scripted answers and a recording launcher capture the
 * prompts and the folder that would be opened. Home folder, settings and deployment file are
 * redirected once to a temporary home, before any dialog exists. Server content, limits, settings
 * and recorded calls are reset before each test, so every data row starts without a Documents
 * folder.
 */
#include "FakeUpdateServer.h"
#include "JobTemplatesUpdateDialog.h"
#include "NetworkLimits.h"
#include "Prompt.h"
#include "RecordingLauncher.h"
#include "ScriptedPromptAnswerer.h"
#include "TestCertificates.h"

#include <QDirIterator>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

const QString ArchivePath = QStringLiteral("/downloads/Software/KSVMV/JobTemplateUpdates.zip");
const QString DownloadError = QStringLiteral("Download Error | A Job Template Update File was not found at the "
                                             "specified location. Contact Morvex Customer Support");
const QString NoServer = QStringLiteral("Download Error | No job-template server is configured.");

using Entries = QList<FakeUpdateServer::Entry>;

// The last field marks an ordinary entry. For a link it is true and the content holds the link's
// destination, as in the row with "Templates/link".
FakeUpdateServer::Entry file(const QString& name, const QByteArray& content = "<cc:CxF/>")
{
    return {name, content, false};
}

// Every file and folder below `root`, relative, sorted; folders end in "/".
QStringList tree(const QString& root)
{
    QStringList paths;
    // Hidden and System make stray dot files and broken links show up too, so an unexpected
    // leftover cannot escape the comparison. Linked folders are listed but not entered, as
    // FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        paths << QDir(root).relativeFilePath(path) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    paths.sort();
    return paths;
}

// Permission bits of the path itself: lstat() does not follow a link, and the mask drops the file
// type. A missing path gives -1, which matches no expected mode.
int mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class tst_JobTemplatesUpdateDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void archiveUnpacksInsideTarget_data();
    void archiveUnpacksInsideTarget();
    void updateOverEarlierKeepsOtherFiles();
    void linkInTargetIsNotFollowed();
    void failedDownloadOpensNothing_data();
    void failedDownloadOpensNothing();
    void abortEndsTransferQuietly();
    void constructionPointsImportAtTarget();

private:
    // Runs the download as the list page does; returns the target folder.
    QString run();

    // Declared ahead of m_server, which is constructed from it, so it is destroyed after the
    // server.
    TestCertificates m_certificates;
    std::unique_ptr<FakeUpdateServer> m_server;
    // Prompt is handed the bare pointer while ownership stays here, so it has to be unset before
    // the object is replaced.
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    RecordingLauncher m_launcher;
    QTemporaryDir m_home;
    QString m_documents;
};

void tst_JobTemplatesUpdateDialog::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The environment is changed before any settings or standard path is looked up, so that both
    // resolve inside the temporary home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    m_documents = m_home.filePath(QStringLiteral("Documents"));
    // Confirms that the dialog's Documents folder is the one the tests inspect and that init()
    // deletes; a failure here skips all tests.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), m_documents);

    QString error;
    QVERIFY2(m_certificates.create(&error), qPrintable(error));
    TestCertificates::trustOnly({m_certificates.authority()});
    m_server.reset(new FakeUpdateServer(m_certificates));
    QVERIFY(m_server->start());
    const QString ini = m_home.filePath(QStringLiteral("deployment.ini"));
    // The temporary QSettings writes its file when it is destroyed at the end of the statement, so
    // the ini is complete before the environment variable names it.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Update/Server"), m_server->address());
    qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(ini));
    Launcher::set(&m_launcher);
}

void tst_JobTemplatesUpdateDialog::init()
{
    // No Documents folder yet: the download makes it.
    QDir(m_documents).removeRecursively();
    m_server->clear();
    m_server->clearRequests();
    // The row with an archive over its cap lowers a limit for the whole process; it must not reach
    // the next test.
    NetworkLimits::reset();
    QSettings().clear();
    m_launcher.calls.clear();
    // No test expects more than one prompt. The second answer leaves room for an unexpected one,
    // which the checks on prompts() then reveal.
    m_answerer.reset(new ScriptedPromptAnswerer({"Ok", "Ok"}));
    Prompt::setAnswerer(m_answerer.get());
}

void tst_JobTemplatesUpdateDialog::cleanup()
{
    // Runs after a failed test as well, so Prompt no longer points at the old answerer when init()
    // destroys it.
    Prompt::setAnswerer(nullptr);
}

QString tst_JobTemplatesUpdateDialog::run()
{
    JobTemplatesUpdateDialog dialog;
    // Only a guard against a dialog that never closes.
    QTimer::singleShot(60000, &dialog, &QDialog::reject);
    // Returns only after the dialog has closed, so callers can inspect the disk straight away. The
    // timer is bound to the dialog and lapses if the dialog is gone first.
    dialog.initiateJobTemplateDownloads();
    return dialog.targetFolder();
}

void tst_JobTemplatesUpdateDialog::archiveUnpacksInsideTarget_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");   // below the target
    QTest::addColumn<bool>("warned");

    QTest::newRow("folder entry, then its file")
        << FakeUpdateServer::zip({file(QStringLiteral("Templates/")), file(QStringLiteral("Templates/A.cxf"))})
        << QStringList{"Templates/", "Templates/A.cxf"} << false;
    // The archive names no folders here, so both parents have to be made from the file's path.
    QTest::newRow("nested file without folder entries")
        << FakeUpdateServer::zip({file(QStringLiteral("Templates/Sub/A.cxf"))})
        << QStringList{"Templates/", "Templates/Sub/", "Templates/Sub/A.cxf"} << false;
    // Seven of the eight entries are skipped: two climbing with "..", an absolute path, a
    // backslash, a drive letter, a leading "./" and a link. The good file is still written, and
    // all skipped entries together cause one prompt.
    QTest::newRow("hostile names and a link beside a good file")
        << FakeUpdateServer::zip({file(QStringLiteral("../A.cxf")), file(QStringLiteral("Templates/../../B.cxf")),
                                  file(QStringLiteral("/abs.cxf")), file(QStringLiteral("a\\b.cxf")),
                                  file(QStringLiteral("C:/x.cxf")), file(QStringLiteral("./dot.cxf")),
                                  {QStringLiteral("Templates/link"), "../../..", true},
                                  file(QStringLiteral("Templates/Good.cxf"))})
        << QStringList{"Templates/", "Templates/Good.cxf"} << true;
    // The download itself succeeds, so the target folder is made and opened, but it stays empty
    // and a warning appears.
    QTest::newRow("not a zip archive") << QByteArray("<html>not an archive</html>") << QStringList() << true;
}

void tst_JobTemplatesUpdateDialog::archiveUnpacksInsideTarget()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    QFETCH(bool, warned);
    m_server->setDocument(ArchivePath, body, "application/zip");

    const QString target = run();

    QCOMPARE(target, m_documents + QStringLiteral("/JobTemplates"));
    QCOMPARE(m_server->requestedPaths(), QStringList{ArchivePath});
    QCOMPARE(tree(target), expected);
    // Nothing beside the target, nothing above the home folder's documents.
    QCOMPARE(tree(m_documents), QStringList{"JobTemplates/"} + QStringList(expected).replaceInStrings(
                                    QRegularExpression(QStringLiteral("^")), QStringLiteral("JobTemplates/")));
    // Seen from the target, "../A.cxf" and "Templates/../../B.cxf" both lead to Documents, which
    // the tree comparison covers. These two checks look one level higher.
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("A.cxf"))));
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("B.cxf"))));
    // The trailing slash in an expected path tells folders from files: "Templates/" must have
    // 0755, "Templates/A.cxf" 0644.
    for (const QString& path : expected)
        QCOMPARE(mode(target + QLatin1Char('/') + path), path.endsWith(QLatin1Char('/')) ? 0755 : 0644);
    QCOMPARE(m_answerer->prompts().size(), warned ? 1 : 0);
    if (warned)
        QVERIFY(m_answerer->prompts().first().startsWith(QStringLiteral("Job Template Update | ")));
    // The folder view opens in every case.
    QCOMPARE(m_launcher.calls, QStringList{QStringLiteral("open ") + target});
    QCOMPARE(QSettings().value(QStringLiteral("ImportDirectory")).toString(), target);
}

void tst_JobTemplatesUpdateDialog::updateOverEarlierKeepsOtherFiles()
{
    const QString target = m_documents + QStringLiteral("/JobTemplates");
    QVERIFY(QDir().mkpath(target + QStringLiteral("/Templates")));
    QFile old(target + QStringLiteral("/Templates/A.cxf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing flushes the content to disk before the download replaces it; the QFile is reopened
    // by name afterwards and so reads whatever file is there then.
    old.close();
    QFile mine(target + QStringLiteral("/Mine.cxf"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    m_server->setDocument(ArchivePath, FakeUpdateServer::zip({file(QStringLiteral("Templates/A.cxf"), "new")}));

    run();

    QCOMPARE(tree(target), (QStringList{"Mine.cxf", "Templates/", "Templates/A.cxf"}));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("new"));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
    // Replacing a file from an earlier update is normal and must not count as an entry that could
    // not be written.
    QVERIFY(m_answerer->prompts().isEmpty());
}

void tst_JobTemplatesUpdateDialog::linkInTargetIsNotFollowed()
{
    // A link the archive would unpack through, left by someone else.
    const QString target = m_documents + QStringLiteral("/JobTemplates");
    const QString outside = m_home.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QFile::link(outside, target + QStringLiteral("/Templates")));
    // The link's destination does not exist. Writing through it would create victim.cxf in the
    // outside folder, which the emptiness check would notice, just as it would A.cxf arriving
    // through the folder link.
    QVERIFY(QFile::link(outside + QStringLiteral("/victim.cxf"), target + QStringLiteral("/B.cxf")));
    m_server->setDocument(ArchivePath, FakeUpdateServer::zip({file(QStringLiteral("Templates/A.cxf")),
                                                              file(QStringLiteral("B.cxf"))}));

    run();

    QVERIFY(tree(outside).isEmpty());
    QCOMPARE(m_answerer->prompts().size(), 1);
    // Both entries hit a link, one as parent folder and one as the file itself, and are counted in
    // a single prompt.
    QVERIFY2(m_answerer->prompts().first().contains(QStringLiteral("2 entries could not be written")),
             qPrintable(m_answerer->prompts().first()));
    QCOMPARE(m_launcher.calls, QStringList{QStringLiteral("open ") + target});
}

void tst_JobTemplatesUpdateDialog::failedDownloadOpensNothing_data()
{
    QTest::addColumn<QString>("failure");
    // "missing" has no branch in the test: init() has emptied the server, so the archive path is
    // simply not found.
    QTest::newRow("404") << "missing";
    QTest::newRow("redirect") << "redirect";
    QTest::newRow("archive over its cap") << "oversized";
    QTest::newRow("no download server") << "unconfigured";
}

void tst_JobTemplatesUpdateDialog::failedDownloadOpensNothing()
{
    QFETCH(QString, failure);
    const QByteArray archive = FakeUpdateServer::zip({file(QStringLiteral("A.cxf"))});
    QByteArray unconfigured;
    if (failure == QLatin1String("redirect")) {
        // A valid archive waits at the other address, so following the redirect would succeed and
        // show up in the checks on the target and the requested paths.
        m_server->setDocument(QStringLiteral("/elsewhere.zip"), archive);
        FakeUpdateServer::Knob knob;
        knob.redirect = "%BASE%/elsewhere.zip";
        m_server->setKnob(ArchivePath, knob);
    } else if (failure == QLatin1String("oversized")) {
        m_server->setDocument(ArchivePath, archive);
        NetworkLimits::Values limits;
        // One byte below the archive's size is the smallest excess, which tests the limit at its
        // edge.
        limits.jobTemplateArchiveBytes = archive.size() - 1;
        NetworkLimits::set(limits);
    } else if (failure == QLatin1String("unconfigured")) {
        m_server->setDocument(ArchivePath, archive);
        // The variable belongs to the whole process, so its value is saved here and put back right
        // after the run.
        unconfigured = qgetenv("OMBREL_DEPLOYMENT_FILE");
        qunsetenv("OMBREL_DEPLOYMENT_FILE");
    }

    const QString target = run();
    // Restored ahead of the checks, since a failing check would return and leave later tests
    // without a server.
    if (!unconfigured.isEmpty())
        qputenv("OMBREL_DEPLOYMENT_FILE", unconfigured);

    QCOMPARE(m_answerer->prompts(), QStringList{failure == QLatin1String("unconfigured") ? NoServer : DownloadError});
    QVERIFY(m_launcher.calls.isEmpty());
    QVERIFY(!QFile::exists(target));
    QVERIFY(!m_server->requestedPaths().contains(QStringLiteral("/elsewhere.zip")));
    // Three of the rows do reach the server; without a configured one there must be no request.
    QCOMPARE(m_server->requestedPaths().isEmpty(), failure == QLatin1String("unconfigured"));
}

void tst_JobTemplatesUpdateDialog::abortEndsTransferQuietly()
{
    FakeUpdateServer::Knob knob;
    knob.stall = true;
    m_server->setKnob(ArchivePath, knob);

    JobTemplatesUpdateDialog dialog;
    QTimer::singleShot(60000, &dialog, &QDialog::reject);
    bool sent = false;
    // The download call below blocks until the dialog closes, so the click has to be queued
    // beforehand and runs from the dialog's event loop.
    QTimer::singleShot(0, &dialog, [&]() {
        // Waits until the stalled transfer has really started. If it never does, the macro leaves
        // only this lambda, so `sent` stays false and the check after the call reports it.
        QTRY_VERIFY(!m_server->requests().isEmpty());
        sent = true;
        dialog.findChild<QPushButton*>(QStringLiteral("abortButton"))->click();
    });
    dialog.initiateJobTemplateDownloads();
    QVERIFY(sent);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Let anything late arrive: the aborted transfer shows and writes nothing.
    QTest::qWait(100);
    QVERIFY(m_answerer->prompts().isEmpty());
    QVERIFY(m_launcher.calls.isEmpty());
    QVERIFY(!QFile::exists(dialog.targetFolder()));
}

void tst_JobTemplatesUpdateDialog::constructionPointsImportAtTarget()
{
    JobTemplatesUpdateDialog dialog;
    QCOMPARE(dialog.downloadUrl(), m_server->url(ArchivePath));
    // init() has cleared the settings, so the value can only come from the constructor; no
    // download is needed to set it.
    QCOMPARE(QSettings().value(QStringLiteral("ImportDirectory")).toString(),
             m_documents + QStringLiteral("/JobTemplates"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Job Template Update Process"));
    // Nothing is requested before the caller asks.
    QVERIFY(m_server->requests().isEmpty());
}

// The dialog is a widget and needs a full QApplication, which this macro creates.
QTEST_MAIN(tst_JobTemplatesUpdateDialog)
#include "tst_JobTemplatesUpdateDialog.moc"
