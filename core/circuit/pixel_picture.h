// SPDX-License-Identifier: GPL-3.0-or-later
// A black-and-white picture drawn pixel by pixel into a core::Raster: no
// painter, no anti-aliasing, no font of the machine, so that every pixel is
// where the code says.
//
// The elements are given in window pixels and drawn at a device scale: every
// one-pixel stroke becomes scale.stroke() device pixels wide, the same width
// everywhere, and the bitmap letters become strokes joining their pixels.
// At scale 1 each element colours exactly the window pixels it names.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "device_scale.h"
#include "raster.h"

namespace circuit {

inline constexpr core::Rgb paper = core::rgb(255, 255, 255);
inline constexpr core::Rgb ink = core::rgb(0, 0, 0);

// One bitmap glyph: rows from the top, '#' for ink, anything else for none.
// All rows have the same length, the glyph's width.
struct BitmapGlyph {
    char letter;
    std::initializer_list<std::string_view> rows;
};

class PixelPicture {
public:
    // All paper, scale.extent(width) x scale.extent(height) device pixels.
    PixelPicture(int width, int height, const core::DeviceScale& scale = core::DeviceScale());

    // Every element below throws std::out_of_range, and colours nothing, when
    // a pixel of it would lie off the picture: that is a mistake in the
    // drawing code, not something to clip quietly.
    void set(int x, int y);                         // one ink pixel (a stroke-wide square)
    void horizontal(int y, int x0, int x1);         // row y, x0..x1 inclusive
    void vertical(int x, int y0, int y1);           // column x, y0..y1 inclusive
    void rectangle(int x0, int y0, int x1, int y1); // outline through both corners
    // A straight line from (x0, y0) to (x1, y1), both ends included, walked
    // like the canvas's lines; drawn at scale it is stroke() wide across.
    void line(int x0, int y0, int x1, int y1);
    // A circle given by its pixels in one eighth, (dx, dy) offsets from the
    // centre with dx >= dy >= 0, the first of them (radius, 0); at scale 1
    // each is repeated in all eight octants by swapping and negating. At any
    // other scale the circle is a ring of the scaled radius around the scaled
    // centre, stroke() wide all round.
    void octantCircle(int cx, int cy, std::initializer_list<std::pair<int, int>> eighth);
    void glyph(int x, int y, const BitmapGlyph& g);  // top-left corner of the rows

    // The pixels: ink on paper.
    const core::Raster& raster() const { return raster_; }

private:
    // Inks the device pixels left..right x top..bottom, all included.
    void fill(int left, int top, int right, int bottom);
    // Throws unless the device pixels left..right x top..bottom lie on the picture.
    void requireInside(int left, int top, int right, int bottom) const;
    void ring(int cx, int cy, int radius);

    core::DeviceScale scale_;
    core::Raster raster_;
};

}  // namespace circuit
