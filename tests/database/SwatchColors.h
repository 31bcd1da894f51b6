#pragma once

// Colours of every kind a swatch can come from, for the tests that compare
// one colour's swatch across the program's views.

#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibraryColor.h"
#include "ColorSpecification.h"

#include <QPointF>
#include <QtTest>

#include <cmath>

namespace SwatchColors {

using Spectrum = QVector<double>;

// Straight lines between (nm, fraction) points, held beyond the last one.
inline Spectrum spectrumThrough(const QVector<QPointF>& points)
{
    Spectrum values(31);
    for (int i = 0; i < 31; ++i) {
        const double nm = 400.0 + 10.0 * i;
        double value = points.last().y();
        for (int p = 1; p < points.size(); ++p) {
            if (nm <= points.at(p).x()) {
                const QPointF& a = points.at(p - 1);
                const QPointF& b = points.at(p);
                value = a.y() + (b.y() - a.y()) * (nm - a.x()) / (b.x() - a.x());
                break;
            }
        }
        values[i] = value;
    }
    return values;
}

// A red print: 0.28 at 400 nm, 0.04 at 500 nm, 0.83 from 650 nm on.
inline Spectrum brandRed()
{
    return spectrumThrough({{400, 0.28}, {500, 0.04}, {650, 0.83}});
}

// A white paper with a little yellow: less blue light than the rest.
inline Spectrum paperWhite()
{
    return spectrumThrough({{400, 0.78}, {460, 0.89}, {700, 0.91}});
}

struct DataSet
{
    Ombrel::EFilter condition;
    Ombrel::EColorSpace space;
    QVector<double> values;
    QString illumObs;   // empty: the condition's default specification
};

using DataSets = QVector<DataSet>;

// A colour holding these data sets.
inline void fill(Ombrel::ColorLibraryColor& color, const DataSets& sets)
{
    for (const DataSet& set : sets) {
        const QSharedPointer<Ombrel::ColorSpecification> spec =
            set.illumObs.isEmpty()
                ? Ombrel::DefaultColorSpecification(set.condition)
                : Ombrel::DefaultColorSpecification(set.condition, set.illumObs.section(QLatin1Char('/'), 0, 0),
                                                    set.illumObs.section(QLatin1Char('/'), 1, 1).toInt());
        if (set.space == Ombrel::ColorSpaceSpectral) {
            Ombrel::ColorLibraryColor::ColorDataDoubles data(set.values);
            data.setSpecification(spec);
            color.setColorData(data, set.condition, set.space);
        } else {
            Ombrel::ColorLibraryColor::ColorDataLabLch data(set.values);
            data.setSpecification(spec);
            color.setColorData(data, set.condition, set.space);
        }
    }
}

inline Ombrel::ColorLibraryColor makeColor(const QString& name, const DataSets& sets)
{
    Ombrel::ColorLibraryColor color;
    color.setName(name);
    fill(color, sets);
    return color;
}

// The rows: column "sets" (DataSets) and "expected" (the swatch's name when
// known in advance, else empty). Spectra are fractions; the instrument keeps
// no illuminant with a spectrum, so spectra stay under D50/2.
inline void addRows()
{
    using namespace Ombrel;
    QTest::addColumn<DataSets>("sets");
    QTest::addColumn<QString>("expected");

    const QVector<double> brandRedLab{47.5, 68.2, 48.9};
    const QVector<double> blueLab{52.0, -30.0, -42.0};
    QTest::newRow("spectrum and typed L*a*b*, M2")
        << DataSets{{FilterM2, ColorSpaceSpectral, brandRed(), {}}, {FilterM2, ColorSpaceLab, brandRedLab, {}}}
        << QString();
    QTest::newRow("spectrum only, M0") << DataSets{{FilterM0, ColorSpaceSpectral, brandRed(), {}}} << QString();
    QTest::newRow("paper spectrum, M1") << DataSets{{FilterM1, ColorSpaceSpectral, paperWhite(), {}}} << QString();
    QTest::newRow("L*a*b* only") << DataSets{{FilterM1, ColorSpaceLab, brandRedLab, {}}} << QStringLiteral("#ff0014");
    QTest::newRow("L*a*b* only, D65/10")
        << DataSets{{FilterM0, ColorSpaceLab, blueLab, QStringLiteral("D65/10")}} << QString();
    QTest::newRow("L*C*h only")
        << DataSets{{FilterM0, ColorSpaceLch,
                     {47.5, std::hypot(68.2, 48.9), std::atan2(48.9, 68.2) * 180.0 / 3.141592653589793},
                     {}}}
        << QStringLiteral("#ff0014");
    QTest::newRow("two conditions: the lower one's L*a*b*")
        << DataSets{{FilterM1, ColorSpaceLab, blueLab, {}}, {FilterM2, ColorSpaceSpectral, brandRed(), {}},
                    {FilterM2, ColorSpaceLab, brandRedLab, {}}}
        << QString();
    QTest::newRow("two conditions: the lower one's spectrum")
        << DataSets{{FilterM0, ColorSpaceSpectral, brandRed(), {}}, {FilterM3, ColorSpaceLab, blueLab, {}}}
        << QString();
}

} // namespace SwatchColors

Q_DECLARE_METATYPE(SwatchColors::DataSets)
