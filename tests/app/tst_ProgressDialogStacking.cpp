// The windows of a run under a real window manager (openbox, on the test's X
// display): a person clicks the main window while the shared progress dialog
// and a question of the run are up. The window manager must keep both above
// the main window, and the question must still take Return and Escape: a
// progress dialog it did not know to belong to the main window went under it,
// and the question with it, and the keys went nowhere.
//
// CTest starts openbox on the display; run by hand without a window manager
// (or offscreen) the test is skipped.

#include "MainWindow.h"
#include "Prompt.h"
#include "WindowManagerProbe.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// How a run asks while its progress dialog is up.
enum class Asked {
    // A question beside the progress dialog, whose Cancel stays live.
    BesideProgress,
    // A modal box over the progress dialog.
    OverProgress,
    // A box asked for the main window (an operation's own question).
    ForMainWindow,
};

} // namespace

Q_DECLARE_METATYPE(Asked)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class tst_ProgressDialogStacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void runStaysAboveClickedMainWindow_data();
    void runStaysAboveClickedMainWindow();
    void escapeStopsTheRunWhicheverWindowIsActive_data();
    void escapeStopsTheRunWhicheverWindowIsActive();

private:
    // Shows `window` and waits until the window manager manages it.
    bool showManaged(QWidget& window);
    // Where the window manager stacks the window (-1: not managed).
    int stackIndex(const QWidget& window) const;
    // Whether `window` comes to lie above `below` and stays there. The window
    // manager restacks in steps (a late answer to an earlier request, then
    // the program's own raise), so one look can fall between two of them:
    // the order counts once it has held for half a second, within ten.
    bool settlesAbove(const QWidget& window, const QWidget& below) const;
    // A point of the main window that neither the progress dialog nor `box` covers.
    QPoint uncoveredPoint(const QWidget& box) const;
    // Clicks the main window while `box` is open, then checks the stacking
    // and presses `keyName` on the question.
    void clickMainWindowThenKey(const QByteArray& keyName);

    WindowManagerProbe m_probe;
    std::unique_ptr<MainWindow> m_main;
};

void tst_ProgressDialogStacking::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_probe.isOpen())
        QSKIP("needs an X display with the test extension");
    // CTest starts the window manager: there it must come up.
    if (!qEnvironmentVariableIsEmpty("OMBREL_TEST_WINDOW_MANAGER"))
        QTRY_VERIFY_WITH_TIMEOUT(m_probe.hasWindowManager(), 15000);
    else if (!m_probe.hasWindowManager())
        QSKIP("needs a window manager on the display");

    QStandardPaths::setTestModeEnabled(true);
    m_main = std::make_unique<MainWindow>();
    QVERIFY(showManaged(*m_main));
}

void tst_ProgressDialogStacking::cleanup()
{
    if (!m_main)
        return;
    QProgressDialog& progress = m_main->progressDialog();
    progress.reset();
    progress.hide();
    QTRY_VERIFY(stackIndex(progress) < 0);
}

bool tst_ProgressDialogStacking::showManaged(QWidget& window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([&] { return stackIndex(window) >= 0; });
}

int tst_ProgressDialogStacking::stackIndex(const QWidget& window) const
{
    if (!window.isVisible() || !window.windowHandle())
        return -1;
    return m_probe.stacking().indexOf(quint64(window.windowHandle()->winId()));
}

bool tst_ProgressDialogStacking::settlesAbove(const QWidget& window, const QWidget& below) const
{
    const QDeadlineTimer deadline(10000);
    QElapsedTimer held;
    while (!deadline.hasExpired()) {
        if (stackIndex(window) > stackIndex(below)) {
            if (!held.isValid())
                held.start();
            else if (held.elapsed() >= 500)
                return true;
        } else {
            held.invalidate();
        }
        QTest::qWait(20);
    }
    return false;
}

QPoint tst_ProgressDialogStacking::uncoveredPoint(const QWidget& box) const
{
    const QRect progress = m_main->progressDialog().frameGeometry();
    const QRect main = m_main->geometry();
    for (int x = main.left() + 10; x < main.right(); x += 40) {
        for (int y = main.top() + 40; y < main.bottom(); y += 40) {
            const QPoint point(x, y);
            if (!progress.contains(point) && !box.frameGeometry().contains(point))
                return point;
        }
    }
    return QPoint(-1, -1);
}

void tst_ProgressDialogStacking::runStaysAboveClickedMainWindow_data()
{
    QTest::addColumn<Asked>("asked");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    QTest::newRow("beside the progress, Return") << Asked::BesideProgress << QByteArray("Return") << QMessageBox::Ok;
    QTest::newRow("beside the progress, Escape") << Asked::BesideProgress << QByteArray("Escape") << QMessageBox::Cancel;
    QTest::newRow("over the progress, Return") << Asked::OverProgress << QByteArray("Return") << QMessageBox::Ok;
    QTest::newRow("over the progress, Escape") << Asked::OverProgress << QByteArray("Escape") << QMessageBox::Cancel;
    QTest::newRow("for the main window, Return") << Asked::ForMainWindow << QByteArray("Return") << QMessageBox::Ok;
    QTest::newRow("for the main window, Escape") << Asked::ForMainWindow << QByteArray("Escape") << QMessageBox::Cancel;
}

void tst_ProgressDialogStacking::runStaysAboveClickedMainWindow()
{
    QFETCH(Asked, asked);
    QFETCH(QByteArray, key);
    QFETCH(QMessageBox::StandardButton, answer);

    // The run shows the shared progress dialog, as every long operation does.
    QProgressDialog& progress = m_main->progressDialog();
    progress.setAutoClose(false);
    progress.setLabelText(QStringLiteral("Measuring the white reference..."));
    progress.setValue(30);
    QVERIFY(showManaged(progress));
    // The window manager stacks a window it has just mapped a moment after it lists it.
    QVERIFY(settlesAbove(progress, *m_main));

    QTimer::singleShot(0, this, [this, key] { clickMainWindowThenKey(key); });
    const QString title = QStringLiteral("Lamp Characterization");
    const QString text = QStringLiteral("Place the instrument on the white reference, then press OK.");
    const QMessageBox::StandardButtons buttons = QMessageBox::Ok | QMessageBox::Cancel;
    QMessageBox::StandardButton given = QMessageBox::NoButton;
    switch (asked) {
    case Asked::BesideProgress:
        given = Prompt::messageOverProgress(QMessageBox::Question, progress, title, text, buttons, QMessageBox::Ok,
                                            QMessageBox::Abort);
        break;
    case Asked::OverProgress:
        given = Prompt::question(&progress, title, text, buttons, QMessageBox::Ok);
        break;
    case Asked::ForMainWindow:
        given = Prompt::question(m_main->centralWidget(), title, text, buttons, QMessageBox::Ok);
        break;
    }
    if (QTest::currentTestFailed())
        return;
    // The key answered the question: it reached neither the progress dialog
    // (Escape there cancels the run) nor a blocked window.
    QCOMPARE(given, answer);
    QVERIFY(!progress.wasCanceled());
}

void tst_ProgressDialogStacking::escapeStopsTheRunWhicheverWindowIsActive_data()
{
    QTest::addColumn<bool>("clickMainWindow");
    QTest::newRow("the progress dialog active") << false;
    QTest::newRow("the main window clicked") << true;
}

// With only the progress dialog up, Escape stops the run once, whether the
// dialog kept the keyboard or a click made the main window the active window
// (which the dialog blocks: the key went nowhere). Several rounds: the window
// manager's answer to a click does not always come in the same order.
void tst_ProgressDialogStacking::escapeStopsTheRunWhicheverWindowIsActive()
{
    QFETCH(bool, clickMainWindow);
    QProgressDialog& progress = m_main->progressDialog();
    for (int round = 0; round < 4; ++round) {
        const QString label = round % 2 ? QStringLiteral("Warm Up Scan") : QStringLiteral("Preparing To Calibrate");
        progress.reset();
        progress.setAutoClose(false);
        progress.setLabelText(label);
        progress.setValue(10);
        QVERIFY(showManaged(progress));
        QVERIFY(settlesAbove(progress, *m_main));
        QVERIFY(QTest::qWaitForWindowActive(&progress));
        QSignalSpy canceled(&progress, &QProgressDialog::canceled);

        if (clickMainWindow) {
            const QPoint point = uncoveredPoint(progress);
            QVERIFY(m_main->geometry().contains(point));
            m_probe.click(point);
            QVERIFY2(m_probe.syncWithWindowManager(), "the window manager does not answer");
            // Whatever the window manager and the program make of the click
            // has settled before the person presses the key.
            QTest::qWait(400);
        }
        // The key goes where the X server has the keyboard. A click on the
        // main window gives it the keyboard, which the dialog takes back (the
        // main window, blocked, would drop the key); under load the window
        // manager's part in either comes later still, so the key waits for it.
        const quint64 progressWindow = quint64(progress.windowHandle()->winId());
        QVERIFY2(QTest::qWaitFor([&] { return m_probe.inputFocus() == progressWindow; }, 10000),
                 qPrintable(QStringLiteral("round %1 (%2): the progress dialog does not have the keyboard")
                                .arg(round)
                                .arg(label)));
        m_probe.key("Escape");
        QVERIFY2(QTest::qWaitFor([&] { return canceled.count() > 0; }, 5000),
                 qPrintable(QStringLiteral("round %1 (%2): Escape did not stop the run").arg(round).arg(label)));
        // Once: the dialog's own Escape and the main window's do not both count.
        QTest::qWait(100);
        QCOMPARE(canceled.count(), 1);
        QVERIFY(progress.wasCanceled());
    }
}

void tst_ProgressDialogStacking::clickMainWindowThenKey(const QByteArray& keyName)
{
    QPointer<QMessageBox> box;
    // Whatever fails below, the question closes and the test goes on.
    const auto closeBox = qScopeGuard([&box] {
        if (box && box->isVisible())
            box->done(QMessageBox::NoButton);
    });
    QVERIFY(QTest::qWaitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(window); shown && shown->isVisible())
                box = shown;
        }
        return box && stackIndex(*box) >= 0;
    }));
    QVERIFY(QTest::qWaitForWindowActive(box));
    QProgressDialog& progress = m_main->progressDialog();

    // A person clicks the main window beside the dialogs.
    const QPoint point = uncoveredPoint(*box);
    QVERIFY(m_main->geometry().contains(point));
    m_probe.click(point);
    QVERIFY2(m_probe.syncWithWindowManager(), "the window manager does not answer");
    // What it did for the click has reached the program, and what the
    // program does in turn has reached the window manager.
    const bool progressAbove = settlesAbove(progress, *m_main);
    const bool boxAbove = settlesAbove(*box, progress);
    (void)QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }, 10000);
    const QString order = QStringLiteral("main window %1, progress %2, question %3")
                              .arg(stackIndex(*m_main))
                              .arg(stackIndex(progress))
                              .arg(stackIndex(*box));
    QVERIFY2(progressAbove, qPrintable(order));
    QVERIFY2(boxAbove, qPrintable(order));

    // The question still has the keyboard, for the program and for the X
    // server, once the box's second request for it (a moment after the
    // first) is over: a person presses a key after seeing where it goes.
    QTest::qWait(400);
    const quint64 boxWindow = quint64(box->windowHandle()->winId());
    QVERIFY2(QTest::qWaitFor([&] {
        return QGuiApplication::focusWindow() == box->windowHandle() && m_probe.inputFocus() == boxWindow;
    }, 10000), "the question does not have the keyboard");
    m_probe.key(keyName.constData());
    QVERIFY2(QTest::qWaitFor([&box] { return !box || !box->isVisible(); }, 10000),
             qPrintable(keyName + QByteArray(" did not answer the question")));
}

QTEST_MAIN(tst_ProgressDialogStacking)
#include "tst_ProgressDialogStacking.moc"
