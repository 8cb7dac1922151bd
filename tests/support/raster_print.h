// SPDX-License-Identifier: GPL-3.0-or-later
// Readable test output for the core's pixel types, and a white picture of the
// plot's paper, the start of every expected plot picture in the tests.
#pragma once

#include <ostream>

#include "raster.h"

namespace core {

inline void PrintTo(const PixelPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const PixelRect& rect, std::ostream* out)
{
    if (rect.isEmpty())
        *out << "empty";
    else
        *out << "(" << rect.left << ", " << rect.top << ") .. (" << rect.right << ", " << rect.bottom << ")";
}

}  // namespace core

inline core::Raster whiteRaster(int width, int height)
{
    return core::Raster(width, height, core::rgb(255, 255, 255));
}
