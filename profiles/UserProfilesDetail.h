#pragma once

#include "MeasurementEnums.h"
#include "NewToolDataSource.h"
#include "TimeDelayedWidgetMapper.h"
#include "Tool.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QWidget>

class ColorSettingsModel;
class DataSourceInterface;
class FunctionSettingsModel;
class InstrumentUserProfileColorSettingsModel;
class QAbstractItemModel;
class QComboBox;
class QRegExpValidator;
class ToolContainerWidget;
namespace Ui {
class UserProfilesDetail;
}

// The detail pane of a user-profile page: the profile shown in the page's
// list, on seven tabs (account, language, default colour and function
// settings, instrument settings, and the instrument's two menus of tools).
// Every edit goes straight into the models of the profile's data source
// through the widget mapper; the editor sends no instrument command itself.
//
// The menus are four tool containers: the two main-screen pages ("screen1",
// "screen2") and the quick menu ("quickToolsScreen") belong to the profile and
// its source, the tool box ("toolBox") to the tool-box source (the local
// database on both pages). What the user does to the tiles arrives through
// the containers' signals and is written to the source that holds the tile;
// a change the source refuses is reported and the container reloaded, so a
// tile never shows what was not stored. After a tool-box change the editor
// emits sgToolBoxRefresh(), which the window connects to the other page's
// LoadToolBoxTools().
//
// New tools start with the profile's default settings as the two settings
// tabs show them (the NewToolDataSource operations).
//
// On the instrument the tabs and tiles show what was read once, cell by cell,
// and a value cut short, stale or of another moment reads like a setting: what
// the page keeps or writes (a tile copied into a tool box or moved between the
// screens, an edited tile's settings left as they were, a new tool's
// defaults) is read again at that moment, agreed (InstrumentSource's
// readAgreedTool and readAgreedProfileSettings); when it cannot be, the action
// stops, told, with nothing kept or written. The profile is addressed by its
// name, never by its place in a list read once.
class UserProfilesDetail : public QWidget, public NewToolDataSource
{
    Q_OBJECT

public:
    explicit UserProfilesDetail(QWidget* parent = nullptr);
    ~UserProfilesDetail() override;

    // The source of the listed profiles and the source of the tool box; once,
    // before anything else.
    void Initialize(DataSourceInterface* profileSource, DataSourceInterface* toolBoxSource);
    // Binds the account and instrument widgets and the two settings forms to
    // the profile's models (called by Initialize).
    void InitializeMapper(QAbstractItemModel* model);
    // Shows the profile with this identifier (the value of the source's
    // UserProfileMap()) and name.
    void setViewData(int id, QString name);
    // Writes the named profile of the profile source to a profile file at
    // `path`. False, with the reason for a person in `reason` (when given),
    // when the profile cannot be read or the file cannot be written.
    bool setExport(const QString& name, const QString& path, QString* reason = nullptr);
    // Stores a profile's two quick tools ("Density/TV" at 1, "CIEL*a*b*" at
    // 2) with the colour and function settings stored with the profile `name`
    // in the profile source; true only when both were stored.
    // The container is not used.
    bool _createNewQuickTools(ToolContainerWidget* container, QString name);

    // Whether a colour setting the instrument refuses (for the profile's
    // defaults or for a tool) is marked in the colour form: on from
    // Initialize; off while the page writes a whole profile to the instrument,
    // whose refusal is named in one message instead.
    void setSettingErrorsMarked(bool marked);

    // The profile's default settings as the colour and function tabs show them.
    void GetColorSettingsModel(ColorSettingsModel& model) override;
    void GetFunctionSettingsModel(FunctionSettingsModel& model) override;

    // Measurement conditions offered by the colour-settings tab (the window
    // adds or removes M3 by the instrument's edition).
    void addColorIllumFilterComboBoxEntry(Ombrel::EFilter filter);
    void removeColorIllumFilterComboBoxEntry(Ombrel::EFilter filter);
    void addDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter);
    void removeDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter);

    // The text the power label shows for a slider value; empty outside 0..10.
    static QString powerModeText(int value);
    // The locale name ("de_DE") a row of the language list stands for: the
    // row's text when it is a locale name, the locale of a language named by
    // its own or its English name, else empty (the row writes nothing).
    static QString languageCodeOf(const QString& text);
    // The twenty locales the instrument speaks, in the order of its menu.
    static const QStringList& instrumentLanguages();

    DataSourceInterface* profileDataSource() const { return m_profileDataSource; }
    DataSourceInterface* toolBoxDataSource() const { return m_toolBoxDataSource; }
    QString userName() const { return m_userName; }
    int userId() const { return m_userId; }
    bool userToolsLoaded() const { return m_userToolsLoaded; }
    bool quickToolsLoaded() const { return m_quickToolsLoaded; }
    ToolContainerWidget* quickToolsScreen() const;

    // The generated form: the page and tests reach the widgets by name.
    Ui::UserProfilesDetail* ui;

signals:
    // The tool box changed: the other page's editor reloads its own.
    void sgToolBoxRefresh();
    // A tool the source refused, to be configured again on tab `tab`.
    void sgToolBoxColorSettingsError(Tool& tool, int tab);
    void sgToolScreen1ColorSettingsError(Tool& tool, int tab);
    void sgToolScreen2ColorSettingsError(Tool& tool, int tab);

public slots:
    void on_tabWidget_currentChanged(int index);
    // Refills the tool box from the tool-box source.
    void LoadToolBoxTools();
    // Imports tools (a tool file) into the tool box of the tool-box source.
    void storeToolsSlot(QMap<int, Tool> tools);

protected slots:
    void createNewToolSlotToolbox(QPoint point);
    void createNewToolSlotScreen1(QPoint point);
    void createNewToolSlotScreen2(QPoint point);
    void deleteToolSlot(ToolContainerWidget* container, int toolId);
    void updateToolSlot(ToolContainerWidget* container, const Tool& before, const Tool& after);
    void storeToolSlot(Tool& tool, ToolContainerWidget* container, int position);
    void UpdatePositionSlot(Tool& tool, ToolContainerWidget* container, int position);
    void exportToolSlot(ToolContainerWidget* container, const QList<Tool>& tools, const QString& path);

protected:
    void changeEvent(QEvent* event) override;

    // Offers the tool palette at `point` of the container and stores the tool
    // picked on the first free square; false when nothing was stored.
    bool _createNewTool(QPoint point, ToolContainerWidget* container, QString name);
    void _LoadUserTools();
    void _LoadQuickTools();

private slots:
    void on_powerModeSlider_valueChanged(int value);

private:
    void _initUI();
    void _fillComboBoxes();
    void _TranslateComboBoxes();
    void _initializeContainers();
    void _connectToolSignals();
    // The instrument's colour-settings models whose refusals the colour form marks.
    QList<InstrumentUserProfileColorSettingsModel*> _settingErrorSources() const;
    // The source that holds the tiles of the container.
    DataSourceInterface* _sourceOf(ToolContainerWidget* container) const;
    // The tile mark of the tiles the source holds.
    int _tileSourceOf(DataSourceInterface* source) const;
    // The position a source stores for grid position `position` of the container.
    int _storedPosition(ToolContainerWidget* container, int position) const;
    // Warns that a change of the container's tools failed, with the
    // instrument's reason when the instrument holds them.
    void _reportFailure(ToolContainerWidget* container, const QString& message);
    // The tools of the profile shown, by menu position; false without one.
    bool _readProfileTools(QMap<int, Tool>& tools);
    // Shows the content of the container's source again.
    void _reload(ToolContainerWidget* container);
    // The tool of a tile of the container as its source holds it now: a tool
    // of the instrument (the tile's copy was read once) is read again, agreed,
    // into `tool`; any other is left as it is. False, after a box saying
    // `refusal` and why, when the instrument did not tell it.
    bool _toolAsHeld(ToolContainerWidget* container, Tool& tool, const QString& refusal);
    // The default settings a new tool starts with: as the tabs show them, or
    // for a profile of the instrument as it holds them now, read agreed.
    // False, after a box saying why, when the instrument did not tell them.
    bool _newToolDefaults(ColorSettingsModel& colors, FunctionSettingsModel& functions);

    QString m_userName;
    int m_userId = 0;
    bool m_userToolsLoaded = false;
    bool m_quickToolsLoaded = false;
    TimeDelayedWidgetMapper m_mapper;
    DataSourceInterface* m_profileDataSource = nullptr;
    DataSourceInterface* m_toolBoxDataSource = nullptr;
    QRegExpValidator* m_passwordValidator = nullptr;
    // The instrument's model of the shown profile's colour settings (instrument page only).
    InstrumentUserProfileColorSettingsModel* m_profileColorModel = nullptr;
};
