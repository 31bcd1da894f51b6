#include "BackupStatus.h"

#include "DeviceClock.h"
#include "InstrumentBackup.h"
#include "InstrumentVersion.h"
#include "ReplyReader.h"

#include <QDateTime>
#include <QSettings>

namespace {

// The version number of a stored "Version Get" reply: the text after its last blank.
QString storedNumber(const QString& stored)
{
    return stored.mid(stored.lastIndexOf(QLatin1Char(' ')) + 1);
}

// A backup record's date ("hh:mm:ss MM/dd/yy", the years read as 19yy);
// invalid when the reply is no such date.
QDateTime recordedDate(const QString& reply)
{
    return QDateTime::fromString(reply, QStringLiteral("hh:mm:ss MM/dd/yy"));
}

const QString QueryVersion = QStringLiteral("SYSTEM QUERY BACKUPVERSION");
const QString QueryDate = QStringLiteral("SYSTEM QUERY BACKUPDATE");

} // namespace

const QString BackupStatus::FirmwareVersionKey = QStringLiteral("FirmwareVersion");

BackupStatus::BackupStatus(const QString& notSetYet)
    : m_notSetYet(notSetYet)
{
}

bool BackupStatus::isBackupRequired() const
{
    return hasFirmwareBeenUpdated() || isBackupVersionNotSet() || isBackupDateNotSet()
           || doBackupAndFirmwareVersionsNotMatch() || isBackupExpired();
}

bool BackupStatus::firmwareChanged(const QString& stored, const std::optional<InstrumentVersion>& version)
{
    // A version that does not read tells nothing about a change.
    if (stored.isEmpty() || !version)
        return false;
    return version->number() != storedNumber(stored);
}

bool BackupStatus::hasFirmwareBeenUpdated() const
{
    return firmwareChanged(QSettings().value(FirmwareVersionKey).toString(), InstrumentVersion::ask());
}

std::optional<QString> BackupStatus::versionRecord(const ReplyReader::Answer& answer) const
{
    if (answer.word({m_notSetYet}))
        return QString();
    if (answer.answered() && InstrumentBackup::isRecordableVersion(answer.text()))
        return answer.text();
    return std::nullopt;
}

std::optional<QDateTime> BackupStatus::dateRecord(const ReplyReader::Answer& answer) const
{
    if (answer.word({m_notSetYet}))
        return QDateTime();
    const QDateTime date = answer.answered() ? recordedDate(answer.text()) : QDateTime();
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

bool BackupStatus::isBackupVersionNotSet() const
{
    // A record that does not read holds no version to rely on.
    const std::optional<QString> record = versionRecord(ReplyReader::askAgreed(QueryVersion));
    return !record || record->isEmpty();
}

bool BackupStatus::isBackupDateNotSet() const
{
    const std::optional<QDateTime> record = dateRecord(ReplyReader::askAgreed(QueryDate));
    return !record || !record->isValid();
}

bool BackupStatus::versionsDiffer(const QString& backupVersion, const std::optional<InstrumentVersion>& version)
{
    return backupVersion.isEmpty() || !version || backupVersion != version->number();
}

bool BackupStatus::doBackupAndFirmwareVersionsNotMatch() const
{
    const std::optional<QString> backupVersion = versionRecord(ReplyReader::askAgreed(QueryVersion));
    return versionsDiffer(backupVersion.value_or(QString()), InstrumentVersion::ask());
}

bool BackupStatus::expired(const std::optional<QDateTime>& recorded)
{
    if (!recorded || !recorded->isValid())
        return true;
    // The parser reads "yy" as 19yy; the instrument's dates lie in this century.
    return recorded->addYears(100).addMonths(6) < DeviceClock::current().now();
}

bool BackupStatus::isBackupExpired() const
{
    return expired(dateRecord(ReplyReader::askAgreed(QueryDate)));
}

BackupStatus::Reminder BackupStatus::nextReminder() const
{
    // The rule of isBackupRequired() applied to what the instrument holds:
    // the version record read as recordedVersion() reads it, the date in
    // its form or as no record.
    const ReplyReader::Answer versionAnswer = ReplyReader::askAgreed(QStringLiteral("Version Get"));
    const std::optional<QString> backupVersion = recordedVersion();
    const std::optional<QDateTime> backupDate = dateRecord(ReplyReader::askAgreed(QueryDate));
    if (!versionAnswer.answered() || !backupVersion || !backupDate)
        return Reminder::Unknown;
    const bool dateNotSet = !backupDate->isValid();
    const std::optional<InstrumentVersion> version = InstrumentVersion::read(versionAnswer);
    const bool due = firmwareChanged(QSettings().value(FirmwareVersionKey).toString(), version)
                     || backupVersion->isEmpty() || dateNotSet || versionsDiffer(*backupVersion, version)
                     || expired(backupDate);
    return due ? Reminder::Due : Reminder::NotDue;
}

std::optional<QString> BackupStatus::recordedVersion() const
{
    // A record is never decided by one read: a stale or cut reply of a
    // version's form could pass for it (ReplyReader::askAgreed).
    return versionRecord(ReplyReader::askAgreed(QueryVersion));
}
