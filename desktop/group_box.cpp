// SPDX-License-Identifier: GPL-3.0-or-later
#include "group_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

TGroupBox::Look TGroupBox::currentLook() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return Look{size(),
                devicePixelRatio(),
                title(),
                option.palette.cacheKey(),
                option.palette.currentColorGroup(),
                font().key(),
                option.state,
                style(),
                layoutDirection()};
}

// The box as the toolkit would paint it: the background (the box fills its
// background itself) and then the style's frame and title over it, with the
// painter set up as the toolkit sets up a painter on a widget (font, pen,
// background and direction taken from the widget).
QImage TGroupBox::drawPicture() const
{
    const qreal ratio = devicePixelRatio();
    QImage picture(size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    QStylePainter painter(&picture, const_cast<TGroupBox*>(this));
    painter.setFont(font());
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setLayoutDirection(layoutDirection());
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    return picture;
}

void TGroupBox::paintEvent(QPaintEvent* event)
{
    // A region of one rectangle is painted as usual: the picture pays only
    // where several rectangles are repainted together, and a box that is
    // never repainted so (the legend) does not keep one. Only a box that
    // fills its own background can be copied from an opaque picture; any
    // other shows what lies beneath it.
    if (event->region().rectCount() <= 1 || !autoFillBackground() ||
        !palette().brush(backgroundRole()).isOpaque()) {
        QGroupBox::paintEvent(event);
        return;
    }
    const Look look = currentLook();
    if (picture_.isNull() || !(look == pictureLook_)) {
        picture_ = drawPicture();
        pictureLook_ = look;
    }
    QPainter painter(this);
    const qreal ratio = picture_.devicePixelRatio();
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawImage(QRectF(rect), picture_,
                          QRectF(rect.topLeft() * ratio, rect.size() * ratio));
    }
}
