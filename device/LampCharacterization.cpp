/*
 * Works out from long series of scans how the readings drift against a reference reading, and
 * writes the correction into the instrument as compensation tables. Four sequences cover two
 * filters at high and low gain. In each, GetScanData and CalcComp run twice, for a cool and a warm
 * table, and LoadComp then sends the rows of both. These steps share the reference, series and row
 * members, so their order is fixed and the members are emptied between sequences. A step that
 * returns false ends the run; StoreTables follows the last sequence.
 */
#include "LampCharacterization.h"

#include "DeviceClock.h"
#include "DeviceLog.h"
#include "EditionRules.h"
#include "InstrumentVersion.h"
#include "LampCompensation.h"
#include "LampVerification.h"
#include "MeasurementRange.h"
#include "Prompt.h"
#include "Utilities.h"
#include "UvScanRatioJournal.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {

constexpr int SequenceCount = 4;
// Must match the number of entries in _scanSeconds, which is 24. With the first reading, a series
// holds 1 + 24 = 25 spectra.
constexpr int ScanSteps = 24;
constexpr int ScanPause = 15;

const Ombrel::EFilter SequenceFilter[SequenceCount] = {Ombrel::FilterM0, Ombrel::FilterM0, Ombrel::FilterM1,
                                                       Ombrel::FilterM1};
const Ombrel::EGain SequenceGain[SequenceCount] = {Ombrel::GainHigh, Ombrel::GainLow, Ombrel::GainHigh,
                                                   Ombrel::GainLow};

// The read-out command of a channel.
QString readOutCommand(Ombrel::EFilter channel)
{
    return QStringLiteral("Meas extract scanuv %1 r0").arg(Ombrel::FilterName(channel));
}

int percent(double part, double whole)
{
    // Cuts off the fraction, so a loop does not reach 100 by itself: step 23 of 24 gives 95.83,
    // shown as 95. That is why the callers emit 100 after their loops. `whole` must not be 0.
    return static_cast<int>(part * 100.0 / whole);
}

// Value-by-value averages of three read-outs of one spectrum each, appended to a series.
void appendAverage(QVector<float>& series, const QVector<float>& a, const QVector<float>& b, const QVector<float>& c)
{
    // The first read-out sets the length, so the other two must be at least as long. The averaged
    // spectrum goes behind those already in the series, which keeps the spectra in the order of
    // the scan steps.
    for (int w = 0; w < a.size(); ++w)
        series.append(Utilities::calcAvg({a.at(w), b.at(w), c.at(w)}));
}

} // namespace

LampCharacterization::LampCharacterization(QWidget* /*parent*/)
{
    Init();
}

LampCharacterization::~LampCharacterization() = default;

void LampCharacterization::Init()
{
    // One factor for each table row, 25 in all, which CalcComp sends as the row's index. A row
    // beyond them would get 0 from value(), and that 0 would be sent.
    _compFactors = {0.9999f, 0.9997f, 0.9992f, 0.9982f, 0.997f,  0.9954f, 0.9935f, 0.9913f, 0.9887f,
                    0.9856f, 0.9821f, 0.9779f, 0.9726f, 0.9663f, 0.957f,  0.9457f, 0.9324f, 0.9161f,
                    0.8958f, 0.8735f, 0.8482f, 0.8199f, 0.7896f, 0.7543f, 0.704f};
    // Used by DumpScan as numbers of packets to fetch and drop before a step's averaged reading,
    // not as times. They add up to 2888 packets over the 24 steps.
    _scanSeconds = {0,  2,   7,   9,   13,  16,  19,  23,  28,  32,  39,  50,
                    60, 90, 110, 130, 160, 200, 220, 250, 280, 300, 350, 500};
    CharacterisationProcedure::Init();
}

// --- Channels -------------------------------------------------------------------

void LampCharacterization::showScreen(const QString& command)
{
    // The outcome is dropped: a screen that does not change is no reason to end the run.
    binaryCommand(command);
}

bool LampCharacterization::fetchPacket(const QString& command)
{
    // The read-outs follow the packets fetched: one the instrument may not
    // have fetched would shift every read-out after it.
    _lastReadOut.clear();
    if (askBinary(command).scanPacket())
        return true;
    qCWarning(lcDevice).noquote() << "Lamp characterisation: no scan packet for" << command;
    return false;
}

void LampCharacterization::label(const QString& text)
{
    emit setProgressDialogLabelText(text);
    emit progressReset();
}

bool LampCharacterization::waitSeconds(int seconds, double scale, double offset)
{
    // Without a scale the wait fills the bar by itself. With one, it fills a share of a bar that
    // several waits have in common, and the offset, in hundredths of a second, stands for the time
    // already spent.
    if (scale <= 0.0)
        scale = seconds;
    for (int i = 0; i < seconds; ++i) {
        if (!proceeding())
            return false;
        emit progressChanged(static_cast<int>((i * 100.0 + offset) / scale));
        if (!wait(1000))
            return false;
    }
    return proceeding();
}

bool LampCharacterization::wait(int ms)
{
    // Until the tables are stored the outcome of pause() is passed on, so an interrupted wait can
    // end the run. After the store the answer is true whatever happens, because the closing steps
    // are meant to run out.
    if (!_tablesStored)
        return pause(ms);
    DeviceClock::current().wait(ms, {});
    return true;
}

bool LampCharacterization::labelledWait(const QString& text, int seconds, double scale, double offset)
{
    label(text);
    // The result is left unused: the bar goes to 100 even after a wait that broke off, and the
    // closing proceeding() tells the caller whether to go on.
    waitSeconds(seconds, scale, offset);
    emit progressChanged(100);
    return proceeding();
}

void LampCharacterization::takeCursorDown()
{
    // Qt keeps override cursors on a stack. Several ways out of a run call this, and without the
    // flag a second call would take down a cursor that other code had set.
    if (_waitCursorShown) {
        QGuiApplication::restoreOverrideCursor();
        _waitCursorShown = false;
    }
}

// --- The run ----------------------------------------------------------------------

bool LampCharacterization::PerformLampCharacterization()
{
    const Run run(*this);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    _waitCursorShown = true;
    clearSequenceData();
    // Has to be reset before the first wait, since wait() and the result of the run both depend on
    // it and an earlier run may have left it true.
    _tablesStored = false;

    // The edition decides which channels are read: the version two answers
    // agree on; one that does not read ends the run.
    const std::optional<InstrumentVersion> version =
        InstrumentVersion::read(ReplyReader::askAgreed(QStringLiteral("VERSION GET")));
    _isKZFilmDevice = version && EditionRules::isFilmEdition(*version);
    // The chain stops at the first step that fails, and an unread version stops it before anything
    // is calibrated. Calibration comes first, then the unity rows for the tables, and the
    // sequences start on those.
    bool ok = version && CheckCalibrate(Ombrel::FilterM0) && proceeding() && InitScanCompTables() && proceeding();
    for (int s = 1; ok && s <= SequenceCount; ++s)
        ok = runSequence(s);
    setSequence(0, 0);
    // The completion is recorded only when StoreTables got through all its steps, those after the
    // store included.
    if (ok)
        ok = StoreTables() && RestoreLampCharacterizationSettings();
    takeCursorDown();
    clearSequenceData();
    // StoreTables sets _tablesStored before it can return true, so a stop that arrives after the
    // store does not turn a good run into a failed one.
    const bool succeeded = ok && (_tablesStored || proceeding());
    qCDebug(lcDevice) << "Lamp characterisation ended" << (succeeded ? "successfully" : "without success");
    return succeeded;
}

QString LampCharacterization::startLabel() const
{
    return tr("Starting the Lamp Characterization...");
}

bool LampCharacterization::runSequence(int sequence)
{
    // `sequence` runs from 1 to 4 and the arrays from 0: 1 is M0 at high gain, 2 is M0 at low
    // gain, 3 and 4 are the same pair for M1.
    const Ombrel::EFilter filter = SequenceFilter[sequence - 1];
    const Ombrel::EGain gain = SequenceGain[sequence - 1];
    setSequence(sequence, SequenceCount);

    emit progressReset();
    // Lets a click on Cancel that is still waiting in the event queue take effect before the next
    // line asks whether to go on.
    QCoreApplication::processEvents();
    if (!proceeding())
        return false;
    // The filter changes at these two sequences, so the operator is told there; 2 and 4 go on with
    // the filter of the sequence before.
    if (sequence == 1 || sequence == 3) {
        const QString title = tr("Measure Scan Data Sequence %1").arg(sequence);
        const QString text = tr("Will now measure data for %1, %2")
                                 .arg(Ombrel::FilterName(filter), GainName(gain));
        if (box(QMessageBox::Information, title, text, QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok)
            == QMessageBox::Abort)
            return false;
    }

    // The cool rows must be computed before WarmUp and the second GetScanData, which replaces the
    // reference and the series they come from. The rows themselves survive it, so LoadComp can
    // send cool and warm rows together at the end.
    const bool scanned = ConfigScan(filter, gain) && GetScanData(filter, gain, tr("Cool Down"))
                         && CalcComp(filter, gain, LampCompensation::CoolTable) && WarmUp()
                         && GetScanData(filter, gain, tr("Warm Up"))
                         && CalcComp(filter, gain, LampCompensation::WarmTable) && proceeding()
                         && LoadComp(filter, gain) && proceeding();
    clearSequenceData();
    if (!scanned) {
        takeCursorDown();
        return false;
    }
    // By now the tables of both gains are loaded for this filter, so the check covers the pair. It
    // needs the series emptied above and fills it with scans of its own.
    if (sequence == 2 || sequence == 4) {
        if (!coolDown(60) || !checkDELAB(filter, gain))
            return false;
    }
    // After sequence 2 this adds 300 seconds to the 60 before the check. The last sequence has no
    // successor to cool down for.
    if (sequence <= 3 && !coolDown(300))
        return false;
    takeCursorDown();
    return true;
}

void LampCharacterization::clearSequenceData()
{
    // CalcComp appends its rows, and LoadComp numbers rows by their position. Rows left from
    // another sequence would stand in front of the new ones and be sent in their place.
    for (QVector<float>* data : {&_refScanM3, &_refScanM2, &_refScanM1, &_avgDataM3, &_avgDataM2, &_avgDataM1})
        data->resize(0);
    for (QVector<QString>* table : {&_polCoolTable, &_polWarmTable, &_coolTable, &_warmTable})
        table->resize(0);
}

bool LampCharacterization::coolDown(int seconds)
{
    return labelledWait(tr("Cool Down..."), seconds);
}

bool LampCharacterization::checkDELAB(Ombrel::EFilter rFilter, Ombrel::EGain rGain)
{
    // The check scans at automatic gain; `rGain` serves only to name the gain in the progress
    // text.
    if (!ConfigScanForDELAB() || !GetScanData(rFilter, rGain, tr("CIELAB dE Calculation"))) {
        takeCursorDown();
        return false;
    }
    double failure = 0.0;
    const bool passed = ProcessDELAB(rFilter, failure);
    clearSequenceData();
    if (passed)
        return true;
    // A check can fail without a dE value, and `failure` then stays at 0. The box is left out in
    // that case, as it would have no value to name.
    if (failure > 0.0) {
        box(QMessageBox::Critical, tr("Lamp Characterization Validation Failure"),
            tr("The Lamp Characterization procedure failed due to a dE value of %1.")
                .arg(QString::number(failure, 'g', 6)),
            QMessageBox::Ok, QMessageBox::Ok);
    }
    return false;
}

// --- Instrument steps -----------------------------------------------------------

bool LampCharacterization::checkFilterPosition(Ombrel::EFilter rFilter)
{
    const QString expected = ExpectedFilterPosition(rFilter);
    return askForFilterPosition(expected,
                                tr("The Filter/Polarizer switch needs to be set to the %1 position in order to "
                                   "continue with the Lamp Characterization procedure.")
                                    .arg(expected));
}

bool LampCharacterization::CheckCalibrate(Ombrel::EFilter rFilter)
{
    if (!checkFilterPosition(rFilter))
        return false;

    // A reply that is not a number is no temperature: it never passes (and
    // one that is no text is not shown).
    const ReplyReader::Answer reply = ask(QStringLiteral("instrument get TEMP"));
    const QString temperature = reply.text();
    const std::optional<double> degrees = reply.temperature();
    // Written as a negation so that a value that is not a number fails too. Exactly 30 passes,
    // while 30.1 ends the run.
    if (!degrees || !(static_cast<float>(*degrees) <= 30.0f)) {
        const QString degree(QChar(0x00B0));
        box(QMessageBox::Critical, tr("Instrument Temperature Verification"),
            tr("The current temperature of your instrument is %1%2. The temperature must not exceed "
               "30%3. Please try again later.")
                .arg(temperature, degree, degree));
        return false;
    }
    if (!checkCalibrationPosition(QMessageBox::Critical, tr("Read Position Verification"),
                                  tr("Place instrument on flat surface with target base open and in the up position."),
                                  false))
        return false;
    // The gain mask goes to auto before the white calibration, here and in the M1 branch of
    // ConfigScan.
    if (!confirmed(QStringLiteral("param set processmask auto"))) {
        box(QMessageBox::Critical, tr("Auto Gain Mode Verification"), tr("Setting to Auto Gain Mode failed."));
        return false;
    }
    return calibrateWhite();
}

bool LampCharacterization::ConfigScan(Ombrel::EFilter rFilter, Ombrel::EGain rGain)
{
    if (!checkFilterPosition(rFilter))
        return false;
    // The scan working settings change from here: noted first, so that a run
    // that loses the instrument has them put back.
    UvScanRatioJournal::noteScanConditions(serialNumber());
    // StoreTables puts these three and MaxScanRotPerPacket back with "Param Default". A parameter
    // added here needs its counterpart there, or it keeps its working value after a good run.
    for (const char* command :
         {"Param Set ScanComTimeout 0", "Param Set CalTolTemp 0", "Param Set CalWhiteTimeout 0"}) {
        if (!confirmed(QLatin1String(command)))
            return false;
    }
    if (!confirmed(QStringLiteral("SetConfiguration STOP_POLL")))
        return false;
    // M0 was calibrated in CheckCalibrate before the first sequence. M1 is calibrated here, in
    // sequence 3 and again in 4, and the mask must return to auto first: sequence 4 arrives with
    // the high gain mask of sequence 3.
    if (rFilter == Ombrel::FilterM0) {
        if (!confirmedBinary(QStringLiteral("scan config 48 100 ALL")))
            return false;
    } else if (rFilter == Ombrel::FilterM1) {
        if (!checkCalibrationPosition(
                QMessageBox::Warning, tr("Measurement Read Position Verification"),
                tr("Place instrument on flat surface with target base open and in the up position."), true))
            return false;
        if (!confirmed(QStringLiteral("Param Set ProcessMask auto")) || !calibrateWhite()
            || !confirmedBinary(QStringLiteral("scan config 48 100 M1")))
            return false;
    }
    if (!confirmed(QStringLiteral("Param Set MaxScanRotPerPacket 1")))
        return false;
    const QString mask = rGain == Ombrel::GainLow ? QStringLiteral("lowgain") : QStringLiteral("highgain");
    // Must come after the M1 branch above, which puts the mask to auto for its calibration and
    // would undo a gain chosen earlier.
    if (!confirmed(QStringLiteral("Param Set ProcessMask %1").arg(mask)))
        return false;
    if (!confirmed(QStringLiteral("Scan Set Gain %1").arg(LampCompensation::gainWord(rGain))))
        return false;
    if (!confirmedBinary(QStringLiteral("Meas Run")))
        return false;

    label(tr("Preparing Scan Mode"));
    if (!waitSeconds(30))
        return false;
    emit progressChanged(100);

    showScreen(QStringLiteral("Menu Go Scan"));
    if (!checkCalibrationPosition(QMessageBox::Warning, tr("Measurement Read Position Verification"),
                                  tr("Place instrument on flat surface with the target base open."), true))
        return false;
    if (!confirmedBinary(QStringLiteral("Scan Start")))
        return false;

    return labelledWait(tr("Scanning..."), 42);
}

bool LampCharacterization::WarmUp()
{
    showScreen(QStringLiteral("Menu Go Scan"));
    if (!confirmedBinary(QStringLiteral("Scan Start")))
        return false;
    label(tr("Warm Up Scan..."));
    // Two waits share one bar of 77 + 42 = 119 seconds. This one ends at 7600 / 119, shown as 63.
    // The second starts with an offset of 7700, which gives 64, and ends at 11800 / 119, shown as
    // 99, before the bar is set to 100.
    if (!waitSeconds(77, 119.0))
        return false;
    if (!confirmed(QStringLiteral("Param Set MaxScanRotPerPacket 1")))
        return false;
    if (!checkCalibrationPosition(QMessageBox::Critical, tr("Read Position Verification"),
                                  tr("Place instrument on flat surface with target base open and in the up position."),
                                  false))
        return false;
    if (!confirmedBinary(QStringLiteral("Scan Start")))
        return false;
    return labelledWait(tr("Warm Up Scan..."), 42, 119.0, 7700.0);
}

bool LampCharacterization::ConfigScanForDELAB()
{
    // Undoes the fixed gain and mask that ConfigScan set for the sequence. The tables are loaded
    // at this point but not yet stored, so a failed check ends the run before the store.
    if (!confirmed(QStringLiteral("Scan Set Gain Auto")))
        return false;
    if (!confirmed(QStringLiteral("Param Set ProcessMask Auto")))
        return false;
    if (!confirmedBinary(QStringLiteral("Scan Start")))
        return false;
    return labelledWait(tr("Scanning..."), 42);
}

bool LampCharacterization::StoreTables()
{
    // The last point a cancel can stop: once the store is sent, the new tables
    // are the instrument's and the run is judged by what follows the store.
    if (!proceeding())
        return false;
    // A refused store keeps nothing: the run fails and the completion state stays.
    if (!confirmedTableWrite(QStringLiteral("CalSideTable Store")))
        return false;
    _tablesStored = true;
    // From here the steps run to their end: the dialog offers no Cancel that
    // could only be ignored.
    setCancellable(false);
    label(tr("Storing Compensation..."));
    // The result is ignored on purpose, like that of the 3 second wait below: the instrument still
    // has to be put back to its normal settings.
    waitSeconds(20);
    emit progressChanged(100);
    // A refusal from here on returns false although the tables are stored, and the completion is
    // then not recorded.
    if (!confirmed(QStringLiteral("Param Set ProcessMask Auto")) || !confirmed(QStringLiteral("Scan Set Gain Auto"))
        || !confirmedBinary(QStringLiteral("Meas Run")))
        return false;
    wait(3000);
    for (const char* command : {"Param Default MaxScanRotPerPacket", "Param Default CalWhiteTimeout",
                                "Param Default CalTolTemp", "Param Default ScanComTimeout"}) {
        if (!confirmed(QLatin1String(command)))
            return false;
    }
    return true;
}

bool LampCharacterization::RestoreLampCharacterizationSettings()
{
    return recordCompletion(1, true);
}

bool LampCharacterization::confirmedTableWrite(const QString& command)
{
    // The answer to the temperature question is dropped; the reply to the table command alone
    // decides. All table commands of the run pass through here, so each costs two exchanges with
    // the instrument.
    askService(QStringLiteral("INSTRUMENT GET TEMP"));
    return confirmedService(command);
}

// --- Scan data --------------------------------------------------------------------

bool LampCharacterization::InitScanCompTables()
{
    static const char* const Channels[] = {"POL", "UVX", "M1"};
    static const char* const Gains[] = {"LOW", "HIGH"};
    // The instrument counts rows from 1. Each row takes 3 channels x 2 gains x 2 tables = 12
    // commands, and the first one that is not confirmed ends the run.
    for (int row = 1; row <= LampCompensation::RowCount; ++row) {
        for (const char* channel : Channels) {
            for (const char* gain : Gains) {
                for (int table : {LampCompensation::CoolTable, LampCompensation::WarmTable}) {
                    const QString command = LampCompensation::unityRowCommand(QLatin1String(channel),
                                                                              QLatin1String(gain), table, row);
                    if (!confirmedTableWrite(command))
                        return false;
                }
            }
        }
    }
    return true;
}

QVector<float> LampCharacterization::ParseMeasurement(const QString& rMeasCmd)
{
    // Stays empty on each failure below: an unread reply, a value too small to divide by, or a
    // repeat of the read-out before. Callers need to test only for emptiness.
    QVector<float> values;
    // Every read-out enters a table or the check of the tables: it is read
    // twice, and the two reads must agree (a value changed on the way, a
    // reply cut or of another moment at one read would go into a table).
    // Two read-outs follow each other only for two channels of one packet,
    // and two channels never read the same to the last digit: a read-out
    // that repeats the one before it, value for value, is that read-out's
    // reply again (a channel that slips), not this channel's.
    const std::optional<QVector<double>> numbers = keptReadOut(rMeasCmd);
    // Every value of a read-out divides: in the series, directly or through
    // the mean of three, and a reference value is divided by one of its own
    // channel's. Below one count no light reached the detector.
    if (numbers) {
        for (const double value : *numbers) {
            if (!MeasurementRange::isDivisor(value)) {
                qCWarning(lcDevice).noquote() << "Lamp characterisation: the read-out for" << rMeasCmd
                                              << "holds no count:" << value;
                refuse(Refusal::Divisor, value);
                _lastReadOut.clear();
                return values;
            }
        }
    }
    if (numbers && !_lastReadOut.isEmpty() && *numbers == _lastReadOut) {
        qCWarning(lcDevice).noquote() << "Lamp characterisation: the read-out for" << rMeasCmd
                                      << "repeats the one before it";
        _lastReadOut.clear();
        return values;
    }
    // An unread reply empties the memory, so the next read-out has nothing to be compared with and
    // cannot be taken for a repeat.
    _lastReadOut = numbers.value_or(QVector<double>());
    if (numbers)
        LampCompensation::readOut(*numbers, &values);
    return values;
}

bool LampCharacterization::readOutInto(const QString& command, QVector<float>& into)
{
    into = ParseMeasurement(command);
    if (!into.isEmpty())
        return true;
    qCWarning(lcDevice).noquote() << "Lamp characterisation: no read-out for" << command;
    return false;
}

float LampCharacterization::CalcSideSensPeakSum(QStringList& sensData)
{
    return LampCompensation::sideSensPeakSum(sensData);
}

bool LampCharacterization::GetScanData(Ombrel::EFilter rFilter, Ombrel::EGain rGain, const QString& rMode)
{
    if (!confirmed(QStringLiteral("Param Set MaxScanRotPerPacket 1")))
        return false;
    // Only the references are emptied here. The series are replaced further down, by assignment of
    // the first reading, so spectra of the cool pass do not run on into the warm one.
    _refScanM3.resize(0);
    _refScanM2.resize(0);
    _refScanM1.resize(0);

    // The reference reading, then the first reading of the series, each after
    // a fresh fetch.
    const auto read = [this, rFilter](QVector<float>& m3, QVector<float>& m2, QVector<float>& m1) {
        if (!fetchPacket(QStringLiteral("Scan Get !")) || !fetchPacket(QStringLiteral("Scan Get")))
            return false;
        // M3 and M2 are read from the same packet, in this order. On the film edition M3 is left
        // out, its reference stays empty, and CalcComp takes that as the sign to make no M3 rows.
        if (rFilter == Ombrel::FilterM0) {
            if (!_isKZFilmDevice && !readOutInto(readOutCommand(Ombrel::FilterM3), m3))
                return false;
            return readOutInto(readOutCommand(Ombrel::FilterM2), m2);
        }
        if (rFilter == Ombrel::FilterM1)
            return readOutInto(readOutCommand(Ombrel::FilterM1), m1);
        return true;
    };
    bool readable = read(_refScanM3, _refScanM2, _refScanM1) && read(_readM3A, _readM2A, _readM1A);
    if (readable) {
        if (rFilter == Ombrel::FilterM0) {
            if (!_isKZFilmDevice)
                _avgDataM3 = _readM3A;
            _avgDataM2 = _readM2A;
        } else if (rFilter == Ombrel::FilterM1) {
            _avgDataM1 = _readM1A;
        }
    }

    if (readable) {
        label(tr("Now Processing Scan Data for %1, %2 - %3 Mode")
                  .arg(Ombrel::FilterName(rFilter), GainName(rGain), rMode));
        for (int i = 0; i < ScanSteps; ++i) {
            // Leaves `readable` true, as nothing was misread; the proceeding() in the return
            // statement then makes the result false.
            if (!proceeding())
                break;
            // The packets dropped by DumpScan space the readings out over the scan. The reading
            // itself comes from ProcessScanData, which adds one averaged spectrum to the series
            // for each step.
            if (!DumpScan(i) || !ProcessScanData(rFilter, rGain)) {
                readable = false;
                break;
            }
            emit progressChanged(percent(i, ScanSteps));
        }
    }
    // The screen shown: its reply says nothing the run needs.
    binaryCommand(QStringLiteral("Menu Go Home"));
    emit progressChanged(100);
    return readable && proceeding();
}

bool LampCharacterization::DumpScan(int rScanIters)
{
    // Step 0 fetches nothing and step 23 fetches 500 packets, whose pauses alone take 500 x 15 ms
    // = 7.5 seconds.
    const int count = _scanSeconds.value(rScanIters);
    for (int i = 0; i < count; ++i) {
        if (!fetchPacket(QStringLiteral("Scan Get")))
            return false;
        // The outcome of the pause is not looked at; GetScanData asks whether to go on before each
        // step.
        pause(ScanPause);
    }
    return true;
}

bool LampCharacterization::ProcessScanData(Ombrel::EFilter rFilter, Ombrel::EGain /*rGain*/)
{
    // The three passes pick their target by index. All nine buffers are emptied first, so a
    // read-out of an earlier step cannot enter this step's average.
    QVector<float>* m3[] = {&_readM3A, &_readM3B, &_readM3C};
    QVector<float>* m2[] = {&_readM2A, &_readM2B, &_readM2C};
    QVector<float>* m1[] = {&_readM1A, &_readM1B, &_readM1C};
    for (int pass = 0; pass < 3; ++pass) {
        m3[pass]->resize(0);
        m2[pass]->resize(0);
        m1[pass]->resize(0);
    }
    for (int pass = 0; pass < 3; ++pass) {
        // A fresh packet for each pass, so the average is taken over three packets and not over
        // one packet read three times.
        if (!fetchPacket(QStringLiteral("Scan Get")))
            return false;
        if (rFilter == Ombrel::FilterM0) {
            if (_isKZFilmDevice) {
                // The film edition has no M3 read-out: the command goes out,
                // its answer is neither used nor judged.
                askService(readOutCommand(Ombrel::FilterM3));
                _lastReadOut.clear();
            } else if (!readOutInto(readOutCommand(Ombrel::FilterM3), *m3[pass])) {
                return false;
            }
            if (!readOutInto(readOutCommand(Ombrel::FilterM2), *m2[pass]))
                return false;
        } else if (rFilter == Ombrel::FilterM1) {
            if (!readOutInto(readOutCommand(Ombrel::FilterM1), *m1[pass]))
                return false;
        }
    }
    // Reached only when all three passes were read, so a failed step leaves no partial spectrum in
    // the series.
    if (rFilter == Ombrel::FilterM0) {
        if (!_isKZFilmDevice)
            appendAverage(_avgDataM3, _readM3A, _readM3B, _readM3C);
        appendAverage(_avgDataM2, _readM2A, _readM2B, _readM2C);
    } else if (rFilter == Ombrel::FilterM1) {
        appendAverage(_avgDataM1, _readM1A, _readM1B, _readM1C);
    }
    return true;
}

// --- Compensation tables and verification -----------------------------------------

bool LampCharacterization::CalcComp(Ombrel::EFilter rFilter, Ombrel::EGain rGain, int rTable)
{
    if (!confirmedTableWrite(LampCompensation::secondsCommand(rTable)))
        return false;
    label(tr("Now Calculating Scan Data for %1, %2")
              .arg(Ombrel::FilterName(rFilter), GainName(rGain)));
    const QString gain = LampCompensation::gainWord(rGain);
    const bool cool = rTable == LampCompensation::CoolTable;
    for (int k = 0; k < LampCompensation::RowCount; ++k) {
        if (!proceeding())
            return false;
        emit progressChanged(percent(k, LampCompensation::RowCount));
        const float index = _compFactors.value(k);
        QString line;
        if (rFilter == Ombrel::FilterM0) {
            if (!_refScanM3.isEmpty()) {
                // Row k compares the reference with spectrum k of the series. The text is kept for
                // LoadComp, whereas the row's index goes to the instrument at once.
                if (!LampCompensation::rowLine(_refScanM3, _avgDataM3, k, &line))
                    return false;
                (cool ? _polCoolTable : _polWarmTable).append(line);
            }
            if (!LampCompensation::rowLine(_refScanM2, _avgDataM2, k, &line))
                return false;
            (cool ? _coolTable : _warmTable).append(line);
            // The POL index is sent on the film edition too, although no M3 rows were made there.
            for (const char* channel : {"POL", "UVX"}) {
                const QString command = LampCompensation::indicesCommand(QLatin1String(channel), gain, rTable, k + 1,
                                                                         index);
                if (!confirmedTableWrite(command))
                    return false;
            }
        } else if (rFilter == Ombrel::FilterM1) {
            if (!LampCompensation::rowLine(_refScanM1, _avgDataM1, k, &line))
                return false;
            (cool ? _coolTable : _warmTable).append(line);
            const QString command = LampCompensation::indicesCommand(QStringLiteral("M1"), gain, rTable, k + 1, index);
            if (!confirmedTableWrite(command))
                return false;
        }
    }
    return proceeding();
}

bool LampCharacterization::LoadComp(Ombrel::EFilter rFilter, Ombrel::EGain rGain)
{
    struct Part
    {
        QString label;
        // Points at the member table without copying it. For a film edition the two POL tables are
        // empty, and their parts pass without a command.
        const QVector<QString>* rows;
        const char* channel;
        int table;
    };
    const QString gainName = GainName(rGain);
    QVector<Part> parts;
    if (rFilter == Ombrel::FilterM0) {
        parts = {{tr("Now Loading M3 Scan Compensation %1 part 1 of 2").arg(gainName), &_polCoolTable, "POL", 3},
                 {tr("Now Loading M3 Scan Compensation %1 part 2 of 2").arg(gainName), &_polWarmTable, "POL", 4},
                 {tr("Now Loading M2 Scan Compensation %1 part 1 of 2").arg(gainName), &_coolTable, "UVX", 3},
                 {tr("Now Loading M2 Scan Compensation %1 part 2 of 2").arg(gainName), &_warmTable, "UVX", 4}};
    } else {
        // Any filter other than M0 is handled as M1. In both branches table 3 takes the cool rows
        // and table 4 the warm ones.
        parts = {{tr("Now Loading M1 Scan Compensation %1 part 1 of 2").arg(gainName), &_coolTable, "M1", 3},
                 {tr("Now Loading M1 Scan Compensation %1 part 2 of 2").arg(gainName), &_warmTable, "M1", 4}};
    }
    const QString gain = LampCompensation::gainWord(rGain);
    for (const Part& part : parts) {
        label(part.label);
        for (int i = 0; i < part.rows->size(); ++i) {
            emit progressChanged(percent(i, part.rows->size()));
            // Position i goes out as row i + 1, the number under which CalcComp sent the index of
            // the same row.
            const QString command = LampCompensation::reflsCommand(QLatin1String(part.channel), gain, part.table,
                                                                   i + 1, part.rows->at(i));
            if (!confirmedTableWrite(command))
                return false;
        }
        emit progressChanged(100);
    }
    return true;
}

bool LampCharacterization::ProcessDELAB(Ombrel::EFilter rFilter, double& rDEFailure)
{
    if (rFilter == Ombrel::FilterM0) {
        // M3 is checked before M2, and the first failure ends the check, so the dE value reported
        // belongs to the first channel that failed.
        if (!_isKZFilmDevice && !CalcDELAB(_avgDataM3, rDEFailure))
            return false;
        return CalcDELAB(_avgDataM2, rDEFailure);
    }
    return CalcDELAB(_avgDataM1, rDEFailure);
}

bool LampCharacterization::CalcDELAB(QVector<float>& rAvgData, double& rDEFailure)
{
    return LampVerification::verify(rAvgData, rDEFailure);
}

// --- Data access ----------------------------------------------------------------------

const QVector<float>& LampCharacterization::series(Ombrel::EFilter channel) const
{
    // A channel that is neither M3 nor M2 gives the M1 data, here and in the two functions below.
    return channel == Ombrel::FilterM3 ? _avgDataM3 : channel == Ombrel::FilterM2 ? _avgDataM2 : _avgDataM1;
}

const QVector<float>& LampCharacterization::reference(Ombrel::EFilter channel) const
{
    return channel == Ombrel::FilterM3 ? _refScanM3 : channel == Ombrel::FilterM2 ? _refScanM2 : _refScanM1;
}

void LampCharacterization::setScanData(Ombrel::EFilter channel, const QVector<float>& reference,
                                       const QVector<float>& series)
{
    // Uses the same choice of members as series() and reference(), so both return for a channel
    // what was set for it here.
    const bool m3 = channel == Ombrel::FilterM3;
    const bool m2 = channel == Ombrel::FilterM2;
    (m3 ? _refScanM3 : m2 ? _refScanM2 : _refScanM1) = reference;
    (m3 ? _avgDataM3 : m2 ? _avgDataM2 : _avgDataM1) = series;
}
