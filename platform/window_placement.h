// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens: its frame (title bar and border included)
// centred on the screen; where the frame is larger than the screen in one
// direction, that coordinate is the screen's edge.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top left corner of a `window`-sized rectangle centred on `screen`.
QPoint centredTopLeft(const QRect& screen, const QSize& window);

namespace platform {

// Puts the window's client area where the frame `frame` around it, centred
// on the window's screen, leaves it. setGeometry() always places the client
// area, whatever Qt knows of the frame yet.
void placeClientArea(QWidget* window, const QMargins& frame);

}  // namespace platform
