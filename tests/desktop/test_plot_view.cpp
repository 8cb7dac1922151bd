// SPDX-License-Identifier: GPL-3.0-or-later
// TPlotView: shows the core plot's picture one to one, sharp at a higher
// pixel ratio, and repaints what the plot says has changed.
#include "plot_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

#include "MyGraph.h"

namespace {

// The plot of the main window, as its form description sets it up.
void setUpAsInTheWindow(core::TMyGraph& graph)
{
    graph.resize(431, 371);
    graph.setxMax(1.5);
    graph.setyMax(1);
    graph.setxMin(-0.1);
    graph.setyMin(-0.1);
}

class RecordingView : public TPlotView {
public:
    explicit RecordingView(core::TMyGraph& graph, QWidget* parent = nullptr) : TPlotView(graph, parent) {}
    std::vector<QRect> painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted.push_back(event->rect());
        TPlotView::paintEvent(event);
    }
};

// Handles events until something was painted (or a minute has passed, far
// beyond what a busy machine needs, so that no verdict rests on its speed),
// then the rest of what is pending.
void paintPending(RecordingView& view)
{
    QElapsedTimer timer;
    timer.start();
    while (view.painted.empty() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
}

void showAndSettle(RecordingView& view)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    paintPending(view);
    view.painted.clear();
}

}  // namespace

TEST(PlotView, HasThePlotsSize)
{
    core::TMyGraph graph;
    setUpAsInTheWindow(graph);
    TPlotView view(graph);
    EXPECT_EQ(view.size(), QSize(431, 371));
}

TEST(PlotView, ShowsThePictureAtTheTopLeftUnscaled)
{
    core::TMyGraph graph;
    setUpAsInTheWindow(graph);
    TPlotView view(graph);
    graph.NewDiagram();
    view.resize(460, 400);  // the picture keeps its size
    QImage shown(460, 400, QImage::Format_RGB32);
    shown.fill(Qt::green);
    view.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(shown.copy(0, 0, 431, 371), view.picture());
    // Outside the picture the control paints nothing.
    EXPECT_EQ(shown.pixel(440, 10), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(10, 380), qRgb(0, 255, 0));
}

// On a scaled paint device the view shows the plot drawn at that scale, each
// of its pixels on one device pixel: nothing stretched, nothing smoothed.
TEST(PlotView, ShowsThePlotAtTheDeviceResolutionPixelForPixel)
{
    for (double ratio : {2.0, 1.5, 1.25, 1.75, 2.5, 3.0}) {
        SCOPED_TRACE(ratio);
        core::TMyGraph graph;
        setUpAsInTheWindow(graph);
        TPlotView view(graph);
        graph.NewDiagram();
        graph.Canvas().setPenColor(core::rgb(0, 0, 128));
        graph.DrawLine(0, 0, 1.3, 0.78);
        const int width = int(std::ceil(431 * ratio));
        const int height = int(std::ceil(371 * ratio));
        QImage shown(width, height, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::green);
        view.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
        shown.setDevicePixelRatio(1);

        EXPECT_EQ(graph.deviceScale(), core::DeviceScale(ratio));
        const core::Raster& device = graph.devicePicture();
        ASSERT_EQ(device.width(), width);
        ASSERT_EQ(device.height(), height);
        // Qt clips to the view's rectangle rounded to device pixels, which may
        // leave out the last, partly covered row and column of the margin.
        const int shownWidth = int(std::lround(431 * ratio));
        const int shownHeight = int(std::lround(371 * ratio));
        int wrong = 0;
        for (int y = 0; y < shownHeight; ++y)
            for (int x = 0; x < shownWidth; ++x)
                if (shown.pixel(x, y) != device.pixel(x, y))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PlotView, NewDiagramRepaintsTheWholeControl)
{
    core::TMyGraph graph;
    graph.resize(431, 371);
    RecordingView view(graph);
    showAndSettle(view);
    graph.NewDiagram();
    paintPending(view);
    ASSERT_FALSE(view.painted.empty());
    EXPECT_EQ(view.painted.back(), view.rect());
}

TEST(PlotView, DrawLineRepaintsOnlyTheTouchedRectangle)
{
    core::TMyGraph graph;
    setUpAsInTheWindow(graph);
    RecordingView view(graph);
    showAndSettle(view);
    graph.NewDiagram();
    paintPending(view);
    view.painted.clear();
    graph.Canvas().setPenColor(core::rgb(128, 128, 0));
    graph.DrawLine(0, 0, 1.3, 0.78);  // (36,329) to (370,80), end left out
    graph.DrawLine(-0.1, 0.9, 0, 0.9);  // (10,42) to (36,42)
    EXPECT_TRUE(view.painted.empty());  // painting waits for the event loop
    paintPending(view);
    // One rectangle for both lines, not a region of two.
    ASSERT_EQ(view.painted.size(), 1u);
    EXPECT_EQ(view.painted.front(), QRect(QPoint(10, 42), QPoint(369, 329)));
    EXPECT_TRUE(graph.changedSincePaint().isEmpty());
}

TEST(PlotView, UpdateCarriesOutPendingRepaintsAtOnce)
{
    core::TMyGraph graph;
    RecordingView view(graph);
    showAndSettle(view);
    graph.NewDiagram();
    paintPending(view);
    view.painted.clear();
    view.update(QRect(1, 2, 3, 4));
    EXPECT_TRUE(view.painted.empty());
    graph.setxMin(5);  // ignored: no Update
    EXPECT_TRUE(view.painted.empty());
    graph.setxAchse(0.5);  // accepted: the pending repaint happens now
    ASSERT_EQ(view.painted.size(), 1u);
    EXPECT_EQ(view.painted.front(), QRect(1, 2, 3, 4));
    // It marked nothing itself.
    view.painted.clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.painted.empty());
}

// While the repaints are held, lines drawn mark nothing; when the hold ends,
// the rectangle around all of them is repainted, once. A property write
// carries out at once what is held too.
TEST(PlotView, HeldRepaintsArePassedOnAsOneWhenTheHoldEnds)
{
    core::TMyGraph graph;
    setUpAsInTheWindow(graph);
    RecordingView view(graph);
    showAndSettle(view);
    graph.NewDiagram();
    paintPending(view);
    view.painted.clear();
    {
        const TPlotView::RepaintsHeld held(view);
        graph.Canvas().setPenColor(core::rgb(128, 128, 0));
        graph.DrawLine(0, 0, 1.3, 0.78);    // (36,329) to (370,80), end left out
        graph.DrawLine(-0.1, 0.9, 0, 0.9);  // (10,42) to (36,42)
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.painted.empty());
    }
    paintPending(view);
    ASSERT_EQ(view.painted.size(), 1u);
    EXPECT_EQ(view.painted.front(), QRect(QPoint(10, 42), QPoint(369, 329)));

    view.painted.clear();
    {
        const TPlotView::RepaintsHeld held(view);
        graph.DrawLine(0, 0, 0.5, 0.5);
        const core::PixelRect line = graph.changedSincePaint();
        ASSERT_FALSE(line.isEmpty());
        graph.setxAchse(0.5);  // accepted: what is pending is repainted now
        ASSERT_EQ(view.painted.size(), 1u);
        EXPECT_EQ(view.painted.front(), QRect(QPoint(line.left, line.top), QPoint(line.right, line.bottom)));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(view.painted.size(), 1u);  // nothing was left held
}

TEST(PlotView, UpdateOnAHiddenControlDoesNothing)
{
    QWidget window;
    core::TMyGraph graph;
    auto* view = new RecordingView(graph, &window);
    graph.NewDiagram();
    graph.setxAchse(0.5);
    EXPECT_EQ(graph.xAchse(), 0.5);
    EXPECT_TRUE(view->painted.empty());
}

// The window's core, which holds the plot, goes before the window's child
// widgets, the view among them; and a plot may draw on after its view has
// gone. Neither order may reach a destroyed object (the sanitizer build
// reports it).
TEST(PlotView, PlotAndViewMayGoInEitherOrder)
{
    {
        auto graph = std::make_unique<core::TMyGraph>();
        setUpAsInTheWindow(*graph);
        auto view = std::make_unique<TPlotView>(*graph);
        view->show();
        graph.reset();
        view.reset();
    }
    core::TMyGraph graph;
    setUpAsInTheWindow(graph);
    {
        TPlotView view(graph);
        view.show();
    }
    graph.NewDiagram();
    graph.setxMax(2);  // a property write repaints at once
    EXPECT_FALSE(graph.Picture().isNull());
}
