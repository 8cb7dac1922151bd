// SPDX-License-Identifier: GPL-3.0-or-later
// The button glyphs, drawn by the core for the screen's scale.
#pragma once

#include <QIcon>
#include <QImage>

#include "device_scale.h"
#include "window_layout.h"

namespace glyph_icon {

// The glyph at a scale, its pixels device pixels: the core's picture, kept
// for the last scale, which the image shows without a copy (valid until the
// glyph is asked for at another scale).
QImage image(layout::Glyph glyph, const core::DeviceScale& scale);

// An empty icon of the glyph's size: the style lays out a button with it,
// the button draws the glyph itself.
QIcon placeholder();

}  // namespace glyph_icon
