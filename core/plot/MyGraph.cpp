// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyGraph.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "extended_float.h"
#include "plot_mapping.h"

namespace core {

namespace {

// A picture of the paper's colour, white, in the given size (a null raster
// when the size is empty).
core::Raster whiteImage(int width, int height)
{
    return core::Raster(width, height, TMyGraph::paperColour());
}

// The pixel of a mapped value a: -1 outside the margin at both ends of the
// extent, otherwise a rounded to the nearest integer, ties to even.
int pixelOf(double a, int extent)
{
    // A NaN is unordered, and comparing it is an invalid operation. Raise the
    // flag explicitly, whatever kind of comparison the compiler emits.
    if (std::isnan(a)) {
        sim::raiseFloatError(sim::FloatErrorKind::InvalidOperation);
        return -1;
    }
    if (a < sim::plotMargin || a > extent - sim::plotMargin)
        return -1;
    return static_cast<int>(std::nearbyint(a));  // the default rounding: ties to even
}

}  // namespace

TMyGraph::TMyGraph()
{
    // 200 x 100; BlankBitmap_ is empty and the picture null: both are
    // default-constructed.
    setxMax(1);
    setyMax(1);
    setxMin(-1);
    setyMin(-1);
    setxAchse(0);
    setyAchse(0);
}

TMyGraph::~TMyGraph() = default;

void TMyGraph::store(double& field, double value)
{
    field = value;
    Update();
}

void TMyGraph::setxMax(double value)
{
    if (value != xMax_ && value > xMin_)
        store(xMax_, value);
}

void TMyGraph::setyMax(double value)
{
    if (value != yMax_ && value > yMin_)
        store(yMax_, value);
}

void TMyGraph::setxMin(double value)
{
    if (value != xMin_ && value < xMax_)
        store(xMin_, value);
}

void TMyGraph::setyMin(double value)
{
    if (value != yMin_ && value < yMax_)
        store(yMin_, value);
}

// xAchse is a world y (the height of the horizontal axis), so it is tested
// against the vertical range, bounds included.
void TMyGraph::setxAchse(double value)
{
    if (value != xAchse_ && yMin_ <= value && value <= yMax_)
        store(xAchse_, value);
}

// yAchse is a world x (the position of the vertical axis), so it is tested
// against the horizontal range, bounds included.
void TMyGraph::setyAchse(double value)
{
    if (value != yAchse_ && xMin_ <= value && value <= xMax_)
        store(yAchse_, value);
}

void TMyGraph::resize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void TMyGraph::Update()
{
    if (repaintNow_)
        repaintNow_();
}

void TMyGraph::setPicture(core::Raster picture)
{
    canvas_.reset();
    picture_ = std::move(picture);
    newSurface();
}

void TMyGraph::newSurface()
{
    canvas_ = std::make_unique<TCanvas>(picture_, [this](const core::PixelRect& changed) { markChanged(changed); });
    canvas_->setLineDrawn(
        [this](core::PixelPoint from, core::PixelPoint to, core::Rgb colour) { lineDrawn(from, to, colour); });
    device_.reset(picture_.width(), picture_.height(), paperColour());
    markWhole(true);
    untold_ = true;
    tellChanged();
}

// While the whole picture is to be repainted anyway, the lines' runs add
// nothing: the canvas reports each line once, and the device lines none.
void TMyGraph::markWhole(bool whole)
{
    wholeMarked_ = whole;
    changed_.clear();
    deviceChanged_.clear();
    if (whole) {
        changed_.add(picture_.rect());
        deviceChanged_.add(device_.picture().rect());
    }
    if (canvas_)
        canvas_->setBandSteps(whole ? std::numeric_limits<int>::max() : TCanvas::bandSteps);
}

void TMyGraph::markPainted()
{
    if (wholeMarked_ || !changed_.isEmpty() || !deviceChanged_.isEmpty())
        markWhole(false);
}

// The device pixels come in pieces along the line, and so does their part of
// the window picture.
void TMyGraph::lineDrawn(core::PixelPoint from, core::PixelPoint to, core::Rgb colour)
{
    if (wholeMarked_) {
        lineRuns_.end(changed_);
        device_.draw({from, to, colour});
        tellChanged();
        return;
    }
    device_.draw({from, to, colour}, [this](const core::PixelRect& band) {
        deviceLineRuns_.add(deviceChanged_, band);
        markChanged(device_.scale().toLogical(band).intersected(picture_.rect()));
    });
    deviceLineRuns_.end(deviceChanged_);
    lineRuns_.end(changed_);
    tellChanged();
}

void TMyGraph::setDeviceScale(const core::DeviceScale& scale)
{
    if (!device_.setScale(scale, picture_))
        return;
    markWhole(true);
}

// The canvas reports a line in short runs, and the region keeps them apart
// where a slanted line would otherwise mark a large rectangle of paper; the
// runs it would join anyway are joined as they come (LineRuns).
void TMyGraph::markChanged(const core::PixelRect& changed)
{
    if (changed.isEmpty())
        return;
    lineRuns_.add(changed_, changed);
    untold_ = true;
}

void TMyGraph::tellChanged()
{
    if (!untold_)
        return;
    untold_ = false;
    if (repaintLater_)
        repaintLater_(changed_.bounds());
}

TCanvas& TMyGraph::Canvas()
{
    if (!canvas_)
        setPicture(whiteImage(width_, height_));
    return *canvas_;
}

namespace {
std::uint64_t bitsOf(double x) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
}  // namespace

int TMyGraph::MappedPixels::find(double value, double min, double scale, int extent) const noexcept
{
    const std::uint64_t v = bitsOf(value), m = bitsOf(min), s = bitsOf(scale);
    for (const Entry& e : entries_)
        if (e.used && e.extent == extent && e.value == v && e.min == m && e.scale == s)
            return e.pixel;
    return -2;
}

void TMyGraph::MappedPixels::keep(double value, double min, double scale, int extent, int pixel) noexcept
{
    entries_[next_] = {bitsOf(value), bitsOf(min), bitsOf(scale), extent, pixel, true};
    next_ = (next_ + 1) % size;
}

int TMyGraph::xToPixel(double x) const
{
    const int kept = mappedX_.find(x, xMin_, xScale_, Width());
    if (kept != -2) {
        // The error flags cleared, as a mapping that raises no error leaves them.
        sim::clearFloatErrors();
        return kept;
    }
    const int pixel = sim::checkedFloat([&] {
        const double a = sim::mapX(x, xMin_, xScale_);
        return pixelOf(a, Width());
    });
    mappedX_.keep(x, xMin_, xScale_, Width(), pixel);
    return pixel;
}

int TMyGraph::yToPixel(double y) const
{
    const int kept = mappedY_.find(y, yMin_, yScale_, Height());
    if (kept != -2) {
        sim::clearFloatErrors();
        return kept;
    }
    const int pixel = sim::checkedFloat([&] {
        const double a = sim::mapY(y, yMin_, yScale_, Height());
        return pixelOf(a, Height());
    });
    mappedY_.keep(y, yMin_, yScale_, Height(), pixel);
    return pixel;
}

void TMyGraph::MovePen(double x, double y)
{
    const int row = yToPixel(y);
    const int column = xToPixel(x);
    Canvas().MoveTo(column, row);
}

void TMyGraph::DrawLine(double x1, double y1, double x2, double y2)
{
    TCanvas& canvas = Canvas();
    const int column1 = xToPixel(x1);
    const int row1 = yToPixel(y1);
    canvas.MoveTo(column1, row1);
    const int column2 = xToPixel(x2);
    const int row2 = yToPixel(y2);
    canvas.LineTo(column2, row2);
}

void TMyGraph::NewDiagram()
{
    // The template gets the control's size; it is never drawn on, so a new
    // size can simply start white again.
    if (BlankBitmap_.width() != width_ || BlankBitmap_.height() != height_)
        BlankBitmap_ = whiteImage(width_, height_);

    // An independent copy with a new drawing surface: black pen at (0, 0).
    // A picture of the same size and format is overwritten with the white
    // template where it is, rather than replaced by a new one: a fresh block
    // of this size for every new diagram made the allocator move such blocks
    // from their own mappings into the heap, which then kept about 1.2 MB
    // more resident for good. A copy of the old picture held elsewhere is a
    // copy of its own and keeps its pixels.
    if (!picture_.isNull() && picture_.width() == BlankBitmap_.width() &&
        picture_.height() == BlankBitmap_.height()) {
        canvas_.reset();
        picture_.copyPixelsFrom(BlankBitmap_);
        newSurface();
    } else {
        setPicture(BlankBitmap_);
    }

    xScale_ = sim::checkedFloat([&] { return sim::axisScale(Width(), xMin_, xMax_); });
    yScale_ = sim::checkedFloat([&] { return sim::axisScale(Height(), yMin_, yMax_); });

    canvas_->setPenColor(axisColour());  // the new surface's black pen
    DrawLine(xMin_, xAchse_, xMax_, xAchse_);  // horizontal axis
    DrawLine(yAchse_, yMin_, yAchse_, yMax_);  // vertical axis

    TCanvas& canvas = *canvas_;
    const int topColumn = xToPixel(yAchse_);  // arrow tip at the top
    const int topRow = yToPixel(yMax_);
    canvas.MoveTo(topColumn, topRow);
    canvas.LineTo(topColumn - 5, topRow + 5);
    canvas.MoveTo(topColumn, topRow);
    canvas.LineTo(topColumn + 5, topRow + 5);

    const int rightColumn = xToPixel(xMax_);  // arrow tip at the right
    const int rightRow = yToPixel(xAchse_);
    canvas.MoveTo(rightColumn, rightRow);
    canvas.LineTo(rightColumn - 5, rightRow - 5);
    canvas.MoveTo(rightColumn, rightRow);
    canvas.LineTo(rightColumn - 5, rightRow + 5);

    MovePen(0, 0);
}

}  // namespace core
