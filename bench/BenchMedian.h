#pragma once

// The median of the figures of repeated rounds: the middle one, or the mean
// of the two middle ones for an even count; -1 for none.

#include <algorithm>
#include <vector>

template <class T>
double benchMedian(std::vector<T> values)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? double(values[middle]) : (double(values[middle - 1]) + double(values[middle])) / 2.0;
}
