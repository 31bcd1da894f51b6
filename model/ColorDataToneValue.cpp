/*
 * Clones density status and tone formula too, which the inherited clone() would drop.
 */
#include "ColorDataToneValue.h"

namespace Ombrel {

ColorLibraryColor::ColorDataToneValue::~ColorDataToneValue() = default;

ColorLibraryColor::ColorDataToneValue* ColorLibraryColor::ColorDataToneValue::clone() const
{
    return new ColorDataToneValue(*this);
}

} // namespace Ombrel
