#pragma once

#include <QByteArray>
#include <QString>

namespace OmbrelSim {

// The key of the enciphered service channel: the first 12 bytes of the
// installation's service-key material followed by the serial number as a
// 32-bit number, least significant byte first. The material comes from the
// deployment file that is installed beside this library (or the file that
// OMBREL_DEPLOYMENT_FILE names), as the program reads it.
class ServiceKey
{
public:
    // 16 bytes; the material is zero when the deployment file lacks it.
    static QByteArray forSerialNumber(const QString& serialNumber);
    // The serial number read as a decimal number: leading white space, an
    // optional sign, digits up to the first other character; 0 without digits.
    static quint32 serialValue(const QString& serialNumber);
    static QString deploymentFilePath();

private:
    static QByteArray keyMaterial();
};

} // namespace OmbrelSim
