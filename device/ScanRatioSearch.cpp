#include "ScanRatioSearch.h"

#include <cmath>

bool ScanRatioSearch::run(double spotFactor, double scanFactor, bool m1, const Evaluate& evaluate,
                          const ReadAgain& readAgain, bool* stuck)
{
    if (stuck)
        *stuck = false;
    // A factor that is no finite number compares false with everything: the
    // loops below would never run and the search would pass for found.
    if (!std::isfinite(spotFactor) || !std::isfinite(scanFactor))
        return false;
    const auto difference = [&] { return std::fabs(scanFactor - spotFactor); };
    // A match of the ratio last evaluated: its factor read again is the one
    // that matched.
    const auto confirmed = [&] {
        double again = std::nan("");
        return readAgain(&again) && again == scanFactor;
    };
    if (difference() <= Tolerance) {
        // A match at the Preset counts once the ratio was seen to move the
        // factor: away from the Preset and back to it.
        const double atPreset = scanFactor;
        double moved = atPreset;
        if (!evaluate(Preset + FirstStep, &moved) || !std::isfinite(moved))
            return false;
        if (moved == atPreset) {
            if (stuck)
                *stuck = true;
            return false;
        }
        return evaluate(Preset, &scanFactor) && std::isfinite(scanFactor) && difference() <= Tolerance && confirmed();
    }

    int value = 0;
    int step = FirstStep;
    int evaluations = 0;
    // One move of a phase; false ends the search as failed.
    const auto move = [&](int by) {
        const long next = static_cast<long>(value) + by;
        if (by == 0 || next < Lowest || next > Highest || evaluations >= MaximumEvaluations)
            return false;
        ++evaluations;
        if (!evaluate(static_cast<int>(next), &scanFactor) || !std::isfinite(scanFactor))
            return false;
        value = static_cast<int>(next);
        return true;
    };

    for (;;) {
        const int whileBelow = m1 ? -10 * step : step;
        while (scanFactor < spotFactor) {
            if (!move(whileBelow))
                return false;
        }
        if (difference() < Tolerance)
            return confirmed();
        const int whileAbove = m1 ? 10 * (step / 10) : -(step / 10);
        while (scanFactor > spotFactor) {
            if (!move(whileAbove))
                return false;
        }
        if (difference() < Tolerance)
            return confirmed();
        step /= 100;
        if (difference() <= Tolerance)
            return confirmed();
    }
}
