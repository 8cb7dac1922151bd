// SPDX-License-Identifier: GPL-3.0-or-later
#include "scaled_line.h"

#include <cstdlib>

#include "raster_canvas.h"

namespace core {

// Maps a line's window-pixel ends to device pixels and passes them to drawStrokeLine, which clips,
// colours and reports the runs.
std::pair<PixelPoint, PixelPoint> scaledLineEnds(const DeviceScale& scale, PixelPoint from, PixelPoint to)
{
    PixelPoint a{scale.strokeStart(from.x), scale.strokeStart(from.y)};
    PixelPoint b{scale.strokeStart(to.x), scale.strokeStart(to.y)};
    const int shift = scale.stroke() - 1;
    const bool xMajor = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    // With a stroke of 3 and strokes starting at 9 and 3, the walk goes from 11 towards 5 and
    // colours 11 down to 6, two whole strokes. Moving both ends keeps the length.
    if (xMajor && b.x < a.x) {
        a.x += shift;
        b.x += shift;
    } else if (!xMajor && b.y < a.y) {
        a.y += shift;
        b.y += shift;
    }
    return {a, b};
}

PixelRect drawScaledLine(Raster& device, const DeviceScale& scale, PixelPoint from, PixelPoint to, Rgb colour,
                         const std::function<void(const PixelRect&)>& band)
{
    const auto [a, b] = scaledLineEnds(scale, from, to);
    return drawStrokeLine(device, a, b, scale.stroke(), colour, TCanvas::bandSteps * scale.stroke(), band);
}

}  // namespace core
