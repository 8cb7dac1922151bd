// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens: its frame (title bar and border included)
// centred on the screen; where the frame is larger than the screen in one
// direction, that coordinate is the screen's edge.
#pragma once

#include <QMargins>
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

namespace platform {

// Puts the window's client area where the frame `frame` around it, centred
// on the window's screen, leaves it. setGeometry() always places the client
// area, whatever Qt knows of the frame yet.
void placeClientArea(QWidget* window, const QMargins& frame);

}  // namespace platform
