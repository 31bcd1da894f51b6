/*
 * Fills a library with colours computed from their index alone, so the same arguments give the
 * same data on each run. Each colour gets its spectra, L*a*b* sets, density and tolerances before
 * it is handed to the library.
 */
#pragma once

// The colour libraries of the instrument benchmarks: each colour with
// spectra under the four measurement conditions, two L*a*b* sets, a density
// and two tolerances, as a press room's library holds them.

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorSpecification.h"
#include "Tolerance.h"

namespace BenchColorLibrary {

inline void fill(Ombrel::ColorLibrary& library, const QString& name, int count)
{
    using Ombrel::ColorLibraryColor;
    library.setName(name);
    for (int n = 0; n < count; ++n) {
        auto* color = new ColorLibraryColor;
        color->setName(QStringLiteral("Colour %1").arg(n));
        // The index is padded to 12 decimal digits, so colour 42 ends in 000000000042. GUIDs
        // differ within one call, but a second library filled this way repeats them.
        color->setGuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
        for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
            QVector<double> values;
            // Colour 0 rises from 0.05 to 0.863 over the 31 values; n lifts the whole curve, so
            // colour 1000 runs from 0.15 to 0.963. All four conditions of a colour get the same
            // curve.
            for (int i = 0; i < 31; ++i)
                values << 0.05 + 0.0271 * i + 0.0001 * n;
            ColorLibraryColor::ColorDataDoubles refl(values);
            refl.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::EFilter(f)));
            color->setColorData(refl, Ombrel::EFilter(f), Ombrel::ColorSpaceSpectral);
        }
        for (const Ombrel::EFilter f : {Ombrel::FilterM0, Ombrel::FilterM1}) {
            // L* cycles from 50 to 89, so colours 0 and 40 share their L*a*b* values while their
            // spectra still differ.
            ColorLibraryColor::ColorDataLabLch lab(QVector<double>{50.0 + n % 40, -20.5, 31.25});
            lab.setSpecification(Ombrel::DefaultColorSpecification(f, QStringLiteral("D50"), 2));
            color->setColorData(lab, f, Ombrel::ColorSpaceLab);
        }
        ColorLibraryColor::ColorDataDensity density;
        density.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1));
        density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorBlack);
        density.setDensityStatus(Ombrel::DensityStatusT);
        density.setWhiteBase(Ombrel::WhiteBasePaper);
        density.setDensityValue(1.55);
        color->setColorData(density, Ombrel::FilterM1, Ombrel::ColorSpaceDensity);
        for (const Tolerance::EToleranceType kind : {Tolerance::ToleranceDE00, Tolerance::ToleranceDLab}) {
            Tolerance t;
            t.SetToleranceType(kind);
            t.SetValue(1, 2.0);
            t.FilterCategory = Ombrel::FilterM1;
            t.IllumObs = QStringLiteral("D50/2");
            color->addTolerance(t);
        }
        library.AddColor(color);
    }
}

} // namespace BenchColorLibrary
