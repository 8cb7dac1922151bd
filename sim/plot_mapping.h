// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's arithmetic from world coordinates to pixel positions, with a
// 64-bit significand inside and one rounding to a double at the end. Callers
// run it inside checkedFloat.
#pragma once

#include "extended_float.h"

namespace sim {

// Pixels per world unit along an axis of `extent` pixels with a margin of 10
// at both ends: (extent - 20) / (max - min).
inline double AxisScale(int extent, double min, double max)
{
    return static_cast<double>(Extended(extent - 20) / (Extended(max) - min));
}

// The column of x before it is rounded to a pixel: (x - xMin) * xScale + 10.
inline double MapX(double x, double xMin, double xScale)
{
    return static_cast<double>((Extended(x) - xMin) * xScale + 10);
}

// The row of y before it is rounded to a pixel, rows counting downwards:
// (yMin - y) * yScale + height - 10.
inline double MapY(double y, double yMin, double yScale, int height)
{
    return static_cast<double>(((Extended(yMin) - y) * yScale + height) - 10);
}

}  // namespace sim
