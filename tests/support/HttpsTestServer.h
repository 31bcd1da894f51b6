#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <functional>
#include <memory>

class QThread;

// One request as the test server received it.
struct HttpRequest
{
    QByteArray method;
    QByteArray path;                      // without the query
    QByteArray query;                     // raw, as sent, without "?"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// What the server answers one request with.
struct HttpResponse
{
    enum Kind {
        Normal,   // status line, headers and body
        Stall,    // accept the request and never answer
        Garbage,  // the raw bytes, no HTTP at all
        Redirect  // status 302 to `location`
    };
    Kind kind = Normal;
    int status = 200;
    QByteArray contentType = "application/xml";
    QByteArray body;
    QByteArray location;
};

// The HTTPS server core of the fake services: listens on 127.0.0.1 (a free
// port) on a thread of its own, one request per connection, logs every request
// and answers it with what the handler returns (the handler runs on the
// server's thread).
class HttpsTestServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpsTestServer(const QSslCertificate& certificate, const QSslKey& key, Handler handler);
    ~HttpsTestServer();

    bool start();
    void stop();
    quint16 port() const { return m_port; }
    // "https://127.0.0.1:<port>"
    QString address() const;

    QList<HttpRequest> requests() const;
    void clearRequests();

    class Listener;

private:
    friend class Listener;
    void log(const HttpRequest& request);

    QSslCertificate m_certificate;
    QSslKey m_key;
    Handler m_handler;
    QThread* m_thread = nullptr;
    Listener* m_listener = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<HttpRequest> m_requests;
};
