#include "FirmwareUpdate.h"

#include "DeviceMaintenance.h"
#include "InstrumentConnection.h"
#include "InstrumentSource.h"
#include "SoftwareUpdateDialog.h"
#include "UpdateAddresses.h"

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
    const QString address = UpdateAddresses::current().firmware;
    if (address.isEmpty())
        return;
    const QStringList parts =
        InstrumentConnection::firmwareParts(InstrumentSource::Execute(QStringLiteral("Param Get Firmware")));
    if (parts.isEmpty())
        return;
    const QString version = parts.at(0) + QLatin1Char('.') + parts.at(1);

    SoftwareUpdateDialog dialog(m_parent);
    dialog.setSwitches(QStringLiteral("auto"));
    if (reflash) {
        // A customised frame with a title and no close button: the reflash ends on its own buttons.
        dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog.GetLatestFirmwareVersion(version, parts.at(2), QUrl(address), true, true);
    } else {
        dialog.CheckForUpdate(SoftwareUpdateDialog::E_FIRMWARE_UPDATE,
                              QWidget::tr("Morvex Ombrel%1 Firmware").arg(QChar(0x2122)), version, parts.at(2),
                              QUrl(address), true, true);
    }

    if (m_maintenance.hasFirmwareBeenUpdated() && m_maintenance.showBackupReminder())
        SoftwareUpdateDialog::SetFirmwareVersionInSettings();
}
