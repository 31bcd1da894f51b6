#include "MVCalTransformHelper.h"

#include "Spectrum.h"

#include <MVCalTransform.h>

#include <array>

namespace {

constexpr int Count36 = Spectrum::TransformCount;
constexpr int Count31 = 31;
constexpr int Index380 = Spectrum::IndexOf(380);
constexpr int Index390 = Spectrum::IndexOf(390);
constexpr int Index400 = Spectrum::IndexOf(400);
constexpr int Index700 = Spectrum::IndexOf(700);
constexpr int Index710 = Spectrum::IndexOf(710);
constexpr int Index720 = Spectrum::IndexOf(720);
constexpr int Index730 = Spectrum::IndexOf(730);

// The end-shape test: values beyond 700 nm above this level, or above this
// multiple of the 700 nm value, are no measured reflectance (PEHT data).
constexpr double PehtEndLevel = 3.0;
constexpr double PehtEndFactor = 100.0;

} // namespace

bool MVCalTransformHelper::IsArtificial(const double* values)
{
    for (int i = 0; i < Count36; ++i) { // from 0: a NaN is not equal to itself
        if (!(values[i] == values[0]))
            return false;
    }
    return true;
}

MVCalSpaceType MVCalTransformHelper::PredictedSpace(const Spectrum& spectrum)
{
    if (spectrum.m_Values.size() < Count36)
        return MVCalSpaceUnknown;
    const double* r = spectrum.m_Values.constData();

    if (r[Index710] > PehtEndLevel && r[Index720] > PehtEndLevel && r[Index730] > PehtEndLevel)
        return MVCalSpacePEHT;
    const double threshold = PehtEndFactor * r[Index700];
    if (r[Index710] > threshold && r[Index720] > threshold && r[Index730] > threshold)
        return MVCalSpacePEHT;
    if (r[Index710] != r[Index730] || r[Index390] != r[Index380] || r[Index720] != r[Index730])
        return MVCalSpaceZUWN;
    return IsArtificial(r) ? MVCalSpaceUnknown : MVCalSpacePEHT;
}

int MVCalTransformHelper::TransformTo(Spectrum& spectrum, MVCalSpaceType target)
{
    if (spectrum.m_Values.size() < Count36)
        return 0;
    const int source = spectrum.m_CalSpace == MVCalSpaceUnknown ? PredictedSpace(spectrum) : spectrum.m_CalSpace;
    if (source == target)
        return 1;
    if (source == MVCalSpaceUnknown || target == MVCalSpaceUnknown)
        return 0;

    const double* input = spectrum.m_Values.constData();
    std::array<double, Count36> output;
    std::copy(input, input + Count36, output.begin());

    int result = 0;
    if (source == MVCalSpacePEHT || target == MVCalSpacePEHT) {
        // PEHT covers 400 nm to 700 nm: convert those and carry the converted
        // end values out to 380 nm and 730 nm.
        result = MVCalTransform(input + Index400, Count31, source, target, spectrum.m_PolFilter, output.data() + Index400);
        if (result != 0) {
            output[Index380] = output[Index390] = output[Index400];
            output[Index710] = output[Index720] = output[Index730] = output[Index700];
        }
    } else {
        result = MVCalTransform(input, Count36, source, target, spectrum.m_PolFilter, output.data());
    }

    // A failed conversion leaves the spectrum as it was.
    if (result != 0)
        std::copy(output.begin(), output.end(), spectrum.m_Values.begin());
    return result;
}

int MVCalTransformHelper::TransformToVOKZ(Spectrum& spectrum)
{
    return TransformTo(spectrum, MVCalSpaceVOKZ);
}
