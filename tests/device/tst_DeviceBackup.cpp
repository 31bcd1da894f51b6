#include "AccessLevelGuard.h"
#include "BackupStatus.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "InstrumentBackup.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"
#include "VirtualDeviceClock.h"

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
    // (the simulator's kinds); true when each one took.
    bool fault(const QStringList& faults)
    {
        for (const QString& spec : faults) {
            const QStringList part = spec.split(QLatin1Char('|'));
            if (part.size() != 4
                || !f.sim.FaultReply(part.at(0).toUtf8().constData(), part.at(1).toInt(), part.at(2).toInt(),
                                     part.at(3).toInt(), nullptr))
                return false;
        }
        return true;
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
    QTest::newRow("garbled date") << QString() << current << "4.0.6370" << "25:61:00 13/45/19" << false << early
                                  << B{false, false, false, false, true, true};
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
    QTest::newRow("firmware updated: one check")
        << "Ombrel Ravin Firmware 1.0.1" << "4.2.7105" << true << QStringList{version};
    QTest::newRow("no backup version: two checks") << QString() << QString() << true
                                                   << QStringList{version, queryVersion};
    QTest::newRow("all five") << QString() << "4.2.7105" << false
                              << QStringList{version, queryVersion, queryDate, queryVersion, version, queryDate};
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
    } else if (fault.startsWith(QLatin1String("garble:"))) {
        f.sim.AnswerCommands(fault.mid(7).toUtf8().constData(), "#\x7f?");
    } else if (fault.startsWith(QLatin1Char('^'))) {
        f.sim.FailCommands(fault.toUtf8().constData(), 10);
    }

    QString reply = ReplyReader::ask(QStringLiteral("Version Get")).text();
    f.sim.ClearCommandLog();
    QVERIFY(!f.page->PerformBackup(reply));
    disconnect(cancelling);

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
    QTest::addColumn<QString>("title");    // of the last box
    QTest::addColumn<QString>("told");     // a sentence it holds
    QTest::addColumn<bool>("backedUp");    // a whole backup at the path
    QTest::addColumn<bool>("recorded");    // the instrument holds the firmware version of the backup

    // Two polls of 50 %: the second answers the end of the job.
    QTest::newRow("last progress reply lost")
        << QStringList{"^GetProgress$|1|2|1"} << "Backup not confirmed" << "it may be a complete backup" << true
        << false;
    QTest::newRow("last progress reply garbled")
        << QStringList{"^GetProgress$|0|2|1"} << "Backup not confirmed" << "it may be a complete backup" << true
        << false;
    QTest::newRow("start carried out, reply lost")
        << QStringList{"^start backup;|1|1|1"} << "Backup failed" << "It was told to stop, and it confirmed the stop."
        << false << false;
    QTest::newRow("start carried out, reply garbled, the stop's reply lost")
        << QStringList{"^start backup;|0|1|1", "^Abort$|1|1|1"} << "Backup failed"
        << "its answer to the stop was lost" << false << false;
    QTest::newRow("version record carried out, reply lost")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|1|1|1"} << "Backup complete"
        << "did not confirm that it recorded the firmware version" << true << true;
    QTest::newRow("version record carried out, reply garbled")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|0|1|1"} << "Backup complete"
        << "did not confirm that it recorded the firmware version" << true << true;
    QTest::newRow("version record refused")
        << QStringList{"^SYSTEM CONFIG BACKUPVERSION|7|1|0"} << "Backup complete"
        << "refused to record the firmware version" << true << false;
}

void tst_DeviceBackup::backupToldAsTheInstrumentLeftIt()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, title);
    QFETCH(QString, told);
    QFETCH(bool, backedUp);
    QFETCH(bool, recorded);

    const QString path = m_folder->path() + QStringLiteral("/b.bkq");
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok")});
    QString reply = ReplyReader::ask(QStringLiteral("Version Get")).text();
    QVERIFY(fault(faults));
    f.page->PerformBackup(reply);
    QCOMPARE(f.sim.ReplyFaultsApplied(), faults.size());
    SimulatedInstrument::clearFaults(f.sim);

    const QString box = m_answerer->prompts().last();
    QCOMPARE(titles().last(), title);
    QVERIFY2(box.contains(told), qPrintable(box));
    QCOMPARE(QFile::exists(path), backedUp);
    QCOMPARE(backupRecord(QStringLiteral("version")), recorded ? QStringLiteral("4.2.7105") : QString());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    // Nothing said denies what is there.
    if (backedUp)
        QVERIFY2(!box.contains(QLatin1String("was not backed up")), qPrintable(box));
    if (recorded)
        QVERIFY2(!box.contains(QLatin1String("did not record")), qPrintable(box));
    QVERIFY2(!box.contains(QLatin1String("did not start")), qPrintable(box));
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
    QTest::newRow("start carried out, reply lost")
        << QStringList{"^start restore;|1|1|1"} << "Restore not confirmed"
        << "It was told to stop, and it confirmed the stop." << false;
    QTest::newRow("start carried out, reply garbled")
        << QStringList{"^start restore;|0|1|1"} << "Restore not confirmed"
        << "It was told to stop, and it confirmed the stop." << false;
    QTest::newRow("start carried out, reply garbled, the stop's reply garbled")
        << QStringList{"^start restore;|0|1|1", "^Abort$|0|1|1"} << "Restore not confirmed"
        << "its answer to the stop did not read" << false;
    QTest::newRow("start refused") << QStringList{"^start restore;|7|1|0"} << "Restore failed"
                                   << "The instrument did not start the operation" << false;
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

    QCOMPARE(SimulatedContent::names(f.sim, QStringLiteral("libraries")),
             restored ? QStringList{"Fan Deck"} : QStringList());
    const QString box = m_answerer->prompts().last();
    QCOMPARE(titles().last(), title);
    QVERIFY2(box.contains(told), qPrintable(box));
    const QStringList contradictions =
        title == QLatin1String("Restore failed")
            ? QStringList{"may have"}
            : QStringList{"was not restored", "did not start", "ended the operation before it was complete"};
    for (const QString& contradiction : contradictions)
        QVERIFY2(!box.contains(contradiction), qPrintable(box));
}

// The instrument's last progress reply lost, and what its job left at the
// chosen path is no whole backup (an empty file): nothing is left there, the
// box says there is no backup, and an earlier file elsewhere is untouched.
void tst_DeviceBackup::partOfABackupIsNotLeft()
{
    const QString path = m_folder->path() + QStringLiteral("/part.bkq");
    static QString cutAt;
    cutAt = path;
    static OmbrelExecuteFn realExecute = nullptr;
    realExecute = SpectroTestAccess::Execute(spectro);
    // The file the instrument writes ends up empty at the poll that ends its job.
    SpectroTestAccess::Execute(spectro) = [](const char* line) {
        const char* reply = realExecute(line);
        if (line && qstrcmp(line, "GetProgress") == 0 && QFile::exists(cutAt))
            QFile::resize(cutAt, 0);
        return reply;
    };
    answer({QStringLiteral("Ok|") + path, QStringLiteral("Ok")});
    QString reply = ReplyReader::ask(QStringLiteral("Version Get")).text();
    QVERIFY(fault({QStringLiteral("^GetProgress$|1|2|1")}));
    f.page->PerformBackup(reply);
    SpectroTestAccess::Execute(spectro) = realExecute;
    QCOMPARE(f.sim.ReplyFaultsApplied(), 1);
    SimulatedInstrument::clearFaults(f.sim);

    const QString box = m_answerer->prompts().last();
    QCOMPARE(titles().last(), QStringLiteral("Backup failed"));
    QVERIFY2(box.contains(QLatin1String("The part that was written was removed.")), qPrintable(box));
    QVERIFY(!QFile::exists(path));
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
// stopped, "Restore failed" says so, and the instrument's content is what it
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
    QCOMPARE(titles(), (QStringList{"Select Instrument Backup File", "Restore instrument", "Restore not confirmed"}));
    QVERIFY(f.commands().contains(QStringLiteral("Abort")));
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
