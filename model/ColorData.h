#pragma once

#include "ColorLibraryColor.h"

namespace Ombrel {

// One colour-data set of a colour: abstract base of the kinds of data. Every
// set points to the shared specification under which it was obtained (null
// until one is given). Copied with clone(), which keeps the dynamic type and
// shares the specification.
class ColorLibraryColor::ColorData
{
public:
    enum Kind : int {
        KindDoubles = 1,   // ColorDataDoubles and its subclasses
        KindDensity = 2    // ColorDataDensity
    };

    virtual ~ColorData();
    virtual ColorData* clone() const = 0;

    int kind() const { return m_kind; }
    const QSharedPointer<ColorSpecification>& specification() const { return m_specification; }
    void setSpecification(const QSharedPointer<ColorSpecification>& spec) { m_specification = spec; }

protected:
    explicit ColorData(int kind) : m_kind(kind) {}
    ColorData(const ColorData&) = default;
    ColorData& operator=(const ColorData&) = default;

private:
    int m_kind;
    QSharedPointer<ColorSpecification> m_specification;
};

} // namespace Ombrel
