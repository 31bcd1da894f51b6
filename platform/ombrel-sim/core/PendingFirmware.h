#pragma once

#include <QByteArray>
#include <QString>

namespace OmbrelSim {

// Firmware for the simulated instrument, as the stand-in firmware loader
// (ombrel-sim-loader) carries it and leaves it for the instrument.
//
// A loader program carries its firmware at its very end, as one line:
//   "\nOMBREL-SIM-FIRMWARE <version> <digest>\n"
// with the version "a.b.c" (decimal digits) and the digest the lower-case
// hexadecimal SHA-256 of "OMBREL-SIM-FIRMWARE <version>". The loader checks it
// and writes "<version> <digest>" into the pending-firmware file beside the
// instrument's state file; the instrument applies it at its next start and
// deletes the file. Anything else is refused and changes nothing.
class PendingFirmware
{
public:
    // The payload line for a version (for building test firmware packages).
    static QByteArray payload(const QString& version);
    // The version at the end of a loader program; empty when there is none or it does not check.
    static QString versionOf(const QByteArray& program);

    // "pending-firmware" in the state file's folder.
    static QString pathBeside(const QString& stateFile);
    // Leaves the version for the instrument; false when it could not be written.
    static bool leave(const QString& stateFile, const QString& version);
    // The version waiting for the instrument of that state file, and removes
    // the file; empty when there is none or it does not check (then removed too).
    static QString take(const QString& stateFile);

private:
    static bool isVersion(const QString& version);
    static QByteArray digest(const QString& version);
};

} // namespace OmbrelSim
