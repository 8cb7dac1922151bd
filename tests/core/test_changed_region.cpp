// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the plot to repaint as a few rectangles: the region's joining
// rule, and over whole drags of every level at several screen scales, that
// the region holds every pixel a step really changed while it stays far
// smaller than the one rectangle around the step's lines.
#include "pixel_region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MyGraph.h"
#include "raster_print.h"
#include "window_core.h"

namespace {

// Whether every pixel of `rect` lies in the region.
::testing::AssertionResult holds(const core::PixelRegion& region, const core::PixelRect& rect)
{
    for (int y = rect.top; y <= rect.bottom; ++y)
        for (int x = rect.left; x <= rect.right; ++x)
            if (!region.contains(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is outside";
    return ::testing::AssertionSuccess();
}

struct RegionCase {
    const char* name;
    std::vector<core::PixelRect> added;
    std::size_t rects;  // how many the region keeps
};

TEST(PixelRegion, JoinsWhereOneRectangleIsCheaperAndKeepsApartWhereNot)
{
    // 32 x 32 blocks corner to corner, as the joined runs of a 45-degree line.
    std::vector<core::PixelRect> staircase;
    for (int i = 0; i < 10; ++i)
        staircase.push_back({32 * i, 32 * i, 32 * i + 31, 32 * i + 31});
    // The runs of a flat line, each 16 pixels long.
    std::vector<core::PixelRect> flat;
    for (int i = 0; i < 20; ++i)
        flat.push_back({16 * i, 50, 16 * i + 15, 50});
    // Far more small dots far apart than the region keeps.
    std::vector<core::PixelRect> dots;
    for (int i = 0; i < 3 * int(core::PixelRegion::capacity); ++i)
        dots.push_back({(i % 12) * 1000, (i / 12) * 1000, (i % 12) * 1000, (i / 12) * 1000});

    const RegionCase cases[] = {
        {"nothing", {}, 0},
        {"an empty rectangle", {core::PixelRect{}}, 0},
        {"one inside another", {{0, 0, 99, 99}, {10, 10, 20, 20}}, 1},
        {"the same twice", {{5, 5, 40, 9}, {5, 5, 40, 9}}, 1},
        {"a flat line's runs", flat, 1},
        {"a steep line's runs", staircase, staircase.size()},
        {"two blocks far apart", {{0, 0, 31, 31}, {300, 300, 331, 331}}, 2},
        {"a block that joins two others", {{0, 0, 31, 31}, {64, 0, 95, 31}, {0, 0, 95, 31}}, 1},
        {"more dots than it keeps", dots, core::PixelRegion::capacity},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::PixelRegion region;
        core::PixelRect bounds;
        for (const core::PixelRect& r : c.added) {
            region.add(r);
            bounds = bounds.united(r);
        }
        EXPECT_EQ(region.size(), c.rects);
        EXPECT_EQ(region.isEmpty(), c.rects == 0);
        EXPECT_EQ(region.bounds(), bounds);
        for (const core::PixelRect& r : c.added)
            EXPECT_TRUE(holds(region, r));
        region.clear();
        EXPECT_TRUE(region.isEmpty());
        EXPECT_TRUE(region.bounds().isEmpty());
    }
}

// Random rectangles, some overlapping, some far apart: each stays covered
// whatever joins happen, and a region that joins nothing costs no more than
// one that joins everything.
TEST(PixelRegion, EveryAddedPixelStaysInside)
{
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> position(0, 400), size(0, 30);
    for (long long rectCost : {0LL, core::PixelRegion::defaultRectCost, 1000000LL}) {
        SCOPED_TRACE(rectCost);
        for (int round = 0; round < 40; ++round) {
            core::PixelRegion region(rectCost);
            std::vector<core::PixelRect> added;
            for (int n = 0; n < 80; ++n) {
                const int x = position(random), y = position(random);
                added.push_back({x, y, x + size(random), y + size(random)});
                region.add(added.back());
            }
            ASSERT_LE(region.size(), core::PixelRegion::capacity);
            for (const core::PixelRect& r : added)
                ASSERT_TRUE(holds(region, r));
            if (rectCost == 1000000LL) {  // a rectangle dearer than the whole area
                EXPECT_EQ(region.size(), 1u);
            }
        }
    }
}

// The joins wait until the rectangles are read: whether a region is read
// after every rectangle added, only once at the end, or now and then, it
// keeps the same rectangles in the same order, also past the number of
// rectangles that may wait and past the number it keeps.
TEST(PixelRegion, ReadLateItKeepsWhatItKeepsReadAfterEveryAdd)
{
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> position(0, 400), size(0, 30);
    std::vector<core::PixelRect> scattered;
    for (int n = 0; n < 3 * int(core::PixelRegion::waitingCapacity); ++n) {
        const int x = position(random), y = position(random);
        scattered.push_back({x, y, x + size(random), y + size(random)});
    }
    // The runs of a long shallow line, each 16 pixels along it.
    std::vector<core::PixelRect> runs;
    for (int i = 0; i < 40; ++i)
        runs.push_back({16 * i, 5 * i, 16 * i + 15, 5 * i + 5});
    std::vector<core::PixelRect> withEmpty = runs;
    withEmpty.insert(withEmpty.begin() + 7, core::PixelRect{});
    withEmpty.push_back(core::PixelRect{30, 30, 10, 10});

    struct LateCase {
        const char* name;
        std::vector<core::PixelRect> added;
        long long rectCost;
    };
    const LateCase cases[] = {
        {"a line's runs", runs, core::PixelRegion::defaultRectCost},
        {"with empty rectangles among them", withEmpty, core::PixelRegion::defaultRectCost},
        {"scattered, more than may wait", scattered, core::PixelRegion::defaultRectCost},
        {"scattered, none joined", scattered, 0},
        {"scattered, all joined", scattered, 1000000},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::PixelRegion everyTime(c.rectCost), once(c.rectCost), nowAndThen(c.rectCost);
        for (std::size_t k = 0; k < c.added.size(); ++k) {
            everyTime.add(c.added[k]);
            ASSERT_LE(everyTime.size(), core::PixelRegion::capacity);
            once.add(c.added[k]);
            nowAndThen.add(c.added[k]);
            if (k % 37 == 5) {
                ASSERT_EQ(nowAndThen.size(), everyTime.size());
            }
        }
        const std::vector<core::PixelRect> expected(everyTime.begin(), everyTime.end());
        EXPECT_EQ(std::vector<core::PixelRect>(once.begin(), once.end()), expected);
        EXPECT_EQ(std::vector<core::PixelRect>(nowAndThen.begin(), nowAndThen.end()), expected);
        EXPECT_EQ(once.bounds(), everyTime.bounds());
        EXPECT_EQ(once.area(), everyTime.area());
    }
}

// Rectangles that wait make the region non-empty, and a clear drops them.
TEST(PixelRegion, WaitingRectanglesCountAndAClearDropsThem)
{
    core::PixelRegion region;
    region.add({0, 0, 9, 9});
    EXPECT_FALSE(region.isEmpty());
    EXPECT_TRUE(region.contains(9, 9));
    region.add({200, 200, 209, 209});
    region.clear();
    EXPECT_TRUE(region.isEmpty());
    region.add({100, 100, 109, 109});
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0], (core::PixelRect{100, 100, 109, 109}));
    EXPECT_EQ(region.bounds(), (core::PixelRect{100, 100, 109, 109}));
    EXPECT_FALSE(region.contains(0, 0));
}

// The runs of one line, joined as they come before they reach the region:
// every run stays covered once the line ends, and the region keeps no more
// rectangles than it would from the runs alone.
TEST(PixelRegion, ALinesRunsJoinedAsTheyComeKeepEveryPixelInFewerRectangles)
{
    struct RunsCase {
        const char* name;
        std::vector<core::PixelRect> runs;
        std::size_t rects;  // what the region keeps after the line
    };
    std::vector<core::PixelRect> flat, diagonal, shallow;
    for (int i = 0; i < 20; ++i)
        flat.push_back({16 * i, 50, 16 * i + 15, 50});
    for (int i = 0; i < 20; ++i)
        diagonal.push_back({16 * i, 16 * i, 16 * i + 15, 16 * i + 15});
    for (int i = 0; i < 40; ++i)
        shallow.push_back({16 * i, 5 * i, 16 * i + 15, 5 * i + 5});
    const RunsCase cases[] = {
        {"one run", {{3, 4, 18, 4}}, 1},
        {"a flat line", flat, 1},
        {"a 45-degree line: pairs of runs", diagonal, 10},
        {"a shallow line", shallow, 0},  // 0: only no more than the region alone keeps
        {"empty runs among them", {{0, 0, 15, 0}, core::PixelRect{}, {16, 0, 31, 0}}, 1},
    };
    for (const RunsCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::PixelRegion joined, alone;
        core::LineRuns runs;
        for (const core::PixelRect& r : c.runs) {
            runs.add(joined, r);
            alone.add(r);
        }
        runs.end(joined);
        for (const core::PixelRect& r : c.runs)
            EXPECT_TRUE(holds(joined, r));
        EXPECT_EQ(joined.bounds(), alone.bounds());
        EXPECT_LE(joined.size(), alone.size());
        EXPECT_LE(joined.area(), alone.area() + core::PixelRegion::defaultRectCost * long(alone.size()));
        if (c.rects > 0) {
            EXPECT_EQ(joined.size(), c.rects);
        }
        runs.end(joined);  // a second end adds nothing
        EXPECT_EQ(joined.bounds(), alone.bounds());
    }
}

// Every pixel in which two pictures differ lies in the region.
::testing::AssertionResult coversChange(const core::Raster& before, const core::Raster& after,
                                        const core::PixelRegion& region)
{
    if (before.width() != after.width() || before.height() != after.height())
        return ::testing::AssertionFailure() << "the picture changed its size";
    const core::Rgb* a = before.data();
    const core::Rgb* b = after.data();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x, ++a, ++b)
            if (*a != *b && !region.contains(x, y))
                return ::testing::AssertionFailure() << "changed pixel " << x << "," << y << " is outside";
    return ::testing::AssertionSuccess();
}

// Whether the window pixels under every device pixel in which two device
// pictures differ lie in the window region.
::testing::AssertionResult coversChangeInWindowPixels(const core::Raster& before, const core::Raster& after,
                                                      const core::DeviceScale& scale, const core::PixelRect& picture,
                                                      const core::PixelRegion& region)
{
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                const core::PixelRect under = scale.toLogical({x, y, x, y}).intersected(picture);
                if (!holds(region, under))
                    return ::testing::AssertionFailure() << "under changed device pixel " << x << "," << y;
            }
    return ::testing::AssertionSuccess();
}

// The drag of the benchmarks: up from 0 to 100 one by one, back in fives.
std::vector<int> dragPositions()
{
    std::vector<int> positions;
    for (int p = 1; p <= 100; ++p)
        positions.push_back(p);
    for (int p = 95; p >= 0; p -= 5)
        positions.push_back(p);
    return positions;
}

// Whole drags of every level on screens of scale 1, 1.5 and 2: after each
// step, the window region holds every window pixel that changed and the
// device region every device pixel that changed, the window region holds the
// window pixels under the device region, and over the drag the regions cover
// far less than one rectangle around each step's lines would (which spans
// the plot from the origin to the operating point).
TEST(ChangedRegion, HoldsEveryPixelAStepChangedAtEveryLevelAndScale)
{
    const std::vector<int> positions = dragPositions();
    for (double factor : {1.0, 1.5, 2.0}) {
        for (int level = 0; level < 6; ++level) {
            SCOPED_TRACE(testing::Message() << "scale " << factor << ", level " << level + 1);
            core::WindowCore window;
            core::TMyGraph& plot = window.plot();
            plot.setDeviceScale(core::DeviceScale(factor));
            window.FormCreate(",");
            window.RadioGroup_BeleuchtungClick(level, ",");
            window.BitBtn_NeuClick();
            long long regionArea = 0, boundsArea = 0;
            for (int position : positions) {
                SCOPED_TRACE(position);
                plot.markPainted();
                ASSERT_TRUE(plot.changedRegionSincePaint().isEmpty());
                const core::Raster windowBefore = plot.Picture();
                const core::Raster deviceBefore = plot.devicePicture();
                window.TrackBar_IChange(position, ",");
                const core::PixelRegion& changed = plot.changedRegionSincePaint();
                const core::PixelRegion& device = plot.deviceChangedRegionSincePaint();
                ASSERT_TRUE(coversChange(windowBefore, plot.Picture(), changed));
                ASSERT_TRUE(coversChange(deviceBefore, plot.devicePicture(), device));
                if (factor != 1.0) {
                    ASSERT_TRUE(coversChangeInWindowPixels(deviceBefore, plot.devicePicture(), plot.deviceScale(),
                                                           plot.Picture().rect(), changed));
                }
                // The old accessors give the bounding rectangles.
                EXPECT_EQ(plot.changedSincePaint(), changed.bounds());
                EXPECT_EQ(plot.deviceChangedSincePaint(), device.bounds());
                regionArea += device.area();
                boundsArea += core::PixelRegion::area(device.bounds());
            }
            // At the bright levels the load line is long and steep; at the
            // dim ones the step's lines are short and the rectangle small
            // anyway.
            if (level < 3) {
                EXPECT_LT(regionArea * 3, boundsArea) << regionArea << " of " << boundsArea;
            } else {
                EXPECT_LE(regionArea, boundsArea + boundsArea / 4) << regionArea << " of " << boundsArea;
            }
        }
    }
}

// A new picture and a change of scale are repainted whole.
TEST(ChangedRegion, ANewPictureOrScaleIsOneWholeRectangle)
{
    core::WindowCore window;
    core::TMyGraph& plot = window.plot();
    window.FormCreate(",");
    window.TrackBar_IChange(40, ",");
    plot.markPainted();
    window.BitBtn_NeuClick();
    ASSERT_EQ(plot.changedRegionSincePaint().size(), 1u);
    EXPECT_EQ(plot.changedRegionSincePaint()[0], plot.Picture().rect());

    plot.markPainted();
    plot.setDeviceScale(core::DeviceScale(1.5));
    ASSERT_EQ(plot.deviceChangedRegionSincePaint().size(), 1u);
    EXPECT_EQ(plot.deviceChangedRegionSincePaint()[0], plot.devicePicture().rect());
    ASSERT_EQ(plot.changedRegionSincePaint().size(), 1u);
    EXPECT_EQ(plot.changedRegionSincePaint()[0], plot.Picture().rect());
}

// The front end is told once per line that changed pixels, with the bounds
// of the region so far.
TEST(ChangedRegion, TheFrontEndIsToldTheGrowingBoundsOncePerLine)
{
    core::WindowCore window;
    core::TMyGraph& plot = window.plot();
    window.FormCreate(",");
    std::vector<core::PixelRect> boundsTold;
    std::vector<std::size_t> regionSizes;
    plot.setRepaintLater([&](const core::PixelRect& rect) {
        boundsTold.push_back(rect);
        regionSizes.push_back(plot.changedRegionSincePaint().size());
    });
    plot.markPainted();
    window.TrackBar_IChange(60, ",");
    // The load line, the characteristic and the power curve (the first step
    // erases nothing).
    EXPECT_GE(boundsTold.size(), 2u);
    EXPECT_LE(boundsTold.size(), 4u);
    EXPECT_EQ(boundsTold.back(), plot.changedSincePaint());
    EXPECT_GT(regionSizes.back(), 1u);
}

}  // namespace
