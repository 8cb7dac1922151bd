// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring strokes in a picture: how many pixels of a colour lie across a
// line at one of its pixels.
#pragma once

#include "raster.h"

// The run of `colour` in column x (downwards = true) or row y that holds
// pixel (x, y); 0 when that pixel has another colour.
inline int runAcross(const core::Raster& image, int x, int y, core::Rgb colour, bool downwards)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || image.pixel(x, y) != colour)
        return 0;
    auto at = [&](int k) { return downwards ? image.pixel(x, k) : image.pixel(k, y); };
    const int limit = downwards ? image.height() : image.width();
    int first = downwards ? y : x;
    int last = first;
    while (first > 0 && at(first - 1) == colour)
        --first;
    while (last + 1 < limit && at(last + 1) == colour)
        ++last;
    return last - first + 1;
}
