/*
 * Refreshes the cache folder from the cloud service: six list requests one after another, then the
 * palette files that are new, changed or unreadable. Start() sends the lists and waits in an event
 * loop; replies arrive in finished(), which stores them and announces the result. The palette list
 * goes to _processPaletteList(), which sets _OutstandingPalettes and asks for a link per palette
 * to fetch; _processLink() follows the link, and the file that arrives is enciphered and stored.
 * The refresh ends when that count is down to zero and _PendingReplies is empty. abort() ends it
 * early.
 */
#include "KolvaneDownloader.h"

#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "KolvaneController.h"
#include "KolvaneListReader.h"
#include "KolvaneRefreshGuard.h"
#include "NetworkLimits.h"
#include "OnlineLog.h"
#include "ReplySizeCap.h"
#include "SimpleCryptDevice.h"
#include "ZipReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <functional>

namespace {

// These attributes travel with the request, so that finished(), the one slot for all replies, can
// tell what was asked and where the answer belongs.
const int AttributeAsynchronous = QNetworkRequest::User + 1;
const int AttributeKind = QNetworkRequest::User + 2;
const int AttributeFileName = QNetworkRequest::User + 3;

// Dynamic properties of a reply: the byte limit it was given, for the error text, and a mark that
// abort() stopped it, which tells it apart from a time-out.
const char* const PropertyCap = "ombrelCap";
const char* const PropertyAborted = "ombrelAborted";

// The palette list as last taken over, whose revisions are compared with the new ones. It is
// replaced by the new list once all usable palettes are in the cache.
const char* const PaletteListFile = "PaletteList.xml";
// The palette list as just received. It is written at once, before the palettes themselves are
// fetched.
const char* const PaletteListNewFile = "PaletteListNew.xml";

// `path` is appended to the server address and its version segment, `file` to the cache folder.
struct ListRequest
{
    KolvaneDownloader::ERequestContentType kind;
    const char* path;
    const char* file;
};

// Sent strictly in this order.
const ListRequest ListRequests[] = {
    {KolvaneDownloader::E_BRAND_OWNER_LIST, "/BrandOwner/ListXML/", "BrandOwner.xml"},
    {KolvaneDownloader::E_SUBSTRATE_LIST, "/Substrate/ListXML/", "SubstrateList.xml"},
    {KolvaneDownloader::E_FINISH_LIST, "/Finish/ListXML/", "FinishList.xml"},
    {KolvaneDownloader::E_PRINTING_CONDITION_LIST, "/PrintingCondition/ListXML/", "PrintingConditionList.xml"},
    {KolvaneDownloader::E_WORKFLOW_LIST, "/Workflow/ListXML/", "WorkflowList.xml"},
    {KolvaneDownloader::E_PALETTE_LIST, "/Palette/ListXML/", "PaletteListNew.xml"},
};

// The order in which every list is announced after a failed request.
const int ListsAfterFailure[] = {2, 7, 3, 4, 5, 6};

// Looks the text up in the fixed context "KolvaneDownloader", the one the QT_TRANSLATE_NOOP
// entries below are collected under.
QString translated(const char* text)
{
    return QCoreApplication::translate("KolvaneDownloader", text);
}

// An address fit for a message or a log line: no user info, query or fragment.
QString shownAddress(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// A JSON string literal of `text`.
QByteArray jsonString(const QString& text)
{
    // The array is there to borrow Qt's escaping: the text ab becomes ["ab"], six bytes, and
    // mid(1, 4) leaves "ab" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

KolvaneDownloader::KolvaneDownloader(QNetworkProxy* proxy)
    : _NetworkManager(new QNetworkAccessManager(this))
{
    _Server = QUrl(_Preferences.m_KolvaneServer, QUrl::TolerantMode);
    if (proxy)
        _NetworkManager->setProxy(*proxy);
    connect(_NetworkManager, &QNetworkAccessManager::finished, this, &KolvaneDownloader::finished);
    connect(_NetworkManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &KolvaneDownloader::proxyAuthenticationRequired);
    // A controller made later than this client is not told of its palettes.
    if (KolvaneController::_Instance)
        connect(this, &KolvaneDownloader::PaletteComplete, KolvaneController::_Instance,
                &KolvaneController::PaletteComplete);
    // A client on a pool thread gets these calls queued, so they are delivered by whichever loop
    // runs there: the local one of a list request or _EventLoop.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &KolvaneDownloader::abort);
        connect(app, &QCoreApplication::aboutToQuit, &_EventLoop, &QEventLoop::quit);
        if (auto* gui = qobject_cast<QGuiApplication*>(app))
            connect(gui, &QGuiApplication::lastWindowClosed, &_EventLoop, &QEventLoop::quit);
    }
    connect(this, &KolvaneDownloader::sgUpdateFinished, &_EventLoop, &QEventLoop::quit);
}

// Cut before the members go, so that neither finished() nor proxyAuthenticationRequired() runs
// during destruction. The manager is a child object and is deleted by QObject afterwards.
KolvaneDownloader::~KolvaneDownloader()
{
    disconnect(_NetworkManager, nullptr, this, nullptr);
}

QString KolvaneDownloader::storageLocation(const Preferences& preferences)
{
    return KolvaneCache::folder(preferences);
}

QString KolvaneDownloader::_CacheFolder() const
{
    return storageLocation(_Preferences);
}

// The form in which a password is sent, in the request body as well as in the query of a file
// request: the MD5 hash in Base64.
QString KolvaneDownloader::_Digest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Md5).toBase64());
}

// Blocks its thread until the refresh has ended or was aborted. With a bad server address or no
// account nothing is sent, but the lists are still announced, so that the picker fills from the
// cached files.
void KolvaneDownloader::Start()
{
    // A second refresh of the same folder waits here until the first has ended.
    KolvaneRefreshGuard guard(_CacheFolder());
    _IsActive = true;
    // Starts out true and is cleared by the first palette that does not arrive; while it is false
    // the new palette list is not taken over.
    _AllPalettesArrived = true;
    _NewListWaiting = false;

    // Nothing is sent to an address that is not an https address.
    const QString serverProblem = Preferences::KolvaneServerProblem(_Preferences.m_KolvaneServer);
    if (!serverProblem.isEmpty()) {
        qCDebug(lcOnline) << serverProblem;
        emit sgError(serverProblem);
        _EmitAllListsLoaded();
        return;
    }
    // An account counts with both user name and password set. A user name alone therefore falls
    // back to the service account for the lists.
    const bool userAccount = !_Preferences.m_KolvaneUser.isEmpty() && !_Preferences.m_KolvanePassword.isEmpty();
    const bool serviceAccount = !DeploymentSettings::cloudServiceUser().isEmpty()
        && !DeploymentSettings::cloudServicePassword().isEmpty();
    if (!userAccount && !serviceAccount) {
        const QString text = translated("No Kolvane account is set: enter a user name and password in the preferences.");
        qCDebug(lcOnline) << text;
        emit sgError(text);
        _EmitAllListsLoaded();
        return;
    }

    const QString base = _Preferences.m_KolvaneServer + QStringLiteral("/3");
    // Each call returns after finished() has handled its answer. Once the service proves
    // unreachable or abort() ran, _IsActive is false and the remaining calls return at once.
    for (const ListRequest& list : ListRequests)
        _StartSynchronousPostRequest(list.kind, base + QLatin1String(list.path), QLatin1String(list.file));
    if (!_IsActive)
        return;

    {
        QMutexLocker lock(&_Mutex);
        // Tested before the loop is entered: if all palettes were current, no reply is left that
        // could end the loop, and exec() would go on waiting.
        if (_OutstandingPalettes.loadAcquire() <= 0 && _PendingReplies.isEmpty()) {
            emit sgUpdateFinished();
            return;
        }
    }
    _EventLoop.exec();
}

void KolvaneDownloader::abort()
{
    qCDebug(lcOnline) << "Kolvane refresh aborted";
    // Cleared first, so that handling the aborted replies below cannot start further requests.
    _IsActive = false;
    QList<QNetworkReply*> replies;
    {
        QMutexLocker lock(&_Mutex);
        // Works on a copy without the lock: aborting a reply can run finished() at once, which
        // locks _Mutex itself and removes the reply from the list.
        replies = _PendingReplies;
    }
    for (QNetworkReply* reply : replies) {
        // Set before abort(), because _ErrorText() and finished() read it while the abort is being
        // reported.
        reply->setProperty(PropertyAborted, true);
        reply->abort();
    }
    // Palettes still waiting will not come. A late countdown can take the value below zero, which
    // is why the checks ask for <= 0 and not for 0.
    _OutstandingPalettes.storeRelease(0);
    _AllPalettesArrived = false;
    // Ends _EventLoop if Start() waits there. A list request waits in its own loop, which the
    // finished() of its aborted reply ends.
    emit sgUpdateFinished();
}

// Shared by all requests. Bodies and queries carry the account, so redirects are not followed:
// with the manual policy a redirect comes back as its own 3xx answer, which finished() treats as a
// failure.
QNetworkRequest KolvaneDownloader::_Request(ERequestContentType kind, const QUrl& address,
                                            const QString& fileName, bool asynchronous) const
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::Attribute(AttributeAsynchronous), asynchronous ? 1 : 0);
    request.setAttribute(QNetworkRequest::Attribute(AttributeKind), int(kind));
    request.setAttribute(QNetworkRequest::Attribute(AttributeFileName), fileName);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(NetworkLimits::current().transferTimeoutMs);
    return request;
}

// Puts the object together by hand; the values go through jsonString(), so quotes and backslashes
// in a user name are escaped.
QByteArray KolvaneDownloader::_Body(const Credentials& credentials) const
{
    // Members in this order; QJsonObject would sort them.
    return QByteArray("{\"UserID\":") + jsonString(credentials.user) + ",\"Password\":"
        + jsonString(credentials.digest) + ",\"ApplicationID\":"
        + jsonString(DeploymentSettings::cloudApplicationId()) + "}";
}

// Must run for each reply before its event loop does: finished() removes the reply from
// _PendingReplies, and the end of the refresh is judged by that list.
void KolvaneDownloader::_Track(QNetworkReply* reply, qint64 cap)
{
    reply->setProperty(PropertyCap, cap);
    ReplySizeCap::apply(reply, cap);
    QMutexLocker lock(&_Mutex);
    _PendingReplies.append(reply);
}

// Sends one list request and waits for its answer in a local event loop. finished() handles the
// answer during that wait, so the list is stored and announced on return. Gives null once the
// refresh is no longer active.
QNetworkReply* KolvaneDownloader::_StartSynchronousPostRequest(ERequestContentType kind, const QString& address,
                                                               const QString& fileName)
{
    if (!_IsActive)
        return nullptr;
    Credentials credentials;
    if (!_Preferences.m_KolvaneUser.isEmpty() && !_Preferences.m_KolvanePassword.isEmpty())
        credentials = {_Preferences.m_KolvaneUser, _Digest(_Preferences.m_KolvanePassword)};
    else
        credentials = {DeploymentSettings::cloudServiceUser(), _Digest(DeploymentSettings::cloudServicePassword())};

    QNetworkRequest request = _Request(kind, QUrl(address, QUrl::TolerantMode), fileName, false);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = _NetworkManager->post(request, _Body(credentials));
    connect(reply, &QNetworkReply::sslErrors, this, &KolvaneDownloader::sslErrors);

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        if (auto* gui = qobject_cast<QGuiApplication*>(app))
            connect(gui, &QGuiApplication::lastWindowClosed, &loop, &QEventLoop::quit);
    }
    _Track(reply, NetworkLimits::current().listBytes);
    // A reply that has already finished will not emit finished() again, and the loop would have
    // nothing to quit it.
    if (!reply->isFinished())
        loop.exec();
    // The reply is not deleted here or in finished(), which deletes asynchronous ones only; it is
    // still in use after the loop.
    return reply;
}

// Returns at once; the answer goes through finished() to _processLink(). The palette has already
// been counted in _OutstandingPalettes, and the count goes down once, when its link fails or its
// file has been dealt with.
void KolvaneDownloader::_StartPostRequest(ERequestContentType kind, const QString& address, const QString& fileName)
{
    if (!_IsActive)
        return;
    // The link request always carries the user's own settings, even empty ones.
    const Credentials credentials{_Preferences.m_KolvaneUser, _Digest(_Preferences.m_KolvanePassword)};
    QNetworkRequest request = _Request(kind, QUrl(address, QUrl::TolerantMode), fileName, true);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = _NetworkManager->post(request, _Body(credentials));
    connect(reply, &QNetworkReply::sslErrors, this, &KolvaneDownloader::sslErrors);
    _Track(reply, NetworkLimits::current().listBytes);
}

// Fetches a palette file from the address the service gave, with the account in the query.
// _processLink() must have accepted the address first, since the query goes wherever it points.
void KolvaneDownloader::_StartGetRequest(ERequestContentType kind, const QString& address, const QString& fileName)
{
    if (!_IsActive)
        return;
    QUrl url(address, QUrl::TolerantMode);
    const QByteArray query = "UserID=" + _Canonicalize(_Preferences.m_KolvaneUser) + "&Password="
        + _Canonicalize(_Digest(_Preferences.m_KolvanePassword)) + "&ApplicationID="
        + DeploymentSettings::cloudApplicationId().toUtf8();
    // Replaces a query the address may already have. The values are percent-encoded by now, and
    // strict mode takes them as they are instead of correcting them.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    QNetworkReply* reply = _NetworkManager->get(_Request(kind, url, fileName, true));
    connect(reply, &QNetworkReply::errorOccurred, this, &KolvaneDownloader::error);
    connect(reply, &QNetworkReply::sslErrors, this, &KolvaneDownloader::sslErrors);
    // Archives have their own, separate byte limit; the other two kinds of request use the one for
    // lists.
    _Track(reply, NetworkLimits::current().archiveBytes);
}

// Percent-encodes the UTF-8 bytes except letters, digits and - . _ ~. An é is the bytes C3 A9 and
// becomes %C3%A9; the + / = of a Base64 digest become %2B %2F %3D, so they cannot be read as query
// syntax.
QByteArray KolvaneDownloader::_Canonicalize(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (const char c : text.toUtf8()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.'
            || u == '_' || u == '~') {
            encoded.append(char(u));
        } else {
            encoded.append('%');
            encoded.append(hex[u >> 4]);
            encoded.append(hex[u & 0x0F]);
        }
    }
    return encoded;
}

// Logs and no more: finished() follows for the same reply and does the reporting and the counting.
void KolvaneDownloader::error(QNetworkReply::NetworkError code)
{
    qCDebug(lcOnline) << "Kolvane request error" << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
}

// The errors are logged, not ignored, so Qt fails the request and finished() reports it.
void KolvaneDownloader::sslErrors(const QList<QSslError>& errors)
{
    for (const QSslError& sslError : errors)
        qCDebug(lcOnline) << "Kolvane TLS error" << int(sslError.error()) << sslError.errorString();
}

void KolvaneDownloader::proxyAuthenticationRequired(const QNetworkProxy&, QAuthenticator*)
{
    // The proxy credentials were set on the proxy before the refresh; a proxy
    // that refuses them fails the request.
}

// Goes from the most specific cause to the least: size limit, time-out, HTTP status, then Qt's own
// text. The order matters, because an answer over the limit may also carry a status or a cancel
// error.
QString KolvaneDownloader::_ErrorText(QNetworkReply* reply) const
{
    const QUrl url = reply->request().url();
    const QString address = shownAddress(url);
    if (ReplySizeCap::exceeded(reply))
        return translated("The answer of %1 is larger than %2 bytes.")
            .arg(address)
            .arg(reply->property(PropertyCap).toLongLong());
    // A transfer time-out shows up as a cancelled operation; the property sorts out the replies
    // that abort() cancelled itself.
    if ((reply->error() == QNetworkReply::OperationCanceledError && !reply->property(PropertyAborted).toBool())
        || reply->error() == QNetworkReply::TimeoutError)
        return translated("%1 did not answer in time.").arg(address);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return translated("%1 answered with status %2.").arg(address).arg(status.toInt());
    // The server could not be reached (refused, unknown host, TLS): the text
    // names the server, not the request, so one outage reads the same for
    // every request. Qt's own texts may quote the address: replace every form
    // of it, then any trace of its query.
    const QString server = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                        | QUrl::RemoveFragment).toString();
    QString text = reply->errorString();
    // The whole address goes first: with its query already cut out, it would no longer match as a
    // whole.
    for (const QUrl::ComponentFormattingOptions form : {QUrl::FullyEncoded, QUrl::PrettyDecoded})
        text.replace(url.toString(form), server);
    // The query of a file request holds the user name and the password digest, which must not
    // reach a message box or the log. The fully decoded form is possible here because it is a
    // single component; toString() does not support it for a whole address.
    for (const QUrl::ComponentFormattingOptions form : {QUrl::FullyEncoded, QUrl::PrettyDecoded, QUrl::FullyDecoded}) {
        const QString query = url.query(form);
        if (!query.isEmpty())
            text.replace(query, QString());
    }
    for (const QUrl::ComponentFormattingOptions form : {QUrl::FullyEncoded, QUrl::PrettyDecoded}) {
        const QString userInfo = url.userInfo(form);
        if (!userInfo.isEmpty())
            text.replace(userInfo, QString());
    }
    // Qt's text need not mention the address at all, and the user should still learn which server
    // failed.
    if (!text.contains(server))
        text += QStringLiteral(" (") + server + QLatin1Char(')');
    return text;
}

// Makes the picker rebuild its lists from whatever files the cache holds, whether this refresh got
// to write them or not.
void KolvaneDownloader::_EmitAllListsLoaded()
{
    for (const int kind : ListsAfterFailure)
        emit ListLoaded(kind);
}

// Handles the end of each request, whether good, failed or aborted. A palette is counted down once
// over its two requests: at the link if that fails, otherwise at the file.
void KolvaneDownloader::finished(QNetworkReply* reply)
{
    const int kind = reply->request().attribute(QNetworkRequest::Attribute(AttributeKind)).toInt();
    const QString fileName = reply->request().attribute(QNetworkRequest::Attribute(AttributeFileName)).toString();
    const bool asynchronous = reply->request().attribute(QNetworkRequest::Attribute(AttributeAsynchronous)).toInt() == 1;

    // A redirect or another answer outside 2xx is not an answer to store.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP status the error code decides alone. A 302 or 304 comes without an error
    // from Qt and is caught here.
    const bool badStatus = status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
    if (reply->error() != QNetworkReply::NoError || badStatus || ReplySizeCap::exceeded(reply)) {
        const QString text = _ErrorText(reply);
        qCDebug(lcOnline) << text;
        emit sgError(text);
        _EmitAllListsLoaded();
        // A list request that did not reach the service (refused, no answer in
        // time, TLS failure) ends the refresh: the next lists would wait and
        // fail the same way. An answer that came but is refused does not.
        // Qt numbers the errors of the network layer (refused, closed, time-out,
        // TLS) below 100 and those of a proxy below 200.
        const int code = int(reply->error());
        if (!asynchronous && code > 0 && code < 200 && !status.isValid() && !ReplySizeCap::exceeded(reply)
            && !reply->property(PropertyAborted).toBool())
            _IsActive = false;
        // A failed list has no palette to count down.
        if (kind == E_PALETTE_LINK || kind == E_PALETTE_FILE)
            _paletteFailed(_PaletteIdOfFile(fileName));
    } else {
        switch (kind) {
        case E_BRAND_OWNER_LIST:
        case E_SUBSTRATE_LIST:
        case E_FINISH_LIST:
        case E_PRINTING_CONDITION_LIST:
        case E_WORKFLOW_LIST:
        case E_PALETTE_LIST:
            // Stored before it is announced, because the picker answers ListLoaded by reading the
            // file.
            _processList(reply);
            emit ListLoaded(kind);
            break;
        case E_PALETTE_LINK:
            _processLink(reply);
            break;
        case E_PALETTE_FILE:
            if (_processFile(reply, true))
                _paletteComplete(_PaletteIdOfFile(fileName));
            else
                _paletteFailed(_PaletteIdOfFile(fileName));
            break;
        default:
            break;
        }
    }
    {
        QMutexLocker lock(&_Mutex);
        // Removed after the handling, so that a file request started by _processLink() is already
        // in the list when this reply leaves it.
        _PendingReplies.removeOne(reply);
    }
    if (asynchronous) {
        reply->deleteLater();
        // _paletteComplete() has called this too, but this reply was still pending then; this is
        // the call that can find the list empty.
        _FinishUp();
    }
}

// Both conditions are needed: the count covers palettes between their link and their file, the
// list covers replies not yet handled. The signal is emitted with _Mutex held.
void KolvaneDownloader::_FinishUp()
{
    QMutexLocker lock(&_Mutex);
    if (_OutstandingPalettes.loadAcquire() <= 0 && _PendingReplies.isEmpty()) {
        qCDebug(lcOnline) << "Kolvane refresh finished";
        emit sgUpdateFinished();
    }
}

// Undoes KolvaneCache::paletteFileName(): takes what lies between the first slash and the last
// dot. For "p/AB1.cxf" the slash is at 1 and the dot at 5, so mid(2, 3) gives AB1. Without a
// slash, indexOf() gives -1 and the id starts at 0.
QString KolvaneDownloader::_PaletteIdOfFile(const QString& fileName)
{
    const int slash = fileName.indexOf(QLatin1Char('/'));
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return fileName.mid(slash + 1, dot - slash - 1);
}

void KolvaneDownloader::_ProcessErrorCode(int code)
{
    // Indexed by the service's error code, so the entries must keep their places; null marks a
    // code without a text.
    static const char* const texts[] = {
        nullptr,
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Generic error from database layer (actual error text given in ErrorText) \nCall Kolvane support"),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Error encoding password \nCall Kolvane support"),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Database connection error (database name given in ErrorText) \nCall Kolvane support"),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "User requires password change (a new password has been issued) \nUser needs to log on to KV portal and set a new password"),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "User's registration not approved (user has registered but Kolvane support have not yet authorized the registration) \nCall Kolvane support"),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "User is locked out \nThis is usually due to too many failed sign-on attempts. The user can go through the password reset procedure on the web portal."),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Invalid identification \nUser must either enter the correct values or use the password reset procedure on the web portal."),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Not authorized \nUser is not authorized to the chosen option. Contact Kolvane support to purchase additional features."),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Not used"),
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Incorrect entity specified. \nUser has requested an entity which doesn't exist or isn\u2019t exposed by the web service."),
        nullptr,
        QT_TRANSLATE_NOOP("KolvaneDownloader", "Only one palette or library can be selected. \nA CXF file can only contain one library or palette so one of GUID, LibraryOID or PaletteOID must be selected (multiple selections also not permitted)."),
    };
    // Code 6 reports the locked-out user; 0, 11, 13 and the -1 that _processLink() passes for a
    // code that is no number report nothing.
    if (code < 0 || code >= int(sizeof texts / sizeof texts[0]) || !texts[code])
        return;
    emit sgError(translated(texts[code]));
}

// --- the cache ---------------------------------------------------------------

bool KolvaneDownloader::_processFile(QNetworkReply* reply, bool encipher)
{
    const QString fileName = reply->request().attribute(QNetworkRequest::Attribute(AttributeFileName)).toString();
    const int kind = reply->request().attribute(QNetworkRequest::Attribute(AttributeKind)).toInt();
    const QString path = _CacheFolder() + fileName;
    const QUrl url = reply->request().url();
    const NetworkLimits::Values limits = NetworkLimits::current();

    const QByteArray body = reply->readAll();
    QByteArray content = body;
    QString problem;
    // Only file requests have a query, so this picks the archives among them: an address with
    // x.cxfz?UserID= is unpacked, one with x.cxf?UserID= is stored as it came.
    if (url.toString(QUrl::FullyEncoded).contains(QLatin1String(".cxfz?"))) {
        if (!ZipReader::firstEntry(body, limits.archiveBytes, limits.entryBytes, content, problem))
            problem = translated("The palette file of %1 cannot be read: %2").arg(shownAddress(url), problem);
    }
    // An empty list passes: a list is judged by its reader, but a palette without content is of no
    // use.
    if (problem.isEmpty() && kind == E_PALETTE_FILE && content.isEmpty())
        problem = translated("The palette file of %1 is empty.").arg(shownAddress(url));
    if (!problem.isEmpty()) {
        qCDebug(lcOnline) << problem;
        emit sgError(problem);
        return false;
    }

    QByteArray stored = content;
    if (encipher) {
        QBuffer buffer;
        SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &buffer);
        if (!device.open(QIODevice::WriteOnly) || device.write(content) != content.size()) {
            qCDebug(lcOnline) << "Could not encipher" << fileName;
            return false;
        }
        // Closed before the buffer is read, so that whatever the device writes on closing is
        // included.
        device.close();
        stored = buffer.data();
    }

    // Drops the last path section, the file name; palette files may lie in a folder below the
    // cache folder that does not exist yet.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    // QSaveFile writes to a temporary file and renames it in commit(). After a failure the old
    // cache file is still whole, and readers do not meet a half-written one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcOnline) << "Could not open file for writing: " + file.errorString();
        return false;
    }
    if (file.write(stored) != stored.size() || !file.commit()) {
        qCDebug(lcOnline) << "Could not write file: " + file.errorString();
        return false;
    }
    return true;
}

void KolvaneDownloader::_processList(QNetworkReply* reply)
{
    const int kind = reply->request().attribute(QNetworkRequest::Attribute(AttributeKind)).toInt();
    const bool paletteList = kind == E_PALETTE_LIST;
    // The palette list is stored enciphered like the palettes, the filter lists as they were
    // received.
    _processFile(reply, paletteList);
    if (!paletteList)
        return;
    // Read back from the cache through the deciphering device, because _processFile() has used up
    // the reply.
    QFile file(_CacheFolder() + QLatin1String(PaletteListNewFile));
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    device.open(QIODevice::ReadOnly);
    _processPaletteList(&device);
    device.close();
}

// Collects the active palettes by id; of two entries with one id the later wins. Returns whether
// there are any. `unusable` tells a list that really is empty from an answer that says nothing
// about the palettes.
bool KolvaneDownloader::_DidGetPaletteInfo(QMap<QString, PaletteInfo>& palettes, QIODevice* device, bool* unusable)
{
    palettes.clear();
    const KolvaneListReader::PaletteListContent content = KolvaneListReader::readPaletteList(device);
    for (const QString& code : content.errorCodes)
        qCDebug(lcOnline) << "Kolvane palette list error code" << code;
    for (const KolvaneListReader::PaletteEntry& entry : content.palettes) {
        // A palette set inactive thus looks like one taken off the list, and _processPaletteList()
        // removes its file.
        if (!entry.active)
            continue;
        PaletteInfo info;
        info.PaletteOID = entry.id;
        info.Name = entry.name;
        info.LibraryRevisionNumber = entry.revision;
        palettes.insert(entry.id, info);
    }
    // Being cut short counts against a list only if no active palette was read from it.
    if (unusable)
        *unusable = content.errorDocument || content.damaged || (!content.complete && palettes.isEmpty());
    return !palettes.isEmpty();
}

// Reads the cached file to its end through the deciphering device. A missing or empty file, a read
// error or no content at all means that the palette has to be fetched again; the content itself is
// not parsed.
bool KolvaneDownloader::_IsValidPalette(const QString& paletteId)
{
    QFile file(_CacheFolder() + KolvaneCache::paletteFileName(paletteId));
    if (file.size() <= 0)
        return false;
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    if (!device.open(QIODevice::ReadOnly))
        return false;
    char chunk[16 * 1024];
    qint64 total = 0;
    for (;;) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        total += n;
    }
    return total > 0;
}

// Compares the new list with the one last taken over: removes the files of palettes that are gone,
// completes those with the same revision and a readable file, and requests the rest.
void KolvaneDownloader::_processPaletteList(QIODevice* newList)
{
    const QString folder = _CacheFolder();
    QMap<QString, PaletteInfo> fresh;
    bool unusable = false;
    if (!_DidGetPaletteInfo(fresh, newList, &unusable)) {
        // An error answer or unreadable data keeps the cached list, whose
        // revisions others read; a real list without palettes empties it.
        if (!unusable)
            QFile::remove(folder + QLatin1String(PaletteListFile));
        return;
    }

    // Stays empty if there is no list yet or it cannot be opened; all palettes then count as new.
    QMap<QString, PaletteInfo> cached;
    {
        QFile file(folder + QLatin1String(PaletteListFile));
        if (file.exists()) {
            SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
            if (device.open(QIODevice::ReadOnly))
                _DidGetPaletteInfo(cached, &device);
        }
    }

    for (auto it = cached.cbegin(); it != cached.cend(); ++it) {
        if (fresh.contains(it.key()))
            continue;
        // The id becomes part of a path to delete, so one that cannot name a cache file must not
        // get that far.
        if (!KolvaneCache::isValidPaletteId(it.key())) {
            qCDebug(lcOnline) << "Kolvane: cached palette with an unusable id skipped";
            continue;
        }
        qCDebug(lcOnline) << "Kolvane: palette removed" << it.key();
        QFile::remove(folder + KolvaneCache::paletteFileName(it.key()));
    }

    QStringList usable;
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (KolvaneCache::isValidPaletteId(it.key()))
            usable.append(it.key());
        else
            qCDebug(lcOnline) << "Kolvane: palette with an unusable id skipped";
    }

    _NewListWaiting = true;
    // The full count is set before the loop, because current palettes count down inside it. With
    // three usable palettes of which two are current it goes 3, 2, 1, and the last waits for its
    // download. Counting up along the way could reach zero too early.
    _OutstandingPalettes.storeRelease(usable.size());
    const QString base = _Preferences.m_KolvaneServer + QStringLiteral("/3");
    for (const QString& id : usable) {
        const PaletteInfo& entry = fresh[id];
        const QString fileName = KolvaneCache::paletteFileName(id);
        if (!cached.contains(id)) {
            qCDebug(lcOnline) << "Kolvane: new palette" << id << "revision" << entry.LibraryRevisionNumber;
            // The revision is compared first, so files of changed palettes are not read through
            // for nothing.
            _StartPostRequest(E_PALETTE_LINK, base + QStringLiteral("/Palette/ListCXFZ/%1").arg(id), fileName);
        } else if (cached[id].LibraryRevisionNumber == entry.LibraryRevisionNumber && _IsValidPalette(id)) {
            _paletteComplete(id);
        } else {
            qCDebug(lcOnline) << "Kolvane: palette" << id << "revision" << cached[id].LibraryRevisionNumber << "->"
                     << entry.LibraryRevisionNumber;
            _StartPostRequest(E_PALETTE_LINK, base + QStringLiteral("/Palette/ListCXFZ/%1").arg(id), fileName);
        }
    }
    // With no palette to complete, nothing else would call this, and the old list would stay.
    if (usable.isEmpty())
        _TakeNewListWhenDone();
}

// Makes the received list the one to compare with, once all its palettes are there. If A and B
// both go from revision 1 to 2 and B fails, the old list stays, and the next refresh sees 1
// against 2 for both and fetches both again.
void KolvaneDownloader::_TakeNewListWhenDone()
{
    if (!_NewListWaiting || _OutstandingPalettes.loadAcquire() > 0 || !_AllPalettesArrived)
        return;
    // Cleared before the copy, so that it is tried once per refresh, even when it fails.
    _NewListWaiting = false;
    const QString folder = _CacheFolder();
    QFile source(folder + QLatin1String(PaletteListNewFile));
    QSaveFile target(folder + QLatin1String(PaletteListFile));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        qCDebug(lcOnline) << "Could not open file for writing: " + target.errorString();
        return;
    }
    // Copied byte for byte: both files are enciphered with the same key.
    const QByteArray bytes = source.readAll();
    if (target.write(bytes) != bytes.size() || !target.commit())
        qCDebug(lcOnline) << "Could not write file: " + target.errorString();
}

// The file request sends the user's account along, so it may go only to the configured server. A
// missing port counts as 443 on both sides, so an address with :443 matches a server set without a
// port.
bool KolvaneDownloader::_AcceptedFileAddress(const QUrl& address) const
{
    return address.isValid() && address.scheme() == QLatin1String("https")
        && address.host().compare(_Server.host(), Qt::CaseInsensitive) == 0
        && address.port(443) == _Server.port(443);
}

// Reads the service's answer to a link request. It ends in one of three ways: an error code
// completes the palette without a file, a missing or refused address fails it, and an accepted
// address starts the file request, which keeps the palette counted.
void KolvaneDownloader::_processLink(QNetworkReply* reply)
{
    const QString fileName = reply->request().attribute(QNetworkRequest::Attribute(AttributeFileName)).toString();
    const QString paletteId = _PaletteIdOfFile(fileName);
    QString fileUrl;
    bool haveUrl = false;
    bool haveCode = false;
    QXmlStreamReader xml(reply);

    // The first "FileURL" at any depth inside a "Palette", or the first
    // "ErrorCode" of an "Error" outside one.
    enum { Outside = 0, InPalette = 1 };
    KolvaneListReader::walk(xml, [&](QXmlStreamReader& reader, int context) {
        if (context == InPalette) {
            if (reader.name() != QLatin1String("FileURL"))
                return int(InPalette);
            // Consumes the element up to its end tag, hence Handled below.
            const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            if (!haveUrl) {
                fileUrl = text;
                haveUrl = true;
            } else {
                qCDebug(lcOnline) << "Kolvane: further file address of palette" << paletteId << "ignored";
            }
            return KolvaneListReader::Handled;
        }
        if (reader.name() == QLatin1String("Palette"))
            return int(InPalette);
        if (reader.name() != QLatin1String("Error"))
            return int(Outside);
        const QStringList codes = KolvaneListReader::errorCodes(reader);
        if (!codes.isEmpty() && !haveCode) {
            haveCode = true;
            bool ok = false;
            const int code = codes.first().trimmed().toInt(&ok);
            // A code that is no number becomes -1, which has no text; the palette is still
            // completed.
            _ProcessErrorCode(ok ? code : -1);
            // The service answered for this palette: it is done, but its
            // file did not arrive.
            _AllPalettesArrived = false;
            _paletteComplete(paletteId);
        }
        return KolvaneListReader::Handled;
    });

    // The palette has been counted down already. Following an address from the same answer would
    // count it a second time.
    if (haveCode)
        return;
    if (!haveUrl) {
        const QString text = translated("The Kolvane service gave no file address for palette %1.").arg(paletteId);
        qCDebug(lcOnline) << text;
        emit sgError(text);
        _paletteFailed(paletteId);
        return;
    }
    const QUrl address(fileUrl, QUrl::TolerantMode);
    if (!_AcceptedFileAddress(address)) {
        const QString text = translated("The file address %1 of palette %2 is refused: only https addresses on the "
                                        "Kolvane server are followed.")
                                 .arg(shownAddress(address), paletteId);
        qCDebug(lcOnline) << text;
        emit sgError(text);
        _paletteFailed(paletteId);
        return;
    }
    _StartGetRequest(E_PALETTE_FILE, fileUrl, fileName);
}

// Announces first and counts afterwards, so that PaletteComplete for the last palette goes out
// before the refresh can be declared finished.
void KolvaneDownloader::_paletteComplete(const QString& paletteId)
{
    emit PaletteComplete(paletteId);
    _OutstandingPalettes.fetchAndSubAcquire(1);
    _TakeNewListWhenDone();
    _FinishUp();
}

// Leaves the new list waiting, so the palette is tried again at the next refresh. It does not
// check for the end itself: finished(), from which it is called, does so after removing the reply.
void KolvaneDownloader::_paletteFailed(const QString& paletteId)
{
    qCDebug(lcOnline) << "Kolvane: palette" << paletteId << "not downloaded";
    _AllPalettesArrived = false;
    _OutstandingPalettes.fetchAndSubAcquire(1);
}
