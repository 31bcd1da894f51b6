/*
 * Turns stored colour data into a screen swatch or L*a*b* values, and mixes two colours in L*a*b*.
 * SwatchSource first settles which measurement condition is used; the spectrum or three values
 * found there then go to the colour-science library, with L*C*h converted to L*a*b* on the way.
 * The library hands back a packed RGB number, which is unpacked into a QColor. Swatch results
 * reach the output argument only after every check has passed.
 */
#include "ColorDisplay.h"

#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibraryColor.h"
#include "HuecalcAccess.h"
#include "SwatchLab.h"
#include "SwatchSource.h"

#include <cmath>

namespace Ombrel {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int IllumObsD50_2 = ILLUM_D50_2;

using ColorData = ColorLibraryColor::ColorData;
// The data sets of the measurement condition a colour's swatch comes from
// (SwatchSource): the lowest that holds colour data.
class SwatchConditionData
{
public:
    explicit SwatchConditionData(const ColorLibraryColor& color) : m_color(color)
    {
        // SwatchSource::of() also reports a colour space, which is dropped here: DidGetLabValue()
        // tries the spaces in its own order.
        EColorSpace space = ColorSpaceUnknown;
        m_held = SwatchSource::of(color, &m_filter, &space);
    }

    // False when the colour holds no colour data at all.
    bool held() const { return m_held; }
    const ColorData* value(EColorSpace space) const { return m_color.colorData(m_filter, space); }

private:
    // Held by reference, so the colour must outlive this object.
    const ColorLibraryColor& m_color;
    EFilter m_filter = FilterM0;
    bool m_held = false;
};

// The library's illuminant/observer index of a data set; D50/2 without a specification.
int illumObsIndexOf(const ColorData& data)
{
    return IllumObsIndex(data.specification() ? data.specification()->IllumObsText() : QString());
}

// The three values of an L*a*b* or L*C*h data set; null when it is of another
// class, does not hold exactly three values or holds one that is not finite.
const QVector<double>* threeValues(const ColorData* data)
{
    // The cast yields null for a null pointer too, so a missing set is rejected together with one
    // of another class.
    const auto* labLch = dynamic_cast<const ColorLibraryColor::ColorDataLabLch*>(data);
    if (!labLch || labLch->values().size() != 3 || !HuecalcAccess::AreFinite(labLch->values()))
        return nullptr;
    return &labLch->values();
}

// The hue h is in degrees and std::cos needs radians. For example, L 50, C 20, h 90 gives L 50, a
// about 0, b 20.
CIELABCOORD labFromLch(const QVector<double>& lch)
{
    const double h = lch.at(2) * Pi / 180.0;
    return {lch.at(0), lch.at(1) * std::cos(h), lch.at(1) * std::sin(h)};
}

bool packedFromLab(const CIELABCOORD& lab, int illumObs, unsigned long* packed)
{
    return HuecalcAccess::Instance()->LabToRGB(&lab, illumObs, packed);
}

// Red is in the lowest byte, then green, then blue: 0x0000FF is pure red. RGBValue() packs in the
// same order.
QColor colorFromPacked(unsigned long packed)
{
    return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF), 255);
}

} // namespace

bool ColorDisplay::DidGetRGBColor(const ColorLibraryColor& color, QColor& out)
{
    EFilter filter = FilterM0;
    EColorSpace space = ColorSpaceUnknown;
    if (!SwatchSource::of(color, &filter, &space))
        return false;
    const ColorData* data = color.colorData(filter, space);
    if (!data)
        return false;

    unsigned long packed = 0;
    // A spectrum goes to the library as it is; the other two spaces must first become an L*a*b*
    // triple.
    if (space == ColorSpaceSpectral) {
        const auto* doubles = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(data);
        if (!doubles || !HuecalcAccess::Instance()->ReflToRGB(doubles->values(), illumObsIndexOf(*data), &packed))
            return false;
    } else {
        const QVector<double>* values = threeValues(data);
        if (!values)
            return false;
        const CIELABCOORD lab = space == ColorSpaceLch ? labFromLch(*values)
                                                       : CIELABCOORD{values->at(0), values->at(1), values->at(2)};
        if (!packedFromLab(lab, illumObsIndexOf(*data), &packed))
            return false;
    }
    out = colorFromPacked(packed);
    return true;
}

quint32 ColorDisplay::RGBValue(const ColorLibraryColor& color)
{
    QColor swatch;
    if (!DidGetRGBColor(color, swatch))
        return 0;
    // Red 255, green 128, blue 0 gives 255 + 32768 = 33023. A black swatch also gives 0, so
    // callers cannot tell it from no swatch by this number.
    return quint32(swatch.red()) + 256u * quint32(swatch.green()) + 65536u * quint32(swatch.blue());
}

bool ColorDisplay::DidGetLabValue(const ColorLibraryColor& color, QVector<double>& lab)
{
    // Resizing keeps elements already there, so after a false result the list may still hold the
    // caller's earlier values.
    lab.resize(3);
    const SwatchConditionData sets(color);
    if (!sets.held())
        return false;

    // Stored L*a*b* comes first here, whereas the swatch prefers the spectrum. The values are
    // returned as stored, whatever illuminant their specification names.
    if (const ColorData* labData = sets.value(ColorSpaceLab)) {
        const QVector<double>* values = threeValues(labData);
        if (!values)
            return false;
        lab = *values;
        return true;
    }
    if (const ColorData* lchData = sets.value(ColorSpaceLch)) {
        const QVector<double>* lch = threeValues(lchData);
        if (!lch)
            return false;
        const CIELABCOORD converted = labFromLch(*lch);
        lab = {converted.L, converted.a, converted.b};
        return true;
    }
    if (const ColorData* spectral = sets.value(ColorSpaceSpectral)) {
        const auto* doubles = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(spectral);
        CIELABCOORD computed;
        if (!doubles || !HuecalcAccess::Instance()->ReflToCIELAB(doubles->values(), IllumObsD50_2, &computed))
            return false;
        lab = {computed.L, computed.a, computed.b};
        return true;
    }
    return false;
}

bool ColorDisplay::DidGetRGBForMixedColor(QColor& out, const QVector<double>& lab1, float percent,
                                          const QVector<double>& lab2)
{
    if (lab1.size() < 3 || lab2.size() < 3)
        return false;
    // The weight of the second colour is formed in single precision, as the
    // percentage is given.
    const double weight1 = double(percent);
    const double weight2 = double(100.0f - percent);
    // With percent 25 and L* of 40 and 80, the mixture has L* 40 x 0.25 + 80 x 0.75 = 70. A
    // percentage outside 0 to 100 makes one weight negative, and the result then lies beyond the
    // two colours.
    const CIELABCOORD mixed = {lab1.at(0) * weight1 / 100.0 + lab2.at(0) * weight2 / 100.0,
                               lab1.at(1) * weight1 / 100.0 + lab2.at(1) * weight2 / 100.0,
                               lab1.at(2) * weight1 / 100.0 + lab2.at(2) * weight2 / 100.0};
    unsigned long packed = 0;
    // The mask limits the black test to the three colour bytes that colorFromPacked() reads.
    if (!packedFromLab(mixed, IllumObsD50_2, &packed) || (packed & 0xFFFFFF) == 0)
        return false;
    out = colorFromPacked(packed);
    return true;
}

bool ColorDisplay::DidGetRGBForMixedSwatches(QColor& out, const QColor& first, float percent, const QColor& second)
{
    const QVector<double> lab1 = SwatchLab::fromSwatch(first);
    const QVector<double> lab2 = SwatchLab::fromSwatch(second);
    // The weight of the second swatch is formed in single precision, as the
    // percentage is given.
    const double weight1 = double(percent);
    const double weight2 = double(100.0f - percent);
    QVector<double> mixed(3);
    for (int k = 0; k < 3; ++k)
        mixed[k] = lab1.at(k) * weight1 / 100.0 + lab2.at(k) * weight2 / 100.0;
    const QColor swatch = SwatchLab::toSwatch(mixed);
    // Black is tested on the finished 8-bit channels, so a mixture so dark that all three become 0
    // is refused as well.
    if (swatch.red() == 0 && swatch.green() == 0 && swatch.blue() == 0)
        return false;
    // Both inputs have been read by now, so `out` may be the same object as `first` or `second`.
    out = swatch;
    return true;
}

} // namespace Ombrel
