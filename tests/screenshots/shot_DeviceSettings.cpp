// The device settings page in the main window, filled from the simulated
// instrument, on each of its three tabs.

#include "DeviceExtensions.h"
#include "MainWindow.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "TestPages.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

class shot_DeviceSettings : public QObject
{
    Q_OBJECT

private slots:
    void grab();

private:
    static void save(QWidget& window, const char* fileName);
};

void shot_DeviceSettings::grab()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir().mkpath(QStringLiteral(OMBREL_SCREENSHOT_DIR)));
    QFile style(QStringLiteral(OMBREL_SOURCE_DIR "/resources/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(MainWindow::styleSheetText(style.readAll()));

    FakeDataSource source(QStringLiteral("Database"));
    AppExtensions extensions = testPages(source);
    installDevice(extensions);
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1418, 821);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    OmbrelSimControl sim;
    QString error;
    QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
    sim.Reset();
    // A password set and a day-first date, so the page shows what it read.
    QVERIFY(SimulatedContent::setMembers(sim, {{"device", QJsonObject{{"DateFormat", 2}, {"SecurityPassword", "4711"}}}}));
    window.checkForInstrument();
    window.form()->DeviceSettingsButton->click();
    QWidget* page = window.page(MainWindow::DeviceSettings);
    QVERIFY(page && page->isVisible());
    auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("deviceProfileTabWidget"));

    const char* const files[] = {"DeviceSettings-summary.png", "DeviceSettings-regional-settings.png",
                                 "DeviceSettings-maintenance.png"};
    for (int i = 0; i < 3; ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        window.repaint();
        save(window, files[i]);
    }
    spectro.Disconnect();
}

void shot_DeviceSettings::save(QWidget& window, const char* fileName)
{
    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + QLatin1String(fileName)));
}

QTEST_MAIN(shot_DeviceSettings)
#include "shot_DeviceSettings.moc"
