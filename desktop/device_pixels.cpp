// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_pixels.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace device_pixels {

core::DeviceScale scaleOf(const QPainter& painter)
{
    return core::DeviceScale(painter.deviceTransform().m11());
}

QImage imageOf(const core::Raster& raster)
{
    if (raster.isNull())
        return {};
    return QImage(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                  raster.width() * int(sizeof(core::Rgb)), QImage::Format_RGB32);
}

void draw(QPainter& painter, const QImage& image, const QRect& dirty, QPoint at)
{
    if (image.isNull() || dirty.isEmpty())
        return;
    // The painter maps window pixels p to device pixels scale * p + zero.
    // A world transform of (p + corner - zero) / scale, with `corner` the
    // device pixel nearest to `at`, makes that p + corner: a plain shift by
    // whole device pixels, so the image is copied and not resampled.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const QPointF zero = toDevice.map(QPointF(0, 0));
    const QPointF atDevice = toDevice.map(QPointF(at));
    const QPointF corner(std::round(atDevice.x()), std::round(atDevice.y()));
    // The dirty part in the image's pixels.
    const QRect deviceDirty =
        toDevice.mapRect(QRectF(dirty)).toAlignedRect().translated(-corner.toPoint()).adjusted(-1, -1, 1, 1) &
        image.rect();
    if (deviceDirty.isEmpty())
        return;
    painter.save();
    painter.setWorldTransform(
        QTransform(1 / scale, 0, 0, 1 / scale, (corner.x() - zero.x()) / scale, (corner.y() - zero.y()) / scale));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(deviceDirty.topLeft(), image, deviceDirty);
    painter.restore();
}

void fill(QPainter& painter, const QList<QRect>& deviceRects, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const QPointF zero = toDevice.map(QPointF(0, 0));
    const QPointF corner(std::round(zero.x()), std::round(zero.y()));
    painter.save();
    painter.setWorldTransform(
        QTransform(1 / scale, 0, 0, 1 / scale, (corner.x() - zero.x()) / scale, (corner.y() - zero.y()) / scale));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& rect : deviceRects)
        painter.fillRect(rect, colour);
    painter.restore();
}

}  // namespace device_pixels
