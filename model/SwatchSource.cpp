#include "SwatchSource.h"

#include "ColorLibraryColor.h"

namespace Ombrel {

static_assert(ColorSpaceSpectral < ColorSpaceLab && ColorSpaceLab < ColorSpaceLch,
              "the colour spaces a swatch is painted from are numbered in the order they are tried");

bool SwatchSource::paints(EColorSpace space)
{
    return space == ColorSpaceSpectral || space == ColorSpaceLab || space == ColorSpaceLch;
}

bool SwatchSource::precedes(EFilter filter, EColorSpace space, EFilter otherFilter, EColorSpace other)
{
    if (!paints(space))
        return false;
    if (!paints(other))
        return true;
    // The colour spaces are numbered spectrum, L*a*b*, L*C*h, in the order they are tried.
    return filter != otherFilter ? filter < otherFilter : space < other;
}

bool SwatchSource::of(const ColorLibraryColor& color, EFilter* filter, EColorSpace* space)
{
    // The data are ordered by condition, then colour space: the first that
    // paints is the source.
    const ColorLibraryColor::ColorDataMap& map = color.colorDataMap();
    for (auto d = map.cbegin(); d != map.cend(); ++d) {
        if (paints(d.key().space)) {
            *filter = d.key().filter;
            *space = d.key().space;
            return true;
        }
    }
    return false;
}

} // namespace Ombrel
