#include "BackupStatus.h"

#include "DeviceClock.h"
#include "InstrumentBackup.h"
#include "InstrumentVersion.h"
#include "ReplyReader.h"

#include <QDateTime>
#include <QSettings>

namespace {

// The reply's text; empty when it was refused or did not read.
QString plainCommand(const QString& command)
{
    return ReplyReader::ask(command).text();
}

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

bool BackupStatus::isNotSet(const QString& reply) const
{
    return reply.isEmpty() || reply.compare(m_notSetYet, Qt::CaseInsensitive) == 0;
}

bool BackupStatus::isBackupVersionNotSet() const
{
    return isNotSet(plainCommand(QueryVersion));
}

bool BackupStatus::isBackupDateNotSet() const
{
    return isNotSet(plainCommand(QueryDate));
}

bool BackupStatus::versionsDiffer(const QString& backupVersion, const std::optional<InstrumentVersion>& version)
{
    return backupVersion.isEmpty() || !version || backupVersion != version->number();
}

bool BackupStatus::doBackupAndFirmwareVersionsNotMatch() const
{
    const QString backupVersion = plainCommand(QueryVersion);
    return versionsDiffer(backupVersion, InstrumentVersion::ask());
}

bool BackupStatus::expired(const QString& dateReply)
{
    // The parser reads "yy" as 19yy; the instrument's dates lie in this century.
    const QDateTime recorded = recordedDate(dateReply);
    if (!recorded.isValid())
        return true;
    return recorded.addYears(100).addMonths(6) < DeviceClock::current().now();
}

bool BackupStatus::isBackupExpired() const
{
    return expired(plainCommand(QueryDate));
}

BackupStatus::Reminder BackupStatus::nextReminder() const
{
    // The rule of isBackupRequired() applied to what the instrument holds:
    // the version record read as recordedVersion() reads it, the date in
    // its form or as no record.
    const ReplyReader::Answer versionAnswer = ReplyReader::ask(QStringLiteral("Version Get"));
    const std::optional<QString> backupVersion = recordedVersion();
    const ReplyReader::Answer backupDate = ReplyReader::ask(QueryDate);
    if (!versionAnswer.answered() || !backupVersion || !backupDate.answered())
        return Reminder::Unknown;
    const bool dateNotSet = isNotSet(backupDate.text());
    if (!dateNotSet && !recordedDate(backupDate.text()).isValid())
        return Reminder::Unknown;
    const std::optional<InstrumentVersion> version = InstrumentVersion::read(versionAnswer);
    const bool due = firmwareChanged(QSettings().value(FirmwareVersionKey).toString(), version)
                     || backupVersion->isEmpty() || dateNotSet || versionsDiffer(*backupVersion, version)
                     || expired(backupDate.text());
    return due ? Reminder::Due : Reminder::NotDue;
}

std::optional<QString> BackupStatus::recordedVersion() const
{
    // A record is never decided by one read: a stale or cut reply of a
    // version's form could pass for it.
    std::optional<QString> first;
    for (int read = 0; read < 2; ++read) {
        const ReplyReader::Answer answer = ReplyReader::ask(QueryVersion);
        if (!answer.answered())
            return std::nullopt;
        QString held;
        if (answer.text().compare(m_notSetYet, Qt::CaseInsensitive) != 0) {
            if (!InstrumentBackup::isRecordableVersion(answer.text()))
                return std::nullopt;
            held = answer.text();
        }
        if (first && *first != held)
            return std::nullopt;
        first = held;
    }
    return first;
}
