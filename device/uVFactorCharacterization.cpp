#include "uVFactorCharacterization.h"

#include "DeviceLog.h"
#include "ScanRatioSearch.h"
#include "UvScanRatioJournal.h"
#include "UvScanRatioValue.h"
#include "Utilities.h"

#include <QCoreApplication>

const uVFactorCharacterization::Sequence uVFactorCharacterization::Sequences[4] = {
    {Ombrel::FilterM0, Ombrel::GainLow},
    {Ombrel::FilterM0, Ombrel::GainHigh},
    {Ombrel::FilterM1, Ombrel::GainLow},
    {Ombrel::FilterM1, Ombrel::GainHigh},
};

namespace {

const int SpotSettleMs = 2000;
// The values of a UV read-out: one spectrum.
const int UvReadOutValues = 31;

} // namespace

uVFactorCharacterization::uVFactorCharacterization(QWidget*)
{
    Init();
}

uVFactorCharacterization::~uVFactorCharacterization() = default;

QString uVFactorCharacterization::ScanRatioParameter(Ombrel::EFilter filter, Ombrel::EGain gain)
{
    const bool low = gain == Ombrel::GainLow;
    if (filter == Ombrel::FilterM0)
        return low ? QStringLiteral("uvscanratiolo") : QStringLiteral("uvscanratiohi");
    return low ? QStringLiteral("uvscanratioM1lo") : QStringLiteral("uvscanratioM1hi");
}

const QStringList& uVFactorCharacterization::ClosingCommands()
{
    static const QStringList commands{
        QStringLiteral("Param Default MaxScanRotPerPacket"), QStringLiteral("Param Default CalWhiteTimeout"),
        QStringLiteral("Param Default CalTolTemp"),          QStringLiteral("Param Default ScanComTimeout"),
        QStringLiteral("Param Set ProcessMask auto"),        QStringLiteral("Scan Set Gain Auto"),
    };
    return commands;
}

bool uVFactorCharacterization::askOkAbort(const QString& title, const QString& text)
{
    return box(QMessageBox::Critical, title, text, QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok)
           != QMessageBox::Abort;
}

bool uVFactorCharacterization::PerformuVFactorCharacterization()
{
    Run run(*this);
    const QString serial = serialNumber();
    m_serial = serial;
    if (!isValidSerialNumber(serial)) {
        box(QMessageBox::Critical, tr("Verify UV Factor Characterization"),
            tr("Connected instrument contains invalid serial number."));
        return false;
    }
    Utilities::StartServiceSequence();

    for (int n = 0; n < 4; ++n) {
        if (!runSequence(n + 1, Sequences[n]))
            return false;
    }
    setSequence(0, 0);
    return RestoreuVFactorCharacterizationSettings();
}

QString uVFactorCharacterization::startLabel() const
{
    return tr("Starting the UV Factor Characterization...");
}

bool uVFactorCharacterization::runSequence(int number, const Sequence& sequence)
{
    setSequence(number, 4);
    const QMessageBox::StandardButton answer =
        box(QMessageBox::Information, tr("Verify UV Factor Characterization %1").arg(number),
            tr("Will now measure data for %1, %2").arg(Ombrel::FilterName(sequence.filter), GainName(sequence.gain)),
            QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok);
    if (answer == QMessageBox::Abort || isCancelled())
        return false;
    return ConfiguVMsmt(sequence.filter, sequence.gain) && RunuVComp(sequence.filter, sequence.gain);
}

bool uVFactorCharacterization::ConfiguVMsmt(Ombrel::EFilter rFilter, Ombrel::EGain rGain)
{
    const QString expected = ExpectedFilterPosition(rFilter);
    if (!askForFilterPosition(expected, tr("The Filter/Polarizer switch needs to be set to the %1 position in order "
                                           "to continue with the UV Factor Characterization procedure.")
                                            .arg(expected)))
        return false;
    if (!confirmed(QStringLiteral("Param Set ProcessMask auto")))
        return false;
    if (!askOkAbort(tr("White Calibration"), tr("The Instrument will now calibrate itself, please leave the "
                                                "instrument in the Calibration position")))
        return false;
    if (!askForCalibrationPosition(tr("Read Position Verification"),
                                   tr("Place instrument on flat surface with target base open and in the up "
                                      "position")))
        return false;

    if (!prepareCalibration() || !calibrateWhite())
        return false;
    const bool low = rGain == Ombrel::GainLow;
    // The scan working settings change from here: noted first, so that a run
    // that loses the instrument has them put back.
    UvScanRatioJournal::noteScanConditions(m_serial);
    if (!confirmed(QStringLiteral("Param Set ProcessMask %1").arg(low ? "lowgain" : "highgain")))
        return false;
    return confirmed(QStringLiteral("Scan Set Gain %1").arg(low ? "low" : "high"));
}

bool uVFactorCharacterization::readUvFactor(const QString& command, double* factor)
{
    // Only a UV factor: nothing can match anything else, and a ratio found
    // with it would be none.
    const std::optional<double> value = CharacterisationProcedure::readUvFactor(command);
    if (!value)
        return false;
    *factor = *value;
    return true;
}

bool uVFactorCharacterization::readSearchFactor(double* factor)
{
    const std::optional<double> value = readUvFactorOnce(QStringLiteral("meas get uvfactor"));
    if (!value)
        return false;
    *factor = *value;
    return true;
}

bool uVFactorCharacterization::extractUv(const QString& command)
{
    // The factor read next is the one this read-out gives: a read-out that is
    // no read-out may not have been made, and the factor would be the last one.
    return readOut(command, UvReadOutValues).has_value();
}

bool uVFactorCharacterization::RunuVComp(Ombrel::EFilter rFilter, Ombrel::EGain rGain)
{
    const QString title = tr("UV Factor Calibration");
    binaryCommand(QStringLiteral("Menu Go Home"));
    if (!askOkAbort(title, tr("Please locate the White Circled Area on the Pellori Sheet included with the scan "
                              "upgrade kit.  Center the target window of the instrument over the White Circled "
                              "Area and hold the instrument down in the measurement position. Continue to hold the "
                              "instrument down in this position until prompted to release. This process will take "
                              "approximately 5 minutes.")))
        return false;
    if (!timedWait(tr("Preparing To Measure Paper...")))
        return false;
    if (!confirmed(QStringLiteral("SetConfiguration STOP_POLL")) || !confirmedBinary(QStringLiteral("Meas Run")))
        return false;
    if (!pause(SpotSettleMs))
        return false;
    if (!extractUv(QStringLiteral("Meas extract uv UVX")))
        return false;
    double spot = 0.0;
    if (!readUvFactor(QStringLiteral("Meas get uvfactor"), &spot))
        return false;

    // The ratio the sequence found in place goes back on every way out that
    // does not end with a match: never a preset or a value half-way through
    // the search. It is noted before the preset goes out, so that a ratio
    // the instrument cannot take back now (it went away) goes back at its
    // next connection. A ratio still noted from an interrupted run is the
    // one to go back, not the search value the instrument holds. What goes
    // back is read twice, and the two reads must agree: a read cut short
    // reads as a ratio too.
    const QString parameter = ScanRatioParameter(rFilter, rGain);
    const std::optional<int> found = UvScanRatioValue::read(parameter);
    if (!found)
        return false;
    const int before = UvScanRatioJournal::note(m_serial, parameter, *found);
    if (!confirmed(QStringLiteral("Param Set %1 %2").arg(parameter).arg(ScanRatioSearch::Preset))) {
        writeRatioBack(parameter, before);
        return false;
    }
    const bool matched = scanAndSearch(spot, rFilter, rGain);
    if (matched)
        UvScanRatioJournal::drop(m_serial, parameter);
    else
        writeRatioBack(parameter, before);
    return matched;
}

void uVFactorCharacterization::writeRatioBack(const QString& parameter, int value)
{
    // The note goes only once the instrument confirmed the old value, or
    // holds it when read back.
    if (UvScanRatioValue::writeBack(parameter, value) != UvScanRatioValue::WriteBack::Done) {
        qCWarning(lcDevice) << "UV scan ratio" << parameter << "not known to be set back to" << value;
        return;
    }
    UvScanRatioJournal::drop(m_serial, parameter);
}

bool uVFactorCharacterization::scanAndSearch(double spot, Ombrel::EFilter rFilter, Ombrel::EGain rGain)
{
    const QString title = tr("UV Factor Calibration");
    if (!confirmedBinary(rFilter == Ombrel::FilterM0 ? QStringLiteral("scan config 2 100 ALL")
                                                     : QStringLiteral("scan config 2 100 M1")))
        return false;
    if (!askOkAbort(title, tr("Please hold the instrument down in the measurement position over the White Circled "
                              "Area until prompted to release.")))
        return false;
    if (!timedWait(tr("Preparing To Measure Paper...")))
        return false;
    if (!takeScan() || !confirmed(QStringLiteral("Param Set MaxScanRotPerPacket 23")))
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!ask(QStringLiteral("Scan Get")).scanPacket())
            return false;
    }
    if (!confirmed(QStringLiteral("Param Set MaxScanRotPerPacket 1")))
        return false;
    if (!extractUv(QStringLiteral("meas extract scanuv uvx r0")))
        return false;
    double scan = 0.0;
    if (!readUvFactor(QStringLiteral("Meas get uvfactor"), &scan))
        return false;
    return CheckLimit(spot, scan, rFilter, rGain);
}

bool uVFactorCharacterization::CheckLimit(double ruVSpotResult, double ruVScanResult, Ombrel::EFilter rFilter,
                                          Ombrel::EGain rGain)
{
    const QString parameter = ScanRatioParameter(rFilter, rGain);
    bool stuck = false;
    const bool found = ScanRatioSearch::run(
        ruVSpotResult, ruVScanResult, rFilter != Ombrel::FilterM0, [&](int value, double* scanFactor) {
            // A Cancel pressed since the last evaluation ends the search.
            QCoreApplication::processEvents();
            if (isCancelled())
                return false;
            if (!confirmed(QStringLiteral("Param Set %1 %2").arg(parameter).arg(value))
                || !extractUv(QStringLiteral("meas extract scanuv uvx r0")))
                return false;
            return readSearchFactor(scanFactor);
        },
        [&](double* scanFactor) { return readSearchFactor(scanFactor); }, &stuck);
    if (stuck)
        refuse(Refusal::StuckUvFactor, ruVScanResult);
    if (!found)
        qCWarning(lcDevice) << "UV scan ratio" << parameter << "not found";
    return found;
}

bool uVFactorCharacterization::RestoreuVFactorCharacterizationSettings()
{
    const QStringList commands{
        QStringLiteral("Param Set ProcessMask auto"),        QStringLiteral("Scan Set Gain Auto"),
        QStringLiteral("Param Default MaxScanRotPerPacket"), QStringLiteral("Param Default CalWhiteTimeout"),
        QStringLiteral("Param Default CalTolTemp"),          QStringLiteral("Param Default ScanComTimeout"),
    };
    for (const QString& command : commands) {
        if (!confirmed(command))
            return false;
    }
    return recordCompletion(2, false);
}
