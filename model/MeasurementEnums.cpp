/*
 * Turns the enumerations that qualify colour values into text and back. The value-to-text
 * functions are switches whose default branch takes every number without a case; the text-to-value
 * functions compare the whole text with one word after another and end in a fallback. Nothing is
 * cached: the display functions and WhiteBaseFromDisplayName ask the translator at each call, so
 * their result follows the language installed at that moment. A declared value written by a Name
 * function reads back unchanged through its FromName partner, except FilterNone, which comes back
 * as FilterM0.
 */
#include "MeasurementEnums.h"

#include <QObject>

namespace Ombrel {

namespace {

// Takes words that come out of the translator, which may hold characters beyond Latin-1.
bool sameIgnoringCase(const QString& text, const QString& word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// Takes the fixed words, which are compared without building a QString for each.
bool sameIgnoringCase(const QString& text, QLatin1String word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

QString FilterName(EFilter filter)
{
    switch (filter) {
    case FilterM0: return QStringLiteral("M0");
    case FilterM1: return QStringLiteral("M1");
    case FilterM2: return QStringLiteral("M2");
    case FilterM3: return QStringLiteral("M3");
    // FilterNone (4) ends here like any undeclared number. FilterFromName reads this text as
    // FilterM0, so "no condition chosen" does not survive a trip through text.
    default: return QStringLiteral("Unknown Filter");
    }
}

QString FilterShortDisplayName(EFilter filter)
{
    switch (filter) {
    case FilterM0: return QObject::tr("M0");
    case FilterM1: return QObject::tr("M1");
    case FilterM2: return QObject::tr("M2");
    case FilterM3: return QObject::tr("M3");
    default: return QObject::tr("Unknown Filter");
    }
}

QString FilterDisplayName(EFilter filter)
{
    switch (filter) {
    case FilterM0: return QObject::tr("M0 - No-Filter");
    case FilterM1: return QObject::tr("M1 - Daylight");
    case FilterM2: return QObject::tr("M2 - UV-Cut Filter");
    case FilterM3: return QObject::tr("M3 - Polarization Filter");
    // Stays untranslated, unlike the fallback of FilterShortDisplayName, so the two can differ on
    // screen for the same value.
    default: return QStringLiteral("Unknown Filter");
    }
}

// The single letters must keep their capitals, since DensityStatusFromName compares them exactly.
// The fallback text matches none of its words and so reads back as DensityStatusUnknown.
QString DensityStatusName(EDensitySts status)
{
    switch (status) {
    case DensityStatusA: return QStringLiteral("A");
    case DensityStatusE: return QStringLiteral("E");
    case DensityStatusI: return QStringLiteral("I");
    case DensityStatusM: return QStringLiteral("M");
    case DensityStatusT: return QStringLiteral("T");
    case DensityStatusG: return QStringLiteral("G");
    case DensityStatusSpectral: return QStringLiteral("Spectral");
    default: return QStringLiteral("Unknown Density Status");
    }
}

QString DensityStatusDisplayName(EDensitySts status)
{
    switch (status) {
    case DensityStatusA: return QObject::tr("ISO Status A");
    case DensityStatusE: return QObject::tr("ISO Status E");
    case DensityStatusI: return QObject::tr("ISO Status I");
    case DensityStatusM: return QObject::tr("ISO Status M");
    case DensityStatusT: return QObject::tr("ISO Status T");
    case DensityStatusG: return QObject::tr("Morvex Status G");
    case DensityStatusSpectral: return QObject::tr("Spectral");
    default: return QObject::tr("Unknown Density Status");
    }
}

// Writes WhiteBasePaper as "MinusPaper" only; the shorter "Paper" is accepted by WhiteBaseFromName
// but not produced here.
QString WhiteBaseName(EWhiteBase whiteBase)
{
    switch (whiteBase) {
    case WhiteBasePaper: return QStringLiteral("MinusPaper");
    case WhiteBaseAbsolute: return QStringLiteral("Absolute");
    default: return QStringLiteral("Unknown White Base");
    }
}

QString WhiteBaseDisplayName(EWhiteBase whiteBase)
{
    switch (whiteBase) {
    case WhiteBasePaper: return QObject::tr("MinusPaper");
    case WhiteBaseAbsolute: return QObject::tr("Absolute");
    default: return QObject::tr("Unknown White Base");
    }
}

// These spellings are the ones ColorTypeFromName looks for, so a change to one has to be made in
// both places or stored rows fall back to ColorTypeNone.
QString ColorTypeName(EColorType colorType)
{
    switch (colorType) {
    case ColorTypeSpot: return QStringLiteral("Spot Color");
    case ColorTypeOverprint: return QStringLiteral("Overprint");
    case ColorTypeGrayBalance: return QStringLiteral("Graybalance");
    case ColorTypeSubstrate: return QStringLiteral("Substrate");
    case ColorTypeProcessCyan: return QStringLiteral("Process Color Cyan");
    case ColorTypeProcessMagenta: return QStringLiteral("Process Color Magenta");
    case ColorTypeProcessYellow: return QStringLiteral("Process Color Yellow");
    case ColorTypeProcessBlack: return QStringLiteral("Process Color Black");
    default: return QStringLiteral("Unknown Color Type");
    }
}

// Display text only, with no full inverse: ColorSpaceFromName knows "LAB" but not "CIE L*a*b*",
// for example, and would give ColorSpaceUnknown for it.
QString ColorSpaceDisplayName(EColorSpace colorSpace)
{
    switch (colorSpace) {
    case ColorSpaceSpectral: return QObject::tr("Spectral");
    case ColorSpaceLab: return QStringLiteral("CIE L*a*b*");
    // The degree sign is appended by its code point, which keeps the literal pure ASCII and
    // independent of the source file's encoding.
    case ColorSpaceLch: return QStringLiteral("CIE L*C*h") + QChar(0x00B0);
    case ColorSpaceDensity: return QObject::tr("Density");
    case ColorSpaceSpectralDensity: return QObject::tr("Density(Spectral)");
    case ColorSpaceToneValue: return QObject::tr("Tone Value");
    case ColorSpaceToneValueIncrease: return QObject::tr("Tone Value Increase");
    case ColorSpaceTrapping: return QObject::tr("Trapping");
    default: return QStringLiteral("Unknown Color Space");
    }
}

EFilter FilterFromName(const QString& name)
{
    if (name == QLatin1String("M0")) return FilterM0;
    if (name == QLatin1String("M1")) return FilterM1;
    if (name == QLatin1String("M2")) return FilterM2;
    if (name == QLatin1String("M3")) return FilterM3;
    // The fallback is a real condition, not FilterNone: an empty text, "m1" and "M1 " all give M0,
    // and a caller cannot tell them from a stored "M0".
    return FilterM0;
}

// Case matters for the letters only: "a" gives DensityStatusUnknown, while "SPECTRAL" gives
// DensityStatusSpectral.
EDensitySts DensityStatusFromName(const QString& name)
{
    if (name == QLatin1String("A")) return DensityStatusA;
    if (name == QLatin1String("E")) return DensityStatusE;
    if (name == QLatin1String("I")) return DensityStatusI;
    if (name == QLatin1String("M")) return DensityStatusM;
    if (name == QLatin1String("T")) return DensityStatusT;
    if (name == QLatin1String("G")) return DensityStatusG;
    if (sameIgnoringCase(name, QLatin1String("Spectral"))) return DensityStatusSpectral;
    return DensityStatusUnknown;
}

EWhiteBase WhiteBaseFromName(const QString& name)
{
    if (sameIgnoringCase(name, QLatin1String("Paper"))
        || sameIgnoringCase(name, QLatin1String("MinusPaper")))
        return WhiteBasePaper;
    if (sameIgnoringCase(name, QLatin1String("Absolute")))
        return WhiteBaseAbsolute;
    return WhiteBaseUnknown;
}

// Meant for words read from the screen or the instrument; for stored tokens WhiteBaseFromName is
// the one that does not depend on the language.
EWhiteBase WhiteBaseFromDisplayName(const QString& name)
{
    if (sameIgnoringCase(name, QObject::tr("Paper"))
        || sameIgnoringCase(name, QObject::tr("MinusPaper")))
        return WhiteBasePaper;
    // The instrument reports the untranslated word; the screen shows the translated one.
    if (sameIgnoringCase(name, QLatin1String("Absolute"))
        || sameIgnoringCase(name, QObject::tr("Absolute")))
        return WhiteBaseAbsolute;
    return WhiteBaseUnknown;
}

EColorType ColorTypeFromName(const QString& name)
{
    if (name == QLatin1String("Spot Color")) return ColorTypeSpot;
    if (sameIgnoringCase(name, QLatin1String("Overprint"))) return ColorTypeOverprint;
    if (sameIgnoringCase(name, QLatin1String("Graybalance"))) return ColorTypeGrayBalance;
    if (name == QLatin1String("Substrate")) return ColorTypeSubstrate;
    // A second word for the substrate: "paper" gives ColorTypeSubstrate, which ColorTypeName then
    // writes as "Substrate".
    if (sameIgnoringCase(name, QLatin1String("Paper"))) return ColorTypeSubstrate;
    if (name == QLatin1String("Process Color Cyan")) return ColorTypeProcessCyan;
    if (name == QLatin1String("Process Color Magenta")) return ColorTypeProcessMagenta;
    if (name == QLatin1String("Process Color Yellow")) return ColorTypeProcessYellow;
    if (name == QLatin1String("Process Color Black")) return ColorTypeProcessBlack;
    return ColorTypeNone;
}

// ColorSpaceSpectral and ColorSpaceSpectralDensity have no word here, so "Spectral" gives
// ColorSpaceUnknown.
EColorSpace ColorSpaceFromName(const QString& name)
{
    if (sameIgnoringCase(name, QLatin1String("LAB"))) return ColorSpaceLab;
    if (sameIgnoringCase(name, QLatin1String("LCH"))) return ColorSpaceLch;
    if (sameIgnoringCase(name, QLatin1String("DENSITY"))) return ColorSpaceDensity;
    // The whole text is compared, so "TVI" does not match "TV" and reaches its own test below.
    if (sameIgnoringCase(name, QLatin1String("TV"))
        || sameIgnoringCase(name, QLatin1String("Tone Value")))
        return ColorSpaceToneValue;
    if (sameIgnoringCase(name, QLatin1String("TVI"))
        || sameIgnoringCase(name, QLatin1String("Tone Value Increase")))
        return ColorSpaceToneValueIncrease;
    if (sameIgnoringCase(name, QLatin1String("TRAPPING"))) return ColorSpaceTrapping;
    return ColorSpaceUnknown;
}

// Looks the text up by exact, case-sensitive comparison: "D65/10" gives 7, while "d65/10" or "D65
// / 10" falls through to 4.
int IllumObsIndex(const QString& illumObs)
{
    struct Entry {
        const char* text;
        int index;
    };
    // Indices of the colour-science library (D55 appended after D75).
    static const Entry table[] = {
        {"A/2", 0},    {"A/10", 1},   {"C/2", 2},    {"C/10", 3},
        {"D50/2", 4},  {"D50/10", 5}, {"D55/2", 18}, {"D55/10", 19},
        {"D65/2", 6},  {"D65/10", 7}, {"F2/2", 8},   {"F2/10", 9},
        {"F7/2", 10},  {"F7/10", 11}, {"F11/2", 12}, {"F11/10", 13},
        {"F12/2", 14}, {"F12/10", 15}, {"D75/2", 16}, {"D75/10", 17},
    };
    // Each text occurs once, so the order of the rows does not affect the result, and D55 can
    // stand before D65 despite its indices 18 and 19.
    for (const Entry& entry : table) {
        if (illumObs == QLatin1String(entry.text))
            return entry.index;
    }
    // Same index as the "D50/2" row, so an unknown text cannot be told from a real D50/2.
    return 4;
}

} // namespace Ombrel
