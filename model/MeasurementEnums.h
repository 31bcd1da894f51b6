#pragma once

#include <QString>

// The small enumerations that qualify every colour value, and their text forms.
//
// Values are stored as plain integers in the model, the database, files and
// instrument commands; every enumeration has an int underlying type so that any
// stored number, known or not, is a valid value and takes the fallback text.
//
// Two kinds of text functions exist and must not be mixed up:
// - "Name" functions give the canonical token that goes into database rows,
//   files and instrument commands. They are never translated.
// - "DisplayName" functions give what a person reads; they pass through the
//   translator (context QObject) where a translation makes sense.
namespace Ombrel {

// Measurement condition (ISO 13655). Zero is M0, not "unknown".
enum EFilter : int {
    FilterM0 = 0,      // no filter
    FilterM1 = 1,      // daylight
    FilterM2 = 2,      // UV-cut filter
    FilterM3 = 3,      // polarisation filter
    FilterNone = 4     // no condition chosen; default of every field of this type
};

// Kind of colour data held for a colour.
enum EColorSpace : int {
    ColorSpaceUnknown = 0,
    ColorSpaceSpectral = 1,
    ColorSpaceLab = 2,
    ColorSpaceLch = 3,
    ColorSpaceDensity = 4,
    ColorSpaceSpectralDensity = 5,   // density computed from the spectrum
    ColorSpaceToneValue = 6,
    ColorSpaceToneValueIncrease = 7,
    ColorSpaceTrapping = 8
};

// Role of a colour or patch.
enum EColorType : int {
    ColorTypeNone = 0,
    ColorTypeSpot = 1,
    ColorTypeOverprint = 2,
    ColorTypeGrayBalance = 3,
    ColorTypeSubstrate = 4,
    ColorTypeProcessCyan = 5,
    ColorTypeProcessMagenta = 6,
    ColorTypeProcessYellow = 7,
    ColorTypeProcessBlack = 8
};

// Reference white of density values.
enum EWhiteBase : int {
    WhiteBaseUnknown = 0,
    WhiteBasePaper = 1,      // relative to the paper ("MinusPaper")
    WhiteBaseAbsolute = 2
};

// Density status.
enum EDensitySts : int {
    DensityStatusUnknown = 0,
    DensityStatusA = 1,
    DensityStatusE = 2,
    DensityStatusI = 3,
    DensityStatusM = 4,
    DensityStatusT = 5,
    DensityStatusG = 6,
    DensityStatusSpectral = 7
};

// Kind of colour container an editor works on.
enum EContainerType : int {
    ContainerColorLibrary = 1,
    ContainerJobTemplate = 2
};

// Detector gain of a characterisation scan.
enum EGain : int {
    GainHigh = 0,
    GainLow = 1
};

// --- value to text -----------------------------------------------------------

// "M0".."M3"; "Unknown Filter" otherwise. Canonical, never translated.
QString FilterName(EFilter filter);
// The short names "M0".."M3" as shown on screen (translated); tr("Unknown Filter") otherwise.
QString FilterShortDisplayName(EFilter filter);
// "M0 - No-Filter" .. "M3 - Polarization Filter" (translated); plain "Unknown Filter" otherwise.
QString FilterDisplayName(EFilter filter);

// "A", "E", "I", "M", "T", "G", "Spectral"; "Unknown Density Status" otherwise.
QString DensityStatusName(EDensitySts status);
// "ISO Status A" .. "Morvex Status G", "Spectral" (translated).
QString DensityStatusDisplayName(EDensitySts status);

// "MinusPaper", "Absolute"; "Unknown White Base" otherwise. Canonical, never translated.
QString WhiteBaseName(EWhiteBase whiteBase);
// The same words as shown on screen (translated).
QString WhiteBaseDisplayName(EWhiteBase whiteBase);

// "Spot Color" .. "Process Color Black"; "Unknown Color Type" otherwise.
QString ColorTypeName(EColorType colorType);

// "Spectral", "CIE L*a*b*", "CIE L*C*h°", "Density", ...; "Unknown Color Space" otherwise.
QString ColorSpaceDisplayName(EColorSpace colorSpace);

// --- text to value (first match wins; no trimming) ---------------------------

// "M0".."M3", whole text, case-sensitive; anything else gives M0.
EFilter FilterFromName(const QString& name);
// "A".."G" case-sensitive, "Spectral" in any case; anything else 0.
EDensitySts DensityStatusFromName(const QString& name);
// "Paper" or "MinusPaper" 1, "Absolute" 2, any case; anything else 0.
EWhiteBase WhiteBaseFromName(const QString& name);
// The translated "Paper"/"MinusPaper" 1, "Absolute" (untranslated or translated) 2, any case.
EWhiteBase WhiteBaseFromDisplayName(const QString& name);
// "Spot Color", "Substrate" and the process colours case-sensitive; "Overprint",
// "Graybalance" and "Paper" in any case; anything else 0.
EColorType ColorTypeFromName(const QString& name);
// "LAB", "LCH", "DENSITY", "TV"/"Tone Value", "TVI"/"Tone Value Increase",
// "TRAPPING", any case; anything else 0.
EColorSpace ColorSpaceFromName(const QString& name);

// The colour-science library's illuminant/observer index (0..19) of a text such
// as "D65/10". Anything else gives 4 (D50/2).
int IllumObsIndex(const QString& illumObs);

} // namespace Ombrel
