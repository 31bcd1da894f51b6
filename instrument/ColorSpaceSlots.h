#pragma once

// The colour-space slots of one standard or patch on the instrument: the
// reading commands address slots 1 to ColorSpaceSlotCount, and a colour with
// more data sets than that does not fit.
constexpr int ColorSpaceSlotCount = 8;
