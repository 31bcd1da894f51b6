#include "BackupStatus.h"

#include "DeviceClock.h"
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

bool BackupStatus::hasFirmwareBeenUpdated() const
{
    const QString stored = QSettings().value(FirmwareVersionKey).toString();
    const std::optional<InstrumentVersion> version = InstrumentVersion::ask();
    // A version that does not read tells nothing about a change.
    if (stored.isEmpty() || !version)
        return false;
    return version->number() != storedNumber(stored);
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
    const std::optional<InstrumentVersion> version = InstrumentVersion::ask();
    return backupVersion.isEmpty() || !version || backupVersion != version->number();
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
