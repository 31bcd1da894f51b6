// The main window with the local colour-library page open: the call-out tab
// reaches the button that opened it; then with the simulated instrument
// connected and both colour-library pages open.

#include "CommandChannel.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "SimulatedInstrument.h"
#include "TestPages.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

class shot_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void grab();

private:
    static void save(QWidget& window, const char* fileName);
};

void shot_MainWindow::grab()
{
    QStandardPaths::setTestModeEnabled(true);
    ScreenshotSupport::useProgramStyle();

    FakeDataSource source(QStringLiteral("Database"));
    source.colorLibraries = {
        {QStringLiteral("Brand Colours"), QStringLiteral("Corporate palette"), GeneralListItem::E_ColorLibrary, false},
        {QStringLiteral("Archive 2024"), QStringLiteral("Frozen reference set"), GeneralListItem::E_ColorLibrary, true},
        {QStringLiteral("Cloud Inks"), QStringLiteral("Subscribed palette"), GeneralListItem::E_KolvaneLibrary, true},
    };
    MainWindow window(testPages(source));
    QVERIFY(window.DidInitialize());
    window.resize(1418, 821);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.form()->LocalColorLibrariesButton->click();
    QCoreApplication::processEvents();
    window.repaint();
    save(window, "MainWindow-local-colour-libraries.png");

    // The simulated instrument found by the poll: its side named after it,
    // both colour-library pages open.
    OmbrelSimControl sim;
    QString error;
    QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
    sim.Reset();
    window.checkForInstrument();
    QCOMPARE(window.form()->DeviceLabel->text(), QStringLiteral("Ombrel 1042387"));
    window.form()->DeviceColorLibrariesButton->click();
    QCoreApplication::processEvents();
    window.repaint();
    save(window, "MainWindow-instrument-connected.png");
    CommandChannel::disconnect();
}

void shot_MainWindow::save(QWidget& window, const char* fileName)
{
    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + QLatin1String(fileName)));
}

QTEST_MAIN(shot_MainWindow)
#include "shot_MainWindow.moc"
