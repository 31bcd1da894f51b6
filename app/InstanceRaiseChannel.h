#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;
class QWidget;

// The running copy's ear for later starts. A start that finds the program
// already running is refused; before it says so, it asks the running copy,
// over a local socket of the user's (beside the instance lock, in the user's
// runtime folder), to bring its main window to the front, so that the person
// finds the window that is already open. The request is one line, "raise".
//
// A start sends its line at once, so a connection that stays silent is no
// start of the program's: it is closed after a few seconds, and no more than
// MaxConnections are kept open (the oldest goes first), so that idle
// connections never use up the program's open files. The channel looks after
// its socket as long as it runs: should the socket stop listening (the system
// refused a connection), a warning is logged and it is opened again.
class InstanceRaiseChannel : public QObject
{
    Q_OBJECT

public:
    // How long a connection may stay silent, and how often the socket is
    // looked after.
    static constexpr int DefaultIdleTimeoutMs = 3000;
    // The connections kept open at one time.
    static constexpr int MaxConnections = 16;

    // The user's socket of the program.
    static QString defaultServerName();

    // Listens for the window `window` (not owned; may go before the channel).
    explicit InstanceRaiseChannel(QWidget* window, const QString& serverName = defaultServerName(),
                                  QObject* parent = nullptr);
    ~InstanceRaiseChannel() override;

    // Starts listening. Only the copy that holds the instance lock listens, so
    // a socket left behind by a copy that crashed is removed first. False, with
    // a warning logged, when the socket cannot be made; the program runs on.
    bool listen();
    bool isListening() const;

    // The idle time-out in place of DefaultIdleTimeoutMs (tests).
    void setIdleTimeout(int milliseconds);
    // The connections open now.
    int connectionCount() const { return m_connections.size(); }

    // Asks the copy listening on `serverName` to bring its window to the
    // front; false when no copy took the request.
    static bool requestRaise(const QString& serverName = defaultServerName());

    // Brings a shown window to the front: restored when minimised (a
    // maximised window stays maximised), raised and activated, and the modal
    // dialog open over it too. A window not shown yet is left alone.
    static void bringToFront(QWidget& window);

signals:
    // A later start asked for the window (after it was brought to the front).
    void raiseRequested();

private:
    bool openServer();
    void takeConnection();
    void readRequest(QLocalSocket* socket);
    // Closes an open connection (once).
    void drop(QLocalSocket* socket);
    // Opens the socket again when it stopped listening.
    void watchServer();

    QPointer<QWidget> m_window;
    QString m_serverName;
    QLocalServer* m_server = nullptr;
    // The open connections, oldest first.
    QList<QLocalSocket*> m_connections;
    int m_idleTimeoutMs = DefaultIdleTimeoutMs;
    QTimer* m_watch = nullptr;
    // The socket stopped listening and has not been opened again yet.
    bool m_serverLost = false;
};
