// SPDX-License-Identifier: GPL-3.0-or-later
// The two button glyphs as small pixel drawings: at 18 x 18 px, crisp edges and
// a dark outline read better than smoothed shapes.
#include "button_glyphs.h"

#include <QPainter>

#include <cmath>
#include <functional>

namespace pictures {

namespace {

QImage transparentImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Fills the pixels whose centres lie inside `inside` with `fill` and gives the
// shape a one-pixel `edge` wherever a pixel of it borders a pixel outside.
void drawOutlinedShape(QImage& image, const std::function<bool(double, double)>& inside,
                       QColor fill, QColor edge)
{
    auto in = [&](int x, int y) { return inside(x + 0.5, y + 0.5); };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!in(x, y))
                continue;
            const bool border = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            image.setPixelColor(x, y, border ? edge : fill);
        }
    }
}

}  // namespace

QImage closeGlyph()
{
    QImage image = transparentImage(18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    const QColor frame(104, 60, 24);        // dark wood
    const QColor opening(20, 20, 36);       // the dark room behind the doorway
    const QColor leaf(216, 144, 72);        // the door leaf
    const QColor leafEdge(112, 60, 20);
    const QColor lampDark(0, 96, 0);
    const QColor lampLight(0, 232, 0);

    // Green exit lamp above the doorway, on a short bracket.
    p.fillRect(3, 0, 7, 3, lampDark);
    p.fillRect(4, 1, 5, 1, lampLight);
    p.fillRect(6, 3, 1, 1, lampDark);

    // Door frame x 1..11, y 4..17, and the dark opening inside it.
    p.fillRect(1, 4, 11, 14, frame);
    p.fillRect(2, 5, 9, 13, opening);

    // The door leaf, hinged on the right jamb and swung open towards the
    // viewer: its free edge, nearer to us, looks taller than the hinged one.
    // Column x runs from its top edge, rising 3 px over the 4 columns, to the
    // bottom of the picture.
    for (int x = 12; x <= 16; ++x) {
        const int top = 5 - int(std::lround((x - 12) * 0.75));
        for (int y = top; y <= 17; ++y) {
            const bool edge = (y == top || x == 12 || x == 16);
            image.setPixelColor(x, y, edge ? leafEdge : leaf);
        }
    }
    p.fillRect(15, 10, 1, 2, QColor(255, 216, 0));  // the handle

    p.end();
    return image;
}

QImage retryGlyph()
{
    QImage image = transparentImage(18);

    // One arrow, drawn by hand: a band three pixels wide along a ring about the
    // picture's centre, from about eleven o'clock over the top and down the
    // right side, ending in a head that points down. The second arrow is the
    // same turned by half a circle, so the two chase each other clockwise.
    static const char* const kArrow[18] = {
        "..................",
        "..................",
        ".....XXXXXXXX.....",
        "....XXXXXXXXXX....",
        ".....XXXXXXXXXX...",
        "............XXXX..",
        ".............XXX..",
        ".............XXX..",
        ".............XXX..",
        "...........XXXXXXX",
        "............XXXXX.",
        ".............XXX..",
        "..............X...",
        "..................",
        "..................",
        "..................",
        "..................",
        "..................",
    };
    auto first = [](double x, double y) {
        const int col = int(x), row = int(y);
        return col >= 0 && col < 18 && row >= 0 && row < 18 && kArrow[row][col] == 'X';
    };
    auto second = [&](double x, double y) { return first(18.0 - x, 18.0 - y); };

    const QColor fill(0, 192, 0);
    const QColor edge(0, 96, 0);
    drawOutlinedShape(image, first, fill, edge);
    drawOutlinedShape(image, second, fill, edge);
    return image;
}

}  // namespace pictures
