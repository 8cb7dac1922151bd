// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph of the button that ends the program: an open doorway with its
// door swung open and a green exit lamp above it.
#include "glyph_canvas.h"
#include "glyph_pictures.h"

#include <cmath>

namespace glyphs {

core::Raster closeGlyph(const core::DeviceScale& scale)
{
    GlyphCanvas canvas(size, scale);

    const core::Rgb frame = core::rgb(104, 60, 24);    // dark wood
    const core::Rgb opening = core::rgb(20, 20, 36);   // the dark room behind the doorway
    const core::Rgb leaf = core::rgb(216, 144, 72);    // the door leaf
    const core::Rgb leafEdge = core::rgb(112, 60, 20);
    const core::Rgb lampDark = core::rgb(0, 96, 0);
    const core::Rgb lampLight = core::rgb(0, 232, 0);
    const core::Rgb handle = core::rgb(255, 216, 0);

    // Green exit lamp above the doorway, x 3..9, y 0..2, lit inside its dark
    // rim, on a short bracket.
    canvas.outlinedShape([](int x, int y) { return x >= 3 && x <= 9 && y >= 0 && y <= 2; }, lampLight,
                         lampDark);
    canvas.verticalStroke(6, 3, 1, lampDark);

    // Door frame x 1..11 from y 4 down, and the dark opening inside it: the
    // frame's sides and top are its outline; it runs on below the picture,
    // so it has no bottom.
    canvas.outlinedShape([](int x, int y) { return x >= 1 && x <= 11 && y >= 4; }, opening, frame);

    // The door leaf, hinged on the right jamb and swung open towards the
    // viewer: its free edge, nearer to us, looks taller than the hinged one.
    // Column x runs from its top edge, rising 3 px over the 4 columns, down
    // beyond the bottom of the picture.
    const auto leafTop = [](int x) { return 5 - int(std::lround((x - 12) * 0.75)); };
    canvas.outlinedShape([&](int x, int y) { return x >= 12 && x <= 16 && y >= leafTop(x); }, leaf,
                         leafEdge);
    canvas.fillArea(15, 10, 1, 2, handle);

    return canvas.raster();
}

}  // namespace glyphs
