// The remote-screen dialog on the simulated instrument, right- and
// left-handed: the instrument's tool menu, and a tool's page after a tap.

#include "CommandChannel.h"
#include "InstrumentSource.h"
#include "MainWindow.h"
#include "ReplyReader.h"
#include "Screen.h"
#include "ScreenCaptureDialog.h"
#include "ScreenshotSupport.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

// The simulated instrument is loaded afresh for each row of grab_data(), so neither picture
// depends on what the other run left behind.
class shot_ScreenCapture : public QObject
{
    Q_OBJECT

private slots:
    void grab_data();
    void grab();
};

void shot_ScreenCapture::grab_data()
{
    // The hand travels as the number that the PARAM SET command takes: 1 in the right-handed row,
    // 0 in the left-handed one.
    QTest::addColumn<int>("hand");
    QTest::addColumn<bool>("tapTool");
    QTest::addColumn<QString>("file");
    QTest::newRow("right-handed") << 1 << false << QStringLiteral("ScreenCapture-right-handed.png");
    QTest::newRow("left-handed, a tool's page") << 0 << true << QStringLiteral("ScreenCapture-left-handed.png");
}

void shot_ScreenCapture::grab()
{
    QFETCH(int, hand);
    QFETCH(bool, tapTool);
    QFETCH(QString, file);
    QStandardPaths::setTestModeEnabled(true);
    ScreenshotSupport::useProgramStyle();

    OmbrelSimControl sim;
    QString error;
    QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
    sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    // Set before the dialog exists, so that the capture below is taken with the row's hand already
    // in force.
    QVERIFY(ReplyReader::ask(QStringLiteral("PARAM SET HandPreference %1").arg(hand)).answered());

    ScreenCaptureDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* screen = dialog.findChild<Screen*>();
    screen->ScreenCaptureManually();
    if (tapTool) {
        // The point follows the widget's size: on a screen of 300 by 200 it is (50, 50), the
        // centre of the first square in a grid of three columns and two rows. The wait lets the
        // event loop handle the tap before the picture is checked.
        QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, QPoint(screen->width() / 6, screen->height() / 4));
        QTest::qWait(400);
    }
    QVERIFY(!screen->currentPixmap().isNull());
    QCoreApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + file));
    CommandChannel::disconnect();
}

QTEST_MAIN(shot_ScreenCapture)
#include "shot_ScreenCapture.moc"
