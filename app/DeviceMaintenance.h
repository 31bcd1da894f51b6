#pragma once

// What a new instrument connection asks of the device settings page: its
// backup reminder and the firmware reflash. The page implements it and hands
// it to the main window with its AppPage.
class DeviceMaintenance
{
public:
    virtual ~DeviceMaintenance() = default;

    // Whether the instrument should be backed up now (firmware changed since
    // the stored version, no or an outdated backup).
    virtual bool isBackupRequired() = 0;
    // Whether the instrument's firmware differs from the version stored at the
    // last reminder.
    virtual bool hasFirmwareBeenUpdated() = 0;
    // The "Backup Reminder" box; on OK runs the backup and returns its result,
    // false on Cancel.
    virtual bool showBackupReminder() = 0;
    // Runs the firmware update through the firmware update dialog and records
    // the new version when it changed.
    virtual void ReflashFirmware() = 0;
    // Whether one of the page's device procedures (a characterisation, a
    // backup or restore) is under way. Its waits process events: meanwhile
    // the main window's connection check does nothing, and the procedure
    // itself ends when the instrument goes away.
    virtual bool isProcedureRunning() const { return false; }
    // At each new connection: sets back, and says so, what a procedure cut
    // short by an earlier disconnection left changed on this instrument.
    virtual void restoreInterruptedSettings() {}
    // As each new connection starts, before anything is asked of it: what the
    // page has told of the connection before no longer holds.
    virtual void connectionStarted() {}
};
