#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// What a check for updates that the user asked for needs before the update
// server is asked: the address of the update description and, for the
// firmware, the version the instrument reports. Each piece that is missing is
// told in a box with `parent`, so that no such check ends without a word. The
// menu's checks and the device page's use it alike; the automatic checks stay
// silent and read the addresses themselves.
class ManualUpdateCheck
{
    Q_DECLARE_TR_FUNCTIONS(ManualUpdateCheck)

public:
    struct Firmware
    {
        QString address;
        QString version;   // the first two parts of "Param Get Firmware", joined by "."
        QString build;     // its third part
    };

    // The address of the application's update description; empty after the
    // box that says that no update server is configured.
    static QString softwareAddress(QWidget* parent);
    // The firmware's address and installed version; false after the box that
    // says which of them is missing. The instrument is asked only when an
    // address is configured.
    static bool firmware(QWidget* parent, Firmware& firmware);
};
