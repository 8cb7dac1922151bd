// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyph_icon.h"

#include <QPixmap>

#include "device_pixels.h"
#include "glyph_pictures.h"

namespace glyph_icon {

const QImage& image(layout::Glyph glyph, const core::DeviceScale& scale)
{
    struct Drawn {
        core::DeviceScale scale{0};
        QImage image;
    };
    static Drawn close;
    static Drawn retry;
    Drawn& drawn = glyph == layout::Glyph::Retry ? retry : close;
    if (drawn.image.isNull() || !(drawn.scale == scale)) {
        const core::Raster raster =
            glyph == layout::Glyph::Retry ? glyphs::retryGlyph(scale) : glyphs::closeGlyph(scale);
        drawn.image = device_pixels::imageOf(raster, QImage::Format_ARGB32).copy();
        drawn.scale = scale;
    }
    return drawn.image;
}

QIcon placeholder()
{
    QPixmap empty(glyphs::size, glyphs::size);
    empty.fill(Qt::transparent);
    return QIcon(empty);
}

}  // namespace glyph_icon
