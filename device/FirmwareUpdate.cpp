/*
 * Sends both device page commands through one routine, whose flag picks the dialog's page. Nothing
 * is shown by the dialog when the version and address cannot be had; otherwise the steps after it
 * run however it was closed, since no result of it is looked at.
 */
#include "FirmwareUpdate.h"

#include "DeviceMaintenance.h"
#include "ManualUpdateCheck.h"
#include "SoftwareUpdateDialog.h"

#include <QUrl>

FirmwareUpdate::FirmwareUpdate(QWidget* parent, DeviceMaintenance& maintenance)
    : m_parent(parent)
    , m_maintenance(maintenance)
{
}

void FirmwareUpdate::checkForUpdate()
{
    run(false);
}

void FirmwareUpdate::reflash()
{
    run(true);
}

void FirmwareUpdate::run(bool reflash)
{
    ManualUpdateCheck::Firmware firmware;
    if (!ManualUpdateCheck::firmware(m_parent, firmware))
        return;

    SoftwareUpdateDialog dialog(m_parent);
    dialog.setSwitches(QStringLiteral("auto"));
    if (reflash) {
        // A customised frame with a title and no close button: the reflash ends on its own buttons.
        dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog.GetLatestFirmwareVersion(firmware.version, firmware.build, QUrl(firmware.address), true, true);
    } else {
        dialog.CheckForUpdate(SoftwareUpdateDialog::E_FIRMWARE_UPDATE,
                              QWidget::tr("Morvex Ombrel%1 Firmware").arg(QChar(0x2122)), firmware.version,
                              firmware.build, QUrl(firmware.address), true, true);
    }

    // The order counts: the reminder is asked for only after a firmware change, and the version
    // goes into the settings only when the reminder call returns true.
    if (m_maintenance.hasFirmwareBeenUpdated() && m_maintenance.showBackupReminder())
        SoftwareUpdateDialog::SetFirmwareVersionInSettings();
}
