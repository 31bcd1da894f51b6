#pragma once

#include "HttpsTestServer.h"

#include <QList>
#include <QMetaType>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class TestCertificates;

// A fake of the maker's download server on an HttpsTestServer: serves the
// documents the test put at its paths (update descriptions, release notes per
// language), "%BASE%" in a document standing for the server's own address, and
// is told per path to answer otherwise (a status, garbage, a stall, a
// redirect). Paths it does not know answer 404.
class FakeUpdateServer
{
public:
    struct Knob
    {
        int status = 200;
        bool garbage = false;
        bool stall = false;
        QByteArray redirect;   // answer 302 to this address ("%BASE%" = own address)
    };

    // An update description, written in the order the fields say.
    struct Description
    {
        QString version = QStringLiteral("1.8");
        QString build = QStringLiteral("3900");
        QString date = QStringLiteral("05/14/2026");
        QList<QPair<QString, QString>> notes;   // language -> address, in this order
        bool notesBeforeVersion = false;
        struct File
        {
            QString name;      // "Default" or an installed version
            QString address;
            QString sha256;    // attribute, when not empty
        };
        QList<File> files;
        QStringList errorCodes;   // an Error element with these codes
        QString root = QStringLiteral("Update");
    };

    explicit FakeUpdateServer(const TestCertificates& certificates);
    ~FakeUpdateServer();

    bool start();
    void stop();
    QString address() const;   // "https://127.0.0.1:<port>"
    QString url(const QString& path) const { return address() + path; }

    void setDocument(const QString& path, const QByteArray& body, const QByteArray& contentType = "application/xml");
    void setKnob(const QString& path, const Knob& knob);
    void clear();

    QList<HttpRequest> requests() const;
    QStringList requestedPaths() const;
    void clearRequests();

    static QByteArray description(const Description& description);

    // One entry of an archive built in a test: a file, a folder (name ending
    // in "/") or a symbolic link whose content is the link's target.
    struct Entry
    {
        QString name;
        QByteArray content;
        bool link = false;
    };
    // A zip archive of the entries, in their order, names as given.
    static QByteArray zip(const QList<Entry>& entries);
    // The SHA-256 digest as the update description writes it (lower-case hex).
    static QString sha256(const QByteArray& data);

private:
    HttpResponse handle(const HttpRequest& request);

    mutable QMutex m_mutex;
    QMap<QString, QPair<QByteArray, QByteArray>> m_documents;   // path -> body, content type
    QMap<QString, Knob> m_knobs;
    std::unique_ptr<HttpsTestServer> m_server;
};

Q_DECLARE_METATYPE(FakeUpdateServer::Entry)
