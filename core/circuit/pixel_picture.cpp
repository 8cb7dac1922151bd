// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_picture.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster_canvas.h"

namespace circuit {

PixelPicture::PixelPicture(int width, int height, const core::DeviceScale& scale)
    : scale_(scale), raster_(scale.extent(width), scale.extent(height), paper)
{
}

void PixelPicture::requireInside(int left, int top, int right, int bottom) const
{
    if (left < 0 || top < 0 || right >= raster_.width() || bottom >= raster_.height())
        throw std::out_of_range("pixels (" + std::to_string(left) + ", " + std::to_string(top) + ") .. ("
                                + std::to_string(right) + ", " + std::to_string(bottom)
                                + ") lie outside the picture");
}

void PixelPicture::fill(int left, int top, int right, int bottom)
{
    requireInside(left, top, right, bottom);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            raster_.setPixel(x, y, ink);
}

void PixelPicture::set(int x, int y)
{
    const int w = scale_.stroke();
    fill(scale_.strokeStart(x), scale_.strokeStart(y), scale_.strokeStart(x) + w - 1,
         scale_.strokeStart(y) + w - 1);
}

// A run along a row is a band of stroke() device rows, from the first device
// column of x0's stroke to the last of x1's, so that runs meeting at a corner
// overlap exactly where their strokes cross.
void PixelPicture::horizontal(int y, int x0, int x1)
{
    const int w = scale_.stroke();
    fill(scale_.strokeStart(x0), scale_.strokeStart(y), scale_.strokeStart(x1) + w - 1,
         scale_.strokeStart(y) + w - 1);
}

void PixelPicture::vertical(int x, int y0, int y1)
{
    const int w = scale_.stroke();
    fill(scale_.strokeStart(x), scale_.strokeStart(y0), scale_.strokeStart(x) + w - 1,
         scale_.strokeStart(y1) + w - 1);
}

void PixelPicture::rectangle(int x0, int y0, int x1, int y1)
{
    horizontal(y0, x0, x1);
    horizontal(y1, x0, x1);
    vertical(x0, y0, y1);
    vertical(x1, y0, y1);
}

// The line is walked between the first device pixels of its two end pixels'
// strokes; the walk leaves out its end, so the end pixel's stroke square is
// added. Both squares on the picture means the whole line is.
void PixelPicture::line(int x0, int y0, int x1, int y1)
{
    const int w = scale_.stroke();
    const core::PixelPoint from{scale_.strokeStart(x0), scale_.strokeStart(y0)};
    const core::PixelPoint to{scale_.strokeStart(x1), scale_.strokeStart(y1)};
    requireInside(from.x, from.y, from.x + w - 1, from.y + w - 1);
    requireInside(to.x, to.y, to.x + w - 1, to.y + w - 1);
    core::drawStrokeLine(raster_, from, to, w, ink);
    fill(to.x, to.y, to.x + w - 1, to.y + w - 1);
}

void PixelPicture::octantCircle(int cx, int cy, std::initializer_list<std::pair<int, int>> eighth)
{
    if (eighth.size() == 0 || eighth.begin()->second != 0)
        throw std::invalid_argument("a circle's first offset is (radius, 0)");
    if (!scale_.isOne()) {
        ring(cx, cy, eighth.begin()->first);
        return;
    }
    for (auto [a, b] : eighth) {
        for (int sa : {-1, 1}) {
            for (int sb : {-1, 1}) {
                set(cx + sa * a, cy + sb * b);
                set(cx + sa * b, cy + sb * a);
            }
        }
    }
}

// The device pixels whose centres lie at a distance from radius * factor -
// stroke / 2 (included) to radius * factor + stroke / 2 (excluded) from the
// middle of the centre pixel's stroke square. Along any radius such a band of
// whole pixels is stroke() pixels deep, up to the rounding to the grid.
void PixelPicture::ring(int cx, int cy, int radius)
{
    const int w = scale_.stroke();
    const double centreX = scale_.strokeStart(cx) + w / 2.0;
    const double centreY = scale_.strokeStart(cy) + w / 2.0;
    const double inner = radius * scale_.factor() - w / 2.0;
    const double outer = radius * scale_.factor() + w / 2.0;
    const int left = int(std::floor(centreX - outer));
    const int top = int(std::floor(centreY - outer));
    const int right = int(std::ceil(centreX + outer));
    const int bottom = int(std::ceil(centreY + outer));
    requireInside(left, top, right, bottom);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double d = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            if (d >= inner && d < outer)
                raster_.setPixel(x, y, ink);
        }
    }
}

// A letter is drawn as strokes, not as blocks of the scaled grid: each ink
// pixel a stroke-wide square, joined to its ink neighbours by level, upright
// or diagonal strokes. So every letter stroke is stroke() wide at every scale
// (the grid's cells alternate between one and two device pixels at 1.5), and
// at scale 1 exactly the letter's pixels are inked.
void PixelPicture::glyph(int x, int y, const BitmapGlyph& g)
{
    const std::vector<std::string_view> rows(g.rows.begin(), g.rows.end());
    auto ink = [&rows](int col, int row) {
        return row >= 0 && row < int(rows.size()) && col >= 0 && col < int(rows[std::size_t(row)].size()) &&
               rows[std::size_t(row)][std::size_t(col)] == '#';
    };
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int col = 0; col < int(rows[std::size_t(row)].size()); ++col) {
            if (!ink(col, row))
                continue;
            set(x + col, y + row);
            if (ink(col + 1, row))
                horizontal(y + row, x + col, x + col + 1);
            if (ink(col, row + 1))
                vertical(x + col, y + row, y + row + 1);
            // Diagonal neighbours that no level or upright pair joins already.
            for (int side : {-1, 1}) {
                if (ink(col + side, row + 1) && !ink(col + side, row) && !ink(col, row + 1))
                    line(x + col, y + row, x + col + side, y + row + 1);
            }
        }
    }
}

}  // namespace circuit
