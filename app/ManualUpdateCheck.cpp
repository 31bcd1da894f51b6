/*
 * Gathers what a user-started update check needs, the configured address before anything is asked
 * of the instrument. A caller only has to stop on an empty address or false, as the box has been
 * shown by then.
 */
#include "ManualUpdateCheck.h"

#include "InstrumentConnection.h"
#include "Prompt.h"
#include "ReplyReader.h"
#include "UpdateAddresses.h"

QString ManualUpdateCheck::softwareAddress(QWidget* parent)
{
    const QString address = UpdateAddresses::current().software;
    if (address.isEmpty())
        Prompt::warning(parent, tr("Software Update"), tr("No software update server is configured."));
    return address;
}

bool ManualUpdateCheck::firmware(QWidget* parent, Firmware& firmware)
{
    // Cleared first, so a false return leaves nothing from an earlier call.
    firmware = Firmware();
    const QString address = UpdateAddresses::current().firmware;
    if (address.isEmpty()) {
        Prompt::warning(parent, tr("Firmware Update"), tr("No firmware update server is configured."));
        return false;
    }
    const QStringList parts =
        InstrumentConnection::firmwareParts(ReplyReader::askAgreed(QStringLiteral("Param Get Firmware")).text());
    if (parts.isEmpty()) {
        Prompt::warning(parent, tr("Firmware Update"), tr("The instrument did not report its firmware version."));
        return false;
    }
    firmware.address = address;
    // Parts 1, 4 and 27 give version 1.4 and build 27; a non-empty list must hold at least three.
    firmware.version = parts.at(0) + QLatin1Char('.') + parts.at(1);
    firmware.build = parts.at(2);
    return true;
}
