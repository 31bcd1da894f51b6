/*
 * Plays a colour-library cloud service over HTTPS, answering from the accounts, application id and
 * palettes that a test has set. Requests arrive in handle(), which finds the endpoint from the
 * path, lets that endpoint's knob force a stall, garbage, a redirect or an error, then checks the
 * credentials and builds an XML list, a link or a zipped palette. The setters and handle() share
 * their data under one mutex, so a test can change it while the server runs. The server has to be
 * started before a client calls.
 */
#include "FakeCloudService.h"

#include "TestCertificates.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

// The handler keeps a bare this pointer, so this object must outlive the last request the server
// handles.
FakeCloudService::FakeCloudService(const TestCertificates& certificates)
    : m_server(new HttpsTestServer(certificates.serverCertificate(), certificates.serverKey(),
                                   [this](const HttpRequest& request) { return handle(request); }))
{
}

// Stops the server first, because its handler uses the mutex, the accounts and the palettes of
// this object.
FakeCloudService::~FakeCloudService()
{
    m_server->stop();
}

bool FakeCloudService::start() { return m_server->start(); }
void FakeCloudService::stop() { m_server->stop(); }
QString FakeCloudService::address() const { return m_server->address(); }
QList<HttpRequest> FakeCloudService::requests() const { return m_server->requests(); }
void FakeCloudService::clearRequests() { m_server->clearRequests(); }

// Only the digest is kept, since that is what a client sends. Adding a user again replaces the
// password.
void FakeCloudService::addAccount(const QString& user, const QString& password)
{
    QMutexLocker lock(&m_mutex);
    m_accounts.insert(user, digest(password));
}

void FakeCloudService::setApplicationId(const QString& applicationId)
{
    QMutexLocker lock(&m_mutex);
    m_applicationId = applicationId;
}

void FakeCloudService::setPalettes(const QList<Palette>& palettes)
{
    QMutexLocker lock(&m_mutex);
    m_palettes = palettes;
}

// Replaces the endpoint's earlier knob as a whole; fields of the two are not merged.
void FakeCloudService::setKnob(Endpoint endpoint, const Knob& knob)
{
    QMutexLocker lock(&m_mutex);
    m_knobs.insert(endpoint, knob);
}

void FakeCloudService::clearKnobs()
{
    QMutexLocker lock(&m_mutex);
    m_knobs.clear();
}

// The 16 bytes of the MD5 hash become 24 base64 characters. A client has to form the same text
// from the Latin-1 bytes of the password.
QString FakeCloudService::digest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Md5).toBase64());
}

// Objects are named from 1 but their Ids count from 0: two GUIDs under the name "Reds" give "Reds
// 1" with Id R0 and "Reds 2" with Id R1. Name and GUIDs are escaped, so quotes or ampersands in
// them keep the XML well formed.
QByteArray FakeCloudService::paletteDocument(const QString& name, const QStringList& guids)
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
                          " <cc:FileInformation><cc:Description>"
        + name.toHtmlEscaped().toUtf8()
        + "</cc:Description></cc:FileInformation>\n"
          " <cc:Resources><cc:ObjectCollection>\n";
    for (int i = 0; i < guids.size(); ++i)
        document += "  <cc:Object ObjectType=\"Standard\" Name=\"" + name.toHtmlEscaped().toUtf8() + " "
            + QByteArray::number(i + 1) + "\" Id=\"R" + QByteArray::number(i) + "\" GUID=\""
            + guids[i].toHtmlEscaped().toUtf8() + "\"/>\n";
    document += " </cc:ObjectCollection></cc:Resources>\n</cc:CxF>\n";
    return document;
}

// Builds the archive in memory and returns an empty array if the archive or its entry cannot be
// opened.
QByteArray FakeCloudService::zip(const QByteArray& content, const QString& entryName)
{
    QByteArray archive;
    {
        QBuffer buffer(&archive);
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return QByteArray();
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName)))
            return QByteArray();
        file.write(content);
        file.close();
        // The entry is closed before the archive, since closing the archive writes the directory
        // that lists its entries.
        zip.close();
    }
    return archive;
}

// Reads the accounts without locking; handle() already holds the mutex. The contains() test
// matters because an unknown user would give an empty digest, equal to an empty one sent.
bool FakeCloudService::credentialsOk(const QString& user, const QString& digestText,
                                     const QString& applicationId) const
{
    return m_accounts.contains(user) && m_accounts.value(user) == digestText && applicationId == m_applicationId;
}

// One made-up entry per list: "Finish" gives the OID "finish-1" and the name "Finish one".
QByteArray FakeCloudService::filterList(const QString& entry) const
{
    const QByteArray tag = entry.toUtf8();
    return "<?xml version=\"1.0\"?><DbObject><" + tag + "><" + tag + "OID>" + tag.toLower() + "-1</" + tag
        + "OID><Name>" + tag + " one</Name><LibraryRevisionNumber>1</LibraryRevisionNumber><Status>1</Status></"
        + tag + "></DbObject>";
}

// The brand owner element is left out when the palette has none, instead of being sent empty.
QByteArray FakeCloudService::paletteList() const
{
    QByteArray list = "<?xml version=\"1.0\"?><DbObject>";
    for (const Palette& palette : m_palettes)
        list += "<Palette><PaletteOID>" + palette.id.toHtmlEscaped().toUtf8() + "</PaletteOID><Name>"
            + palette.name.toHtmlEscaped().toUtf8() + "</Name><LibraryRevisionNumber>"
            + palette.revision.toHtmlEscaped().toUtf8() + "</LibraryRevisionNumber><Status>"
            + QByteArray::number(palette.status) + "</Status>"
            + (palette.brandOwner.isEmpty()
                   ? QByteArray()
                   : "<BrandOwnerOID>" + palette.brandOwner.toHtmlEscaped().toUtf8() + "</BrandOwnerOID>")
            + "</Palette>";
    return list + "</DbObject>";
}

HttpResponse FakeCloudService::handle(const HttpRequest& request)
{
    // Held until the answer is built, so a request sees one consistent state. The helpers called
    // below must not lock the mutex again.
    QMutexLocker lock(&m_mutex);
    const QString path = QUrl::fromPercentEncoding(request.path);
    static const struct { const char* path; Endpoint endpoint; const char* entry; } lists[] = {
        {"/3/BrandOwner/ListXML/", BrandOwnerList, "BrandOwner"},
        {"/3/Substrate/ListXML/", SubstrateList, "Substrate"},
        {"/3/Finish/ListXML/", FinishList, "Finish"},
        {"/3/PrintingCondition/ListXML/", PrintingConditionList, "PrintingCondition"},
        {"/3/Workflow/ListXML/", WorkflowList, "Workflow"},
        {"/3/Palette/ListXML/", PaletteList, "Palette"},
    };
    Endpoint endpoint = PaletteFile;
    QString listEntry;
    QString paletteId;
    bool known = false;
    for (const auto& list : lists) {
        // The whole path has to match, including the final slash.
        if (path == QLatin1String(list.path)) {
            endpoint = list.endpoint;
            listEntry = QLatin1String(list.entry);
            known = true;
        }
    }
    if (!known && path.startsWith(QLatin1String("/3/Palette/ListCXFZ/"))) {
        endpoint = PaletteLink;
        // The prefix is 20 characters long, so "/3/Palette/ListCXFZ/p1" gives "p1".
        paletteId = path.mid(20);
        known = true;
    }
    if (!known && path.startsWith(QLatin1String("/files/")) && path.endsWith(QLatin1String(".cxfz"))) {
        endpoint = PaletteFile;
        // 12 is the 7 characters of "/files/" plus the 5 of ".cxfz": "/files/p1.cxfz" has 14,
        // which leaves the 2 of "p1".
        paletteId = path.mid(7, path.size() - 12);
        known = true;
    }
    HttpResponse response;
    if (!known) {
        response.status = 404;
        return response;
    }

    // An endpoint without a knob gets a default one. The first of stall, garbage, redirect and
    // error code that is set decides the answer, before any look at the credentials.
    const Knob knob = m_knobs.value(endpoint);
    if (knob.stall) {
        response.kind = HttpResponse::Stall;
        return response;
    }
    if (knob.garbage) {
        response.kind = HttpResponse::Garbage;
        response.body = "this is not an answer\r\n\r\n";
        return response;
    }
    if (!knob.redirect.isEmpty()) {
        response.kind = HttpResponse::Redirect;
        response.location = knob.redirect;
        return response;
    }
    response.status = knob.status;
    // Zero counts as an error code to send; a negative value means none. The knob's HTTP status
    // goes with it.
    if (knob.errorCode >= 0) {
        response.body = "<?xml version=\"1.0\"?><Error><ErrorCode>" + QByteArray::number(knob.errorCode)
            + "</ErrorCode><ErrorText>refused</ErrorText></Error>";
        return response;
    }

    // Credentials: JSON members in any order, or the file address's query.
    QString user, digestText, applicationId;
    if (request.method == "POST") {
        // A body that is not a JSON object yields three empty strings, not a failure of its own.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        user = body.value(QStringLiteral("UserID")).toString();
        digestText = body.value(QStringLiteral("Password")).toString();
        applicationId = body.value(QStringLiteral("ApplicationID")).toString();
    } else {
        const QUrlQuery query(QString::fromLatin1(request.query));
        user = query.queryItemValue(QStringLiteral("UserID"), QUrl::FullyDecoded);
        // A base64 digest can contain +, / and =. Full decoding turns %2B, %2F and %3D back into
        // them, so that the text compares equal.
        digestText = query.queryItemValue(QStringLiteral("Password"), QUrl::FullyDecoded);
        applicationId = query.queryItemValue(QStringLiteral("ApplicationID"), QUrl::FullyDecoded);
    }
    // A refusal is told by the error code in the body; the HTTP status stays the knob's.
    if (!credentialsOk(user, digestText, applicationId)) {
        response.body = "<?xml version=\"1.0\"?><Error><ErrorCode>7</ErrorCode></Error>";
        return response;
    }
    if (!knob.body.isEmpty()) {
        response.body = knob.body;
        return response;
    }

    switch (endpoint) {
    case PaletteList:
        response.body = paletteList();
        break;
    case PaletteLink: {
        QStringList urls = knob.fileUrls;
        // The default link leads back to this server's own file path. %BASE% also lets a test
        // write links before it knows the address. The id is not looked up here, so an unknown
        // palette shows up as a 404 only when its file is fetched.
        if (urls.isEmpty())
            urls << QStringLiteral("%BASE%/files/%1.cxfz").arg(paletteId);
        response.body = "<?xml version=\"1.0\"?><Palette>";
        for (QString url : urls)
            response.body += "<FileURL>" + url.replace(QLatin1String("%BASE%"), address()).toHtmlEscaped().toUtf8()
                + "</FileURL>";
        response.body += "</Palette>";
        break;
    }
    case PaletteFile: {
        response.contentType = "application/zip";
        bool found = false;
        // The search runs to the end, so with duplicate ids the last palette is served.
        for (const Palette& palette : m_palettes) {
            if (palette.id == paletteId) {
                response.body = zip(palette.document);
                found = true;
            }
        }
        if (!found)
            response.status = 404;
        break;
    }
    // The remaining endpoints are the five filter lists, for which listEntry was set with the
    // path.
    default:
        response.body = filterList(listEntry);
        break;
    }
    return response;
}
