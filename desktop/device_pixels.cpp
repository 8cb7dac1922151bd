// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_pixels.h"

#include <QPainter>
#include <QTransform>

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
