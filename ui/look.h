// Fonts and colours of the window.
#pragma once

#include <QColor>
#include <QFont>

#include "colours.h"

class QPainter;
class QPalette;
class QRect;
class QWidget;

namespace look {

inline QColor toQColor(sim::Rgb c) { return QColor(c.red, c.green, c.blue); }

inline const QColor moneyGreen{192, 220, 192};  // window background
inline const QColor cream{255, 251, 240};       // value displays
inline const QColor navy = toQColor(sim::clNavy);
inline const QColor olive = toQColor(sim::clOlive);
inline const QColor maroon = toQColor(sim::clMaroon);
inline const QColor black = toQColor(sim::clBlack);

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
