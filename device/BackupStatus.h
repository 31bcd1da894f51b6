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
    // The firmware (InstrumentVersion) differs from the stored "FirmwareVersion"
    // (empty, or a version that does not read: never).
    bool hasFirmwareBeenUpdated() const;
    bool isBackupVersionNotSet() const;
    bool isBackupDateNotSet() const;
    bool doBackupAndFirmwareVersionsNotMatch() const;
    // The recorded date ("hh:mm:ss MM/dd/yy", two-digit years in this century)
    // plus six months lies before now; a date that does not read counts as expired.
    bool isBackupExpired() const;

    static const QString FirmwareVersionKey;

private:
    bool isNotSet(const QString& query) const;

    QString m_notSetYet;
};
