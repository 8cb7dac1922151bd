// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph of the buttons that draw anew: two green arrows chasing each
// other round a circle.
#include "glyph_canvas.h"
#include "glyph_pictures.h"

namespace glyphs {

namespace {

// One arrow, drawn by hand: a band three pixels wide along a ring about the
// picture's centre, from about eleven o'clock over the top and down the right
// side, ending in a head that points down.
const char* const arrowRows[size] = {
    "..................",
    "..................",
    ".....XXXXXXXX.....",
    "....XXXXXXXXXX....",
    ".....XXXXXXXXXX...",
    "............XXXX..",
    ".............XXX..",
    ".............XXX..",
    ".............XXX..",
    "...........XXXXXXX",
    "............XXXXX.",
    ".............XXX..",
    "..............X...",
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
};

bool inFirstArrow(int x, int y)
{
    return x >= 0 && x < size && y >= 0 && y < size && arrowRows[y][x] == 'X';
}

}  // namespace

core::Raster retryGlyph(const core::DeviceScale& scale)
{
    GlyphCanvas canvas(size, scale);
    const core::Rgb fill = core::rgb(0, 192, 0);
    const core::Rgb edge = core::rgb(0, 96, 0);
    canvas.outlinedShape(inFirstArrow, fill, edge);
    // The second arrow is the first turned by half a circle, so the two chase
    // each other clockwise.
    canvas.outlinedShape([](int x, int y) { return inFirstArrow(size - 1 - x, size - 1 - y); }, fill, edge);
    return canvas.raster();
}

}  // namespace glyphs
