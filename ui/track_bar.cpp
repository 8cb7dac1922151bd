#include "track_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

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
    QSlider::keyPressEvent(event);
    if (isScrollKey(event->key()))
        reportIfUnchanged(before);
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
