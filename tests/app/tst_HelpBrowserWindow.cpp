#include "HelpBrowser.h"
#include "IdleLeakCheck.h"
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

// The help window on a real display, opened from the main window's Help
// menu: the English page of the program's documentation loads in the web
// view, the window is not modal, and closing it does not end the program.
class tst_HelpBrowserWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpOpensBesideMainWindow();
};

void tst_HelpBrowserWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7 "));
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X display");
}

void tst_HelpBrowserWindow::helpOpensBesideMainWindow()
{
    // No German documentation: the English page.
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("de_DE"));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    HelpBrowser* help = window.helpBrowser();
    QVERIFY(!help->webView());

    QVERIFY(window.form()->actionIndex->isEnabled());
    QCOMPARE(window.form()->actionIndex->shortcut(), QKeySequence(Qt::Key_F1));
    window.form()->actionIndex->trigger();
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(help->webView());

    auto* view = qobject_cast<QWebEngineView*>(help->webView());
    QVERIFY(view);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.first().first().toBool(), true);
    const QUrl expected = QUrl::fromLocalFile(QCoreApplication::applicationDirPath()
                                              + QStringLiteral("/documentation/Zelotrak_HELP_en/index.html"));
    QCOMPARE(view->url(), expected);
    QCOMPARE(view->title(), QStringLiteral("Ombrel Manager Help"));

    // Closing the help, even as the last window shown, leaves the loop running.
    window.hide();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, help, &QWidget::close);
    QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(!help->isVisible());
    QCOMPARE(lastClosed.count(), 0);

    // Shown again by the next page.
    window.form()->actionIndex->trigger();
    QVERIFY(help->isVisible());

    // Escape closes it, also while the page has the keyboard.
    QVERIFY(QTest::qWaitForWindowActive(help));
    QWidget* page = view->focusProxy() ? view->focusProxy() : view;
    page->setFocus();
    QTRY_VERIFY(page->hasFocus());
    QTest::keyClick(page, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
}

int main(int argc, char* argv[])
{
    HelpBrowser::PrepareApplication();
    QApplication app(argc, argv);
    tst_HelpBrowserWindow test;
    const int failures = QTest::qExec(&test, argc, argv);
    // The web view's threads and GL driver: see IdleLeakCheck.
    IdleLeakCheck::run();
    return failures;
}

#include "tst_HelpBrowserWindow.moc"
