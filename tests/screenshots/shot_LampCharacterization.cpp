// The lamp characterisation run from the device page in the main window: the
// main window's progress dialog while the first scan series is processed.
// The run is then cancelled and ends with the box that says so.

#include "CommandChannel.h"
#include "DeviceProfileDetail.h"
#include "DeviceWindowShot.h"
#include "LampCharacterization.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "VirtualDeviceClock.h"

#include <QProgressDialog>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

class shot_LampCharacterization : public QObject
{
    Q_OBJECT

private slots:
    void grab();
};

using ScreenshotSupport::saveAsShown;

void shot_LampCharacterization::grab()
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
    auto* page = qobject_cast<DeviceProfileDetail*>(shot.openDevicePage(2));
    QVERIFY(page);

    // Halfway through the first series: the window and its dialog, then Cancel.
    VirtualDeviceClock clock;
    LampCharacterization* lamp = page->lampCharacterization();
    const QString series =
        QStringLiteral("Sequence 1 of 4: Now Processing Scan Data for M0, High Gain - Cool Down Mode");
    bool grabbed = false;
    QObject::connect(lamp, &LampCharacterization::progressChanged, lamp, [&](int value) {
        QProgressDialog& dialog = window.progressDialog();
        if (grabbed || value < 50 || dialog.labelText() != series)
            return;
        grabbed = true;
        QVERIFY(dialog.isVisible());
        saveAsShown(dialog, QStringLiteral("LampCharacterization-progress.png"));
        ScreenshotSupport::saveWithDialog(window, dialog, QStringLiteral("LampCharacterization-progress-window.png"));
        emit dialog.canceled();
    });

    ScriptedPromptAnswerer answers({QStringLiteral("Apply"), QStringLiteral("Ok"), QStringLiteral("Ok")});
    Prompt::setAnswerer(&answers);
    QVERIFY(QMetaObject::invokeMethod(page, "on_performLampCharButton_clicked"));
    Prompt::setAnswerer(nullptr);
    QVERIFY(grabbed);
    QCOMPARE(answers.prompts().last(),
             QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process was cancelled."));
    QVERIFY(!window.progressDialog().isVisible());
    QCOMPARE(QString::fromLatin1(sim.AccessLevel()), QStringLiteral("USER"));
    CommandChannel::disconnect();
}

QTEST_MAIN(shot_LampCharacterization)
#include "shot_LampCharacterization.moc"
