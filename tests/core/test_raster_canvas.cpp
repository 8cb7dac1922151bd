// SPDX-License-Identifier: GPL-3.0-or-later
// TCanvas: pen, pen position and the line rasteriser with its clipping and
// its report of the changed rectangle.
#include "raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "raster_print.h"

namespace {

const core::Rgb white = core::rgb(255, 255, 255);
const core::Rgb black = core::rgb(0, 0, 0);

using Pixels = std::set<std::pair<int, int>>;

// Every pixel that is not white.
Pixels coloured(const core::Raster& image)
{
    Pixels result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != white)
                result.insert({x, y});
    return result;
}

// The bounding rectangle of the pixels in which two pictures differ.
core::PixelRect changedRect(const core::Raster& before, const core::Raster& after)
{
    core::PixelRect rect;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                rect = rect.united({x, y, x, y});
    return rect;
}

// The bounding rectangle of all reported runs of a line.
core::PixelRect united(const std::vector<core::PixelRect>& reports)
{
    core::PixelRect all;
    for (const core::PixelRect& r : reports)
        all = all.united(r);
    return all;
}

// Whether each pixel in which the pictures differ lies in a reported run, and
// each run is the rectangle of at most bandSteps walked pixels.
::testing::AssertionResult runsCoverTheChange(const core::Raster& before, const core::Raster& after,
                                              const std::vector<core::PixelRect>& reports)
{
    for (const core::PixelRect& r : reports)
        if (std::max(r.width(), r.height()) > core::TCanvas::bandSteps)
            return ::testing::AssertionFailure() << "a run longer than bandSteps";
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            const bool inside = std::any_of(reports.begin(), reports.end(), [&](const core::PixelRect& r) {
                return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
            });
            if (!inside)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " in no run";
        }
    return ::testing::AssertionSuccess();
}

// The pixels of a rectangle of a picture, as a picture of their own.
core::Raster part(const core::Raster& image, int left, int top, int width, int height)
{
    core::Raster result(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.setPixel(x, y, image.pixel(left + x, top + y));
    return result;
}

// A surface that records every reported rectangle.
struct Recorded {
    core::Raster image;
    std::vector<core::PixelRect> reports;
    core::TCanvas canvas;

    Recorded(int width, int height)
        : image(whiteRaster(width, height)),
          canvas(image, [this](const core::PixelRect& rect) { reports.push_back(rect); })
    {
    }

    void line(int x0, int y0, int x1, int y1)
    {
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    }
};

}  // namespace

TEST(RasterCanvas, NewSurfaceHasBlackPenAtOrigin)
{
    core::Raster image = whiteRaster(5, 5);
    core::TCanvas canvas(image);
    EXPECT_EQ(canvas.penColor(), black);
    EXPECT_EQ(canvas.penPos(), (core::PixelPoint{0, 0}));
}

TEST(RasterCanvas, MoveToDrawsNothing)
{
    Recorded r(10, 10);
    r.canvas.MoveTo(3, 4);
    EXPECT_EQ(r.canvas.penPos(), (core::PixelPoint{3, 4}));
    EXPECT_TRUE(coloured(r.image).empty());
    EXPECT_TRUE(r.reports.empty());
}

TEST(RasterCanvas, StartPixelColouredEndPixelNot)
{
    Recorded r(10, 10);
    r.line(2, 2, 6, 2);
    EXPECT_EQ(coloured(r.image), (Pixels{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));
    EXPECT_EQ(r.image.pixel(2, 2), black);
    EXPECT_EQ(r.canvas.penPos(), (core::PixelPoint{6, 2}));
}

TEST(RasterCanvas, LineToContinuesFromThePenPosition)
{
    Recorded r(10, 10);
    r.canvas.MoveTo(1, 1);
    r.canvas.LineTo(4, 1);
    r.canvas.LineTo(4, 4);
    EXPECT_EQ(coloured(r.image), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
    EXPECT_EQ(r.canvas.penPos(), (core::PixelPoint{4, 4}));
}

TEST(RasterCanvas, HorizontalVerticalAndDiagonalLinesInAllEightDirections)
{
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            for (int length : {1, 2, 7}) {
                SCOPED_TRACE(testing::Message() << "direction " << dx << "," << dy << " length " << length);
                Recorded r(21, 21);
                r.line(10, 10, 10 + length * dx, 10 + length * dy);
                Pixels expected;
                for (int i = 0; i < length; ++i)
                    expected.insert({10 + i * dx, 10 + i * dy});
                EXPECT_EQ(coloured(r.image), expected);
                EXPECT_EQ(r.canvas.penPos(), (core::PixelPoint{10 + length * dx, 10 + length * dy}));
            }
        }
    }
}

TEST(RasterCanvas, ZeroLengthLineColoursNothing)
{
    Recorded r(10, 10);
    r.line(5, 5, 5, 5);
    EXPECT_TRUE(coloured(r.image).empty());
    EXPECT_TRUE(r.reports.empty());
    EXPECT_EQ(r.canvas.penPos(), (core::PixelPoint{5, 5}));
}

TEST(RasterCanvas, PenColourIsCopiedOntoThePixels)
{
    Recorded r(10, 10);
    r.canvas.setPenColor(core::rgb(0, 0, 128));
    EXPECT_EQ(r.canvas.penColor(), core::rgb(0, 0, 128));
    r.line(0, 0, 3, 0);
    EXPECT_EQ(r.image.pixel(0, 0), core::rgb(0, 0, 128));
    EXPECT_EQ(r.image.pixel(2, 0), core::rgb(0, 0, 128));
    r.canvas.setPenColor(core::rgb(128, 128, 0));
    r.line(0, 0, 2, 0);
    EXPECT_EQ(r.image.pixel(0, 0), core::rgb(128, 128, 0));
    EXPECT_EQ(r.image.pixel(2, 0), core::rgb(0, 0, 128));
}

TEST(RasterCanvas, ShallowAndSteepLinesStepOncePerMajorPixel)
{
    // (0,0) to (5,2): the rows are 2i/5 rounded, halves towards the start.
    Recorded a(10, 10);
    a.line(0, 0, 5, 2);
    EXPECT_EQ(coloured(a.image), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));

    // (0,0) to (2,4): a tie at row 1 stays in the start column.
    Recorded b(10, 10);
    b.line(0, 0, 2, 4);
    EXPECT_EQ(coloured(b.image), (Pixels{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
}

TEST(RasterCanvas, ClipsAtEveryEdge)
{
    struct Case {
        core::PixelPoint from, to;
        Pixels expected;
    };
    auto run = [](int x0, int y0, int x1, int y1, auto pixelOf, int first, int last) {
        Case c{core::PixelPoint{x0, y0}, core::PixelPoint{x1, y1}, {}};
        for (int k = first; k <= last; ++k)
            c.expected.insert(pixelOf(k));
        return c;
    };
    const std::vector<Case> cases = {
        // Across the left and the right edge, both ways.
        run(-5, 3, 30, 3, [](int k) { return std::pair{k, 3}; }, 0, 19),
        run(30, 3, -5, 3, [](int k) { return std::pair{k, 3}; }, 0, 19),
        // Across the top and the bottom edge, both ways.
        run(4, -7, 4, 40, [](int k) { return std::pair{4, k}; }, 0, 14),
        run(4, 40, 4, -7, [](int k) { return std::pair{4, k}; }, 0, 14),
        // A diagonal through the top-left corner that leaves at the bottom.
        run(-3, -3, 25, 25, [](int k) { return std::pair{k, k}; }, 0, 14),
        // A diagonal that enters at the right edge and leaves at the bottom.
        run(22, -2, -5, 25, [](int k) { return std::pair{22 - k, -2 + k}; }, 3, 16),
        // Ending just outside: at column 20 (the width) and at row -1.
        run(15, 8, 20, 8, [](int k) { return std::pair{k, 8}; }, 15, 19),
        run(6, 5, 6, -1, [](int k) { return std::pair{6, k}; }, 0, 5),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << " to "
                                        << c.to.x << "," << c.to.y);
        Recorded r(20, 15);
        r.line(c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(coloured(r.image), c.expected);
        EXPECT_EQ(r.canvas.penPos(), c.to);
    }
}

TEST(RasterCanvas, LineToMinusOneRunsToTheEdge)
{
    Recorded r(10, 10);
    r.line(5, 3, -1, 3);
    EXPECT_EQ(coloured(r.image), (Pixels{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    EXPECT_EQ(r.canvas.penPos(), (core::PixelPoint{-1, 3}));

    Recorded s(10, 10);
    s.line(3, 2, 3, -1);
    EXPECT_EQ(coloured(s.image), (Pixels{{3, 0}, {3, 1}, {3, 2}}));
}

TEST(RasterCanvas, LineOutsideThePictureColoursNothingAndReportsNothing)
{
    Recorded r(10, 10);
    r.line(-10, -10, -5, 30);
    r.line(-1, -1, 10, -1);
    r.line(10, 0, 10, 10);
    r.line(-3, 1, 1, -3);  // passes the top-left corner outside the picture
    EXPECT_TRUE(coloured(r.image).empty());
    EXPECT_TRUE(r.reports.empty());
    EXPECT_EQ(r.canvas.penPos(), (core::PixelPoint{1, -3}));
}

TEST(RasterCanvas, ClippedLinesMatchTheSameLinesDrawnWithoutClipping)
{
    // The picture is 20 x 15; the same lines are drawn shifted into a picture
    // large enough to hold them whole, and its window at the same place must
    // equal the clipped picture pixel for pixel.
    constexpr int shift = 80;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> xs(-40, 60), ys(-40, 55);
    for (int n = 0; n < 3000; ++n) {
        const int x0 = xs(random), y0 = ys(random), x1 = xs(random), y1 = ys(random);
        SCOPED_TRACE(testing::Message() << "from " << x0 << "," << y0 << " to " << x1 << "," << y1);

        Recorded clipped(20, 15);
        const core::Raster before = clipped.image;
        clipped.line(x0, y0, x1, y1);

        Recorded whole(200, 200);
        whole.line(x0 + shift, y0 + shift, x1 + shift, y1 + shift);
        ASSERT_EQ(clipped.image, part(whole.image, shift, shift, 20, 15));

        // The runs cover exactly the changed pixels, one run per bandSteps
        // walked pixels.
        const core::PixelRect changed = changedRect(before, clipped.image);
        if (changed.isEmpty()) {
            EXPECT_TRUE(clipped.reports.empty());
        } else {
            const long long walked = clipped.canvas.lastLineSteps();
            EXPECT_EQ(static_cast<long long>(clipped.reports.size()),
                      (walked + core::TCanvas::bandSteps - 1) / core::TCanvas::bandSteps);
            EXPECT_EQ(united(clipped.reports), changed);
            EXPECT_TRUE(runsCoverTheChange(before, clipped.image, clipped.reports));
        }

        // Unclipped, a line colours one pixel per step along its major axis,
        // never the end, each within half a pixel of the ideal line.
        const int dx = x1 - x0, dy = y1 - y0;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        const Pixels pixels = coloured(whole.image);
        ASSERT_EQ(int(pixels.size()), steps);
        for (auto [px, py] : pixels) {
            const int x = px - shift - x0, y = py - shift - y0;
            if (std::abs(dx) >= std::abs(dy))
                EXPECT_LE(std::abs(2 * (y * dx - x * dy)), std::abs(dx));
            else
                EXPECT_LE(std::abs(2 * (x * dy - y * dx)), std::abs(dy));
        }
        EXPECT_EQ(pixels.count({x1 + shift, y1 + shift}), 0u);
    }
}

// A far-away end costs no more than a short line: only the pixels inside the
// picture are walked (a loop over a billion steps would also leave the right
// picture, but only after seconds).
TEST(RasterCanvas, FarAwayEndpointsWalkOnlyThePictureAndClipRight)
{
    // Horizontal, to a billion.
    Recorded h(40, 30);
    h.line(5, 5, 1000000000, 5);
    EXPECT_EQ(h.canvas.lastLineSteps(), 35);
    Pixels expected;
    for (int x = 5; x < 40; ++x)
        expected.insert({x, 5});
    EXPECT_EQ(coloured(h.image), expected);
    // 35 pixels in runs of 16, 16 and 3.
    EXPECT_EQ(h.reports, (std::vector<core::PixelRect>{{5, 5, 20, 5}, {21, 5, 36, 5}, {37, 5, 39, 5}}));

    // Slanted, to (1e9, 333333333): one pixel per column, each within half a
    // pixel of the ideal line.
    Recorded s(40, 30);
    const long long dx = 1000000000 - 5, dy = 333333333 - 5;
    s.line(5, 5, 1000000000, 333333333);
    EXPECT_EQ(s.canvas.lastLineSteps(), 35);
    const Pixels slanted = coloured(s.image);
    EXPECT_EQ(slanted.size(), 35u);
    for (auto [x, y] : slanted) {
        const long long i = x - 5, m = y - 5;
        EXPECT_LE(std::llabs(2 * (m * dx - i * dy)), dx) << x << "," << y;
    }

    // From far outside, through the picture, to far outside again.
    Recorded f(40, 30);
    f.line(-1000000000, 7, 1000000000, 7);
    EXPECT_EQ(f.canvas.lastLineSteps(), 40);
    EXPECT_EQ(coloured(f.image).size(), 40u);

    // The extreme coordinates.
    Recorded e(40, 30);
    e.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(e.canvas.lastLineSteps(), 30);
    Pixels diagonal;
    for (int k = 0; k < 30; ++k)
        diagonal.insert({k, k});
    EXPECT_EQ(coloured(e.image), diagonal);
    EXPECT_EQ(e.canvas.penPos(), (core::PixelPoint{INT_MAX, INT_MAX}));

    Recorded g(40, 30);
    const int extremes[3][4] = {{INT_MAX, 3, INT_MIN, 4}, {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
                                {3, INT_MIN, 3, INT_MAX}};
    for (const auto& l : extremes) {
        g.line(l[0], l[1], l[2], l[3]);
        EXPECT_LE(g.canvas.lastLineSteps(), 40) << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
    }
    EXPECT_FALSE(coloured(g.image).empty());

    // A line that misses the picture walks nothing.
    Recorded m(40, 30);
    m.line(-1000000000, -5, 1000000000, -5);
    EXPECT_EQ(m.canvas.lastLineSteps(), 0);
    EXPECT_TRUE(coloured(m.image).empty());
}

TEST(RasterCanvas, ReportsTheRectangleOfTheChangedPixels)
{
    Recorded r(50, 40);
    r.line(3, 30, 40, 8);
    // 37 steps in runs of 16, 16 and 5 along the line, from its start.
    ASSERT_EQ(r.reports.size(), 3u);
    EXPECT_EQ(united(r.reports), changedRect(whiteRaster(50, 40), r.image));
    EXPECT_EQ(united(r.reports), (core::PixelRect{3, 9, 39, 30}));
    EXPECT_EQ(r.reports.front().left, 3);
    EXPECT_EQ(r.reports.front().bottom, 30);
    EXPECT_EQ(r.reports.front().width(), 16);
    EXPECT_LE(r.reports.front().height(), 11);  // a slope of 22 / 37 over 16 columns
    EXPECT_TRUE(runsCoverTheChange(whiteRaster(50, 40), r.image, r.reports));

    r.reports.clear();
    r.line(10, 10, 10, 11);
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports.front(), (core::PixelRect{10, 10, 10, 10}));
}

TEST(RasterCanvas, NullPictureDrawsNothing)
{
    core::Raster image;
    std::optional<core::PixelRect> report;
    core::TCanvas canvas(image, [&](const core::PixelRect& rect) { report = rect; });
    canvas.LineTo(5, 5);
    EXPECT_FALSE(report.has_value());
    EXPECT_EQ(canvas.penPos(), (core::PixelPoint{5, 5}));
}
