// SPDX-License-Identifier: GPL-3.0-or-later
// The plot at the screen's resolution: every line one stroke width all along
// at every scale, no trace left of an erased load line, the same picture
// whether the scale was set before or after the drawing, and the window
// picture untouched.
#include "MyGraph.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "colours.h"
#include "device_plot.h"
#include "load_sweep.h"
#include "main_plot.h"
#include "plot_curve_canvas.h"
#include "raster_canvas.h"
#include "scaled_line.h"
#include "stroke_runs.h"
#include "window_core.h"

namespace {

const double scales[] = {1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

const core::Rgb black = core::TMyGraph::axisColour();
const core::Rgb white = core::TMyGraph::paperColour();

void setUpMainPlot(core::TMyGraph& graph, double factor)
{
    main_plot::setUp(graph);
    graph.setDeviceScale(core::DeviceScale(factor));
    graph.NewDiagram();
}

// The device pixels walked by a line between two window pixels: its middle,
// one pixel wide.
std::vector<core::PixelPoint> walkedPixels(const core::DeviceScale& scale, const core::Raster& picture,
                                           core::PixelPoint from, core::PixelPoint to)
{
    core::Raster scratch(picture.width(), picture.height(), white);
    const auto [a, b] = core::scaledLineEnds(scale, from, to);
    core::drawStrokeLine(scratch, a, b, 1, black);
    std::vector<core::PixelPoint> walked;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (scratch.pixel(x, y) == black)
                walked.push_back({x, y});
    return walked;
}

// Whether the device line between two window pixels runs more across than
// down, so that its stroke is measured down a column.
bool xMajor(const core::DeviceScale& scale, core::PixelPoint from, core::PixelPoint to)
{
    return std::abs(scale.strokeStart(to.x) - scale.strokeStart(from.x)) >=
           std::abs(scale.strokeStart(to.y) - scale.strokeStart(from.y));
}

// Forwards the lines of one of the sweep's pens (and, for the load line, the
// pens that erase it) to the plot, and notes their window pixels.
class OneCurve : public sim::CurveCanvas {
public:
    OneCurve(core::TMyGraph& graph, sim::Pen kept) : graph_(graph), kept_(kept) {}

    void setPen(sim::Pen pen) override
    {
        pen_ = pen;
        graph_.Canvas().setPenColor(core::PlotCurveCanvas::colourOf(pen));
    }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        const bool erasing = pen_ == sim::Pen::EraseOnAxis || pen_ == sim::Pen::EraseOnPaper;
        if (pen_ != kept_ && !(kept_ == sim::Pen::LoadLine && erasing))
            return;
        graph_.DrawLine(x1, y1, x2, y2);
        if (pen_ == kept_)
            lines.push_back({{graph_.xToPixel(x1), graph_.yToPixel(y1)}, {graph_.xToPixel(x2), graph_.yToPixel(y2)}});
    }

    std::vector<std::pair<core::PixelPoint, core::PixelPoint>> lines;

private:
    core::TMyGraph& graph_;
    sim::Pen kept_;
    sim::Pen pen_ = sim::Pen::Characteristic;
};

// Across the axes, at every device pixel along them away from their crossing
// and their arrowheads, the black run is one stroke wide.
TEST(DevicePlot, AxesAndArrowheadsAreOneStrokeWideAllAlong)
{
    for (double factor : scales) {
        SCOPED_TRACE(factor);
        core::TMyGraph graph;
        setUpMainPlot(graph, factor);
        const core::DeviceScale& scale = graph.deviceScale();
        const core::Raster& picture = graph.devicePicture();
        ASSERT_EQ(picture.width(), scale.extent(main_plot::width));
        ASSERT_EQ(picture.height(), scale.extent(main_plot::height));

        const core::PixelPoint origin{graph.xToPixel(0), graph.yToPixel(0)};  // (36, 329)
        const int axisRow = scale.strokeStart(origin.y);
        const int axisColumn = scale.strokeStart(origin.x);
        int measured = 0;
        for (int x = scale.strokeStart(11); x < scale.strokeStart(414); ++x) {
            if (x >= axisColumn - scale.stroke() && x <= axisColumn + 2 * scale.stroke())
                continue;
            ASSERT_EQ(runAcross(picture, x, axisRow, black, true), scale.stroke()) << "column " << x;
            ++measured;
        }
        for (int y = scale.strokeStart(17); y < scale.strokeStart(361); ++y) {
            if (y >= axisRow - scale.stroke() && y <= axisRow + 2 * scale.stroke())
                continue;
            ASSERT_EQ(runAcross(picture, axisColumn, y, black, false), scale.stroke()) << "row " << y;
            ++measured;
        }
        EXPECT_GT(measured, 700 * factor);

        // The arrowheads' strokes, two window pixels and more from their tips.
        const core::PixelPoint top{origin.x, graph.yToPixel(1)};
        const core::PixelPoint right{graph.xToPixel(sim::SweepMax), origin.y};
        const std::pair<core::PixelPoint, core::PixelPoint> strokes[] = {
            {top, {top.x - 5, top.y + 5}}, {top, {top.x + 5, top.y + 5}},
            {right, {right.x - 5, right.y - 5}}, {right, {right.x - 5, right.y + 5}}};
        for (const auto& [tip, end] : strokes) {
            const std::vector<core::PixelPoint> walked = walkedPixels(scale, picture, tip, end);
            ASSERT_FALSE(walked.empty());
            for (const core::PixelPoint& p : walked) {
                const int fromTip = std::max(std::abs(p.x - scale.strokeStart(tip.x)), std::abs(p.y - scale.strokeStart(tip.y)));
                if (fromTip >= 2 * factor + scale.stroke()) {
                    EXPECT_EQ(runAcross(picture, p.x, p.y, black, xMajor(scale, tip, end)), scale.stroke())
                        << "at " << p.x << "," << p.y;
                }
            }
        }
    }
}

// Each curve of a sweep up at every level, drawn alone on the plot: at every
// walked device pixel away from the joints of its segments the run across is
// one stroke wide.
TEST(DevicePlot, CurveSegmentsAreOneStrokeWideAllAlong)
{
    const std::pair<sim::Pen, core::Rgb> curves[] = {{sim::Pen::Characteristic, colours::navy},
                                                     {sim::Pen::PowerCurve, colours::maroon}};
    for (double factor : scales) {
        for (const auto& [pen, colour] : curves) {
            for (int level : {0, 2}) {
                SCOPED_TRACE(testing::Message() << "scale " << factor << " level " << level + 1);
                core::TMyGraph graph;
                setUpMainPlot(graph, factor);
                sim::CellSimulation simulation;
                simulation.selectLevel(level);
                OneCurve curve(graph, pen);
                for (int position = 1; position <= sim::positionDivisor; ++position)
                    simulation.step(position, curve, ",");

                const core::DeviceScale& scale = graph.deviceScale();
                const core::Raster& picture = graph.devicePicture();
                int measured = 0;
                for (const auto& [from, to] : curve.lines) {
                    const auto [a, b] = core::scaledLineEnds(scale, from, to);
                    for (const core::PixelPoint& p : walkedPixels(scale, picture, from, to)) {
                        const int fromEnds = std::min(std::max(std::abs(p.x - a.x), std::abs(p.y - a.y)),
                                                      std::max(std::abs(p.x - b.x), std::abs(p.y - b.y)));
                        if (fromEnds < 2 * scale.stroke())
                            continue;
                        EXPECT_EQ(runAcross(picture, p.x, p.y, colour, xMajor(scale, from, to)), scale.stroke())
                            << "at " << p.x << "," << p.y;
                        ++measured;
                    }
                }
                EXPECT_GT(measured, 100);
            }
        }
    }
}

// Sweeps up to the end of the slider and back to 0 at every level, from a new
// diagram each: afterwards every olive device pixel belongs to the last load
// line, that is, the erasing left nothing of the others behind.
TEST(DevicePlot, FullSweepsUpAndDownLeaveNoPixelOfAnErasedLoadLine)
{
    for (double factor : scales) {
        for (int level = 0; level < 6; ++level) {
            SCOPED_TRACE(testing::Message() << "scale " << factor << " level " << level + 1);
            core::WindowCore window;
            window.plot().setDeviceScale(core::DeviceScale(factor));
            window.FormCreate(",");
            window.RadioGroup_BeleuchtungClick(level, ",");
            for (int position = 1; position <= sim::positionDivisor; ++position)
                window.TrackBar_IChange(position, ",");
            for (int position = sim::positionDivisor - 1; position >= 0; --position)
                window.TrackBar_IChange(position, ",");

            const core::TMyGraph& graph = window.plot();
            const core::DeviceScale& scale = graph.deviceScale();
            const core::Raster& picture = graph.devicePicture();
            // The last load line, at the operating point of position 0.
            const core::PixelPoint origin{graph.xToPixel(0), graph.yToPixel(0)};
            const core::PixelPoint last{graph.xToPixel(window.simulation().sweep().LastI),
                                        graph.yToPixel(window.simulation().sweep().LastU)};
            core::Raster lastLine(picture.width(), picture.height(), white);
            core::drawScaledLine(lastLine, scale, origin, last, colours::olive);
            int olive = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    if (picture.pixel(x, y) != colours::olive)
                        continue;
                    ++olive;
                    ASSERT_EQ(lastLine.pixel(x, y), colours::olive) << "left over at " << x << "," << y;
                }
            }
            EXPECT_GT(olive, 0);
        }
    }
}

// The picture drawn at one scale and then shown at another is the picture
// drawn at the other from the start; back at 1 the screen shows the window
// picture itself, which no scale ever changed.
TEST(DevicePlot, ChangingTheScaleRedrawsWhatWasDrawn)
{
    auto session = [](core::WindowCore& window) {
        window.FormCreate(",");
        for (int position : {10, 40, 90, 60, 20})
            window.TrackBar_IChange(position, ",");
        window.RadioGroup_BeleuchtungClick(3, ",");
        for (int position : {30, 70})
            window.TrackBar_IChange(position, ",");
    };
    core::WindowCore plain;
    session(plain);
    ASSERT_EQ(&plain.plot().devicePicture(), &plain.plot().Picture());

    for (double factor : scales) {
        SCOPED_TRACE(factor);
        core::WindowCore before;
        before.plot().setDeviceScale(core::DeviceScale(factor));
        session(before);
        EXPECT_EQ(before.plot().Picture(), plain.plot().Picture());

        core::WindowCore after;
        session(after);
        after.plot().markPainted();
        after.plot().setDeviceScale(core::DeviceScale(factor));
        EXPECT_EQ(after.plot().devicePicture(), before.plot().devicePicture());
        EXPECT_EQ(after.plot().deviceChangedSincePaint(), after.plot().devicePicture().rect());

        after.plot().setDeviceScale(core::DeviceScale(1));
        EXPECT_EQ(&after.plot().devicePicture(), &after.plot().Picture());
        EXPECT_EQ(after.plot().Picture(), plain.plot().Picture());
    }
}

// What a step changed, in device pixels, covers every device pixel that
// changed, and the window rectangle covers it too.
TEST(DevicePlot, ChangedRectanglesCoverTheChangedDevicePixels)
{
    for (double factor : scales) {
        SCOPED_TRACE(factor);
        core::WindowCore window;
        window.plot().setDeviceScale(core::DeviceScale(factor));
        window.FormCreate(",");
        for (int position = 1; position <= 100; position += 7) {
            window.plot().markPainted();
            const core::Raster before = window.plot().devicePicture();
            window.TrackBar_IChange(position, ",");
            const core::Raster& after = window.plot().devicePicture();
            const core::PixelRect device = window.plot().deviceChangedSincePaint();
            const core::PixelRect covered = window.plot().deviceScale().toLogical(device);
            ASSERT_EQ(covered.intersected(window.plot().changedSincePaint()), covered) << position;
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    if (after.pixel(x, y) != before.pixel(x, y)) {
                        ASSERT_TRUE(x >= device.left && x <= device.right && y >= device.top && y <= device.bottom)
                            << position << ": " << x << "," << y;
                    }
                }
            }
        }
    }
}

// At the scales 2 and 3 the axes cover exactly the enlarged window pixels of
// the axes, as the stretched picture did.
TEST(DevicePlot, AtWholeScalesTheAxesAreTheEnlargedWindowPixels)
{
    for (int factor : {2, 3}) {
        core::TMyGraph graph;
        setUpMainPlot(graph, factor);
        const core::Raster& window = graph.Picture();
        const core::Raster& device = graph.devicePicture();
        // Up to the arrow's tip, whose strokes only start there.
        for (int x = 0; x < graph.xToPixel(sim::SweepMax); ++x) {
            const int y = graph.yToPixel(0);
            for (int k = 0; k < factor * factor; ++k)
                ASSERT_EQ(device.pixel(x * factor + k % factor, y * factor + k / factor), window.pixel(x, y))
                    << factor << ": " << x;
        }
        for (int y = 20; y < window.height(); ++y) {
            const int x = graph.xToPixel(0);
            for (int k = 0; k < factor * factor; ++k)
                ASSERT_EQ(device.pixel(x * factor + k % factor, y * factor + k / factor), window.pixel(x, y))
                    << factor << ": row " << y;
        }
    }
}

// Past the number of lines it keeps, the picture at a new scale is the window
// picture enlarged.
TEST(DevicePlot, BeyondTheKeptLinesANewScaleEnlargesTheWindowPicture)
{
    core::DevicePlot device(3);
    core::Raster window(4, 2, white);
    device.reset(4, 2, white);
    for (int n = 0; n < 4; ++n) {
        window.setPixel(n, n % 2, colours::navy);
        device.draw({{n, n % 2}, {n + 1, n % 2}, colours::navy});
    }
    EXPECT_FALSE(device.allLinesKept());
    EXPECT_TRUE(device.setScale(core::DeviceScale(2), window));
    core::Raster enlarged(8, 4, white);
    for (int n = 0; n < 4; ++n)
        for (int k = 0; k < 4; ++k)
            enlarged.setPixel(2 * n + k % 2, 2 * (n % 2) + k / 2, colours::navy);
    EXPECT_EQ(device.picture(), enlarged);
    EXPECT_FALSE(device.setScale(core::DeviceScale(2), window));
}

}  // namespace
