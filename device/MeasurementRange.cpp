#include "MeasurementRange.h"

bool MeasurementRange::isReadOut(const QVector<double>& values)
{
    for (const double value : values) {
        // NaN fails both comparisons.
        if (!(value >= 0.0 && value <= HighestReadOut))
            return false;
    }
    return true;
}
