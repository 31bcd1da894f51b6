#include "InstanceRaiseChannel.h"

#include "AppLog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace {

const QByteArray RaiseRequest("raise");
// Longer lines are not a request of the program's.
constexpr qint64 MaxRequestLength = 64;
// A copy that holds the lock answers at once; one that does not within this
// time is left alone, and the refused start goes on to say why it ends.
constexpr int RequestTimeoutMs = 2000;

} // namespace

QString InstanceRaiseChannel::defaultServerName()
{
    // The user's runtime folder, where the instance lock lies too.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/ombrel-manager.socket");
}

InstanceRaiseChannel::InstanceRaiseChannel(QWidget* window, const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_serverName(serverName)
{
}

InstanceRaiseChannel::~InstanceRaiseChannel() = default;

bool InstanceRaiseChannel::listen()
{
    if (isListening())
        return true;
    if (!openServer()) {
        qCWarning(lcApp).noquote() << "Later starts cannot ask for the main window:" << m_server->errorString();
        return false;
    }
    qCInfo(lcApp).noquote() << "Later starts are heard on" << m_server->fullServerName();
    if (!m_watch) {
        m_watch = new QTimer(this);
        connect(m_watch, &QTimer::timeout, this, &InstanceRaiseChannel::watchServer);
    }
    m_watch->start(m_idleTimeoutMs);
    return true;
}

bool InstanceRaiseChannel::openServer()
{
    // The connections of a server that stopped go with it.
    m_connections.clear();
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceRaiseChannel::takeConnection);
    // Only the lock holder gets here: a socket of that name is one that a
    // crashed copy left behind (or this copy's own, gone deaf), and it would
    // refuse the new one.
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
}

bool InstanceRaiseChannel::isListening() const
{
    // A server that closed its socket after a failed accept still calls
    // itself listening; its socket file is gone then (as it is when anyone
    // else removed it, which deafens the server as well).
    return m_server && m_server->isListening() && QFileInfo::exists(m_server->fullServerName());
}

void InstanceRaiseChannel::setIdleTimeout(int milliseconds)
{
    m_idleTimeoutMs = milliseconds;
    if (m_watch && m_watch->isActive())
        m_watch->start(m_idleTimeoutMs);
}

void InstanceRaiseChannel::watchServer()
{
    if (!m_server || isListening())
        return;
    // The server closes its socket when the system refuses it a connection
    // (no file left to open one): without a new one no later start is heard.
    if (!m_serverLost) {
        qCWarning(lcApp).noquote() << "The socket for later starts stopped listening; it is opened again."
                                   << m_server->errorString();
        m_serverLost = true;
    }
    if (openServer()) {
        m_serverLost = false;
        qCInfo(lcApp).noquote() << "Later starts are heard again on" << m_server->fullServerName();
    }
}

void InstanceRaiseChannel::takeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        while (m_connections.size() >= MaxConnections)
            drop(m_connections.first());
        m_connections.append(socket);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() { drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readRequest(socket); });
        // A start writes its line at once: a silent connection is none.
        QTimer::singleShot(m_idleTimeoutMs, socket, [this, socket]() { drop(socket); });
        readRequest(socket);
    }
}

void InstanceRaiseChannel::drop(QLocalSocket* socket)
{
    if (!m_connections.removeOne(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void InstanceRaiseChannel::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxRequestLength)
            drop(socket);
        return;
    }
    const QByteArray line = socket->readLine(MaxRequestLength + 1).trimmed();
    drop(socket);
    if (line != RaiseRequest)
        return;
    qCInfo(lcApp, "A later start asked for the main window; it is brought to the front.");
    if (m_window)
        bringToFront(*m_window);
    emit raiseRequested();
}

bool InstanceRaiseChannel::requestRaise(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(RequestTimeoutMs))
        return false;
    socket.write(RaiseRequest + '\n');
    const bool sent = socket.waitForBytesWritten(RequestTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(RequestTimeoutMs);
    return sent;
}

void InstanceRaiseChannel::bringToFront(QWidget& window)
{
    // A minimised window counts as shown; one never shown (the program still
    // starting) is not shown early.
    if (!window.isVisible())
        return;
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
    // A question open over the window stays in front of it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != &window && modal->isVisible()) {
        modal->raise();
        modal->activateWindow();
    }
}
