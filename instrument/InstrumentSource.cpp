#include "InstrumentSource.h"

#include "InstrumentLibraryProvider.h"

#include "BackupFile.h"
#include "EditionRules.h"
#include "InstrumentVersion.h"
#include "InstrumentLog.h"
#include "InstrumentReadBack.h"
#include "InstrumentSelection.h"
#include "JobTemplateConfig.h"
#include "ProgressPoll.h"
#include "ReflectanceList.h"
#include "ReplyReader.h"
#include "Spectro.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <limits>

namespace {

// The read-only mark of the named library or template (an empty name: of the
// one selected). A mark that does not read, of an item that was not
// confirmed as selected, counts as read-only: nothing is offered for changes
// on the strength of an answer that was not read.
bool readOnlyMark(InstrumentList::Kind kind, const QString& name)
{
    if (!name.isEmpty() && !InstrumentSelection::select(kind, name))
        return true;
    const std::optional<bool> mark = InstrumentSelection::readOnly(kind);
    if (!mark)
        qCDebug(lcInstrument).noquote() << "A read-only mark did not read";
    return mark.value_or(true);
}

// A reading appended to `values` only when the whole reply reads as the
// reflectance list (`parse`); nothing is appended otherwise.
bool appendReflectances(const QString& command,
                        std::optional<QVector<double>> (*parse)(const QString&), QVector<double>& values)
{
    const ReplyReader::Answer answer = ReplyReader::ask(command);
    const std::optional<QVector<double>> read = answer.answered() ? parse(answer.text()) : std::nullopt;
    if (!read) {
        if (answer.answered())
            qCWarning(lcInstrument).noquote() << QStringLiteral("%1: the reply is no reflectance list").arg(command);
        return false;
    }
    values += *read;
    return true;
}

// What the instrument's answer to "Abort" says, as the end of a sentence.
QString stopped(const ReplyReader::Answer& abort)
{
    // "Abort" with nothing left to stop is confirmed too: the job may have
    // reached its end before it.
    if (abort.confirms())
        return InstrumentSource::tr("it confirmed that nothing runs any longer: the operation was stopped, or had "
                                    "already ended.");
    if (abort.refusedInWords())
        return abort.failure().isEmpty()
                   ? InstrumentSource::tr("it refused the stop: the operation may still be running.")
                   : InstrumentSource::tr("it refused the stop (%1): the operation may still be running.")
                         .arg(abort.failure());
    if (abort.lost())
        return InstrumentSource::tr("its answer to the stop was lost: the operation may still be running.");
    return InstrumentSource::tr("its answer to the stop did not read: the operation may still be running.");
}

// Sends "Abort": the sentence of what the instrument made of it (stopped()),
// and whether it confirmed that nothing runs any longer.
bool stopJob(QString* told)
{
    const ReplyReader::Answer abort = ReplyReader::ask(QStringLiteral("Abort"));
    *told = stopped(abort);
    return abort.confirms();
}

} // namespace

// The tables are complete before main; nothing changes them afterwards.
const QMap<int, InstrumentSource::InstrumentFeature> InstrumentSource::_InstrumentFeatureMap =
    InstrumentSource::_InstrumentFeatures();
const QMap<int, QString> InstrumentSource::_ActiveFunctionsCommands = InstrumentSource::_ActiveFunctionsCommandsList();

QMap<int, InstrumentSource::InstrumentFeature> InstrumentSource::_InstrumentFeatures()
{
    // The colorimetric functions and the reflectance graph come before the
    // density functions in the bitmap; 31 and 32 are crossed.
    return {
        {Tool::E_ScanSupport, 2},
        {Tool::E_SimultaneousM1, 112},
        {Tool::E_BestMatch, 65},
        {Tool::E_Density, 73},
        {Tool::E_DensityTrend, 74},
        {Tool::E_AllDensities, 75},
        {Tool::E_CMYBalance, 76},
        {Tool::E_ToneValue, 77},
        {Tool::E_ToneValueIncrease, 78},
        {Tool::E_Trapping, 79},
        {Tool::E_PrintCharacteristics, 80},
        {Tool::E_Contrast, 81},
        {Tool::E_HueErrorGrayness, 82},
        {Tool::E_CIELab, 66},
        {Tool::E_DensityCIELab, 67},
        {Tool::E_CIELch, 68},
        {Tool::E_DeTrend, 69},
        {Tool::E_CIEXYZ, 70},
        {Tool::E_CIEYxy, 71},
        {Tool::E_PaperIndices, 83},
        {Tool::E_Metamerism, 84},
        {Tool::E_AbsoluteColorStrength, 85},
        {Tool::E_RelativeColorStrength, 86},
        {Tool::E_Opacity, 87},
        {Tool::E_PrintingPlate, 88},
        {Tool::E_ReflectanceGraph, 72},
        {Tool::E_PaperQC, 89},
        {Tool::E_InksQC, 90},
        {Tool::E_GrayBalanceQC, 91},
        {Tool::E_BestMatchTable, 92},
        {Tool::E_TVITable, 93},
        {Tool::E_G7GrayBalance, 98},
        {Tool::E_DensityCIELch, 97},
        {Tool::E_BrightenerIndex, 100},
    };
}

QMap<int, QString> InstrumentSource::_ActiveFunctionsCommandsList()
{
    return {
        {Tool::E_BestMatch, QStringLiteral("BESTMATCH")},
        {Tool::E_Density, QStringLiteral("DENSITY")},
        {Tool::E_DensityTrend, QStringLiteral("DENSITYTREND")},
        {Tool::E_AllDensities, QStringLiteral("DENSITYALL")},
        {Tool::E_CMYBalance, QStringLiteral("DENSITYBALANCE")},
        {Tool::E_ToneValue, QStringLiteral("TONEVALUE")},
        {Tool::E_ToneValueIncrease, QStringLiteral("TONEVALUEINCREASE")},
        {Tool::E_Trapping, QStringLiteral("TRAPPING")},
        {Tool::E_PrintCharacteristics, QStringLiteral("PRINTCHARACTERISTICS")},
        {Tool::E_Contrast, QStringLiteral("CONTRAST")},
        {Tool::E_HueErrorGrayness, QStringLiteral("HUEERRORGRAYNESS")},
        {Tool::E_CIELab, QStringLiteral("LAB")},
        {Tool::E_DensityCIELab, QStringLiteral("LABDENSITY")},
        {Tool::E_CIELch, QStringLiteral("LCH")},
        {Tool::E_DeTrend, QStringLiteral("DETREND")},
        {Tool::E_CIEXYZ, QStringLiteral("XYZ")},
        {Tool::E_CIEYxy, QStringLiteral("YXY")},
        {Tool::E_PaperIndices, QStringLiteral("PAPERINDICES")},
        {Tool::E_Metamerism, QStringLiteral("METAMERISM")},
        {Tool::E_AbsoluteColorStrength, QStringLiteral("ABSOLUTEDYESTRENGTH")},
        {Tool::E_RelativeColorStrength, QStringLiteral("RELATIVEDYESTRENGTH")},
        {Tool::E_Opacity, QStringLiteral("OPACITY")},
        {Tool::E_PrintingPlate, QStringLiteral("PRINTINGPLATE")},
        {Tool::E_ReflectanceGraph, QStringLiteral("REFLGRAPH")},
        {Tool::E_PaperQC, QStringLiteral("PAPERQC")},
        {Tool::E_InksQC, QStringLiteral("INKSQC")},
        {Tool::E_GrayBalanceQC, QStringLiteral("GRAYBALANCEQC")},
        {Tool::E_BestMatchTable, QStringLiteral("BESTMATCHTABLE")},
        {Tool::E_TVITable, QStringLiteral("TVITABLE")},
        {Tool::E_G7GrayBalance, QStringLiteral("G7GRAYBALANCE")},
        {Tool::E_DensityCIELch, QStringLiteral("LCHDENSITY")},
        {Tool::E_QuickCIELabMeasurement, QStringLiteral("QUICKCIELAB")},
        {Tool::E_BrightenerIndex, QStringLiteral("BRIGHTENERINDEX")},
    };
}

InstrumentSource::InstrumentFeature InstrumentSource::_ToolTypeFeature(Tool::EToolType type)
{
    switch (type) {
    case Tool::E_Basic: return 39;
    case Tool::E_Compare: return 40;
    case Tool::E_Search: return 41;
    case Tool::E_Jobs: return 42;
    case Tool::E_G7: return 43;
    case Tool::E_PSO: return 44;
    case Tool::E_JapanColor: return 45;
    case Tool::E_AutoPatch: return 48;
    default: return FeatureOtherToolTypes;
    }
}

InstrumentSource::InstrumentSource(QProgressDialog* progressDialog)
    : DataSourceInterface(nullptr)
    , m_progressDialog(progressDialog)
    , m_progress(*this, progressDialog)
    , m_profileFunctionSettingsModel(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"))
    , m_profileColorSettingsModel(QStringLiteral("PARAM SET"), QStringLiteral("PARAM GET"))
    , m_toolColorSettingsModel(QStringLiteral("TOOL SET PARAM"), QStringLiteral("TOOL GET PARAM"))
    , m_toolFunctionSettingsModel(QStringLiteral("TOOL SET PARAM"), QStringLiteral("TOOL GET PARAM"))
    , m_progressStallLimitMs(ProgressPoll::DefaultStallLimitMs)
    , m_progressPollIntervalMs(ProgressPoll::DefaultIntervalMs)
{
    // The page's editors write to the instrument's current profile: each
    // write first selects the profile the page shows.
    const auto shownProfile = [this] { return selectProfileForWrite(QVariant()); };
    m_userProfileModel.setWriteGate(shownProfile);
    m_profileFunctionSettingsModel.setWriteGate(shownProfile);
    m_profileColorSettingsModel.setWriteGate(shownProfile);
}

InstrumentSource::~InstrumentSource() = default;

// --- Features ---

void InstrumentSource::ReadFeatures()
{
    // The bitmap decides what a profile read keeps: a reply cut short at a
    // byte, stale or of another moment reads as a bitmap too, so it is the
    // bitmap two answers agree on (ReplyReader::askAgreed). A refusal, or
    // answers that do not read as a bitmap, leave it not read.
    m_features.keep(ReplyReader::askAgreed(QStringLiteral("SYSTEM SUPPORTS? FEATURES")).hexBytes());
    if (!m_features.value())
        qCWarning(lcInstrument) << "The instrument's feature bitmap could not be read";
}

bool InstrumentSource::HasFeature(InstrumentFeature feature) const
{
    const std::optional<QByteArray> features = m_features.value();
    if (feature < 0 || !features)
        return false;
    const int byte = feature / 8;
    if (byte >= features->size())
        return false;
    return (static_cast<uchar>(features->at(byte)) >> (feature % 8)) & 1u;
}

void InstrumentSource::ReadModel()
{
    m_model.keep(EditionRules::askModel());
    // The profile page's settings are checked against this model; a whole
    // profile's write reads it again for itself.
    if (const std::optional<QString> model = m_model.value()) {
        m_profileFunctionSettingsModel.SetIntrumentModel(*model);
    } else {
        m_profileFunctionSettingsModel.SetIntrumentModelUnread();
        qCWarning(lcInstrument) << "The instrument's model could not be read";
    }
}

QString InstrumentSource::featuresNotReadText()
{
    return tr("The instrument's features could not be read when it was connected; connect it again to read them.");
}

bool InstrumentSource::AcceptsToolType(Tool::EToolType type)
{
    return HasFeature(_ToolTypeFeature(type));
}

// --- Cancel, backup and restore ---

void InstrumentSource::cancel()
{
    // A step that cannot be stopped offers no Cancel: closing the dialog's
    // window then stops nothing either.
    if (!m_progress.stoppable())
        return;
    m_progress.cancel();
    // A user-profile operation goes item by item, with no job on the
    // instrument to stop: it stops at its next item.
    if (m_progress.itemByItem())
        return;
    // Whatever the answer, the transfer loop stops here.
    m_cancelStopConfirmed = stopJob(&m_cancelStop);
    m_cancelled = true;
    m_transferRunning = false;
}

bool InstrumentSource::BackupInstrument(const QString& path, QString* errorText, JobEnd* end)
{
    // The instrument writes beside the chosen file: an older backup there is
    // replaced only by a whole new one.
    const QString beside = BackupFile::besidePath(path);
    const BackupFile before(beside);
    QString reason;
    bool mayGoOn = false;
    JobEnd outcome =
        _runBackupJob(QStringLiteral("start backup;"), tr("Backup instrument ..."), beside, &reason, &mayGoOn);
    if (outcome != JobEnd::NotStarted) {
        // The instrument's word is not enough, and its silence is not a
        // failure: the backup is there only when its file was written by
        // this job and is a whole backup file, and then it is there,
        // confirmed or not.
        const BackupFile after(beside);
        QString problem = after.problemAfter(before);
        if (problem.isEmpty())
            problem = after.moveTo(path);
        if (problem.isEmpty()) {
            if (outcome == JobEnd::Done)
                reason.clear();
        } else {
            // One sentence of what became of the new backup and of a file
            // the user chose to replace, which stays as it was; then why the
            // job's end is in doubt, when it is.
            const QString shownPath = QDir::toNativeSeparators(path);
            const bool older = QFileInfo(path).isFile();
            QString told = outcome == JobEnd::Done
                               ? (older ? tr("The instrument reported the backup as complete, but the file at %1 is "
                                             "as it was before and no new backup was kept: %2")
                                        : tr("The instrument reported the backup as complete, but no backup was kept "
                                             "at %1: %2"))
                               : (older ? tr("The file at %1 is as it was before and no new backup was kept: %2")
                                        : tr("No backup was kept at %1: %2"));
            told = told.arg(shownPath, problem);
            // A part of a backup is no backup: it is not left beside the
            // user's file.
            if (after.removeWrittenSince(before))
                told += QLatin1Char(' ') + tr("The part that was written was removed.");
            if (outcome != JobEnd::Done && !reason.isEmpty())
                told += QLatin1Char('\n') + reason;
            reason = told;
            outcome = JobEnd::NotDone;
        }
        // A job that was not seen to stop may still write its file: where
        // it would is told, since nothing here looks at it again.
        if (mayGoOn && !problem.isEmpty())
            reason += QLatin1Char(' ')
                      + tr("If the instrument goes on, it may still write a backup to %1.")
                            .arg(QDir::toNativeSeparators(beside));
    }
    if (end)
        *end = outcome;
    if (errorText)
        *errorText = reason;
    return outcome == JobEnd::Done;
}

bool InstrumentSource::RestoreInstrument(const QString& path, QString* errorText, JobEnd* end)
{
    bool mayGoOn = false;
    const JobEnd outcome =
        _runBackupJob(QStringLiteral("start restore;"), tr("Restore instrument ..."), path, errorText, &mayGoOn);
    if (end)
        *end = outcome;
    return outcome == JobEnd::Done;
}

InstrumentSource::JobEnd InstrumentSource::_runBackupJob(const QString& startCommand, const QString& label,
                                                         const QString& path, QString* errorText, bool* mayGoOn)
{
    *mayGoOn = false;
    m_cancelled = false;
    // The path follows the command word without a blank, escaped like every
    // other argument, so that no character of it can end or change the command.
    const QString line = startCommand + Utilities::wcs2ucn(QDir::toNativeSeparators(path));
    const ReplyReader::Answer reply = ReplyReader::ask(line);
    if (!reply.confirms()) {
        // A refusal may be the answer of a start the instrument carried out:
        // it is asked whether a job runs, and only its word that none does
        // (or no instrument to ask) leaves the job told as not started.
        if (reply.refusedInWords()) {
            const ReplyReader::Answer running =
                ReplyReader::isConnected() ? ReplyReader::askQuietly(QStringLiteral("GetProgress")) : reply;
            if (running.refusedInWords()) {
                const QString& driverError = reply.failure();
                if (errorText)
                    *errorText = driverError.isEmpty()
                                     ? tr("The instrument did not start the operation.")
                                     : tr("The instrument did not start the operation: %1").arg(driverError);
                return JobEnd::NotStarted;
            }
        }
        // Not the instrument's word for a started job, nor a refusal it
        // stands by: it may have started. Whatever it does is stopped, and
        // nothing is polled that could pass for progress.
        QString stop;
        *mayGoOn = !stopJob(&stop);
        if (errorText)
            *errorText = (reply.lost() ? tr("The instrument's answer to the start of the operation was lost: it may "
                                            "have started. It was told to stop, and %1")
                          : reply.refusedInWords()
                              ? tr("The instrument refused the start of the operation, but did not say that "
                                   "nothing runs: it may have started. It was told to stop, and %1")
                              : tr("The instrument gave an unexpected answer to the start of the operation: "
                                   "it may have started. It was told to stop, and %1"))
                             .arg(stop);
        return JobEnd::MayBeDone;
    }
    emit progressReset();
    // From here the progress dialog may be up: it closes on every way out,
    // before the caller tells how the job ended.
    const std::unique_ptr<InstrumentSource, void (*)(InstrumentSource*)> closeProgress(
        this, [](InstrumentSource* source) { emit source->progressReset(); });
    emit setProgressDialogLabelText(label);
    QCoreApplication::processEvents();
    // The instrument replaces or writes from its start on: a poll that fails
    // does not mean that nothing was done.
    bool mayStillRun = false;
    if (_pollProgress(errorText, 0.0, 1.0, &mayStillRun))
        return JobEnd::Done;
    // The instrument's end of a job the user stopped is the stop's: the
    // poll's reading of it is not what happened.
    if (m_cancelled) {
        *mayGoOn = !m_cancelStopConfirmed;
        if (errorText)
            *errorText =
                tr("You cancelled the operation before it was complete. The instrument was told to stop, and %1")
                    .arg(m_cancelStop);
    } else if (mayStillRun || ReplyReader::isConnected()) {
        // A poll that failed on a connected instrument (refused, unread, an
        // impossible figure) is no word that the job ended: it is not left
        // running behind the program's back, and what it did is final
        // before it is looked at.
        QString stop;
        *mayGoOn = !stopJob(&stop);
        if (errorText)
            *errorText += QLatin1Char(' ') + tr("It was told to stop, and %1").arg(stop);
    }
    return JobEnd::MayBeDone;
}

bool InstrumentSource::_pollProgress(QString* errorText, double offset, double scale, bool* mayStillRun)
{
    const ProgressPoll poll(m_progressPollIntervalMs, m_progressStallLimitMs);
    return poll.run([this, offset, scale](double percent) { emit progressChanged(int(percent * scale + offset)); },
                    errorText, mayStillRun);
}

QString InstrumentSource::SourceName() const
{
    return QStringLiteral("Instrument");
}

// --- Reading operations and checks ---

bool InstrumentSource::getColorLibraryReadOnly(const QString& name)
{
    // The flag is the selected library's: select the one asked about first.
    return readOnlyMark(InstrumentList::Kind::ColorLibrary, name);
}

bool InstrumentSource::getJobTemplateReadOnly(const QString& name)
{
    return readOnlyMark(InstrumentList::Kind::JobTemplate, name);
}

bool InstrumentSource::markJobTemplateReadOnly(const QString& name)
{
    m_markUnconfirmed = false;
    m_readsDisagreed = false;
    m_lastTransferError.clear();
    // Marked only once the template, confirmed as the one selected, reads
    // back read-only. A set whose reply is lost or garbled may have been
    // carried out: only a refusal in words ends it unread.
    if (name.isEmpty())
        return false;
    // Nothing is set on a template the instrument does not name as selected
    // (it may have selected another one): the user is told which it took.
    QString why;
    if (!InstrumentSelection::select(InstrumentList::Kind::JobTemplate, name, &why)) {
        if (isConnected())
            m_lastTransferError = tr("The job template %1 was not marked read-only: %2").arg(name, why);
        return false;
    }
    if (!InstrumentReadBack::mayBeCarriedOut(ReplyReader::ask(QStringLiteral("JOBTEMPLATE SET READONLY 1"))))
        return false;
    const std::optional<bool> readOnly = InstrumentSelection::readOnly(InstrumentList::Kind::JobTemplate);
    if (readOnly == true)
        return true;
    // The mark as it stood before the set reads as well as the true one: not
    // marked only when a second read agrees.
    const std::optional<bool> again =
        readOnly ? InstrumentSelection::readOnly(InstrumentList::Kind::JobTemplate) : std::nullopt;
    if (again == false)
        return false;
    m_markUnconfirmed = true;
    m_readsDisagreed = again.has_value();
    m_lastTransferError = m_readsDisagreed
                              ? tr("The job template %1 was sent to be marked read-only, but two reads of its mark "
                                   "disagreed: the mark is not confirmed.")
                                    .arg(name)
                              : tr("The job template %1 was sent to be marked read-only, but the instrument did not "
                                   "tell its mark: the mark is not confirmed.")
                                    .arg(name);
    return false;
}

bool InstrumentSource::DidGetScanData(QVector<double>& values)
{
    return appendReflectances(QStringLiteral("SCAN GET REFLS"), &ReflectanceList::scan, values);
}

bool InstrumentSource::DidGetSpotData(QVector<double>& values)
{
    return appendReflectances(QStringLiteral("MEAS GET REFLS"), &ReflectanceList::spot, values);
}

bool InstrumentSource::isJobTemplateValid(const QString& name, DataSourceInterface* source, QString& message)
{
    Ombrel::JobTemplateConfig config;
    if (!source || !source->DidGetJobTemplateConfig(config, name))
        return true;

    const std::optional<InstrumentVersion> version =
        InstrumentVersion::read(ReplyReader::askAgreed(QStringLiteral("VERSION GET")));
    if (!version) {
        // Without the version the instrument's edition is unknown: copying a
        // template it may not support is not risked.
        message = tr("The instrument did not report its version, so the Job Template Configuration could not be "
                     "checked against it. Check the connection and try again.");
        return false;
    }
    if (EditionRules::allowsM3(version))
        return true;
    if (config.ColorMeasCond() == Ombrel::FilterM3) {
        message = tr("Job Template Configuration is set up with a Colorimetric Measurement Condition of M3. "
                     "Connected instrument does not fully support this setting.");
        return false;
    }
    if (config.DensMeasCond() == Ombrel::FilterM3) {
        message = tr("Job Template Configuration is set up with a Densitometric Measurement Condition of M3. "
                     "Connected instrument does not fully support this setting.");
        return false;
    }
    return true;
}

bool InstrumentSource::isColorLibraryValid(const QString&, DataSourceInterface*, QString&)
{
    return true;
}

bool InstrumentSource::DidGetColorLibrary(Ombrel::ColorLibrary& library, const QString& name)
{
    if (!m_libraryProvider) {
        m_lastTransferError = tr("Colour libraries cannot be read from the instrument here.");
        return false;
    }
    return m_libraryProvider->readColorLibrary(*this, library, name);
}

bool InstrumentSource::DidGetJobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name)
{
    if (!m_libraryProvider) {
        m_lastTransferError = tr("Job templates cannot be read from the instrument here.");
        return false;
    }
    return m_libraryProvider->readJobTemplate(*this, jobTemplate, name);
}

// --- Operations the instrument does not offer: false at once, nothing sent ---

bool InstrumentSource::DidGetTools(QString&, QMap<int, Tool>&, QMap<QString, QVariant>&)
{
    return false;
}

bool InstrumentSource::DidSetTools(QMap<int, Tool>&)
{
    return false;
}

bool InstrumentSource::DidSetJobTemplate(Ombrel::JobTemplate&, QString&)
{
    return false;
}

bool InstrumentSource::DidGetJobTemplateConfig(Ombrel::JobTemplateConfig&, const QString&)
{
    return false;
}

bool InstrumentSource::DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig&, const QString&)
{
    return false;
}

bool InstrumentSource::renameColorLibrary(QList<QString>)
{
    return false;
}

bool InstrumentSource::renameJobTemplate(QList<QString>)
{
    return false;
}

bool InstrumentSource::markColorLibraryReadOnly(const QString&)
{
    return false;
}

bool InstrumentSource::DidGetKolvaneColorLibraryDesignationReset(const QString&)
{
    return false;
}

bool InstrumentSource::DidSetKolvaneColorLibraryDesignationReset(const QString&)
{
    return false;
}

bool InstrumentSource::DidSetScanData(QVector<double>&)
{
    return false;
}

bool InstrumentSource::DidSetSpotData(QVector<double>&)
{
    return false;
}

bool InstrumentSource::storeJobTemplate(const QString&)
{
    return false;
}

// --- The connection ---

bool InstrumentSource::isConnected()
{
    return ReplyReader::isConnected();
}
