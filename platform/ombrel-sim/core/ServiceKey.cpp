/*
 * Finds the deployment file, reads the hexadecimal material from it and joins it with the serial
 * number to a 16-byte key. A missing file or malformed value is not reported: the material is then
 * empty, and forSerialNumber fills it up to length.
 */
#include "ServiceKey.h"

#include <QFileInfo>
#include <QSettings>

#include <cctype>
#include <dlfcn.h>

namespace OmbrelSim {

QString ServiceKey::deploymentFilePath()
{
    const QByteArray overridden = qgetenv("OMBREL_DEPLOYMENT_FILE");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    // dladdr names the shared object that holds this function, so the file is sought beside the
    // library and not beside the program.
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&ServiceKey::deploymentFilePath), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/deployment.ini");
}

QByteArray ServiceKey::keyMaterial()
{
    const QString path = deploymentFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QByteArray();
    const QSettings file(path, QSettings::IniFormat);
    const QByteArray hex = file.value(QStringLiteral("Instrument/ServiceKeyBlock")).toString().trimmed().toLatin1();
    // fromHex skips characters that are not hexadecimal; the check keeps a mistyped value from
    // yielding shifted bytes.
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return QByteArray();
    }
    return hex.size() % 2 == 0 ? QByteArray::fromHex(hex) : QByteArray();
}

quint32 ServiceKey::serialValue(const QString& serialNumber)
{
    const QByteArray text = serialNumber.toLatin1();
    int i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text.at(i))))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        negative = text.at(i++) == '-';
    quint32 value = 0;
    // Unsigned arithmetic wraps at 32 bits: "4294967297" gives 1, and "-1" gives 4294967295.
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i)
        value = value * 10u + static_cast<quint32>(text.at(i) - '0');
    return negative ? 0u - value : value;
}

QByteArray ServiceKey::forSerialNumber(const QString& serialNumber)
{
    // Longer material is cut and shorter material filled, so the serial number starts at byte 12.
    // Serial number 258 appends 02 01 00 00.
    QByteArray key = keyMaterial().left(12);
    key.append(QByteArray(12 - key.size(), '\0'));
    const quint32 serial = serialValue(serialNumber);
    for (int shift = 0; shift < 32; shift += 8)
        key.append(static_cast<char>((serial >> shift) & 0xFF));
    return key;
}

} // namespace OmbrelSim
