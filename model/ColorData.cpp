/*
 * Defines the base destructor; being virtual, it destroys derived sets completely.
 */
#include "ColorData.h"

namespace Ombrel {

ColorLibraryColor::ColorData::~ColorData() = default;

} // namespace Ombrel
