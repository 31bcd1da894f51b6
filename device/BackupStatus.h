#pragma once

#include <QString>

// Whether the connected instrument ought to be backed up now, from the
// instrument's backup record, its firmware and the version stored at the last
// accepted reminder. Each check sends its own commands every time; nothing is
// kept between calls. The current time comes from DeviceClock.
class BackupStatus
{
public:
    // `notSetYet`: the instrument's answer while it has no backup record.
    explicit BackupStatus(const QString& notSetYet);

    // The first true check in this order, the later ones not run.
    bool isBackupRequired() const;
    // The firmware differs from the stored "FirmwareVersion" (empty: never).
    bool hasFirmwareBeenUpdated() const;
    bool isBackupVersionNotSet() const;
    bool isBackupDateNotSet() const;
    bool doBackupAndFirmwareVersionsNotMatch() const;
    // The recorded date ("hh:mm:ss MM/dd/yy", two-digit years in this century)
    // plus six months lies before now; a date that does not read counts as expired.
    bool isBackupExpired() const;

    // The firmware version of a "Version Get" reply: the text after its last blank, or all of it.
    static QString firmwareVersion(const QString& versionReply);

    static const QString FirmwareVersionKey;

private:
    bool isNotSet(const QString& query) const;

    QString m_notSetYet;
};
