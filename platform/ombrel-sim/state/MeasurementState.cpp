/*
 * Keeps the last measurement as spectral sets plus one density per condition, next to the saved
 * switches of the measuring head. A measurement comes either from measure(), which computes a
 * fixed sample, or from inject(), which parses JSON; both replace sets and densities together and
 * raise dataReady. density() and value() then read single numbers with bounds checks. Of all this,
 * save() and load() carry only the calibration, position and switch fields.
 */
#include "MeasurementState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(MeasurementState)

namespace {

const QString Calibrated = QStringLiteral("calibrated");
const QString ReadPosition = QStringLiteral("readPosition");
const QString FilterPosition = QStringLiteral("filterPosition");
const QString OperatorTurnsSwitch = QStringLiteral("operatorTurnsSwitch");
// Bounds both the number of sets inject() takes and the length of its density list.
constexpr int ConditionCount = 4;
constexpr int MaxSetNameLength = 8;

// Reflectance of a cyan ink on coated paper, percent, without optical
// brighteners in the light (M2), at 400 + 10 i nm.
float cyanReflectance(int i)
{
    const double nm = MeasurementState::FirstWavelength + MeasurementState::WavelengthStep * i;
    const double peak = 62.0 * std::exp(-std::pow((nm - 480.0) / 55.0, 2.0));
    const double red = 3.0 + 4.0 * std::exp(-std::pow((nm - 700.0) / 25.0, 2.0));
    return static_cast<float>(peak + red);
}

} // namespace

// With densities empty, density() answers false for every condition until a measurement is taken
// or injected.
void MeasurementState::reset()
{
    calibrated = true;
    readPosition = 0;
    filterPosition = false;
    operatorTurnsSwitch = true;
    sets.clear();
    densities.clear();
    dataReady = false;
}

// Only the "new" mark goes; the spectra and densities stay readable through value() and density().
void MeasurementState::disconnected()
{
    dataReady = false;
}

QJsonValue MeasurementState::session() const
{
    QJsonArray values;
    // JSON has no NaN, so a condition without a density is written as null and the array keeps its
    // M0 to M3 positions.
    for (double density : densities)
        values.append(qIsNaN(density) ? QJsonValue() : QJsonValue(density));
    return QJsonObject{{QStringLiteral("dataReady"), dataReady},
                       {QStringLiteral("measurements"), sets.size()},
                       {QStringLiteral("densities"), values}};
}

QJsonValue MeasurementState::save() const
{
    return QJsonObject{{Calibrated, calibrated},
                       {ReadPosition, readPosition},
                       {FilterPosition, filterPosition},
                       {OperatorTurnsSwitch, operatorTurnsSwitch}};
}

bool MeasurementState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    calibrated = json.value(Calibrated).toBool(calibrated);
    readPosition = json.value(ReadPosition).toInt(readPosition);
    filterPosition = json.value(FilterPosition).toBool(filterPosition);
    operatorTurnsSwitch = json.value(OperatorTurnsSwitch).toBool(operatorTurnsSwitch);
    return true;
}

void MeasurementState::measure()
{
    sets.clear();
    // M0 and M1 see the paper's brightener below 440 nm, M3 (polarised) loses
    // some of the surface reflection.
    const char* const names[] = {"M0", "M1", "M2", "M3"};
    // The sets are appended in the order M0 to M3, the same order as the densities below, so here
    // one index serves both.
    for (int condition = 0; condition < 4; ++condition) {
        SpectralSet set;
        set.name = QString::fromLatin1(names[condition]);
        set.values.resize(WavelengthCount);
        for (int i = 0; i < WavelengthCount; ++i) {
            float r = cyanReflectance(i);
            const int nm = FirstWavelength + WavelengthStep * i;
            // The added light fades towards 440 nm, which still gets some: M1 gains 6 * 50 / 50 =
            // 6 percent at 400 nm and 6 * 10 / 50 = 1.2 at 440 nm, M0 gains 4 and 0.8.
            if (condition <= 1 && nm <= 440)
                r += (condition == 1 ? 6.0f : 4.0f) * static_cast<float>(440 - nm + 10) / 50.0f;
            if (condition == 3)
                r *= 0.93f;
            set.values[i] = r;
        }
        sets.append(set);
    }
    // Solid cyan: red-filter density, lower without brighteners and polarised.
    densities = {1.45, 1.46, 1.42, 1.31};
    dataReady = true;
}

// Everything is read into local variables and assigned at the very end, which is what leaves the
// old measurement whole when a later entry is refused.
bool MeasurementState::inject(const QByteArray& json, QString* error)
{
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    // A parse error also yields a document that is no object, so this one test covers both; the
    // message tells them apart.
    if (!document.isObject()) {
        *error = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an object");
        return false;
    }
    const QJsonObject object = document.object();
    const QJsonValue setsValue = object.value(QStringLiteral("sets"));
    if (!setsValue.isArray() || setsValue.toArray().isEmpty() || setsValue.toArray().size() > ConditionCount) {
        *error = QStringLiteral("\"sets\" must list 1 to 4 spectral sets");
        return false;
    }
    QVector<SpectralSet> read;
    // An entry that is no object reads as an empty one and is refused for its missing name.
    for (const QJsonValue& entry : setsValue.toArray()) {
        const QJsonObject setObject = entry.toObject();
        SpectralSet set;
        set.name = setObject.value(QStringLiteral("name")).toString();
        const QJsonArray values = setObject.value(QStringLiteral("values")).toArray();
        if (set.name.isEmpty() || set.name.size() > MaxSetNameLength) {
            *error = QStringLiteral("a set needs a name of 1 to 8 characters");
            return false;
        }
        // Each set must cover the whole wavelength range, since value() finds a wavelength by its
        // index alone.
        if (values.size() != WavelengthCount) {
            *error = QStringLiteral("set %1 needs %2 values").arg(set.name).arg(WavelengthCount);
            return false;
        }
        for (const QJsonValue& value : values) {
            // A number beyond the float range would be kept as infinity.
            if (!value.isDouble() || !std::isfinite(static_cast<float>(value.toDouble()))) {
                *error = QStringLiteral("set %1 holds a value that is no finite number").arg(set.name);
                return false;
            }
            set.values.append(static_cast<float>(value.toDouble()));
        }
        read.append(set);
    }
    // NaN marks a condition without a density, so conditions the JSON does not list end up as
    // "none" in density().
    QVector<double> readDensities(ConditionCount, std::numeric_limits<double>::quiet_NaN());
    const QJsonValue densityValue = object.value(QStringLiteral("densities"));
    // Leaving "densities" out is fine, but an explicit null is refused, being neither undefined
    // nor an object.
    if (!densityValue.isUndefined() && !densityValue.isObject()) {
        *error = QStringLiteral("\"densities\" must map M0 to M3 to numbers");
        return false;
    }
    const QJsonObject densityObject = densityValue.toObject();
    for (auto entry = densityObject.begin(); entry != densityObject.end(); ++entry) {
        static const QStringList names{"M0", "M1", "M2", "M3"};
        // A density is placed by its condition, not by the order of the sets. With a single set
        // named "M2" and a density for "M2", the spectrum is set 0 while the density is condition
        // 2.
        const int condition = names.indexOf(entry.key());
        if (condition < 0 || !entry.value().isDouble() || !std::isfinite(static_cast<float>(entry.value().toDouble()))) {
            *error = QStringLiteral("density %1 is not a condition and a number").arg(entry.key());
            return false;
        }
        readDensities[condition] = entry.value().toDouble();
    }
    sets = read;
    densities = readDensities;
    dataReady = true;
    return true;
}

// *value is written only on success. The range test must come first, as it guards the list access
// in the NaN test.
bool MeasurementState::density(int condition, double* value) const
{
    if (condition < 0 || condition >= densities.size() || std::isnan(densities.at(condition)))
        return false;
    *value = densities.at(condition);
    return true;
}

// Both arguments are zero-based positions: wavelength 8 is 400 + 10 * 8 = 480 nm, and set counts
// in the order the sets were stored.
float MeasurementState::value(int set, int wavelength) const
{
    if (set < 0 || set >= sets.size() || wavelength < 0 || wavelength >= sets.at(set).values.size())
        return 0.0f;
    return sets.at(set).values.at(wavelength);
}

} // namespace OmbrelSim
