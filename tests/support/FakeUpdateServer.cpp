/*
 * Answers each request from two maps keyed by path, one of documents and one of knobs, with the
 * knob winning where both have an entry. The test fills the maps from its own thread while
 * handle() reads them on the server's listener thread, so a single mutex guards both. The request
 * log belongs to the HTTPS server, which locks it itself. description(), zip() and sha256() are
 * static and build content without touching that state.
 */
#include "FakeUpdateServer.h"

#include "TestCertificates.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QCryptographicHash>

#include <sys/stat.h>

namespace {

// Replaces <, >, & and the double quote, so the result fits both element text and a quoted
// attribute.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Only the text is escaped; the name goes in as it is and must already be a legal element name.
QByteArray element(const QString& name, const QString& text)
{
    return "<" + name.toUtf8() + ">" + escaped(text) + "</" + name.toUtf8() + ">";
}

} // namespace

FakeUpdateServer::FakeUpdateServer(const TestCertificates& certificates)
    : m_server(new HttpsTestServer(certificates.serverCertificate(), certificates.serverKey(),
                                   [this](const HttpRequest& request) { return handle(request); }))
{
}

FakeUpdateServer::~FakeUpdateServer()
{
    // Joins the listener thread while the maps and the mutex that handle() uses still exist.
    stop();
}

bool FakeUpdateServer::start()
{
    return m_server->start();
}

void FakeUpdateServer::stop()
{
    m_server->stop();
}

QString FakeUpdateServer::address() const
{
    return m_server->address();
}

void FakeUpdateServer::setDocument(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    // The body is stored with %BASE% unreplaced, so a document can be set before start() has
    // chosen a port.
    QMutexLocker lock(&m_mutex);
    m_documents.insert(path, qMakePair(body, contentType));
}

void FakeUpdateServer::setKnob(const QString& path, const Knob& knob)
{
    QMutexLocker lock(&m_mutex);
    m_knobs.insert(path, knob);
}

void FakeUpdateServer::clear()
{
    // Only documents and knobs go; the request log stays until clearRequests().
    QMutexLocker lock(&m_mutex);
    m_documents.clear();
    m_knobs.clear();
}

QList<HttpRequest> FakeUpdateServer::requests() const
{
    return m_server->requests();
}

QStringList FakeUpdateServer::requestedPaths() const
{
    QStringList paths;
    for (const HttpRequest& request : m_server->requests())
        paths << QString::fromUtf8(request.path);
    return paths;
}

void FakeUpdateServer::clearRequests()
{
    m_server->clearRequests();
}

HttpResponse FakeUpdateServer::handle(const HttpRequest& request)
{
    // Percent escapes are not decoded, so a document must be stored under the path as the client
    // sends it, without the query.
    const QString path = QString::fromUtf8(request.path);
    const QByteArray base = m_server->address().toUtf8();
    QMutexLocker lock(&m_mutex);
    HttpResponse response;
    if (m_knobs.contains(path)) {
        const Knob knob = m_knobs.value(path);
        // The first setting that applies wins: stall, garbage, redirect, then status. A knob left
        // at its defaults still hides the document and answers 200 with the text "status 200".
        if (knob.stall) {
            response.kind = HttpResponse::Stall;
        } else if (knob.garbage) {
            response.kind = HttpResponse::Garbage;
            response.body = "\x16\x03garbage that is no HTTP\r\n\r\n";
        } else if (!knob.redirect.isEmpty()) {
            response.kind = HttpResponse::Redirect;
            response.location = QByteArray(knob.redirect).replace("%BASE%", base);
        } else {
            response.status = knob.status;
            response.body = "status " + QByteArray::number(knob.status);
        }
        return response;
    }
    if (!m_documents.contains(path)) {
        response.status = 404;
        response.body = "not found";
        return response;
    }
    // Works on a copy, so the stored body keeps its placeholder and follows the port after a
    // restart.
    response.body = QByteArray(m_documents.value(path).first).replace("%BASE%", base);
    response.contentType = m_documents.value(path).second;
    return response;
}

QByteArray FakeUpdateServer::description(const Description& d)
{
    const QByteArray latest = "<Latest_Version>" + element(QStringLiteral("Version"), d.version)
        + element(QStringLiteral("Date"), d.date) + element(QStringLiteral("Build"), d.build) + "</Latest_Version>";
    QByteArray notes;
    if (!d.notes.isEmpty()) {
        // The notes sit in an element named after the version, such as v1.8 for "1.8".
        const QByteArray v = "v" + d.version.toUtf8();
        notes = "<Release_Notes><" + v + ">";
        for (const auto& note : d.notes)
            notes += element(note.first, note.second);
        notes += "</" + v + "></Release_Notes>";
    }
    QByteArray files;
    // Without files the element is left out altogether, not written empty; the notes are treated
    // the same way.
    if (!d.files.isEmpty()) {
        files = "<Files_Needed>";
        for (const Description::File& file : d.files) {
            files += "<" + file.name.toUtf8();
            if (!file.sha256.isEmpty())
                files += " sha256=\"" + escaped(file.sha256) + "\"";
            files += ">" + escaped(file.address) + "</" + file.name.toUtf8() + ">";
        }
        files += "</Files_Needed>";
    }
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + d.root.toUtf8() + ">";
    // Errors come before Body, which is written even when there are error codes.
    if (!d.errorCodes.isEmpty()) {
        body += "<Error>";
        for (const QString& code : d.errorCodes)
            body += element(QStringLiteral("ErrorCode"), code);
        body += "</Error>";
    }
    body += "<Body>" + (d.notesBeforeVersion ? notes + latest : latest + notes) + files + "</Body>";
    body += "</" + d.root.toUtf8() + ">\n";
    return body;
}

QByteArray FakeUpdateServer::zip(const QList<Entry>& entries)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    QuaZip zip(&buffer);
    // An archive that cannot be created, or an entry that cannot be opened, gives an empty array
    // instead of a partial archive.
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    for (const Entry& entry : entries) {
        QuaZipNewInfo info(entry.name);
        // Unix archivers keep the mode in the high half of the external attributes.
        const quint32 mode = entry.link ? (S_IFLNK | 0777)
                                        : entry.name.endsWith(QLatin1Char('/')) ? (S_IFDIR | 0755) : (S_IFREG | 0644);
        // A regular file has mode 0100644, or 0x81A4, which gives 0x81A40000 here; the type bits
        // let an unpacker tell a link or folder from a file.
        info.externalAttr = mode << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info))
            return QByteArray();
        file.write(entry.content);
        // An archive takes one open entry at a time, so this one ends before the next begins.
        file.close();
    }
    // Closing writes the central directory; taken before this, the bytes would be no complete
    // archive.
    zip.close();
    return archive;
}

QString FakeUpdateServer::sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}
