// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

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
    graph_.setRepaintLater([this](const core::PixelRect& rect) { update(toQRect(rect)); });
    // A property write shows at once what is pending, while the window is on
    // screen.
    graph_.setRepaintNow([this] {
        QWidget* const top = window();
        if (top->isVisible())
            QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    });
}

TPlotView::~TPlotView()
{
    graph_.setRepaintLater({});
    graph_.setRepaintNow({});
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
