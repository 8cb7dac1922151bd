// SPDX-License-Identifier: GPL-3.0-or-later
// The core's pictures as the toolkit's, for the window tests' comparisons.
#pragma once

#include <QColor>
#include <QImage>

#include "raster.h"

// A copy of a raster as an image of the plot's pixel format.
inline QImage imageOf(const core::Raster& raster)
{
    QImage image(raster.width(), raster.height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            image.setPixel(x, y, raster.pixel(x, y));
    return image;
}

inline QColor colourAt(const core::Raster& raster, int x, int y)
{
    return QColor::fromRgb(raster.pixel(x, y));
}
