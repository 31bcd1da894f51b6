#pragma once

#include <QVector>

#include <functional>

// The colour-difference check of a lamp characterisation: every spectrum of a
// series taken with the new compensation tables in force must stay within a
// CIE76 difference of 0.35 of the series' first spectrum, colours being CIE
// L*a*b* for D50 and the 10° observer.
class LampVerification
{
public:
    // A difference of this much or more fails.
    static constexpr double Limit = 0.35;
    // The illuminant/observer index of D50 with the 10° observer.
    static constexpr int D50TenDegrees = 5;

    // L*a*b* of a 31-value spectrum into lab[3]; false when it cannot be computed.
    using LabOf = std::function<bool(const double* spectrum, double* lab)>;
    // The colour library's conversion for D50, 10°.
    static bool cielab(const double* spectrum, double* lab);

    // True when the series is whole 31-value spectra, at least two of them,
    // and each later one lies within the limit of the first. On a difference
    // at or over the limit, `failure` receives it; a series that is not whole
    // spectra, holds fewer than two or cannot be converted fails and leaves
    // `failure` as it was.
    static bool verify(const QVector<float>& series, double& failure, const LabOf& labOf = cielab);
};
