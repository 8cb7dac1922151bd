// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyph_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include "device_pixels.h"
#include "glyph_pictures.h"

namespace glyph_icon {

namespace {

class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(layout::Glyph glyph) : glyph_(glyph) {}

    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
    QString key() const override { return QStringLiteral("kennlinien-glyph"); }

    // The glyph has one size; the toolkit asks for that size and a scale.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return size.boundedTo(QSize(glyphs::size, glyphs::size));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize&, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const core::DeviceScale deviceScale(scale);
        const core::Raster raster =
            glyph_ == layout::Glyph::Retry ? glyphs::retryGlyph(deviceScale) : glyphs::closeGlyph(deviceScale);
        QImage image(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                     raster.width() * int(sizeof(core::Rgb)), QImage::Format_ARGB32);
        QPixmap pixmap = QPixmap::fromImage(image.copy());
        pixmap.setDevicePixelRatio(deviceScale.factor());
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = device_pixels::scaleOf(*painter).factor();
        painter->drawPixmap(rect.topLeft(), scaledPixmap(rect.size(), mode, state, scale));
    }

private:
    layout::Glyph glyph_;
};

}  // namespace

QIcon of(layout::Glyph glyph)
{
    return QIcon(new GlyphEngine(glyph));
}

}  // namespace glyph_icon
