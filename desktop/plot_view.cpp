// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include "MyGraph.h"

namespace {

QRect toQRect(const core::PixelRect& rect)
{
    return rect.isEmpty() ? QRect() : QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

}  // namespace

TPlotView::TPlotView(TMyGraph& graph, QWidget* parent) : QWidget(parent), graph_(graph)
{
    resize(graph_.Width(), graph_.Height());
    // The graph keeps these hooks after the view has gone, and the window's
    // core (which holds the graph) is destroyed before the window's child
    // widgets: so the hooks reach the view through a guarded pointer, and the
    // view leaves the graph alone when it goes.
    const QPointer<TPlotView> view(this);
    graph_.setRepaintLater([view](const core::PixelRect& rect) {
        if (view)
            view->update(toQRect(rect));
    });
    // A property write shows at once what is pending, while the window is on
    // screen.
    graph_.setRepaintNow([view] {
        if (!view)
            return;
        QWidget* const top = view->window();
        if (top->isVisible())
            QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    });
}

QImage TPlotView::picture() const
{
    return sharedPicture().copy();
}

QImage TPlotView::sharedPicture() const
{
    const core::Raster& raster = graph_.Picture();
    if (raster.isNull())
        return {};
    return QImage(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                  raster.width() * int(sizeof(core::Rgb)), QImage::Format_RGB32);
}

// Copies only the dirty part of the picture. The picture sits at the top-left
// at its own size; at a device pixel ratio above 1 it is scaled up without
// smoothing, so its pixels stay sharp.
void TPlotView::paintEvent(QPaintEvent* event)
{
    graph_.markPainted();  // whatever was marked is painted now
    const QImage image = sharedPicture();
    const QRect dirty = event->rect() & image.rect();
    if (dirty.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(dirty, image, dirty);
}
