// SPDX-License-Identifier: GPL-3.0-or-later
#include "look.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace look {

QFont font(int pixelHeight, bool bold)
{
    QFont f;
    // "MS Sans Serif" where it exists; otherwise a face of similar width.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    // Guides the choice of a substitute when none of the families is installed.
    f.setStyleHint(QFont::SansSerif);
    // Pixels, not points, keep the text in step with the layout's pixel sizes whatever the
    // screen's DPI.
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

void setFont(QWidget* widget, int pixelHeight, bool bold, const QColor& colour)
{
    widget->setFont(font(pixelHeight, bold));
    QPalette palette = widget->palette();
    // Three roles, because labels and group titles, edit fields and buttons each take their text
    // colour from a different one.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void fillWithWindowColour(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, moneyGreen);
    widget->setPalette(palette);
    // Without this a child widget shows its parent's background and the Window colour goes
    // unpainted.
    widget->setAutoFillBackground(true);
}

QColor colourBeneath(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    // Reached only by a widget without a parent, since the walk up otherwise ends at a window.
    return widget->palette().color(QPalette::Window);
}

void drawFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    // Half of it is 1: in a rect 100 by 24 the path runs from 1 to 99 and 1 to 23, and the stroke
    // covers the outermost 2 pixels.
    constexpr qreal width = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette.color(QPalette::Highlight), width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path: half its width inside keeps it in rect.
    painter.drawRoundedRect(QRectF(rect).adjusted(width / 2, width / 2, -width / 2, -width / 2), 3, 3);
    painter.restore();
}

}  // namespace look
