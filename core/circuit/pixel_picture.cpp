// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_picture.h"

#include <stdexcept>
#include <string>

namespace circuit {

PixelPicture::PixelPicture(int width, int height) : raster_(width, height, paper) {}

void PixelPicture::set(int x, int y)
{
    // A pixel off the picture is a mistake in the drawing code, not something
    // to clip quietly.
    if (x < 0 || y < 0 || x >= raster_.width() || y >= raster_.height())
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y)
                                + ") lies outside the picture");
    raster_.setPixel(x, y, ink);
}

void PixelPicture::horizontal(int y, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x)
        set(x, y);
}

void PixelPicture::vertical(int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        set(x, y);
}

void PixelPicture::rectangle(int x0, int y0, int x1, int y1)
{
    horizontal(y0, x0, x1);
    horizontal(y1, x0, x1);
    vertical(x0, y0, y1);
    vertical(x1, y0, y1);
}

void PixelPicture::octantCircle(int cx, int cy,
                                std::initializer_list<std::pair<int, int>> eighth)
{
    for (auto [a, b] : eighth) {
        for (int sa : {-1, 1}) {
            for (int sb : {-1, 1}) {
                set(cx + sa * a, cy + sb * b);
                set(cx + sa * b, cy + sb * a);
            }
        }
    }
}

void PixelPicture::glyph(int x, int y, const BitmapGlyph& g)
{
    int row = 0;
    for (std::string_view line : g.rows) {
        for (int col = 0; col < int(line.size()); ++col) {
            if (line[col] == '#')
                set(x + col, y + row);
        }
        ++row;
    }
}

}  // namespace circuit
