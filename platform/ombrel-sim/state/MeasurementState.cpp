#include "MeasurementState.h"

#include <QJsonObject>

#include <cmath>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(MeasurementState)

namespace {

const QString Calibrated = QStringLiteral("calibrated");
const QString ReadPosition = QStringLiteral("readPosition");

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

void MeasurementState::reset()
{
    calibrated = true;
    readPosition = 0;
    sets.clear();
    dataReady = false;
}

void MeasurementState::disconnected()
{
    dataReady = false;
}

QJsonValue MeasurementState::save() const
{
    return QJsonObject{{Calibrated, calibrated}, {ReadPosition, readPosition}};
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
    return true;
}

void MeasurementState::measure()
{
    sets.clear();
    // M0 and M1 see the paper's brightener below 440 nm, M3 (polarised) loses
    // some of the surface reflection.
    const char* const names[] = {"M0", "M1", "M2", "M3"};
    for (int condition = 0; condition < 4; ++condition) {
        SpectralSet set;
        set.name = QString::fromLatin1(names[condition]);
        set.values.resize(WavelengthCount);
        for (int i = 0; i < WavelengthCount; ++i) {
            float r = cyanReflectance(i);
            const int nm = FirstWavelength + WavelengthStep * i;
            if (condition <= 1 && nm <= 440)
                r += (condition == 1 ? 6.0f : 4.0f) * static_cast<float>(440 - nm + 10) / 50.0f;
            if (condition == 3)
                r *= 0.93f;
            set.values[i] = r;
        }
        sets.append(set);
    }
    dataReady = true;
}

float MeasurementState::value(int set, int wavelength) const
{
    if (set < 0 || set >= sets.size() || wavelength < 0 || wavelength >= sets.at(set).values.size())
        return 0.0f;
    return sets.at(set).values.at(wavelength);
}

} // namespace OmbrelSim
