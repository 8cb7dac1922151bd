// SPDX-License-Identifier: GPL-3.0-or-later
#include "track_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QWheelEvent>

#include "device_pixels.h"
#include "look.h"
#include "slider_scale.h"

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    connect(this, &QSlider::valueChanged, this, &TTrackBar::changed);
}

bool TTrackBar::isScrollKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

void TTrackBar::reportIfUnchanged(int before)
{
    if (value() == before)
        emit changed();
}

void TTrackBar::keyPressEvent(QKeyEvent* event)
{
    const int before = value();
    repeating_ = event->isAutoRepeat();
    QSlider::keyPressEvent(event);
    if (isScrollKey(event->key()))
        reportIfUnchanged(before);
    repeating_ = false;
}

void TTrackBar::keyReleaseEvent(QKeyEvent* event)
{
    QSlider::keyReleaseEvent(event);
    if (isScrollKey(event->key()) && !event->isAutoRepeat())
        emit changed();  // the end of the key action
}

void TTrackBar::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || handle.contains(at)) {
        QSlider::mousePressEvent(event);  // a press on the thumb starts a drag
        return;
    }
    // A press in the channel moves one page towards the click at once (the
    // toolkit's own slider would wait for its repeat timer).
    const int before = value();
    triggerAction(at.x() > handle.center().x() ? SliderPageStepAdd : SliderPageStepSub);
    reportIfUnchanged(before);
    event->accept();
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit changed();  // the end of the mouse action
}

void TTrackBar::wheelEvent(QWheelEvent* event)
{
    const int before = value();
    QSlider::wheelEvent(event);
    if (event->isAccepted())
        reportIfUnchanged(before);
}

// The Fusion style of Qt 6.4 draws the tick marks in its outline colour, but
// while it renders the filled part of the channel afresh (whenever the
// slider's state changes, that is on every focus change and window
// activation, and after its picture cache was emptied) it overwrites that
// colour with the dark highlight outline. The ticks came out dark blue after
// a focus change and pale grey-green after the next key, which looked
// disabled. So the style draws the channel and the thumb only, and the ticks
// are drawn here, at the style's positions, always in the dark colour.
void TTrackBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style outlines the thumb of a focused slider in its highlight
    // colour only after a focus change by key; here always while it has the
    // focus, the ring below makes that visible from afar.
    if (hasFocus())
        option.state |= QStyle::State_KeyboardFocusChange;
    else
        option.state &= ~QStyle::State_KeyboardFocusChange;

    QStyleOptionSlider body = option;
    body.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, body);
    drawTickMarks(painter, option);

    if (hasFocus()) {
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        look::drawFocusRing(painter, handle.adjusted(-3, -3, 3, 3), palette());
    }
}

// The tick marks of a horizontal slider where the core puts them (one per
// tick interval, centred under the thumb's place for that value, the first
// and the last one pixel longer), with the style's thumb and tick lengths.
// Each is drawn one stroke wide in the screen's pixels, so that at 1.25 or 1.5
// they do not come out in uneven groups of one and two device pixels.
void TTrackBar::drawTickMarks(QPainter& painter, const QStyleOptionSlider& option) const
{
    const bool above = tickPosition() & TicksAbove;
    const bool below = tickPosition() & TicksBelow;
    if (!above && !below)
        return;
    const int tickSize = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this);
    const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    const int interval = tickInterval() > 0 ? tickInterval() : qMax(1, pageStep());
    const QRect r = option.rect;
    const core::DeviceScale scale = device_pixels::scaleOf(painter);
    // Column x, rows top .. bottom (window pixels), in device pixels.
    auto tick = [&scale](int x, int top, int bottom) {
        return QRect(scale.strokeStart(x), scale.edge(top), scale.stroke(), scale.edge(bottom + 1) - scale.edge(top));
    };
    QList<QRect> ticks;
    for (const layout::TickMark& mark :
         layout::sliderTickMarks(minimum(), maximum(), interval, r.width(), length)) {
        // Left to right: the window is never laid out right to left.
        const int x = r.x() + mark.x;
        if (above)
            ticks.append(tick(x, r.top() + mark.inset, r.top() + tickSize));
        if (below)
            ticks.append(tick(x, r.bottom() - tickSize, r.bottom() - mark.inset));
    }
    device_pixels::fill(painter, ticks, palette().color(QPalette::Highlight).darker(140));
}
