// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_icon.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace pictures {

namespace {

// From the standard 16 colours.
const QColor navy(0, 0, 128);
const QColor blue(0, 0, 255);
const QColor silver(192, 192, 192);
const QColor aqua(0, 255, 255);
const QColor yellow(255, 255, 0);
const QColor olive(128, 128, 0);

// All geometry in the icon's 32 x 32 units; pixel (x, y) of the 32 px icon is
// the unit square from (x, y) to (x + 1, y + 1).
void drawIcon(QPainter& p)
{
    // The sun, upper right: rays first, then the disc over their inner ends.
    const QPointF sun(23.0, 9.0);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4.0;
        const QPointF dir(std::cos(a), -std::sin(a));
        // The slanting rays thinner, so that at 32 px they stay lines.
        p.setPen(QPen(olive, i % 2 ? 1.5 : 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(sun + 6.5 * dir, sun + 9.0 * dir);
    }
    p.setPen(QPen(olive, 1.0));
    p.setBrush(yellow);
    p.drawEllipse(sun, 5.5, 5.5);

    // The cell in front of it: a navy frame around 4 x 3 square blue cells
    // with silver gaps, and a streak of reflected sky across it.
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRect(QRectF(1, 12, 25, 19));          // frame x 1..25, y 12..30
    p.setBrush(silver);
    p.drawRect(QRectF(2, 13, 23, 17));          // the gaps show through
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRectF cell(2 + 6 * col, 13 + 6 * row, 5, 5);
            p.setBrush(blue);
            p.drawRect(cell);
            // The streak: a diagonal band from lower left to upper right,
            // seen only on the cells.
            p.save();
            p.setClipRect(cell);
            p.setBrush(aqua);
            p.drawPolygon(QPolygonF({QPointF(2, 26), QPointF(15, 13), QPointF(18, 13),
                                     QPointF(5, 26)}));
            p.restore();
        }
    }
}

}  // namespace

QImage programIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size != 32);
    p.scale(size / 32.0, size / 32.0);
    drawIcon(p);
    p.end();
    return image;
}

}  // namespace pictures
