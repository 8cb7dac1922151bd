// Where the main window opens: centred on the screen, and at the screen's top
// left corner when the screen is smaller than the window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

inline QPoint centredTopLeft(const QRect& screen, const QSize& window)
{
    return {screen.left() + std::max(0, (screen.width() - window.width()) / 2),
            screen.top() + std::max(0, (screen.height() - window.height()) / 2)};
}
