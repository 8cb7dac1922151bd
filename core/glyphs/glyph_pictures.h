// SPDX-License-Identifier: GPL-3.0-or-later
// The glyphs of the buttons as small pixel drawings: at 18 x 18
// window pixels, crisp edges and a dark outline read better than smoothed
// shapes. Drawn at a device scale, scale.extent(size) device pixels square,
// the pixels 0xAARRGGBB with alpha 0 (glyphs::transparent) around the shapes.
#pragma once

#include "device_scale.h"
#include "raster.h"

namespace glyphs {

inline constexpr int size = 18;  // window pixels, width and height

// An open doorway, the door swung open, a green exit lamp above.
core::Raster closeGlyph(const core::DeviceScale& scale);

// Two green arrows chasing each other in a circle.
core::Raster retryGlyph(const core::DeviceScale& scale);

// A square with a mark at each corner: the web page's full-screen button.
core::Raster fullScreenGlyph(const core::DeviceScale& scale);

}  // namespace glyphs
