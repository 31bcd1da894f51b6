/*
 * Simulates the measuring head of a colour instrument: it keeps the head's settings and
 * calibration read-outs and works out the UV factors and white spectra a measurement would give.
 * One table of parameters with ranges and defaults drives reset, load and the look-up by name, and
 * the numbers sit in a map under the table's spelling. For the scan UV factor, selection and gain
 * pick a ratio parameter, whose distance from a fixed match point scales the spot factor. Settings
 * pass through save and load; connection data is cleared by disconnected and reported by session.
 */
#include "ScanHeadState.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(ScanHeadState)

namespace {

const QString Values = QStringLiteral("parameters");
const QString ProcessMask = QStringLiteral("processMask");
const QString ScanGain = QStringLiteral("scanGain");
const QString LampCharacterization = QStringLiteral("lampCharacterization");
const QString CalFluor = QStringLiteral("calFluor");
const QString CalFluorAdj = QStringLiteral("calFluorAdj");
const QString UvScanStuck = QStringLiteral("uvScanStuck");
const QString CalUv = QStringLiteral("calUv");
const QString CalWhite = QStringLiteral("calWhite");
const QString CalPlaque = QStringLiteral("calPlaque");
constexpr int CalibrationCount = 32;

// A read-out of the instrument's own white: a smooth curve over 32 channels
// whose last channel holds a fixed share of channel 4.
QVector<double> calibrationCurve(double lastShare)
{
    // Channel 4 must be filled before the last channel is derived from it. It holds 1000 + 40
    // sin(0.8), about 1028.7, so a share of 0.40 puts about 411.5 in channel 31.
    QVector<double> values(CalibrationCount);
    for (int i = 0; i < CalibrationCount; ++i)
        values[i] = 1000.0 + 40.0 * std::sin(i / 5.0);
    values[CalibrationCount - 1] = values[4] * lastShare;
    return values;
}

QJsonArray toArray(const QVector<double>& values)
{
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    return array;
}

// Anything but an array, a missing key included, gives the fallback. The length is not checked: an
// empty array gives an empty read-out, and an element that is not a number becomes 0.
QVector<double> fromArray(const QJsonValue& value, const QVector<double>& fallback)
{
    if (!value.isArray())
        return fallback;
    QVector<double> values;
    for (const QJsonValue v : value.toArray())
        values.append(v.toDouble());
    return values;
}

// The ratio at which a sequence's scan factor meets its spot factor.
int matchRatio(const QString& parameter)
{
    if (parameter == QLatin1String("uvscanratiolo"))
        return 37350;
    if (parameter == QLatin1String("uvscanratiohi"))
        return 41620;
    if (parameter == QLatin1String("uvscanratioM1lo"))
        return 23480;
    // Reached by uvscanratioM1hi and by any name not matched above. The comparisons mind letter
    // case, so pass the name as ratioParameter returns it.
    return 28760;
}

// A ratio this far from its match point moves the scan factor by one whole spot factor; a smaller
// figure here makes the factor answer more steeply.
constexpr double RatioPerSpotFactor = 50000.0;

} // namespace

const QVector<ScanHeadState::Parameter>& ScanHeadState::parameters()
{
    // A row holds name, lowest, highest and default value. The names are also the keys of the
    // values map and of the saved JSON, so after renaming a row its stored number is no longer
    // found and the default is loaded.
    static const QVector<Parameter> all{
        {"MaxScanRotPerPacket", 1, 64, 8},
        {"CalWhiteTimeout", 0, 3600, 300},
        {"CalTolTemp", 0, 100, 5},
        {"ScanComTimeout", 0, 600, 30},
        {"uvscanratiolo", 0, MaximumRatio, DefaultRatio},
        {"uvscanratiohi", 0, MaximumRatio, DefaultRatio},
        {"uvscanratioM1lo", 0, MaximumRatio, DefaultRatio},
        {"uvscanratioM1hi", 0, MaximumRatio, DefaultRatio},
        {"m0m1compliant", 0, 1, 0},
    };
    return all;
}

// The pointer leads into the static table, so it stays valid and the caller does not own it.
const ScanHeadState::Parameter* ScanHeadState::findParameter(const QString& name)
{
    for (const Parameter& parameter : parameters()) {
        if (name.compare(QLatin1String(parameter.name), Qt::CaseInsensitive) == 0)
            return &parameter;
    }
    return nullptr;
}

QString ScanHeadState::ratioParameter(bool m1, bool lowGain)
{
    if (m1)
        return lowGain ? QStringLiteral("uvscanratioM1lo") : QStringLiteral("uvscanratioM1hi");
    return lowGain ? QStringLiteral("uvscanratiolo") : QStringLiteral("uvscanratiohi");
}

void ScanHeadState::reset()
{
    // Emptied first, so that a name outside the table does not survive a reset.
    values.clear();
    for (const Parameter& parameter : parameters())
        values.insert(QLatin1String(parameter.name), parameter.defaultValue);
    processMask = QStringLiteral("AUTO");
    scanGain = QStringLiteral("AUTO");
    lampCharacterization = 0;
    calFluor.clear();
    calFluorAdj.clear();
    uvScanStuck = false;
    // UV against white: 0.40 and 0.25 of channel 4, a difference of 0.15.
    calUv = calibrationCurve(0.40);
    calWhite = calibrationCurve(0.25);
    calPlaque = {812.5, 830.0, 845.25, 851.0, 856.5};
    disconnected();
}

// Touches only members that save leaves out, so the settings outlast a lost connection. Since
// reset calls it too, a new unsaved member needs its starting value here.
void ScanHeadState::disconnected()
{
    pollingStopped = false;
    scanInterval = 0;
    scanCount = 0;
    scanSelection.clear();
    scanTaken = false;
    packetsSinceStart = 0;
    spotTaken = false;
    lastUvFactor = 0.0;
    hasUvFactor = false;
}

QJsonValue ScanHeadState::session() const
{
    // hasUvFactor decides whether there is a factor, not the number: without it the entry is JSON
    // null, which keeps "none" apart from a factor of 0.0.
    return QJsonObject{
        {QStringLiteral("pollingStopped"), pollingStopped},
        {QStringLiteral("scanInterval"), scanInterval},
        {QStringLiteral("scanCount"), scanCount},
        {QStringLiteral("scanSelection"), scanSelection},
        {QStringLiteral("scanTaken"), scanTaken},
        {QStringLiteral("packetsSinceStart"), packetsSinceStart},
        {QStringLiteral("spotTaken"), spotTaken},
        {QStringLiteral("lastUvFactor"), hasUvFactor ? QJsonValue(lastUvFactor) : QJsonValue()},
    };
}

QJsonValue ScanHeadState::save() const
{
    QJsonObject saved;
    for (auto it = values.begin(); it != values.end(); ++it)
        saved.insert(it.key(), it.value());
    QJsonObject tables;
    for (auto it = calFluor.begin(); it != calFluor.end(); ++it) {
        QJsonArray row;
        for (const double v : it.value())
            row.append(v);
        tables.insert(it.key(), row);
    }
    QJsonObject factors;
    for (auto it = calFluorAdj.begin(); it != calFluorAdj.end(); ++it)
        factors.insert(it.key(), it.value());
    return QJsonObject{{Values, saved},           {ProcessMask, processMask}, {ScanGain, scanGain},
                       {LampCharacterization, lampCharacterization},       {CalFluor, tables},
                       {CalFluorAdj, factors},    {UvScanStuck, uvScanStuck},
                       {CalUv, toArray(calUv)},   {CalWhite, toArray(calWhite)},
                       {CalPlaque, toArray(calPlaque)}};
}

// Missing or wrongly typed entries are no error. A head parameter then takes its table default,
// the fluorescence tables and factors become empty, and the other settings keep what the object
// already holds, so the result depends on whether reset ran before. On failure the reason is
// written through error, which must not be null.
bool ScanHeadState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    const QJsonObject saved = json.value(Values).toObject();
    for (const Parameter& parameter : parameters()) {
        const int v = saved.value(QLatin1String(parameter.name)).toInt(parameter.defaultValue);
        // Both ends are allowed: CalWhiteTimeout passes with 3600 and fails with 3601. Names in
        // the JSON that the table lacks are not looked at.
        if (v < parameter.low || v > parameter.high) {
            *error = QStringLiteral("%1 out of range").arg(QLatin1String(parameter.name));
            return false;
        }
        values.insert(QLatin1String(parameter.name), v);
    }
    processMask = json.value(ProcessMask).toString(processMask);
    scanGain = json.value(ScanGain).toString(scanGain);
    const int characterization = json.value(LampCharacterization).toInt(lampCharacterization);
    // Two bits give the values 0 to 3, 3 meaning that both are set. The number is checked in a
    // local first, so the member does not take one out of range.
    if (characterization < 0 || characterization > 3) {
        *error = QStringLiteral("lampCharacterization out of range");
        return false;
    }
    lampCharacterization = characterization;
    calFluor.clear();
    const QJsonObject tables = json.value(CalFluor).toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QVector<double> row;
        for (const QJsonValue v : it.value().toArray())
            row.append(v.toDouble());
        calFluor.insert(it.key(), row);
    }
    calFluorAdj.clear();
    const QJsonObject factors = json.value(CalFluorAdj).toObject();
    for (auto it = factors.begin(); it != factors.end(); ++it)
        calFluorAdj.insert(it.key(), it.value().toDouble());
    uvScanStuck = json.value(UvScanStuck).toBool(uvScanStuck);
    calUv = fromArray(json.value(CalUv), calUv);
    calWhite = fromArray(json.value(CalWhite), calWhite);
    calPlaque = fromArray(json.value(CalPlaque), calPlaque);
    return true;
}

// The name may come in any letter case, but the map's keys are case-sensitive, so the look-up goes
// through the table's spelling: UVSCANRATIOLO reads uvscanratiolo. An unknown name gives 0, the
// same as a stored 0.
int ScanHeadState::value(const QString& name) const
{
    const Parameter* parameter = findParameter(name);
    return parameter ? values.value(QLatin1String(parameter->name), parameter->defaultValue) : 0;
}

double ScanHeadState::spotUvFactor() const
{
    // AUTO counts as high gain. This follows the process mask while scanUvFactor follows the scan
    // gain, so the two factors meet at the match point only when both settings stand for the same
    // gain.
    return processMask == QLatin1String("LOWGAIN") ? 1.20 : 1.24;
}

double ScanHeadState::scanUvFactor() const
{
    const bool lowGain = scanGain == QLatin1String("LOW");
    const double spot = lowGain ? 1.20 : 1.24;
    if (uvScanStuck)
        return spot / 2.0;
    const bool m1 = scanSelection == QLatin1String("M1");
    const QString parameter = ratioParameter(m1, lowGain);
    // At low gain with the default ratio 10000, M0 gives (10000 - 37350) / 50000 = -0.547 and a
    // factor of 1.20 * 0.453 = 0.54. M1 gives -0.2696, and its reversed sign makes that 1.20 *
    // 1.2696 = 1.52. Raising the ratio therefore brings both towards 1.20 from opposite sides.
    const double away = (value(parameter) - matchRatio(parameter)) / RatioPerSpotFactor;
    return spot * (1.0 + (m1 ? -away : away));
}

QVector<double> ScanHeadState::whiteSpectrum(const QString& channel)
{
    const QString c = channel.toUpper();
    // Brightener emission around 440 nm: strongest under the UV-rich light,
    // part of it through the M1 light, none through the UV cut (M2) and the
    // polariser (M3), which also loses a little surface reflection.
    const double brightener = c == QLatin1String("UVX") ? 24.0 : c == QLatin1String("M1") ? 12.0 : 0.0;
    const double level = c == QLatin1String("M3") ? 86.5 : 88.0;
    QVector<double> spectrum(WavelengthCount);
    for (int i = 0; i < WavelengthCount; ++i) {
        const double nm = 400.0 + 10.0 * i;
        const double blueLoss = 6.0 * std::exp(-std::pow((nm - 400.0) / 40.0, 2.0));
        // At 440 nm (i = 4) the blue loss is 6 / e, about 2.2, and the brightener is at its full
        // height: UVX reads about 109.8, M1 97.8, M2 85.8 and M3 84.3. Values above 100 are thus
        // expected.
        spectrum[i] = level - blueLoss + brightener * std::exp(-std::pow((nm - 440.0) / 25.0, 2.0));
    }
    return spectrum;
}

} // namespace OmbrelSim
