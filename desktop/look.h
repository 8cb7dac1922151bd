// SPDX-License-Identifier: GPL-3.0-or-later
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

// The window's colours (core/layout/colours.h) as the toolkit's colours.
inline const QColor moneyGreen = QColor::fromRgb(colours::moneyGreen);
inline const QColor cream = QColor::fromRgb(colours::cream);
inline const QColor navy = QColor::fromRgb(colours::navy);
inline const QColor olive = QColor::fromRgb(colours::olive);
inline const QColor maroon = QColor::fromRgb(colours::maroon);
inline const QColor black = QColor::fromRgb(colours::black);

// A plain sans-serif face with the given character height in pixels.
QFont font(int pixelHeight, bool bold);

// Sets a widget's font and its text colour (labels, captions, buttons, edits).
void setFont(QWidget* widget, int pixelHeight, bool bold, const QColor& colour);

// Paints a widget's background in the window colour.
void fillWithWindowColour(QWidget* widget);

// The colour the toolkit shows beneath a widget that paints nothing there:
// the background of the nearest widget around it that fills its own, or of
// the window. The window's boxes and panels fill theirs with one colour.
QColor colourBeneath(const QWidget* widget);

// The keyboard focus mark of every control of the window: a ring two pixels
// wide in the style's highlight colour, drawn just inside the given rectangle
// with rounded corners. It is plain enough to be seen from the back of a room.
void drawFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette);

}  // namespace look
