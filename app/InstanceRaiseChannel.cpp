#include "InstanceRaiseChannel.h"

#include "AppLog.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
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
    if (m_server && m_server->isListening())
        return true;
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceRaiseChannel::takeConnection);
    // Only the lock holder gets here: a socket of that name is one that a
    // crashed copy left behind, and it would refuse the new one.
    QLocalServer::removeServer(m_serverName);
    if (m_server->listen(m_serverName)) {
        qCInfo(lcApp).noquote() << "Later starts are heard on" << m_server->fullServerName();
        return true;
    }
    qCWarning(lcApp).noquote() << "Later starts cannot ask for the main window:" << m_server->errorString();
    return false;
}

bool InstanceRaiseChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceRaiseChannel::takeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readRequest(socket); });
        readRequest(socket);
    }
}

void InstanceRaiseChannel::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxRequestLength)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(MaxRequestLength + 1).trimmed();
    socket->disconnectFromServer();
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
