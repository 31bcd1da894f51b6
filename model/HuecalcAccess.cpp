/*
 * Guards and converts the arguments of the colour library's functions; the leading "::" picks the
 * library's function over the member of the same name. Spectra pass through toPercent() first,
 * while L*a*b* reaches a display colour in two library steps by way of XYZ. The three colour
 * conversions work in local variables and write the caller's output only after the last check, so
 * a failure leaves it unchanged.
 */
#include "HuecalcAccess.h"

#include <huecalc_colorimetry.h>
#include <huecalc_density.h>

#include <cmath>

HuecalcAccess* HuecalcAccess::Instance()
{
    // Initialised once, under the runtime's guard; lives until the process ends.
    static HuecalcAccess* const instance = new HuecalcAccess;
    return instance;
}

bool HuecalcAccess::LabToRGB(const CIELABCOORD* lab, int illumObs, unsigned long* rgb) const
{
    if (!lab || !rgb)
        return false;
    const double labValues[3] = {lab->L, lab->a, lab->b};
    if (!AreFinite(labValues, 3))
        return false;
    double xyz[3];
    // illumObs is not checked here; the library's return code decides. Only this step needs it, as
    // XYZtoRGB() takes none.
    if (::LabToXYZ(labValues, illumObs, xyz) != HUECALC_SUCCESS)
        return false;
    unsigned int packed = 0;
    if (::XYZtoRGB(xyz, &packed) != HUECALC_SUCCESS)
        return false;
    *rgb = packed;
    return true;
}

bool HuecalcAccess::ReflToRGB(const QVector<double>& reflectance, int illumObs, unsigned long* rgb) const
{
    double percent[SpectrumSize];
    if (!rgb || !toPercent(reflectance, percent))
        return false;
    unsigned int packed = 0;
    if (::ReflToRGB(percent, illumObs, &packed) != HUECALC_SUCCESS)
        return false;
    *rgb = packed;
    return true;
}

bool HuecalcAccess::ReflToCIELAB(const QVector<double>& reflectance, int illumObs, CIELABCOORD* lab) const
{
    double percent[SpectrumSize];
    if (!lab || !toPercent(reflectance, percent))
        return false;
    double values[3];
    if (::ReflToCIELAB(percent, illumObs, values) != HUECALC_SUCCESS || !AreFinite(values, 3))
        return false;
    lab->L = values[0];
    lab->a = values[1];
    lab->b = values[2];
    return true;
}

int HuecalcAccess::DetermineDensityResponse(const QVector<double>& reflectance, int status,
                                            const QVector<double>* paper) const
{
    double percent[SpectrumSize];
    double paperPercent[SpectrumSize];
    if (!toPercent(reflectance, percent) || (paper && !toPercent(*paper, paperPercent)))
        return HUECALC_UNDETERMINED;
    // Without a paper, paperPercent was never filled, so null is passed in its place.
    return ::DetermineDensityResponse(percent, status, paper ? paperPercent : nullptr);
}

bool HuecalcAccess::AreFinite(const double* values, int count)
{
    // With a count of 0 the loop does not run and the answer is true.
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

bool HuecalcAccess::AreFinite(const QVector<double>& values)
{
    return AreFinite(values.constData(), values.size());
}

bool HuecalcAccess::toPercent(const QVector<double>& reflectance, double percent[SpectrumSize])
{
    // Comes before the loop, which reads exactly SpectrumSize values and writes as many into the
    // caller's array. A fraction of 0.5 becomes 50.0.
    if (reflectance.size() != SpectrumSize)
        return false;
    for (int i = 0; i < SpectrumSize; ++i)
        percent[i] = reflectance.at(i) * 100.0;
    // Also refuses values so large that percent overflows to infinity.
    return AreFinite(percent, SpectrumSize);
}
