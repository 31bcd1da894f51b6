#pragma once

#include "AppExtensions.h"
#include "DeviceMaintenance.h"

#include <QString>
#include <QWidget>

#include <memory>

class BatteryIndicator;
class InstrumentSource;
class LampCharacterization;
class QProgressDialog;
class m1Part2Calibration;
class uVFactorCharacterization;
class QRegExpValidator;
class RegionalSettings;
class Ui_DeviceProfileDetail;

// The main window's instrument page: the connected instrument's model,
// firmware, serial number, memory use and battery above three tabs (recovery,
// firmware and credentials; regional settings; maintenance actions). The main
// window makes it on first use through pageMaker() and runs setViewData
// before every showing.
class DeviceProfileDetail : public QWidget, public DeviceMaintenance
{
    Q_OBJECT

public:
    explicit DeviceProfileDetail(QWidget* parent = nullptr);
    ~DeviceProfileDetail() override;

    // The maker of AppExtensions::deviceSettings: the page with the main
    // window as parent, initialised with the instrument source.
    static AppExtensions::PageMaker pageMaker();

    // Keeps the instrument source and fills the regional combos.
    void Initialize(InstrumentSource* source);
    // Reads the connected instrument into the page; with no instrument
    // connected nothing changes. Sends no setting to the instrument.
    void setViewData();

    // DeviceMaintenance: the backup reminder and the firmware reflash.
    bool isBackupRequired() override;
    bool hasFirmwareBeenUpdated() override;
    bool showBackupReminder() override;
    void ReflashFirmware() override;
    bool isProcedureRunning() const override { return _procedureRunning; }
    // The UV scan ratios an interrupted UV-factor characterisation left (UvScanRatioRestore).
    void restoreInterruptedSettings() override;
    // A new connection is told again when it does not report its scan feature.
    void connectionStarted() override;

    // The backup-state checks (BackupStatus) and one backup for the firmware
    // of a "Version Get" reply (InstrumentBackup).
    bool isBackupVersionNotSet();
    bool isBackupDateNotSet();
    bool doBackupAndFirmwareVersionsNotMatch();
    bool isBackupExpired();
    bool PerformBackup(QString& versionReply);

    // Connects the characterisation procedures to the main window's progress
    // dialog (AppPage::attachProgress of the page maker).
    void attachProgress(QProgressDialog& dialog);
    // The characterisation procedures the page owns.
    uVFactorCharacterization* uvFactorCharacterization() const { return _uvFactorCharacterization; }
    m1Part2Calibration* m1Part2() const { return _m1Part2Calibration; }
    LampCharacterization* lampCharacterization() const { return _lampCharacterization; }

    // The setting that holds the address of the maker's repair-request page.
    static const QString RepairRequestAddressKey;
    static QString repairRequestAddress();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_deviceProfileTabWidget_currentChanged(int index);
    // Enables the characterisation buttons when the instrument's scan
    // hardware is ready for them.
    void VerifyScanCompliance();

    // Backup and restore, the firmware check and the internal firmware restore.
    void on_backupButton_clicked();
    void on_restoreButton_clicked();
    void on_checkForUpdateButton_clicked();
    void on_internalFirmwareRestorePushButton_clicked();
    // The maintenance tab's device actions; each writes its result into the
    // output box.
    void on_calibratePushButton_clicked();
    void on_diagnosticsPushButton_clicked();
    void on_retrieveLogPushButton_clicked();
    void on_factorySettingsPushButton_clicked();
    void on_clearSamplesPushButton_clicked();
    void on_copyToClipboardButton_clicked();
    // The regional settings and the security password, written at once; not
    // while the page fills its combos.
    void on_dateFormatComboBox_currentIndexChanged(int index);
    void on_timeFormatComboBox_currentIndexChanged(int index);
    void on_decPlaceSepComboBox_currentIndexChanged(int index);
    void on_securityPwEdit_returnPressed();
    // The remote screen.
    void on_deviceButton_clicked();
    void on_RemoteControlButton_clicked();
    // The lamp characterisation, from its question to its completion box.
    void on_performLampCharButton_clicked();
    // The UV-factor characterisation: preconditions, factory level, the run,
    // the closing settings and the outcome box.
    void on_performuVFactorCharPushButton_clicked();

private:
    void _PopulateComboBoxes();
    // The legend of the capacity gauges: a square of each quantity's colour beside its name.
    void addLegend();
    void _ReadMemorySummary();
    void _ReadBattery();
    // Returns what must be told about the access level (AccessLevelGuard::takeLevelReport).
    QString _ReadRegionalSettings();
    // The check behind VerifyScanCompliance; returns what must be told
    // about the access level.
    QString checkScanCompliance();
    void _ReadSecurityPassword();

    // Marks one of the page's procedures as under way for its scope.
    class ProcedureScope
    {
    public:
        explicit ProcedureScope(DeviceProfileDetail& page);
        ~ProcedureScope();
        ProcedureScope(const ProcedureScope&) = delete;
        ProcedureScope& operator=(const ProcedureScope&) = delete;

    private:
        DeviceProfileDetail& m_page;
        bool m_outer;
    };

    InstrumentSource* _instrumentSource = nullptr;
    bool _procedureRunning = false;
    // Whether this connection was told that it did not report whether its
    // scan feature is activated: told once, however often the page asks again.
    bool _scanFeatureUnreadTold = false;
    // False after each refill of the regional combos; true once a refresh has
    // set one of them from the instrument.
    bool _viewDataLoaded = false;
    // The regional combos and what the instrument holds of them.
    std::unique_ptr<RegionalSettings> _regionalSettings;
    QRegExpValidator* _securityPwValidator = nullptr;
    Ui_DeviceProfileDetail* ui = nullptr;
    BatteryIndicator* _batteryIndicator = nullptr;
    // The lamp characterisation procedure: a window of its own (no parent), deleted with the page.
    LampCharacterization* _lampCharacterization = nullptr;
    // The instrument's answer to a backup query that was never set.
    QString _notSetYet;
    // Owned, not parented (never shown; their style sheets give their boxes the look).
    uVFactorCharacterization* _uvFactorCharacterization = nullptr;
    m1Part2Calibration* _m1Part2Calibration = nullptr;
};
