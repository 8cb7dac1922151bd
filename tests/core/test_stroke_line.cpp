// SPDX-License-Identifier: GPL-3.0-or-later
// drawStrokeLine: lines of device pixels several pixels wide, as the pictures
// are drawn on scaled screens.
#include "raster_canvas.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const core::Rgb white = core::rgb(255, 255, 255);
const core::Rgb ink = core::rgb(0, 0, 128);

// The run of inked pixels in column x (or row y) that contains (x, y); 0 when
// that pixel is not inked.
int runAcross(const core::Raster& image, int x, int y, bool downwards)
{
    if (image.pixel(x, y) != ink)
        return 0;
    int first = downwards ? y : x;
    int last = first;
    auto at = [&](int k) { return downwards ? image.pixel(x, k) : image.pixel(k, y); };
    const int limit = downwards ? image.height() : image.width();
    while (first > 0 && at(first - 1) == ink)
        --first;
    while (last + 1 < limit && at(last + 1) == ink)
        ++last;
    return last - first + 1;
}

TEST(StrokeLine, WithStrokeOneColoursWhatTheCanvasColours)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-30, 70);
    for (int n = 0; n < 2000; ++n) {
        const core::PixelPoint from{coordinate(random), coordinate(random)};
        const core::PixelPoint to{coordinate(random), coordinate(random)};
        core::Raster byCanvas(40, 30, white);
        core::TCanvas canvas(byCanvas);
        canvas.setPenColor(ink);
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
        core::Raster byStroke(40, 30, white);
        core::drawStrokeLine(byStroke, from, to, 1, ink);
        ASSERT_EQ(byCanvas, byStroke) << from.x << "," << from.y << " -> " << to.x << "," << to.y;
    }
}

// Along every line, of every slope, the run across it is the stroke width at
// every step; the start is coloured and the end is not.
TEST(StrokeLine, RunAcrossIsTheStrokeWidthAllAlong)
{
    struct Case {
        core::PixelPoint from, to;
    };
    const Case cases[] = {
        {{5, 40}, {95, 40}},  {{50, 5}, {50, 75}},  {{5, 5}, {75, 75}},   {{90, 10}, {10, 70}},
        {{5, 70}, {95, 31}},  {{20, 75}, {41, 3}},  {{95, 60}, {3, 58}},  {{60, 2}, {47, 77}},
    };
    for (int stroke : {1, 2, 3, 4}) {
        for (const Case& c : cases) {
            core::Raster image(100, 80 + stroke, white);
            const core::PixelRect changed = core::drawStrokeLine(image, c.from, c.to, stroke, ink);
            const int dx = std::abs(c.to.x - c.from.x);
            const int dy = std::abs(c.to.y - c.from.y);
            const bool xMajor = dx >= dy;
            const int steps = xMajor ? dx : dy;
            int measured = 0;
            // Walk the same line with the plain canvas to know the walked pixels.
            core::Raster centre(100, 80 + stroke, white);
            core::drawStrokeLine(centre, c.from, c.to, 1, ink);
            for (int y = 0; y < centre.height(); ++y) {
                for (int x = 0; x < centre.width(); ++x) {
                    if (centre.pixel(x, y) != ink)
                        continue;
                    ++measured;
                    EXPECT_EQ(runAcross(image, x, y, xMajor), stroke)
                        << "stroke " << stroke << " at " << x << "," << y;
                }
            }
            EXPECT_EQ(measured, steps);
            EXPECT_EQ(image.pixel(c.from.x, c.from.y), ink);
            EXPECT_EQ(image.pixel(c.to.x, c.to.y), white) << "stroke " << stroke;
            // Nothing outside the reported rectangle.
            ASSERT_FALSE(changed.isEmpty());
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) == ink) {
                        ASSERT_TRUE(x >= changed.left && x <= changed.right && y >= changed.top &&
                                    y <= changed.bottom);
                    }
                }
            }
        }
    }
}

// A line whose walked pixels lie just above the picture still shows the part
// of its stroke that reaches into it; one further out shows nothing.
TEST(StrokeLine, ClipsTheStrokeNotOnlyTheWalkedPixels)
{
    core::Raster image(20, 10, white);
    EXPECT_EQ(core::drawStrokeLine(image, {2, -2}, {12, -2}, 3, ink), core::PixelRect(2, 0, 11, 0));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(image.pixel(x, 0), x >= 2 && x < 12 ? ink : white) << x;
    EXPECT_EQ(image.pixel(5, 1), white);

    core::Raster untouched(20, 10, white);
    EXPECT_TRUE(core::drawStrokeLine(untouched, {2, -3}, {12, -3}, 3, ink).isEmpty());
    EXPECT_EQ(untouched, core::Raster(20, 10, white));
    // A vertical line left of the picture, its stroke reaching in.
    EXPECT_EQ(core::drawStrokeLine(untouched, {-1, 2}, {-1, 6}, 2, ink), core::PixelRect(0, 2, 0, 5));
}

}  // namespace
