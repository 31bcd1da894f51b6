#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include "GeneralListItem.h"
#include "MeasurementEnums.h"
#include "SqlStatementCache.h"

#include <optional>

class ColorSettingsModel;
class Tool;
class FunctionSettingsModel;
class MySqlTableModel;
class QAbstractItemModel;
class QIODevice;
class QSqlQuery;
class TableSet;
class UserProfile;
class UserProfileSingleValuesModel;

namespace Ombrel {
class JobTemplateConfig;
}

// The one owner of the connection to the local database and the class in which
// every query of the local side lives: a process-wide singleton, created on
// first use and kept until the process ends. Every query runs on the default
// connection, which is opened lazily by the first query and stays open, with
// foreign-key enforcement switched on at every open.
//
// The definitions are split by family: the connection and the generic queries
// in DataAccessor.cpp; preparing, creating and converting the database file in
// DataAccessorSchema.cpp; the migration of job templates older than release 1.4
// in DataAccessorMigration.cpp; the colour-library catalogue and the registry
// of cloud libraries in DataAccessorCatalogue.cpp; jobs and job templates in
// DataAccessorJobs.cpp; the list models of one library's colours in
// DataAccessorListModels.cpp; user profiles and their editor models in
// DataAccessorProfiles.cpp; tools in DataAccessorTools.cpp; the settings rows
// of user profiles and tools in DataAccessorSettingsRows.cpp.
//
// Name lists sort without case and then by the exact text, so names that
// differ only in case ("Mix", "mix") are both listed, always in one order. A
// name is looked up by exact comparison, so each of them is renamed and
// deleted alone.
//
// Failures are reported by the result (false, 0, an invalid variant) with a
// debug line holding the statement's error; nothing throws, nothing is shown.
class DataAccessor : public QObject
{
    Q_OBJECT

public:
    static DataAccessor* Instance();

    // "<generic data folder>/Morvex/Ombrel Manager/db.sqlite".
    static QString defaultDatabasePath();

    // The database file and the folder holding the schema and conversion
    // scripts (the application folder unless set). Setting the file closes the
    // connection; the next query opens the new file. Tests open their own
    // database through these.
    void setDatabasePath(const QString& path);
    QString databasePath() const { return _databasePath; }
    void setScriptFolder(const QString& folder);
    QString scriptFolder() const;

    // Opens the start-up way: creates a missing database from the schema, checks
    // an existing one, converts it to this release, or refuses it. False with a
    // message naming the file and the problem when the program cannot go on; a
    // refused file is left exactly as it was. `foreign` (optional) tells whether
    // the file was refused as no database of Ombrel Manager at all.
    bool prepareDatabase(QString* reason, bool* foreign = nullptr);

    // (Re)opens the connection on the database file. A missing file is not
    // created here (prepareDatabase does that); the connection then stays closed.
    void initDb();
    bool isOpen() const { return _db.isOpen(); }
    bool foreignKeysOn() const { return _fkOn; }

    // Inserts one row: the map's keys are the columns (program constants), its
    // values are bound. The new row's id, 0 on failure (an empty map fails).
    int insertIntoTable(const QString& table, const QMap<QString, QVariant>& values);
    // The last id handed out to `table` by AUTOINCREMENT numbering; invalid
    // when the table has never been given one.
    QVariant findSequenceNumber(const QString& table);
    // True when the database holds a table, index, view or trigger of that name.
    bool doesTableExist(const QString& name);
    // Reads the release recorded in `system` into `dbVersion` and tells whether
    // it equals `appVersion`; false without reading for an `appVersion` of 0,
    // false with `dbVersion` untouched when nothing is recorded.
    bool isValidVersion(const double& appVersion, double& dbVersion);

    // Scan and spot readings have no place in the local database.
    bool DidSetScanData(const QVector<double>& data);
    bool DidSetSpotData(const QVector<double>& data);

    // Runs one conversion script from the script folder, whole or not at all.
    // `scriptName` is a plain file name; a leading "/" is accepted. False when
    // the file cannot be read or any statement fails (nothing of it remains).
    bool upgradeDatabase(const QString& scriptName);

    // Rewrites the job templates of a database converted from before release
    // 1.4 into the layout of 1.4, whole or not at all.
    bool transposeJobTemplates();
    // Writes the configuration row of a converted job template unless it has
    // one; empties both lists. False when a statement failed.
    bool writeConvertedJobTemplateConfig(const QString& templateName, QList<int>& tintPercentages,
                                         QList<int>& grayBalancePercentages, int templateId);

    // --- Colour-library catalogue ---
    // Local libraries (type 1, sorted by name), then the registered cloud
    // libraries (type 2 when their cached palette file exists, else 3) with
    // their revisions from the cached palette list. Empties the vector first.
    void getColorLibraryItems(QVector<GeneralListItem>& items);
    // The names of the registered cloud libraries, in byte order.
    void getKolvaneColorLibraryItems(QList<QString>& names);
    // Creates an empty library under the name made unique; the argument
    // receives the stored name. False when nothing was stored (the argument
    // then still holds a name, never a message).
    bool addColorLibrary(QString& name);
    // Makes `name` unique among the `name`s of `table` (a program constant) by
    // appending "-" and a number: the number is one more than the names that
    // begin with `name` (SQL LIKE), raised past any name already taken. The
    // name is shortened to make room for the number (FreeNames) within
    // `maxLength`, the name limit of the table's kind of item (NameLimit.h),
    // so that the item can go to the instrument.
    void checkDuplicates(QString& name, const QString& table, int maxLength);
    // Whether `name` is longer than `maxLength` UTF-16 units, the instrument's
    // limit for its kind of item (NameLimit.h): such a name is refused where
    // it would enter the database, and said so in a warning, since the
    // instrument would take the item and then list it unreadably.
    static bool refusesOverlongName(const QString& name, int maxLength, const char* what);
    // Deletes the colour of row `colorId` when it belongs to the named library;
    // deleting nothing is success. By row: other colours of its name stay.
    bool deleteColor(QString library, int colorId);
    // Whether the stored colour library `library` is read only, so that `what`
    // (a colour deleted, replaced or added) must not touch it; says so in a
    // warning. The last guard under every page: a read-only library keeps
    // every colour whoever asks.
    bool refusesColorChange(const QString& library, const char* what);
    // Deletes the library with its colours (cascading), whole or not at all.
    bool deleteColorLibrary(const QString& name);
    // Removes a cloud library's registration only; its cached file stays.
    bool deleteKVColorLibrary(const QString& name);
    // Registers a subscribed cloud library. False (nothing stored) when the
    // palette id cannot name a cache file or the insert fails.
    bool addKolvaneLibrary(const QString& name, const QString& paletteId);
    // The palette id registered for a cloud library. False with an empty id
    // when there is none or the stored id cannot name a cache file. This is
    // the name -> palette-id look-up of the CxF3 reader of cached palettes.
    bool DidGetPaletteOIDWithName(QString& paletteId, QString name);
    bool doesColorLibraryExist(const QString& name);
    // Old name, then new name. False, with nothing changed, for fewer than two
    // entries, an unknown old name or a new name another library has.
    bool renameColorLibrary(QList<QString> names);
    bool markColorLibraryReadOnly(const QString& name);
    bool getColorLibraryReadOnly(const QString& name);
    // Whether the library's colours were already marked as cloud colours on
    // an instrument, and recording that they were.
    bool DidGetKolvaneColorLibraryDesignationReset(const QString& name);
    bool DidSetKolvaneColorLibraryDesignationReset(const QString& name);

    // --- Library colour list models (owned by the caller) ---
    // Filter M0..M3 lists the colours holding data for that condition,
    // FilterNone all of them, any other value none.
    QAbstractItemModel* itemModelForColorLibraryWithName(QString name, Ombrel::EFilter filter);
    // One row per patch; without tints, patch types 1, 2, 4 and 5 only.
    QAbstractItemModel* itemModelForJobTemplateWithName(QString name, bool includeTints, Ombrel::EFilter filter);
    // The preview of a cached cloud library; comes with the CxF3 reader of
    // cached palettes (null until then).
    QAbstractItemModel* itemModelForKolvaneColorLibraryWithName(QString name, Ombrel::EFilter filter);

    // --- Jobs ---
    void GetJobNames(QStringList& names);
    // Stores the job under the name made unique; the argument receives it.
    // A name longer than a job's limit is refused (false, nothing stored).
    bool addJob(QString& name);
    bool renameJob(QList<QString> names);
    bool deleteJob(const QString& name);

    // --- Job templates ---
    virtual void getJobTemplateItems(QVector<GeneralListItem>& items);
    bool doesJobTemplateExist(const QString& name);
    bool renameJobTemplate(QList<QString> names);
    bool markJobTemplateReadOnly(const QString& name);
    bool getJobTemplateReadOnly(const QString& name);
    bool deleteJobLibrary(const QString& name);
    // Writes the job-template transfer file "templateTransfer.qjb" of the
    // stored template of that name into the transfer folder (TransferFile),
    // for the instrument to import. False, with no file left behind, when no
    // template has that name, it has no patches, a patch holds more colour
    // spaces than the instrument's slots, or the file cannot be written whole.
    bool writeJobTemplateExport(QString& name);
    // The same text written to a device; false (with the reason, when there
    // is one beyond an empty template) as above.
    // `nameInFile`, when given, is the name the file gives the template (the
    // one the instrument stores it under) in place of `name`.
    bool writeJobTemplateExport(const QString& name, QIODevice& device, QString* problem = nullptr,
                                const QString& nameInFile = QString());
    // Writes the stored template `name` as the transfer file `fileName`
    // (TransferFile), naming it `nameInFile` there; false, with no file left
    // behind, as above.
    bool writeJobTemplateTransferFile(const QString& name, const QString& fileName, const QString& nameInFile);
    // The wavelength to propose for a new solid: 10 nm above the template's
    // largest spectral wavelength, starting again at 420 past 700.
    int findNextSpectralWaveLength(const QString& name);
    // False, with the object untouched, when the template has no configuration.
    bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString& name);
    // Inserts the template's configuration row or updates it; false when no
    // template has that name.
    bool DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig& config, const QString& name);

    // --- User profiles ---
    // Rebuilds the profile map (name -> id, names compared exactly) from the
    // database and appends the names to the list in list order; the list is
    // not emptied first.
    void LoadUserProfiles(QStringList& names);
    // Empties the list, then loads the names into it.
    void GetUserProfileNames(QStringList& names);
    // The profile map as last loaded.
    QMap<QString, int>& getUserProfileMap() { return _userProfiles; }
    // Inserts a profile row under the name made unique (checkDuplicates); the
    // argument receives the stored name. The new id is the table's sequence
    // number. False when the insert failed, or the name is longer than a
    // profile's limit.
    bool addUserProfile(QString& name);
    // Writes the profile's single values (login password enciphered) and its
    // default function and colour settings rows for the profile `userId`, whole
    // or not at all. False, with nothing written, when any row fails or the
    // password cannot be enciphered.
    bool createUserProfileDetail(int userId, const UserProfile& profile);
    // Stores a whole new profile as one unit: the profile row under `name`
    // made unique, its single values and default settings rows, and, when
    // `tools` is given, those tools at their keys (each then carries its new
    // id). On success `name` holds the stored name and `userId` the new id;
    // on failure nothing is stored and neither changes.
    bool storeUserProfile(QString& name, const UserProfile& profile, QMap<int, Tool>* tools, int* userId);
    // Fills the profile's name and single values (login password deciphered)
    // from the profile of that name; `userId` receives its id. False, with the
    // profile untouched, when there is no such profile.
    bool readUserProfileSingleValues(UserProfile& profile, const QString& name, int* userId);
    // Old name, then new name; refused (false) when another profile has the
    // new name, compared exactly, or it is longer than a profile's limit.
    bool renameUserProfile(QList<QString> names);
    // Deletes the profile with its tools and settings rows, whole or not at all.
    bool deleteUserProfile(const QString& name);
    // Adds a locale name to the languages offered for profiles.
    bool setUserProfileLang(const QString& language);
    // The languages offered for profiles, in stored order; empty when none.
    QStringList getSupportedLanguages();

    // --- The profile editor's table models ---
    // Each is one object owned here for the whole run and re-pointed at the
    // profile `userId` by every call (callers never delete it; a view on it
    // follows it). Edits are written field by field as they are made. The
    // single-values model shows the login password in clear and stores it
    // enciphered.
    MySqlTableModel* UserProfileTableModel(int userId);
    MySqlTableModel* UserProfilesDefaultFunctionSettingsModelForUser(int userId);
    MySqlTableModel* UserProfilesDefaultColorSettingsModelForUser(int userId);

    // --- Tools (user_profiles_tools with their active-settings and settings rows) ---
    // Stores the tool at `position` for the profile of that name, or in the
    // tool box for a null name: the tool row, both settings rows and the
    // active-settings row, whole or not at all. On success the tool carries
    // its new id. False, with nothing stored, for an unknown profile name.
    bool storeNewToolWidget(Tool& tool, int position, const QString* userName);
    // Adds the tools of the named profile (the tool box for a null name) to
    // the map under their positions. A tool without a settings row keeps the
    // model's defaults for it. False when the tools cannot be read.
    bool readTools(QMap<int, Tool>& tools, const QString* userName);
    // The tool's active-functions text; empty when it has none.
    QString GetToolActiveFunctionsSettings(int toolId);
    // Writes the tool's type, label, settings and active functions over its
    // rows, whole or not at all. `toolId` must be the tool's own id (false
    // otherwise, with nothing written).
    bool DidUpdateTool(int toolId, const Tool& tool);
    bool DidUpdatePosition(Tool& tool, int position);
    // Deletes the tool; its other rows go with it (foreign keys).
    bool DidDeleteTool(int toolId);
    // The largest position in the tool box; 0 when it is empty.
    int findNextToolboxPosition();
    // Stores the tools, in key order, in the tool box after its largest
    // position, whole or not at all.
    bool storeToolsInToolBox(QMap<int, Tool>& tools);
    // Gives every profile that owns no quick tool the two default ones,
    // "Density/TV" at 1 and "CIEL*a*b*" at 2, each with a copy of the
    // profile's default settings rows (spot wavelength 400). Each profile is
    // one unit of work; a profile that has quick tools is left alone, so
    // running it again changes nothing. False when any profile failed.
    bool addDefaultQuickTools();

    // --- Settings rows (color_settings, function_settings) ---
    // The owner a settings row belongs to: a tool (tool_id) or the default
    // settings of a user profile (user_profile_user_id).
    enum class SettingsOwner { Tool, UserProfile };
    // Inserts the row of a new owner with every setting column; a null id
    // pointer stores NULL in its owner column. True when the row was inserted.
    bool _insertIntoColorSettings(const ColorSettingsModel& settings, int* userProfileId, int* toolId);
    bool _insertIntoFunctionSettings(const FunctionSettingsModel& settings, int* userProfileId, int* toolId);
    // Rewrites every setting column of the tool's row; true when the
    // statement ran (also when the tool has no row).
    bool _DidUpdateColorSettingsForTool(const ColorSettingsModel& settings, int toolId);
    bool _DidUpdateFunctionSettingsForTool(const FunctionSettingsModel& settings, int toolId);
    // Fills every field of the model from the owner's row. False, with the
    // model untouched, when the owner has no row or the read fails.
    bool readColorSettings(ColorSettingsModel& settings, SettingsOwner owner, int id);
    bool readFunctionSettings(FunctionSettingsModel& settings, SettingsOwner owner, int id);

    // --- re-entrancy ---------------------------------------------------------
    // A whole-library read or write processes events (for its progress) while
    // its work, and its transaction, is open. Such an operation holds an
    // `Operation` for its whole run; while one runs, a database operation that
    // those events start (a click, a timer) is refused: another `Operation`,
    // and the renames, deletions and read-only marks of named rows.
    class Operation
    {
    public:
        // `what` names the operation in the log line of a refusal.
        explicit Operation(const char* what);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        // True when another operation was running: do nothing then.
        bool refused() const { return _refused; }

    private:
        bool _refused = false;
    };
    bool operationRunning() const { return _runningOperations > 0; }

signals:
    void setProgressDialogLabelText(QString text);
    void progressChanged(int value);
    void progressReset();
    // A whole-library operation began (true) or the last one ended (false):
    // the window blocks its input in between.
    void operationRunningChanged(bool running);
    // An old item the instrument gave up in a failed overwrite was kept in
    // the database under a new name: the pages of the database list it now.
    void itemKeptFromInstrument();

public slots:
    // Connected to the progress dialog's Cancel: database operations run to
    // their end once started, so this interrupts nothing.
    void cancel();

private:
    DataAccessor();

    void ensureOpen();
    bool runScript(const QString& scriptName, QString* error);
    bool readRecordedVersion(std::optional<double>* version, QString* problem);
    bool createDatabase(QString* reason);
    bool checkDatabase(QString* reason, bool* foreign);
    bool upgradeToCurrent(QString* reason, bool* foreign);
    bool migrateJobTemplates(QString* error);

    // Renames the row of `table` named names[0] to names[1] unless another row
    // has that name; true when a row was renamed.
    bool renameUniqueName(const QString& table, const QList<QString>& names);
    // Whether a row of `table` has exactly this name.
    bool nameExists(const QString& table, const QString& name);
    // The names of `table` in list order.
    QStringList sortedNames(const QString& table);
    // Runs a one-statement delete of `table`'s rows of that name as a unit of
    // its own; false, with nothing deleted, when it fails.
    bool deleteNamedRows(const QString& table, const QString& name, const char* unitName);
    // True, with a log line, while an Operation runs: a change started from
    // inside one is refused.
    bool refusedInsideOperation(const char* what) const;
    // The read-only flag of the row of `table` (a library table) with that
    // name, and setting it; an empty name sets nothing.
    bool readOnlyFlag(const QString& table, const QString& name);
    bool markReadOnly(const QString& table, const QString& name);
    bool _DidUpdateJobTemplateConfig(const Ombrel::JobTemplateConfig& config, int templateId);
    bool _DidAddJobTemplateConfig(const Ombrel::JobTemplateConfig& config, int templateId);

    // Points a profile editor model at the rows of `table` owned by the profile.
    MySqlTableModel* pointAtProfile(MySqlTableModel* model, const QString& table, int userId);

    static DataAccessor* _pInstance;

    QSqlDatabase _db;
    // Statements prepared on `_db`, dropped whenever it closes or its schema changes.
    SqlStatementCache _statements;
    UserProfileSingleValuesModel* _profileValuesModel;
    MySqlTableModel* _profileFunctionSettingsModel;
    MySqlTableModel* _profileColorSettingsModel;
    QMap<QString, int> _userProfiles;
    bool _fkOn = false;
    int _runningOperations = 0;
    QString _databasePath;
    QString _scriptFolder;
};
