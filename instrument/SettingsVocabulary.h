#pragma once

#include <QStringList>

// The words the instrument takes for the text settings of a user profile or a
// tool, one list per kind of setting. The instrument's settings models check
// what they send against these lists, and the profile and tool files check
// what they read against the same lists: a word either side accepts, the
// other accepts too. Words are compared without regard to letter case
// (InstrumentSettingsLine::word).
class SettingsVocabulary
{
public:
    // Measurement conditions "M0" to "M3" (the keys of UserProfileListValues::IllumFilters).
    static const QStringList& conditions();
    // Colour-difference methods "DE", "DE94", "DECMC", "DE00".
    static const QStringList& deltaEMethods();
    // Density statuses, the letters "A" to "G".
    static const QStringList& densityStatuses();
    // Illuminant/observer pairs "A/2" ... "F12/10".
    static const QStringList& illuminantObservers();
    // Ink letters of the ink order: "C", "M", "Y", "B".
    static const QStringList& inks();
    // White base of one measurement function: "ABSOLUTE", "MINUSPAPER".
    static const QStringList& functionWhiteBases();
    // The profile's white base: a function's white base, or "INDIVIDUAL" when they differ.
    static const QStringList& whiteBases();
    // Best-match substrate: "COATED", "UNCOATED".
    static const QStringList& bestMatchSubstrates();
    // Trapping formulas: "PREUCIL", "BRUNNER", "RITZ".
    static const QStringList& trappingFormulas();
    // Tone-value formulas: "MURRAY-DAVIES", "YULE-NIELSEN", "SCTV".
    static const QStringList& toneValueFormulas();
    // Inks of the all-densities display: "CMYK", "CMYK+SPOT".
    static const QStringList& densityAllFilters();
    // Steps of the print characteristics: "5", "10", "20", "25".
    static const QStringList& printCharacteristicsSteps();
};
