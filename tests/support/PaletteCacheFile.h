#pragma once

// Writes a file of the cloud palette cache: the text enciphered as the cache
// keeps it, under the deployment's palette-cache key (or `key`), with the
// folders made first.

#include "CxF.h"
#include "DeploymentSettings.h"
#include "SimpleCryptDevice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline bool writePaletteCacheFile(const QString& path, const QByteArray& text,
                                  quint64 key = DeploymentSettings::paletteCacheKey())
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    SimpleCryptDevice device(key, &file);
    if (!device.open(QIODevice::WriteOnly))
        return false;
    const bool written = device.write(text) == text.size();
    device.close();
    return written;
}

// The reflectance (a fraction) of the cloud palette's colour at `position`:
// 31 values from 400 nm in 10 nm steps, different for every colour.
inline std::vector<double> cloudPaletteSpectrum(int position)
{
    std::vector<double> values;
    for (int i = 0; i < 31; ++i)
        values.push_back(0.05 + 0.01 * position + 0.02 * i);
    return values;
}

// A cloud palette of one L*a*b* colour (L* 50, 45/0, M0) per name, with ids
// "R0", "R1", ... and GUIDs "0f0e0d0c-0000-4000-8000-<12-digit position>".
// With `spectra` each colour also holds cloudPaletteSpectrum(position), under
// a specification measured against the instrument's own calibration standard.
inline cc::CxF cloudPaletteDocument(const QStringList& colorNames, bool spectra = false)
{
    cc::CxF d;
    cc::ColorSpecification& spec = d.get_Resources().get_ColorSpecificationCollection().append_ColorSpecification();
    spec.set_Id(L"CS1");
    cc::SingleAngle& angle = spec.get_MeasurementSpec().get_GeometryChoice().get_SingleAngle();
    angle.set_SingleAngleConfiguration(L"45:0");
    angle.set_IlluminationAngle(45);
    angle.set_MeasurementAngle(0);
    spec.get_MeasurementSpec().get_Device().get_DeviceFilter().set_DeviceFilterType(L"Filter_None");
    if (spectra) {
        spec.get_MeasurementSpec().get_WavelengthRange().set_StartWL(400);
        spec.get_MeasurementSpec().get_WavelengthRange().set_Increment(10);
        spec.get_MeasurementSpec().set_CalibrationStandard(L"VOKZ");
    }
    for (int i = 0; i < colorNames.size(); ++i) {
        cc::Object& o = d.get_Resources().get_ObjectCollection().append_Object();
        o.set_ObjectType(L"Standard");
        o.set_Id(L"R" + std::to_wstring(i));
        o.set_Name(colorNames.at(i).toStdWString());
        o.set_GUID(QStringLiteral("0f0e0d0c-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')).toStdWString());
        cc::ColorCIELab& lab = o.get_ColorValues().append_inner_ColorValues().select_ColorCIELab();
        lab.set_ColorSpecification(L"CS1");
        lab.set_L(50.0);
        if (spectra) {
            cc::ReflectanceSpectrum& spectrum = o.get_ColorValues().append_inner_ColorValues().select_ReflectanceSpectrum();
            spectrum.set_ColorSpecification(L"CS1");
            spectrum.set_StartWL(400);
            spectrum.set_Values(cloudPaletteSpectrum(i));
        }
    }
    return d;
}
