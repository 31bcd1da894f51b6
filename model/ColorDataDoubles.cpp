/*
 * Clones a number list; editing the copy's values leaves the source unchanged.
 */
#include "ColorDataDoubles.h"

namespace Ombrel {

ColorLibraryColor::ColorDataDoubles::~ColorDataDoubles() = default;

ColorLibraryColor::ColorDataDoubles* ColorLibraryColor::ColorDataDoubles::clone() const
{
    return new ColorDataDoubles(*this);
}

} // namespace Ombrel
