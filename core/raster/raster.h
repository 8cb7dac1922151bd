// SPDX-License-Identifier: GPL-3.0-or-later
// A picture as plain pixels: rows of 32-bit colours from the top, without any
// toolkit. The front ends show it as it is, so the pixels are stored in the
// layout their screen takes: the desktop's toolkit the words 0xffRRGGBB (Qt's
// QImage::Format_RGB32), the page's canvas the bytes red, green, blue, alpha,
// which on the little-endian WebAssembly machine is the word 0xffBBGGRR. The
// web build (KENNLINIEN_RGBA_PIXELS) stores that one, so that the page puts
// the plot's pixels without converting them. Colours are made and read only
// through rgb() and redOf() ... below, which know the order.
//
// A glyph raster (core/glyphs/) carries alpha in the top byte in both
// layouts: 0 where the glyph is transparent and 0xff where it is opaque (on
// the desktop Qt's QImage::Format_ARGB32).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace core {

using Rgb = std::uint32_t;

#if defined(KENNLINIEN_RGBA_PIXELS)
inline constexpr bool rgbaPixels = true;  // bytes R, G, B, A
#else
inline constexpr bool rgbaPixels = false;  // the word 0xAARRGGBB
#endif
// The bytes R, G, B, A make the word 0xAABBGGRR on a little-endian machine only.
static_assert(!rgbaPixels || std::endian::native == std::endian::little);
inline constexpr int redShift = rgbaPixels ? 0 : 16;
inline constexpr int blueShift = rgbaPixels ? 16 : 0;

constexpr Rgb rgb(int red, int green, int blue)
{
    return 0xff000000u | (Rgb(red & 0xff) << redShift) | (Rgb(green & 0xff) << 8) | (Rgb(blue & 0xff) << blueShift);
}
constexpr int redOf(Rgb colour) { return int((colour >> redShift) & 0xff); }
constexpr int greenOf(Rgb colour) { return int((colour >> 8) & 0xff); }
constexpr int blueOf(Rgb colour) { return int((colour >> blueShift) & 0xff); }
constexpr int alphaOf(Rgb colour) { return int((colour >> 24) & 0xff); }

// The constructors let every compiler build one from (x, y), also those
// without C++20's parenthesised aggregate initialisation (emscripten's clang).
struct PixelPoint {
    int x = 0;
    int y = 0;

    constexpr PixelPoint() = default;
    constexpr PixelPoint(int column, int row) : x(column), y(row) {}

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// A rectangle of pixels given by its first and last column and row, both
// included; empty while right < left or bottom < top.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    constexpr PixelRect() = default;
    constexpr PixelRect(int firstColumn, int firstRow, int lastColumn, int lastRow)
        : left(firstColumn), top(firstRow), right(lastColumn), bottom(lastRow)
    {
    }

    bool isEmpty() const { return right < left || bottom < top; }
    int width() const { return isEmpty() ? 0 : right - left + 1; }
    int height() const { return isEmpty() ? 0 : bottom - top + 1; }

    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& other) const
    {
        if (other.isEmpty())
            return *this;
        if (isEmpty())
            return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    PixelRect intersected(const PixelRect& other) const
    {
        const PixelRect both{std::max(left, other.left), std::max(top, other.top),
                             std::min(right, other.right), std::min(bottom, other.bottom)};
        return both.isEmpty() ? PixelRect{} : both;
    }

    friend bool operator==(const PixelRect& a, const PixelRect& b)
    {
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() == b.isEmpty();
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

class Raster {
public:
    Raster() = default;  // null: no pixels
    Raster(int width, int height, Rgb fill)
        : width_(std::max(width, 0)), height_(std::max(height, 0)),
          pixels_(std::size_t(width_) * std::size_t(height_), fill)
    {
        if (width_ == 0 || height_ == 0) {
            width_ = height_ = 0;
            pixels_.clear();
        }
    }

    bool isNull() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    PixelRect rect() const { return {0, 0, width_ - 1, height_ - 1}; }

    Rgb pixel(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    void setPixel(int x, int y, Rgb colour) { pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = colour; }

    // The pixels, row after row, width() to a row.
    const Rgb* data() const { return pixels_.data(); }
    Rgb* data() { return pixels_.data(); }

    // Overwrites every pixel with those of a picture of the same size, in
    // place: the pixel memory stays where it is.
    void copyPixelsFrom(const Raster& other) { std::copy(other.pixels_.begin(), other.pixels_.end(), pixels_.begin()); }

    friend bool operator==(const Raster& a, const Raster& b) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace core
