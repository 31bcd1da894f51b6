// The device settings page in the main window, filled from the simulated
// instrument, on each of its three tabs and with a memory summary that did
// not read; the backup reminder at connection,
// the restore question and the internal firmware restore's password question;
// the boxes of a backup and a restore whose last progress reply was lost, on
// the whole screen, where the progress dialog has closed.

#include "CommandChannel.h"
#include "DeviceProfileDetail.h"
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
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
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
    // As saveBox(), saving the whole screen with the box on it.
    static std::function<void(QWidget*)> saveScreen(const char* fileName, QMessageBox::StandardButton press);
    // A step that types `path` into a file dialog's name field and accepts it.
    static std::function<void(QWidget*)> chooseFile(const QString& path);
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
        // The progress dialog of a running job asks nothing: no step is its.
        if (!modal || modal == handled || !modal->isVisible() || steps.isEmpty()
            || qobject_cast<QProgressDialog*>(modal))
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

std::function<void(QWidget*)> shot_DeviceSettings::saveScreen(const char* fileName, QMessageBox::StandardButton press)
{
    return [fileName, press](QWidget* modal) {
        QTest::qWait(300);
        QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (image.isNull()) {
            // No screen to grab (offscreen): each window that shows, drawn
            // where it stands, the box last.
            image = QImage(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window != modal)
                    painter.drawPixmap(window->geometry().topLeft(), window->grab());
            }
            painter.drawPixmap(modal->geometry().topLeft(), modal->grab());
        }
        const bool saved = image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + QLatin1String(fileName));
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(press)->click();
        QVERIFY(saved);
    };
}

std::function<void(QWidget*)> shot_DeviceSettings::chooseFile(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Typed into the name field, as a person would: selectFile() leaves
        // the field alone once it has the focus.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept();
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

    // A memory summary that does not read: the page says so, and draws no gauge.
    tabs->setCurrentIndex(0);
    auto* detail = qobject_cast<DeviceProfileDetail*>(page);
    QVERIFY(detail);
    sim.FailCommands("^File Summarize$", 0);
    detail->setViewData();
    sim.FailCommands(nullptr, 0);
    QCoreApplication::processEvents();
    window.repaint();
    save(window, "DeviceSettings-summary-not-read.png");
    detail->setViewData();

    // The restore asks before it replaces anything.
    QTemporaryDir folder;
    const QString backup = folder.path() + QStringLiteral("/Ombrel-Backup.bkq");
    QFile file(backup);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QSettings().setValue(QStringLiteral("BackupDirectory"), folder.path());
    tabs->setCurrentIndex(0);
    withModals([&]() { page->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click(); },
               {chooseFile(backup), saveBox("DeviceSettings-restore-question.png", QMessageBox::Cancel)});

    // The instrument's answer to the last progress poll lost: the backup is
    // there, told as not confirmed; the restore may have been done. A job of
    // four polls, the progress dialog up from its first figure.
    sim.SetProgressStep(25);
    window.progressDialog().setMinimumDuration(0);
    const QString written = folder.path() + QStringLiteral("/Ombrel-Backup-lost.bkq");
    QVERIFY(sim.FaultReply("^GetProgress$", 1, 4, 1, nullptr));
    withModals([&]() { page->findChild<QPushButton*>(QStringLiteral("backupButton"))->click(); },
               {chooseFile(written), saveScreen("DeviceSettings-backup-not-confirmed.png", QMessageBox::Ok)});
    QVERIFY(sim.FaultReply("^GetProgress$", 1, 4, 1, nullptr));
    withModals([&]() { page->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click(); },
               {chooseFile(written),
                [](QWidget* modal) {
                    if (auto* box = qobject_cast<QMessageBox*>(modal))
                        box->button(QMessageBox::Ok)->click();
                },
                saveScreen("DeviceSettings-restore-not-confirmed.png", QMessageBox::Ok)});
    sim.ClearReplyFaults();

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
