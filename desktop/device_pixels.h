// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures drawn by the core at the screen's resolution, shown one to one:
// each of their pixels on one pixel of the screen, however the desktop scales
// the window (1.25, 1.5, 2 ...). Qt would otherwise stretch them by the
// scale, unevenly at fractional ones.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include "device_scale.h"
#include "raster.h"

class QPainter;

namespace device_pixels {

// The scale of the device a painter paints on: the screen's, or that of an
// image the widget is rendered into.
core::DeviceScale scaleOf(const QPainter& painter);

// The core's pixels as the toolkit's image, sharing them: valid while the
// raster is not drawn on. Glyphs carry alpha: Format_ARGB32.
QImage imageOf(const core::Raster& raster, QImage::Format format = QImage::Format_RGB32);

// Draws `image`, whose pixels are device pixels, with its top-left corner at
// `at` in the widget (rounded to the nearest device pixel): pixel for pixel,
// only the part under `dirty` (window pixels).
void draw(QPainter& painter, const QImage& image, const QRect& dirty, QPoint at = QPoint(0, 0));

// Fills, in one colour, rectangles given in device pixels from the device
// pixel nearest to the widget's top-left corner: for one-pixel lines of the
// window's own (tick marks) that must be one stroke wide everywhere.
void fill(QPainter& painter, const QList<QRect>& deviceRects, const QColor& colour);

}  // namespace device_pixels
