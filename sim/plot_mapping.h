// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's arithmetic from world coordinates to pixel positions, with a
// 64-bit significand inside and one rounding to a double at the end. Callers
// run it inside checkedFloat.
#pragma once

#include "extended_float.h"

namespace sim {

// The pixels left free at both ends of each axis: world points that map into
// them lie outside the plot.
inline constexpr int plotMargin = 10;

// Pixels per world unit along an axis of `extent` pixels with the margin at
// both ends: (extent - 2 * plotMargin) / (max - min).
inline double axisScale(int extent, double min, double max)
{
    return static_cast<double>(Extended(extent - 2 * plotMargin) / (Extended(max) - min));
}

// The column of x before it is rounded to a pixel:
// (x - xMin) * xScale + plotMargin.
inline double mapX(double x, double xMin, double xScale)
{
    return static_cast<double>((Extended(x) - xMin) * xScale + plotMargin);
}

// The row of y before it is rounded to a pixel, rows counting downwards:
// (yMin - y) * yScale + height - plotMargin.
inline double mapY(double y, double yMin, double yScale, int height)
{
    return static_cast<double>(((Extended(yMin) - y) * yScale + height) - plotMargin);
}

}  // namespace sim
