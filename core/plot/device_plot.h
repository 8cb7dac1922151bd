// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's picture at the screen's own resolution. TMyGraph draws every line
// in window pixels, exactly; on a scaled screen the same lines are drawn once
// more here, between the device pixels of the same end pixels, with one stroke
// width for all of them, so that no line is stretched unevenly by the screen.
//
// The lines since the last new picture are kept, so that the picture can be
// drawn again when the window moves to a screen of another scale or the page
// is zoomed. Past a limit far beyond any lesson they are no longer kept; the
// picture is then drawn from the window pixels enlarged, until the next new
// picture.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "device_scale.h"
#include "raster.h"

namespace core {

class DevicePlot {
public:
    struct Line {
        core::PixelPoint from;  // window pixels, as the plot's canvas got them
        core::PixelPoint to;
        core::Rgb colour = 0;
    };

    // How many lines are kept for drawing again: about 20 MB, some 250 000
    // slider steps.
    static constexpr std::size_t defaultKeptLines = std::size_t(1) << 20;

    explicit DevicePlot(std::size_t keptLinesLimit = defaultKeptLines) : keptLinesLimit_(keptLinesLimit) {}

    const core::DeviceScale& scale() const { return scale_; }

    // A new white picture of `logicalWidth` x `logicalHeight` window pixels;
    // no lines kept.
    void reset(int logicalWidth, int logicalHeight, core::Rgb paper);

    // Draws one line of the plot's canvas and keeps it. Returns the device
    // pixels it changed (empty at scale 1, where the window picture is the
    // device picture); `band`, when given, is told them in pieces along the
    // line.
    core::PixelRect draw(const Line& line, const std::function<void(const core::PixelRect&)>& band = {});

    // Draws the picture anew at another scale: the kept lines in their order,
    // or, when not all were kept, `logical` enlarged pixel by pixel. Returns
    // whether the scale changed.
    bool setScale(const core::DeviceScale& scale, const core::Raster& logical);

    // The picture at the present scale; a null raster at scale 1.
    const core::Raster& picture() const { return picture_; }
    std::size_t keptLines() const { return lines_.size(); }
    bool allLinesKept() const { return allKept_; }

private:
    // A white picture of the present size and scale (none at scale 1).
    void newPicture();
    void drawDevice(const Line& line, core::PixelRect* changed,
                    const std::function<void(const core::PixelRect&)>& band = {});
    void enlarge(const core::Raster& logical);

    std::size_t keptLinesLimit_;
    core::DeviceScale scale_;
    int logicalWidth_ = 0;
    int logicalHeight_ = 0;
    core::Rgb paper_ = 0;
    core::Raster picture_;
    std::vector<Line> lines_;
    bool allKept_ = true;
};

}  // namespace core
