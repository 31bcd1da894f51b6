#include "InstrumentBackup.h"
#include "CommandChannel.h"

#include "AccessLevelGuard.h"
#include "BackupStatus.h"
#include "DeviceClock.h"
#include "DeviceLog.h"
#include "InstrumentSource.h"
#include "InstrumentVersion.h"
#include "Prompt.h"
#include "ReplyReader.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QWidget>

namespace {

const char* const BackupFilter = "Ombrel Backup(*.bkq)";

void rememberFolder(const QString& chosenFile)
{
    QSettings().setValue(InstrumentBackup::DirectoryKey, QFileInfo(chosenFile).absolutePath());
}

} // namespace

const QString InstrumentBackup::DirectoryKey = QStringLiteral("BackupDirectory");

InstrumentBackup::InstrumentBackup(QWidget* parent, InstrumentSource* source, const QString& notSetYet)
    : m_parent(parent)
    , m_source(source)
    , m_notSetYet(notSetYet)
{
}

QString InstrumentBackup::proposedFileName(const QString& serialNumber, const QDateTime& localTime)
{
    QString serial = serialNumber;
    for (QChar& c : serial) {
        const ushort u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
                          || u == '_';
        if (!kept)
            c = QLatin1Char('_');
    }
    QDateTime local = localTime;
    local.setTimeSpec(Qt::LocalTime);
    return QStringLiteral("Ombrel-Backup_") + serial + QLatin1Char('_')
           + local.toString(Qt::ISODate).replace(QLatin1Char(':'), QLatin1Char('_')) + QStringLiteral(".bkq");
}

bool InstrumentBackup::isRecordableVersion(const QString& version)
{
    // Anchored at the text's very end: "$" would also match before a final line feed.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9.]{1,32}")));
    return form.match(version).hasMatch();
}

QString InstrumentBackup::chosenFolder() const
{
    return QSettings().value(DirectoryKey, QDir::homePath()).toString();
}

bool InstrumentBackup::perform(const QString& versionReply)
{
    const QString name = proposedFileName(CommandChannel::serialNumber(), DeviceClock::current().now());
    const QString path = Prompt::getSaveFileName(m_parent, QWidget::tr("Select Instrument Backup File"),
                                                 chosenFolder() + QLatin1Char('/') + name,
                                                 QWidget::tr(BackupFilter));
    if (path.isEmpty())
        return false;
    rememberFolder(path);

    QString errorText;
    InstrumentSource::JobEnd end = InstrumentSource::JobEnd::NotStarted;
    if (!m_source || !m_source->BackupInstrument(path, &errorText, &end)) {
        if (end == InstrumentSource::JobEnd::MayBeDone) {
            Prompt::warning(m_parent, QWidget::tr("Backup not confirmed"),
                            QWidget::tr("The instrument did not confirm the end of the backup, but the new backup "
                                        "file at %1 is a whole backup file: it may be a complete backup. The "
                                        "firmware version was not recorded with it: %2")
                                    .arg(QDir::toNativeSeparators(path), reminderClause())
                                + QLatin1Char('\n') + errorText);
            return false;
        }
        // A job that ran may have stamped the instrument's backup record:
        // what is missing is the file, and the source's text says what
        // became of it and of a file the user chose to replace.
        Prompt::warning(m_parent, QWidget::tr("Backup failed"),
                        end == InstrumentSource::JobEnd::NotDone
                            ? errorText
                            : QWidget::tr("The instrument was not backed up.") + QLatin1Char('\n') + errorText);
        return false;
    }

    // The version goes into the instrument's backup record: the reply read
    // before the backup counts only when the instrument, asked again now,
    // tells the same version (one reply may be of another moment).
    std::optional<InstrumentVersion> version = InstrumentVersion::parse(versionReply);
    if (version) {
        const std::optional<InstrumentVersion> again = InstrumentVersion::ask();
        if (!again || again->number() != version->number())
            version.reset();
    }
    QString level;
    const Record record = version ? recordVersion(version->number(), &level) : Record::NotSent;
    // The level is checked where the operation ends: a box that says
    // "complete" also says when the instrument may have stayed at the
    // factory level.
    if (!level.isEmpty())
        level.prepend(QLatin1Char('\n'));
    const QString shownPath = QDir::toNativeSeparators(path);
    if (!version) {
        Prompt::warning(m_parent, QWidget::tr("Backup complete"),
                        QWidget::tr("The instrument was backed up to %1, but its firmware version could not be read, "
                                    "so the instrument did not record it with the backup: %2")
                            .arg(shownPath, reminderClause()));
        return false;
    }
    if (record != Record::Recorded) {
        // Only what the instrument holds is told: a record it may have made
        // is not denied.
        const QString text =
            record == Record::Unconfirmed
                ? QWidget::tr("The instrument was backed up to %1, but the instrument did not confirm that it "
                              "recorded the firmware version of the backup: %2")
                : record == Record::Refused
                ? QWidget::tr("The instrument was backed up to %1, but the instrument refused to record the "
                              "firmware version of the backup: %2")
                : QWidget::tr("The instrument was backed up to %1, but the instrument did not record the "
                              "firmware version of the backup: %2");
        Prompt::warning(m_parent, QWidget::tr("Backup complete"), text.arg(shownPath, reminderClause()) + level);
        return false;
    }
    const QString done = QWidget::tr("The instrument was backed up to %1.").arg(shownPath);
    if (level.isEmpty())
        Prompt::information(m_parent, QWidget::tr("Backup complete"), done);
    else
        Prompt::warning(m_parent, QWidget::tr("Backup complete"), done + level);
    return true;
}

InstrumentBackup::Record InstrumentBackup::recordVersion(const QString& version, QString* levelReport)
{
    // The reply goes back to the instrument as an argument: only a plain version does.
    if (!isRecordableVersion(version)) {
        qCWarning(lcDevice) << "The firmware version is not recorded with the backup: not a version number";
        return Record::NotSent;
    }
    AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
    Record record = Record::NotSent;
    if (factory) {
        const ReplyReader::Answer answer =
            ReplyReader::ask(QStringLiteral("SYSTEM CONFIG BACKUPVERSION %1").arg(version));
        if (answer.confirms()) {
            record = Record::Recorded;
        } else {
            // A reply lost, unread or read as a refusal may belong to a
            // record the instrument made: the record, read back, decides;
            // unread, it may be either.
            const std::optional<QString> held = BackupStatus(m_notSetYet).recordedVersion();
            record = !held                   ? Record::Unconfirmed
                     : *held == version      ? Record::Recorded
                     : answer.refusedInWords() ? Record::Refused
                                               : Record::NotRecorded;
        }
        if (record != Record::Recorded)
            qCWarning(lcDevice) << "The instrument did not confirm the firmware version of the backup";
    }
    *levelReport = factory.takeLevelReport();
    return record;
}

QString InstrumentBackup::reminderClause() const
{
    switch (BackupStatus(m_notSetYet).nextReminder()) {
    case BackupStatus::Reminder::Due:
        return QWidget::tr("the instrument will ask for a backup again at its next connection.");
    case BackupStatus::Reminder::NotDue:
        return QWidget::tr("the instrument holds a record of a backup of this firmware, so it will not ask "
                           "for a backup at its next connection.");
    case BackupStatus::Reminder::Unknown:
        break;
    }
    return QWidget::tr("whether the instrument will ask for a backup again at its next connection is not known: "
                       "its backup record could not be read.");
}

bool InstrumentBackup::restore()
{
    const QString path = Prompt::getOpenFileName(m_parent, QWidget::tr("Select Instrument Backup File"),
                                                 chosenFolder(), QLatin1String(BackupFilter));
    if (path.isEmpty())
        return false;
    rememberFolder(path);
    // Replaces everything on the instrument: Enter answers nothing here, only OK restores.
    if (Prompt::destructiveQuestion(QMessageBox::Warning, m_parent, QWidget::tr("Restore instrument"),
                                    QWidget::tr("All content of the instrument will be replaced by the backup. Press "
                                                "OK to continue"),
                                    QString(), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return false;

    QString errorText;
    // Once the instrument may have started the restore, it may have replaced
    // its content: a failure after it (the last progress reply lost,
    // garbled, stale or cut short; the start's answer unread) does not mean
    // that nothing was replaced.
    InstrumentSource::JobEnd end = InstrumentSource::JobEnd::NotStarted;
    const bool restored = m_source && m_source->RestoreInstrument(path, &errorText, &end);
    m_contentMayHaveChanged = restored || end == InstrumentSource::JobEnd::MayBeDone;
    if (!restored && end == InstrumentSource::JobEnd::MayBeDone) {
        const QString shownPath = QDir::toNativeSeparators(path);
        // Cancelled by the user: the box opens with the cancel and what the
        // instrument answered to the stop, then what it may have replaced.
        if (m_source->lastJobCancelled()) {
            Prompt::warning(m_parent, QWidget::tr("Restore cancelled"),
                            errorText + QLatin1Char('\n')
                                + QWidget::tr("The instrument may have been restored from %1, in part or in "
                                              "whole. Check the instrument's content.")
                                      .arg(shownPath));
            return false;
        }
        Prompt::warning(m_parent, QWidget::tr("Restore not confirmed"),
                        QWidget::tr("The instrument did not confirm the end of the restore: it may have been "
                                    "restored from %1, in part or in whole. Check the instrument's content.")
                                .arg(shownPath)
                            + QLatin1Char('\n') + errorText);
        return false;
    }
    if (!restored) {
        Prompt::warning(m_parent, QWidget::tr("Restore failed"),
                        QWidget::tr("The instrument was not restored.") + QLatin1Char('\n') + errorText);
        return false;
    }
    Prompt::information(m_parent, QWidget::tr("Restore complete"),
                        QWidget::tr("The instrument was restored from %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}
