#pragma once

#include <QVector>

#include <vector>

namespace Ombrel {

// Brings a spectrum read from a file onto a fixed wavelength grid.
//
// The file's samples start at `startWL` and follow each other every
// `increment` nm (5 or 10; 0 stands for an absent increment and means 10).
// Values between two samples are interpolated linearly; a grid point beyond
// the samples takes the nearest sample (CIE 15). Values are taken as they are
// (reflectance factors, 1.0 = white): nothing is scaled.
class SpectrumResampler
{
public:
    // The grid a library stores: 400..700 nm, 10 nm steps, 31 values.
    static constexpr int kStoredStart = 400;
    static constexpr int kStoredEnd = 700;
    static constexpr int kStep = 10;

    // Fills `out` with the values at from, from + step, ..., to. False, with
    // `out` empty, when the increment is neither 5 nor 10, there are no
    // samples, or no sample lies inside from..to.
    static bool resample(const std::vector<double>& samples, int startWL, int increment, int from, int to, int step,
                         QVector<double>& out);
    // The same onto the stored grid.
    static bool toStoredGrid(const std::vector<double>& samples, int startWL, int increment, QVector<double>& out)
    {
        return resample(samples, startWL, increment, kStoredStart, kStoredEnd, kStep, out);
    }
};

} // namespace Ombrel
