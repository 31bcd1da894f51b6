#include "InstrumentSource.h"
#include "ProgressPoll.h"
#include "SimulatedInstrument.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Backup and restore of the whole instrument through a real ".bkq" file, and
// the progress polling that every long instrument job shares.
class tst_InstrumentBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void backupThenRestoreBringsTheContentBack();
    void pathIsEscapedAndFollowsTheCommandWord();
    void progressIsReportedAsTheJobAdvances();
    void slowButMovingJobCompletes();
    void stalledProgressEndsInFailure_data();
    void stalledProgressEndsInFailure();
    void unansweredStartSendsNothingMore_data();
    void unansweredStartSendsNothingMore();
    void damagedBackupChangesNothing();
    void failureAtTheEndIsReported();
    void cancelWhileRunningAbortsTheJob();
    void cancelSendsAbort();
    void eventsAreProcessedWhilePolling();
    void defaultPollTiming();

private:
    // The profile section of the simulated instrument's state.
    QJsonObject profiles() const;
    void setProfilePassword(const QString& password);

    OmbrelSimControl m_sim;
    QTemporaryDir m_folder;
};

void tst_InstrumentBackup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_folder.isValid());
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentBackup::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_InstrumentBackup::cleanupTestCase()
{
    spectro.FreeDLL();
}

QJsonObject tst_InstrumentBackup::profiles() const
{
    return QJsonDocument::fromJson(m_sim.StateJson()).object().value(QStringLiteral("profiles")).toObject();
}

void tst_InstrumentBackup::setProfilePassword(const QString& password)
{
    QVERIFY(!InstrumentSource::Execute(QStringLiteral("USERPROFILE Set PASSWORD ") + password).isEmpty());
    QVERIFY(!InstrumentSource::Execute(QStringLiteral("USERPROFILE Set SECURITYLEVEL HIGH")).isEmpty());
}

void tst_InstrumentBackup::backupThenRestoreBringsTheContentBack()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    const QString path = m_folder.filePath(QStringLiteral("round trip.bkq"));

    const QJsonObject before = profiles();
    QString error;
    QVERIFY2(source.BackupInstrument(path, &error), qPrintable(error));
    QVERIFY(QFile::exists(path));

    setProfilePassword(QStringLiteral("4711"));
    QVERIFY(profiles() != before);

    QVERIFY2(source.RestoreInstrument(path, &error), qPrintable(error));
    QCOMPARE(profiles(), before);
    // The restored content is what the instrument keeps: it survives a restart.
    QVERIFY(m_sim.LoadState(nullptr));
    QCOMPARE(profiles(), before);
}

void tst_InstrumentBackup::pathIsEscapedAndFollowsTheCommandWord()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    QDir(m_folder.path()).mkdir(QStringLiteral("Sicherung M\u00e4rz"));
    const QString path = m_folder.filePath(QStringLiteral("Sicherung M\u00e4rz/a;b c.bkq"));

    QVERIFY(source.BackupInstrument(path));
    QVERIFY(QFile::exists(path));
    const QString escaped = QString(path).replace(QStringLiteral(" "), QStringLiteral("\\u0020"))
                                .replace(QStringLiteral("\u00e4"), QStringLiteral("\\u00E4"));
    QCOMPARE(SimulatedInstrument::commands(m_sim).value(0), QStringLiteral("start backup;") + escaped);

    m_sim.ClearCommandLog();
    QVERIFY(source.RestoreInstrument(path));
    QCOMPARE(SimulatedInstrument::commands(m_sim).value(0), QStringLiteral("start restore;") + escaped);
}

void tst_InstrumentBackup::progressIsReportedAsTheJobAdvances()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    QSignalSpy resets(&source, &InstrumentSource::progressReset);
    QSignalSpy labels(&source, &InstrumentSource::setProgressDialogLabelText);
    QSignalSpy progress(&source, &InstrumentSource::progressChanged);

    QVERIFY(source.BackupInstrument(m_folder.filePath(QStringLiteral("progress.bkq"))));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(labels.count(), 1);
    QCOMPARE(labels.at(0).at(0).toString(), QStringLiteral("Backup instrument ..."));
    QList<int> reported;
    for (const QList<QVariant>& signal : progress)
        reported << signal.at(0).toInt();
    QCOMPARE(reported, (QList<int>{25, 50, 75, 100}));
    QCOMPARE(SimulatedInstrument::commands(m_sim).count(QStringLiteral("GetProgress")), 4);

    QVERIFY(source.RestoreInstrument(m_folder.filePath(QStringLiteral("progress.bkq"))));
    QCOMPARE(labels.at(1).at(0).toString(), QStringLiteral("Restore instrument ..."));
}

void tst_InstrumentBackup::slowButMovingJobCompletes()
{
    // One percent per poll, a stall limit far below the job's length: a job
    // that keeps moving is never given up.
    m_sim.SetProgressStep(1);
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(1);
    source.setProgressStallLimit(50);
    QSignalSpy progress(&source, &InstrumentSource::progressChanged);
    QString error;
    QVERIFY2(source.BackupInstrument(m_folder.filePath(QStringLiteral("slow.bkq")), &error), qPrintable(error));
    QCOMPARE(progress.count(), 100);
}

void tst_InstrumentBackup::stalledProgressEndsInFailure_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("reported");
    QTest::newRow("stuck at 40") << "40" << 40;
    QTest::newRow("stuck at 99.9") << "99.9" << 99;
    QTest::newRow("not a number") << "BUSY" << 0;
}

void tst_InstrumentBackup::stalledProgressEndsInFailure()
{
    QFETCH(QString, reply);
    QFETCH(int, reported);
    const QString path = m_folder.filePath(QStringLiteral("stalled.bkq"));
    QFile::remove(path);
    m_sim.AnswerCommands("^GetProgress$", reply.toUtf8().constData());

    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    source.setProgressStallLimit(200);
    QSignalSpy progress(&source, &InstrumentSource::progressChanged);
    QString error;
    QVERIFY(!source.BackupInstrument(path, &error));
    QVERIFY2(error.contains(QLatin1String("no progress for 1 second(s)")), qPrintable(error));
    QVERIFY(progress.count() >= 2);
    QCOMPARE(progress.last().at(0).toInt(), reported);
    // The stuck job is stopped and leaves no backup behind.
    QCOMPARE(SimulatedInstrument::commands(m_sim).last(), QStringLiteral("Abort"));
    QVERIFY(!QFile::exists(path));
}

void tst_InstrumentBackup::unansweredStartSendsNothingMore_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("file");
    QTest::newRow("backup into a missing folder") << false << "missing/x.bkq";
    QTest::newRow("restore from a missing file") << true << "missing.bkq";
}

void tst_InstrumentBackup::unansweredStartSendsNothingMore()
{
    QFETCH(bool, restore);
    QFETCH(QString, file);
    InstrumentSource source(nullptr);
    QSignalSpy resets(&source, &InstrumentSource::progressReset);
    const QString path = m_folder.filePath(file);
    QString error;
    QVERIFY(!(restore ? source.RestoreInstrument(path, &error) : source.BackupInstrument(path, &error)));
    QVERIFY2(error.startsWith(QLatin1String("The instrument did not start the operation")), qPrintable(error));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(SimulatedInstrument::commands(m_sim).size(), 1);
}

void tst_InstrumentBackup::damagedBackupChangesNothing()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    const QString path = m_folder.filePath(QStringLiteral("damaged.bkq"));
    QVERIFY(source.BackupInstrument(path));

    // A profile without a name: the whole backup is refused.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    QVERIFY(content.contains("\"name\":\"Default\""));
    content.replace("\"name\":\"Default\"", "\"name\":\"\"");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    setProfilePassword(QStringLiteral("2222"));
    const QJsonObject changed = profiles();
    QVERIFY(!source.RestoreInstrument(path));
    QCOMPARE(profiles(), changed);

    // Not a backup at all.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a backup");
    file.close();
    QVERIFY(!source.RestoreInstrument(path));
    QCOMPARE(profiles(), changed);
}

void tst_InstrumentBackup::failureAtTheEndIsReported()
{
    // The instrument cannot write where it was told to: the poll is refused at 100.
    const QString path = m_folder.filePath(QStringLiteral("a folder.bkq"));
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("a folder.bkq")));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    QString error;
    QVERIFY(!source.BackupInstrument(path, &error));
    QVERIFY2(error.contains(QLatin1String("Backup file could not be written")), qPrintable(error));
}

void tst_InstrumentBackup::cancelWhileRunningAbortsTheJob()
{
    const QString path = m_folder.filePath(QStringLiteral("cancelled.bkq"));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    // The progress dialog's Cancel arrives while the poll processes events.
    connect(&source, &InstrumentSource::progressChanged, &source, [&source](int percent) {
        if (percent >= 50)
            QTimer::singleShot(0, &source, &InstrumentSource::cancel);
    });
    QString error;
    QVERIFY(!source.BackupInstrument(path, &error));
    QVERIFY(!error.isEmpty());
    const QStringList commands = SimulatedInstrument::commands(m_sim);
    QVERIFY(commands.contains(QStringLiteral("Abort")));
    QCOMPARE(commands.last(), QStringLiteral("GetProgress"));
    QVERIFY(!QFile::exists(path));
}

void tst_InstrumentBackup::cancelSendsAbort()
{
    InstrumentSource source(nullptr);
    source.cancel();
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{QStringLiteral("Abort")});
    // Also with no instrument to hear it.
    spectro.Disconnect();
    m_sim.ClearCommandLog();
    source.cancel();
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{QStringLiteral("Abort")});
}

void tst_InstrumentBackup::eventsAreProcessedWhilePolling()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(20);
    int latest = -1;
    int progressWhenTimerFired = -1;
    // A timer started at the first progress fires in the wait before the next poll.
    connect(&source, &InstrumentSource::progressChanged, &source, [&](int percent) {
        if (latest < 0)
            QTimer::singleShot(0, &source, [&] { progressWhenTimerFired = latest; });
        latest = percent;
    });
    QVERIFY(source.BackupInstrument(m_folder.filePath(QStringLiteral("events.bkq"))));
    QCOMPARE(progressWhenTimerFired, 25);
}

void tst_InstrumentBackup::defaultPollTiming()
{
    InstrumentSource source(nullptr);
    QCOMPARE(source.progressPollInterval(), 500);
    QCOMPARE(source.progressStallLimit(), 60000);
    QCOMPARE(ProgressPoll::DefaultStallLimitMs, 60000);
}

QTEST_GUILESS_MAIN(tst_InstrumentBackup)
#include "tst_InstrumentBackup.moc"
