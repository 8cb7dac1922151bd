// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts and colours of the window.
#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QPalette;
class QRect;
class QWidget;

namespace look {

inline const QColor moneyGreen{192, 220, 192};  // window background
inline const QColor cream{255, 251, 240};       // value displays
// The curves' colours, shared by the plot and its legend, and the window's
// text colours.
inline const QColor navy{0, 0, 128};     // characteristic; window font
inline const QColor olive{128, 128, 0};  // load line; "R in Ohm"
inline const QColor maroon{128, 0, 0};   // power curve; "P in W"
inline const QColor black{0, 0, 0};      // group captions, level group

// A plain sans-serif face with the given character height in pixels.
QFont font(int pixelHeight, bool bold);

// Sets a widget's font and its text colour (labels, captions, buttons, edits).
void setFont(QWidget* widget, int pixelHeight, bool bold, const QColor& colour);

// Paints a widget's background in the window colour.
void fillWithWindowColour(QWidget* widget);

// The keyboard focus mark of every control of the window: a ring two pixels
// wide in the style's highlight colour, drawn just inside the given rectangle
// with rounded corners. It is plain enough to be seen from the back of a room.
void drawFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette);

}  // namespace look
