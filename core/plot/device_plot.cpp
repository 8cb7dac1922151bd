// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_plot.h"

#include <algorithm>

#include "scaled_line.h"

namespace core {

// The scale is kept across a reset; size and paper are stored because setScale() rebuilds the
// picture from them.
void DevicePlot::reset(int logicalWidth, int logicalHeight, core::Rgb paper)
{
    logicalWidth_ = logicalWidth;
    logicalHeight_ = logicalHeight;
    paper_ = paper;
    lines_.clear();
    allKept_ = true;
    newPicture();
}

void DevicePlot::newPicture()
{
    if (scale_.isOne()) {
        picture_ = {};
        return;
    }
    // Rounded up: 431 window pixels at 1.25 give 538.75, so 539 device pixels.
    const int width = scale_.extent(logicalWidth_);
    const int height = scale_.extent(logicalHeight_);
    // A picture of the same size is painted over where it is, like the
    // window picture, rather than allocated anew for every new diagram.
    if (picture_.width() == width && picture_.height() == height)
        std::fill(picture_.data(), picture_.data() + std::size_t(width) * std::size_t(height), paper_);
    else
        picture_ = core::Raster(width, height, paper_);
}

core::PixelRect DevicePlot::draw(const Line& line, const std::function<void(const core::PixelRect&)>& band)
{
    // Lines are kept at scale 1 too, since a later setScale() needs them. After one line is
    // dropped, allKept_ stays false until reset(), because a replay would have a gap.
    if (lines_.size() < keptLinesLimit_)
        lines_.push_back(line);
    else
        allKept_ = false;
    core::PixelRect changed;
    if (!scale_.isOne())
        drawDevice(line, &changed, band);
    return changed;
}

void DevicePlot::drawDevice(const Line& line, core::PixelRect* changed,
                            const std::function<void(const core::PixelRect&)>& band)
{
    const core::PixelRect rect = core::drawScaledLine(picture_, scale_, line.from, line.to, line.colour, band);
    if (changed)
        *changed = changed->united(rect);
}

bool DevicePlot::setScale(const core::DeviceScale& scale, const core::Raster& logical)
{
    // Factors compare after clamping: 7 and 8 both count as 6, so nothing changes.
    if (scale == scale_)
        return false;
    scale_ = scale;
    // Needs the new scale_, from which it takes the size.
    newPicture();
    if (scale_.isOne() || logical.isNull())
        return true;
    if (allKept_) {
        // Order matters: a later line in the paper's colour erases an earlier one.
        for (const Line& line : lines_)
            drawDevice(line, nullptr);
    } else {
        enlarge(logical);
    }
    return true;
}

// Each device pixel takes the colour of the window pixel under its middle.
void DevicePlot::enlarge(const core::Raster& logical)
{
    for (int y = 0; y < picture_.height(); ++y) {
        // The extent is rounded up, so the middle can fall past the last row: 371 rows at 0.5 give
        // 186, and row 185 maps to 185.5 / 0.5 = 371, held to 370.
        const int fromY = std::min(logical.height() - 1, int((y + 0.5) / scale_.factor()));
        for (int x = 0; x < picture_.width(); ++x) {
            const int fromX = std::min(logical.width() - 1, int((x + 0.5) / scale_.factor()));
            picture_.setPixel(x, y, logical.pixel(fromX, fromY));
        }
    }
}

}  // namespace core
