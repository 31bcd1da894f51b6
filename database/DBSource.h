#pragma once

#include "DataAccessor.h"
#include "DataSourceInterface.h"
#include "PaletteList.h"

#include <QAbstractItemModel>

#include <memory>

class ColorSettingsModel;
class FunctionSettingsModel;

namespace Ombrel {
class JobTemplateColor;
}

// The local database as a data source: every page, editor and copy operation of
// the local side works on one of these, the same way as on the instrument. It
// keeps no state; nearly every operation forwards to DataAccessor. Several may
// exist at once (the main window's, the colour-entry dialog's, one in each
// library reader); all reach the one connection.
//
// Whole libraries are read and written by the library read and write accessors
// (one accessor per call); a whole-library write is one transaction.
class DBSource : public DataSourceInterface
{
    Q_OBJECT

public:
    explicit DBSource(QObject* parent = nullptr);
    ~DBSource() override;

    // "Database".
    QString SourceName() const override;

    // --- User profiles and tools ---
    // The profile editor's table models, re-pointed at the profile of that id
    // by each call; owned by DataAccessor, never by the caller.
    QAbstractItemModel* UserProfilesDetailItemModel(QVariant userId) override;
    QAbstractItemModel* UserProfilesDefaultFunctionSettingsModelForUser(QVariant userId) override;
    QAbstractItemModel* UserProfilesDefaultColorSettingsModelForUser(QVariant userId) override;
    // Name -> id of the profiles as last listed.
    QMap<QString, int>* UserProfileMap() override;
    // Stores a new profile (single values and default settings, no tools)
    // under its name made unique, as one unit. On success the profile carries
    // the stored name and `userId` the new id; on failure nothing is stored
    // and neither changes.
    bool DidCreateUserProfile(QVariant& userId, UserProfile& profile) override;
    bool storeNewToolWidget(Tool& tool, int position, QVariant userName) override;
    bool DidSelectUserProfileWithName(QString name) override;
    bool deleteUserProfile(const QString& name) override;
    bool deleteAllUserProfiles() override;
    bool DidDeleteTool(int toolId) override;
    bool DidGetToolsForUser(QMap<int, Tool>& tools, QString* userName) override;
    bool DidUpdateTool(int toolId, const Tool& tool) override;
    bool DidUpdatePosition(Tool& tool, int position) override;
    bool renameUserProfile(QList<QString> names) override;
    void GetUserProfileNames(QStringList& names) override;
    // The database's capacities: the largest 16-bit value.
    std::optional<quint16> MaxNumberOfUserProfiles() override;
    std::optional<quint16> MaxNumberOfLibraries() override;
    bool writeJobTemplateExport(QString& name) override;
    QString GetToolActiveFunctionsSettings(int toolId) override;
    // Fills the profile (single values, default settings, tools added to its
    // map) from the profile of that name; false when there is none.
    bool DidGetUserProfile(UserProfile& profile, const QString& name) override;
    // Stores the profile with its tools (at their keys) as a new profile under
    // `name` made unique, whole or not at all; `name` receives the stored name
    // on success and stays as it was on failure. The profile's own name field
    // is not used.
    bool DidSetUserProfile(UserProfile& profile, QString& name) override;
    bool DidGetTools(QString& name, QMap<int, Tool>& tools, QMap<QString, QVariant>& values) override;
    bool DidSetTools(QMap<int, Tool>& tools) override;

    // --- Colour libraries ---
    bool DidCreateColorLibrary(QString& name) override;
    // Type 1: the local library's colours; type 2: the cached cloud library's
    // preview; any other type: null. Kept by this source until its next
    // request of a colour-library model.
    QAbstractItemModel* itemModelForColorLibraryWithName(const QString& name, GeneralListItem::EListItemType type,
                                                         Ombrel::EFilter filter) override;
    // Type 1 deletes the library with its colours; the cloud kinds remove only
    // their registration.
    bool deleteColorLibrary(const GeneralListItem& item) override;
    bool deleteAllColorLibraries() override;
    bool deleteColor(QString library, int colorId) override;
    void getColorLibraryItems(QVector<GeneralListItem>& items) override;
    bool doesColorLibraryExist(const QString& name) override;
    bool isColorLibraryValid(const QString& name, DataSourceInterface* source, QString& message) override;
    bool renameColorLibrary(QList<QString> names) override;
    bool markColorLibraryReadOnly(const QString& name) override;
    bool setColorsAsKolvane(const Ombrel::KolvaneColorLibrary& library) override;
    bool DidGetKolvaneColorLibraryDesignationReset(const QString& name) override;
    bool DidSetKolvaneColorLibraryDesignationReset(const QString& name) override;
    bool getColorLibraryReadOnly(const QString& name) override;
    bool DidGetColorLibrary(Ombrel::ColorLibrary& library, const QString& name) override;
    bool DidSetColorLibrary(Ombrel::ColorLibrary& library, QString& name) override;
    bool DidGetColorLibraryColorWithName(Ombrel::ColorLibraryColor& color, const QString& library,
                                         const QString& colorName) override;
    bool DidAddColorToColorLibrary(QString library, const Ombrel::ColorLibraryColor& color) override;

    // --- Job templates ---
    // Kept by this source until its next request of a job-template model.
    QAbstractItemModel* itemModelForJobTemplateWithName(const QString& name, bool includeTints,
                                                        Ombrel::EFilter filter) override;
    bool deleteJobTemplate(const QString& name) override;
    bool deleteAllJobLibraries() override;
    void getJobTemplateItems(QVector<GeneralListItem>& items) override;
    bool doesJobTemplateExist(const QString& name) override;
    bool isJobTemplateValid(const QString& name, DataSourceInterface* source, QString& message) override;
    // Reads the template from `source`, stores it here under a name made
    // unique and stores its configuration with it, in one transaction. The
    // caller's name stays.
    bool copyJobLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                      GeneralListItem::EListItemType type) override;
    bool renameJobTemplate(QList<QString> names) override;
    bool markJobTemplateReadOnly(const QString& name) override;
    bool storeJobTemplate(const QString& name) override;
    bool DidGetJobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name) override;
    bool DidSetJobTemplate(Ombrel::JobTemplate& jobTemplate, QString& name) override;
    bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString& name) override;
    bool DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig& config, const QString& name) override;
    bool getJobTemplateReadOnly(const QString& name) override;

    // --- Jobs ---
    // Stores the job under the name made unique; the caller's text stays.
    bool addJob(const QString& name) override;
    std::optional<quint16> MaxNumberOfJobs() override;
    bool renameJob(QList<QString> names) override;
    bool deleteJob(const QString& name) override;
    bool deleteAllJobs() override;
    void GetJobNames(QStringList& names) override;

    // --- Store and measurements ---
    bool doesTableExist(const QString& name) override;
    bool isValidVersion(const double& version, double& stored) override;
    bool DidGetScanData(QVector<double>& values) override;
    bool DidSetScanData(QVector<double>& values) override;
    bool DidGetSpotData(QVector<double>& values) override;
    bool DidSetSpotData(QVector<double>& values) override;

    // --- Operations of the database alone ---
    // The id given to the user profile inserted last; invalid when none was.
    virtual QVariant NextFreeUserProfileSequenceNumber();
    virtual void getKolvaneColorLibraryItems(QList<QString>& names);
    // The last id handed out to the table; invalid when it never had one.
    virtual QVariant NextAvailableSequenceNumber(QString table);
    virtual int findNextSpectralWaveLength(const QString& name);
    // The database takes tools of every type.
    bool AcceptsToolType(Tool::EToolType type) override;
    virtual bool upgradeDatabase(QString& scriptName);
    virtual bool transposeJobTemplates();
    virtual bool addDefaultQuickTools();

    // Fills the model from the settings row of a tool or a user profile; false,
    // with the model left as it was, when the owner has no row. Callers check:
    // a model of empty values must never reach the instrument or a file.
    bool _DidGetColorSettings(ColorSettingsModel& settings, DataAccessor::SettingsOwner owner, int id);
    bool _DidGetFunctionSettings(FunctionSettingsModel& settings, DataAccessor::SettingsOwner owner, int id);

    // Registers a cloud library the user picked; false, with nothing stored,
    // when its palette id cannot name a cache file or the insert fails.
    bool addKolvaneLibrary(const QString& name, const QString& paletteId);
    // The same for a palette chosen in the cloud palette picker (its name and
    // palette id): false tells the caller that this palette was refused.
    bool addKolvaneLibrary(const PaletteList::PaletteCondition& palette);
    // The cached cloud library registered under that name, whole.
    virtual bool DidGetKVColorLibrary(Ombrel::ColorLibrary& library, const QString& name);
    // The colour of that name in a cached cloud library, marked as a cloud
    // colour; false, with `color` untouched, when the library cannot be read
    // or holds no colour of that name.
    bool DidGetKVColorLibraryColorWithName(Ombrel::ColorLibraryColor& color, const QString& library,
                                           const QString& colorName);
    // The colour at `position` of a cached cloud library (its place in the
    // palette, as the library's detail rows give it), whose name is
    // `colorName`, marked as a cloud colour; false, with `color` untouched,
    // when the library holds no such colour. Two colours of one name are
    // told apart by their place.
    bool DidGetKVColorLibraryColor(Ombrel::ColorLibraryColor& color, const QString& library, const QString& colorName,
                                   int position);

    // Replace the stored library or template of that name (if any) by the
    // given one under exactly that name, in one transaction: the new content
    // is stored whole, or the old one stays. A template's configuration is
    // part of the same unit.
    bool replaceColorLibrary(Ombrel::ColorLibrary& library, const QString& name);
    // Replaces the colour of row `replacedId` of a local library by `color`
    // (which may carry another name), in one transaction: the edited colour
    // is stored whole, or the stored one stays as it was. Other colours of
    // its name stay.
    bool replaceColor(const QString& library, int replacedId, const Ombrel::ColorLibraryColor& color);
    // The colour of row `colorId` of a local library, whose name is
    // `colorName`; false when the library holds no such colour.
    bool DidGetColorLibraryColor(Ombrel::ColorLibraryColor& color, const QString& library, const QString& colorName,
                                 int colorId);
    bool replaceJobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name);
    // A patch colour of a local job template by name; with `colorId` above 0,
    // the patch of that row (whose name is `colorName`): a template may hold
    // several patches of one name.
    bool DidGetJobTemplateColorWithName(Ombrel::JobTemplateColor& color, const QString& jobTemplate,
                                        const QString& colorName, int colorId = 0);

private:
    // The item models last handed out; a new request replaces (and releases) the previous one.
    std::unique_ptr<QAbstractItemModel> m_colorLibraryModel;
    std::unique_ptr<QAbstractItemModel> m_jobTemplateModel;
};
