// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyGraph.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstring>

#include "extended_float.h"
#include "plot_mapping.h"

namespace {

// A picture of the paper's colour, white, in the given size (a null image
// when the size is empty).
QImage whiteImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(TMyGraph::paperColour());
    return image;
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

TMyGraph::TMyGraph(QWidget* parent) : QWidget(parent)
{
    // BlankBitmap_ is empty and the picture null: both are default-constructed.
    resize(200, 100);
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

void TMyGraph::Update()
{
    QWidget* const top = window();
    if (top->isVisible())
        QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
}

void TMyGraph::setPicture(QImage picture)
{
    canvas_.reset();
    picture_ = std::move(picture);
    newSurface();
}

void TMyGraph::newSurface()
{
    canvas_ = std::make_unique<TCanvas>(picture_, [this](const QRect& changed) { markChanged(changed); });
    update();
}

// One sweep step draws four lines. Marked one by one, their rectangles would
// reach the next repaint as a region of several rectangles, and under such a
// clip the raster engine fills and copies span by span, handing every area
// of 96 lines or more to its helper threads; waking them costs far more than
// the copy. So the rectangles since the last repaint are joined into one:
// each mark covers the previous ones, and the region stays one rectangle.
void TMyGraph::markChanged(const QRect& changed)
{
    changedSincePaint_ |= changed;
    update(changedSincePaint_);
}

TCanvas& TMyGraph::Canvas()
{
    if (!canvas_)
        setPicture(whiteImage(size()));
    return *canvas_;
}

int TMyGraph::xToPixel(double x) const
{
    return sim::checkedFloat([&] {
        const double a = sim::mapX(x, xMin_, xScale_);
        return pixelOf(a, Width());
    });
}

int TMyGraph::yToPixel(double y) const
{
    return sim::checkedFloat([&] {
        const double a = sim::mapY(y, yMin_, yScale_, Height());
        return pixelOf(a, Height());
    });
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
    if (BlankBitmap_.size() != size())
        BlankBitmap_ = whiteImage(size());

    // An independent copy with a new drawing surface: black pen at (0, 0).
    // A picture of the same size and format is overwritten with the white
    // template where it is, rather than replaced by a new one: a fresh block
    // of this size for every new diagram made the allocator move such blocks
    // from their own mappings into the heap, which then kept about 1.2 MB
    // more resident for good. A copy of the old picture held elsewhere keeps
    // its pixels, because writing detaches the picture from it first.
    if (!picture_.isNull() && picture_.size() == BlankBitmap_.size() &&
        picture_.format() == BlankBitmap_.format()) {
        canvas_.reset();
        std::memcpy(picture_.bits(), BlankBitmap_.constBits(),
                    static_cast<std::size_t>(BlankBitmap_.sizeInBytes()));
        newSurface();
    } else {
        setPicture(BlankBitmap_.copy());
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

// Copies only the dirty part of the picture. The picture sits at the top-left
// at its own size; at a device pixel ratio above 1 it is scaled up without
// smoothing, so its pixels stay sharp.
void TMyGraph::paintEvent(QPaintEvent* event)
{
    changedSincePaint_ = QRect();  // whatever was marked is painted now
    const QRect dirty = event->rect() & picture_.rect();
    if (dirty.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(dirty, picture_, dirty);
}
