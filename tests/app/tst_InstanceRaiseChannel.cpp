#include "InstanceRaiseChannel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

QTEST_MAIN(tst_InstanceRaiseChannel)
#include "tst_InstanceRaiseChannel.moc"
