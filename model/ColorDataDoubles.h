#pragma once

#include "ColorData.h"

#include <QVector>

namespace Ombrel {

// Colour data held as a list of numbers; for spectral reflectance the 31
// fractions (1.0 = white) from 400 nm to 700 nm in 10 nm steps.
class ColorLibraryColor::ColorDataDoubles : public ColorLibraryColor::ColorData
{
public:
    ColorDataDoubles() : ColorData(KindDoubles) {}
    explicit ColorDataDoubles(const QVector<double>& values) : ColorData(KindDoubles), m_values(values) {}
    ColorDataDoubles(const ColorDataDoubles&) = default;
    ColorDataDoubles& operator=(const ColorDataDoubles&) = default;
    ~ColorDataDoubles() override;

    ColorDataDoubles* clone() const override;

    const QVector<double>& values() const { return m_values; }
    QVector<double>& values() { return m_values; }
    void setValues(const QVector<double>& values) { m_values = values; }

private:
    QVector<double> m_values;
};

} // namespace Ombrel
