/*
 * Clones a density set with all its fields; the caller owns the copy.
 */
#include "ColorDataDensity.h"

namespace Ombrel {

ColorLibraryColor::ColorDataDensity::~ColorDataDensity() = default;

ColorLibraryColor::ColorDataDensity* ColorLibraryColor::ColorDataDensity::clone() const
{
    return new ColorDataDensity(*this);
}

} // namespace Ombrel
