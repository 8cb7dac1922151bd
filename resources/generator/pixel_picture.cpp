// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_picture.h"

#include <stdexcept>
#include <string>

namespace pictures {

namespace {
constexpr uchar kWhite = 0;
constexpr uchar kBlack = 1;
}  // namespace

PixelPicture::PixelPicture(int width, int height)
    : image_(width, height, QImage::Format_Indexed8)
{
    image_.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image_.fill(kWhite);
}

void PixelPicture::set(int x, int y)
{
    // A pixel off the picture is a mistake in the drawing code, not something
    // to clip quietly.
    if (!image_.valid(x, y))
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y)
                                + ") lies outside the picture");
    image_.setPixel(x, y, kBlack);
}

void PixelPicture::horizontal(int y, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x)
        set(x, y);
}

void PixelPicture::vertical(int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        set(x, y);
}

void PixelPicture::rectangle(int x0, int y0, int x1, int y1)
{
    horizontal(y0, x0, x1);
    horizontal(y1, x0, x1);
    vertical(x0, y0, y1);
    vertical(x1, y0, y1);
}

void PixelPicture::octantCircle(int cx, int cy,
                                std::initializer_list<std::pair<int, int>> eighth)
{
    for (auto [a, b] : eighth) {
        for (int sa : {-1, 1}) {
            for (int sb : {-1, 1}) {
                set(cx + sa * a, cy + sb * b);
                set(cx + sa * b, cy + sb * a);
            }
        }
    }
}

void PixelPicture::glyph(int x, int y, const BitmapGlyph& g)
{
    int row = 0;
    for (std::string_view line : g.rows) {
        for (int col = 0; col < int(line.size()); ++col) {
            if (line[col] == '#')
                set(x + col, y + row);
        }
        ++row;
    }
}

QImage PixelPicture::image() const
{
    return image_.convertToFormat(QImage::Format_Mono, image_.colorTable());
}

}  // namespace pictures
