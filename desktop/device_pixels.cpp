// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_pixels.h"

#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <cmath>

namespace device_pixels {

namespace {

// The painter maps window pixels p to device pixels scale * p + zero. A world
// transform of (p + corner - zero) / scale makes that p + corner: a plain
// shift by whole device pixels, so that images are copied, not resampled,
// and rectangles cover whole device pixels.
QTransform shiftToDevicePixel(const QTransform& toDevice, QPointF corner)
{
    const qreal scale = toDevice.m11();
    const QPointF zero = toDevice.map(QPointF(0, 0));
    return QTransform(1 / scale, 0, 0, 1 / scale, (corner.x() - zero.x()) / scale, (corner.y() - zero.y()) / scale);
}

QPointF nearestDevicePixel(const QTransform& toDevice, QPoint at)
{
    const QPointF atDevice = toDevice.map(QPointF(at));
    return {std::round(atDevice.x()), std::round(atDevice.y())};
}

}  // namespace

core::DeviceScale scaleOf(const QPainter& painter)
{
    return core::DeviceScale(painter.deviceTransform().m11());
}

bool onWholePixels(const QPainter& painter, const QRect& rect)
{
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || toDevice.m11() <= 0)
        return false;
    const auto whole = [](qreal v) { return v == std::round(v); };
    const QPointF topLeft = toDevice.map(QPointF(rect.topLeft()));
    const QPointF bottomRight = toDevice.map(QPointF(rect.topLeft() + QPoint(rect.width(), rect.height())));
    return whole(topLeft.x()) && whole(topLeft.y()) && whole(bottomRight.x()) && whole(bottomRight.y());
}

bool onWholePixels(const QWidget* widget, const QRect& rect)
{
    const qreal scale = widget->devicePixelRatio();
    const QPoint at = widget->mapTo(widget->window(), rect.topLeft());
    const auto whole = [scale](int v) { return v * scale == std::round(v * scale); };
    return whole(at.x()) && whole(at.y()) && whole(at.x() + rect.width()) && whole(at.y() + rect.height());
}

bool keepOpaqueOnWholePixels(QWidget* widget, const QRect& rect)
{
    const bool opaque = widget->testAttribute(Qt::WA_OpaquePaintEvent);
    const bool whole = onWholePixels(widget, rect);
    if (whole != opaque) {
        widget->setAttribute(Qt::WA_OpaquePaintEvent, whole);
        if (!whole && widget->parentWidget() != nullptr)
            widget->parentWidget()->update(widget->geometry());
    }
    return opaque;
}

QImage imageOf(const core::Raster& raster, QImage::Format format)
{
    if (raster.isNull())
        return {};
    return QImage(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                  raster.width() * int(sizeof(core::Rgb)), format);
}

void draw(QPainter& painter, const QImage& image, const QRect& dirty, QPoint at)
{
    if (image.isNull() || dirty.isEmpty())
        return;
    const QTransform toDevice = painter.deviceTransform();
    const QPointF corner = nearestDevicePixel(toDevice, at);
    // The dirty part in the image's pixels.
    const QRect deviceDirty =
        toDevice.mapRect(QRectF(dirty)).toAlignedRect().translated(-corner.toPoint()).adjusted(-1, -1, 1, 1) &
        image.rect();
    if (deviceDirty.isEmpty())
        return;
    painter.save();
    painter.setWorldTransform(shiftToDevicePixel(toDevice, corner));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(deviceDirty.topLeft(), image, deviceDirty);
    painter.restore();
}

void fill(QPainter& painter, const QList<QRect>& deviceRects, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    painter.save();
    painter.setWorldTransform(shiftToDevicePixel(toDevice, nearestDevicePixel(toDevice, QPoint(0, 0))));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& rect : deviceRects)
        painter.fillRect(rect, colour);
    painter.restore();
}

}  // namespace device_pixels
