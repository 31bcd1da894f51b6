#pragma once

namespace Ombrel {

// The longest name, in UTF-16 units, the instrument keeps for a library, a
// standard, a job template or a patch. A name the program makes up for one of
// them (FreeNames) fits it, so that the item can go to the instrument.
constexpr int MaxNameLength = 255;

} // namespace Ombrel
