// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyph_canvas.h"

#include <algorithm>
#include <cmath>

namespace glyphs {

GlyphCanvas::GlyphCanvas(int size, const core::DeviceScale& scale)
    : size_(size), scale_(scale), raster_(scale.extent(size), scale.extent(size), transparent)
{
}

int GlyphCanvas::edge(int p) const
{
    return p == size_ ? raster_.width() : scale_.edge(p);
}

int GlyphCanvas::windowPixel(int d) const
{
    // A first guess from the factor, then corrected against edge() itself, so
    // that a device pixel on a rounding tie lies where the areas put it.
    int p = int(std::floor((d + 0.5) / scale_.factor()));
    while (p > 0 && edge(p) > d)
        --p;
    while (p < size_ && edge(p + 1) <= d)
        ++p;
    return p;
}

void GlyphCanvas::fillArea(int x, int y, int w, int h, core::Rgb colour)
{
    const int right = std::min(edge(x + w), raster_.width());
    const int bottom = std::min(edge(y + h), raster_.height());
    for (int dy = std::max(edge(y), 0); dy < bottom; ++dy)
        for (int dx = std::max(edge(x), 0); dx < right; ++dx)
            raster_.setPixel(dx, dy, colour);
}

void GlyphCanvas::verticalStroke(int x, int y, int h, core::Rgb colour)
{
    const int left = std::max(scale_.strokeStart(x), 0);
    const int right = std::min(scale_.strokeStart(x) + scale_.stroke(), raster_.width());
    const int bottom = std::min(edge(y + h), raster_.height());
    for (int dy = std::max(edge(y), 0); dy < bottom; ++dy)
        for (int dx = left; dx < right; ++dx)
            raster_.setPixel(dx, dy, colour);
}

void GlyphCanvas::outlinedShape(const Inside& inside, core::Rgb fill, core::Rgb edgeColour)
{
    const int w = scale_.stroke();
    const int n = raster_.width();  // square
    // Window pixel of every device position from w before the picture to w after it.
    std::vector<int> pixelOf(std::size_t(n + 2 * w));
    for (int d = -w; d < n + w; ++d)
        pixelOf[std::size_t(d + w)] = windowPixel(d);
    const auto in = [&](int dx, int dy) {
        return inside(pixelOf[std::size_t(dx + w)], pixelOf[std::size_t(dy + w)]);
    };
    for (int dy = 0; dy < n; ++dy) {
        for (int dx = 0; dx < n; ++dx) {
            if (!in(dx, dy))
                continue;
            bool border = false;
            for (int k = 1; k <= w && !border; ++k)
                border = !in(dx - k, dy) || !in(dx + k, dy) || !in(dx, dy - k) || !in(dx, dy + k);
            raster_.setPixel(dx, dy, border ? edgeColour : fill);
        }
    }
}

}  // namespace glyphs
