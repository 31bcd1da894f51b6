#pragma once

#include "ColorDataDoubles.h"

namespace Ombrel {

// CIE L*a*b* (values L*, a*, b*) or L*C*h (values L*, C*, h).
class ColorLibraryColor::ColorDataLabLch : public ColorLibraryColor::ColorDataDoubles
{
public:
    ColorDataLabLch() = default;
    explicit ColorDataLabLch(const QVector<double>& values) : ColorDataDoubles(values) {}
    ColorDataLabLch(const ColorDataLabLch&) = default;
    ColorDataLabLch& operator=(const ColorDataLabLch&) = default;
    ~ColorDataLabLch() override;

    ColorDataLabLch* clone() const override;
};

} // namespace Ombrel
