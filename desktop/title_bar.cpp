// SPDX-License-Identifier: GPL-3.0-or-later
#include "title_bar.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>

#include "look.h"
#include "window_system.h"

namespace {

constexpr int buttonWidth = 20;
constexpr int buttonHeight = 18;
constexpr int rightMargin = 4;
// The close button stands apart from the minimize button, as on classic
// title bars; the gap is where other title bars keep their maximize button,
// so a click there out of habit does nothing.
constexpr int closeGap = 26;

bool fillsArea(const QWidget* window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

}  // namespace

TitleBarButton::TitleBarButton(Glyph glyph, const QString& name, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph)
{
    setFocusPolicy(Qt::NoFocus);  // the keyboard rules of the window stay as they are
    setToolTip(name);
    setAccessibleName(name);
    resize(buttonWidth, buttonHeight);
}

void TitleBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, look::moneyGreen);
    const bool down = isDown();
    qDrawWinButton(&painter, rect(), palette, down, &palette.brush(QPalette::Button));
    QPen pen(Qt::black, 2);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QPoint shift = down ? QPoint(1, 1) : QPoint();
    const QRect glyph = QRect(6, 5, 8, 8).translated(shift);
    if (glyph_ == Glyph::Minimize) {
        painter.drawLine(glyph.left(), glyph.bottom(), glyph.right() + 1, glyph.bottom());
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawLine(QPointF(glyph.left(), glyph.top()), QPointF(glyph.right() + 1, glyph.bottom() + 1));
        painter.drawLine(QPointF(glyph.left(), glyph.bottom() + 1), QPointF(glyph.right() + 1, glyph.top()));
    }
}

TitleBar::TitleBar(QWidget* window, QWidget* content)
    : QWidget(window),
      minimize_(new TitleBarButton(TitleBarButton::Glyph::Minimize, QStringLiteral("Minimieren"), this)),
      close_(new TitleBarButton(TitleBarButton::Glyph::Close, QStringLiteral("Schließen"), this)),
      content_(content),
      fixedSize_(window->minimumSize() + QSize(0, barHeight))
{
    setObjectName(QStringLiteral("TitleBar"));
    setFont(look::font(13, true));
    connect(minimize_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);

    window->setWindowFlag(Qt::FramelessWindowHint);
    // Any size for the toolkit, which must follow a maximized configure, also
    // one smaller than the window on a small screen; the compositor gets the
    // one size from tellCompositorTheSize().
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(fixedSize_);
    setGeometry(0, 0, fixedSize_.width(), barHeight);
    placeContent();
    window->installEventFilter(this);
}

void TitleBar::placeButtons()
{
    const int top = (barHeight - buttonHeight) / 2;
    close_->move(width() - rightMargin - buttonWidth, top);
    minimize_->move(close_->x() - closeGap - buttonWidth, top);
}

void TitleBar::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = window()->isActiveWindow();
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, active ? look::navy : QColor(128, 128, 128));
    gradient.setColorAt(1, active ? QColor(16, 132, 208) : QColor(192, 192, 192));
    painter.fillRect(rect(), gradient);

    const QIcon icon = window()->windowIcon();
    const int iconSize = 22;
    const int iconLeft = 4;
    if (!icon.isNull())
        icon.paint(&painter, QRect(iconLeft, (barHeight - iconSize) / 2, iconSize, iconSize));

    // The title in the middle of the bar, shortened where it would reach the buttons.
    const int textLeft = iconLeft + iconSize + 6;
    const int textRight = minimize_->x() - 6;
    const int room = 2 * std::min(width() / 2 - textLeft, textRight - width() / 2);
    const QString title =
        painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, std::max(room, 0));
    painter.setPen(active ? Qt::white : QColor(224, 224, 224));
    painter.drawText(QRect(width() / 2 - room / 2, 0, room, barHeight), Qt::AlignCenter, title);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    // The compositor moves the window while the button is held.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    event->accept();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();  // no maximizing: the window has one size
}

void TitleBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* const window = this->window();
    if (watched == window) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(0, 0, window->width(), barHeight);
            placeContent();
            // Only a maximized or full-screen window must take the size the
            // compositor gives; any other size suggestion is declined. (A
            // window leaving those states gets its size back from the
            // compositor's next configure; it must not change before.)
            if (!fillsArea(window) && window->size() != fixedSize_)
                window->resize(fixedSize_);
            break;
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::ActivationChange:
            update();
            break;
        case QEvent::Show:
            window->windowHandle()->installEventFilter(this);
            break;
        case QEvent::Hide:
            sizeTold_ = false;  // a window shown again has a new toplevel
            break;
        default:
            break;
        }
    } else if (watched == window->windowHandle() && event->type() == QEvent::Expose) {
        // The toplevel exists once the window is exposed; Qt has sent its
        // own limits by then, so these come after them.
        tellCompositorTheSize();
    }
    return false;
}

void TitleBar::placeContent()
{
    if (!content_)
        return;
    // The content keeps its size and sits in the middle of a larger window.
    const QSize room = window()->size() - QSize(0, barHeight);
    const QSize frame = fixedSize_ - QSize(0, barHeight);
    const QPoint border((frame.width() - content_->width()) / 2,
                        (frame.height() - content_->height()) / 2);
    content_->move(std::max(0, (room.width() - frame.width()) / 2) + border.x(),
                   barHeight + std::max(0, (room.height() - frame.height()) / 2) + border.y());
}

void TitleBar::tellCompositorTheSize()
{
    if (sizeTold_)
        return;
    sizeTold_ = true;
    platform::current().tellFixedSize(window()->windowHandle(), fixedSize_);
    window()->update();  // the limits take effect with the next frame
}

void addOwnTitleBar(QWidget* window, QWidget* content)
{
    if (platform::current().drawsOwnTitleBar())
        new TitleBar(window, content);  // a child of the window
}
