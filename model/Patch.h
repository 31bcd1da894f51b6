#pragma once

#include "MeasurementEnums.h"

#include <QString>

namespace Ombrel {

// Description of one job-template patch: what kind of patch it is, which inks
// it is made of and at which percentages. A plain value class; the member names
// are those of the database columns that store them.
class Patch
{
public:
    enum EPatchType : int {
        PatchTypeNone = 0,
        PatchTypePaper = 1,
        PatchTypeSolid = 2,
        PatchTypeTint = 3,
        PatchTypeOverprint = 4,
        PatchTypeGrayBalance = 5
    };

    EPatchType patchType = PatchTypeNone;
    EColorType patchColorType = ColorTypeNone;
    QString name;                          // carried with the patch
    QString inkOne;                        // first ink; a solid holds its own name here
    QString inkTwo;                        // second ink (overprints, grey balances)
    QString inkThree;                      // third ink (three-colour overprints, grey balances)
    int percentageNominal = 0;             // nominal tint or grey-balance percentage
    int percentage = 0;                    // real tint or grey-balance percentage
    double targetDotArea = 0.0;            // a tint's target; an overprint's trapping target
    int spectralWavelength = 0;            // nm, for the patch's spectral density
    bool spectralWavelengthManOvr = false; // the wavelength was set by hand
    // "C", "M", "Y", "K" for a process ink, the spectral wavelength as decimal
    // text for a spot ink; filled for tints and overprints.
    QString inkOneColorResponse = QLatin1String("");
    QString inkTwoColorResponse = QLatin1String("");
    QString guid;                          // carried with the patch
    bool isKolvane = false;                // carried with the patch: a cloud colour
};

// "Paper", "Solid", "Tint", "Overprint", "Graybalance"; an empty text otherwise.
// Canonical, never translated.
QString PatchTypeName(Patch::EPatchType patchType);

// The first of "Paper", "Solid", "Tint", "Overprint", "Graybalance" that occurs
// anywhere in the text, in any case ("Solid Cyan", "tint 50%"); 0 when none does.
Patch::EPatchType PatchTypeFromName(const QString& text);

} // namespace Ombrel
