// The main window on a small screen, as the program opens it there: its
// content fits the window without scrolling, and every button and label of
// the columns and of the open pages shows whole (at 1280x720 the window
// scrolled, and "Copy to Clipboard" and the logo were cut at its bottom edge).
//
// CTest runs the program once per screen size under Xvfb (OMBREL_TEST_SCREEN
// names the size the run was started for).

#include "CommandChannel.h"
#include "DeviceExtensions.h"
#include "FakeDataSource.h"
#include "MainWindow.h"
#include "ScreenFitter.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "TestPages.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

#include <memory>

class tst_MainWindowOnSmallScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowShowsWhole_data();
    void windowShowsWhole();

private:
    FakeDataSource m_source{QStringLiteral("Database")};
    AppExtensions m_extensions;
    std::unique_ptr<MainWindow> m_main;
    OmbrelSimControl m_sim;
    // The backup reminder at connection takes its default.
    ScriptedPromptAnswerer m_answerer;
};

void tst_MainWindowOnSmallScreens::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QStringList size = qEnvironmentVariable("OMBREL_TEST_SCREEN").split(QLatin1Char('x'));
    QVERIFY2(size.size() == 2, "OMBREL_TEST_SCREEN names the screen size, e.g. 1366x768");
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(size.at(0).toInt(), size.at(1).toInt()));

    Prompt::setAnswerer(&m_answerer);
    // As the program does at start.
    ScreenFitter::install();
    QFile style(QStringLiteral(OMBREL_APP_DIR "/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(MainWindow::styleSheetText(style.readAll()));
    m_source.colorLibraries = {
        {QStringLiteral("Brand Colours"), QStringLiteral("Corporate palette"), GeneralListItem::E_ColorLibrary, false}};
    m_extensions = testPages(m_source);
    installDevice(m_extensions);
    m_main = std::make_unique<MainWindow>(m_extensions);
    QVERIFY(m_main->DidInitialize());
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    m_sim.Reset();
    m_main->checkForInstrument();
}

void tst_MainWindowOnSmallScreens::cleanupTestCase()
{
    m_main.reset();
    CommandChannel::disconnect();
    Prompt::setAnswerer(nullptr);
}

void tst_MainWindowOnSmallScreens::windowShowsWhole_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");

    QTest::newRow("no page") << QString() << -1;
    QTest::newRow("both colour-library pages") << QStringLiteral("DeviceColorLibrariesButton") << -1;
    QTest::newRow("instrument, summary") << QStringLiteral("DeviceSettingsButton") << 0;
    QTest::newRow("instrument, regional settings") << QStringLiteral("DeviceSettingsButton") << 1;
    QTest::newRow("instrument, maintenance") << QStringLiteral("DeviceSettingsButton") << 2;
}

void tst_MainWindowOnSmallScreens::windowShowsWhole()
{
    QFETCH(QString, button);
    QFETCH(int, tab);

    Ui::MainWindow& form = *m_main->form();
    // Closed again for the next row, whatever fails.
    const auto close = qScopeGuard([&form, &button] {
        if (button == QLatin1String("DeviceColorLibrariesButton"))
            form.DeviceColorLibrariesButton->click();
        else if (!button.isEmpty())
            form.DeviceSettingsButton->click();
    });
    if (button == QLatin1String("DeviceColorLibrariesButton")) {
        if (!form.LocalColorLibrariesButton->isChecked())
            form.LocalColorLibrariesButton->click();
        form.DeviceColorLibrariesButton->click();
    } else if (!button.isEmpty()) {
        form.DeviceSettingsButton->click();
        QWidget* page = m_main->page(MainWindow::DeviceSettings);
        QVERIFY(page && page->isVisible());
        page->findChild<QTabWidget*>(QStringLiteral("deviceProfileTabWidget"))->setCurrentIndex(tab);
    }
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();

    // Within the screen's area, the content unscrolled.
    QVERIFY(m_main->screen()->availableGeometry().contains(m_main->frameGeometry()));
    QVERIFY2(!qobject_cast<QAbstractScrollArea*>(m_main->centralWidget()), "the window's content scrolls");

    // Every button and label shows whole (what an item view or scroll area of
    // a page holds scrolls there, as it should).
    const QList<QWidget*> widgets = m_main->centralWidget()->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisible() || !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget)))
            continue;
        bool scrolled = false;
        for (QWidget* above = widget->parentWidget(); above && above != m_main.get(); above = above->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(above);
        if (scrolled || widget->rect().isEmpty())
            continue;
        const QString name = widget->objectName() + QLatin1Char(' ')
                             + (qobject_cast<QAbstractButton*>(widget) ? static_cast<QAbstractButton*>(widget)->text()
                                                                      : static_cast<QLabel*>(widget)->text());
        QVERIFY2(widget->visibleRegion().boundingRect() == widget->rect(), qPrintable(name + QStringLiteral(" is cut")));
    }

}

QTEST_MAIN(tst_MainWindowOnSmallScreens)
#include "tst_MainWindowOnSmallScreens.moc"
