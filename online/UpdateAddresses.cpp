/*
 * Builds addresses from the deployment's server and fixed paths, reading the configuration anew on
 * each call. A non-empty setting replaces the built address of the two descriptions; the job
 * templates have no such setting.
 */
#include "UpdateAddresses.h"

#include "DeploymentSettings.h"

#include <QSettings>

namespace {

QString onUpdateServer(const char* path)
{
    QString server = DeploymentSettings::updateServer();
    if (server.isEmpty())
        return QString();
    // The paths begin with a slash, so a server ending in "//" still gets just one before
    // "downloads".
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server + QLatin1String(path);
}

QString settingOr(const QString& key, const QString& fallback)
{
    const QString value = QSettings().value(key).toString();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString UpdateAddresses::defaultSoftware()
{
    return onUpdateServer("/downloads/autoupdate/ombrel/ombrelM_update_linux_info.xml");
}

QString UpdateAddresses::defaultFirmware()
{
    return onUpdateServer("/downloads/autoupdate/ombrel/FW_update_linux_info.xml");
}

QString UpdateAddresses::jobTemplates()
{
    return onUpdateServer("/downloads/Software/KSVMV/JobTemplateUpdates.zip");
}

UpdateAddresses UpdateAddresses::current()
{
    return {settingOr(QStringLiteral("SW Update"), defaultSoftware()),
            settingOr(QStringLiteral("FW Update"), defaultFirmware())};
}
