/*
 * Holds the patches of the last scan as reflectance spectra and turns them into JSON and back. A
 * reset fills in four computed patches, so there is a scan to answer with before one is loaded.
 * Loading checks the whole list before it replaces the patches.
 */
#include "ScanState.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(ScanState)

namespace {

const QString Patches = QStringLiteral("patches");

// A smooth absorption band: the reflectance (percent) of an ink on a white
// paper at 400 + 10 i nm.
float inkReflectance(int i, double centreNm, double widthNm, double depth)
{
    const double nm = 400.0 + 10.0 * i;
    const double paper = 89.0 - 6.0 * std::exp(-std::pow((nm - 400.0) / 40.0, 2.0));
    // The depth is the share of paper reflectance lost at the centre: cyan with 0.93 at 640 nm
    // leaves 89 * 0.07, about 6.2 percent.
    return static_cast<float>(paper * (1.0 - depth * std::exp(-std::pow((nm - centreNm) / widthNm, 2.0))));
}

} // namespace

void ScanState::reset()
{
    // Paper, cyan, magenta, yellow.
    patches.clear();
    // Centre, width and depth of the band. Paper has depth 0, and its width of 1.0 only keeps the
    // division defined.
    const double bands[][3] = {{550.0, 1.0, 0.0}, {640.0, 90.0, 0.93}, {540.0, 55.0, 0.9}, {440.0, 45.0, 0.92}};
    for (const auto& band : bands) {
        QVector<float> patch(WavelengthCount);
        for (int i = 0; i < WavelengthCount; ++i)
            patch[i] = inkReflectance(i, band[0], band[1], band[2]);
        patches.append(patch);
    }
}

QJsonValue ScanState::save() const
{
    QJsonArray list;
    for (const QVector<float>& patch : patches) {
        QJsonArray values;
        for (const float value : patch)
            values.append(static_cast<double>(value));
        list.append(values);
    }
    return QJsonObject{{Patches, list}};
}

bool ScanState::load(const QJsonValue& value, QString* error)
{
    const QJsonArray list = value.toObject().value(Patches).toArray();
    // An object without the list passes and leaves no patches.
    if (!value.isObject() || list.size() > MaximumPatches) {
        *error = QStringLiteral("not an object with at most %1 patches").arg(MaximumPatches);
        return false;
    }
    // Collected apart, so that a bad patch leaves the present scan untouched.
    QVector<QVector<float>> read;
    for (const QJsonValue& entry : list) {
        const QJsonArray values = entry.toArray();
        if (values.size() != WavelengthCount) {
            *error = QStringLiteral("a patch without %1 values").arg(WavelengthCount);
            return false;
        }
        QVector<float> patch;
        for (const QJsonValue& v : values) {
            // Both 0 and 400 are accepted; strings and nulls are refused, not read as 0.
            if (!v.isDouble() || v.toDouble() < 0.0 || v.toDouble() > 400.0) {
                *error = QStringLiteral("a reflectance that is not a percent");
                return false;
            }
            patch.append(static_cast<float>(v.toDouble()));
        }
        read.append(patch);
    }
    patches = read;
    return true;
}

} // namespace OmbrelSim
