#pragma once

#include "ReplyReader.h"

#include <QDateTime>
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
    // The record holds no version (no date): the word for no record, or an
    // answer that does not read as the slot's value, or none.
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
    // The two slots of the backup record, read by one rule each. The version
    // record: empty for the word for no record, the version it holds (only a
    // version that could be recorded, InstrumentBackup::isRecordableVersion),
    // nothing for any other answer or none (a word cut short, a stale reply).
    std::optional<QString> versionRecord(const ReplyReader::Answer& answer) const;
    // The date record: no date (invalid) for the word for no record, the
    // date it holds ("hh:mm:ss MM/dd/yy"), nothing for any other answer or none.
    std::optional<QDateTime> dateRecord(const ReplyReader::Answer& answer) const;
    static bool firmwareChanged(const QString& stored, const std::optional<InstrumentVersion>& version);
    static bool versionsDiffer(const QString& backupVersion, const std::optional<InstrumentVersion>& version);
    // No date, or one six months or more behind the clock.
    static bool expired(const std::optional<QDateTime>& recorded);

    QString m_notSetYet;
};
