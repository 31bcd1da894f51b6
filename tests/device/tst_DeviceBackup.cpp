#include "AccessLevelGuard.h"
#include "BackupFileCutter.h"
#include "BackupFileForm.h"
#include "BackupStatus.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "InstrumentBackup.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"
#include "VirtualDeviceClock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

// Backup and restore of the whole instrument from the device page, the
// backup-state checks behind the reminder, and the reminder itself, on the
// simulated instrument.
class tst_DeviceBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void checks_data();
    void checks();
    void checksShortCircuit_data();
    void checksShortCircuit();

    void proposedFileName_data();
    void proposedFileName();
    void backupWritesFileAndRecordsVersion();
    void backupFailures_data();
    void backupFailures();
    void userLevelRefusedAfterTheBackup_data();
    void userLevelRefusedAfterTheBackup();
    void restore_data();
    void restore();
    void restoreCancelledChangesNothing();
    void restoreEndUnconfirmed_data();
    void restoreEndUnconfirmed();
    void backupToldAsTheInstrumentLeftIt_data();
    void backupToldAsTheInstrumentLeftIt();
    void restoreToldAsTheInstrumentLeftIt_data();
    void restoreToldAsTheInstrumentLeftIt();
    void partOfABackupIsNotLeft_data();
    void partOfABackupIsNotLeft();
    void backupSealsThePasswords();
    void clearTextBackupStillRestores();
    void reminder_data();
    void reminder();

private:
    QString backupRecord(const QString& member) const
    {
        return SimulatedContent::state(f.sim).value(QStringLiteral("backupRecord")).toObject().value(member).toString();
    }
    QStringList titles() const
    {
        QStringList out;
        for (const QString& prompt : m_answerer->prompts())
            out << prompt.section(QStringLiteral(" | "), 0, 0);
        return out;
    }
    // Sets the security password and the first profile's PIN.
    void setPasswords(const QString& security, const QString& pin)
    {
        QJsonArray profiles = SimulatedContent::list(f.sim, QStringLiteral("profiles"));
        QJsonObject first = profiles.at(0).toObject();
        first.insert(QStringLiteral("password"), pin);
        profiles.replace(0, first);
        QVERIFY(f.setState({{QStringLiteral("profiles"), QJsonObject{{QStringLiteral("list"), profiles}}},
                            {QStringLiteral("device"), QJsonObject{{QStringLiteral("SecurityPassword"), security}}}}));
    }
    QJsonObject section(const QString& name) const
    {
        return SimulatedContent::state(f.sim).value(name).toObject();
    }
    // A backup at `path` of the instrument holding the library "Fan Deck".
    void backUpFanDeck(const QString& path)
    {
        QVERIFY(SimulatedContent::setList(
            f.sim, QStringLiteral("libraries"),
            {SimulatedContent::library(QStringLiteral("Fan Deck"), {QStringLiteral("Red")})}));
        QString errorText;
        QVERIFY2(f.source->BackupInstrument(path, &errorText), qPrintable(errorText));
    }
    // Reply faults of a row, each "pattern|kind|occurrence|carried out"
    // (the simulator's kinds), and "|reply" for the answer of kind 8; true
    // when each one took.
    bool fault(const QStringList& faults)
    {
        for (const QString& spec : faults) {
            const QStringList part = spec.split(QLatin1Char('|'));
            const QByteArray reply = part.value(4).toUtf8();
            if (part.size() < 4 || part.size() > 5
                || !f.sim.FaultReply(part.at(0).toUtf8().constData(), part.at(1).toInt(), part.at(2).toInt(),
                                     part.at(3).toInt(), part.size() == 5 ? reply.constData() : nullptr))
                return false;
        }
        return true;
    }
    // The instrument goes on with a job it runs, to its end, as it would
    // after the program stopped watching.
    void letTheJobRun()
    {
        for (int poll = 0; poll < 200 && ReplyReader::ask(QStringLiteral("GetProgress")).answered(); ++poll) {
        }
    }
    // The files in the test's folder but `kept`, each unless `told` names it.
    QStringList unnamedFiles(const QString& kept, const QString& told) const
    {
        QStringList left;
        for (const QString& name : QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (name != kept && !told.contains(QDir::toNativeSeparators(m_folder->filePath(name))))
                left << name;
        }
        return left;
    }
    void answer(const QStringList& lines)
    {
        m_answerer = std::make_unique<ScriptedPromptAnswerer>(lines);
        Prompt::setAnswerer(m_answerer.get());
    }

    DevicePageFixture f;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void tst_DeviceBackup::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_DeviceBackup::init()
{
    QSettings().clear();
    f.start();
    f.sim.SetProgressStep(50);
    f.source->setProgressPollInterval(1);
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QSettings().setValue(QStringLiteral("BackupDirectory"), m_folder->path());
}

void tst_DeviceBackup::cleanup()
{
    Prompt::setAnswerer(nullptr);
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
}

void tst_DeviceBackup::cleanupTestCase()
{
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_DeviceBackup::checks_data()
{
    QTest::addColumn<QString>("stored");         // "FirmwareVersion" setting; empty: absent
    QTest::addColumn<QString>("versionReply");   // "Version Get"
    QTest::addColumn<QString>("backupVersion");  // the instrument's record; empty: not set
    QTest::addColumn<QString>("backupDate");
    QTest::addColumn<bool>("queriesFail");       // the "SYSTEM QUERY" commands answer nothing
    QTest::addColumn<QDateTime>("now");
    // updated, version not set, date not set, mismatch, expired, required
    QTest::addColumn<QVector<bool>>("expected");

    const QDateTime early(QDate(2019, 9, 4), QTime(13, 5, 9));
    const QDateTime late(QDate(2019, 9, 4), QTime(13, 5, 10));
    const QString current = QStringLiteral("Ombrel Ravin Firmware 4.0.6370");
    const QString date = QStringLiteral("13:05:09 03/04/19");
    using B = QVector<bool>;

    QTest::newRow("fresh instrument") << QString() << current << QString() << QString() << false << early
                                      << B{false, true, true, true, true, true};
    QTest::newRow("six months to the second") << current << current << "4.0.6370" << date << false << early
                                              << B{false, false, false, false, false, false};
    QTest::newRow("one second later") << current << current << "4.0.6370" << date << false << late
                                      << B{false, false, false, false, true, true};
    QTest::newRow("stored differs before its last blank")
        << "Other Words 4.0.6370" << current << "4.0.6370" << date << false << early
        << B{false, false, false, false, false, false};
    QTest::newRow("firmware updated") << "Ombrel Ravin Firmware 4.0.6369" << current << "4.0.6370" << date << false
                                      << early << B{true, false, false, false, false, true};
    // A version reply that is no version (InstrumentVersion) tells no firmware
    // change and matches no backup.
    QTest::newRow("version reply without words") << "4.0.6370" << "4.0.6370" << "4.0.6370" << date << false << early
                                                 << B{false, false, false, true, false, true};
    QTest::newRow("version reply with a made-up number")
        << "Ombrel Ravin Firmware 4.0.6370" << "X1 what 4.0.6370" << "4.0.6370" << date << false << early
        << B{false, false, false, true, false, true};
    QTest::newRow("backup of older firmware") << QString() << "Ombrel Ravin Firmware 4.0.6371" << "4.0.6370" << date
                                              << false << early << B{false, false, false, true, false, true};
    QTest::newRow("not set yet in lower case") << QString() << current << "not set yet" << date << false << early
                                               << B{false, true, false, true, false, true};
    QTest::newRow("empty replies") << QString() << current << "4.0.6370" << date << true << early
                                   << B{false, true, true, true, true, true};
    // A record's answer that is neither the word for no record nor the
    // slot's value holds nothing: a garbled date, the word cut short, a reply
    // of the other slot.
    QTest::newRow("garbled date") << QString() << current << "4.0.6370" << "25:61:00 13/45/19" << false << early
                                  << B{false, false, true, false, true, true};
    QTest::newRow("version record's word cut short") << QString() << current << "NOT SET" << date << false << early
                                                     << B{false, true, false, true, false, true};
    QTest::newRow("date record's word cut short") << QString() << current << "4.0.6370" << "NOT SET" << false
                                                  << early << B{false, false, true, false, true, true};
    QTest::newRow("date record answered with a version") << QString() << current << "4.0.6370" << "4.0.6370"
                                                         << false << early << B{false, false, true, false, true, true};
}

void tst_DeviceBackup::checks()
{
    QFETCH(QString, stored);
    QFETCH(QString, versionReply);
    QFETCH(QString, backupVersion);
    QFETCH(QString, backupDate);
    QFETCH(bool, queriesFail);
    QFETCH(QDateTime, now);
    QFETCH(QVector<bool>, expected);

    VirtualDeviceClock clock(now);
    if (!stored.isEmpty())
        QSettings().setValue(QStringLiteral("FirmwareVersion"), stored);
    QVERIFY(f.setState({{QStringLiteral("backupRecord"),
                         QJsonObject{{QStringLiteral("version"), backupVersion}, {QStringLiteral("date"), backupDate}}}}));
    f.sim.AnswerCommands("^Version Get$", versionReply.toUtf8().constData());
    if (queriesFail)
        f.sim.FailCommands("^SYSTEM QUERY", 5);

    DeviceProfileDetail& page = *f.page;
    const QVector<bool> results{page.hasFirmwareBeenUpdated(),
                                page.isBackupVersionNotSet(),
                                page.isBackupDateNotSet(),
                                page.doBackupAndFirmwareVersionsNotMatch(),
                                page.isBackupExpired(),
                                page.isBackupRequired()};
    QCOMPARE(results, expected);
    QVERIFY(!f.commands().join(QLatin1Char('\n')).contains(QLatin1String("CONFIG"), Qt::CaseInsensitive));
}

void tst_DeviceBackup::checksShortCircuit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("backupVersion");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QStringList>("commands");

    const QString version = QStringLiteral("VERSION GET");
    const QString queryVersion = QStringLiteral("SYSTEM QUERY BACKUPVERSION");
    const QString queryDate = QStringLiteral("SYSTEM QUERY BACKUPDATE");
    // Each read is asked until two answers agree.
    const auto twice = [](const QStringList& reads) {
        QStringList asked;
        for (const QString& read : reads)
            asked << read << read;
        return asked;
    };
    QTest::newRow("firmware updated: one check")
        << "Ombrel Ravin Firmware 1.0.1" << "4.2.7105" << true << twice({version});
    QTest::newRow("no backup version: two checks") << QString() << QString() << true
                                                   << twice({version, queryVersion});
    QTest::newRow("all five") << QString() << "4.2.7105" << false
                              << twice({version, queryVersion, queryDate, queryVersion, version, queryDate});
}

void tst_DeviceBackup::checksShortCircuit()
{
    QFETCH(QString, stored);
    QFETCH(QString, backupVersion);
    QFETCH(bool, required);
    QFETCH(QStringList, commands);

    VirtualDeviceClock clock(QDateTime(QDate(2019, 5, 1), QTime(8, 0)));
    if (!stored.isEmpty())
        QSettings().setValue(QStringLiteral("FirmwareVersion"), stored);
    QVERIFY(f.setState({{QStringLiteral("backupRecord"), QJsonObject{{QStringLiteral("version"), backupVersion},
                                                                     {QStringLiteral("date"), "13:05:09 03/04/19"}}}}));
    f.sim.ClearCommandLog();
    QCOMPARE(f.page->isBackupRequired(), required);
    QStringList sent;
    for (const QString& line : f.commands())
        sent << line.toUpper();
    QCOMPARE(sent, commands);
}

void tst_DeviceBackup::proposedFileName_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");
    QTest::newRow("digits") << "901" << "Ombrel-Backup_901_2019-03-04T13_05_09.bkq";
    QTest::newRow("slash and dot") << "../9/0.1" << "Ombrel-Backup____9_0_1_2019-03-04T13_05_09.bkq";
    QTest::newRow("letters, dash, underscore, blank")
        << "Ab-9_z x" << "Ombrel-Backup_Ab-9_z_x_2019-03-04T13_05_09.bkq";
    QTest::newRow("none") << "" << "Ombrel-Backup__2019-03-04T13_05_09.bkq";
}

void tst_DeviceBackup::proposedFileName()
{
    QFETCH(QString, serial);
    QFETCH(QString, name);
    QCOMPARE(InstrumentBackup::proposedFileName(serial, QDateTime(QDate(2019, 3, 4), QTime(13, 5, 9))), name);
}

void tst_DeviceBackup::backupWritesFileAndRecordsVersion()
{
    VirtualDeviceClock clock(QDateTime(QDate(2019, 3, 4), QTime(13, 5, 9)));
    const QString proposed = m_folder->path() + QStringLiteral("/Ombrel-Backup_1042387_2019-03-04T13_05_09.bkq");
    QTemporaryDir other;
    const QString chosen = other.path() + QStringLiteral("/mine.bkq");
    answer({QStringLiteral("Ok|") + chosen, QStringLiteral("Ok")});

    f.child<QPushButton>("backupButton")->click();

    QCOMPARE(m_answerer->prompts().value(0), QStringLiteral("Select Instrument Backup File | ") + proposed);
    QCOMPARE(titles(), (QStringList{"Select Instrument Backup File", "Backup complete"}));
    QVERIFY(QFile::exists(chosen));
    QCOMPARE(QSettings().value(QStringLiteral("BackupDirectory")).toString(), other.path());
    QCOMPARE(backupRecord(QStringLiteral("version")), QStringLiteral("4.2.7105"));
    QVERIFY(QDateTime::fromString(backupRecord(QStringLiteral("date")), QStringLiteral("hh:mm:ss MM/dd/yy")).isValid());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    // The button records nothing in the settings; the instrument no longer asks for a backup.
    QVERIFY(!QSettings().contains(QStringLiteral("FirmwareVersion")));
    QVERIFY(!f.page->isBackupRequired());
}

void tst_DeviceBackup::backupFailures_data()
{
    // "cancel dialog", "cancel job", a command to refuse, "garble:" a command to answer with garbage, or a
    // version reply
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("boxes");   // after the file dialog
    QTest::addColumn<bool>("fileWritten");

    QTest::newRow("file dialog cancelled") << "cancel dialog" << QStringList() << false;
    QTest::newRow("job cancelled") << "cancel job" << QStringList{"Backup failed"} << false;
    QTest::newRow("version record refused") << "^SYSTEM CONFIG BACKUPVERSION" << QStringList{"Backup complete"}
                                            << true;
    // A reply that is no confirmation records nothing: the reminder would come back.
    QTest::newRow("version record garbled") << "garble:^SYSTEM CONFIG BACKUPVERSION"
                                            << QStringList{"Backup complete"} << true;
    QTest::newRow("factory level refused") << "^Access Set Level Factory$" << QStringList{"Backup complete"} << true;
    QTest::newRow("factory level garbled") << "garble:^Access Set Level Factory$" << QStringList{"Backup complete"}
                                           << true;
    QTest::newRow("version reply not a version") << "reply:Firmware 4.2;SYSTEM RESET"
                                                 << QStringList{"Backup complete"} << true;
    QTest::newRow("version reply with a final line feed") << "reply:Firmware 4.2\n"
                                                          << QStringList{"Backup complete"} << true;
    QTest::newRow("version reply too long") << "reply:Firmware 1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16"
                                            << QStringList{"Backup complete"} << true;
    // The version read before the backup and the one two answers after it
    // agree on differ: the one before is of another moment, and neither is
    // recorded. (One answer after it otherwise is outvoted:
    // backupToldAsTheInstrumentLeftIt.)
    QTest::newRow("version read before, of another firmware") << "fault:1|Ombrel Ravin Firmware 4.0.6370"
                                                             << QStringList{"Backup complete"} << true;
    // Readable, and no dotted version: nothing is made up from its last word.
    QTest::newRow("version reply with a made-up number") << "reply:X1 what 42" << QStringList{"Backup complete"}
                                                         << true;
}

void tst_DeviceBackup::backupFailures()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, boxes);
    QFETCH(bool, fileWritten);

    const QString path = m_folder->path() + QStringLiteral("/b.bkq");
    answer({fault == QLatin1String("cancel dialog") ? QStringLiteral("Cancel") : QStringLiteral("Ok|") + path,
            QStringLiteral("Ok")});
    QMetaObject::Connection cancelling;
    if (fault == QLatin1String("cancel job")) {
        cancelling = connect(f.source.get(), &DataSourceInterface::progressChanged, f.source.get(),
                             [this] { f.source->cancel(); });
    } else if (fault.startsWith(QLatin1String("reply:"))) {
        f.sim.AnswerCommands("^Version Get$", fault.mid(6).toUtf8().constData());
    } else if (fault.startsWith(QLatin1String("fault:"))) {
        // "fault:<occurrence>|<reply>": that "Version Get" answered with the reply, or cut short without one.
        const QString reply = fault.mid(6).section(QLatin1Char('|'), 1);
        QVERIFY(f.sim.FaultReply("^Version Get$", reply.isEmpty() ? 3 : 8, fault.mid(6).section(QLatin1Char('|'), 0, 0).toInt(),
                                 1, reply.toUtf8().constData()));
    } else if (fault.startsWith(QLatin1String("garble:"))) {
        f.sim.AnswerCommands(fault.mid(7).toUtf8().constData(), "#\x7f?");
    } else if (fault.startsWith(QLatin1Char('^'))) {
        f.sim.FailCommands(fault.toUtf8().constData(), 10);
    }

    QString reply = ReplyReader::ask(QStringLiteral("Version Get")).text();
    f.sim.ClearCommandLog();
    QVERIFY(!f.page->PerformBackup(reply));
    disconnect(cancelling);
    if (fault.startsWith(QLatin1String("fault:")))
        QCOMPARE(f.sim.ReplyFaultsApplied(), 1);
    f.sim.ClearReplyFaults();

    QCOMPARE(titles().mid(1), boxes);
    QCOMPARE(QFile::exists(path), fileWritten);
    QCOMPARE(backupRecord(QStringLiteral("version")), QString());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    // A reply that is not a version never goes back to the instrument.
    for (const QString& line : f.commands())
        QVERIFY2(!line.contains(QLatin1String("RESET"), Qt::CaseInsensitive), qPrintable(line));
    if (fault == QLatin1String("cancel dialog"))
        QCOMPARE(QSettings().value(QStringLiteral("BackupDirectory")).toString(), m_folder->path());
}

void tst_DeviceBackup::userLevelRefusedAfterTheBackup_data()
{
    QTest::addColumn<QString>("userReply"); // empty: refused; else given instead of the instrument's answer
    QTest::newRow("refused") << QString();
    QTest::newRow("garbled reply") << QStringLiteral("\x7f?\x01 zz");
}

// The backup and its record are done, but the instrument stays at the factory
// level (it refused the return, or its reply did not confirm it): the closing
// box says so.
void tst_DeviceBackup::userLevelRefusedAfterTheBackup()
{
    QFETCH(QString, userReply);
    const QString path = m_folder->path() + QStringLiteral("/b.bkq");
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok")});
    if (userReply.isEmpty())
        f.sim.FailCommands("^Access Set Level User$", 5);
    else
        f.sim.AnswerCommands("^Access Set Level User$", userReply.toUtf8().constData());
    QString reply = ReplyReader::ask(QStringLiteral("Version Get")).text();
    QVERIFY(f.page->PerformBackup(reply));
    QCOMPARE(titles(), (QStringList{"Select Instrument Backup File", "Backup complete"}));
    QVERIFY2(m_answerer->prompts().last().endsWith(AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory)),
             qPrintable(m_answerer->prompts().last()));
    QCOMPARE(f.accessLevel(), QStringLiteral("FACTORY"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(backupRecord(QStringLiteral("version")), QStringLiteral("4.2.7105"));
}

void tst_DeviceBackup::restore_data()
{
    QTest::addColumn<QString>("file");      // "backup", "truncated"
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("restored");

    QTest::newRow("question cancelled") << "backup" << QStringList{"Cancel"} << QStringList{"Restore instrument"}
                                        << false;
    // The question has no default button: Enter alone (no answer) replaces nothing.
    QTest::newRow("Enter only") << "backup" << QStringList() << QStringList{"Restore instrument"} << false;
    QTest::newRow("restored") << "backup" << QStringList{"Ok"} << QStringList{"Restore instrument", "Restore complete"}
                              << true;
    QTest::newRow("truncated file") << "truncated" << QStringList{"Ok", "Ok"}
                                    << QStringList{"Restore instrument", "Restore failed"} << false;
}

// The instrument replaced its content and only the answer to its last
// progress poll did not come back as it was: the box never says that the
// instrument was not restored.
void tst_DeviceBackup::restoreEndUnconfirmed_data()
{
    QTest::addColumn<int>("kind"); // the simulator's reply fault on the last "GetProgress"
    QTest::newRow("lost") << 1;
    QTest::newRow("garbled") << 0;
    QTest::newRow("stale") << 2;
    QTest::newRow("cut short") << 3;
}

void tst_DeviceBackup::restoreEndUnconfirmed()
{
    QFETCH(int, kind);
    const QString path = m_folder->path() + QStringLiteral("/whole.bkq");
    backUpFanDeck(path);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(SimulatedContent::setList(f.sim, QStringLiteral("libraries"), {}));
    // Four polls of 25 %: the fourth answers the end of the job.
    f.sim.SetProgressStep(25);
    QVERIFY(f.sim.FaultReply("^GetProgress$", kind, 4, 1, nullptr));
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok"), QStringLiteral("Ok")});
    f.child<QPushButton>("restoreButton")->click();
    QVERIFY(f.sim.ReplyFaultsApplied() > 0);
    SimulatedInstrument::clearFaults(f.sim);

    QCOMPARE(SimulatedContent::names(f.sim, QStringLiteral("libraries")), QStringList{"Fan Deck"});
    const QString told = m_answerer->prompts().last();
    QVERIFY2(!told.contains(QLatin1String("was not restored")), qPrintable(told));
    QVERIFY2(told.startsWith(QLatin1String("Restore not confirmed | The instrument did not confirm the end of the "
                                           "restore: it may have been restored from ")),
             qPrintable(told));
}

// The box after a backup whose replies did not all come back as they were:
// its title and each of its sentences say what the instrument and the file
// hold, and what is not confirmed is told as not confirmed, never as not done.
void tst_DeviceBackup::backupToldAsTheInstrumentLeftIt_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("earlier");  // the version the instrument's backup record holds before; empty: none
    QTest::addColumn<QString>("title");    // of the last box
    QTest::addColumn<QString>("told");     // a sentence it holds
    QTest::addColumn<bool>("backedUp");    // a whole backup at the path
    QTest::addColumn<bool>("recorded");    // the instrument holds the firmware version of the backup
    QTest::addColumn<int>("monthsAhead");  // the computer's clock ahead of the instrument's
    QTest::addColumn<bool>("partTaken");   // a file lies at "<chosen>.part.bkq" before the backup

    const QString none;
    const QString thisFirmware = QStringLiteral("4.2.7105");
    // Two polls of 50 %: the second answers the end of the job.
    QTest::newRow("last progress reply lost")
        << QStringList{"^GetProgress$|1|2|1"} << none << "Backup not confirmed" << "it may be a complete backup"
        << true << false << 0 << false;
    QTest::newRow("last progress reply lost, an earlier record of this firmware")
        << QStringList{"^GetProgress$|1|2|1"} << thisFirmware << "Backup not confirmed"
        << "it will not ask for a backup at its next connection" << true << true << 0 << false;
    QTest::newRow("last progress reply garbled")
        << QStringList{"^GetProgress$|0|2|1"} << none << "Backup not confirmed" << "it may be a complete backup"
        << true << false << 0 << false;
    QTest::newRow("start carried out, reply lost")
        << QStringList{"^start backup;|1|1|1"} << none << "Backup failed" << "It was told to stop, and it confirmed"
        << false << false << 0 << false;
    // The job still runs after the poll: it is stopped, and no backup is there.
    QTest::newRow("first progress reply lost")
        << QStringList{"^GetProgress$|1|1|1"} << none << "Backup failed" << "It was told to stop, and it confirmed"
        << false << false << 0 << false;
    QTest::newRow("start carried out, reply garbled, the stop's reply lost")
        << QStringList{"^start backup;|0|1|1", "^Abort$|1|1|1"} << none << "Backup failed"
        << "its answer to the stop was lost" << false << false << 0 << false;
    QTest::newRow("version record carried out, reply lost")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|1|1|1"} << none << "Backup complete"
        << "The instrument was backed up to" << true << true << 0 << false;
    QTest::newRow("version record carried out, reply garbled")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|0|1|1"} << none << "Backup complete"
        << "The instrument was backed up to" << true << true << 0 << false;
    QTest::newRow("version record carried out, reply read as a refusal")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|1"} << none << "Backup complete"
        << "The instrument was backed up to" << true << true << 0 << false;
    QTest::newRow("version record refused")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0"} << none << "Backup complete"
        << "refused to record the firmware version" << true << false << 0 << false;
    // A read-back whose reply was lost once is asked again.
    QTest::newRow("version record refused, its read-back lost once")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0", "^SYSTEM QUERY BACKUPVERSION$|1|1|1"} << none
        << "Backup complete" << "refused to record the firmware version" << true << false << 0 << false;
    QTest::newRow("version record refused, its read-back lost")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0", "^SYSTEM QUERY BACKUPVERSION$|1|1|1",
                      "^SYSTEM QUERY BACKUPVERSION$|1|2|1", "^SYSTEM QUERY BACKUPVERSION$|1|3|1"}
        << none
        << "Backup complete" << "did not confirm that it recorded the firmware version" << true << false << 0 << false;
    // What the reminder will do rests on every reply of its rule.
    QTest::newRow("version record refused, the record's date unread")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0", "^SYSTEM QUERY BACKUPDATE$|1|1|1",
                      "^SYSTEM QUERY BACKUPDATE$|1|2|1", "^SYSTEM QUERY BACKUPDATE$|1|3|1"}
        << none
        << "Backup complete" << "whether the instrument will ask for a backup again at its next connection is not known"
        << true << false << 0 << false;
    // One answer of the version after the backup otherwise is outvoted: the
    // version two answers agree on is the one read before, and is recorded.
    QTest::newRow("the version read after the backup answered once with another firmware")
        << QStringList{"^Version Get$|8|1|1|Ombrel Ravin Firmware 4.0.6370"} << none << "Backup complete"
        << "The instrument was backed up to" << true << true << 0 << false;
    QTest::newRow("the version read after the backup cut short once")
        << QStringList{"^Version Get$|3|2|1"} << none << "Backup complete" << "The instrument was backed up to" << true
        << true << 0 << false;
    QTest::newRow("version record refused, an earlier record of other firmware")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0"} << "4.1.7000" << "Backup complete"
        << "the instrument will ask for a backup again at its next connection" << true << false << 0 << false;
    // Nothing at the part's name is written over: the file there stays as it was.
    QTest::newRow("a file at the part's name")
        << QStringList() << none << "Backup complete" << "The instrument was backed up to" << true << true << 0 << true;
    // The record holds this firmware, but its date is more than six months
    // behind the computer's clock: the reminder comes.
    QTest::newRow("last progress reply lost, an earlier record of this firmware, the computer's clock 7 months ahead")
        << QStringList{"^GetProgress$|1|2|1"} << thisFirmware << "Backup not confirmed"
        << "the instrument will ask for a backup again at its next connection" << true << true << 7 << false;
    // The reminder's sentence reads the record as a record: "SUCCESS" is
    // none. Two answers alike are the record; one is outvoted.
    QTest::newRow("last progress reply lost, an earlier record of this firmware, the record read as \"SUCCESS\"")
        << QStringList{"^GetProgress$|1|2|1", "^SYSTEM QUERY BACKUPVERSION$|8|1|0|SUCCESS",
                      "^SYSTEM QUERY BACKUPVERSION$|8|2|0|SUCCESS"}
        << thisFirmware
        << "Backup not confirmed" << "its backup record could not be read" << true << true << 0 << false;
    QTest::newRow("last progress reply lost, an earlier record of this firmware, the record read once as \"SUCCESS\"")
        << QStringList{"^GetProgress$|1|2|1", "^SYSTEM QUERY BACKUPVERSION$|8|1|0|SUCCESS"} << thisFirmware
        << "Backup not confirmed" << "so it will not ask for a backup at its next connection" << true << true << 0
        << false;
    // The date read as a date or as the word for no record: an empty answer is neither.
    QTest::newRow("last progress reply lost, an earlier record of this firmware, the record's date answered empty")
        << QStringList{"^GetProgress$|1|2|1", "^SYSTEM QUERY BACKUPDATE$|8|1|0|", "^SYSTEM QUERY BACKUPDATE$|8|2|0|"}
        << thisFirmware
        << "Backup not confirmed" << "its backup record could not be read" << true << true << 0 << false;
    QTest::newRow("last progress reply lost, an earlier record of this firmware, the record's date answered empty once")
        << QStringList{"^GetProgress$|1|2|1", "^SYSTEM QUERY BACKUPDATE$|8|1|0|"} << thisFirmware
        << "Backup not confirmed" << "so it will not ask for a backup at its next connection" << true << true << 0
        << false;
    // A record is decided by two reads that agree, never by one: one
    // answer otherwise is outvoted.
    QTest::newRow("version record refused, its first read-back answered with this firmware")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0", "^SYSTEM QUERY BACKUPVERSION$|8|1|0|4.2.7105"} << none
        << "Backup complete" << "refused to record the firmware version" << true << false << 0 << false;
    QTest::newRow("version record refused, its second read-back answered with this firmware")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0", "^SYSTEM QUERY BACKUPVERSION$|8|2|0|4.2.7105"} << none
        << "Backup complete" << "refused to record the firmware version" << true << false << 0 << false;
    QTest::newRow("version record carried out, reply lost, its first read-back answered \"SUCCESS\"")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|1|1|1", "^SYSTEM QUERY BACKUPVERSION$|8|1|0|SUCCESS"} << none
        << "Backup complete" << "The instrument was backed up to" << true << true << 0 << false;
    QTest::newRow("version record carried out, reply read as a refusal, its first read-back answered \"NOT SET YET\"")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|1", "^SYSTEM QUERY BACKUPVERSION$|8|1|0|NOT SET YET"} << none
        << "Backup complete" << "The instrument was backed up to" << true << true << 0 << false;
    // A start or a poll answered with a refusal after the instrument went on
    // with the job: it is asked, stopped, and no part of a backup is left.
    QTest::newRow("start carried out, reply read as a refusal")
        << QStringList{"^start backup;|7|1|1"} << none << "Backup failed" << "It was told to stop, and it confirmed"
        << false << false << 0 << false;
    QTest::newRow("first progress poll carried out, reply read as a refusal")
        << QStringList{"^GetProgress$|7|1|1"} << none << "Backup failed" << "It was told to stop, and it confirmed"
        << false << false << 0 << false;
    QTest::newRow("start carried out, reply read as a refusal, the stop's reply lost")
        << QStringList{"^start backup;|7|1|1", "^Abort$|1|1|0"} << none << "Backup failed"
        << "its answer to the stop was lost" << false << false << 0 << false;
    // Asked whether a job runs, the instrument's answer is no word that none
    // does: the start may have been carried out, and it is stopped.
    QTest::newRow("start carried out, reply read as a refusal, the progress poll garbled")
        << QStringList{"^start backup;|7|1|1", "^GetProgress$|0|1|1"} << none << "Backup failed"
        << "it may have started. It was told to stop" << false << false << 0 << false;
}

void tst_DeviceBackup::backupToldAsTheInstrumentLeftIt()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, earlier);
    QFETCH(QString, title);
    QFETCH(QString, told);
    QFETCH(bool, backedUp);
    QFETCH(bool, recorded);
    QFETCH(int, monthsAhead);
    QFETCH(bool, partTaken);

    std::unique_ptr<VirtualDeviceClock> clock;
    if (monthsAhead > 0)
        clock = std::make_unique<VirtualDeviceClock>(QDateTime::currentDateTime().addMonths(monthsAhead));
    if (!earlier.isEmpty())
        QVERIFY(f.setState({{QStringLiteral("backupRecord"),
                             QJsonObject{{QStringLiteral("version"), earlier},
                                         {QStringLiteral("date"), QStringLiteral("08:00:00 01/02/19")}}}}));
    const QString path = m_folder->path() + QStringLiteral("/b.bkq");
    const QByteArray taken("not a backup: a file of the user's");
    if (partTaken) {
        QFile part(path + QStringLiteral(".part.bkq"));
        QVERIFY(part.open(QIODevice::WriteOnly) && part.write(taken) == taken.size());
    }
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok")});
    QString reply = ReplyReader::ask(QStringLiteral("Version Get")).text();
    QVERIFY(fault(faults));
    f.page->PerformBackup(reply);
    QCOMPARE(f.sim.ReplyFaultsApplied(), faults.size());
    SimulatedInstrument::clearFaults(f.sim);
    letTheJobRun();

    const QString box = m_answerer->prompts().last();
    QCOMPARE(titles().last(), title);
    QVERIFY2(box.contains(told), qPrintable(box));
    QCOMPARE(QFile::exists(path), backedUp);
    QCOMPARE(backupRecord(QStringLiteral("version")), recorded ? QStringLiteral("4.2.7105") : earlier);
    if (partTaken) {
        QFile part(path + QStringLiteral(".part.bkq"));
        QVERIFY(part.open(QIODevice::ReadOnly));
        QCOMPARE(part.readAll(), taken);
    }
    // Nothing of the job is left beside the chosen file unless the box names it.
    QCOMPARE(unnamedFiles(QStringLiteral("b.bkq"), box).join(QLatin1Char(' ')),
             partTaken ? QStringLiteral("b.bkq.part.bkq") : QString());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    // Nothing said denies what is there.
    if (backedUp)
        QVERIFY2(!box.contains(QLatin1String("was not backed up")), qPrintable(box));
    if (recorded) {
        for (const QString& denial : {QStringLiteral("did not record"), QStringLiteral("refused to record")})
            QVERIFY2(!box.contains(denial), qPrintable(box));
    }
    QVERIFY2(!box.contains(QLatin1String("did not start")), qPrintable(box));
    // A stop that is told was sent.
    if (box.contains(QLatin1String("told to stop")))
        QVERIFY2(f.commands().contains(QStringLiteral("Abort")), qPrintable(f.commands().join(QLatin1Char('\n'))));
    // What the box says of the reminder is what the reminder's rule makes
    // of the instrument.
    if (box.contains(QLatin1String("will ask for a backup again at its next connection.")))
        QVERIFY2(f.page->isBackupRequired(), qPrintable(box));
    if (box.contains(QLatin1String("will not ask for a backup")))
        QVERIFY2(!f.page->isBackupRequired(), qPrintable(box));
}

void tst_DeviceBackup::restoreToldAsTheInstrumentLeftIt_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("title"); // of the last box
    QTest::addColumn<QString>("told");  // a sentence it holds
    QTest::addColumn<bool>("restored"); // the instrument holds the backup's content

    // Two polls of 50 %: the second answers the end of the job.
    QTest::newRow("last progress reply lost")
        << QStringList{"^GetProgress$|1|2|1"} << "Restore not confirmed"
        << "The instrument's answer to a progress poll was lost" << true;
    QTest::newRow("last progress reply garbled")
        << QStringList{"^GetProgress$|0|2|1"} << "Restore not confirmed" << "A progress reply did not read" << true;
    // The job still runs after the poll: it is stopped.
    QTest::newRow("first progress reply lost")
        << QStringList{"^GetProgress$|1|1|1"} << "Restore not confirmed" << "It was told to stop, and it confirmed"
        << false;
    QTest::newRow("first progress reply an impossible figure")
        << QStringList{"^GetProgress$|8|1|1|150"} << "Restore not confirmed"
        << "It was told to stop, and it confirmed" << false;
    // The instrument gone, nothing reported: the driver's refusal is not the instrument's word.
    QTest::newRow("instrument unplugged at the second progress poll")
        << QStringList{"^GetProgress$|9|2|0"} << "Restore not confirmed"
        << "The connection to the instrument was lost before the operation was complete" << false;
    QTest::newRow("start carried out, reply lost")
        << QStringList{"^start restore;|1|1|1"} << "Restore not confirmed"
        << "It was told to stop, and it confirmed that nothing runs any longer" << false;
    QTest::newRow("start carried out, reply garbled")
        << QStringList{"^start restore;|0|1|1"} << "Restore not confirmed"
        << "It was told to stop, and it confirmed that nothing runs any longer" << false;
    QTest::newRow("start carried out, reply garbled, the stop's reply garbled")
        << QStringList{"^start restore;|0|1|1", "^Abort$|0|1|1"} << "Restore not confirmed"
        << "its answer to the stop did not read" << false;
    QTest::newRow("start refused") << QStringList{"^start restore;|7|1|0"} << "Restore failed"
                                   << "The instrument did not start the operation" << false;
    // The refusal belongs to a start the instrument carried out, or a poll
    // at which its job went on: it is asked, and stopped.
    QTest::newRow("start carried out, reply read as a refusal")
        << QStringList{"^start restore;|7|1|1"} << "Restore not confirmed"
        << "It was told to stop, and it confirmed that nothing runs any longer" << false;
    QTest::newRow("first progress poll carried out, reply read as a refusal")
        << QStringList{"^GetProgress$|7|1|1"} << "Restore not confirmed"
        << "It was told to stop, and it confirmed that nothing runs any longer" << false;
    // Asked whether a job runs, no answer came back: no word that none does.
    QTest::newRow("start carried out, reply read as a refusal, the progress poll lost")
        << QStringList{"^start restore;|7|1|1", "^GetProgress$|1|1|1"} << "Restore not confirmed"
        << "it may have started. It was told to stop" << false;
    // A refusal is told as one, not as silence.
    QTest::newRow("first progress poll refused")
        << QStringList{"^GetProgress$|7|1|0"} << "Restore not confirmed" << "The instrument refused a progress poll"
        << false;
}

// One box, one statement: a restore that may have happened is never told as
// not done, and one that did not start never as one that may have.
void tst_DeviceBackup::restoreToldAsTheInstrumentLeftIt()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, title);
    QFETCH(QString, told);
    QFETCH(bool, restored);

    const QString path = m_folder->path() + QStringLiteral("/whole.bkq");
    backUpFanDeck(path);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(SimulatedContent::setList(f.sim, QStringLiteral("libraries"), {}));
    QVERIFY(fault(faults));
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok"), QStringLiteral("Ok")});
    f.child<QPushButton>("restoreButton")->click();
    QCOMPARE(f.sim.ReplyFaultsApplied(), faults.size());
    SimulatedInstrument::clearFaults(f.sim);
    letTheJobRun();

    QCOMPARE(SimulatedContent::names(f.sim, QStringLiteral("libraries")),
             restored ? QStringList{"Fan Deck"} : QStringList());
    const QString box = m_answerer->prompts().last();
    QCOMPARE(titles().last(), title);
    QVERIFY2(box.contains(told), qPrintable(box));
    QStringList contradictions =
        title == QLatin1String("Restore failed")
            ? QStringList{"may have"}
            : QStringList{"was not restored", "did not start", "ended the operation before it was complete"};
    // A restore the instrument completed was not stopped.
    if (restored)
        contradictions << QStringLiteral("confirmed the stop");
    for (const QString& contradiction : contradictions)
        QVERIFY2(!box.contains(contradiction), qPrintable(box));
    // A stop that is told was sent.
    if (box.contains(QLatin1String("told to stop")))
        QVERIFY2(f.commands().contains(QStringLiteral("Abort")), qPrintable(f.commands().join(QLatin1Char('\n'))));
}

// What the instrument's job left is no whole backup file (emptied, or cut to
// half after the instrument wrote it), whether the instrument confirmed the
// end of the job or not: the box says there is no backup, nothing of the new
// file is left, and a backup the user chose to replace is still there, whole.
void tst_DeviceBackup::partOfABackupIsNotLeft_data()
{
    QTest::addColumn<double>("keep");        // of the written file's length
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("older");         // a whole backup lies at the chosen path

    QTest::newRow("emptied, last progress reply lost") << 0.0 << QStringList{"^GetProgress$|1|2|1"} << false;
    QTest::newRow("cut to half, end confirmed, an older backup chosen") << 0.5 << QStringList() << true;
    QTest::newRow("cut to half, last progress reply lost, an older backup chosen")
        << 0.5 << QStringList{"^GetProgress$|1|2|1"} << true;
}

void tst_DeviceBackup::partOfABackupIsNotLeft()
{
    QFETCH(double, keep);
    QFETCH(QStringList, faults);
    QFETCH(bool, older);

    const QString path = m_folder->path() + QStringLiteral("/part.bkq");
    QByteArray olderBackup;
    if (older) {
        backUpFanDeck(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        olderBackup = file.readAll();
        QVERIFY(BackupFileForm::read(olderBackup));
    }
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok")});
    QString reply = ReplyReader::ask(QStringLiteral("Version Get")).text();
    QVERIFY(fault(faults));
    {
        const BackupFileCutter cutter(keep);
        f.page->PerformBackup(reply);
        QCOMPARE(cutter.cuts(), 1);
    }
    QCOMPARE(f.sim.ReplyFaultsApplied(), faults.size());
    SimulatedInstrument::clearFaults(f.sim);

    const QString box = m_answerer->prompts().last();
    QCOMPARE(titles().last(), QStringLiteral("Backup failed"));
    QVERIFY2(box.contains(QLatin1String("The part that was written was removed.")), qPrintable(box));
    // An older backup the user chose to replace is named as there, as it
    // was, in the one sentence that says no new backup was kept; nothing
    // else in the box speaks of the new file.
    const QString sentence = (older ? QStringLiteral("the file at %1 is as it was before and no new backup was kept: ")
                                    : QStringLiteral("no backup was kept at %1: "))
                                 .arg(QDir::toNativeSeparators(path));
    QVERIFY2(box.section(QLatin1Char('\n'), 0, 0).contains(sentence, Qt::CaseInsensitive), qPrintable(box));
    QVERIFY2(!box.contains(QLatin1String("shows no backup")), qPrintable(box));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             older ? QStringList{"part.bkq"} : QStringList());
    if (older) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), olderBackup);
    }
}

void tst_DeviceBackup::restore()
{
    QFETCH(QString, file);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(bool, restored);

    const QString path = m_folder->path() + QStringLiteral("/whole.bkq");
    backUpFanDeck(path);
    if (QTest::currentTestFailed())
        return;
    if (file == QLatin1String("truncated")) {
        QFile backup(path);
        QVERIFY(backup.open(QIODevice::ReadWrite));
        QVERIFY(backup.resize(backup.size() / 2));
    }
    QVERIFY(SimulatedContent::setList(f.sim, QStringLiteral("libraries"), {}));
    QTemporaryDir elsewhere;
    QSettings().setValue(QStringLiteral("BackupDirectory"), elsewhere.path());
    f.sim.ClearCommandLog();

    answers.prepend(QStringLiteral("Ok|") + path);
    answer(answers);
    f.child<QPushButton>("restoreButton")->click();

    QCOMPARE(m_answerer->prompts().value(0), QStringLiteral("Select Instrument Backup File | ") + elsewhere.path());
    QCOMPARE(titles().mid(1), boxes);
    QCOMPARE(QSettings().value(QStringLiteral("BackupDirectory")).toString(), m_folder->path());
    QCOMPARE(SimulatedContent::names(f.sim, QStringLiteral("libraries")),
             restored ? QStringList{"Fan Deck"} : QStringList());
    if (boxes.size() == 1)
        QCOMPARE(f.commands(), QStringList());
}

// The progress dialog's Cancel while the instrument restores: the job is
// stopped, "Restore cancelled" says so, and the instrument's content is what it
// was before.
void tst_DeviceBackup::restoreCancelledChangesNothing()
{
    QVERIFY(SimulatedContent::setList(f.sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Fan Deck"), {QStringLiteral("Red")})}));
    setPasswords(QStringLiteral("1234"), QStringLiteral("5678"));
    const QString path = m_folder->path() + QStringLiteral("/whole.bkq");
    QString errorText;
    QVERIFY2(f.source->BackupInstrument(path, &errorText), qPrintable(errorText));
    QVERIFY(SimulatedContent::setList(f.sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Newer"), {QStringLiteral("Blue")})}));
    setPasswords(QStringLiteral("4321"), QStringLiteral("8765"));
    const QJsonObject libraries = section(QStringLiteral("libraries"));
    const QJsonObject profiles = section(QStringLiteral("profiles"));

    QProgressDialog dialog;
    connect(f.source.get(), &DataSourceInterface::progressChanged, &dialog, &QProgressDialog::setValue);
    connect(&dialog, &QProgressDialog::canceled, f.source.get(), &DataSourceInterface::cancel);
    const QMetaObject::Connection pressing =
        connect(f.source.get(), &DataSourceInterface::progressChanged, &dialog, [&dialog] {
            if (QPushButton* cancel = dialog.findChild<QPushButton*>())
                cancel->click();
        });
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok"), QStringLiteral("Ok")});
    f.child<QPushButton>("restoreButton")->click();
    disconnect(pressing);

    // Stopped after it started: the instrument may have replaced part of its
    // content before the stop, and the box does not deny it.
    QCOMPARE(titles(), (QStringList{"Select Instrument Backup File", "Restore instrument", "Restore cancelled"}));
    QVERIFY(f.commands().contains(QStringLiteral("Abort")));
    // The box opens with who stopped it, the user, and what the instrument
    // answered to the stop; it does not say that the end went unconfirmed.
    const QString box = m_answerer->prompts().last();
    QVERIFY2(box.startsWith(QLatin1String("Restore cancelled | You cancelled the operation before it was complete. "
                                          "The instrument was told to stop, and it confirmed")),
             qPrintable(box));
    QVERIFY2(!box.contains(QLatin1String("did not confirm the end")), qPrintable(box));
    QVERIFY2(!box.contains(QLatin1String("The instrument reported")), qPrintable(box));
    QCOMPARE(section(QStringLiteral("libraries")), libraries);
    QCOMPARE(section(QStringLiteral("profiles")), profiles);
    QCOMPARE(SimulatedContent::names(f.sim, QStringLiteral("libraries")), QStringList{"Newer"});
}

// The backup file holds the security password and the PINs enciphered, never
// as they are; a restore gives them back exactly.
void tst_DeviceBackup::backupSealsThePasswords()
{
    const QString security = QStringLiteral("8326154970");
    const QString pin = QStringLiteral("Pin#7Q");
    setPasswords(security, pin);
    const QJsonObject device = section(QStringLiteral("device"));
    const QJsonObject profiles = section(QStringLiteral("profiles"));
    const QString path = m_folder->path() + QStringLiteral("/sealed.bkq");
    QString errorText;
    QVERIFY2(f.source->BackupInstrument(path, &errorText), qPrintable(errorText));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains(security.toLatin1()));
    QVERIFY(!bytes.contains(pin.toLatin1()));
    const QJsonObject saved = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("state")).toObject();
    QVERIFY(saved.value(QStringLiteral("device")).toObject().value(QStringLiteral("SecurityPassword")).isObject());
    for (const QJsonValue& profile : saved.value(QStringLiteral("profiles")).toObject().value(QStringLiteral("list")).toArray())
        QVERIFY(profile.toObject().value(QStringLiteral("password")).isObject());

    setPasswords(QStringLiteral("1"), QStringLiteral("2"));
    QVERIFY2(f.source->RestoreInstrument(path, &errorText), qPrintable(errorText));
    QCOMPARE(section(QStringLiteral("device")), device);
    QCOMPARE(section(QStringLiteral("profiles")), profiles);
}

// A backup written before the passwords were sealed (format 1, passwords as
// they are) still restores, passwords and all.
void tst_DeviceBackup::clearTextBackupStillRestores()
{
    const QString path = m_folder->path() + QStringLiteral("/older.bkq");
    QString errorText;
    QVERIFY2(f.source->BackupInstrument(path, &errorText), qPrintable(errorText));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject backup = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject state = backup.value(QStringLiteral("state")).toObject();
    QJsonObject device = state.value(QStringLiteral("device")).toObject();
    device.insert(QStringLiteral("SecurityPassword"), QStringLiteral("1234"));
    state.insert(QStringLiteral("device"), device);
    QJsonObject profiles = state.value(QStringLiteral("profiles")).toObject();
    QJsonArray list = profiles.value(QStringLiteral("list")).toArray();
    for (int i = 0; i < list.size(); ++i) {
        QJsonObject profile = list.at(i).toObject();
        profile.insert(QStringLiteral("password"), QStringLiteral("Pin%1").arg(i));
        list.replace(i, profile);
    }
    profiles.insert(QStringLiteral("list"), list);
    state.insert(QStringLiteral("profiles"), profiles);
    backup.insert(QStringLiteral("state"), state);
    backup.insert(QStringLiteral("ombrelBackup"), 1);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(backup).toJson(QJsonDocument::Compact));
    file.close();

    QVERIFY2(f.source->RestoreInstrument(path, &errorText), qPrintable(errorText));
    QCOMPARE(section(QStringLiteral("device")).value(QStringLiteral("SecurityPassword")).toString(),
             QStringLiteral("1234"));
    const QJsonArray restored = SimulatedContent::list(f.sim, QStringLiteral("profiles"));
    QCOMPARE(restored.size(), list.size());
    for (int i = 0; i < restored.size(); ++i)
        QCOMPARE(restored.at(i).toObject().value(QStringLiteral("password")).toString(), QStringLiteral("Pin%1").arg(i));
}

void tst_DeviceBackup::reminder_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("sent");

    QTest::newRow("abort") << QStringList{"Abort"} << false << false;
    // The box has no default button: Enter alone (no answer) starts no backup.
    QTest::newRow("Enter only") << QStringList() << false << false;
    QTest::newRow("save cancelled") << QStringList{"Ok", "Cancel"} << false << true;
    QTest::newRow("backed up") << QStringList{"Ok", "Ok|%1/r.bkq", "Ok"} << true << true;
}

void tst_DeviceBackup::reminder()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, result);
    QFETCH(bool, sent);

    for (QString& line : answers)
        line = line.arg(m_folder->path());
    answer(answers);
    QCOMPARE(f.page->showBackupReminder(), result);
    QCOMPARE(m_answerer->prompts().value(0),
             QStringLiteral("Backup Reminder | Morvex strongly recommends that you backup your instrument at this "
                            "point. Click OK to perform backup."));
    QCOMPARE(!f.commands().isEmpty(), sent);
    QCOMPARE(backupRecord(QStringLiteral("version")), result ? QStringLiteral("4.2.7105") : QString());
}

QTEST_MAIN(tst_DeviceBackup)
#include "tst_DeviceBackup.moc"
