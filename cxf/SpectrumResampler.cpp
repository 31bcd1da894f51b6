/*
 * Walks the target grid point by point, holding the end samples outside the measured range and
 * interpolating inside it.
 */
#include "SpectrumResampler.h"

namespace Ombrel {

bool SpectrumResampler::resample(const std::vector<double>& samples, int startWL, int increment, int from, int to,
                                 int step, QVector<double>& out)
{
    out.clear();
    if (increment == 0)
        increment = 10;
    if ((increment != 5 && increment != 10) || samples.empty() || step <= 0 || to < from)
        return false;
    const int count = static_cast<int>(samples.size());
    const int lastWL = startWL + (count - 1) * increment;
    // Without any overlap the result would be one end sample repeated, as with samples at 380..390
    // for a grid from 400.
    if (lastWL < from || startWL > to)
        return false;
    out.reserve((to - from) / step + 1);
    for (int wl = from; wl <= to; wl += step) {
        if (wl <= startWL) {
            out.append(samples.front());
        } else if (wl >= lastWL) {
            out.append(samples.back());
        } else {
            const int offset = wl - startWL;
            const int i = offset / increment;   // i + 1 < count, as wl < lastWL
            // With startWL 395, increment 10 and wl 400, i is 0 and t is 0.5, the mean of the
            // first two samples.
            const double t = double(offset - i * increment) / increment;
            out.append(samples[i] + t * (samples[i + 1] - samples[i]));
        }
    }
    return true;
}

} // namespace Ombrel
