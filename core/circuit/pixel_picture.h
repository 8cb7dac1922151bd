// SPDX-License-Identifier: GPL-3.0-or-later
// A black-and-white picture drawn pixel by pixel into a core::Raster: no
// painter, no anti-aliasing, no font of the machine, so that every pixel is
// where the code says.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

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
    PixelPicture(int width, int height);  // all paper

    void set(int x, int y);                         // one ink pixel
    void horizontal(int y, int x0, int x1);         // row y, x0..x1 inclusive
    void vertical(int x, int y0, int y1);           // column x, y0..y1 inclusive
    void rectangle(int x0, int y0, int x1, int y1); // outline through both corners
    // A circle given by its pixels in one eighth, (dx, dy) offsets from the
    // centre with dx >= dy >= 0; each is repeated in all eight octants by
    // swapping and negating.
    void octantCircle(int cx, int cy, std::initializer_list<std::pair<int, int>> eighth);
    void glyph(int x, int y, const BitmapGlyph& g);  // top-left corner of the rows

    // The pixels: ink on paper.
    const core::Raster& raster() const { return raster_; }

private:
    core::Raster raster_;
};

}  // namespace circuit
