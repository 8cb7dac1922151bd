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
class QWidget;

namespace device_pixels {

// The scale of the device a painter paints on: the screen's, or that of an
// image the widget is rendered into.
core::DeviceScale scaleOf(const QPainter& painter);

// Whether the painter maps `rect` (widget pixels) onto whole device pixels:
// scaled alike in both directions, not rotated, and its corners on the
// corners of device pixels. There a picture drawn for the device's scale and
// put one to one shows exactly what drawing directly would, and covers every
// device pixel of the rectangle.
bool onWholePixels(const QPainter& painter, const QRect& rect);

// Whether `rect` of the widget lies on whole device pixels of its window, at
// the window's scale: there the painters on the widget map it so.
bool onWholePixels(const QWidget* widget, const QRect& rect);

// A widget that paints every pixel of `rect` (its whole area) where it lies
// on whole device pixels is marked so (Qt::WA_OpaquePaintEvent), and the box
// it sits in is not repainted beneath it; elsewhere (a fractional scale) its
// edges cover device pixels only in part, and the mark is taken off again
// and the area beneath it repainted. Called at the start of its paintEvent;
// returns whether the paint going on is one without the box beneath.
bool keepOpaqueOnWholePixels(QWidget* widget, const QRect& rect);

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
