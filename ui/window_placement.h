// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens: its frame (title bar and border included)
// centred on the screen; where the frame is larger than the screen in one
// direction, that coordinate is the screen's edge.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

class QWidget;

inline QPoint centredTopLeft(const QRect& screen, const QSize& window)
{
    return {screen.left() + std::max(0, (screen.width() - window.width()) / 2),
            screen.top() + std::max(0, (screen.height() - window.height()) / 2)};
}

// Places the hidden top-level window so that its frame is centred on its
// screen. On X11 the window manager is asked for the frame before the window
// is mapped, so the window appears in place without a jump. On Wayland the
// compositor places windows, and nothing is done.
void placeCentred(QWidget* window);
