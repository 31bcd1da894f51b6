#pragma once

#include "HttpsTestServer.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class TestCertificates;

// A fake of the cloud colour-library service on an HttpsTestServer. It checks
// the credentials of every request (JSON members in any order; the query of a
// file request), answers the filter lists, the palette list, palette links and
// zipped palette files from what the test set, and is told per endpoint to
// answer otherwise (a status, an error document, garbage, a stall, a redirect,
// other file addresses, a body that is no zip).
class FakeCloudService
{
public:
    enum Endpoint {
        BrandOwnerList,
        SubstrateList,
        FinishList,
        PrintingConditionList,
        WorkflowList,
        PaletteList,
        PaletteLink,
        PaletteFile
    };

    struct Palette
    {
        QString id;
        QString name;
        QString revision;
        int status = 1;
        QString brandOwner = QStringLiteral("brandowner-1");   // its BrandOwnerOID; empty: none
        QByteArray document;   // the CxF3 document zipped into the palette file
    };

    // How one endpoint answers instead of the normal answer.
    struct Knob
    {
        int status = 200;              // HTTP status of the answer
        int errorCode = -1;            // >= 0: an error document with this code
        bool garbage = false;          // bytes that are no HTTP
        bool stall = false;            // never answer
        QByteArray redirect;           // answer 302 to this address
        QStringList fileUrls;          // link answer: these FileURLs ("%BASE%" = own address)
        QByteArray body;               // answer this body (file: instead of a zip)
    };

    explicit FakeCloudService(const TestCertificates& certificates);
    ~FakeCloudService();

    bool start();
    void stop();
    QString address() const;   // "https://127.0.0.1:<port>"

    // Accounts whose user id and password the service accepts.
    void addAccount(const QString& user, const QString& password);
    void setApplicationId(const QString& applicationId);
    void setPalettes(const QList<Palette>& palettes);
    void setKnob(Endpoint endpoint, const Knob& knob);
    void clearKnobs();

    QList<HttpRequest> requests() const;
    void clearRequests();

    // The digest the service expects: Base64 of the MD5 of the password's Latin-1 bytes.
    static QString digest(const QString& password);
    // A small CxF3 document of one palette whose colours carry these GUIDs.
    static QByteArray paletteDocument(const QString& name, const QStringList& guids);
    // A zip archive holding `content` as its one entry.
    static QByteArray zip(const QByteArray& content, const QString& entryName = QStringLiteral("palette.cxf"));

private:
    HttpResponse handle(const HttpRequest& request);
    bool credentialsOk(const QString& user, const QString& digest, const QString& applicationId) const;
    QByteArray filterList(const QString& entry) const;
    QByteArray paletteList() const;

    mutable QMutex m_mutex;
    QMap<QString, QString> m_accounts;   // user -> digest
    QString m_applicationId;
    QList<Palette> m_palettes;
    QMap<Endpoint, Knob> m_knobs;
    std::unique_ptr<HttpsTestServer> m_server;
};
