/*
 * Drives InstrumentSource through backups and restores against a simulated instrument and checks
 * what the caller was told, what the file and the instrument's state hold afterwards, and which
 * commands were sent. A job is one start command, GetProgress polls until the answer is 100, and
 * an Abort where it has to be stopped. The simulator is reset, connected and its log cleared
 * before each test, which can then bend single replies with AnswerCommands, FailCommands or
 * FaultReply. The temporary folder is shared by the tests, so files of an earlier test or data row
 * may still lie there.
 */
#include "CommandChannel.h"
#include "InstrumentSource.h"
#include "ProgressPoll.h"
#include "ReplyReader.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    void refusedStartAsksOnlyWhetherAJobRuns_data();
    void refusedStartAsksOnlyWhetherAJobRuns();
    void damagedBackupChangesNothing();
    void failureAtTheEndIsReported_data();
    void failureAtTheEndIsReported();
    void cancelWhileRunningAbortsTheJob();
    void cancelSendsAbort();
    void earlierCancelIsNotThisJobs_data();
    void earlierCancelIsNotThisJobs();
    void stallSentence_data();
    void stallSentence();
    void eventsAreProcessedWhilePolling();
    void defaultPollTiming();
    void impossibleProgressFailsThePoll_data();
    void impossibleProgressFailsThePoll();
    void unexpectedStartAnswerStartsNoPoll_data();
    void unexpectedStartAnswerStartsNoPoll();
    void completionWithoutAWrittenFileFails_data();
    void completionWithoutAWrittenFileFails();
    void backupFilesAreOwnerOnly();
    void restoreReadsOnlyARegularFile_data();
    void restoreReadsOnlyARegularFile();
    void noProgressWithoutAJob();

private:
    // The profile section of the simulated instrument's state.
    QJsonObject profiles() const;
    void setProfilePassword(const QString& password);
    // A backup at `path` for a restore to read, or no file for a backup to write.
    static bool backupToRestoreOrNone(InstrumentSource& source, const QString& path, bool restore)
    {
        if (restore)
            return source.BackupInstrument(path);
        QFile::remove(path);
        // remove also returns false when there was no file, so success is judged by the path being
        // free afterwards.
        return !QFile::exists(path);
    }

    OmbrelSimControl m_sim;
    QTemporaryDir m_folder;
};

void tst_InstrumentBackup::initTestCase()
{
    // Comes before the simulator is loaded, so that standard paths resolved from here on lead to
    // test locations and not to the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_folder.isValid());
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentBackup::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    // Cleared after connecting, so that the log a test reads starts with its own commands; several
    // tests compare the whole list or its first entry.
    m_sim.ClearCommandLog();
}

void tst_InstrumentBackup::cleanupTestCase()
{
    spectro.FreeDLL();
}

QJsonObject tst_InstrumentBackup::profiles() const
{
    // Broken JSON or a missing section gives an empty object, not an error. The round-trip test
    // guards against that by checking that a changed password shows here.
    return QJsonDocument::fromJson(m_sim.StateJson()).object().value(QStringLiteral("profiles")).toObject();
}

void tst_InstrumentBackup::setProfilePassword(const QString& password)
{
    // Both settings must be answered, for the tests use this change as the mark that a restore has
    // to undo, or leave alone when it fails.
    QVERIFY(ReplyReader::ask(QStringLiteral("USERPROFILE Set PASSWORD ") + password).answered());
    QVERIFY(ReplyReader::ask(QStringLiteral("USERPROFILE Set SECURITYLEVEL HIGH")).answered());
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
    // Without this, a restore that did nothing would pass the comparison below.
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
                                .replace(QStringLiteral("\u00e4"), QStringLiteral("\\u00E4"))
                                .replace(QStringLiteral(";"), QStringLiteral("\\u003B"));
    // The instrument writes beside the chosen file, which the new backup then replaces.
    QCOMPARE(SimulatedInstrument::commands(m_sim).value(0),
             QStringLiteral("start backup;") + escaped + QStringLiteral(".part.bkq"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".part.bkq")));

    m_sim.ClearCommandLog();
    QVERIFY(source.RestoreInstrument(path));
    // A restore reads the chosen file itself, so no .part.bkq is added here.
    QCOMPARE(SimulatedInstrument::commands(m_sim).value(0), QStringLiteral("start restore;") + escaped);
}

void tst_InstrumentBackup::progressIsReportedAsTheJobAdvances()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    // The spies stay attached for both jobs below, so the restore's label is the second entry and
    // not the first.
    QSignalSpy resets(&source, &InstrumentSource::progressReset);
    QSignalSpy labels(&source, &InstrumentSource::setProgressDialogLabelText);
    QSignalSpy progress(&source, &InstrumentSource::progressChanged);

    QVERIFY(source.BackupInstrument(m_folder.filePath(QStringLiteral("progress.bkq"))));
    // Once as the job starts, once as it ends (the dialog closes).
    QCOMPARE(resets.count(), 2);
    QCOMPARE(labels.count(), 1);
    QCOMPARE(labels.at(0).at(0).toString(), QStringLiteral("Backup instrument ..."));
    QList<int> reported;
    for (const QList<QVariant>& signal : progress)
        reported << signal.at(0).toInt();
    // The simulator moves on by 25 at each poll unless told otherwise, so four polls finish the
    // job, and no poll follows the 100.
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
    // The limit runs from the last advance and not from the start: 100 polls, 1 ms apart, need
    // more than 50 ms together, while one step of progress comes with each poll.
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
    QTest::addColumn<bool>("stopRefused");
    QTest::newRow("stuck at 40") << "40" << 40 << false;
    // The fraction is cut off, not rounded: 99.9 shown as 100 would look like a finished job.
    QTest::newRow("stuck at 99.9") << "99.9" << 99 << false;
    // Text counts as no progress at all, so it shows 0 and runs into the stall limit instead of
    // failing at once.
    QTest::newRow("not a number") << "BUSY" << 0 << false;
    // A word that is no figure only inside the channel's blanks: with a
    // space of another kind around it, it is text, like any other.
    QTest::newRow("infinity inside a no-break space") << QStringLiteral("\u00a0inf") << 0 << false;
    // The stop refused: nothing says the job was stopped.
    QTest::newRow("stuck at 40, the stop refused") << "40" << 40 << true;
}

void tst_InstrumentBackup::stalledProgressEndsInFailure()
{
    QFETCH(QString, reply);
    QFETCH(int, reported);
    QFETCH(bool, stopRefused);
    const QString path = m_folder.filePath(QStringLiteral("stalled.bkq"));
    QFile::remove(path);
    m_sim.AnswerCommands("^GetProgress$", reply.toUtf8().constData());
    if (stopRefused)
        m_sim.FailCommands("^Abort$", 5);

    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    // Short enough for a test; the message tells 200 ms as 1 second, because the limit is rounded
    // up to whole seconds.
    source.setProgressStallLimit(200);
    QSignalSpy progress(&source, &InstrumentSource::progressChanged);
    QString error;
    QVERIFY(!source.BackupInstrument(path, &error));
    QVERIFY2(error.contains(QLatin1String("The instrument made no progress for 1 second: the operation did not "
                                          "complete.")),
             qPrintable(error));
    // The same figure is reported again by later polls, which shows that polling went on until the
    // limit and did not end at the first answer.
    QVERIFY(progress.count() >= 2);
    QCOMPARE(progress.last().at(0).toInt(), reported);
    // The stuck job is told to stop once, and the box says what the
    // instrument made of it; it leaves no backup behind.
    const QStringList commands = SimulatedInstrument::commands(m_sim);
    m_sim.FailCommands(nullptr, 0);
    QCOMPARE(commands.last(), QStringLiteral("Abort"));
    QCOMPARE(commands.count(QStringLiteral("Abort")), 1);
    // Exactly one of the two phrases may appear. A refused Abort must never be told as a stopped
    // job, since the user would then believe the instrument idle.
    QCOMPARE(error.contains(QLatin1String("was stopped")), !stopRefused);
    QCOMPARE(error.contains(QLatin1String("may still be running")), stopRefused);
    QVERIFY(!QFile::exists(path));
}

void tst_InstrumentBackup::refusedStartAsksOnlyWhetherAJobRuns_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("file");
    QTest::newRow("backup into a missing folder") << false << "missing/x.bkq";
    QTest::newRow("restore from a missing file") << true << "missing.bkq";
}

void tst_InstrumentBackup::refusedStartAsksOnlyWhetherAJobRuns()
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
    // A refusal may be the answer of a start carried out: the instrument is
    // asked whether a job runs, and its refusal of that leaves nothing to stop.
    const QStringList commands = SimulatedInstrument::commands(m_sim);
    // The start and one GetProgress; an Abort would be a third command and has no job to stop.
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands.last(), QStringLiteral("GetProgress"));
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
    // If the written form of the name ever differed, the replacement would change nothing and the
    // restore below would succeed on an intact file.
    QVERIFY(content.contains("\"name\":\"Default\""));
    content.replace("\"name\":\"Default\"", "\"name\":\"\"");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    setProfilePassword(QStringLiteral("2222"));
    // Taken after the password change, so that a restore that wrongly took the file would show by
    // bringing back the earlier profiles.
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

void tst_InstrumentBackup::failureAtTheEndIsReported_data()
{
    QTest::addColumn<QString>("name");   // of the chosen file
    QTest::addColumn<bool>("folder");    // a folder lies at the chosen path
    QTest::addColumn<QString>("error");  // what the error holds
    // The instrument cannot write beside the chosen file (the name with the
    // ending of the file written beside it is longer than a name can be):
    // the poll is refused at 100.
    QTest::newRow("nothing written") << QString(246, QLatin1Char('n')) + QStringLiteral(".bkq") << false
                                     << "Backup file could not be written";
    // The new backup is written, and cannot take the folder's place.
    QTest::newRow("a folder at the chosen path") << "a folder.bkq" << true << "could not take the place of";
}

void tst_InstrumentBackup::failureAtTheEndIsReported()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, error);
    // In the first row the name has 246 + 4 = 250 characters and fits the usual limit of 255; with
    // the 9 of .part.bkq it has 259 and does not.
    const QString path = m_folder.filePath(name);
    if (folder)
        QVERIFY(QDir(m_folder.path()).mkdir(name));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    QString told;
    QVERIFY(!source.BackupInstrument(path, &told));
    QVERIFY2(told.contains(error), qPrintable(told));
    // The folder must outlive the failed replacement. The pattern below needs a dot after the full
    // name, so the folder itself is not matched, while a left .part.bkq would be.
    QCOMPARE(QFileInfo(path).isDir(), folder);
    // Nothing is left beside it.
    QCOMPARE(QDir(m_folder.path()).entryList({name + QStringLiteral(".*")}, QDir::AllEntries | QDir::System),
             QStringList());
}

void tst_InstrumentBackup::cancelWhileRunningAbortsTheJob()
{
    const QString path = m_folder.filePath(QStringLiteral("cancelled.bkq"));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    // The progress dialog's Cancel arrives while the poll processes events.
    connect(&source, &InstrumentSource::progressChanged, &source, [&source](int percent) {
        // The zero timer queues the cancel instead of calling it from inside the signal, so it
        // runs from the event processing after the report of 50, as a click in the dialog would.
        if (percent >= 50)
            QTimer::singleShot(0, &source, &InstrumentSource::cancel);
    });
    QString error;
    QVERIFY(!source.BackupInstrument(path, &error));
    QVERIFY(!error.isEmpty());
    const QStringList commands = SimulatedInstrument::commands(m_sim);
    QVERIFY(commands.contains(QStringLiteral("Abort")));
    // The poll goes on after the Abort and asks at least once more before it gives up; a stalled
    // job, by contrast, ends with the Abort.
    QCOMPARE(commands.last(), QStringLiteral("GetProgress"));
    QVERIFY(!QFile::exists(path));
}

void tst_InstrumentBackup::cancelSendsAbort()
{
    InstrumentSource source(nullptr);
    source.cancel();
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{QStringLiteral("Abort")});
    // Also with no instrument to hear it.
    CommandChannel::disconnect();
    m_sim.ClearCommandLog();
    source.cancel();
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{QStringLiteral("Abort")});
}

// A transfer cancelled earlier on the same source is not the next job's
// cancel: a job whose poll reply is lost is stopped, and told as the
// instrument left it, not as one the user cancelled.
void tst_InstrumentBackup::earlierCancelIsNotThisJobs_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
}

void tst_InstrumentBackup::earlierCancelIsNotThisJobs()
{
    QFETCH(bool, restore);
    const QString path = m_folder.filePath(QStringLiteral("after a cancel.bkq"));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(5);
    QVERIFY(backupToRestoreOrNone(source, path, restore));
    const QString cancelled = m_folder.filePath(QStringLiteral("cancelled earlier.bkq"));
    // The connection is kept so that it can be undone after the first job; left in place, it would
    // cancel the second job at 25 as well and hide what is tested.
    const QMetaObject::Connection cancelling =
        connect(&source, &InstrumentSource::progressChanged, &source, [&source](int percent) {
            if (percent >= 25)
                QTimer::singleShot(0, &source, &InstrumentSource::cancel);
        });
    QString error;
    QVERIFY(!source.BackupInstrument(cancelled, &error));
    disconnect(cancelling);
    QVERIFY2(error.contains(QLatin1String("You cancelled")), qPrintable(error));
    QVERIFY(source.lastJobCancelled());

    m_sim.ClearCommandLog();
    QVERIFY(m_sim.FaultReply("^GetProgress$", 1, 1, 1, nullptr));
    error.clear();
    QVERIFY(!(restore ? source.RestoreInstrument(path, &error) : source.BackupInstrument(path, &error)));
    // Confirms that the fault did hit a reply. Without it the job could have failed for another
    // reason.
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QVERIFY2(!error.contains(QLatin1String("You cancelled")), qPrintable(error));
    // The flag tells of the latest job only and has to be set back by a new one.
    QVERIFY(!source.lastJobCancelled());
    const QStringList commands = SimulatedInstrument::commands(m_sim);
    // Compared from the first GetProgress on, whichever start command came before: one lost reply
    // is enough, with no second poll ahead of the Abort.
    QCOMPARE(commands.mid(commands.indexOf(QStringLiteral("GetProgress"))),
             (QStringList{QStringLiteral("GetProgress"), QStringLiteral("Abort")}));
    QVERIFY2(error.contains(QLatin1String("It was told to stop, and it confirmed")), qPrintable(error));
}

// The stall limit is told in whole seconds, in words that read right.
void tst_InstrumentBackup::stallSentence_data()
{
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<QString>("told");
    QTest::newRow("the default") << ProgressPoll::DefaultStallLimitMs << "for 60 seconds:";
    QTest::newRow("one second") << 1000 << "for 1 second:";
    // 200 / 1000 rounds up to 1 and 1001 / 1000 to 2, so a limit below a second is not told as 0
    // seconds, and 1 takes the singular.
    QTest::newRow("below a second, rounded up") << 200 << "for 1 second:";
    QTest::newRow("above a second, rounded up") << 1001 << "for 2 seconds:";
}

void tst_InstrumentBackup::stallSentence()
{
    QFETCH(int, limitMs);
    QFETCH(QString, told);
    const QString sentence = ProgressPoll::stallText(limitMs);
    QCOMPARE(sentence, QStringLiteral("The instrument made no progress %1 the operation did not complete.").arg(told));
}

void tst_InstrumentBackup::eventsAreProcessedWhilePolling()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(20);
    int latest = -1;
    int progressWhenTimerFired = -1;
    // A timer started at the first progress fires in the wait before the next poll.
    connect(&source, &InstrumentSource::progressChanged, &source, [&](int percent) {
        // At 25 latest is still -1, so one timer is queued and latest becomes 25 straight after.
        // It fires during the wait and reads 25; if events waited for the next report, it would
        // read 50 or more, and if they were never processed, progressWhenTimerFired would stay at
        // -1.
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
    // Other tests shorten these values, so what a source starts with is pinned here: a poll every
    // 500 ms and a minute without progress.
    QCOMPARE(source.progressPollInterval(), 500);
    QCOMPARE(source.progressStallLimit(), 60000);
    QCOMPARE(ProgressPoll::DefaultStallLimitMs, 60000);
}

void tst_InstrumentBackup::impossibleProgressFailsThePoll_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("reply");
    QTest::newRow("inf") << false << "inf";
    QTest::newRow("nan") << false << "nan";
    QTest::newRow("-inf") << false << "-inf";
    // Only half a point over, so the range has to be checked before the fraction is cut off; as
    // 100 it would count as a finished job.
    QTest::newRow("above 100") << false << "100.5";
    QTest::newRow("far above 100") << false << "250";
    QTest::newRow("below 0") << false << "-1";
    QTest::newRow("restore: inf") << true << "inf";
    QTest::newRow("restore: nan") << true << "nan";
}

void tst_InstrumentBackup::impossibleProgressFailsThePoll()
{
    QFETCH(bool, restore);
    QFETCH(QString, reply);
    const QString path = m_folder.filePath(QStringLiteral("impossible.bkq"));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(1);
    // Has to come before GetProgress is given its fixed answer, which would make this backup fail
    // too.
    QVERIFY(backupToRestoreOrNone(source, path, restore));
    // Sets the state apart from the backup's, so that a restore that took effect would show in the
    // last comparison.
    setProfilePassword(QStringLiteral("1357"));
    const QJsonObject before = profiles();
    m_sim.ClearCommandLog();
    m_sim.AnswerCommands("^GetProgress$", reply.toUtf8().constData());

    QSignalSpy progress(&source, &InstrumentSource::progressChanged);
    QString error;
    QVERIFY(!(restore ? source.RestoreInstrument(path, &error) : source.BackupInstrument(path, &error)));
    QVERIFY2(error.contains(QLatin1String("impossible progress")), qPrintable(error));
    // Nothing outside 0..100 is ever shown as progress.
    for (const QList<QVariant>& signal : progress)
        QVERIFY2(signal.at(0).toInt() >= 0 && signal.at(0).toInt() <= 100, qPrintable(signal.at(0).toString()));
    QCOMPARE(progress.count(), 0);
    // Given up at the first such answer: unlike text, which is polled on until the stall limit, it
    // is not asked for again.
    QCOMPARE(SimulatedInstrument::commands(m_sim).count(QStringLiteral("GetProgress")), 1);
    QCOMPARE(QFile::exists(path), restore);
    QCOMPARE(profiles(), before);
}

void tst_InstrumentBackup::unexpectedStartAnswerStartsNoPoll_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("garbage") << false << QByteArray("\xC3\xBF\x85\x92?");
    QTest::newRow("a number") << false << QByteArray("100");
    QTest::newRow("another word") << false << QByteArray("BUSY");
    QTest::newRow("restore: garbage") << true << QByteArray("\xC3\xBF\x85\x92?");
    // The answer is compared with its case, so the right word in small letters is refused as well.
    QTest::newRow("restore: success in lower case") << true << QByteArray("success");
}

void tst_InstrumentBackup::unexpectedStartAnswerStartsNoPoll()
{
    QFETCH(bool, restore);
    QFETCH(QByteArray, reply);
    const QString path = m_folder.filePath(QStringLiteral("garbled.bkq"));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(1);
    QVERIFY(backupToRestoreOrNone(source, path, restore));
    m_sim.ClearCommandLog();
    m_sim.AnswerCommands(restore ? "^start restore;" : "^start backup;", reply.constData());

    QSignalSpy resets(&source, &InstrumentSource::progressReset);
    QString error;
    QVERIFY(!(restore ? source.RestoreInstrument(path, &error) : source.BackupInstrument(path, &error)));
    QVERIFY2(error.contains(QLatin1String("unexpected answer")), qPrintable(error));
    QCOMPARE(resets.count(), 0);
    const QStringList commands = SimulatedInstrument::commands(m_sim);
    QVERIFY(!commands.contains(QStringLiteral("GetProgress")));
    // An unreadable answer leaves open whether the job started, so it is told to stop. After a
    // plain refusal GetProgress is asked first instead, see refusedStartAsksOnlyWhetherAJobRuns.
    QCOMPARE(commands.last(), QStringLiteral("Abort"));
    QCOMPARE(QFile::exists(path), restore);
}

void tst_InstrumentBackup::completionWithoutAWrittenFileFails_data()
{
    QTest::addColumn<bool>("earlierBackup"); // a backup from before lies at the path
    QTest::newRow("no file") << false;
    QTest::newRow("the earlier file, unchanged") << true;
}

void tst_InstrumentBackup::completionWithoutAWrittenFileFails()
{
    // The instrument reports 100 % at once, but its job never wrote anything.
    QFETCH(bool, earlierBackup);
    const QString path = m_folder.filePath(QStringLiteral("never written.bkq"));
    QFile::remove(path);
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(1);
    // Runs before the fixed answer below is set, so this backup goes through real polls and does
    // write its file.
    if (earlierBackup)
        QVERIFY(source.BackupInstrument(path));
    const QByteArray earlier = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    m_sim.AnswerCommands("^GetProgress$", "100");

    QString error;
    QVERIFY(!source.BackupInstrument(path, &error));
    QVERIFY2(error.startsWith(QLatin1String("The instrument reported the backup as complete, but")), qPrintable(error));
    QCOMPARE(QFile::exists(path), earlierBackup);
    if (earlierBackup) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier backup has to survive byte for byte: a job that wrote nothing must not cost
        // the user the good file.
        QCOMPARE(file.readAll(), earlier);
    }
}

void tst_InstrumentBackup::backupFilesAreOwnerOnly()
{
    // The backup holds the profiles' PINs.
    setProfilePassword(QStringLiteral("8642"));
    // With 022 a file created with the usual 0666 comes out as 0644, so an owner-only result has
    // to come from the backup code and not from a strict mask of the environment. The mask belongs
    // to the whole process and is put back below.
    const mode_t previousMask = ::umask(022);
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(1);
    const QString fresh = m_folder.filePath(QStringLiteral("fresh.bkq"));
    QFile::remove(fresh);
    QVERIFY(source.BackupInstrument(fresh));

    // A file readable by everyone at the path is replaced by an owner-only one.
    const QString replaced = m_folder.filePath(QStringLiteral("replaced.bkq"));
    QFile old(replaced);
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("older backup");
    old.close();
    QVERIFY(::chmod(QFile::encodeName(replaced).constData(), 0644) == 0);
    QVERIFY(source.BackupInstrument(replaced));
    ::umask(previousMask);

    for (const QString& path : {fresh, replaced}) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The file type shares st_mode with the permissions and is masked off: 0100600 & 07777 is
        // 0600.
        QCOMPARE(int(info.st_mode & 07777), 0600);
    }
    // Only the backups: no temporary is left beside them.
    QCOMPARE(QDir(m_folder.path()).entryList({QStringLiteral("*.bkq.*")}, QDir::Files | QDir::System), QStringList());
}

void tst_InstrumentBackup::restoreReadsOnlyARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
    // here.
    QTest::newRow("a FIFO with no writer") << "fifo";
    QTest::newRow("an endless device") << "/dev/zero";
    QTest::newRow("a file larger than any backup") << "large";
    QTest::newRow("a folder") << "folder";
}

void tst_InstrumentBackup::restoreReadsOnlyARegularFile()
{
    // None of these may hold the instrument (and with it the program), nor
    // have it read more than a backup's size.
    QFETCH(QString, kind);
    // For /dev/zero the last part is zero, which keeps slashes out of the file name; that path is
    // then replaced by the device itself.
    QString path = m_folder.filePath(QStringLiteral("not a backup ") + kind.section(QLatin1Char('/'), -1));
    if (kind == QLatin1String("fifo")) {
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.resize(qint64(65) * 1024 * 1024)); // sparse: nothing is written
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        path = kind;
    }
    setProfilePassword(QStringLiteral("2468"));
    const QJsonObject before = profiles();

    InstrumentSource source(nullptr);
    source.setProgressPollInterval(1);
    QString error;
    QVERIFY(!source.RestoreInstrument(path, &error));
    QVERIFY2(error.contains(QLatin1String("Not a backup file")), qPrintable(error));
    QCOMPARE(profiles(), before);
    // The instrument answers on.
    QVERIFY(ReplyReader::ask(QStringLiteral("VERSION GET")).answered());
    // The device must never reach remove; the folder goes with the temporary directory when that
    // is destroyed.
    if (kind == QLatin1String("large") || kind == QLatin1String("fifo"))
        QFile::remove(path);
}

void tst_InstrumentBackup::noProgressWithoutAJob()
{
    // Asked with nothing running, the instrument has no progress to give: a
    // poll that starts without a job cannot end in success.
    QVERIFY(ReplyReader::askQuietly(QStringLiteral("GetProgress")).refused());

    InstrumentSource source(nullptr);
    source.setProgressPollInterval(1);
    QVERIFY(source.BackupInstrument(m_folder.filePath(QStringLiteral("done.bkq"))));
    // A finished job does not leave its 100 behind to be asked for, or the next poll could take it
    // for its own.
    QVERIFY(ReplyReader::askQuietly(QStringLiteral("GetProgress")).refused());
    // The inner call hands out the function and the second pair of parentheses calls it; the code
    // is that of the refused GetProgress just above.
    QVERIFY(SpectroTestAccess::GetLastErrorCode(spectro)() != 0);
}

QTEST_GUILESS_MAIN(tst_InstrumentBackup)
#include "tst_InstrumentBackup.moc"
