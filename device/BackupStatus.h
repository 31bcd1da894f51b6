#pragma once

#include <QString>

#include <optional>

class InstrumentVersion;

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

    // What the reminder will do at the next connection, by the rule of
    // isBackupRequired() applied to what the instrument holds now. Unknown
    // when a reply the rule rests on was not answered (lost, unreadable,
    // refused), the version record does not read (recordedVersion()) or
    // the date is neither a date nor the word for no record: the next
    // connection reads them again.
    enum class Reminder { Due, NotDue, Unknown };
    Reminder nextReminder() const;

    // The firmware version the instrument's backup record holds, read twice:
    // empty while it holds none; nothing when a read was not answered, the
    // two reads differ, or an answer is neither a version nor the word for no
    // record.
    std::optional<QString> recordedVersion() const;

    static const QString FirmwareVersionKey;

private:
    bool isNotSet(const QString& reply) const;
    static bool firmwareChanged(const QString& stored, const std::optional<InstrumentVersion>& version);
    static bool versionsDiffer(const QString& backupVersion, const std::optional<InstrumentVersion>& version);
    static bool expired(const QString& dateReply);

    QString m_notSetYet;
};
