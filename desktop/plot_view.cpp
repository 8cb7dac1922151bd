// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include "MyGraph.h"
#include "device_pixels.h"
#include "look.h"

namespace {

QRect toQRect(const core::PixelRect& rect)
{
    return rect.isEmpty() ? QRect() : QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

}  // namespace

TPlotView::TPlotView(core::TMyGraph& graph, QWidget* parent) : QWidget(parent), graph_(graph)
{
    resize(graph_.Width(), graph_.Height());
    // The picture covers the whole view, so the panel beneath is not
    // repainted under it (but on screens where the view does not lie on
    // whole device pixels: paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The graph keeps these hooks after the view has gone, and the window's
    // core (which holds the graph) is destroyed before the window's child
    // widgets: so the hooks reach the view through a guarded pointer, and the
    // view leaves the graph alone when it goes.
    const QPointer<TPlotView> view(this);
    graph_.setRepaintLater([view](const core::PixelRect& rect) {
        if (view)
            view->repaintLater(toQRect(rect));
    });
    // A property write shows at once what is pending, while the window is on
    // screen.
    graph_.setRepaintNow([view] {
        if (!view)
            return;
        view->passOnHeld();
        QWidget* const top = view->window();
        if (top->isVisible())
            QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    });
}

void TPlotView::repaintLater(const QRect& rect)
{
    if (held_ > 0)
        heldRepaint_ = heldRepaint_.united(rect);
    else
        update(rect);
}

void TPlotView::passOnHeld()
{
    if (heldRepaint_.isNull())
        return;
    const QRect rect = heldRepaint_;
    heldRepaint_ = QRect();
    update(rect);
}

void TPlotView::release()
{
    if (--held_ == 0)
        passOnHeld();
}

QImage TPlotView::picture() const
{
    return sharedPicture().copy();
}

QImage TPlotView::sharedPicture() const
{
    return device_pixels::imageOf(graph_.Picture());
}

void TPlotView::showEvent(QShowEvent* event)
{
    device_pixels::keepOpaqueOnWholePixels(this, rect());  // right before the first paint
    QWidget::showEvent(event);
}

// Copies only the dirty part of the picture, at the screen's resolution: the
// plot draws its lines for the scale of the screen the view is on (and draws
// them anew when that changes), and its pixels go one to one onto the screen.
// Where the view does not lie on whole device pixels (a fractional scale),
// the picture, put at the nearest device pixel, may leave a device pixel at
// its edge uncovered: there the panel is repainted beneath the view, and
// until it is, its colour is painted first.
void TPlotView::paintEvent(QPaintEvent* event)
{
    const bool nothingBeneath = device_pixels::keepOpaqueOnWholePixels(this, rect());
    QPainter painter(this);
    graph_.setDeviceScale(device_pixels::scaleOf(painter));
    graph_.markPainted();  // whatever was marked is painted now
    const QRect dirty = event->rect() & rect();
    if (nothingBeneath && (!device_pixels::onWholePixels(painter, rect()) || graph_.devicePicture().isNull()))
        painter.fillRect(QRectF(dirty).adjusted(-1, -1, 1, 1), look::colourBeneath(this));
    device_pixels::draw(painter, device_pixels::imageOf(graph_.devicePicture()), dirty);
}
