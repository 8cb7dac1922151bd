// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyph_icon.h"

#include <QPixmap>

#include "device_pixels.h"
#include "glyph_pictures.h"
#include "scaled_picture.h"

namespace glyph_icon {

QImage image(layout::Glyph glyph, const core::DeviceScale& scale)
{
    static core::ScaledPicture close([](const core::DeviceScale& s) { return glyphs::closeGlyph(s); });
    static core::ScaledPicture retry([](const core::DeviceScale& s) { return glyphs::retryGlyph(s); });
    core::ScaledPicture& kept = glyph == layout::Glyph::Retry ? retry : close;
    return device_pixels::imageOf(kept.at(scale), QImage::Format_ARGB32);
}

QIcon placeholder()
{
    QPixmap empty(glyphs::size, glyphs::size);
    empty.fill(Qt::transparent);
    return QIcon(empty);
}

}  // namespace glyph_icon
