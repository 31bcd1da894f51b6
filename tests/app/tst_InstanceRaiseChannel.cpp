#include "InstanceRaiseChannel.h"
#include "LogCapture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

int openFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Allows the process `more` open files beyond those open now, while it lives.
class OpenFileLimit
{
public:
    explicit OpenFileLimit(int more)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(openFiles() + more);
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    bool m_set = false;
};

} // namespace

// The running copy's channel for later starts: a request brings the main
// window to the front, a socket left by a crashed copy does not stop the
// channel, and only the program's request counts.
class tst_InstanceRaiseChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void requestBringsTheWindowForward_data();
    void requestBringsTheWindowForward();
    void socketOfACrashedCopyIsReplaced();
    void strayLineIsNoRequest();
    void silentConnectionIsClosed();
    void floodOfSilentConnectionsLeavesTheChannelOpen();
    void socketThatStoppedIsToldAndOpenedAgain();

private:
    QString serverName() const { return m_folder->filePath(QStringLiteral("raise.socket")); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void tst_InstanceRaiseChannel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void tst_InstanceRaiseChannel::requestBringsTheWindowForward_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("expectedState");

    QTest::newRow("behind another window") << true << int(Qt::WindowNoState) << int(Qt::WindowNoState);
    QTest::newRow("minimised") << true << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
    QTest::newRow("minimised while maximised") << true << int(Qt::WindowMaximized | Qt::WindowMinimized)
                                               << int(Qt::WindowMaximized);
    // Still starting: a request does not show the window early.
    QTest::newRow("not shown yet") << false << int(Qt::WindowNoState) << int(Qt::WindowNoState);
}

void tst_InstanceRaiseChannel::requestBringsTheWindowForward()
{
    QFETCH(bool, shown);
    QFETCH(int, state);
    QFETCH(int, expectedState);

    QWidget window;
    window.setWindowTitle(QStringLiteral("main"));
    if (shown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    window.setWindowState(Qt::WindowStates(state));

    InstanceRaiseChannel channel(&window, serverName());
    QVERIFY(channel.listen());
    QSignalSpy requested(&channel, &InstanceRaiseChannel::raiseRequested);
    QVERIFY(InstanceRaiseChannel::requestRaise(serverName()));
    QVERIFY(requested.wait());
    QCOMPARE(requested.count(), 1);

    QCOMPARE(window.isVisible(), shown);
    QCOMPARE(int(window.windowState() & ~Qt::WindowActive), expectedState);
    if (shown)
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    else
        QCOMPARE(QApplication::activeWindow(), &other);
}

void tst_InstanceRaiseChannel::socketOfACrashedCopyIsReplaced()
{
    // A copy killed while it listened leaves its socket file behind.
    const QByteArray path = QFile::encodeName(serverName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo(serverName()).exists());
    // Nobody hears a request there.
    QVERIFY(!InstanceRaiseChannel::requestRaise(serverName()));

    QWidget window;
    InstanceRaiseChannel channel(&window, serverName());
    QVERIFY(channel.listen());
    QVERIFY(channel.isListening());
    QSignalSpy requested(&channel, &InstanceRaiseChannel::raiseRequested);
    QVERIFY(InstanceRaiseChannel::requestRaise(serverName()));
    QVERIFY(requested.wait());
}

void tst_InstanceRaiseChannel::strayLineIsNoRequest()
{
    QWidget window;
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    InstanceRaiseChannel channel(&window, serverName());
    QVERIFY(channel.listen());
    QSignalSpy requested(&channel, &InstanceRaiseChannel::raiseRequested);

    QLocalSocket stray;
    stray.connectToServer(serverName());
    QVERIFY(stray.waitForConnected());
    stray.write("raise the flag\n");
    QVERIFY(stray.waitForBytesWritten());
    // The channel reads the line and hangs up.
    QSignalSpy closed(&stray, &QLocalSocket::disconnected);
    QVERIFY(closed.wait());
    QCOMPARE(requested.count(), 0);
    QVERIFY(window.isMinimized());
}

// A connection that says nothing is closed after the idle time-out, and the
// channel still hears the next start.
void tst_InstanceRaiseChannel::silentConnectionIsClosed()
{
    QWidget window;
    InstanceRaiseChannel channel(&window, serverName());
    channel.setIdleTimeout(50);
    QVERIFY(channel.listen());
    QSignalSpy requested(&channel, &InstanceRaiseChannel::raiseRequested);

    QLocalSocket silent;
    QSignalSpy closed(&silent, &QLocalSocket::disconnected);
    silent.connectToServer(serverName());
    QVERIFY(silent.waitForConnected());
    QTRY_COMPARE(channel.connectionCount(), 1);
    QVERIFY(closed.wait());
    QCOMPARE(channel.connectionCount(), 0);

    QVERIFY(InstanceRaiseChannel::requestRaise(serverName()));
    QVERIFY(requested.wait());
}

// Far more silent connections than the process may keep files open: the
// channel keeps no more than its cap, the oldest going first, and its socket
// stays, so that a later start is still heard.
void tst_InstanceRaiseChannel::floodOfSilentConnectionsLeavesTheChannelOpen()
{
    QWidget window;
    InstanceRaiseChannel channel(&window, serverName());
    // Closed by the cap, not by the time-out.
    channel.setIdleTimeout(600000);
    QVERIFY(channel.listen());
    QSignalSpy requested(&channel, &InstanceRaiseChannel::raiseRequested);

    const int clients = 100;
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    {
        // Room for the clients' own ends and the channel's cap, not for an
        // end of the channel's for each of them.
        OpenFileLimit limit(clients + 2 * InstanceRaiseChannel::MaxConnections + 20);
        QVERIFY(limit.isSet());
        for (int i = 0; i < clients; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(serverName());
            silent.back()->waitForConnected(1000);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        QVERIFY(QFileInfo::exists(serverName()));
        QVERIFY2(channel.connectionCount() <= InstanceRaiseChannel::MaxConnections,
                 qPrintable(QString::number(channel.connectionCount())));
    }
    silent.clear();

    QVERIFY(InstanceRaiseChannel::requestRaise(serverName()));
    QVERIFY(requested.wait());
}

// The system refuses the channel a connection (no file left to open): the
// socket stops listening, which the channel logs as a warning and mends by
// opening it again once it can.
void tst_InstanceRaiseChannel::socketThatStoppedIsToldAndOpenedAgain()
{
    LogCapture::Scope log;
    QWidget window;
    InstanceRaiseChannel channel(&window, serverName());
    channel.setIdleTimeout(20);
    QVERIFY(channel.listen());
    QSignalSpy requested(&channel, &InstanceRaiseChannel::raiseRequested);

    QLocalSocket client;
    {
        OpenFileLimit limit(32);
        QVERIFY(limit.isSet());
        // Connected, not yet taken by the channel; then every file there is.
        client.connectToServer(serverName());
        QVERIFY(client.waitForConnected(1000));
        std::vector<int> fillers;
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
             fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            fillers.push_back(fd);
        QVERIFY(!fillers.empty());
        // The socket file goes with the socket.
        for (int i = 0; i < 10 && QFileInfo::exists(serverName()); ++i)
            QCoreApplication::processEvents();
        const bool stopped = !QFileInfo::exists(serverName());
        for (int fd : fillers)
            ::close(fd);
        QVERIFY2(stopped, "the channel took the connection");
    }
    client.abort();

    QTRY_VERIFY(QFileInfo::exists(serverName()));
    QVERIFY(channel.isListening());
    QVERIFY2(log.text().contains(QLatin1String("The socket for later starts stopped listening")), qPrintable(log.text()));
    QVERIFY(InstanceRaiseChannel::requestRaise(serverName()));
    QVERIFY(requested.wait());
}

QTEST_MAIN(tst_InstanceRaiseChannel)
#include "tst_InstanceRaiseChannel.moc"
