#pragma once

#include <QString>

// The instrument sequence of an internal factory restore, shared by the main
// window's restore at connection and the device page's "Internal Firmware
// Restore": factory access in the service frame, optionally the check that a
// firmware backup exists ("FILE INFO BACKUP"), "FILE FORMAT FFS", "FILE
// RESTORE FACTORY", the "InstrumentRestoreAdvised" setting, "Access Set Level
// User" and "SYSTEM RESET". Once factory access was granted, every way out
// returns the instrument to the user level before the caller shows anything.
// The questions and boxes belong to the callers.
class InternalFactoryRestore
{
public:
    enum class Step {
        None,          // done: the instrument restarts
        FactoryAccess, // factory access refused: nothing else was sent
        BackupMissing, // no firmware backup on the instrument
        Format,        // "FILE FORMAT FFS" failed
        Restore,       // "FILE RESTORE FACTORY" failed
        Reset,         // restored, but "SYSTEM RESET" refused while still connected
    };

    // The setting the next connection reads to advise a restore of the user settings.
    static const QString RestoreAdvisedKey;

    // Runs the sequence; returns the step that failed (None when all went through).
    static Step run(bool checkFirmwareBackup);
};
