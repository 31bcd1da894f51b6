// The main window's instrument poll and the checks that follow each new
// connection: the firmware file system and its internal restore, the firmware
// version, the clock, the restore advice, the settings an interrupted device
// procedure left behind, the backup reminder, the instrument
// side of the window, the automatic firmware-update check and the marking of
// cloud colour libraries.

#include "MainWindow.h"
#include "CommandChannel.h"

#include "ui_MainWindow.h"

#include "AccessLevelNotice.h"
#include "ContextFrame.h"
#include "DataGroupView.h"
#include "DeviceMaintenance.h"
#include "EditionRules.h"
#include "InstrumentConnection.h"
#include "InstrumentVersion.h"
#include "InternalFactoryRestore.h"
#include "KolvaneColorLibrary.h"
#include "LibraryFileManager.h"
#include "ManualUpdateCheck.h"
#include "NoticeList.h"
#include "Prompt.h"
#include "ReplyReader.h"
#include "SoftwareUpdateDialog.h"
#include "UnfinishedUserProfile.h"
#include "UpdateAddresses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QUrl>

namespace {

const QString CheckForFirmwareUpdatesKey = QStringLiteral("CheckForFWUpdates");
const QString LastFirmwareCheckKey = QStringLiteral("LastFWUpdateCheck");

} // namespace

void MainWindow::checkForInstrument()
{
    // Polls keep firing inside the sequence's boxes; one sequence at a time.
    // A device procedure's waits process events too: an instrument that went
    // away and came back meanwhile is connected once the procedure has ended,
    // never with the sequence's boxes inside it.
    if (m_connectionSequenceRunning || deviceProcedureRunning() || InstrumentSource::isConnected())
        return;
    if (!CommandChannel::connect()) {
        showDisconnectedView();
        return;
    }
    // A new connection starts at the user level: a box still saying the
    // instrument may be above it spoke of the connection before.
    AccessLevelNotice::connectionStarted();
    if (m_pageMade[DeviceSettings] && m_pages[DeviceSettings].maintenance)
        m_pages[DeviceSettings].maintenance->connectionStarted();
    m_connectionSequenceRunning = true;
    QSettings settings;
    runConnectionSequence(settings);
    m_connectionSequenceRunning = false;
}

bool MainWindow::deviceProcedureRunning() const
{
    const DeviceMaintenance* maintenance = m_pageMade[DeviceSettings] ? m_pages[DeviceSettings].maintenance : nullptr;
    return maintenance && maintenance->isProcedureRunning();
}

bool MainWindow::stillConnected()
{
    if (InstrumentSource::isConnected())
        return true;
    showDisconnectedView();
    return false;
}

void MainWindow::runConnectionSequence(QSettings& settings)
{
    // The remaining steps wait for the connection after the restore's restart;
    // an instrument that stays connected instead is shown as it is.
    if (!validateFirmwareMemoryMap() && !restoreInternalFactoryFirmware())
        return;
    if (!validateFirmwareVersion()) {
        quitApplication();
        return;
    }
    if (!stillConnected())
        return;
    syncInstrumentDateTime();

    if (settings.value(InternalFactoryRestore::RestoreAdvisedKey, false).toBool()) {
        Prompt::warning(this, tr("Firmware Updated"),
                        tr("The Firmware on the connected instrument was recently updated. You are advised to perform "
                           "Restore User Settings found on the Instrument Screen Summary Tab."),
                        QMessageBox::Ok);
        settings.setValue(InternalFactoryRestore::RestoreAdvisedKey, false);
        if (!stillConnected())
            return;
    }

    m_backupReminderDue = false;
    DeviceMaintenance* maintenance = pageAt(DeviceSettings).maintenance;
    if (maintenance) {
        maintenance->restoreInterruptedSettings();
        if (!stillConnected())
            return;
    }
    if (maintenance && maintenance->isBackupRequired()) {
        m_backupReminderDue = true;
        if (maintenance->showBackupReminder())
            SoftwareUpdateDialog::SetFirmwareVersionInSettings();
        if (!stillConnected())
            return;
    }

    m_instrument.ReadFeatures();
    removeUnfinishedUserProfile();
    if (!stillConnected())
        return;
    m_deviceName = QStringLiteral("Ombrel ") + CommandChannel::serialNumber();
    showDeviceLabel();
    // A button needs its feature and its page.
    ui->DeviceColorLibrariesButton->setEnabled(m_instrument.HasFeature(InstrumentSource::FeatureColorLibraries)
                                               && hasPage(DeviceColorLibraries));
    const bool templates = m_instrument.HasFeature(InstrumentSource::FeatureJobTemplates);
    ui->DeviceJobLibrariesButton->setEnabled(templates && hasPage(DeviceJobTemplates));
    ui->DeviceJobsButton->setEnabled(templates && hasPage(DeviceJobs));

    // The model decides what the profile page may change: it is kept only
    // when two answers agree.
    m_instrument.ReadModel();
    const std::optional<QString> model = m_instrument.connectionModel();
    m_edition.modelRead = model.has_value();
    m_edition.entryEdition = EditionRules::isEntryEdition(model);
    if (const auto& applyEdition = pageAt(DeviceUserProfiles).applyEdition)
        applyEdition(m_edition);

    for (QWidget* widget : {static_cast<QWidget*>(ui->DeviceColorLibrariesButton),
                            static_cast<QWidget*>(ui->DeviceJobLibrariesButton),
                            static_cast<QWidget*>(ui->DeviceJobsButton),
                            static_cast<QWidget*>(ui->DeviceUserProfilesButton),
                            static_cast<QWidget*>(ui->DeviceSettingsButton), static_cast<QWidget*>(ui->frame),
                            static_cast<QWidget*>(ui->DeviceGroup)})
        widget->show();
    _InitializeDeviceDropEventHandler();

    checkForFirmwareUpdate(settings);
    if (!stillConnected())
        return;
    markCloudColorLibraries();
    if (stillConnected())
        refreshShownInstrumentPage();
}

void MainWindow::removeUnfinishedUserProfile()
{
    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(m_instrument);
    const QString& removed = cleanup.removed;
    const QString written = cleanup.written.isEmpty() ? removed : cleanup.written;
    // What ended the write: the program (a record of an earlier run) or the
    // connection of this run.
    const QString lead = cleanup.programEnded
                             ? tr("The program ended while the user profile %1 was written to the instrument.")
                                   .arg(written)
                             : tr("The connection to the instrument was lost while the user profile %1 was written "
                                  "to it.")
                                   .arg(written);
    QStringList lines;
    // The profile removed is the one written, or the one the instrument had
    // made for it before it was named.
    if (!removed.isEmpty())
        lines << lead + QLatin1Char(' ')
                     + tr("The unfinished user profile %1 was removed from the instrument.").arg(removed);
    // Which profile the instrument made for it is not known: the profiles
    // that may be that one stayed, and are named.
    if (!cleanup.kept.isEmpty())
        lines << lead + QLatin1Char(' ')
                     + tr("The instrument may have made a user profile for it, but which one cannot be told, so "
                          "none was removed. New on the instrument since then, and kept: %1.")
                           .arg(cleanup.kept.join(QStringLiteral(", ")));
    // A profile under the name that holds what was not written to it was
    // made or changed by someone else since: it stays.
    if (!cleanup.changed.isEmpty())
        lines << lead + QLatin1Char(' ')
                     + tr("The user profile %1 on the instrument now holds what was not written to it, so it was "
                          "kept.")
                           .arg(cleanup.changed);
    if (cleanup.notRead)
        lines << lead + QLatin1Char(' ')
                     + tr("What the instrument holds of it could not be read, so nothing was removed; it is looked "
                          "at again at the next connection.");
    // The line that told of the profile already says that the program ended:
    // an overwrite of the same profile adds where its old one is kept.
    const int profileLine = !lines.isEmpty() && cleanup.programEnded ? lines.size() - 1 : -1;
    for (const InterruptedOverwrite::Item& item : InterruptedOverwrite::take()) {
        const bool sameProfile = profileLine >= 0 && item.kind == InterruptedOverwrite::Kind::UserProfile
                                 && item.name == written;
        const QString text = interruptedOverwriteText(item, sameProfile);
        if (text.isEmpty())
            continue;
        if (sameProfile)
            lines[profileLine] += QLatin1Char(' ') + text;
        else
            lines << text;
    }
    if (lines.isEmpty())
        return;
    // As many lines as a screen holds (the rest goes to the log); the box
    // shows the names as they are written, never as markup.
    Prompt::information(this, removed.isEmpty() ? tr("Interrupted Copy") : tr("Unfinished User Profile Removed"),
                        Ombrel::NoticeList::join(lines, "Interrupted copy:"));
}

QString MainWindow::interruptedOverwriteText(const InterruptedOverwrite::Item& item, bool endToldAlready)
{
    switch (item.kind) {
    case InterruptedOverwrite::Kind::ColorLibrary:
        if (item.onlyStaged)
            return tr("The copy of the library %1 to the instrument was interrupted when the program ended. The "
                      "previous library %1 could not be stored in the local database; it is kept in the file \"%2\", "
                      "and the next start of the program puts it in the local database.")
                .arg(item.name, QDir::toNativeSeparators(InterruptedOverwrite::filePath()));
        if (!m_local.doesColorLibraryExist(item.kept))
            return QString();
        return tr("The copy of the library %1 to the instrument was interrupted when the program ended. The previous "
                  "library %1 is kept in the local database as \"%2\".")
            .arg(item.name, item.kept);
    case InterruptedOverwrite::Kind::JobTemplate:
        if (!m_local.doesJobTemplateExist(item.kept))
            return QString();
        return tr("The copy of the job template %1 to the instrument was interrupted when the program ended. The "
                  "previous job template %1 is kept in the local database as \"%2\".")
            .arg(item.name, item.kept);
    case InterruptedOverwrite::Kind::UserProfile: {
        QStringList names;
        m_local.GetUserProfileNames(names);
        if (!names.contains(item.kept))
            return QString();
        if (endToldAlready)
            return tr("The previous user profile %1 is kept in the local database as \"%2\".")
                .arg(item.name, item.kept);
        return tr("The copy of the user profile %1 to the instrument was interrupted when the program ended. The "
                  "previous user profile %1 is kept in the local database as \"%2\".")
            .arg(item.name, item.kept);
    }
    }
    return QString();
}

void MainWindow::showDisconnectedView()
{
    ui->DeviceGroup->RemoveDropEventHandler();
    if (QPushButton* selected = ui->ContextView2->button())
        selected->setChecked(false);
    _unselectContextView2();
    for (QPushButton* button : {ui->DeviceColorLibrariesButton, ui->DeviceJobLibrariesButton, ui->DeviceJobsButton,
                                ui->DeviceUserProfilesButton, ui->DeviceSettingsButton})
        button->hide();
    m_deviceName = QLatin1String("");   // empty, not null: the disconnected text
    showDeviceLabel();
    ui->DeviceGroup->show();
    emit sgInstrumentDisconnected();
}

bool MainWindow::validateFirmwareMemoryMap()
{
    // A corrupt file system is formatted and restored: one "INVALID" may be
    // a reply of another moment or another command's, so the instrument is
    // asked again, and only two alike count.
    for (int read = 0; read < 2; ++read) {
        if (!InstrumentConnection::isFileSystemCorrupt(ReplyReader::ask(QStringLiteral("VERSION GET FFS")).text()))
            return true;
    }
    return false;
}

bool MainWindow::restoreInternalFactoryFirmware()
{
    if (Prompt::warning(this, tr("Firmware Filesystem Corruption Verification"),
                        tr("The instrument has detected a problem with its factory settings. They will be restored "
                           "from an internal backup, but all user settings will be defaulted. Click Ok to proceed or "
                           "Abort to terminate Ombrel Manager"),
                        QMessageBox::Ok | QMessageBox::Abort)
        != QMessageBox::Ok) {
        quitApplication();
        return false;
    }
    if (!stillConnected())
        return false;

    // Every failure after factory access has returned the instrument to the
    // user level before its box, and the box says when it may not have.
    QString level;
    const InternalFactoryRestore::Step failed = InternalFactoryRestore::run(true, &level);
    if (!level.isEmpty())
        level.prepend(QStringLiteral("\n\n"));
    switch (failed) {
    case InternalFactoryRestore::Step::FactoryAccess:
        // Nothing was changed on the instrument; the program goes on.
        Prompt::critical(this, InternalFactoryRestore::notStartedTitle(),
                         InternalFactoryRestore::notStartedText() + level);
        return false;
    case InternalFactoryRestore::Step::BackupUnread:
        // Nothing was formatted; the program goes on.
        Prompt::critical(this, tr("Firmware Backup Not Read"),
                         tr("Whether the instrument holds an internal firmware backup could not be read: nothing "
                            "was formatted or restored. Reconnect the instrument to try again, or contact Morvex "
                            "Application Support.")
                             + level);
        return false;
    case InternalFactoryRestore::Step::BackupMissing:
        Prompt::critical(this, tr("Firmware Backup Does Not Exist"),
                         tr("Internal firmware backup was not found on instrument. Contact Morvex Application "
                            "Support. Ombrel Manager will now exit.")
                             + level);
        quitApplication();
        return false;
    case InternalFactoryRestore::Step::Format:
    case InternalFactoryRestore::Step::Restore:
        Prompt::critical(this, tr("Firmware Corruption"),
                         tr("Internal firmware backup restore has failed. Contact Morvex Application Support. "
                            "Ombrel Manager will now exit.")
                             + level);
        quitApplication();
        return false;
    case InternalFactoryRestore::Step::Reset:
        // It refused to restart and is still connected: it is shown as it is,
        // never left connected and unseen.
        Prompt::warning(this, tr("Instrument Not Restarted"),
                        tr("The factory settings of the instrument were restored, but it did not restart. It is "
                           "shown as it is now; disconnect it and switch it off and on to complete the restore.")
                            + level);
        return true;
    case InternalFactoryRestore::Step::None:
        break;
    }
    // The instrument restarts; the next connection runs the checks again.
    return false;
}

bool MainWindow::validateFirmwareVersion()
{
    const QString updateText =
        tr("The Firmware on the connected instrument needs to be updated. Click OK to launch the Firmware Update "
           "Utility");
    auto updateAccepted = [this](const QString& title, const QString& text) {
        return Prompt::warning(this, title, text, QMessageBox::Ok | QMessageBox::Abort) == QMessageBox::Ok;
    };

    bool result = true;
    ReplyReader::Answer reply = ReplyReader::askAgreed(QStringLiteral("Version Get"));
    if (InstrumentConnection::isMonitorMode(reply.text())) {
        if (updateAccepted(tr("Monitor Mode"), updateText)) {
            reflashFirmware();
            if (!InstrumentSource::isConnected())
                return result;
            // Judge the firmware the instrument runs now, not the one before the update.
            reply = ReplyReader::askAgreed(QStringLiteral("Version Get"));
        } else {
            result = false;
        }
    }

    const std::optional<InstrumentVersion> version = InstrumentVersion::read(reply);
    m_edition.filmEdition = !EditionRules::allowsM3(version);
    if (!version || !InstrumentConnection::isFirmwareSupported(version->segments())) {
        // A version that does not read may be a firmware too old to answer
        // well: the update is offered, and the box says why.
        const QString text =
            version ? updateText
                    : tr("The instrument's firmware version could not be read.") + QLatin1Char('\n') + updateText;
        if (updateAccepted(tr("Firmware Version Is Not Compatible"), text))
            reflashFirmware();
        else
            result = false;
    }
    return result;
}

void MainWindow::syncInstrumentDateTime()
{
    // The instrument keeps its own clock when it does not take this one: nothing to tell.
    ReplyReader::ask(InstrumentConnection::clockCommand(QDateTime::currentDateTime()));
}

void MainWindow::reflashFirmware()
{
    if (DeviceMaintenance* maintenance = pageAt(DeviceSettings).maintenance) {
        maintenance->ReflashFirmware();
        return;
    }
    ManualUpdateCheck::Firmware firmware;
    if (!ManualUpdateCheck::firmware(this, firmware))
        return;
    firmwareUpdateDialog().GetLatestFirmwareVersion(firmware.version, firmware.build, QUrl(firmware.address), true,
                                                     true);
}

void MainWindow::checkForFirmwareUpdate(QSettings& settings)
{
    const QString address = UpdateAddresses::current().firmware;
    if (address.isEmpty() || !settings.value(CheckForFirmwareUpdatesKey, true).toBool())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList parts =
        InstrumentConnection::firmwareParts(ReplyReader::askAgreed(QStringLiteral("Param Get Firmware")).text());
    if (parts.isEmpty())
        return;
    firmwareUpdateDialog().CheckForUpdate(SoftwareUpdateDialog::E_FIRMWARE_UPDATE,
                                           tr("Morvex Ombrel%1 Firmware").arg(QChar(0x2122)),
                                           parts.at(0) + QLatin1Char('.') + parts.at(1), parts.at(2), QUrl(address),
                                           false, true);
    settings.setValue(LastFirmwareCheckKey, quint32(now.toSecsSinceEpoch()));

    DeviceMaintenance* maintenance = pageAt(DeviceSettings).maintenance;
    if (maintenance && !m_backupReminderDue && maintenance->hasFirmwareBeenUpdated()) {
        if (maintenance->showBackupReminder())
            SoftwareUpdateDialog::SetFirmwareVersionInSettings();
    }
}

void MainWindow::markCloudColorLibraries()
{
    QVector<GeneralListItem> items;
    m_instrument.getColorLibraryItems(items);
    for (const GeneralListItem& item : items) {
        Ombrel::KolvaneColorLibrary library;
        if (!Ombrel::LibraryFileManager::Instance()->DidGetKolvaneColorLibrary(library, item.name)
            || m_local.DidGetKolvaneColorLibraryDesignationReset(item.name))
            continue;
        // Recorded only once marked: a marking cut short is tried again at the next connection.
        if (m_instrument.setColorsAsKolvane(library))
            m_local.DidSetKolvaneColorLibraryDesignationReset(item.name);
        else if (!InstrumentSource::isConnected())
            return;
    }
}

void MainWindow::quitApplication()
{
    m_quitRequested = true;
    QCoreApplication::quit();
}
