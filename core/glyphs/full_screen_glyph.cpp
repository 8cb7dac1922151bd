// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph of the web page's full-screen button in its title bar: a small
// square with a corner mark at each corner of the picture, white with a dark
// blue outline so that it reads on the title bar's blue.
#include "glyph_canvas.h"
#include "glyph_pictures.h"

namespace glyphs {

namespace {

// The top left corner mark: two arms six pixels long, three pixels thick.
bool inTopLeftMark(int x, int y)
{
    const bool across = x >= 1 && x <= 6 && y >= 1 && y <= 3;
    const bool down = x >= 1 && x <= 3 && y >= 1 && y <= 6;
    return across || down;
}

}  // namespace

core::Raster fullScreenGlyph(const core::DeviceScale& scale)
{
    GlyphCanvas canvas(size, scale);

    const core::Rgb light = core::rgb(255, 255, 255);
    const core::Rgb edge = core::rgb(0, 0, 128);

    // The four marks are the top left one mirrored across the middle.
    const int last = size - 1;
    canvas.outlinedShape(
        [last](int x, int y) {
            return inTopLeftMark(x, y) || inTopLeftMark(last - x, y) || inTopLeftMark(x, last - y) ||
                   inTopLeftMark(last - x, last - y);
        },
        light, edge);
    // The square in the middle, x and y 6 .. 11.
    canvas.outlinedShape([](int x, int y) { return x >= 6 && x <= 11 && y >= 6 && y <= 11; }, light, edge);

    return canvas.raster();
}

}  // namespace glyphs
