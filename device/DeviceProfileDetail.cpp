#include "DeviceProfileDetail.h"
#include "CommandChannel.h"

#include "AccessLevelGuard.h"
#include "AccessLevelNotice.h"
#include "BackupStatus.h"
#include "BatteryIndicator.h"
#include "BatteryReport.h"
#include "CalibrationAction.h"
#include "ConfirmedSetting.h"
#include "DeploymentSettings.h"
#include "DeviceLog.h"
#include "EditionRules.h"
#include "FactoryResetAction.h"
#include "FirmwareUpdate.h"
#include "Gauge.h"
#include "InstrumentBackup.h"
#include "InstrumentReportAction.h"
#include "InstrumentSource.h"
#include "InstrumentVersion.h"
#include "InternalFirmwareRestore.h"
#include "LampCharacterization.h"
#include "LampCharacterizationFlow.h"
#include "MemorySummary.h"
#include "Prompt.h"
#include "RegionalSettings.h"
#include "ReplyReader.h"
#include "SampleDeletionAction.h"
#include "ScreenCaptureDialog.h"
#include "SecurityPasswordWriter.h"
#include "ui_DeviceProfileDetail.h"
#include "Utilities.h"
#include "UvScanRatioJournal.h"
#include "UvScanRatioRestore.h"
#include "m1Part2Calibration.h"
#include "uVFactorCharacterization.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegExpValidator>
#include <QSettings>

#include <initializer_list>

namespace {

// One colour per quantity, in the gauges and in their legend.
const QColor StandardsColor(0, 124, 177);
const QColor PatchesColor(Qt::magenta);
const QColor SamplesColor(Qt::green);
const QColor ProfilesColor(Qt::yellow);

// A legend square of a quantity's colour.
QPixmap legendSwatch(const QColor& color)
{
    QPixmap swatch(15, 15);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(color);
    painter.drawRoundedRect(QRect(0, 0, 14, 14), 2, 2);
    return swatch;
}

// The wait for a service command's reply.
constexpr long ServiceReplyWait = 2000;

// The reply's text; empty when it was refused or did not read.
QString plainCommand(const QString& command)
{
    return ReplyReader::ask(command).text();
}

// What an identity label shows for a reply that did not read as its value.
QString notRead()
{
    return QWidget::tr("(could not be read)");
}

// The longest security password the instrument keeps.
constexpr int SecurityPasswordLength = 10;

// Whether the instrument holds a security password: its reply is one to ten
// digits, "0" (any number of zeros) for none. A reply of the command before
// (the decimal separator's "1") reads so too: the password is asked twice
// and the two replies must be the same; nothing when they are not, or one
// does not read.
std::optional<bool> securityPasswordSet()
{
    const auto ask = [] {
        return ReplyReader::askQuietly(QStringLiteral("Param Get SecurityPassword")).digits(SecurityPasswordLength);
    };
    const std::optional<QString> first = ask();
    if (!first || ask() != first)
        return std::nullopt;
    return ReplyReader::integer(*first, 1, Q_INT64_C(9999999999)).has_value();
}

} // namespace

const QString DeviceProfileDetail::RepairRequestAddressKey = QStringLiteral("RepairRequestAddress");

QString DeviceProfileDetail::repairRequestAddress()
{
    const QString fallback =
        QStringLiteral("https://") + DeploymentSettings::applicationDomain() + QStringLiteral("/support_repair.aspx");
    return QSettings().value(RepairRequestAddressKey, fallback).toString();
}

DeviceProfileDetail::DeviceProfileDetail(QWidget* parent)
    : QWidget(parent)
    , _notSetYet(QStringLiteral("NOT SET YET"))
{
    ui = new Ui_DeviceProfileDetail;
    ui->setupUi(this);

    _batteryIndicator = new BatteryIndicator(ui->deviceButton);
    _batteryIndicator->move(50, 45);
    _batteryIndicator->setFixedSize(55, 20);
    // Shown once the instrument has reported its battery.
    _batteryIndicator->hide();

    ui->samplesCapacityGauge->SetMaximum(100.0);
    ui->userProfilesCapacityGauge->SetMaximum(100.0);
    ui->totalCapacityGauge->SetMaximum(100.0);
    // Shown in place of the gauges when the memory summary did not read.
    ui->capacityNotReadLabel->hide();

    _securityPwValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{0,10}$")), nullptr);
    ui->securityPwEdit->setValidator(_securityPwValidator);

    addLegend();

    _regionalSettings = std::make_unique<RegionalSettings>(this, ui->dateFormatComboBox, ui->timeFormatComboBox,
                                                           ui->decPlaceSepComboBox);

    _lampCharacterization = new LampCharacterization(this);
    _uvFactorCharacterization = new uVFactorCharacterization(this);
    _m1Part2Calibration = new m1Part2Calibration(this);
}

DeviceProfileDetail::~DeviceProfileDetail()
{
    delete _m1Part2Calibration;
    delete _uvFactorCharacterization;
    delete _lampCharacterization;
    delete _securityPwValidator;
    delete ui;
}

AppExtensions::PageMaker DeviceProfileDetail::pageMaker()
{
    return [](QWidget* parent, DataSourceInterface* source, DataSourceInterface*) {
        auto* page = new DeviceProfileDetail(parent);
        page->Initialize(qobject_cast<InstrumentSource*>(source));
        AppPage result;
        result.widget = page;
        result.refresh = [page] { page->setViewData(); };
        result.maintenance = page;
        result.attachProgress = [page](QProgressDialog& dialog) { page->attachProgress(dialog); };
        return result;
    };
}

void DeviceProfileDetail::attachProgress(QProgressDialog& dialog)
{
    _uvFactorCharacterization->attachProgress(dialog);
    _m1Part2Calibration->attachProgress(dialog);
    _lampCharacterization->attachProgress(dialog);
}

void DeviceProfileDetail::Initialize(InstrumentSource* source)
{
    _instrumentSource = source;
    _PopulateComboBoxes();
}

void DeviceProfileDetail::_PopulateComboBoxes()
{
    _viewDataLoaded = false;
    ui->dateFormatComboBox->clear();
    ui->timeFormatComboBox->clear();
    ui->decPlaceSepComboBox->clear();

    const char* const dates[][2] = {{"MM/DD/YYYY", "MDY_SLASHES"},
                                    {"DD/MM/YYYY", "DMY_SLASHES"},
                                    {"DD.MM.YYYY", "DMY_DOTS"},
                                    {"YYYY/MM/DD", "YMD_SLASHES"},
                                    {"YYYY-MM-DD", "YMD_DASHES"}};
    for (int i = 0; i < 5; ++i)
        ui->dateFormatComboBox->insertItem(i, QLatin1String(dates[i][0]), QLatin1String(dates[i][1]));
    ui->timeFormatComboBox->insertItem(0, QWidget::tr("24 Hour Format"), QStringLiteral("24_HOURS"));
    ui->timeFormatComboBox->insertItem(1, QWidget::tr("12 Hour Format AM/PM"), QStringLiteral("12_HOURS"));
    ui->decPlaceSepComboBox->insertItem(0, QStringLiteral("#.#"), QStringLiteral("0"));
    ui->decPlaceSepComboBox->insertItem(1, QStringLiteral("#,#"), QStringLiteral("1"));
}

void DeviceProfileDetail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(this);
        _PopulateComboBoxes();
        setViewData();
    }
}

void DeviceProfileDetail::on_deviceProfileTabWidget_currentChanged(int index)
{
    if (ui->deviceProfileTabWidget->widget(index) == ui->MaintenanceTab)
        VerifyScanCompliance();
}

void DeviceProfileDetail::setViewData()
{
    if (!InstrumentSource::isConnected())
        return;

    ui->serialNoValueLabel->setText(CommandChannel::serialNumber());
    // The model and the firmware are shown as two answers agree on them.
    const std::optional<QString> model = EditionRules::askModel();
    ui->modelValueLabel->setText(model ? EditionRules::shownModelName(model) : notRead());
    const QString firmware = ReplyReader::askAgreed(QStringLiteral("Param Get Firmware")).text();
    ui->firmwareValueLabel->setText(InstrumentVersion::isDottedNumber(firmware) ? firmware : notRead());

    _ReadMemorySummary();
    _ReadBattery();
    QString level = _ReadRegionalSettings();
    _ReadSecurityPassword();

    if (ui->deviceProfileTabWidget->currentWidget() == ui->MaintenanceTab) {
        const QString again = checkScanCompliance();
        if (level.isEmpty())
            level = again;
    }
    // One box for the refresh, however many reads were left above the user level.
    AccessLevelNotice::tell(this, level);
}

void DeviceProfileDetail::addLegend()
{
    // Every colour of the gauges has its square: the standards and the
    // patches (total gauge), the samples (their gauge and the total one) and
    // the user profiles (their gauge).
    ui->ColorLibrarieLegendLabel->setPixmap(legendSwatch(StandardsColor));
    ui->JobTemplateLegendLabel->setPixmap(legendSwatch(PatchesColor));
    ui->SamplesLegendLabel->setPixmap(legendSwatch(SamplesColor));
    ui->UserProfilesLegendLabel->setPixmap(legendSwatch(ProfilesColor));
}

void DeviceProfileDetail::_ReadMemorySummary()
{
    ui->userProfilesCapacityGauge->ClearEntries();
    ui->samplesCapacityGauge->ClearEntries();
    ui->totalCapacityGauge->ClearEntries();
    // A summary that does not read whole (refused, unreadable, cut short, of
    // another command), or not alike twice, holds no figures: none is shown
    // as 0, no capacity as full.
    const std::optional<MemorySummary> summary = MemorySummary::ask();
    const bool profileFigures =
        summary && _instrumentSource && _instrumentSource->HasFeature(InstrumentSource::FeatureCapacityFigures);
    // An empty gauge would read as an empty instrument: without a summary
    // the group says so in words, and draws no gauge.
    for (QWidget* shown : std::initializer_list<QWidget*>{ui->samplesCapacityLabel, ui->samplesCapacityGauge,
                                                          ui->totalCapacityLabel, ui->totalCapacityGauge,
                                                          ui->LegendWidget})
        shown->setVisible(summary.has_value());
    for (QWidget* shown : std::initializer_list<QWidget*>{ui->userProfilesCapacityGauge, ui->userProfilesCapacityLabel,
                                                          ui->UserProfilesLegendLabel, ui->userProfilesLegendTextLabel})
        shown->setVisible(profileFigures);
    ui->capacityNotReadLabel->setText(notRead());
    ui->capacityNotReadLabel->setVisible(!summary);
    if (!summary) {
        ui->capacityGroupBox->setToolTip(notRead());
        return;
    }
    const MemorySummary& s = *summary;

    if (profileFigures)
        ui->userProfilesCapacityGauge->AddEntry(ProfilesColor, MemorySummary::percent(s.profiles, s.profileCapacity));
    ui->samplesCapacityGauge->AddEntry(SamplesColor, MemorySummary::percent(s.samples, s.sampleCapacity));
    ui->totalCapacityGauge->AddEntry(StandardsColor, MemorySummary::percent(s.standards, s.totalFiles));
    ui->totalCapacityGauge->AddEntry(PatchesColor, MemorySummary::percent(s.patches, s.totalFiles));
    ui->totalCapacityGauge->AddEntry(SamplesColor, MemorySummary::percent(s.samples, s.totalFiles));
    ui->userProfilesCapacityGauge->update();
    ui->samplesCapacityGauge->update();
    ui->totalCapacityGauge->update();

    const QString block = QStringLiteral("%1:\n- %2/%3 %1\n- %4 %5\n\n");
    QString toolTip = block.arg(QWidget::tr("Zuvid Eruraries"), QString::number(s.libraries),
                                QString::number(s.libraryCapacity), QString::number(s.standards),
                                QWidget::tr("Standards"));
    toolTip += block.arg(QWidget::tr("Job Templates"), QString::number(s.jobTemplates),
                         QString::number(s.jobTemplateCapacity), QString::number(s.patches), QWidget::tr("Patches"));
    toolTip += QStringLiteral("%1:\n- %2/%3 %1")
                   .arg(QWidget::tr("Samples"), QString::number(s.samples), QString::number(s.sampleCapacity));
    if (profileFigures)
        toolTip += QStringLiteral("\n\n%1:\n- %2/%3 %1")
                       .arg(QWidget::tr("User Profiles"), QString::number(s.profiles),
                            QString::number(s.profileCapacity));
    ui->capacityGroupBox->setToolTip(toolTip);
}

void DeviceProfileDetail::_ReadBattery()
{
    const QString reply = plainCommand(QStringLiteral("Battery Get"));
    qCDebug(lcDevice).noquote() << "Battery Get reports: " + reply;
    if (reply.isEmpty())
        return;
    const BatteryReport report = BatteryReport::parse(reply);
    _batteryIndicator->SetReading(report.reading);
    _batteryIndicator->SetState(report.state);
    _batteryIndicator->show();
    _batteryIndicator->update();
}

QString DeviceProfileDetail::_ReadRegionalSettings()
{
    QString level;
    if (_regionalSettings->read(&level))
        _viewDataLoaded = true;
    return level;
}

void DeviceProfileDetail::_ReadSecurityPassword()
{
    // Only whether a password is set is kept: the digits stay nowhere.
    const std::optional<bool> set = securityPasswordSet();
    ui->securityPwEdit->clear();
    ui->securityPwEdit->setPlaceholderText(!set ? notRead() : *set ? QWidget::tr("(set)") : QString());
}

void DeviceProfileDetail::VerifyScanCompliance()
{
    AccessLevelNotice::tell(this, checkScanCompliance());
}

QString DeviceProfileDetail::checkScanCompliance()
{
    ui->performLampCharButton->setEnabled(false);
    ui->performuVFactorCharPushButton->setEnabled(false);

    const auto scanSupport = InstrumentSource::_InstrumentFeatureMap.value(0, InstrumentSource::FeatureScanSupport);
    if (!_instrumentSource || !_instrumentSource->HasFeature(scanSupport))
        return QString();

    // Back to the user level on every way out, a refused query included,
    // before anything is shown.
    ReplyReader::Answer compliance(ReplyReader::Answer::Kind::Refused);
    QString level;
    {
        AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
        if (factory) {
            Utilities::StartServiceSequence();
            compliance = ReplyReader::ask(QStringLiteral("PARAM GET ScanCompliant"),
                                          ReplyReader::Channel::ServiceFrame, ServiceReplyWait);
        }
        level = factory.takeLevelReport();
    }
    // "1" or "0"; any other answer reports nothing, and is said as such.
    const std::optional<qint64> compliant = compliance.integer(0, 1);
    if (!compliant) {
        // The buttons stay off, and the operator learns why, once per
        // connection: every showing of the page and of its maintenance tab
        // asks again. What must be said about the level is said each time.
        if (_scanFeatureUnreadTold)
            return level;
        _scanFeatureUnreadTold = true;
        QString text = QWidget::tr("The instrument did not report whether its scan feature is activated: Lamp "
                                   "Characterization and UV Factor Characterization are not available until it does. "
                                   "It is asked again each time this page or its Maintenance tab is opened.");
        if (!level.isEmpty())
            text += QStringLiteral("\n\n") + level;
        Prompt::warning(this, QWidget::tr("Scan Feature"), text, QMessageBox::Ok);
        return QString();
    }
    if (*compliant == 1) {
        ui->performLampCharButton->setEnabled(true);
        ui->performuVFactorCharPushButton->setEnabled(true);
    } else {
        Prompt::warning(this, QWidget::tr("Board Update Required"),
                        QWidget::tr("Your instrument needs to be updated at Morvex before the Scan feature can be "
                                    "activated. Please contact our service administration team by issuing an RMA at ")
                            + repairRequestAddress(),
                        QMessageBox::Ok);
    }
    return level;
}

void DeviceProfileDetail::on_calibratePushButton_clicked()
{
    CalibrationAction::run(this, ui->outputTextEdit);
}

void DeviceProfileDetail::on_diagnosticsPushButton_clicked()
{
    InstrumentReportAction::runDiagnostics(ui->outputTextEdit);
}

void DeviceProfileDetail::on_retrieveLogPushButton_clicked()
{
    InstrumentReportAction::retrieveEventLog(ui->outputTextEdit);
}

void DeviceProfileDetail::on_factorySettingsPushButton_clicked()
{
    // The formats, the password and the gauges go back to the instrument's
    // defaults. An instrument that restarted is read at its next connection.
    if (FactoryResetAction::run(this, ui->outputTextEdit))
        setViewData();
}

void DeviceProfileDetail::on_clearSamplesPushButton_clicked()
{
    if (SampleDeletionAction::run(this, ui->outputTextEdit))
        setViewData();
}

void DeviceProfileDetail::on_copyToClipboardButton_clicked()
{
    const QString text = ui->outputTextEdit->toPlainText();
    if (QApplication::clipboard() && !text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    QApplication::beep();
}

void DeviceProfileDetail::on_dateFormatComboBox_currentIndexChanged(int index)
{
    if (_viewDataLoaded)
        _regionalSettings->write(RegionalSettings::Setting::DateFormat, index);
}

void DeviceProfileDetail::on_timeFormatComboBox_currentIndexChanged(int index)
{
    if (_viewDataLoaded)
        _regionalSettings->write(RegionalSettings::Setting::TimeFormat, index);
}

void DeviceProfileDetail::on_decPlaceSepComboBox_currentIndexChanged(int index)
{
    if (_viewDataLoaded)
        _regionalSettings->write(RegionalSettings::Setting::DecimalSeparator, index);
}

void DeviceProfileDetail::on_securityPwEdit_returnPressed()
{
    if (_viewDataLoaded)
        SecurityPasswordWriter::write(this, ui->securityPwEdit);
}

void DeviceProfileDetail::on_deviceButton_clicked()
{
    on_RemoteControlButton_clicked();
}

void DeviceProfileDetail::on_RemoteControlButton_clicked()
{
    ScreenCaptureDialog dialog(this);
    Prompt::exec(dialog);
}

DeviceProfileDetail::ProcedureScope::ProcedureScope(DeviceProfileDetail& page)
    : m_page(page)
    , m_outer(!page._procedureRunning)
{
    page._procedureRunning = true;
}

DeviceProfileDetail::ProcedureScope::~ProcedureScope()
{
    if (m_outer)
        m_page._procedureRunning = false;
}

void DeviceProfileDetail::on_performLampCharButton_clicked()
{
    const ProcedureScope running(*this);
    // The run's waits process events: nothing on the page starts meanwhile.
    setEnabled(false);
    LampCharacterizationFlow(this, *_lampCharacterization).run();
    setEnabled(true);
}

bool DeviceProfileDetail::isBackupRequired()
{
    return BackupStatus(_notSetYet).isBackupRequired();
}

bool DeviceProfileDetail::hasFirmwareBeenUpdated()
{
    return BackupStatus(_notSetYet).hasFirmwareBeenUpdated();
}

bool DeviceProfileDetail::isBackupVersionNotSet()
{
    return BackupStatus(_notSetYet).isBackupVersionNotSet();
}

bool DeviceProfileDetail::isBackupDateNotSet()
{
    return BackupStatus(_notSetYet).isBackupDateNotSet();
}

bool DeviceProfileDetail::doBackupAndFirmwareVersionsNotMatch()
{
    return BackupStatus(_notSetYet).doBackupAndFirmwareVersionsNotMatch();
}

bool DeviceProfileDetail::isBackupExpired()
{
    return BackupStatus(_notSetYet).isBackupExpired();
}

bool DeviceProfileDetail::showBackupReminder()
{
    // No default button: Enter starts no backup, only OK does.
    if (Prompt::destructiveQuestion(QMessageBox::Warning, this, QWidget::tr("Backup Reminder"),
                                    QWidget::tr("Morvex strongly recommends that you backup your instrument at this "
                                                "point. Click OK to perform backup."),
                                    QString(), QMessageBox::Ok | QMessageBox::Abort)
        != QMessageBox::Ok)
        return false;
    QString versionReply = plainCommand(QStringLiteral("Version Get"));
    return PerformBackup(versionReply);
}

bool DeviceProfileDetail::PerformBackup(QString& versionReply)
{
    const ProcedureScope running(*this);
    return InstrumentBackup(this, _instrumentSource, _notSetYet).perform(versionReply);
}

void DeviceProfileDetail::on_backupButton_clicked()
{
    QString versionReply = plainCommand(QStringLiteral("Version Get"));
    PerformBackup(versionReply);
}

void DeviceProfileDetail::on_restoreButton_clicked()
{
    const ProcedureScope running(*this);
    InstrumentBackup backup(this, _instrumentSource, _notSetYet);
    backup.restore();
    // A restore that was not confirmed, or was cancelled, may have replaced
    // the content in part: the page shows what the instrument holds now.
    if (backup.contentMayHaveChanged())
        setViewData();
}

void DeviceProfileDetail::on_checkForUpdateButton_clicked()
{
    FirmwareUpdate(this, *this).checkForUpdate();
}

void DeviceProfileDetail::restoreInterruptedSettings()
{
    UvScanRatioRestore::atConnection(this);
}

void DeviceProfileDetail::connectionStarted()
{
    _scanFeatureUnreadTold = false;
}

void DeviceProfileDetail::ReflashFirmware()
{
    FirmwareUpdate(this, *this).reflash();
}

void DeviceProfileDetail::on_internalFirmwareRestorePushButton_clicked()
{
    InternalFirmwareRestore(this).run();
}

void DeviceProfileDetail::on_performuVFactorCharPushButton_clicked()
{
    const ProcedureScope running(*this);
    using UV = uVFactorCharacterization;
    const QString verifyTitle = tr("Verify UV Factor Characterization");
    const QString serial = UV::serialNumber();
    if (!UV::isValidSerialNumber(serial)) {
        Prompt::critical(this, verifyTitle, tr("Connected instrument contains invalid serial number."), QMessageBox::Ok);
        return;
    }
    Utilities::StartServiceSequence();
    // Raised in the service frame; back to the user level on every way out,
    // as the plain text command of the closing steps.
    AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::ServiceFrame,
                             ServiceReplyWait);
    factory.setLowerChannel(AccessLevelGuard::Channel::Plain);
    // The box of a run that ends before its closing steps, with what must be
    // said about the level.
    const auto ended = [&](QMessageBox::Icon icon, const QString& title, const QString& text) {
        const QString level = factory.takeLevelReport();
        Prompt::message(icon, this, title, level.isEmpty() ? text : text + QStringLiteral("\n\n") + level,
                        QString(), QMessageBox::Ok);
    };
    // The characterisations done before (the completion record): bit 1 is
    // this one. It decides whether the run is asked for again: read as the
    // end of the run reads it, on two channels that must agree.
    const bool granted = factory.raised();
    std::optional<qint64> record;
    if (granted)
        record = UV::startRecord();
    if (!record) {
        QString why = granted ? tr("The UV Factor Characterization process did not start: the record of the "
                                   "characterizations done before could not be read.")
                              : tr("The UV Factor Characterization process did not start: the instrument did not "
                                   "grant access at the factory level.");
        // A raise whose answer was lost or garbled may have been carried out:
        // it was taken back, and only that is known.
        if (factory.unconfirmed())
            why = tr("The UV Factor Characterization process did not start: the instrument did not confirm access "
                     "at the factory level, so the access was taken back.");
        if (!InstrumentSource::isConnected())
            why = tr("The UV Factor Characterization process did not start: the instrument was disconnected.");
        ended(QMessageBox::Warning, tr("UV Factor Characterization"), why);
        return;
    }
    // What the end of the run holds its reads of the record to.
    _uvFactorCharacterization->setRecordAtStart(record);

    // Nothing on the page may start another operation while the run's waits
    // process events.
    setEnabled(false);
    struct Enable
    {
        QWidget* page;
        ~Enable() { page->setEnabled(true); }
    } enableAgain{this};

    bool ran = false;
    bool succeeded = false;
    bool firmwareRead = true;
    if (*record & 2) {
        const QMessageBox::StandardButton answer =
            Prompt::warning(this, verifyTitle,
                            tr("UV Factor Characterization has already been completed on this instrument. Press "
                               "Apply to perform this function again."),
                            QMessageBox::Apply | QMessageBox::Abort, QMessageBox::Abort);
        if (answer != QMessageBox::Apply) {
            ended(QMessageBox::Information, tr("UV Factor Characterization"), tr("UV Factor Characterization aborted"));
            return;
        }
        const std::optional<qint64> major = UV::firmwareMajorVersion();
        if (major) {
            if (*major <= 1) {
                ended(QMessageBox::Critical, tr("Firmware Version Verification"),
                      tr("The current firmware version of the connected instrument is out of date and must be "
                         "upgraded to the latest version in order to perform UV Factor Characterization."));
                return;
            }
            ran = true;
            succeeded = _uvFactorCharacterization->PerformuVFactorCharacterization();
        } else {
            firmwareRead = false;
        }
    } else {
        ran = true;
        succeeded = _uvFactorCharacterization->PerformuVFactorCharacterization();
    }

    // The closing steps run whatever the outcome. One the instrument does not
    // confirm, or a level that may stay raised, is said after the outcome: a
    // run that completed (its completion record written) did not fail.
    bool closed = true;
    for (const QString& command : UV::ClosingCommands()) {
        if (ConfirmedSetting::set(command, ReplyReader::Channel::Plain, ServiceReplyWait)
            != ConfirmedSetting::Result::Done)
            closed = false;
    }
    if (closed)
        UvScanRatioJournal::dropScanConditions(serial);
    factory.lower();
    // The screen shown: its reply says nothing the run needs.
    ReplyReader::ask(QStringLiteral("Menu Go Scan"), ReplyReader::Channel::Binary, ServiceReplyWait);

    QString text = tr("The UV Factor Characterization process failed.");
    if (succeeded)
        text = tr("The UV Factor Characterization process completed successfully.");
    else if (ran && _uvFactorCharacterization->completionUnconfirmed())
        text = tr("The UV Factor Characterization process ran to its end, but the instrument did not confirm that it "
                  "recorded the characterization as completed, and its record could not be read back: whether it "
                  "holds that record is not known.");
    else if (ran && _uvFactorCharacterization->isCancelled())
        text = tr("The UV Factor Characterization process was cancelled.");
    else if (!InstrumentSource::isConnected())
        text = tr("The UV Factor Characterization process failed: the instrument was disconnected.");
    if (!firmwareRead)
        text += QStringLiteral("\n\n") + UV::firmwareUnreadText();
    // A ratio the run could not set back is named, with what happens to it.
    for (const QString& left :
         {UvScanRatioRestore::leftText(serial), UvScanRatioRestore::scanConditionsLeftText(serial)}) {
        if (!left.isEmpty())
            text += QStringLiteral("\n\n") + left;
    }
    const QString level = factory.takeLevelReport();
    if (!level.isEmpty())
        text += QStringLiteral("\n\n") + level;
    Prompt::information(this, tr("UV Factor Characterization Completion"), text, QMessageBox::Ok);
}
