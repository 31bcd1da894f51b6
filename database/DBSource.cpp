/*
 * Carries out the DataSourceInterface operations on the local database. Most methods forward to
 * the DataAccessor singleton, while whole libraries, job templates and single colours go through a
 * read or write accessor created for that one call. Cached cloud libraries are read through
 * ColorLibraryFile instead. Success is mostly reported as a bool with the data in reference
 * arguments, and the single-colour reads fill a temporary first, so the caller's colour changes
 * only on success. Between calls a source holds just the item models it last handed out.
 */
#include "DBSource.h"

#include "ColorLibraryColor.h"
#include "ColorLibraryDBReadAccessor.h"
#include "ColorLibraryDBWriteAccessor.h"
#include "ColorLibraryFile.h"
#include "DataAccessor.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateDBReadAccessor.h"
#include "JobTemplateDBWriteAccessor.h"
#include "KolvaneColorLibrary.h"
#include "MySqlTableModel.h"
#include "UserProfile.h"

#include <limits>

namespace {

// Fetched anew for each operation, so a DBSource keeps no pointer to the singleton.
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

// Destroying the source also deletes the item models it holds, so a view must stop using them
// before that.
DBSource::~DBSource() = default;

QString DBSource::SourceName() const
{
    return QStringLiteral("Database");
}

// --- User profiles and tools

QAbstractItemModel* DBSource::UserProfilesDetailItemModel(QVariant userId)
{
    // QVariant::toInt gives 0 for an invalid or non-numeric id, so such an id is passed on as 0.
    // The two settings models below convert their id in the same way.
    return db()->UserProfileTableModel(userId.toInt());
}

QAbstractItemModel* DBSource::UserProfilesDefaultFunctionSettingsModelForUser(QVariant userId)
{
    return db()->UserProfilesDefaultFunctionSettingsModelForUser(userId.toInt());
}

QAbstractItemModel* DBSource::UserProfilesDefaultColorSettingsModelForUser(QVariant userId)
{
    return db()->UserProfilesDefaultColorSettingsModelForUser(userId.toInt());
}

QMap<QString, int>* DBSource::UserProfileMap()
{
    // Points at the map DataAccessor returns by reference, not at a copy: the caller must not
    // delete it, and changes made through the pointer reach that map.
    return &db()->getUserProfileMap();
}

bool DBSource::DidCreateUserProfile(QVariant& userId, UserProfile& profile)
{
    // storeUserProfile may change the name it is given, so it works on local copies of name and
    // id, which reach the caller only after success. The null argument stands where
    // DidSetUserProfile passes its tools.
    QString name = profile.getName();
    int id = 0;
    if (!db()->storeUserProfile(name, profile, nullptr, &id))
        return false;
    profile.setName(name);
    userId = id;
    return true;
}

bool DBSource::storeNewToolWidget(Tool& tool, int position, QVariant userName)
{
    // An invalid or empty user name becomes a null pointer rather than a pointer to an empty
    // string. Otherwise the pointer refers to this local and is valid only during the call.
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
    // Answers false and deletes nothing. The calls for deleting all colour libraries, job
    // templates or jobs answer in the same way.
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

std::optional<quint16> DBSource::MaxNumberOfUserProfiles()
{
    // A constant, 65535, not a count of the free places; the limits for libraries and jobs are the
    // same.
    return std::numeric_limits<quint16>::max();
}

std::optional<quint16> DBSource::MaxNumberOfLibraries()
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

bool DBSource::DidGetUserProfile(UserProfile& profile, const QString& name)
{
    // The single values are read first because that read also yields the profile's id, which the
    // two settings reads need. Their results are ignored on purpose, so after a successful first
    // read the tools alone decide the return value. If they fail, the profile has already been
    // partly filled.
    int id = 0;
    if (!db()->readUserProfileSingleValues(profile, name, &id))
        return false;
    // A profile without a settings row keeps the model's defaults for it.
    _DidGetColorSettings(profile.colorSettings, DataAccessor::SettingsOwner::UserProfile, id);
    _DidGetFunctionSettings(profile.functionSettings, DataAccessor::SettingsOwner::UserProfile, id);
    // DidGetToolsForUser takes a pointer to a non-const string, so it gets a copy of the const
    // name.
    QString toolOwner = name;
    return DidGetToolsForUser(profile.tools, &toolOwner);
}

bool DBSource::DidSetUserProfile(UserProfile& profile, QString& name)
{
    // The null last argument means the new profile's id is not reported; the caller learns only
    // the stored name.
    return db()->storeUserProfile(name, profile, &profile.tools, nullptr);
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
    // The previous model is deleted before the type is looked at, so a view must already have let
    // go of it, and a type without a model leaves the source holding none.
    m_colorLibraryModel.reset();
    switch (type) {
    case GeneralListItem::E_ColorLibrary:
        m_colorLibraryModel.reset(db()->itemModelForColorLibraryWithName(name, filter));
        break;
    case GeneralListItem::E_KolvaneLibrary:
        m_colorLibraryModel.reset(db()->itemModelForKolvaneColorLibraryWithName(name, filter));
        break;
    default:
        break;
    }
    return m_colorLibraryModel.get();
}

bool DBSource::deleteColorLibrary(const GeneralListItem& item)
{
    // Only E_ColorLibrary takes the local path; an item of any other type, not just
    // E_KolvaneLibrary, is handled as a cloud registration.
    if (item.type == GeneralListItem::E_ColorLibrary)
        return db()->deleteColorLibrary(item.name);
    return db()->deleteKVColorLibrary(item.name);
}

bool DBSource::deleteAllColorLibraries()
{
    return false;
}

bool DBSource::deleteColor(QString library, int colorId)
{
    return db()->deleteColor(library, colorId);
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
    // Accepts each library without looking at it; the source is not consulted and the message
    // stays as it was.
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
// accessors, one for each call.

bool DBSource::DidGetColorLibrary(Ombrel::ColorLibrary& library, const QString& name)
{
    ColorLibraryDBReadAccessor reader;
    // The empty optional in place of a colour name asks for the whole library.
    return reader.DidGetLibrary(library, name, std::nullopt);
}

bool DBSource::DidSetColorLibrary(Ombrel::ColorLibrary& library, QString& name)
{
    ColorLibraryDBWriteAccessor writer;
    return writer.DidSetLibrary(library, name);
}

bool DBSource::DidGetColorLibraryColorWithName(Ombrel::ColorLibraryColor& color, const QString& library,
                                               const QString& colorName)
{
    Ombrel::ColorLibrary read;
    ColorLibraryDBReadAccessor reader;
    // A read that succeeds but finds no colour of that name still counts as failure. If several
    // colours share the name, the first one read is returned; DidGetColorLibraryColor picks a
    // particular one.
    if (!reader.DidGetLibrary(read, library, colorName) || read.colors().isEmpty())
        return false;
    color = *read.colors().first();
    return true;
}

bool DBSource::DidGetColorLibraryColor(Ombrel::ColorLibraryColor& color, const QString& library,
                                       const QString& colorName, int colorId)
{
    Ombrel::ColorLibrary read;
    ColorLibraryDBReadAccessor reader;
    // The row restriction must be set before the read. Row and name both have to match: with
    // colorId 7 and a name that row 7 does not carry, the colour list comes back empty and the
    // result is false.
    reader.restrictToColorRow(colorId);
    if (!reader.DidGetLibrary(read, library, colorName) || read.colors().isEmpty())
        return false;
    color = *read.colors().first();
    return true;
}

bool DBSource::DidAddColorToColorLibrary(QString library, const Ombrel::ColorLibraryColor& color)
{
    ColorLibraryDBWriteAccessor writer;
    return writer.DidAddColorToColorLibrary(library, color);
}

bool DBSource::replaceColor(const QString& library, int replacedId, const Ombrel::ColorLibraryColor& color)
{
    ColorLibraryDBWriteAccessor writer;
    return writer.DidReplaceColorInColorLibrary(library, replacedId, color);
}

bool DBSource::replaceColorLibrary(Ombrel::ColorLibrary& library, const QString& name)
{
    ColorLibraryDBWriteAccessor writer;
    return writer.DidReplaceLibrary(library, name);
}

// --- Job templates

QAbstractItemModel* DBSource::itemModelForJobTemplateWithName(const QString& name, bool includeTints,
                                                              Ombrel::EFilter filter)
{
    // The new model is built before reset deletes the old one, so for a moment both exist, unlike
    // in itemModelForColorLibraryWithName.
    m_jobTemplateModel.reset(db()->itemModelForJobTemplateWithName(name, includeTints, filter));
    return m_jobTemplateModel.get();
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
    // The template carries the requested name before the source fills it; the name it has after
    // the read is the one offered for storing.
    jobTemplate.setName(name);
    if (!source->DidGetJobTemplate(jobTemplate, name))
        return false;
    QString storedName = jobTemplate.name();
    JobTemplateDBWriteAccessor writer;
    // The callback gets the name the template was actually stored under, which can differ from the
    // requested one, so the configuration is filed with the right template. Its bool tells the
    // writer whether that step worked.
    return writer.DidSetLibrary(jobTemplate, storedName, [&](const QString& stored) {
        return DidSetJobTemplateConfig(jobTemplate.config(), stored);
    });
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

bool DBSource::DidGetJobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name)
{
    JobTemplateDBReadAccessor reader;
    return reader.DidGetLibrary(jobTemplate, name, std::nullopt);
}

bool DBSource::DidSetJobTemplate(Ombrel::JobTemplate& jobTemplate, QString& name)
{
    JobTemplateDBWriteAccessor writer;
    // No callback is passed here, so this call does not run DidSetJobTemplateConfig; copying and
    // replacing a template do.
    return writer.DidSetLibrary(jobTemplate, name);
}

bool DBSource::replaceJobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name)
{
    JobTemplateDBWriteAccessor writer;
    // The lambda captures the template by reference, so it must not be kept beyond this call.
    return writer.DidReplaceLibrary(jobTemplate, name, [&](const QString& stored) {
        return DidSetJobTemplateConfig(jobTemplate.config(), stored);
    });
}

bool DBSource::DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString& name)
{
    return db()->DidGetJobTemplateConfig(config, name);
}

bool DBSource::DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig& config, const QString& name)
{
    // Also runs from the callbacks of copyJobLibraryFromDataSource and replaceJobTemplate, as part
    // of their transaction, so a failure here has to be reported through the result.
    return db()->DidSetJobTemplateConfig(config, name);
}

bool DBSource::getJobTemplateReadOnly(const QString& name)
{
    return db()->getJobTemplateReadOnly(name);
}

// --- Jobs

bool DBSource::addJob(const QString& name)
{
    // Takes up the name as made unique. It is not handed back, so a caller that needs it has to
    // list the job names again.
    QString storedName = name;
    return db()->addJob(storedName);
}

std::optional<quint16> DBSource::MaxNumberOfJobs()
{
    return std::numeric_limits<quint16>::max();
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
    // Leaves the vector as it was: this source accepts scan values through DidSetScanData but does
    // not give them back. Spot values behave alike.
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
    // The same lookup as NextAvailableSequenceNumber, with the table fixed. Nothing is added to
    // the number found: 7 means that 7 has been handed out already, not that it is free.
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

bool DBSource::addKolvaneLibrary(const PaletteList::PaletteCondition& palette)
{
    // Only the name and palette id of the condition are used; both overloads end in the same
    // registration.
    return addKolvaneLibrary(palette.Name, palette.PaletteOID);
}

bool DBSource::DidGetKVColorLibrary(Ombrel::ColorLibrary& library, const QString& name)
{
    // Read from the library's file into a local, so `library` stays untouched on failure. The
    // assignment carries over only what a plain ColorLibrary can hold.
    Ombrel::KolvaneColorLibrary cloudLibrary;
    Ombrel::ColorLibraryFile file(name, false);
    if (!file.DidGetKolvaneColorLibraryWithName(cloudLibrary, name))
        return false;
    library = cloudLibrary;
    return true;
}

bool DBSource::DidGetKVColorLibraryColorWithName(Ombrel::ColorLibraryColor& color, const QString& library,
                                                 const QString& colorName)
{
    Ombrel::ColorLibrary cloudLibrary;
    if (!DidGetKVColorLibrary(cloudLibrary, library))
        return false;
    // The whole library is loaded and searched in order; the first colour whose name matches
    // exactly, including case, wins.
    for (const Ombrel::ColorLibraryColor* found : cloudLibrary.colors()) {
        if (found->name() == colorName) {
            color = *found;
            // Set after the assignment, which would otherwise overwrite the mark.
            color.setCloudColor(true);
            return true;
        }
    }
    return false;
}

bool DBSource::DidGetKVColorLibraryColor(Ombrel::ColorLibraryColor& color, const QString& library,
                                         const QString& colorName, int position)
{
    Ombrel::ColorLibraryColor found;
    Ombrel::ColorLibraryFile file(library, false);
    // The position selects the colour and the name confirms it. If the caller expects "Red" at
    // position 4 and the cached library now has "Blue" there, the result is false instead of the
    // wrong colour.
    if (!file.DidGetKolvaneColorAt(found, library, position) || found.name() != colorName)
        return false;
    color = found;
    color.setCloudColor(true);
    return true;
}

bool DBSource::DidGetJobTemplateColorWithName(Ombrel::JobTemplateColor& color, const QString& jobTemplate,
                                              const QString& colorName, int colorId)
{
    Ombrel::JobTemplate read;
    JobTemplateDBReadAccessor reader;
    // With colorId 0 the name alone decides and the first matching patch is returned; with colorId
    // 12 only row 12 can match, and it must still carry the name.
    if (colorId > 0)
        reader.restrictToColorRow(colorId);
    if (!reader.DidGetLibrary(read, jobTemplate, colorName) || read.patches().isEmpty())
        return false;
    color = *read.patches().first();
    return true;
}

bool DBSource::_DidGetColorSettings(ColorSettingsModel& settings, DataAccessor::SettingsOwner owner, int id)
{
    // The owner kind has to go with the id, since a tool and a user profile may have the same
    // number. The function settings below follow the same rule.
    return db()->readColorSettings(settings, owner, id);
}

bool DBSource::_DidGetFunctionSettings(FunctionSettingsModel& settings, DataAccessor::SettingsOwner owner, int id)
{
    return db()->readFunctionSettings(settings, owner, id);
}
