// SPDX-License-Identifier: GPL-3.0-or-later
// The median of a set of measurements.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    double median = values[middle];
    if (values.size() % 2 == 0)
        median = (median + *std::max_element(values.begin(), values.begin() + middle)) / 2;
    return median;
}

}  // namespace bench
