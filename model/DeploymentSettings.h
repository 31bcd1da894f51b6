#pragma once

#include <QByteArray>
#include <QString>

// Keys, codes and addresses that belong to an installation rather than to the
// source or to the user: read from "deployment.ini" in the application folder,
// which the build writes. Values read here are never logged or shown.
class DeploymentSettings
{
public:
    // "<application folder>/deployment.ini"; the environment variable
    // OMBREL_DEPLOYMENT_FILE names another file (used by tests).
    static QString filePath();

    // The text stored under "Group/Key"; empty when the file or key is missing.
    static QString text(const QString& key);
    // A 64-bit number written as "0x..." hexadecimal or decimal; 0 when absent or malformed.
    static quint64 number64(const QString& key);
    // Bytes written as hexadecimal digits; empty when absent or malformed.
    static QByteArray hexBytes(const QString& key);

    static quint64 passwordStoreKey();     // light cipher key of the stored cloud password
    static quint64 paletteCacheKey();      // light cipher key of the cloud palette cache
    static quint64 profilePasswordKey();   // light cipher key of the profiles' stored login passwords
    static QString cloudServer();          // default address of the cloud service
    static QString cloudApplicationId();   // application id sent to the cloud service
    static QString cloudServiceUser();     // service account for list requests without a user account
    static QString cloudServicePassword(); // its password
    static QString cloudPublicAddress();   // public web address of the cloud service (proxy lookup)
    static QString updateServer();         // the maker's download server (https); empty: no update check
    static QByteArray serviceKeyBlock();   // 16 bytes of service-key material
    static QString applicationDomain();    // the maker's web domain (organisation domain)
    static QString serviceAccessCode();    // confirms an internal firmware restore; never shown, logged or stored
};
