/*
 * Runs an operator-guided calibration and turns the instrument's UV readings into three adjustment
 * factors. The public entry checks the serial number and opens the service sequence, then hands
 * over to one long routine that prompts, calibrates white, raises the access level and sends the
 * fixed tables. Calibration read-outs, kept in members, give UVFLU. A spot reading then supplies a
 * divisor and a baseline factor, and the mean factor of repeated scan read-outs against that
 * baseline gives UVCR and, with UVFLU, CRUVFLU. The order matters because later arithmetic uses
 * the earlier readings, and a failed step ends the run with false.
 */
#include "m1Part2Calibration.h"

#include "AccessLevelGuard.h"
#include "AccessLevelNotice.h"
#include "DeviceLog.h"
#include "MeasurementRange.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cmath>
#include <limits>

namespace {

// Milliseconds: the first wait lies between "Meas Run" and the spot extraction, the second between
// the baseline factor and the scan set-up.
const int SpotSettleMs = 2000;
const int AfterSpotMs = 3000;
// Both the divisor of the mean and the scale of the progress steps, so it must stay above zero.
const int ScanRounds = 10;

// Sent in this order, each entry as one command. Adjacent literals join into one string, so the
// blank that ends a piece separates two values: without it "1.2755 " and "0.7613" would merge into
// one unreadable number. The commas separate the commands in the same way.
const char* const FixedCommands[] = {
    "CalFluor set M0M2 -3.6522 1.4972 12.3813 20.0048 17.5003 12.3504 9.6267 6.8209 4.359 2.9386 2.0553 1.2755 "
    "0.7613 0.5104 0.3327 0.1777 0.1425 0.0918 0.0539 0.0435 0.0123 0 0 0 0 0 0 0 0 0 0",
    "CalFluor set M1M0 0.99 1.671497 3.986892 8.385313 7.034818 5.390637 6.435939 6.021338 4.64359 3.818344 "
    "3.266553 2.544662 1.750843 1.182969 0.92229 0.741158 0.511917 0.351987 0.235029 0.203253 0.115734 0.077367 0 "
    "0 0 0 0 0 0 0 0",
    "CalFluor set M1M2 -1.265547 6.438154 18.928665 29.155201 24.27468 17.248913 15.602319 12.652895 8.916433 "
    "6.657446 5.193892 3.728029 2.402231 1.642377 1.160888 0.799978 0.605661 0.323071 0.170832 0.135563 0.027291 0 "
    "0 0 0 0 0 0 0 0 0",
    "param set m0m1compliant 1",
    "CalFluorAdj set M0UV 0.985",
};

// Six significant digits: the float 0.17, slightly off once widened to double, still goes out as
// "0.17". The read-back check compares with this rounded text, not with the unrounded factor.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Whether a reading holds `count` finite values.
bool holds(const QVector<float>& values, int count)
{
    // Tested first so that the loop cannot index past the end; a longer reading is accepted.
    if (values.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        // A NaN has to stop here: it fails both comparisons in UvFluFactor and would come out as a
        // plausible 0.17.
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

} // namespace

m1Part2Calibration::m1Part2Calibration(QWidget*)
{
    Init();
}

m1Part2Calibration::~m1Part2Calibration() = default;

float m1Part2Calibration::UvFluFactor(float difference)
{
    // Both limits are included: 0.2 stays 0.2, while 0.3 or a negative difference becomes 0.17.
    return difference >= 0.1f && difference <= 0.225f ? difference : 0.17f;
}

QVector<float> m1Part2Calibration::ParseMeasurement(const QString& command, bool* ok)
{
    const std::optional<QVector<double>> read = keptReadOut(command);
    if (ok)
        *ok = read.has_value();
    // A failed read leaves this empty, and `ok` is what tells the caller why.
    QVector<float> values;
    for (const double value : read.value_or(QVector<double>()))
        values.append(static_cast<float>(value));
    return values;
}

bool m1Part2Calibration::holdsFactor(const QString& name, const QString& written)
{
    const double expected = written.toDouble();
    // The lower bound is lowest(), not min(): min() is the smallest positive double and would turn
    // away a factor of zero or below.
    const std::optional<double> held = ask(QStringLiteral("CalFluorAdj get %1").arg(name))
                                           .number(std::numeric_limits<double>::lowest(),
                                                   std::numeric_limits<double>::max());
    // The tolerance is 1e-9 up to a magnitude of 1 and grows with the value above it, 2.5e-7 at
    // 250. It absorbs conversion noise only: 0.0123458 held for 0.0123457 written is a mismatch.
    // No number in the answer counts as not held.
    if (held && std::abs(*held - expected) <= 1e-9 * std::max(1.0, std::abs(expected)))
        return true;
    qCWarning(lcDevice).noquote() << "M1 calibration: the instrument does not hold the factor written:" << name;
    return false;
}

std::optional<double> m1Part2Calibration::readUvFactor()
{
    // Qualified because this class's method of the same name hides the base class's version that
    // takes a command.
    return CharacterisationProcedure::readUvFactor(QStringLiteral("Meas get uvfactor"));
}

QString m1Part2Calibration::startLabel() const
{
    return tr("Starting the M1 part 2 Calibration...");
}

bool m1Part2Calibration::PerformM1Part2Calibration()
{
    // Lives until this method returns, so the whole of ConfigM0Msmt() happens within it.
    Run run(*this);
    const QString title = tr("Perform M1 part 2 Calibration");
    if (!isValidSerialNumber(serialNumber())) {
        box(QMessageBox::Critical, title, tr("Connected instrument contains invalid serial number."));
        return false;
    }
    // Comes before ConfigM0Msmt(), whose access level guard works through the service frame.
    Utilities::StartServiceSequence();
    if (box(QMessageBox::Information, title, tr("Will calibrate M0"), QMessageBox::Ok | QMessageBox::Abort,
            QMessageBox::Ok)
        == QMessageBox::Abort)
        return false;
    return ConfigM0Msmt();
}

bool m1Part2Calibration::readCalibration()
{
    // Emptied before reading, so that a failed read cannot leave an earlier run's calibration
    // values or factor behind the accessors.
    _calUvValues.clear();
    _calWhiteValues.clear();
    _calPlaqueValues.clear();
    _uvFluFactor = 0.0f;
    bool uvRead = false;
    bool whiteRead = false;
    bool plaqueRead = false;
    _calUvValues = ParseMeasurement(QStringLiteral("caluv get uvx low factory"), &uvRead);
    _calWhiteValues = ParseMeasurement(QStringLiteral("calwhite get uvx low factory"), &whiteRead);
    _calPlaqueValues = ParseMeasurement(QStringLiteral("calplaque get uvx"), &plaqueRead);
    // The sizes cover the indexes used later: 31 in the UV and white values, 4 in the plaque
    // values. This check must stay ahead of that indexing.
    if (!uvRead || !whiteRead || !plaqueRead || !holds(_calUvValues, CalibrationValues)
        || !holds(_calWhiteValues, CalibrationValues) || !holds(_calPlaqueValues, SpotValues)) {
        qCWarning(lcDevice) << "M1 calibration: a calibration read-out is refused or short";
        return false;
    }
    // Value 4 of the UV and the white calibration divides: below one count
    // (0, 0.000001, a denormal) it is none.
    for (const float divisor : {_calUvValues[4], _calWhiteValues[4]}) {
        if (!MeasurementRange::isDivisor(divisor)) {
            qCWarning(lcDevice) << "M1 calibration: a calibration read-out holds no count where it divides";
            refuse(Refusal::Divisor, divisor);
            return false;
        }
    }
    // Each value 31 is scaled by value 4 of its own read-out before subtracting. With UV 460 over
    // 1000 and white 260 over 1000, 0.46 - 0.26 gives 0.2, which UvFluFactor keeps.
    const float difference = _calUvValues[31] / _calUvValues[4] - _calWhiteValues[31] / _calWhiteValues[4];
    _uvFluFactor = UvFluFactor(difference);
    return true;
}

bool m1Part2Calibration::ConfigM0Msmt()
{
    if (!askForFilterPosition(QStringLiteral("0"),
                              tr("The Filter/Polarizer switch needs to be set to the M0 position in order to "
                                 "continue with the M1 part 2 calibration procedure.")))
        return false;
    if (box(QMessageBox::Critical, tr("White Calibration"),
            tr("The Instrument will now calibrate itself, please leave the instrument in the Calibration position"),
            QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok)
        == QMessageBox::Abort)
        return false;
    if (!askForCalibrationPosition(tr("Read Position Verification"),
                                   tr("Place instrument on flat surface with target base open and in the up "
                                      "position (calibration position)")))
        return false;

    if (!prepareCalibration() || !calibrateWhite())
        return false;

    // Back to the user level on every way out from here; a return the
    // instrument does not confirm is told over the run's dialog once the
    // guard has lowered the level.
    AccessLevelGuard developer(AccessLevelGuard::Level::Developer, AccessLevelGuard::Channel::ServiceFrame,
                               ReplyWaitMs);
    // Declared after `developer`, so it runs before that object is destroyed and its reference is
    // still valid, also when the level could not be raised.
    const auto tellLevel = qScopeGuard([&] { AccessLevelNotice::tell(boxParent(), developer.takeLevelReport()); });
    if (!developer)
        return false;
    for (const char* command : FixedCommands) {
        if (!confirmedBinary(QString::fromLatin1(command)))
            return false;
    }

    if (!readCalibration())
        return false;
    if (!confirmed(QStringLiteral("CalFluorAdj set UVFLU %1").arg(number(_uvFluFactor))))
        return false;

    if (!confirmed(QStringLiteral("SetConfiguration STOP_POLL")) || !confirmedBinary(QStringLiteral("Meas Run")))
        return false;
    if (!pause(SpotSettleMs))
        return false;
    bool spotRead = false;
    _spotUvValues = ParseMeasurement(QStringLiteral("Meas extract uv UVX"), &spotRead);
    if (!spotRead || !holds(_spotUvValues, SpotValues)) {
        qCWarning(lcDevice) << "M1 calibration: the spot read-out is refused or short";
        return false;
    }
    // Checked here, before the scan, although the division comes only after the last round.
    if (!MeasurementRange::isDivisor(_spotUvValues[4])) {
        qCWarning(lcDevice) << "M1 calibration: the spot read-out holds no count where it divides";
        refuse(Refusal::Divisor, _spotUvValues[4]);
        return false;
    }
    const double spot = _spotUvValues[4];
    // The baseline for UVCR. It must follow the spot extraction directly, since the instrument
    // reports the factor of its latest UV read-out and the scan rounds replace it.
    const std::optional<double> f0 = readUvFactor();
    if (!f0)
        return false;
    if (!pause(AfterSpotMs))
        return false;

    if (!confirmedBinary(QStringLiteral("scan config 2 100")))
        return false;
    if (!timedWait(tr("Preparing To apply scan correction...")))
        return false;
    if (!takeScan() || !confirmed(QStringLiteral("Param Set MaxScanRotPerPacket 1")))
        return false;

    double sum = 0.0;
    for (int i = 0; i < ScanRounds; ++i) {
        // Sent before the round's work, so this loop reports 0, 10 and so on up to 90, not 100.
        emit progressChanged(i * 100 / ScanRounds);
        // The factor read next is the one this read-out gives: a read-out
        // that is no read-out may not have been made. Its values enter no
        // factor: it is read once.
        if (!readOut(QStringLiteral("meas extract scanuv uvx r0"), SpotValues)) {
            qCWarning(lcDevice) << "M1 calibration: a scan read-out is refused or short";
            return false;
        }
        const std::optional<double> factor = readUvFactor();
        if (!factor)
            return false;
        // A round without a factor ends the run, so the sum always holds ScanRounds terms when it
        // is averaged.
        sum += *factor;
    }

    // With a mean of 0.52, a baseline of 0.50 and a spot of 200, UVCR is 0.02 / 200 = 0.0001. If
    // UV and white value 4 are 1000 and plaque value 4 is 800, the product is 800, and a UVFLU of
    // 0.2 gives CRUVFLU = 0.2 - 0.08 = 0.12.
    const double uvcr = (sum / ScanRounds - *f0) / spot;
    const float product = _calUvValues[4] * (_calPlaqueValues[4] / _calWhiteValues[4]);
    const double cruvflu = _uvFluFactor - uvcr * product;
    // Both factors are judged before either is written, so one out of range keeps the other from
    // being sent too.
    if (!MeasurementRange::isUvcr(uvcr) || !MeasurementRange::isCrUvFlu(cruvflu)) {
        qCWarning(lcDevice) << "M1 calibration: a factor is beyond what the read-outs can give";
        return false;
    }
    if (!confirmed(QStringLiteral("CalFluorAdj set UVCR %1").arg(number(uvcr)))
        || !confirmed(QStringLiteral("CalFluorAdj set CRUVFLU %1").arg(number(cruvflu))))
        return false;
    // Two writes of one command in a row: the second's confirmation may be
    // the first's answer again on a channel that slips. Both are read back.
    if (!holdsFactor(QStringLiteral("UVCR"), number(uvcr)) || !holdsFactor(QStringLiteral("CRUVFLU"), number(cruvflu)))
        return false;
    // A run that left the instrument above the user level did not succeed.
    return developer.lower();
}
