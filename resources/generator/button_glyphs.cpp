// SPDX-License-Identifier: GPL-3.0-or-later
// The two button glyphs are drawn by the core (core/glyphs/); here their
// pixels become the images that are written to glyph_close.png and
// glyph_retry.png.
#include "button_glyphs.h"

#include "device_scale.h"
#include "glyph_pictures.h"
#include "raster.h"

namespace pictures {

namespace {

// Both are 0xAARRGGBB, straight (not premultiplied) alpha.
QImage toImage(const core::Raster& drawn)
{
    QImage image(drawn.width(), drawn.height(), QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            image.setPixel(x, y, drawn.pixel(x, y));
    return image;
}

}  // namespace

QImage closeGlyph()
{
    return toImage(glyphs::closeGlyph(core::DeviceScale()));
}

QImage retryGlyph()
{
    return toImage(glyphs::retryGlyph(core::DeviceScale()));
}

}  // namespace pictures
