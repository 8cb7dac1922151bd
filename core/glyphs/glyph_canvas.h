// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface of the small button glyphs: a transparent square of
// window pixels drawn at a device scale. Areas are laid on the scaled pixel
// grid (scale.edge()), one-pixel strokes and outlines are stroke() device
// pixels wide, and every pixel is either transparent or opaque.
#pragma once

#include <functional>
#include <vector>

#include "device_scale.h"
#include "raster.h"

namespace glyphs {

// A pixel that shows what lies behind the glyph.
inline constexpr core::Rgb transparent = 0x00000000u;

class GlyphCanvas {
public:
    // size x size window pixels, all transparent: scale.extent(size) device
    // pixels square.
    GlyphCanvas(int size, const core::DeviceScale& scale);

    // The window pixels x .. x + w - 1, y .. y + h - 1, filled.
    void fillArea(int x, int y, int w, int h, core::Rgb colour);

    // A one-pixel-wide upright stroke in column x, rows y .. y + h - 1: the
    // rows as an area, the width stroke() device pixels.
    void verticalStroke(int x, int y, int h, core::Rgb colour);

    // Whether a window pixel belongs to a shape; asked also for pixels just
    // off the picture, so a shape can run on beyond an edge.
    using Inside = std::function<bool(int x, int y)>;

    // Fills the device pixels of the shape's window pixels with `fill` and
    // gives the shape an outline of `edge`, stroke() device pixels deep from
    // every border with a pixel outside it (left, right, above or below).
    void outlinedShape(const Inside& inside, core::Rgb fill, core::Rgb edge);

    const core::Raster& raster() const { return raster_; }

private:
    // The device position of the border before window pixel p; the last
    // border is the picture's own edge, so the areas reach it.
    int edge(int p) const;
    // The window pixel that device pixel d (also off the picture) lies in.
    int windowPixel(int d) const;

    int size_;
    core::DeviceScale scale_;
    core::Raster raster_;
};

}  // namespace glyphs
