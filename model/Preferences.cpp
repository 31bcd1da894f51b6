#include "Preferences.h"

#include "DeploymentSettings.h"
#include "ModelLog.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUrl>

namespace {

const char* const LanguageKey = "Language";
const char* const RegionKey = "Region";
const char* const CheckForSWUpdatesKey = "CheckForSWUpdates";
const char* const CheckForFWUpdatesKey = "CheckForFWUpdates";
const char* const ServerKey = "Kolvane/KV Server";
const char* const UserKey = "Kolvane/KV User";
const char* const PasswordKey = "Kolvane/KV Password";

const char* const RegionLabelTexts[Preferences::RegionCount] = {
    QT_TRANSLATE_NOOP("Preferences", "Default"),
    QT_TRANSLATE_NOOP("Preferences", "Americas"),
    QT_TRANSLATE_NOOP("Preferences", "Europe"),
    QT_TRANSLATE_NOOP("Preferences", "UK"),
    QT_TRANSLATE_NOOP("Preferences", "Asia"),
    QT_TRANSLATE_NOOP("Preferences", "Japan"),
};

QString withScheme(const QString& server)
{
    if (server.startsWith(QLatin1String("http")))
        return server;
    return QStringLiteral("https://") + server;
}

// An address fit for a message: without user information, query and fragment
// when it reads as an address, else the text as it is.
QString shownAddress(const QString& server)
{
    const QUrl url(server, QUrl::TolerantMode);
    if (!url.isValid())
        return server;
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// A stored address that is empty or a scheme alone.
bool namesNoServer(const QString& server)
{
    return server.isEmpty() || server == QLatin1String("https://") || server == QLatin1String("http://");
}

} // namespace

Preferences::Preferences()
    : m_Language(QLocale::system())
    , m_Cipher(DeploymentSettings::passwordStoreKey())
{
    Load();
}

void Preferences::Load()
{
    QSettings settings;

    m_Language = QLocale(settings.value(QLatin1String(LanguageKey), QLocale::system().name()).toString());

    bool ok = false;
    const int region = settings.value(QLatin1String(RegionKey), int(Default)).toInt(&ok);
    m_Region = ok && region >= 0 && region < RegionCount ? region : int(Default);

    m_CheckForSWUpdates = settings.value(QLatin1String(CheckForSWUpdatesKey), true).toBool();
    m_CheckForFWUpdates = settings.value(QLatin1String(CheckForFWUpdatesKey), true).toBool();

    // Earlier releases stored a bare "https://" for an emptied field: it names
    // no server and stands for the default service, as an empty key does.
    // An address is taken as the dialog stores it, so that the cloud client
    // checks and uses the same text.
    m_KolvaneServer = settings.value(QLatin1String(ServerKey)).toString().trimmed();
    m_KolvaneServer = namesNoServer(m_KolvaneServer) ? DefaultKolvaneServer() : withScheme(m_KolvaneServer);

    m_KolvaneUser = settings.value(QLatin1String(UserKey)).toString();

    const QString storedPassword = settings.value(QLatin1String(PasswordKey)).toString();
    if (!storedPassword.isEmpty()) {
        m_KolvanePassword = m_Cipher.decryptToString(storedPassword);
        if (m_Cipher.lastError() != SimpleCrypt::NoError)
            qCWarning(lcModel, "The stored cloud password does not decipher under the deployed key; it is taken as no password.");
    }
}

void Preferences::Save()
{
    QSettings settings;
    settings.setValue(QLatin1String(LanguageKey), m_Language.name());
    settings.setValue(QLatin1String(RegionKey), m_Region);
    settings.setValue(QLatin1String(CheckForSWUpdatesKey), m_CheckForSWUpdates);
    settings.setValue(QLatin1String(CheckForFWUpdatesKey), m_CheckForFWUpdates);
    settings.setValue(QLatin1String(UserKey), m_KolvaneUser);
    // Never in clear, and never erased for want of a key: without the
    // deployment's password-store key the stored text stays as it is.
    if (m_Cipher.hasKey())
        settings.setValue(QLatin1String(PasswordKey), m_Cipher.encryptToString(m_KolvanePassword));
    else
        qCWarning(lcModel, "Cloud password not saved: no password-store key is configured; the stored password is kept.");
    // The default service is stored as an empty key: it follows the deployment.
    const bool isDefault = namesNoServer(m_KolvaneServer) || m_KolvaneServer == DefaultKolvaneServer();
    settings.setValue(QLatin1String(ServerKey), isDefault ? QString() : m_KolvaneServer);
}

QString Preferences::ServerName() const
{
    const int slashes = m_KolvaneServer.indexOf(QLatin1String("//"));
    return slashes < 0 ? m_KolvaneServer : m_KolvaneServer.mid(slashes + 2);
}

void Preferences::SetKolvaneServer(const QString& server)
{
    const QString trimmed = server.trimmed();
    m_KolvaneServer = trimmed.isEmpty() ? DefaultKolvaneServer() : withScheme(trimmed);
}

QString Preferences::KolvaneServerProblem(const QString& server)
{
    const QString trimmed = server.trimmed();
    if (trimmed.isEmpty())
        return QCoreApplication::translate("Preferences", "No Kolvane server address is set.");
    const QUrl url(withScheme(trimmed), QUrl::TolerantMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return QString();
    return QCoreApplication::translate("Preferences", "The Kolvane server address \"%1\" is not an https address.")
        .arg(shownAddress(trimmed));
}

bool Preferences::sameCloudSettings(const Preferences& other) const
{
    return m_KolvaneServer == other.m_KolvaneServer && m_KolvaneUser == other.m_KolvaneUser
           && m_KolvanePassword == other.m_KolvanePassword;
}

QString Preferences::DefaultKolvaneServer()
{
    const QString server = DeploymentSettings::cloudServer();
    return server.isEmpty() ? QString() : withScheme(server);
}

QString Preferences::RegionLabel(int region)
{
    if (region < 0 || region >= RegionCount)
        return QString();
    return QCoreApplication::translate("Preferences", RegionLabelTexts[region]);
}

QStringList Preferences::RegionLabels()
{
    QStringList labels;
    for (int region = 0; region < RegionCount; ++region)
        labels << RegionLabel(region);
    return labels;
}
