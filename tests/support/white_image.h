// SPDX-License-Identifier: GPL-3.0-or-later
// A white picture of the plot's pixel format, the start of every expected
// plot picture in the tests.
#pragma once

#include <QImage>

inline QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
