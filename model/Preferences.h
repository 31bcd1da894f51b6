#pragma once

#include "SimpleCrypt.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The user's own settings, as a value read from the per-user settings store at
// construction: interface language, region of the regional defaults, the
// automatic update checks and the cloud colour-library account. The cloud
// password is held in clear in memory only; the store keeps the light cipher's
// text form, keyed with the deployment's password-store key.
class Preferences
{
public:
    enum Region { Default = 0, Americas = 1, Europe = 2, UK = 3, Asia = 4, Japan = 5 };
    static constexpr int RegionCount = 6;

    Preferences();

    void Load();
    // Writes every field. The password is stored enciphered; without a
    // password-store key it is not written at all (a warning says so), so the
    // password stored before is kept.
    void Save();

    // The server without its scheme: the text after the first "//" (the whole
    // text when it holds none). The cloud cache keeps one folder per server name.
    QString ServerName() const;
    // Stores the server (blanks around it dropped), putting "https://" in
    // front unless it begins with "http". An empty text means the default
    // service: the field takes the default address and the store keeps the
    // key empty, so that the deployment's address applies.
    void SetKolvaneServer(const QString& server);
    // Why `server`, as SetKolvaneServer would store it, cannot be the cloud
    // service's address, naming `server` as given; empty when it can: a valid
    // https address with a host. The preferences dialog stores no typed
    // address that fails, and the cloud client sends nothing to one.
    static QString KolvaneServerProblem(const QString& server);
    // The same cloud account and server (what a refresh of the cloud lists uses).
    bool sameCloudSettings(const Preferences& other) const;
    // The deployment's cloud service address with its scheme; empty when the
    // deployment names none.
    static QString DefaultKolvaneServer();

    // The translated label of a region, as the preferences dialog offers it.
    static QString RegionLabel(int region);
    // The labels of all regions, in the order of their values.
    static QStringList RegionLabels();

    QLocale m_Language;
    int m_Region = Default;
    bool m_CheckForSWUpdates = true;
    bool m_CheckForFWUpdates = true;
    QString m_KolvaneUser;
    QString m_KolvanePassword;
    QString m_KolvaneServer;

private:
    SimpleCrypt m_Cipher;
};
