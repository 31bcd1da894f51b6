#include "DBSource.h"

#include "DataAccessor.h"
#include "JobTemplate.h"

#include <limits>

namespace {

DataAccessor* db()
{
    return DataAccessor::Instance();
}

// What the local database answers for an operation whose part is not built yet.
constexpr bool NotAvailable = false;

} // namespace

DBSource::DBSource(QObject* parent)
    : DataSourceInterface(parent)
{
}

DBSource::~DBSource() = default;

QString DBSource::SourceName() const
{
    return QStringLiteral("Database");
}

// --- User profiles and tools: tools, their settings rows and the profile names
// are stored; reading and writing whole profiles still answers failure values.

QAbstractItemModel* DBSource::UserProfilesDetailItemModel(QVariant)
{
    return nullptr;
}

QAbstractItemModel* DBSource::UserProfilesDefaultFunctionSettingsModelForUser(QVariant)
{
    return nullptr;
}

QAbstractItemModel* DBSource::UserProfilesDefaultColorSettingsModelForUser(QVariant)
{
    return nullptr;
}

QMap<QString, int>* DBSource::UserProfileMap()
{
    return nullptr;
}

bool DBSource::DidCreateUserProfile(QVariant&, UserProfile&)
{
    return NotAvailable;
}

bool DBSource::storeNewToolWidget(Tool& tool, int position, QVariant userName)
{
    const QString name = userName.toString();
    return db()->storeNewToolWidget(tool, position, name.isEmpty() ? nullptr : &name);
}

bool DBSource::DidSelectUserProfileWithName(QString)
{
    return true;
}

bool DBSource::deleteUserProfile(const QString& name)
{
    return db()->deleteUserProfile(name);
}

bool DBSource::deleteAllUserProfiles()
{
    return false;
}

bool DBSource::DidDeleteTool(int toolId)
{
    return db()->DidDeleteTool(toolId);
}

bool DBSource::DidGetToolsForUser(QMap<int, Tool>& tools, QString* userName)
{
    return db()->readTools(tools, userName);
}

bool DBSource::DidUpdateTool(int toolId, const Tool& tool)
{
    return db()->DidUpdateTool(toolId, tool);
}

bool DBSource::DidUpdatePosition(Tool& tool, int position)
{
    return db()->DidUpdatePosition(tool, position);
}

bool DBSource::renameUserProfile(QList<QString> names)
{
    return db()->renameUserProfile(names);
}

void DBSource::GetUserProfileNames(QStringList& names)
{
    db()->GetUserProfileNames(names);
}

quint16 DBSource::MaxNumberOfUserProfiles()
{
    return std::numeric_limits<quint16>::max();
}

quint16 DBSource::MaxNumberOfLibraries()
{
    return std::numeric_limits<quint16>::max();
}

bool DBSource::writeJobTemplateExport(QString& name)
{
    return db()->writeJobTemplateExport(name);
}

QString DBSource::GetToolActiveFunctionsSettings(int toolId)
{
    return db()->GetToolActiveFunctionsSettings(toolId);
}

bool DBSource::DidGetUserProfile(UserProfile&, const QString&)
{
    return NotAvailable;
}

bool DBSource::DidSetUserProfile(UserProfile&, QString&)
{
    return NotAvailable;
}

bool DBSource::DidGetTools(QString&, QMap<int, Tool>&, QMap<QString, QVariant>&)
{
    // Reading a tool file is not something the database serves.
    return false;
}

bool DBSource::DidSetTools(QMap<int, Tool>& tools)
{
    return db()->storeToolsInToolBox(tools);
}

// --- Colour libraries

bool DBSource::DidCreateColorLibrary(QString& name)
{
    return db()->addColorLibrary(name);
}

QAbstractItemModel* DBSource::itemModelForColorLibraryWithName(const QString& name, GeneralListItem::EListItemType type,
                                                               Ombrel::EFilter filter)
{
    switch (type) {
    case GeneralListItem::E_ColorLibrary:
        return db()->itemModelForColorLibraryWithName(name, filter);
    case GeneralListItem::E_KolvaneLibrary:
        return db()->itemModelForKolvaneColorLibraryWithName(name, filter);
    default:
        return nullptr;
    }
}

bool DBSource::deleteColorLibrary(const GeneralListItem& item)
{
    if (item.type == GeneralListItem::E_ColorLibrary)
        return db()->deleteColorLibrary(item.name);
    return db()->deleteKVColorLibrary(item.name);
}

bool DBSource::deleteAllColorLibraries()
{
    return false;
}

bool DBSource::deleteColor(QString library, QString color)
{
    return db()->deleteColor(library, color);
}

void DBSource::getColorLibraryItems(QVector<GeneralListItem>& items)
{
    db()->getColorLibraryItems(items);
}

bool DBSource::doesColorLibraryExist(const QString& name)
{
    return db()->doesColorLibraryExist(name);
}

bool DBSource::isColorLibraryValid(const QString&, DataSourceInterface*, QString&)
{
    return true;
}

bool DBSource::renameColorLibrary(QList<QString> names)
{
    return db()->renameColorLibrary(names);
}

bool DBSource::markColorLibraryReadOnly(const QString& name)
{
    return db()->markColorLibraryReadOnly(name);
}

bool DBSource::setColorsAsKolvane(const Ombrel::KolvaneColorLibrary&)
{
    return false;
}

bool DBSource::DidGetKolvaneColorLibraryDesignationReset(const QString& name)
{
    return db()->DidGetKolvaneColorLibraryDesignationReset(name);
}

bool DBSource::DidSetKolvaneColorLibraryDesignationReset(const QString& name)
{
    return db()->DidSetKolvaneColorLibraryDesignationReset(name);
}

bool DBSource::getColorLibraryReadOnly(const QString& name)
{
    return db()->getColorLibraryReadOnly(name);
}

// Whole libraries and colours by name run through the library read and write
// accessors, which are not part of this source yet.

bool DBSource::DidGetColorLibrary(Ombrel::ColorLibrary&, const QString&)
{
    return NotAvailable;
}

bool DBSource::DidSetColorLibrary(Ombrel::ColorLibrary&, QString&)
{
    return NotAvailable;
}

bool DBSource::DidGetColorLibraryColorWithName(Ombrel::ColorLibraryColor&, const QString&, const QString&)
{
    return NotAvailable;
}

bool DBSource::DidAddColorToColorLibrary(QString, const Ombrel::ColorLibraryColor&)
{
    return NotAvailable;
}

// --- Job templates

QAbstractItemModel* DBSource::itemModelForJobTemplateWithName(const QString& name, bool includeTints,
                                                              Ombrel::EFilter filter)
{
    return db()->itemModelForJobTemplateWithName(name, includeTints, filter);
}

bool DBSource::deleteJobTemplate(const QString& name)
{
    return db()->deleteJobLibrary(name);
}

bool DBSource::deleteAllJobLibraries()
{
    return false;
}

void DBSource::getJobTemplateItems(QVector<GeneralListItem>& items)
{
    db()->getJobTemplateItems(items);
}

bool DBSource::doesJobTemplateExist(const QString& name)
{
    return db()->doesJobTemplateExist(name);
}

bool DBSource::isJobTemplateValid(const QString&, DataSourceInterface*, QString&)
{
    return true;
}

bool DBSource::copyJobLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                            GeneralListItem::EListItemType)
{
    if (!source)
        return false;
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(name);
    if (!source->DidGetJobTemplate(jobTemplate, name))
        return false;
    QString storedName = jobTemplate.name();
    if (!DidSetJobTemplate(jobTemplate, storedName))
        return false;
    jobTemplate.setName(storedName);
    return DidSetJobTemplateConfig(jobTemplate.config(), storedName);
}

bool DBSource::renameJobTemplate(QList<QString> names)
{
    return db()->renameJobTemplate(names);
}

bool DBSource::markJobTemplateReadOnly(const QString& name)
{
    return db()->markJobTemplateReadOnly(name);
}

bool DBSource::storeJobTemplate(const QString&)
{
    return false;
}

bool DBSource::DidGetJobTemplate(Ombrel::JobTemplate&, const QString&)
{
    return NotAvailable;
}

bool DBSource::DidSetJobTemplate(Ombrel::JobTemplate&, QString&)
{
    return NotAvailable;
}

bool DBSource::DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString& name)
{
    return db()->DidGetJobTemplateConfig(config, name);
}

bool DBSource::DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig& config, const QString& name)
{
    return db()->DidSetJobTemplateConfig(config, name);
}

bool DBSource::getJobTemplateReadOnly(const QString& name)
{
    return db()->getJobTemplateReadOnly(name);
}

// --- Jobs

bool DBSource::addJob(const QString& name)
{
    QString storedName = name;
    return db()->addJob(storedName);
}

bool DBSource::renameJob(QList<QString> names)
{
    return db()->renameJob(names);
}

bool DBSource::deleteJob(const QString& name)
{
    return db()->deleteJob(name);
}

bool DBSource::deleteAllJobs()
{
    return false;
}

void DBSource::GetJobNames(QStringList& names)
{
    db()->GetJobNames(names);
}

// --- Store and measurements

bool DBSource::doesTableExist(const QString& name)
{
    return db()->doesTableExist(name);
}

bool DBSource::isValidVersion(const double& version, double& stored)
{
    return db()->isValidVersion(version, stored);
}

bool DBSource::DidGetScanData(QVector<double>&)
{
    return false;
}

bool DBSource::DidSetScanData(QVector<double>& values)
{
    return db()->DidSetScanData(values);
}

bool DBSource::DidGetSpotData(QVector<double>&)
{
    return false;
}

bool DBSource::DidSetSpotData(QVector<double>& values)
{
    return db()->DidSetSpotData(values);
}

// --- Operations of the database alone

QVariant DBSource::NextFreeUserProfileSequenceNumber()
{
    return db()->findSequenceNumber(QStringLiteral("user_profiles_users"));
}

void DBSource::getKolvaneColorLibraryItems(QList<QString>& names)
{
    db()->getKolvaneColorLibraryItems(names);
}

QVariant DBSource::NextAvailableSequenceNumber(QString table)
{
    return db()->findSequenceNumber(table);
}

int DBSource::findNextSpectralWaveLength(const QString& name)
{
    return db()->findNextSpectralWaveLength(name);
}

bool DBSource::AcceptsToolType(Tool::EToolType)
{
    return true;
}

bool DBSource::upgradeDatabase(QString& scriptName)
{
    return db()->upgradeDatabase(scriptName);
}

bool DBSource::transposeJobTemplates()
{
    return db()->transposeJobTemplates();
}

bool DBSource::addDefaultQuickTools()
{
    return db()->addDefaultQuickTools();
}

bool DBSource::addKolvaneLibrary(const QString& name, const QString& paletteId)
{
    return db()->addKolvaneLibrary(name, paletteId);
}

bool DBSource::DidGetKVColorLibraryColorWithName(Ombrel::ColorLibraryColor&, const QString&, const QString&)
{
    // Cached cloud libraries are loaded by the CxF3 reader of cached palettes.
    return NotAvailable;
}

bool DBSource::DidGetJobTemplateColorWithName(Ombrel::JobTemplateColor&, const QString&, const QString&)
{
    return NotAvailable;
}

bool DBSource::_DidGetColorSettings(ColorSettingsModel& settings, DataAccessor::SettingsOwner owner, int id)
{
    return db()->readColorSettings(settings, owner, id);
}

bool DBSource::_DidGetFunctionSettings(FunctionSettingsModel& settings, DataAccessor::SettingsOwner owner, int id)
{
    return db()->readFunctionSettings(settings, owner, id);
}
