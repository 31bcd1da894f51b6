#include "BackupStatus.h"

#include "DeviceClock.h"
#include "InstrumentSource.h"

#include <QDateTime>
#include <QSettings>

namespace {

QString plainCommand(const QString& command)
{
    return InstrumentSource::Execute(command);
}

} // namespace

const QString BackupStatus::FirmwareVersionKey = QStringLiteral("FirmwareVersion");

BackupStatus::BackupStatus(const QString& notSetYet)
    : m_notSetYet(notSetYet)
{
}

QString BackupStatus::firmwareVersion(const QString& versionReply)
{
    return versionReply.mid(versionReply.lastIndexOf(QLatin1Char(' ')) + 1);
}

bool BackupStatus::isBackupRequired() const
{
    return hasFirmwareBeenUpdated() || isBackupVersionNotSet() || isBackupDateNotSet()
           || doBackupAndFirmwareVersionsNotMatch() || isBackupExpired();
}

bool BackupStatus::hasFirmwareBeenUpdated() const
{
    const QString stored = QSettings().value(FirmwareVersionKey).toString();
    const QString reply = plainCommand(QStringLiteral("Version Get"));
    if (stored.isEmpty())
        return false;
    return firmwareVersion(reply) != firmwareVersion(stored);
}

bool BackupStatus::isNotSet(const QString& query) const
{
    const QString reply = plainCommand(query);
    return reply.isEmpty() || reply.compare(m_notSetYet, Qt::CaseInsensitive) == 0;
}

bool BackupStatus::isBackupVersionNotSet() const
{
    return isNotSet(QStringLiteral("SYSTEM QUERY BACKUPVERSION"));
}

bool BackupStatus::isBackupDateNotSet() const
{
    return isNotSet(QStringLiteral("SYSTEM QUERY BACKUPDATE"));
}

bool BackupStatus::doBackupAndFirmwareVersionsNotMatch() const
{
    const QString backupVersion = plainCommand(QStringLiteral("SYSTEM QUERY BACKUPVERSION"));
    const QString reply = plainCommand(QStringLiteral("Version Get"));
    return backupVersion.isEmpty() || backupVersion != firmwareVersion(reply);
}

bool BackupStatus::isBackupExpired() const
{
    const QString reply = plainCommand(QStringLiteral("SYSTEM QUERY BACKUPDATE"));
    // The parser reads "yy" as 19yy; the instrument's dates lie in this century.
    const QDateTime recorded = QDateTime::fromString(reply, QStringLiteral("hh:mm:ss MM/dd/yy"));
    if (!recorded.isValid())
        return true;
    return recorded.addYears(100).addMonths(6) < DeviceClock::current().now();
}
