#pragma once

#include "OmbrelTolerancing.h"
#include "Tolerance.h"

#include <QMap>
#include <QString>

#include <vector>

// One tolerancing set (et::QCSet) of the program's own "et:OmbrelTolerancing"
// custom resource: the tolerances of one colour, in tolerance sets that each
// name the colour specification they apply to.
//
// Every answer is keyed "<specification reference>_<set position>_<kind or
// name>": the set position (three digits, from 000) keeps the tolerances of
// two tolerance sets of one reference apart and in document order, and the
// text after the last "_" is the kind text of Tolerance::ToleranceType (CIELab),
// the entry's name (custom) or the density tolerance's name (density). Keys are
// the same from run to run.
//
// Self-contained; the queries are const and change nothing, so a wrapper may
// be read after the document holder's lock is released and from any thread.
class CxF3OmbrelTolerancingWrapper
{
public:
    explicit CxF3OmbrelTolerancingWrapper(et::QCSet set);

    // The set's name: the Id of the colour's CxF3 object.
    QString GetName() const { return m_name; }
    QString GetColorName() const { return m_colorName; }

    // Each query gives false, with the map untouched, when `setName` is not this
    // set's name (whole text, case-sensitive); otherwise it adds the answers of
    // every tolerance set whose specification reference is `reference` and gives
    // true. Custom and density queries pass over tolerance sets without reference.

    // Ranges (see CieLabRanges) and colour differences: ΔE00 and ΔE94 with value 1
    // the limit, values 2 to 4 and coefficients 1 to 3 the weights; ΔE CMC with
    // two weights; ΔE with the limit alone.
    bool getCIELabTols(const QString& setName, const QString& reference, QMap<QString, Tolerance>& map) const;
    // Custom entries: "Density Status" and "White Base" set those fields, any
    // other entry gives values 1 and 2.
    bool getCustomTols(const QString& setName, const QString& reference, QMap<QString, Tolerance>& map) const;
    // Density tolerances (kind dDensity) with their colour type; channels "C",
    // "M", "Y", "K" are values 1 to 4, "Wavelength Value" 5, "Wavelength
    // Increment" 6, "Density Status" and "White Base" set those fields, and a
    // channel of another name is the value at its position in the list plus one.
    bool getDensityTols(const QString& setName, const QString& reference, QMap<QString, Tolerance>& map) const;

private:
    // The tolerance sets of `reference` with their positions; empty when the set name differs.
    template <class Visit>
    bool forEachSet(const QString& setName, const QString& reference, bool skipUnreferenced, Visit visit) const;

    QString m_name;
    QString m_colorName;
    std::vector<et::ToleranceSet> m_toleranceSets;
    std::vector<QString> m_references;   // each tolerance set's specification reference, converted once
};
