#include "MainWindow.h"

#include "AppLog.h"
#include "ui_MainWindow.h"

#include "AboutDialog.h"
#include "CalibrationStandardChoiceDialog.h"
#include "ColorLibraryFile.h"
#include "ContextFrame.h"
#include "DataAccessor.h"
#include "DataGroupView.h"
#include "GeneralListDetailform.h"
#include "HelpBrowser.h"
#include "KolvaneController.h"
#include "KolvaneDialog.h"
#include "LibraryFileManager.h"
#include "MainWindowLayout.h"
#include "ManualUpdateCheck.h"
#include "MenuMnemonics.h"
#include "OmbrelVersion.h"
#include "PreferencesDialog.h"
#include "ProgressDialogKeeper.h"
#include "Prompt.h"
#include "SoftwareUpdateDialog.h"
#include "TransferFile.h"
#include "UpdateAddresses.h"

#include <QApplication>
#include <QDateTime>
#include <QHostInfo>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QUrl>

namespace {
constexpr int UpdateCheckDelayMs = 1000;
constexpr int PollIntervalMs = 200;
// Work that runs longer shows the progress dialog: within half a second.
constexpr int ProgressShownAfterMs = 400;
} // namespace

MainWindow::MainWindow(const AppExtensions& extensions, QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow()) // value-initialised: no widget before setupUi
    , m_extensions(extensions)
    , m_instrument(&m_progress)
    , m_pollTimer(new QTimer(this))
    , m_progress(this)
{
    Q_INIT_RESOURCE(images);
    // The cloud controller exists before anything that downloads.
    if (!KolvaneController::_Instance)
        new KolvaneController;
    // Made when a file first asks for a calibration standard.
    Ombrel::ColorLibraryFile::setCalibrationStandardChoiceDialogProvider([this] {
        if (!m_calibrationDialog) {
            m_calibrationDialog = new CalibrationStandardChoiceDialog(this);
            connect(m_calibrationDialog, &CalibrationStandardChoiceDialog::progressReset, &m_progress,
                    &QProgressDialog::reset);
        }
        return m_calibrationDialog;
    });
    m_instrument.setLibraryProvider(&m_libraryProvider);

    QSettings settings;
    ChangeLanguage(QLocale(settings.value(QStringLiteral("Language"), QLocale::system().name()).toString()));

    m_progress.reset();
    ui->setupUi(this);
    updateTitle();
    ui->LocalLabel->setText(QHostInfo::localHostName());
    // F10 opens the first menu, as in other desktop programs.
    auto* openMenu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(openMenu, &QShortcut::activated, this,
            [this] { ui->menuBar->setActiveAction(ui->menuFile->menuAction()); });

    m_progress.setWindowModality(Qt::WindowModal);
    m_progress.setRange(0, 100);
    m_progress.setStyleSheet(QStringLiteral("QProgressDialog QLabel{font: 12pt;}"));
    // The title bar names the program; the keeper's width leaves it room
    // beside the title bar's buttons, however short the label.
    m_progress.setWindowTitle(QGuiApplication::applicationDisplayName());
    m_progress.setAutoClose(true);
    m_progress.setMinimumDuration(ProgressShownAfterMs);
    m_progress.reset();
    m_progressKeeper = new ProgressDialogKeeper(m_progress);

    ui->actionImport_Tools->setEnabled(bool(m_extensions.importTools));
    enableInstalledPages();
}

MainWindow::~MainWindow()
{
    delete m_aboutDialog;
    // Stops its refresh before the cloud controller waits for the workers.
    delete m_kolvaneDialog;
    delete m_softwareUpdateDialog;
    delete m_firmwareUpdateDialog;
    for (AppPage& page : m_pages)
        delete page.widget;
    delete m_pollTimer;
    delete ui;
    delete m_helpBrowser;
    // Waits for the cloud workers before the data sources go.
    delete KolvaneController::_Instance;
    KolvaneController::_Instance = nullptr;
    Ombrel::ColorLibraryFile::setCalibrationStandardChoiceDialog(nullptr);
}

QString MainWindow::windowTitleFor(const QString& formTitle)
{
    // The version keeps its trailing blank: two blanks precede the build.
    return formTitle + QStringLiteral(" - ") + QString::fromUtf8(OmbrelVersion::Version) + QLatin1Char(' ')
           + QString::fromUtf8(OmbrelVersion::Build);
}

QString MainWindow::styleSheetText(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

void MainWindow::updateTitle()
{
    ui->retranslateUi(this);
    setWindowTitle(windowTitleFor(windowTitle()));
    MenuMnemonics::assign(ui->menuBar);
    // The retranslated form shows its own label text again.
    showDeviceLabel();
}

void MainWindow::showDeviceLabel()
{
    if (!m_deviceName.isNull())
        ui->DeviceLabel->setText(m_deviceName.isEmpty() ? tr("Connect Device to USB") : m_deviceName);
}

bool MainWindow::ChangeLanguage(const QLocale& locale)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Languages");
    m_language = locale;
    QCoreApplication::removeTranslator(&m_appTranslator);
    m_appTranslator.load(folder + QStringLiteral("/Ombrel_") + locale.name());
    QCoreApplication::installTranslator(&m_appTranslator);

    QCoreApplication::removeTranslator(&m_qtTranslator);
    m_qtTranslator.load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder);
    return QCoreApplication::installTranslator(&m_qtTranslator);
}

QPushButton* MainWindow::buttonOf(PageSlot slot) const
{
    QPushButton* const buttons[PageCount] = {
        ui->LocalColorLibrariesButton, ui->LocalJobLibrariesButton, ui->LocalJobsButton,
        ui->LocalUserProfilesButton, ui->DeviceColorLibrariesButton, ui->DeviceJobLibrariesButton,
        ui->DeviceJobsButton, ui->DeviceUserProfilesButton, ui->DeviceSettingsButton};
    return buttons[slot];
}

ContextFrame* MainWindow::frameOf(PageSlot slot) const
{
    return slot <= LocalUserProfiles ? ui->ContextView1 : ui->ContextView2;
}

const AppExtensions::PageMaker& MainWindow::makerOf(PageSlot slot) const
{
    const AppExtensions::PageMaker* const makers[PageCount] = {
        &m_extensions.localColorLibraries, &m_extensions.localJobTemplates, &m_extensions.localJobs,
        &m_extensions.localUserProfiles,   &m_extensions.deviceColorLibraries, &m_extensions.deviceJobTemplates,
        &m_extensions.deviceJobs,          &m_extensions.deviceUserProfiles, &m_extensions.deviceSettings};
    return *makers[slot];
}

AppPage& MainWindow::pageAt(PageSlot slot)
{
    AppPage& page = m_pages[slot];
    if (m_pageMade[slot] || !makerOf(slot))
        return page;
    m_pageMade[slot] = true;
    DataSourceInterface* source = slot <= LocalUserProfiles ? static_cast<DataSourceInterface*>(&m_local)
                                                            : static_cast<DataSourceInterface*>(&m_instrument);
    page = makerOf(slot)(this, source, &m_local);
    if (page.attachProgress)
        page.attachProgress(m_progress);
    if (page.widget)
        page.widget->hide();
    return page;
}

bool MainWindow::hasPage(PageSlot slot) const
{
    return m_pageMade[slot] ? m_pages[slot].widget != nullptr : bool(makerOf(slot));
}

void MainWindow::prepareLocalDropTargets()
{
    for (int i = LocalColorLibraries; i <= LocalUserProfiles; ++i)
        if (DropEventHandler* handler = pageAt(PageSlot(i)).dropHandler)
            ui->LocalGroup->AddDropEventHandler(handler);
}

void MainWindow::enableInstalledPages()
{
    for (int i = 0; i < PageCount; ++i)
        buttonOf(PageSlot(i))->setEnabled(hasPage(PageSlot(i)));
    ui->actionImport_Color_Library->setEnabled(bool(m_extensions.localColorLibraries));
    ui->actionImport_Job_Library->setEnabled(bool(m_extensions.localJobTemplates));
    ui->actionImport_User_Profile->setEnabled(bool(m_extensions.localUserProfiles));
    ui->actionCreate_User_Profile->setEnabled(bool(m_extensions.localUserProfiles));
}

bool MainWindow::DidInitialize()
{
    ui->DeviceGroup->hide();
    ui->frame->hide();

    QString reason;
    bool foreign = false;
    if (!DataAccessor::Instance()->prepareDatabase(&reason, &foreign)) {
        // A file of another program was never converted: its box says what it is.
        if (foreign)
            Prompt::message(QMessageBox::Critical, this, tr("Not an Ombrel Manager Database"),
                            tr("The database file is not an Ombrel Manager database. It was left unchanged. The "
                               "application will now exit."),
                            reason);
        else
            Prompt::message(QMessageBox::Critical, this, tr("Database Conversion Error"),
                            tr("The Database Conversion did not complete successfully. The application will now exit."),
                            reason);
        return false;
    }
    // A run ended during a transfer to the instrument left its transfer
    // files behind. Nothing at this start needs them: an interrupted
    // overwrite kept its old item in the local database (a library it staged
    // goes there now), which the next connection names.
    TransferFile::removeAll();
    InterruptedOverwrite::keepStagedLibraries();

    // The pages are made when first shown, dragged onto or asked for: the
    // window comes up without them.
    enableInstalledPages();

    ui->ContextView1->hide();
    ui->ContextView2->hide();

    ui->LocalGroup->setHandlerPreparation([this] { prepareLocalDropTargets(); });

    auto* layout = new MainWindowLayout(-1);
    layout->addWidget(ui->LocalGroup, MainWindowLayout::LocalGroupPosition);
    layout->addWidget(ui->DeviceGroup, MainWindowLayout::DeviceGroupPosition);
    layout->addWidget(ui->frame, MainWindowLayout::DeviceGroupPosition);
    layout->addWidget(ui->logo, MainWindowLayout::LogoPosition);
    layout->setContextFrame(ui->ContextView1, MainWindowLayout::ContextView1Position);
    layout->setContextFrame(ui->ContextView2, MainWindowLayout::ContextView2Position);
    ui->centralWidget->setLayout(layout);

    connect(m_pollTimer, &QTimer::timeout, this, &MainWindow::checkForInstrument);
    // The first poll and the update check count from the event loop's first
    // pass, when the window is up: a start slower than the poll interval
    // neither connects the instrument, with its boxes, before the window
    // shows, nor asks anything of a run that ends on that pass.
    QTimer::singleShot(0, this, [this] {
        m_pollTimer->start(PollIntervalMs);
        QTimer::singleShot(UpdateCheckDelayMs, this, &MainWindow::checkForUpdate);
    });

    DataAccessor* accessor = DataAccessor::Instance();
    Ombrel::LibraryFileManager* files = Ombrel::LibraryFileManager::Instance();
    files->parentWidget = this;
    // One Cancel reaches every worker that may be running.
    connect(files, &Ombrel::LibraryFileManager::progressReset, &m_progress, &QProgressDialog::reset);
    connect(files, &Ombrel::LibraryFileManager::progressCancel, &m_progress, &QProgressDialog::cancel);
    connect(files, &Ombrel::LibraryFileManager::setProgressDialogLabelText, &m_progress, &QProgressDialog::setLabelText);
    connect(files, &Ombrel::LibraryFileManager::progressChanged, &m_progress, &QProgressDialog::setValue);
    connect(&m_progress, &QProgressDialog::canceled, files, &Ombrel::LibraryFileManager::cancel);
    // While work on the instrument runs (an old item kept in the database
    // before an overwrite) the dialog is that work's: a database operation
    // inside it shows no label or figure of its own.
    connect(accessor, &DataAccessor::progressReset, this, [this] {
        if (!m_instrument.progress().running())
            m_progress.reset();
    });
    connect(accessor, &DataAccessor::setProgressDialogLabelText, this, [this](const QString& text) {
        if (!m_instrument.progress().running())
            m_progress.setLabelText(text);
    });
    connect(accessor, &DataAccessor::progressChanged, this, [this](int value) {
        if (!m_instrument.progress().running())
            m_progress.setValue(value);
    });
    connect(&m_progress, &QProgressDialog::canceled, accessor, &DataAccessor::cancel);
    // A whole-library read or write processes events for its progress while
    // its work is open: the window-modal progress dialog stays up all along,
    // so that no click reaches the window and starts another operation.
    connect(accessor, &DataAccessor::operationRunningChanged, this, [this](bool running) {
        m_progress.setAutoClose(!running);
        if (running)
            m_progress.show();
        // Inside work on the instrument the dialog stays for that work, which ends it.
        else if (!m_instrument.progress().running())
            m_progress.reset();
    });
    connect(&m_instrument, &InstrumentSource::progressReset, &m_progress, &QProgressDialog::reset);
    connect(&m_instrument, &InstrumentSource::setProgressDialogLabelText, &m_progress, &QProgressDialog::setLabelText);
    connect(&m_instrument, &InstrumentSource::progressChanged, &m_progress, &QProgressDialog::setValue);
    connect(&m_progress, &QProgressDialog::canceled, &m_instrument, &InstrumentSource::cancel);
    // A step that cannot be stopped shows no Cancel, and Escape does nothing then.
    connect(&m_instrument, &InstrumentSource::progressCancelOffered, m_progressKeeper,
            &ProgressDialogKeeper::offerCancel);

    // The cloud lists are fetched in the background once the window is up, so
    // that a start without network neither waits nor raises a box before the
    // window shows.
    QTimer::singleShot(0, this,
                       [this] { QTimer::singleShot(UpdateCheckDelayMs, this, &MainWindow::startCloudRefresh); });
    return true;
}

void MainWindow::startCloudRefresh()
{
    if (m_cloudRefreshStarted)
        return;
    m_cloudRefreshStarted = true;
    kolvaneDialog()->Initialize();
}

void MainWindow::_InitializeDeviceDropEventHandler()
{
    ui->DeviceGroup->RemoveDropEventHandler();
    auto add = [this](PageSlot slot) {
        if (DropEventHandler* handler = pageAt(slot).dropHandler)
            ui->DeviceGroup->AddDropEventHandler(handler);
    };
    if (ui->DeviceColorLibrariesButton->isEnabled()) {
        add(DeviceColorLibraries);
        add(LocalColorLibraries);
    }
    if (ui->DeviceJobLibrariesButton->isEnabled()) {
        add(DeviceJobTemplates);
        add(LocalJobTemplates);
    }
    if (ui->DeviceJobsButton->isEnabled())
        add(DeviceJobs);
    add(DeviceUserProfiles);
}

void MainWindow::checkForUpdate()
{
    qCDebug(lcApp, "Inside MainWindow::checkForUpdate");
    QSettings settings;
    if (!settings.value(QStringLiteral("CheckForSWUpdates"), true).toBool())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString address = UpdateAddresses::current().software;
    if (address.isEmpty())
        return;
    softwareUpdateDialog().CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QCoreApplication::applicationName(),
                                           QCoreApplication::applicationVersion(),
                                           QString::fromUtf8(OmbrelVersion::Build), QUrl(address), false, true);
    settings.setValue(QStringLiteral("LastSWUpdateCheck"), quint32(now.toSecsSinceEpoch()));
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A translator installed before the form exists changes nothing yet.
    if (event->type() == QEvent::LanguageChange && ui->centralWidget) {
        updateTitle();
        m_progress.setCancelButtonText(m_qtTranslator.isEmpty() ? QProgressDialog::tr("Cancel")
                                                                 : m_qtTranslator.translate("QProgressDialog", "Cancel"));
    }
}

void MainWindow::hidePages(int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (m_pages[i].widget)
            m_pages[i].widget->hide();
}

void MainWindow::UpdateContextView(ContextFrame* frame, QPushButton* button)
{
    if (frame == ui->ContextView1)
        hidePages(LocalColorLibraries, LocalUserProfiles);
    else
        hidePages(DeviceColorLibraries, DeviceSettings);

    if (frame->button() == button) {
        frame->setButton(nullptr);
        frame->hide();
    } else {
        if (frame->button())
            frame->button()->setChecked(false);
        frame->setButton(button);
        frame->show();
        button->show();
        if (frame == ui->ContextView1 && ui->ContextView2->button() == ui->DeviceSettingsButton) {
            ui->ContextView2->setButton(nullptr);
            ui->ContextView2->hide();
            ui->DeviceSettingsButton->setChecked(false);
        }
    }
    update();
}

void MainWindow::closeFrame(ContextFrame* frame, int firstPage, int lastPage)
{
    hidePages(firstPage, lastPage);
    if (frame->button())
        frame->button()->setChecked(false);
    frame->setButton(nullptr);
    frame->hide();
}

void MainWindow::_unselectContextView1()
{
    closeFrame(ui->ContextView1, LocalColorLibraries, LocalUserProfiles);
}

void MainWindow::_unselectContextView2()
{
    // The device settings page hides with its frame.
    closeFrame(ui->ContextView2, DeviceColorLibraries, DeviceUserProfiles);
}

void MainWindow::showListPage(PageSlot slot)
{
    ContextFrame* frame = frameOf(slot);
    UpdateContextView(frame, buttonOf(slot));
    AppPage& page = pageAt(slot);
    if (!page.widget)
        return;
    refreshPage(page);
    frame->NewLayout()->addWidget(page.widget);
    page.widget->show();
}

void MainWindow::refreshPage(AppPage& page)
{
    if (page.refresh)
        page.refresh();
    else if (page.list)
        page.list->setListData();
}

void MainWindow::refreshShownInstrumentPage()
{
    for (int slot = DeviceColorLibraries; slot <= DeviceSettings; ++slot) {
        const auto pageSlot = PageSlot(slot);
        if (m_pageMade[slot] && m_pages[slot].widget && ui->ContextView2->button() == buttonOf(pageSlot))
            refreshPage(m_pages[slot]);
    }
}

void MainWindow::on_LocalColorLibrariesButton_clicked() { showListPage(LocalColorLibraries); }
void MainWindow::on_LocalJobLibrariesButton_clicked() { showListPage(LocalJobTemplates); }
void MainWindow::on_LocalJobsButton_clicked() { showListPage(LocalJobs); }
void MainWindow::on_LocalUserProfilesButton_clicked() { showListPage(LocalUserProfiles); }
void MainWindow::on_DeviceColorLibrariesButton_clicked() { showListPage(DeviceColorLibraries); }
void MainWindow::on_DeviceJobLibrariesButton_clicked() { showListPage(DeviceJobTemplates); }
void MainWindow::on_DeviceJobsButton_clicked() { showListPage(DeviceJobs); }
void MainWindow::on_DeviceUserProfilesButton_clicked() { showListPage(DeviceUserProfiles); }

void MainWindow::on_DeviceSettingsButton_clicked()
{
    // The instrument page takes the whole height: the other frame closes
    // first, so that the window never has to hold the page in half of it.
    _unselectContextView1();
    showListPage(DeviceSettings);
}

void MainWindow::on_actionCheck_For_Update_triggered()
{
    // A check asked for from the menu runs even with automatic checks off.
    const QString address = ManualUpdateCheck::softwareAddress(this);
    if (address.isEmpty())
        return;
    softwareUpdateDialog().CheckForUpdate(SoftwareUpdateDialog::E_SOFTWARE_UPDATE, QCoreApplication::applicationName(),
                                           QCoreApplication::applicationVersion(),
                                           QString::fromUtf8(OmbrelVersion::Build), QUrl(address), true, true);
}

void MainWindow::on_actionImport_Color_Library_triggered()
{
    if (GeneralListDetailform* list = pageAt(LocalColorLibraries).list)
        list->ImportItem();
}

void MainWindow::on_actionImport_Job_Library_triggered()
{
    if (GeneralListDetailform* list = pageAt(LocalJobTemplates).list)
        list->ImportItem();
}

void MainWindow::on_actionImport_User_Profile_triggered()
{
    if (GeneralListDetailform* list = pageAt(LocalUserProfiles).list)
        list->ImportItem();
}

void MainWindow::on_actionImport_Tools_triggered()
{
    if (m_extensions.importTools)
        m_extensions.importTools(this);
}

void MainWindow::on_actionImport_Virenta_Library_triggered()
{
    KolvaneDialog* picker = kolvaneDialog();
    if (Prompt::exec(*picker) != QDialog::Accepted)
        return;
    QVector<PaletteList::PaletteCondition> palettes;
    picker->GetSelectedPaletteConditions(palettes);
    subscribeToCloudPalettes(palettes);
}

void MainWindow::subscribeToCloudPalettes(const QVector<PaletteList::PaletteCondition>& palettes)
{
    QStringList refused;
    for (const PaletteList::PaletteCondition& palette : palettes)
        if (!m_local.addKolvaneLibrary(palette))
            refused << palette.Name;
    if (!refused.isEmpty())
        Prompt::warning(this, tr("Subscribe to Kolvane Library"),
                        tr("These libraries could not be added to the database:\n%1").arg(refused.join(QLatin1Char('\n'))));
    // A page not made yet reads the list when it is first shown.
    if (GeneralListDetailform* list = m_pages[LocalColorLibraries].list)
        list->list_changed();
}

void MainWindow::on_actionCreate_User_Profile_triggered()
{
    if (GeneralListDetailform* list = pageAt(LocalUserProfiles).list)
        list->createItem();
}

void MainWindow::on_actionExit_triggered()
{
    QCoreApplication::quit();
}

PreferencesDialog& MainWindow::preferencesDialog()
{
    if (!m_preferencesDialog)
        m_preferencesDialog = std::make_unique<PreferencesDialog>(this);
    return *m_preferencesDialog;
}

void MainWindow::on_actionPreferences_triggered()
{
    // The dialog itself stores the settings and switches the language.
    const Preferences before;
    if (Prompt::exec(preferencesDialog()) != QDialog::Accepted)
        return;
    updateTitle();
    update();
    if (Preferences().sameCloudSettings(before))
        return;
    // A new picker, so that it refreshes with the account and server just set.
    delete m_kolvaneDialog;
    m_kolvaneDialog = new KolvaneDialog(this);
    m_cloudRefreshStarted = true;
    m_kolvaneDialog->Initialize();
}

void MainWindow::_showDocumentation()
{
    helpBrowser()->Display(QStringLiteral("index.html"));
}

void MainWindow::on_actionIndex_triggered()
{
    _showDocumentation();
}

void MainWindow::on_actionAbout_triggered()
{
    Prompt::exec(*aboutDialog());
}

namespace {
// The dialog in `slot`, made with `owner` as its parent the first time.
template <class Dialog>
Dialog* madeOnFirstUse(Dialog*& slot, MainWindow* owner)
{
    if (!slot)
        slot = new Dialog(owner);
    return slot;
}
} // namespace

HelpBrowser* MainWindow::helpBrowser()
{
    // Parentless: the help stands beside the main window.
    return madeOnFirstUse(m_helpBrowser, this);
}

AboutDialog* MainWindow::aboutDialog()
{
    return madeOnFirstUse(m_aboutDialog, this);
}

KolvaneDialog* MainWindow::kolvaneDialog()
{
    return madeOnFirstUse(m_kolvaneDialog, this);
}

SoftwareUpdateDialog& MainWindow::softwareUpdateDialog()
{
    return *madeOnFirstUse(m_softwareUpdateDialog, this);
}

SoftwareUpdateDialog& MainWindow::firmwareUpdateDialog()
{
    return *madeOnFirstUse(m_firmwareUpdateDialog, this);
}
