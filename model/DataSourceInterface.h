#pragma once

#include "ColorLibraryImportExport.h"
#include "CopyToolValidator.h"
#include "GeneralListItem.h"
#include "JobTemplateImportExport.h"
#include "MeasurementEnums.h"
#include "Tool.h"
#include "ToolImportExport.h"
#include "UserProfileImportExport.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class QAbstractItemModel;
class UserProfile;

namespace Ombrel {
class ColorLibraryColor;
class JobTemplateConfig;
class KolvaneColorLibrary;
} // namespace Ombrel

// The one contract behind which the program keeps its content: the local
// database and the connected instrument both implement it, and every page,
// editor and dialog works on a DataSourceInterface* without knowing which side
// it holds. A copy between the sides is a get on one source into an in-memory
// object followed by the matching set on the other.
//
// Conventions: no operation throws; failure is false, an empty list or name,
// a null model or an empty string. An operation a source does not support
// returns its constant at once without touching anything. Item models handed
// out stay owned by the source; a caller uses one only until it asks for the
// next. Everything runs on the GUI thread.
//
// qobject_cast reaches the interface and each of its bases by name:
// "DataSourceInterface", "Ombrel::UserProfileImportExport",
// "Ombrel::ColorLibraryImportExport", "Ombrel::JobTemplateImportExport",
// "Ombrel::ToolImportExport", "CopyToolValidator".
class DataSourceInterface : public QObject,
                            public Ombrel::UserProfileImportExport,
                            public Ombrel::ColorLibraryImportExport,
                            public Ombrel::JobTemplateImportExport,
                            public Ombrel::ToolImportExport,
                            public CopyToolValidator
{
    Q_OBJECT
    Q_INTERFACES(Ombrel::UserProfileImportExport Ombrel::ColorLibraryImportExport Ombrel::JobTemplateImportExport
                     Ombrel::ToolImportExport CopyToolValidator)

public:
    using QObject::QObject;
    ~DataSourceInterface() override;

    // "Database" or "Instrument": the name in messages such as
    // "Object %1 already exists in the %2.", and what a drag between pages
    // carries to name its source (FormListDragData).
    virtual QString SourceName() const = 0;

    // --- User profiles and tools ---
    // The one-row item model of a profile's own settings; the same model
    // object is re-pointed at the profile on every call.
    virtual QAbstractItemModel* UserProfilesDetailItemModel(QVariant userId) = 0;
    virtual QAbstractItemModel* UserProfilesDefaultFunctionSettingsModelForUser(QVariant userId) = 0;
    virtual QAbstractItemModel* UserProfilesDefaultColorSettingsModelForUser(QVariant userId) = 0;
    // Profile name -> profile id (the page shows id 0 for an absent name).
    virtual QMap<QString, int>* UserProfileMap() = 0;
    // Creates a profile from the record and puts its id into userId.
    virtual bool DidCreateUserProfile(QVariant& userId, UserProfile& profile) = 0;
    // Stores a new tool at the position in the menus of the user named by
    // userName's text (an empty text: the user recorded in the tool).
    virtual bool storeNewToolWidget(Tool& tool, int position, QVariant userName) = 0;
    virtual bool DidSelectUserProfileWithName(QString name) = 0;
    // Commits the edits of the current profile. Default: nothing.
    virtual void SubmitUserProfile();
    virtual bool deleteUserProfile(const QString& name) = 0;
    virtual bool deleteAllUserProfiles() = 0;
    virtual bool DidDeleteTool(int toolId) = 0;
    // Tools by position of the named user; a null name gives the tool box.
    virtual bool DidGetToolsForUser(QMap<int, Tool>& tools, QString* userName) = 0;
    virtual bool DidUpdateTool(int toolId, const Tool& tool) = 0;
    virtual bool DidUpdatePosition(Tool& tool, int position) = 0;
    // Old name, then new name.
    virtual bool renameUserProfile(QList<QString> names) = 0;
    virtual void GetUserProfileNames(QStringList& names) = 0;
    // The capacities; nothing when the source could not tell (the
    // instrument's memory summary did not read): never taken as full.
    virtual std::optional<quint16> MaxNumberOfUserProfiles() = 0;
    // Capacity for colour libraries or job templates.
    virtual std::optional<quint16> MaxNumberOfLibraries() = 0;
    // Writes the named job template into the transfer file the instrument imports.
    virtual bool writeJobTemplateExport(QString& name) = 0;
    // The tool's stored active-functions text (ActiveFunctionsModel).
    virtual QString GetToolActiveFunctionsSettings(int toolId) = 0;
    bool DidGetUserProfile(UserProfile& profile, const QString& name) override = 0;
    bool DidSetUserProfile(UserProfile& profile, QString& name) override = 0;
    bool DidGetTools(QString& name, QMap<int, Tool>& tools, QMap<QString, QVariant>& values) override = 0;
    bool DidSetTools(QMap<int, Tool>& tools) override = 0;

    // --- Colour libraries ---
    // Default: false.
    virtual bool DidCreateColorLibrary(QString& name);
    // The table of the library's colours for the measurement condition; may be null.
    virtual QAbstractItemModel* itemModelForColorLibraryWithName(const QString& name, GeneralListItem::EListItemType type,
                                                                 Ombrel::EFilter filter) = 0;
    // The row's type tells a colour library (1) from a cloud-library subscription (2, 3).
    virtual bool deleteColorLibrary(const GeneralListItem& item) = 0;
    virtual bool deleteAllColorLibraries() = 0;
    // Deletes the colour stored in row `colorId` of the library (a colour is
    // addressed by its row: a library may hold several of one name). Default: false.
    virtual bool deleteColor(QString library, int colorId);
    virtual void getColorLibraryItems(QVector<GeneralListItem>& items) = 0;
    virtual bool doesColorLibraryExist(const QString& name) = 0;
    // Whether an item of the name is there, not there, or not known (the
    // source's list could not be read): "not known" is never "not there".
    enum class Presence { Listed, NotListed, NotKnown };
    // Default: Listed or NotListed as doesColorLibraryExist says.
    virtual Presence colorLibraryPresence(const QString& name);
    // Whether the named library of source may be copied here; on false the
    // message says why.
    virtual bool isColorLibraryValid(const QString& name, DataSourceInterface* source, QString& message) = 0;
    virtual bool renameColorLibrary(QList<QString> names) = 0;
    virtual bool markColorLibraryReadOnly(const QString& name) = 0;
    virtual bool setColorsAsKolvane(const Ombrel::KolvaneColorLibrary& library) = 0;
    virtual bool DidGetKolvaneColorLibraryDesignationReset(const QString& name) = 0;
    virtual bool DidSetKolvaneColorLibraryDesignationReset(const QString& name) = 0;
    virtual bool getColorLibraryReadOnly(const QString& name) = 0;
    bool DidGetColorLibrary(Ombrel::ColorLibrary& library, const QString& name) override = 0;
    bool DidSetColorLibrary(Ombrel::ColorLibrary& library, QString& name) override = 0;
    // Default: false.
    virtual bool DidGetColorLibraryColorWithName(Ombrel::ColorLibraryColor& color, const QString& library,
                                                 const QString& colorName);
    // Default: false.
    virtual bool DidAddColorToColorLibrary(QString library, const Ombrel::ColorLibraryColor& color);

    // --- Job templates ---
    virtual QAbstractItemModel* itemModelForJobTemplateWithName(const QString& name, bool includeTints,
                                                                Ombrel::EFilter filter) = 0;
    virtual bool deleteJobTemplate(const QString& name) = 0;
    virtual bool deleteAllJobLibraries() = 0;
    virtual void getJobTemplateItems(QVector<GeneralListItem>& items) = 0;
    virtual bool doesJobTemplateExist(const QString& name) = 0;
    // Default: Listed or NotListed as doesJobTemplateExist says.
    virtual Presence jobTemplatePresence(const QString& name);
    virtual bool isJobTemplateValid(const QString& name, DataSourceInterface* source, QString& message) = 0;
    // Copies the named template with its configuration from source into this source.
    virtual bool copyJobLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                              GeneralListItem::EListItemType type) = 0;
    virtual bool renameJobTemplate(QList<QString> names) = 0;
    virtual bool markJobTemplateReadOnly(const QString& name) = 0;
    virtual bool storeJobTemplate(const QString& name) = 0;
    bool DidGetJobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name) override = 0;
    bool DidSetJobTemplate(Ombrel::JobTemplate& jobTemplate, QString& name) override = 0;
    virtual bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString& name) = 0;
    virtual bool DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig& config, const QString& name) = 0;
    virtual bool getJobTemplateReadOnly(const QString& name) = 0;

    // --- Jobs ---
    virtual bool addJob(const QString& name) = 0;
    // How many jobs the source can hold; nothing when it does not tell.
    virtual std::optional<quint16> MaxNumberOfJobs() = 0;
    virtual bool renameJob(QList<QString> names) = 0;
    virtual bool deleteJob(const QString& name) = 0;
    virtual bool deleteAllJobs() = 0;
    virtual void GetJobNames(QStringList& names) = 0;

    // --- Store and measurements ---
    virtual bool doesTableExist(const QString& name) = 0;
    // Reads the stored release version and tells whether it equals version.
    virtual bool isValidVersion(const double& version, double& stored) = 0;
    virtual bool DidGetScanData(QVector<double>& values) = 0;
    virtual bool DidSetScanData(QVector<double>& values) = 0;
    virtual bool DidGetSpotData(QVector<double>& values) = 0;
    virtual bool DidSetSpotData(QVector<double>& values) = 0;

public slots:
    // Stops the running long operation; it arrives while that operation
    // processes events, and must only set what the running loop tests.
    // Default: nothing.
    virtual void cancel();

signals:
    void setProgressDialogLabelText(QString text);
    void progressChanged(int percent);
    void progressReset();
};
