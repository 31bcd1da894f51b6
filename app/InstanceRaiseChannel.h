#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

// The running copy's ear for later starts. A start that finds the program
// already running is refused; before it says so, it asks the running copy,
// over a local socket of the user's (beside the instance lock, in the user's
// runtime folder), to bring its main window to the front, so that the person
// finds the window that is already open. The request is one line, "raise".
class InstanceRaiseChannel : public QObject
{
    Q_OBJECT

public:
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
    void takeConnection();
    void readRequest(QLocalSocket* socket);

    QPointer<QWidget> m_window;
    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
