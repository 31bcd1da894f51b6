// The device settings page in the main window, filled from the simulated
// instrument, on each of its three tabs; the backup reminder at connection,
// the restore question and the internal firmware restore's password question.

#include "CommandChannel.h"
#include "DeviceWindowShot.h"
#include "SimulatedContent.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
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
    // Runs `operation`; each modal window that opens meanwhile is handed, in
    // turn, to the next step (which closes it).
    static void withModals(const std::function<void()>& operation, QList<std::function<void(QWidget*)>> steps);
    // A step that saves the message box and presses one of its buttons.
    static std::function<void(QWidget*)> saveBox(const char* fileName, QMessageBox::StandardButton press);
};

void shot_DeviceSettings::withModals(const std::function<void()>& operation,
                                     QList<std::function<void(QWidget*)>> steps)
{
    // Guarded: the next window may be made where the last one was.
    QPointer<QWidget> handled;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled || !modal->isVisible() || steps.isEmpty())
            return;
        handled = modal;
        steps.takeFirst()(modal);
    });
    watch.start();
    operation();
}

std::function<void(QWidget*)> shot_DeviceSettings::saveBox(const char* fileName, QMessageBox::StandardButton press)
{
    return [fileName, press](QWidget* modal) {
        QTest::qWait(200);
        save(*modal, fileName);
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(press)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

void shot_DeviceSettings::grab()
{
    DeviceWindowShot shot;
    shot.open();
    if (QTest::currentTestFailed())
        return;
    MainWindow& window = *shot.window;
    OmbrelSimControl& sim = shot.sim;
    // A password set and a day-first date, so the page shows what it read.
    QVERIFY(SimulatedContent::setMembers(sim, {{"device", QJsonObject{{"DateFormat", 2}, {"SecurityPassword", "4711"}}}}));
    // A new instrument was never backed up: the reminder comes at connection.
    QWidget* page = shot.openDevicePage(0, [&] {
        withModals([&]() { window.checkForInstrument(); },
                   {saveBox("DeviceSettings-backup-reminder.png", QMessageBox::Abort)});
    });
    QVERIFY(page);
    auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("deviceProfileTabWidget"));

    const char* const files[] = {"DeviceSettings-summary.png", "DeviceSettings-regional-settings.png",
                                 "DeviceSettings-maintenance.png"};
    for (int i = 0; i < 3; ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        window.repaint();
        save(window, files[i]);
    }

    // The restore asks before it replaces anything.
    QTemporaryDir folder;
    const QString backup = folder.path() + QStringLiteral("/Ombrel-Backup.bkq");
    QFile file(backup);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QSettings().setValue(QStringLiteral("BackupDirectory"), folder.path());
    tabs->setCurrentIndex(0);
    withModals([&]() { page->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click(); },
               {[&backup](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    QVERIFY(dialog);
                    // Typed into the name field, as a person would: selectFile() leaves
                    // the field alone once it has the focus.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->setText(backup);
                    static_cast<QDialog*>(dialog)->accept();
                },
                saveBox("DeviceSettings-restore-question.png", QMessageBox::Cancel)});

    // The internal firmware restore: its warning, then the password question, which starts empty.
    tabs->setCurrentIndex(2);
    withModals([&]() { page->findChild<QPushButton*>(QStringLiteral("internalFirmwareRestorePushButton"))->click(); },
               {saveBox("DeviceSettings-internal-restore-warning.png", QMessageBox::Ok),
                saveBox("DeviceSettings-internal-restore-password.png", QMessageBox::Cancel)});
    CommandChannel::disconnect();
}

void shot_DeviceSettings::save(QWidget& window, const char* fileName)
{
    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + QLatin1String(fileName)));
}

QTEST_MAIN(shot_DeviceSettings)
#include "shot_DeviceSettings.moc"
