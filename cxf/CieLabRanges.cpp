/*
 * Decides which of the two tolerance kinds a set of CIELab limits calls for, fills each by value
 * position and drops a kind without a positive value.
 */
#include "CieLabRanges.h"

namespace {

void put(Tolerance& tolerance, int position, const std::optional<double>& limit)
{
    if (limit)
        tolerance.SetValue(position, *limit);
}

bool anyAboveZero(const Tolerance& tolerance)
{
    return tolerance.GetValue(1) > 0 || tolerance.GetValue(2) > 0 || tolerance.GetValue(3) > 0;
}

} // namespace

QVector<CieLabRanges::Range> CieLabRanges::tolerances() const
{
    const bool lch = deltaC || deltaH;
    // ΔL alone makes a ΔLab tolerance only when no ΔLCh one takes it: with ΔL 1 and ΔC 2 the
    // result is a single ΔLCh tolerance.
    const bool lab = deltaA || deltaB || (deltaL && !lch);
    QVector<Range> result;
    const auto add = [&](Tolerance::EToleranceType type, const std::optional<double>& second,
                         const std::optional<double>& third) {
        Tolerance tolerance;
        tolerance.SetToleranceType(type);
        put(tolerance, 1, deltaL);
        put(tolerance, 2, second);
        put(tolerance, 3, third);
        if (anyAboveZero(tolerance))
            result.append({Tolerance::ToleranceType(type), tolerance});
    };
    if (lab)
        add(Tolerance::ToleranceDLab, deltaA, deltaB);
    if (lch)
        add(Tolerance::ToleranceDLCh, deltaC, deltaH);
    return result;
}
