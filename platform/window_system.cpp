// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "window_placement.h"
#if KENNLINIEN_HAVE_X11
#include "x11/x11_window_system.h"
#endif
#if KENNLINIEN_HAVE_WAYLAND
#include "wayland/wayland_window_system.h"
#endif

// Centres a window on its screen and picks the WindowSystem for the run. centredTopLeft computes
// the corner, placeClientArea applies it to a window with a given frame, and the base class does
// so with an empty frame. current() runs choose() on its first call and returns that same object
// from then on.
QPoint centredTopLeft(const QRect& screen, const QSize& window)
{
    return {screen.left() + std::max(0, (screen.width() - window.width()) / 2),
            screen.top() + std::max(0, (screen.height() - window.height()) / 2)};
}

namespace platform {

void placeClientArea(QWidget* window, const QMargins& frame)
{
    // With a screen of 1920 x 1080 at 0, 0, a window of 800 x 600 and margins of 4, at the top 30,
    // the frame is 808 x 634 at 556, 223 and the client area starts at 560, 253.
    const QPoint frameTopLeft = centredTopLeft(window->screen()->geometry(), window->size().grownBy(frame));
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

void WindowSystem::prepareWindow(QWidget*) {}

void WindowSystem::placeCentred(QWidget* window)
{
    placeClientArea(window, QMargins());
}

void WindowSystem::tellFixedSize(QWindow*, QSize) {}

namespace {

std::unique_ptr<WindowSystem> choose()
{
    Q_ASSERT(qGuiApp);
    const QString name = QGuiApplication::platformName();
#if KENNLINIEN_HAVE_X11
    // Other platforms (offscreen among them) may offer the X11 interface too,
    // without a connection of their own: only Qt's xcb plugin counts.
    if (name == QLatin1String("xcb"))
        return std::make_unique<X11WindowSystem>();
#endif
#if KENNLINIEN_HAVE_WAYLAND
    // A prefix, since Qt's Wayland plugins have several names, such as "wayland-egl".
    if (name.startsWith(QLatin1String("wayland")))
        return std::make_unique<WaylandWindowSystem>();
#endif
    return std::make_unique<WindowSystem>();
}

}  // namespace

WindowSystem& current()
{
    static const std::unique_ptr<WindowSystem> chosen = choose();
    return *chosen;
}

}  // namespace platform
