#pragma once

#include "ConnectionValue.h"
#include "DataSourceInterface.h"
#include "InstrumentProgress.h"
#include "InstrumentReadBack.h"
#include "InstrumentUserProfileColorSettingsModel.h"
#include "InstrumentUserProfileFunctionSettingsModel.h"
#include "InstrumentUserProfileModel.h"
#include "ToolMenu.h"
#include "UserProfile.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class ActiveFunctionsModel;
class InstrumentLibraryProvider;
class QAbstractItemModel;
class QProgressDialog;

namespace Ombrel {
class ColorLibraryColor;
} // namespace Ombrel

// The connected instrument seen as a data source: the pages, editors and copy
// operations that work on the local database work on the instrument through
// its command language in the same way, sending its commands and reading their
// replies through ReplyReader. It also holds the instrument's feature bits and
// its backup and restore.
//
// A copy, overwrite or delete of an item on the instrument counts as done only
// once the instrument, read back, shows the item as it was sent (or no longer
// lists it): InstrumentReadBack. A single reply is taken as the instrument's
// own word for its step, whatever it says, and never as the proof.
//
// The definitions are split by family: construction, features, backup and
// restore, the reading operations and the fixed answers in InstrumentSource.cpp;
// colour libraries, jobs and job templates in InstrumentSourceLibraries.cpp;
// user profiles, tools, capacities and profile transfer in
// InstrumentSourceProfiles.cpp.
class InstrumentSource : public DataSourceInterface
{
    Q_OBJECT

public:
    // A bit number of the instrument's feature bitmap.
    using InstrumentFeature = int;

    // Feature bits tested on their own (the measurement functions' bits are in
    // _InstrumentFeatureMap, the tool types' in AcceptsToolType).
    static constexpr InstrumentFeature FeatureScanSupport = 2;
    static constexpr InstrumentFeature FeatureCapacityFigures = 33;
    static constexpr InstrumentFeature FeatureColorLibraries = 36;
    static constexpr InstrumentFeature FeatureJobTemplates = 42;
    static constexpr InstrumentFeature FeatureCIELabTools = 96;
    // The bit a tool type without a bit of its own is tested against.
    static constexpr InstrumentFeature FeatureOtherToolTypes = 128;

    // Measurement function (Tool::EActiveFunctions) -> feature bit; 34 entries.
    static const QMap<int, InstrumentFeature> _InstrumentFeatureMap;
    // Measurement function -> the keyword naming it in the tool commands; 33 entries.
    static const QMap<int, QString> _ActiveFunctionsCommands;
    static QMap<int, InstrumentFeature> _InstrumentFeatures();
    static QMap<int, QString> _ActiveFunctionsCommandsList();
    // The feature bit that says whether a tool type is accepted.
    static InstrumentFeature _ToolTypeFeature(Tool::EToolType type);

    // The progress dialog is the main window's shared one (not owned; may be null).
    explicit InstrumentSource(QProgressDialog* progressDialog);
    ~InstrumentSource() override;

    // Whether the driver is loaded and reports a connected instrument.
    static bool isConnected();

    // --- What the connection reads once: the feature bitmap and the model ---
    // Reads the feature bitmap of the connected instrument (once per
    // connection) until two answers agree (AgreedRead) and keeps it for this
    // connection; an answer that is no bitmap, or three that differ, keep it
    // as not read.
    void ReadFeatures();
    // Whether the bitmap was read on this connection.
    bool featuresRead() const { return m_features.value().has_value(); }
    // Whether bit n of the feature bitmap is set; false while the bitmap is
    // not read and for a bit beyond the bitmap.
    bool HasFeature(InstrumentFeature feature) const;
    // Reads the instrument's model (EditionRules::askModel, once per
    // connection) and keeps it for this connection; the user-profile page's
    // settings guard takes it (a model not read lets no value through that
    // one edition withholds).
    void ReadModel();
    // The model read on this connection; nothing when it did not read.
    std::optional<QString> connectionModel() const { return m_model.value(); }
    // Why something that depends on the feature bitmap stopped, for a
    // person to read: the bitmap did not read on this connection.
    static QString featuresNotReadText();

    // --- Backup and restore ---
    // Backs the whole instrument up into the file at `path` (".bkq"), or
    // restores it from there. True when the instrument answered the start with
    // "SUCCESS", its job reached 100 % (every progress reply a percent within
    // 0..100) and the driver reports no error, and, for a backup, when the file
    // was written by the job and is a whole backup file (BackupFile);
    // otherwise false with the reason in `errorText` (when given). Events are
    // processed while the job runs. `end` (when given) receives how the
    // instrument was left. A start the instrument did not confirm is
    // followed by "Abort" (after a refusal, only when the instrument does not
    // refuse "GetProgress", its word that no job runs), and so is a progress
    // poll that failed while it is connected; the reason tells the stop's
    // answer, and for a backup whose stop was not confirmed, where the job
    // may still write. A job the user cancelled (cancel()) is told as
    // cancelled (lastJobCancelled()). The instrument
    // writes a backup beside `path` (BackupFile::besidePath), and the new
    // file takes the place of any file at `path` only when it is a whole
    // backup file. After a backup job that may have run, the file is looked
    // at as after a success: a whole backup file may be the backup
    // (MayBeDone); anything else the job wrote is removed, and a file at
    // `path` stays as it was. The reason of a backup with no backup kept
    // (NotDone) opens with what became of the new backup and of that file.
    enum class JobEnd {
        Done,
        // The instrument refused the start: it did nothing.
        NotStarted,
        // It may have started, but there is no backup.
        NotDone,
        // It may have done it, in part or in whole.
        MayBeDone,
    };
    bool BackupInstrument(const QString& path, QString* errorText = nullptr, JobEnd* end = nullptr);
    bool RestoreInstrument(const QString& path, QString* errorText = nullptr, JobEnd* end = nullptr);
    // Whether the last backup or restore ended because the user cancelled it (cancel()).
    bool lastJobCancelled() const { return m_cancelled; }

    // How long a long job may go without progress before it is given up
    // (ProgressPoll::DefaultStallLimitMs unless changed), and the wait between
    // two progress polls.
    // The maker of the library list models and the whole-library reads; not
    // owned. Without one the models are null and the reads fail.
    void setLibraryProvider(InstrumentLibraryProvider* provider) { m_libraryProvider = provider; }
    InstrumentLibraryProvider* libraryProvider() const { return m_libraryProvider; }

    void setProgressStallLimit(int milliseconds) { m_progressStallLimitMs = milliseconds; }
    int progressStallLimit() const { return m_progressStallLimitMs; }
    void setProgressPollInterval(int milliseconds) { m_progressPollIntervalMs = milliseconds; }
    int progressPollInterval() const { return m_progressPollIntervalMs; }

    // How the last library write, cloud marking, job-template or user-profile transfer ended:
    // cancelled by the user (its result was false), and the reason of a
    // failure, for a person to read (empty after a success).
    bool lastTransferCancelled() const { return m_lastTransferCancelled; }
    const QString& lastTransferError() const { return m_lastTransferError; }
    // Set by the library reads of the layers above, which run outside this class.
    void setLastTransferError(const QString& error) { m_lastTransferError = error; }
    void setLastTransferCancelled(bool cancelled) { m_lastTransferCancelled = cancelled; }
    // The figure of the long work running on the instrument, in the shared
    // progress dialog; the work of the layers above opens its steps here too.
    InstrumentProgress& progress() { return m_progress; }
    // What the last colour-library write that succeeded left out, for a person
    // (the colours that would have arrived without any colour data); empty
    // when it left nothing out.
    const QString& lastTransferNotice() const { return m_lastTransferNotice; }
    // Whether the last list of libraries, templates, jobs or user profiles
    // could not be read (the list handed out was then empty, and is not the
    // instrument's).
    bool lastListUnread() const { return m_listUnread; }
    // Whether the last delete or Delete All of libraries, templates, jobs or
    // user profiles, false, is not confirmed: the instrument did not refuse it
    // in words, and did not tell what it holds afterwards (its list or the
    // selection did not read): it may have been carried out.
    bool lastDeleteUnconfirmed() const { return m_deleteUnconfirmed; }
    // Whether the last read-only mark of a job template, false, is not
    // confirmed: the instrument did not refuse it in words, and its mark did
    // not read back (lastTransferError() says so).
    bool lastMarkUnconfirmed() const { return m_markUnconfirmed; }
    // Whether the last delete, Delete All, read-only mark or job addition
    // that is not confirmed is so because two reads that could tell what the
    // instrument holds (its list and the selection by name, the list or the
    // mark read twice) both answered and disagreed, rather than one not
    // reading: a reply of another moment reads as well as the true one.
    bool lastReadsDisagreed() const { return m_readsDisagreed; }
    // The settings of the tool being written; its settingError(int) names a
    // colour setting the instrument refused.
    InstrumentUserProfileColorSettingsModel* toolColorSettingsModel() { return &m_toolColorSettingsModel; }

    // The user profiles that a failed DidSetUserProfile had replaced and could
    // not write back (the instrument had gone or refused them), oldest first;
    // the source keeps each until it is taken, and the caller must keep it
    // (the local database) so that nothing is lost.
    QList<UserProfile> takeUnrestoredUserProfiles();
    // Called by DidSetUserProfile with the profile of the same name it has
    // read, before it clears that profile on the instrument; a keeper that
    // returns false (it could not keep it) stops the replacement there. None
    // (the default) keeps nothing. The overwrite routine sets it so that the
    // old profile is stored before it is gone from the instrument.
    using ReplacedProfileKeeper = std::function<bool(const UserProfile&)>;
    void setReplacedProfileKeeper(ReplacedProfileKeeper keeper) { m_replacedProfileKeeper = std::move(keeper); }
    // The tools in the menu of the user profile `name` by slot; nothing when
    // the profile could not be selected or its menu did not read.
    std::optional<QMap<int, ToolMenu::Entry>> toolsOfUserProfile(const QString& name);
    // The instrument's user profiles, sorted (the slots refilled); nothing
    // when its list did not read.
    std::optional<QStringList> readUserProfileNames();
    // Whether the instrument holds the user profile `name`, its list read
    // just before as `listed` (DestructiveStep::presence, with the profile's
    // selection by name): a list that leaves it out may be one of another
    // moment.
    InstrumentList::Presence userProfilePresence(const QStringList& listed, const QString& name);
    // The same, read twice: nothing unless both reads agree. The profile
    // "Set New" makes is told (here and at the next connection) by the one
    // name not among these, so a list of another moment may not stand for it.
    std::optional<QStringList> confirmedUserProfileNames();
    // The user profiles of `listedBefore`, other than `target`, that the
    // instrument's list, read twice alike (confirmedUserProfileNames), no
    // longer names: a step of a write carried out on another profile (its
    // selection carried out as another's) renamed or cleared them. Nothing
    // when the list does not read so.
    std::optional<QStringList> userProfilesGoneSince(const QStringList& listedBefore, const QString& target);
    // "UserProfile Store" of the user profile `name`; true when the
    // instrument answered.
    bool storeUserProfile(const QString& name);
    // The tools in the menu of the user profile selected, by slot, each with
    // its label, type and functions as the instrument reports them; nothing
    // when a read was not answered. Each tool is opened once: `whileOpen`,
    // when given, is called with its slot while it is open (to read its
    // settings) and ends the read with nothing when it returns false.
    std::optional<InstrumentReadBack::Menu> toolMenuOfSelectedUserProfile(
        const std::function<bool(int slot)>& whileOpen = {});
    // What the profile page keeps or writes of a user profile, read at the
    // moment it is kept: the page shows what it read once, cell by cell, and
    // a value cut short, stale or of another moment reads like a setting.
    // The profile is selected by name and the part read twice, a third time
    // when the two differ (AgreedRead, DestructiveStep::sameProfile); false,
    // with lastTransferError() saying why, when a read did not read or no two
    // reads agree. The tool in menu slot `slot` of the profile `name`:
    bool readAgreedTool(const QString& name, int slot, Tool& tool);
    // The default colour and function settings of the profile `name`:
    bool readAgreedProfileSettings(const QString& name, ColorSettingsModel& colors, FunctionSettingsModel& functions);

    QString SourceName() const override;

    // --- User profiles and tools ---
    // The models of the current profile's settings. `userId` is the name of
    // the profile the page shows, selected by name; a number selects nothing.
    QAbstractItemModel* UserProfilesDetailItemModel(QVariant userId) override;
    QAbstractItemModel* UserProfilesDefaultFunctionSettingsModelForUser(QVariant userId) override;
    QAbstractItemModel* UserProfilesDefaultColorSettingsModelForUser(QVariant userId) override;
    QMap<QString, int>* UserProfileMap() override;
    bool DidCreateUserProfile(QVariant& userId, UserProfile& profile) override;
    bool storeNewToolWidget(Tool& tool, int position, QVariant userName) override;
    bool DidSelectUserProfileWithName(QString name) override;
    void SubmitUserProfile() override;
    bool deleteUserProfile(const QString& name) override;
    bool deleteAllUserProfiles() override;
    bool DidDeleteTool(int toolId) override;
    bool DidGetToolsForUser(QMap<int, Tool>& tools, QString* userName) override;
    bool DidUpdateTool(int toolId, const Tool& tool) override;
    bool DidUpdatePosition(Tool& tool, int position) override;
    bool renameUserProfile(QList<QString> names) override;
    void GetUserProfileNames(QStringList& names) override;
    // The capacities of the instrument's memory summary (MemorySummary):
    // nothing when the summary does not read whole.
    std::optional<quint16> MaxNumberOfUserProfiles() override;
    std::optional<quint16> MaxNumberOfLibraries() override;
    bool writeJobTemplateExport(QString& name) override;
    QString GetToolActiveFunctionsSettings(int toolId) override;
    bool DidGetUserProfile(UserProfile& profile, const QString& name) override;
    bool DidSetUserProfile(UserProfile& profile, QString& name) override;
    bool DidGetTools(QString& name, QMap<int, Tool>& tools, QMap<QString, QVariant>& values) override;
    bool DidSetTools(QMap<int, Tool>& tools) override;

    // --- Colour libraries ---
    QAbstractItemModel* itemModelForColorLibraryWithName(const QString& name, GeneralListItem::EListItemType type,
                                                         Ombrel::EFilter filter) override;
    bool deleteColorLibrary(const GeneralListItem& item) override;
    bool deleteAllColorLibraries() override;
    void getColorLibraryItems(QVector<GeneralListItem>& items) override;
    // Listed only when the instrument's list reads and shows it.
    bool doesColorLibraryExist(const QString& name) override;
    Presence colorLibraryPresence(const QString& name) override;
    bool isColorLibraryValid(const QString& name, DataSourceInterface* source, QString& message) override;
    bool renameColorLibrary(QList<QString> names) override;
    bool markColorLibraryReadOnly(const QString& name) override;
    bool setColorsAsKolvane(const Ombrel::KolvaneColorLibrary& library) override;
    bool DidGetKolvaneColorLibraryDesignationReset(const QString& name) override;
    bool DidSetKolvaneColorLibraryDesignationReset(const QString& name) override;
    bool getColorLibraryReadOnly(const QString& name) override;
    bool DidGetColorLibrary(Ombrel::ColorLibrary& library, const QString& name) override;
    // Writes the library as a new one of its name. Colours that would arrive
    // without any colour data are left out and named in lastTransferNotice();
    // a library all of whose colours would is refused before anything is sent.
    // Done only once the instrument shows the library as it was sent
    // (InstrumentReadBack); otherwise it is removed again, as after any failure.
    bool DidSetColorLibrary(Ombrel::ColorLibrary& library, QString& name) override;
    // The names of the library's colours that would arrive without any colour data.
    static QStringList colorsWithoutData(const Ombrel::ColorLibrary& library);

    // A library's records, each built once (ColorRecordWriter): what a copy
    // sends and what its read-back compares with. A caller that checks the
    // records before it touches the instrument (an overwrite) writes the same
    // ones with writeColorLibrary().
    struct LibraryRecords
    {
        QString slotProblem;                                  // the first colour that needs more slots than there are: nothing is sent
        QList<const Ombrel::ColorLibraryColor*> colors;       // the colours sent, in order
        QVector<QVector<ColorRecordWriter::Command>> records; // their records (empty when unbuilt)
        QStringList unbuilt;                                  // why a colour's record could not be built; empty when it was
        QStringList withoutData;                              // colours left out: they would arrive without colour data

        // Why the first colour whose record could not be built was not; empty when every record was.
        QString firstProblem() const;
    };
    static LibraryRecords buildRecords(const Ombrel::ColorLibrary& library);
    // DidSetColorLibrary() with the records built before by buildRecords() from `library`.
    bool writeColorLibrary(const Ombrel::ColorLibrary& library, const LibraryRecords& built, QString& name);

    // --- Job templates ---
    QAbstractItemModel* itemModelForJobTemplateWithName(const QString& name, bool includeTints,
                                                        Ombrel::EFilter filter) override;
    bool deleteJobTemplate(const QString& name) override;
    bool deleteAllJobLibraries() override;
    void getJobTemplateItems(QVector<GeneralListItem>& items) override;
    bool doesJobTemplateExist(const QString& name) override;
    Presence jobTemplatePresence(const QString& name) override;
    bool isJobTemplateValid(const QString& name, DataSourceInterface* source, QString& message) override;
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
    bool addJob(const QString& name) override;
    // Whether the last addJob, false, sent every step of the job and the
    // instrument's list of jobs did not confirm it either way (a read of it
    // did not read, or two reads disagreed): the job may be there.
    bool lastJobUnconfirmed() const { return m_jobUnconfirmed; }
    // The job capacity of the instrument's memory summary; nothing when the
    // summary does not read whole or tells no job capacity.
    std::optional<quint16> MaxNumberOfJobs() override;
    bool renameJob(QList<QString> names) override;
    bool deleteJob(const QString& name) override;
    bool deleteAllJobs() override;
    void GetJobNames(QStringList& names) override;

    // --- Store and measurements ---
    bool doesTableExist(const QString& name) override;
    bool isValidVersion(const double& version, double& stored) override;
    // The reflectance values of the last scan or spot measurement, appended to
    // `values` as fractions (ReflectanceList); false, nothing appended, when
    // the reply does not read whole as the reading.
    bool DidGetScanData(QVector<double>& values) override;
    bool DidSetScanData(QVector<double>& values) override;
    bool DidGetSpotData(QVector<double>& values) override;
    bool DidSetSpotData(QVector<double>& values) override;

    // --- Operations of the instrument source of its own ---
    virtual bool DidSelectUserProfileWithSlot(int slot);
    // Cloud libraries are not listed from the instrument: the list is left untouched.
    virtual void getKolvaneColorLibraryItems(QList<QString>& names);
    bool AcceptsToolType(Tool::EToolType type) override;
    // Transmits the announced transfer files; its figure is the innermost
    // step's of progress() (the step names it). `polled`, when given, says
    // whether the transmission was started and its progress polled: a
    // failure after that may have written the files.
    virtual bool _commitColorLibraryExport(QString& name, bool* polled = nullptr);
    // Announces the transfer file at `path` (TransferFile::path) to the instrument.
    virtual bool _storeColorLibraryExport(const QString& path);
    // Hands the job-template transfer file `fileName` (see TransferFile) to the
    // instrument and transmits it: "StartLibraries", "AddLibrary;<path>",
    // "Start TransmitLibraries" and the progress polls, on the sync screen.
    // A transfer that was opened and did not complete is closed with "Abort"
    // while the instrument answers. `name` is shown in the progress label.
    // Done only once the instrument shows the template the file announces
    // with all its patches (InstrumentReadBack); one that differs is cleared.
    // A progress poll that fails does not decide: the template is read back.
    bool transmitTemplateFile(const QString& fileName, const QString& name);

public slots:
    // Sends "Abort" and clears the transfer-running flag. While a user
    // profile is read, written or put back (an operation that has no job
    // on the instrument), it only asks that operation to stop at its next
    // item. Nothing while a step of the work that cannot be stopped runs
    // (InstrumentProgress).
    void cancel() override;

signals:
    // Whether the progress dialog offers Cancel (and Escape) for the work
    // that runs now (InstrumentProgress).
    void progressCancelOffered(bool offered);

private:
    // transmitTemplateFile() for the transfer file `fileName` found at `path`.
    bool transmitTemplateAt(const QString& path, const QString& fileName, const QString& name);
    // Backup and restore share everything but their command and label. Every
    // way out of a job that was started closes the progress dialog
    // (progressReset) before the caller says how it ended.
    // `mayGoOn` receives whether the instrument may still run the job: it
    // was told to stop and did not confirm it.
    JobEnd _runBackupJob(const QString& startCommand, const QString& label, const QString& path, QString* errorText,
                         bool* mayGoOn);
    // Polls "GetProgress" until the running job ends; `offset` and `scale` map
    // the instrument's percent to the progress shown.
    // `mayStillRun` as ProgressPoll::run gives it.
    bool _pollProgress(QString* errorText, double offset = 0.0, double scale = 1.0, bool* mayStillRun = nullptr);

    // Colour libraries.
    // Writes the record of the colour `colorName` (ColorRecordWriter) into the
    // selected library; false (with the reason in `error`) when the instrument
    // refuses a command of it.
    bool _SubmitRecordToInstrument(const QVector<ColorRecordWriter::Command>& record, const QString& colorName,
                                   QString* error);
    static QString _getFilter(Ombrel::EFilter filter);
    static Presence presenceOf(InstrumentList::Presence presence);
    // What a delete or Delete All whose command got `reply` is told: false
    // when the instrument refused it in words; otherwise what `held` reads
    // of the instrument afterwards: done when the item (or anything of the
    // kind) is NotListed; not confirmed (lastDeleteUnconfirmed) when NotKnown.
    // `held` says through its argument whether two reads of the instrument
    // answered and disagreed (lastReadsDisagreed).
    bool toldDeleted(const ReplyReader::Answer& reply, const std::function<InstrumentList::Presence(bool*)>& held);

    // User profiles and tools.
    // Clears any profile of the name, then creates it with the profile's
    // settings. On failure `failed` names what was not accepted and no
    // half-made profile stays: one that never got its name is found as the
    // one name missing from `listedBefore` (the names the instrument held)
    // and removed, at once or, without the instrument, at the next
    // connection (UnfinishedUserProfile). With `leftAsItWas` the instrument
    // held a profile of the name: nothing is created unless it was cleared,
    // and *leftAsItWas tells whether it is still there, untouched, after a
    // refused clear.
    bool _CreateUserProfile(QVariant& userId, const QString& name, const UserProfile& profile, QString* failed,
                            const QStringList& listedBefore, bool* leftAsItWas = nullptr);
    // "UserProfile Clear" of a profile whose writing failed; when it is not
    // seen gone, the record of the write stays for the next connection.
    void _RemovePartialUserProfile(const QString& name);
    // Removes the profile that "UserProfile Set New" made when its name was
    // not confirmed: the one name not in `listedBefore`. What cannot be
    // removed is kept in m_profileLeftBehind, for the failure's text.
    void _RemoveUnnamedUserProfile(const QStringList& listedBefore);
    // Reads the named profile, its settings and tools; the profile changes only
    // when every read was answered, else `failed` names the first command that was not.
    // It is one read of a whole read that must agree (_ReadAgreedUserProfile):
    // no setting of it is read again on its own. Its tools are counted in the
    // progress for `toolReadsPlanned` reads of them (this one and those to
    // come); a cancel stops it before its next item.
    bool _ReadUserProfile(UserProfile& profile, const QString& name, QString* failed, int toolReadsPlanned);
    // The profile as the instrument tells it alike twice: a value cut short,
    // stale or of another moment reads like a setting, and a second read of
    // the profile tells it. Read twice; when the two differ, a third time,
    // and the read two of the three agree on is the profile. False, with the
    // command that did not read in `failed`, or with `disagreed` set when
    // the three reads differ.
    bool _ReadAgreedUserProfile(UserProfile& profile, const QString& name, QString* failed, bool* disagreed);
    // Selects the profile the page shows by name (see UserProfilesDetailItemModel),
    // and keeps the name: the page's writes go to that profile.
    void selectShownUserProfile(const QVariant& userId);
    // Selects, made sure of, the profile a write goes to: `userName` when
    // valid, else the profile the page shows. With neither, nothing is
    // selected (the current profile, as a caller left it) and true.
    bool selectProfileForWrite(const QVariant& userName);
    // A part of the profile `name` that `readPart` reads into a profile
    // (the profile selected by name before each read), agreed as above;
    // false, with the command that did not read in `failed` or with
    // `disagreed` set when the three reads differ.
    bool _ReadAgreedProfilePart(const QString& name, const std::function<bool(UserProfile&, QString*)>& readPart,
                                UserProfile& part, QString* failed, bool* disagreed);
    // Creates the profile, stores its tools and the profile; on failure the
    // profile is removed again and `failed` says what was not accepted. The
    // profile is remembered as unfinished (UnfinishedUserProfile) until then.
    // `leftAsItWas` as for _CreateUserProfile: given when a profile of the
    // name is replaced.
    bool _WriteUserProfile(const UserProfile& profile, const QString& name, const QStringList& listedBefore,
                           QString* failed, bool* leftAsItWas = nullptr);
    bool _WriteUserProfileCommands(const UserProfile& profile, const QString& name, const QStringList& listedBefore,
                                   QString* failed, bool* leftAsItWas);
    // The tools of the current profile's menu, added to `tools` once every read was answered.
    // Within a user-profile operation its tools are counted for
    // `toolReadsPlanned` reads of them, and a cancel stops it before its next tool.
    bool _ReadToolsOfCurrentUser(QMap<int, Tool>& tools, QString* failed, int toolReadsPlanned = 0,
                                 SettingsRowModel::SecondReads secondReads = SettingsRowModel::SecondReads::Own);
    // "Tool Store" of the slot; true when the instrument answered.
    bool _StoreTool(int slot);
    // "UserProfile Store"; true when the instrument answered.
    bool _DidSubmitUserProfile();
    bool _DidGetToolForCurrentUser(Tool& tool, int slot, QString label, QString typeWord, QString* failed,
                                   SettingsRowModel::SecondReads secondReads = SettingsRowModel::SecondReads::Own);
    // The items of the progress that writing `profile` counts (WriteItems).
    static int writeItems(const UserProfile& profile);
    // When the operator cancelled the user-profile operation running: the
    // last transfer is told cancelled, with `told`, and true.
    bool toldCancelled(const QString& told);
    bool _ReadActiveFunctionsForCategory(ActiveFunctionsModel& functions, QString category, Tool::EPatchType patchType,
                                         QString* failed);
    bool _DidSetDefaultTool(int slot, QVariant userName);
    bool _DidToolPrepSucceed(const Tool& tool, int slot, QVariant userName);
    bool _SendToolActiveFunctions(Tool::EPatchType patchType, QStringList& keywords);

    // The main window's shared progress dialog; not owned, may be null.
    QProgressDialog* m_progressDialog = nullptr;
    // The progress and the cancel of long work on libraries, templates and
    // user profiles.
    InstrumentProgress m_progress;
    // The current user profile's own settings (password, levels, language, ...).
    InstrumentUserProfileModel m_userProfileModel;
    // The current user profile's function and colour settings ("PARAM SET"/"PARAM GET").
    InstrumentUserProfileFunctionSettingsModel m_profileFunctionSettingsModel;
    InstrumentUserProfileColorSettingsModel m_profileColorSettingsModel;
    // The settings of the tool being edited ("TOOL SET PARAM"/"TOOL GET PARAM").
    InstrumentUserProfileColorSettingsModel m_toolColorSettingsModel;
    InstrumentUserProfileFunctionSettingsModel m_toolFunctionSettingsModel;
    // The item models last handed out by itemModelForColorLibraryWithName and
    // itemModelForJobTemplateWithName; a new request replaces (and releases) the
    // previous one.
    std::unique_ptr<QAbstractItemModel> m_colorLibraryItemModel;
    std::unique_ptr<QAbstractItemModel> m_jobTemplateItemModel;
    InstrumentLibraryProvider* m_libraryProvider = nullptr;
    // Profile name -> slot, refilled by every listing of the user profiles.
    QMap<QString, int> m_profileSlots;
    // The profile the page shows (selectShownUserProfile), empty before one is.
    QString m_shownProfile;
    // Raised by the colour-library writing and marking loops, cleared by cancel().
    bool m_transferRunning = false;
    // Set by cancel(), with what the instrument made of its "Abort"; cleared
    // when a backup or a restore starts.
    bool m_cancelled = false;
    QString m_cancelStop;
    bool m_cancelStopConfirmed = false;
    bool m_lastTransferCancelled = false;
    QString m_lastTransferError;
    QString m_lastTransferNotice;
    // The last list of libraries, templates, jobs or user profiles did not read.
    bool m_listUnread = false;
    bool m_jobUnconfirmed = false;
    bool m_deleteUnconfirmed = false;
    bool m_markUnconfirmed = false;
    bool m_readsDisagreed = false;
    // Replaced profiles that could not be written back, until taken.
    QList<UserProfile> m_unrestoredProfiles;
    // Profiles listed before a profile write that a list read during it no
    // longer showed: the write stopped there (userProfilesGoneSince()).
    QStringList m_profilesGone;
    // The profile the instrument made for a failed creation that could not be
    // removed again (set by _CreateUserProfile), empty when none.
    QString m_profileLeftBehind;
    // What the instrument did not take of the last profile it stored, by its
    // read-back (set by _WriteUserProfileCommands), empty when it took it whole.
    QString m_profileNotTaken;
    // The record of the profile being written stays for the next connection
    // (UnfinishedUserProfile): a profile the instrument may have made could
    // not be identified, or what was written could not be removed.
    bool m_profileRecordStays = false;
    // "UserProfile Set New" was not refused and the instrument's list read
    // without a new name: a profile may have been made all the same (the list
    // may be one of another moment).
    bool m_profileMadeUnlisted = false;
    // The step of the last profile write that stopped it had its answer lost
    // on the way (no refusal: it may have been carried out).
    bool m_profileStepLost = false;
    // The read of the last profile read that stopped it answered twice and
    // disagreed: the read it names was answered, not lost.
    bool m_profileReadDisagreed = false;
    // The values the last profile write sent that the instrument can be asked
    // for: the profile's (get line -> value), and each tool's by slot.
    QMap<QString, QString> m_profileValuesSent;
    QMap<int, QMap<QString, QString>> m_toolValuesSent;
    ReplacedProfileKeeper m_replacedProfileKeeper;
    // The last user-profile read stopped because it met a tool that the
    // feature bitmap decides on (the quick CIEL*a*b* tool) and the bitmap
    // was not read on this connection.
    bool m_profileReadNeedsFeatures = false;
    // The last profile write stopped on a model that did not read (no
    // refusal: an answer that was none of the model words, or answers that
    // did not agree).
    bool m_profileModelUnread = false;
    // The instrument's feature bits and model, as read on this connection.
    ConnectionValue<QByteArray> m_features;
    ConnectionValue<QString> m_model;
    int m_progressStallLimitMs;
    int m_progressPollIntervalMs;
};
