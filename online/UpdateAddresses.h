#pragma once

#include <QString>

// The addresses of the two update descriptions: the settings "SW Update" and
// "FW Update" when set, else the deployment's update server followed by the
// fixed paths. Without an update server (development builds) the defaults are
// empty and no update is checked.
struct UpdateAddresses
{
    QString software;
    QString firmware;

    static UpdateAddresses current();
    static QString defaultSoftware();
    static QString defaultFirmware();
    // The maker's collection of job templates (a zip archive); empty without
    // an update server.
    static QString jobTemplates();
};
