#pragma once

#include "AppExtensions.h"
#include "DBSource.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "PaletteList.h"
#include "TransferLibraryProvider.h"

#include <QMainWindow>
#include <QProgressDialog>
#include <QTimer>
#include <QTranslator>
#include <QVector>

#include <array>
#include <memory>

class AboutDialog;
class CalibrationStandardChoiceDialog;
class ContextFrame;
class HelpBrowser;
class KolvaneDialog;
class PreferencesDialog;
class ProgressDialogKeeper;
class QPushButton;
class QSettings;
class SoftwareUpdateDialog;
namespace Ui {
class MainWindow;
}

// The program's one top-level window: the local database and the connected
// instrument side by side, their pages in two context frames, the one
// progress dialog of the program and the File and Help menus.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The nine pages, in the order of their buttons.
    enum PageSlot {
        LocalColorLibraries, LocalJobTemplates, LocalJobs, LocalUserProfiles,
        DeviceColorLibraries, DeviceJobTemplates, DeviceJobs, DeviceUserProfiles, DeviceSettings,
        PageCount
    };

    explicit MainWindow(const AppExtensions& extensions = AppExtensions(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up work: the database, the pages, the layout, the timers and the
    // progress wiring. False when the program must end (its message shown).
    bool DidInitialize();

    // Replaces both translators by those of `locale`; whether Qt's own
    // translation was installed.
    bool ChangeLanguage(const QLocale& locale);
    // The locale of the last ChangeLanguage.
    QLocale language() const { return m_language; }

    // The drop targets of the instrument side, from its enabled buttons.
    void _InitializeDeviceDropEventHandler();

    // Shows `button`'s page in `frame`, or closes the frame when `button` is
    // already its selection.
    void UpdateContextView(ContextFrame* frame, QPushButton* button);
    void _unselectContextView1();
    void _unselectContextView2();

    // "<form title> - <version> <build>".
    static QString windowTitleFor(const QString& formTitle);
    // The style sheet text of `bytes`: Latin-1 up to the first zero byte.
    static QString styleSheetText(const QByteArray& bytes);

    Ui::MainWindow* form() const { return ui; }
    // The page of `slot`, made on first use; null when none is installed.
    QWidget* page(PageSlot slot) { return pageAt(slot).widget; }
    QProgressDialog& progressDialog() { return m_progress; }
    DBSource& localSource() { return m_local; }
    InstrumentSource& instrumentSource() { return m_instrument; }
    // Made on first use: it reads the languages and the database's language
    // list, which start-up does not need.
    PreferencesDialog& preferencesDialog();
    // Made on first use, as are the update dialogs: none is needed to start.
    HelpBrowser* helpBrowser();
    AboutDialog* aboutDialog();
    // The cloud palette picker, made on first use; a new one after each
    // accepted Preferences.
    KolvaneDialog* kolvaneDialog();

    // Registers the chosen cloud palettes in the local database, in their
    // order, names the refused ones in one warning and reloads the local
    // colour-library list once.
    void subscribeToCloudPalettes(const QVector<PaletteList::PaletteCondition>& palettes);

    // --- The instrument connection (MainWindowConnection.cpp) ---
    // False when the instrument reports its firmware file system corrupt.
    bool validateFirmwareMemoryMap();
    // Restores the firmware file system from the instrument's internal backup.
    // True only when the instrument refused to restart afterwards and is still
    // connected (it said so in a box): the caller shows it as it is.
    bool restoreInternalFactoryFirmware();
    // False when the user refused a required firmware update.
    bool validateFirmwareVersion();
    // Sets the instrument clock to the computer's local time.
    void syncInstrumentDateTime();
    // What the latest connection found out about the instrument's edition.
    const InstrumentEdition& instrumentEdition() const { return m_edition; }
    // Whether the connection checks have ended the program (its event loop told to quit).
    bool quitRequested() const { return m_quitRequested; }

public slots:
    void checkForUpdate();
    // The poll: connects an attached instrument and runs the connection
    // sequence once per new connection; otherwise shows the disconnected view.
    // Does nothing while a device procedure runs.
    void checkForInstrument();

signals:
    void sgInstrumentDisconnected();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_LocalColorLibrariesButton_clicked();
    void on_LocalJobLibrariesButton_clicked();
    void on_LocalJobsButton_clicked();
    void on_LocalUserProfilesButton_clicked();
    void on_DeviceColorLibrariesButton_clicked();
    void on_DeviceJobLibrariesButton_clicked();
    void on_DeviceJobsButton_clicked();
    void on_DeviceUserProfilesButton_clicked();
    void on_DeviceSettingsButton_clicked();

    void on_actionCheck_For_Update_triggered();
    void on_actionImport_Color_Library_triggered();
    void on_actionImport_Job_Library_triggered();
    void on_actionImport_User_Profile_triggered();
    void on_actionImport_Tools_triggered();
    void on_actionImport_Virenta_Library_triggered();
    void on_actionCreate_User_Profile_triggered();
    void on_actionExit_triggered();
    void on_actionPreferences_triggered();
    void on_actionIndex_triggered();
    void on_actionAbout_triggered();

private:
    QPushButton* buttonOf(PageSlot slot) const;
    const AppExtensions::PageMaker& makerOf(PageSlot slot) const;
    // The page of `slot`, made (hidden) the first time it is asked for.
    AppPage& pageAt(PageSlot slot);
    // Whether `slot` has a page, made or still to be made.
    bool hasPage(PageSlot slot) const;
    // Whether the device settings page, if made, runs one of its procedures.
    bool deviceProcedureRunning() const;
    // The local side's drop targets: its pages, made and offered in order.
    void prepareLocalDropTargets();
    SoftwareUpdateDialog& softwareUpdateDialog();
    SoftwareUpdateDialog& firmwareUpdateDialog();
    ContextFrame* frameOf(PageSlot slot) const;
    void showListPage(PageSlot slot);
    // Reads the page's content anew from its data source.
    void refreshPage(AppPage& page);
    // The instrument-side page on show, read anew: after a new connection it
    // shows what the instrument now holds (one that restarted after a factory
    // reset is connected again before the page was ever closed).
    void refreshShownInstrumentPage();
    void hidePages(int first, int last);
    void closeFrame(ContextFrame* frame, int firstPage, int lastPage);
    void enableInstalledPages();
    void updateTitle();
    void _showDocumentation();

    // The instrument connection.
    void runConnectionSequence(QSettings& settings);
    // The instrument side without an instrument.
    void showDisconnectedView();
    // After a box of the sequence: false (the disconnected view shown) when
    // the instrument has gone meanwhile.
    bool stillConnected();
    // The device settings page's reflash, or until that page exists the
    // update dialog's own.
    void reflashFirmware();
    void checkForFirmwareUpdate(QSettings& settings);
    void markCloudColorLibraries();
    // Removes a user profile left half-written on the instrument by a lost
    // connection or the program's end (UnfinishedUserProfile), and names each overwrite that the
    // program's end interrupted (InterruptedOverwrite) with the local name of
    // its old content, in one box.
    void removeUnfinishedUserProfile();
    // What the box says of an interrupted overwrite; empty when its old
    // content is no longer in the local database (the overwrite had ended).
    // `endToldAlready`: the box says already that the program ended while
    // the item was written; the text then tells only where its old one is kept.
    QString interruptedOverwriteText(const InterruptedOverwrite::Item& item, bool endToldAlready = false);
    void quitApplication();
    // The start-up refresh of the cloud lists, once the window is up; not
    // again when an accepted Preferences has already started a new picker.
    void startCloudRefresh();
    // The instrument side's label as the connection set it.
    void showDeviceLabel();

    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
    QLocale m_language;
    std::unique_ptr<PreferencesDialog> m_preferencesDialog;
    HelpBrowser* m_helpBrowser = nullptr;
    AboutDialog* m_aboutDialog = nullptr;
    KolvaneDialog* m_kolvaneDialog = nullptr;
    CalibrationStandardChoiceDialog* m_calibrationDialog = nullptr;
    bool m_cloudRefreshStarted = false;
    // "Ombrel <serial>" while connected, empty when disconnected, null until
    // the connection first sets the label.
    QString m_deviceName;
    Ui::MainWindow* ui;
    AppExtensions m_extensions;
    std::array<AppPage, PageCount> m_pages;
    // The pages whose maker has been called (a maker may make nothing).
    std::array<bool, PageCount> m_pageMade{};
    DBSource m_local;
    InstrumentSource m_instrument;
    TransferLibraryProvider m_libraryProvider;
    QTimer* m_pollTimer;
    SoftwareUpdateDialog* m_softwareUpdateDialog = nullptr;
    // Firmware checks and reflashes run in a dialog of their own.
    SoftwareUpdateDialog* m_firmwareUpdateDialog = nullptr;
    QProgressDialog m_progress;
    // Owned by the dialog.
    ProgressDialogKeeper* m_progressKeeper = nullptr;
    // A connection sequence is running (its boxes keep the poll firing).
    bool m_connectionSequenceRunning = false;
    // The first backup reminder of the current connection was due.
    bool m_backupReminderDue = false;
    bool m_quitRequested = false;
    InstrumentEdition m_edition;
};
