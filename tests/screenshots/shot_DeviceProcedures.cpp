// The UV-factor characterisation run from the device page in the main window:
// the spot box, the main window's progress dialog during a timed wait, and
// the failure box after an Abort in the scan box.

#include "CommandChannel.h"
#include "DeviceWindowShot.h"
#include "SimulatedContent.h"
#include "VirtualDeviceClock.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

class shot_DeviceProcedures : public QObject
{
    Q_OBJECT

private slots:
    void grab();
};

namespace {

using ScreenshotSupport::saveAsShown;

} // namespace

void shot_DeviceProcedures::grab()
{
    DeviceWindowShot shot;
    shot.open();
    if (QTest::currentTestFailed())
        return;
    MainWindow& window = *shot.window;
    OmbrelSimControl& sim = shot.sim;
    // Backed up already: no reminder at connection.
    QVERIFY(SimulatedContent::setMembers(
        sim, {{"backupRecord", QJsonObject{{"version", "4.2.7105"}, {"date", "13:05:09 03/04/99"}}}}));
    QWidget* page = shot.openDevicePage(2);
    QVERIFY(page);

    // The spot's five seconds: waits 5 to 9 of the first sequence.
    HookedClock clock;
    clock.at = 7;
    clock.hook = [&] {
        QProgressDialog& dialog = window.progressDialog();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.labelText(), QStringLiteral("Sequence 1 of 4: Preparing To Measure Paper..."));
        saveAsShown(dialog, QStringLiteral("DeviceProcedures-progress.png"));
        ScreenshotSupport::saveWithDialog(window, dialog, QStringLiteral("DeviceProcedures-progress-window.png"));
    };

    // The boxes in turn: Ok, Ok, the spot box (saved, Ok), the scan box
    // (Abort), the failure box (saved, Ok). The progress dialog, window-modal
    // all along, is no box; the questions over it leave it live and are
    // found on screen, not as the modal window.
    struct Step
    {
        const char* file;
        QMessageBox::StandardButton press;
    };
    QList<Step> steps{{nullptr, QMessageBox::Ok},
                      {nullptr, QMessageBox::Ok},
                      {"DeviceProcedures-spot-box.png", QMessageBox::Ok},
                      {nullptr, QMessageBox::Abort},
                      {"DeviceProcedures-failure-box.png", QMessageBox::Ok}};
    QPointer<QMessageBox> handled;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(top); shown && shown->isVisible())
                box = shown;
        }
        if (!box || box == handled || !box->isVisible() || steps.isEmpty())
            return;
        handled = box;
        const Step step = steps.takeFirst();
        if (step.file) {
            QTest::qWait(200);
            saveAsShown(*box, QLatin1String(step.file));
        }
        box->button(step.press)->click();
    });
    watch.start();
    QVERIFY(QMetaObject::invokeMethod(page, "on_performuVFactorCharPushButton_clicked"));
    QVERIFY(steps.isEmpty());
    QVERIFY(clock.waits.size() > 7);
    QVERIFY(!window.progressDialog().isVisible());
    CommandChannel::disconnect();
}

QTEST_MAIN(shot_DeviceProcedures)
#include "shot_DeviceProcedures.moc"
