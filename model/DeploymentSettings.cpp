/*
 * Looks up installation values in an INI file. Every named getter goes through text(), directly or
 * by way of number64() or hexBytes(), which turn the text into a number or bytes. The class keeps
 * no values between calls: the path is worked out again each time. Failure comes back as empty or
 * 0, so a caller can't tell a missing key from a malformed one.
 */
#include "DeploymentSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

// Without an application object, the link to the running binary is resolved and its last path part
// dropped: /opt/app/tool gives /opt/app.
QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet (static initialisation, plain library use).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

QString DeploymentSettings::filePath()
{
    const QByteArray overridden = qgetenv("OMBREL_DEPLOYMENT_FILE");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    return executableFolder() + QStringLiteral("/deployment.ini");
}

QString DeploymentSettings::text(const QString& key)
{
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return QString();
    QSettings file(path, QSettings::IniFormat);
    // QSettings reads a value with an unquoted comma as a list, for which toString() gives empty
    // text, so such values need quotes in the file.
    return file.value(key).toString().trimmed();
}

quint64 DeploymentSettings::number64(const QString& key)
{
    const QString value = text(key);
    bool ok = false;
    // "0x1F" and "31" both give 31. Base 10 is explicit, so "010" is ten, not octal eight; a
    // number beyond 64 bits clears ok and gives 0.
    const quint64 number = value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        ? value.mid(2).toULongLong(&ok, 16)
        : value.toULongLong(&ok, 10);
    return ok ? number : 0;
}

QByteArray DeploymentSettings::hexBytes(const QString& key)
{
    const QString value = text(key);
    if (value.size() % 2 != 0)
        return QByteArray();
    // fromHex() skips characters that are not hex digits, so "0x0A" would pass as the bytes 00 0A;
    // checking each character first refuses it.
    for (const QChar c : value) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            return QByteArray();
    }
    return QByteArray::fromHex(value.toLatin1());
}

quint64 DeploymentSettings::passwordStoreKey() { return number64(QStringLiteral("Cipher/PasswordStoreKey")); }
quint64 DeploymentSettings::paletteCacheKey() { return number64(QStringLiteral("Cipher/PaletteCacheKey")); }
quint64 DeploymentSettings::profilePasswordKey()
{
    return number64(QStringLiteral("Cipher/ProfilePasswordKey"));
}
QString DeploymentSettings::cloudServer() { return text(QStringLiteral("Cloud/Server")); }
QString DeploymentSettings::cloudApplicationId() { return text(QStringLiteral("Cloud/ApplicationId")); }
QString DeploymentSettings::cloudServiceUser() { return text(QStringLiteral("Cloud/ServiceUser")); }
QString DeploymentSettings::cloudServicePassword() { return text(QStringLiteral("Cloud/ServicePassword")); }
QString DeploymentSettings::cloudPublicAddress() { return text(QStringLiteral("Cloud/PublicAddress")); }
QByteArray DeploymentSettings::serviceKeyBlock() { return hexBytes(QStringLiteral("Instrument/ServiceKeyBlock")); }
QString DeploymentSettings::updateServer() { return text(QStringLiteral("Update/Server")); }
QString DeploymentSettings::serviceAccessCode() { return text(QStringLiteral("Instrument/ServiceAccessCode")); }
QString DeploymentSettings::applicationDomain() { return text(QStringLiteral("Application/Domain")); }
