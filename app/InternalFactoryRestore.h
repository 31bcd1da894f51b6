#pragma once

#include <QString>

#include <optional>

class QWidget;

// The instrument sequence of an internal factory restore, shared by the main
// window's restore at connection and the device page's "Internal Firmware
// Restore": factory access in the service frame (AccessLevelGuard),
// optionally the check that a firmware backup exists ("FILE INFO BACKUP"),
// "FILE FORMAT FFS", "FILE RESTORE FACTORY", the "InstrumentRestoreAdvised"
// setting, "Access Set Level User" and "SYSTEM RESET". A step counts only on
// the instrument's confirmation (ConfirmedCommand). Once factory access was
// asked for, every way out returns the instrument to the user level before
// the caller shows anything, and what the caller must add about a level that
// may have stayed raised comes back in `levelReport`. The questions and
// boxes belong to the callers.
class InternalFactoryRestore
{
public:
    enum class Step {
        None,          // done: the instrument restarts
        FactoryAccess, // factory access refused (or not confirmed): nothing was changed
        BackupUnread,  // whether there is a firmware backup did not read, twice alike: nothing was changed
        BackupMissing, // no firmware backup on the instrument (two reads agree)
        Format,        // "FILE FORMAT FFS" not confirmed
        Restore,       // "FILE RESTORE FACTORY" not confirmed
        Reset,         // restored, but "SYSTEM RESET" not confirmed while still connected
    };

    // The setting the next connection reads to advise a restore of the user settings.
    static const QString RestoreAdvisedKey;

    // Runs the sequence; returns the step that failed (None when all went
    // through). `levelReport` receives AccessLevelGuard's report (empty when
    // the instrument is back at the user level, restarted or gone).
    static Step run(bool checkFirmwareBackup, QString* levelReport);

    // The box of a restore the instrument did not let start.
    static QString notStartedTitle();
    static QString notStartedText();

private:
    // Whether the instrument holds a firmware backup, by two reads of
    // "FILE INFO BACKUP" that read alike (ReplyReader::firmwareBackup);
    // nothing otherwise.
    static std::optional<bool> firmwareBackup();
};
