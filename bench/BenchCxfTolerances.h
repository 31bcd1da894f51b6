#pragma once

// The two tolerances each colour of the CxF3 benchmarks carries: ΔE00 with its
// weights and ΔL*a*b*, under M0 D50/2.

#include "Tolerance.h"

#include <QList>

inline QList<Tolerance> benchCxfTolerances()
{
    Tolerance de00;
    de00.SetToleranceType(Tolerance::ToleranceDE00);
    de00.FilterCategory = Ombrel::FilterM0;
    de00.IllumObs = QStringLiteral("D50/2");
    de00.SetValue(1, 1.5);
    de00.SetValue(2, 1.0);
    de00.SetValue(3, 1.0);
    de00.SetValue(4, 1.0);
    Tolerance lab = de00;
    lab.SetToleranceType(Tolerance::ToleranceDLab);
    lab.SetValue(1, 1.0);
    lab.SetValue(2, 2.0);
    lab.SetValue(3, 2.0);
    lab.SetValue(4, 0.0);
    return QList<Tolerance>{de00, lab};
}
