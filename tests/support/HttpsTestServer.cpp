/*
 * Runs a small HTTPS server on a thread of its own and passes each complete request to a handler.
 * The listener wraps a connection in TLS, collects bytes until parse() finds a whole request, logs
 * it and sends what the handler returns. Sockets live and die on the listener thread, so start()
 * and stop() hand that work over and wait for it. The log is shared with the test's thread and
 * guarded by a mutex.
 */
#include "HttpsTestServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

class HttpsTestServer::Listener : public QTcpServer
{
public:
    explicit Listener(HttpsTestServer* owner)
        : m_owner(owner)
    {
    }

    // Must run on the listener's thread, which owns the sockets. It also ends connections left
    // open, such as stalled ones.
    void closeAll()
    {
        close();
        const QList<QSslSocket*> sockets = findChildren<QSslSocket*>();
        for (QSslSocket* socket : sockets) {
            socket->abort();
            delete socket;
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The listener as parent is what lets closeAll() find the socket.
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_owner->m_certificate);
        socket->setPrivateKey(m_owner->m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // Kept between calls of the lambda, because a request may arrive in several pieces.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer]() {
            buffer->append(socket->readAll());
            if (buffer->isEmpty())
                return;
            HttpRequest request;
            if (!parse(*buffer, request))
                return;
            buffer->clear();
            // Logged before the handler runs, so a stalled request is recorded too.
            m_owner->log(request);
            answer(socket, m_owner->m_handler(request));
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Certificate and key must be set before the handshake starts here.
        socket->startServerEncryption();
    }

private:
    // True once `data` holds a whole request (headers and Content-Length body).
    static bool parse(const QByteArray& data, HttpRequest& request)
    {
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QList<QByteArray> lines = data.left(end).split('\n');
        // "GET /a?b=1 HTTP/1.1" ends up as method GET, path /a and query b=1.
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        const QByteArray target = start.value(1);
        const int question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        for (int i = 1; i < lines.size(); ++i) {
            // Splits at the first colon, so a value such as host:port stays whole.
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length", "0").toInt();
        // The 4 is the length of the blank-line marker. With the marker found at 50 and a length
        // of 10, 64 bytes are needed.
        if (data.size() - end - 4 < length)
            return false;
        request.body = data.mid(end + 4, length);
        return true;
    }

    static void answer(QSslSocket* socket, const HttpResponse& response)
    {
        switch (response.kind) {
        case HttpResponse::Stall:
            // Neither writes nor closes, so the client waits until it gives up or the server
            // stops.
            return;
        case HttpResponse::Garbage:
            socket->write(response.body);
            break;
        case HttpResponse::Redirect:
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + response.location
                          + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        case HttpResponse::Normal:
            socket->write("HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\nContent-Type: "
                          + response.contentType + "\r\nContent-Length: " + QByteArray::number(response.body.size())
                          + "\r\nConnection: close\r\n\r\n" + response.body);
            break;
        }
        // Bytes still queued are sent before the connection closes, so the answer is not cut off.
        socket->disconnectFromHost();
    }

    HttpsTestServer* m_owner;
};

HttpsTestServer::HttpsTestServer(const QSslCertificate& certificate, const QSslKey& key, Handler handler)
    : m_certificate(certificate)
    , m_key(key)
    , m_handler(std::move(handler))
{
}

HttpsTestServer::~HttpsTestServer()
{
    stop();
}

bool HttpsTestServer::start()
{
    if (m_thread)
        return true;
    m_thread = new QThread;
    m_thread->start();
    m_listener = new Listener(this);
    m_listener->moveToThread(m_thread);
    bool listening = false;
    // listen() has to run on the listener's thread; blocking keeps the captured local valid and
    // its result ready for the next line. Port 0 lets the system pick a free one.
    QMetaObject::invokeMethod(
        m_listener, [this, &listening]() { listening = m_listener->listen(QHostAddress::LocalHost, 0); },
        Qt::BlockingQueuedConnection);
    m_port = listening ? m_listener->serverPort() : 0;
    // Removes the thread and listener again, so a later start() can try afresh.
    if (!listening)
        stop();
    return listening;
}

void HttpsTestServer::stop()
{
    if (!m_thread)
        return;
    Listener* listener = m_listener;
    // Waits for the listener thread, so calling stop() from the handler would deadlock.
    QMetaObject::invokeMethod(
        listener, [listener]() {
            listener->closeAll();
            delete listener;
        },
        Qt::BlockingQueuedConnection);
    m_listener = nullptr;
    m_thread->quit();
    // The thread object may be deleted only once the thread has ended.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

QString HttpsTestServer::address() const
{
    // A restart may bring another port, so an address taken earlier can be out of date.
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QList<HttpRequest> HttpsTestServer::requests() const
{
    // The copy is made under the lock, so the caller can walk it while new requests arrive.
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void HttpsTestServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

void HttpsTestServer::log(const HttpRequest& request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}
