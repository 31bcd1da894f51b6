#include "AppExtensions.h"
#include "ContextFrame.h"
#include "DeviceExtensions.h"
#include "DeviceProfileDetail.h"
#include "MainWindow.h"
#include "SimulatedInstrument.h"
#include "TestPages.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The device settings page in the main window, installed as the program
// installs it, on the simulated instrument.
class tst_DeviceSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buttonRefreshesThePageOnce();
};

void tst_DeviceSettingsWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morvex"))
        .removeRecursively();
    QSettings().clear();
}

void tst_DeviceSettingsWindow::cleanupTestCase()
{
    if (spectro.Disconnect)
        spectro.Disconnect();
}

void tst_DeviceSettingsWindow::buttonRefreshesThePageOnce()
{
    FakeDataSource source(QStringLiteral("Database"));
    AppExtensions extensions = testPages(source);
    installDevice(extensions);
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    OmbrelSimControl sim;
    QString error;
    QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
    sim.Reset();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.checkForInstrument();
    Ui::MainWindow* ui = window.form();
    QVERIFY(ui->DeviceSettingsButton->isEnabled());

    auto countOf = [&sim](const QString& command) {
        return SimulatedInstrument::commands(sim).count(command);
    };
    sim.ClearCommandLog();
    ui->DeviceSettingsButton->click();
    auto* page = qobject_cast<DeviceProfileDetail*>(window.page(MainWindow::DeviceSettings));
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QVERIFY(ui->ContextView2->isVisible());
    QCOMPARE(countOf(QStringLiteral("File Summarize")), 1);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("modelValueLabel"))->text(), QStringLiteral("Ombrel_Ravin"));
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));

    ui->DeviceSettingsButton->click();
    QVERIFY(!ui->ContextView2->isVisible());
    QVERIFY(!page->isVisible());
    QVERIFY(!ui->DeviceSettingsButton->isChecked());
}

QTEST_MAIN(tst_DeviceSettingsWindow)
#include "tst_DeviceSettingsWindow.moc"
