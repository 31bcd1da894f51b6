#pragma once

#include "Tolerance.h"

#include <QString>
#include <QVector>

#include <optional>

// The five range limits of a tolerance set's CIELab part (ΔL, Δa, Δb, ΔC, ΔH),
// each present or absent, turned into the range tolerances they stand for.
//
// Each limit keeps its own value position: ΔL is value 1, Δa or ΔC value 2, Δb
// or ΔH value 3, so an absent or zero range never shifts the ones after it.
// ΔLab and ΔLCh are separate tolerances: a ΔLab tolerance where Δa or Δb is
// present (or ΔL alone), a ΔLCh tolerance where ΔC or ΔH is present; ΔL, which
// both kinds share, goes into each. A kind none of whose values is above 0
// gives no tolerance.
class CieLabRanges
{
public:
    std::optional<double> deltaL, deltaA, deltaB, deltaC, deltaH;

    // The ranges of a CIELab tolerances element of either tolerance resource;
    // `limit` reads the limit of one range element.
    template <class CieLabTolerances, class Limit>
    static CieLabRanges of(const CieLabTolerances& lab, Limit limit)
    {
        CieLabRanges ranges;
        if (lab.isset_DeltaL())
            ranges.deltaL = limit(lab.get_DeltaL());
        if (lab.isset_DeltaA())
            ranges.deltaA = limit(lab.get_DeltaA());
        if (lab.isset_DeltaB())
            ranges.deltaB = limit(lab.get_DeltaB());
        if (lab.isset_DeltaC())
            ranges.deltaC = limit(lab.get_DeltaC());
        if (lab.isset_DeltaH())
            ranges.deltaH = limit(lab.get_DeltaH());
        return ranges;
    }

    struct Range {
        QString kind;  // "dLab" or "dLCh", the kind text of Tolerance::ToleranceType
        Tolerance tolerance;
    };
    // The ΔLab tolerance, then the ΔLCh one, each when there is one.
    QVector<Range> tolerances() const;
};
