#pragma once

namespace Ombrel {

// The longest name, in UTF-16 units, the instrument keeps for an item of each
// kind. A name the program makes up for an item (FreeNames) fits the limit of
// its kind, so that the item can go to the instrument.

// A library, a standard (a library's colour), a job template or a patch.
constexpr int MaxNameLength = 255;
// A job.
constexpr int MaxJobNameLength = 20;
// A user profile.
constexpr int MaxUserProfileNameLength = 20;
// A tool's label in a profile's menu.
constexpr int MaxToolLabelLength = 20;

} // namespace Ombrel
