#pragma once

class DeviceMaintenance;
class QWidget;

// The device page's two firmware paths through the update dialog: the check
// for newer firmware and the reflash an instrument needs before the program
// can work with it. Both take the firmware description address and the
// installed version from ManualUpdateCheck (which tells what is missing), run
// their own dialog modally on `parent`, and then offer the backup reminder
// when the firmware changed.
class FirmwareUpdate
{
public:
    FirmwareUpdate(QWidget* parent, DeviceMaintenance& maintenance);

    void checkForUpdate();
    // As the check, but on the dialog's reflash page, without a close button.
    void reflash();

private:
    void run(bool reflash);

    QWidget* m_parent;
    DeviceMaintenance& m_maintenance;
};
