/*
 * Clones as its own class, so threeValues() in ColorDisplay.cpp still accepts the copy.
 */
#include "ColorDataLabLch.h"

namespace Ombrel {

ColorLibraryColor::ColorDataLabLch::~ColorDataLabLch() = default;

ColorLibraryColor::ColorDataLabLch* ColorLibraryColor::ColorDataLabLch::clone() const
{
    return new ColorDataLabLch(*this);
}

} // namespace Ombrel
