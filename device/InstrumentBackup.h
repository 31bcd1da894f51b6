#pragma once

#include <QDateTime>
#include <QString>

class InstrumentSource;
class QWidget;

// Backup of the whole instrument into a ".bkq" file and restore from one,
// through the instrument source (the driver writes and reads the file), with
// the file dialogs, the restore question and the outcome boxes on `parent`.
// After a good backup the instrument records the firmware version it belongs
// to, at the factory level. A box about a backup whose version the instrument
// does not hold says what the backup reminder (BackupStatus) will then do.
class InstrumentBackup
{
public:
    // `notSetYet`: the instrument's answer while it has no backup record.
    InstrumentBackup(QWidget* parent, InstrumentSource* source, const QString& notSetYet);

    // Runs one backup for the firmware of `versionReply` (a "Version Get"
    // reply, read by InstrumentVersion); true when the file was written and
    // the version recorded (its box also says when the instrument stayed at
    // the factory level, or that the version could not be read). A backup
    // whose end was not confirmed and whose file is a whole backup file is
    // told as one that may be complete. A cancelled file dialog returns false
    // without a box.
    bool perform(const QString& versionReply);
    // Asks, then restores from a chosen file; true when the instrument took it.
    // A restore the instrument may have started and not confirmed is told as
    // one that may have been done, in part or in whole.
    bool restore();
    // Whether the last restore() may have changed what the instrument holds:
    // restored, or started and not confirmed (cancelled included).
    bool contentMayHaveChanged() const { return m_contentMayHaveChanged; }

    // "Ombrel-Backup_<serial>_<local time, ISO, ':' as '_'>.bkq"; characters of
    // the serial number outside A-Z, a-z, 0-9, '-' and '_' become '_'.
    static QString proposedFileName(const QString& serialNumber, const QDateTime& localTime);
    // A version the instrument is sent back: digits and dots, 1 to 32 characters.
    static bool isRecordableVersion(const QString& version);

    static const QString DirectoryKey;

private:
    // What became of the record of the version.
    enum class Record {
        Recorded,
        // Not sent: no plain version, or no factory level.
        NotSent,
        // The instrument refused it, and holds no such record.
        Refused,
        // Sent and not confirmed, and the instrument holds no such record.
        NotRecorded,
        // Sent, and what the instrument holds could not be read: it may be recorded.
        Unconfirmed,
    };
    // Records the version at the factory level. Any reply but a confirmation
    // is followed by a read of the record: the instrument may have carried
    // out a command whose answer reads as a refusal. `levelReport` receives
    // what the box must add when the instrument did not confirm its return to
    // the user level (AccessLevelGuard::takeLevelReport).
    Record recordVersion(const QString& version, QString* levelReport);
    // What the backup reminder will do at the next connection, as a clause
    // that ends a sentence.
    QString reminderClause() const;
    QString chosenFolder() const;

    QWidget* m_parent;
    InstrumentSource* m_source;
    QString m_notSetYet;
    bool m_contentMayHaveChanged = false;
};
