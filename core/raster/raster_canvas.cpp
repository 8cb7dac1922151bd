// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster_canvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The products of two coordinate spans (each up to 2^32) need more than 64 bits.
using Wide = __int128;

// Division rounded towards minus infinity; the divisor is positive.
Wide floorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// Division rounded towards plus infinity; the divisor is positive.
Wide ceilDiv(Wide a, Wide b)
{
    return -floorDiv(-a, b);
}

// The step numbers i for which start + dir * i lies in 0 .. limit - 1.
void stepsInside(std::int64_t start, int dir, std::int64_t limit, Wide& lo, Wide& hi)
{
    if (dir > 0) {
        lo = -start;
        hi = limit - 1 - start;
    } else {
        lo = start - (limit - 1);
        hi = start;
    }
}

}  // namespace

TCanvas::TCanvas(core::Raster& image, ChangedFn changed) : image_(&image), changed_(std::move(changed))
{
}

void TCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

// The line is walked along its major axis (the axis of the larger span; x on a
// tie). Step i, for i = 0 .. span - 1, colours the pixel whose major coordinate
// is start + i and whose minor coordinate is start + m(i), where
//
//     m(i) = floor((2 * i * minorSpan + majorSpan - 1) / (2 * majorSpan)),
//
// which is i * minorSpan / majorSpan rounded to the nearest integer, halves
// towards the start (the classic Bresenham choice). The end pixel, step
// `span`, is never coloured. Because m(i) is monotonic, the steps that land
// inside the picture form one interval; it is computed in closed form first,
// so a far-away end costs no more than a short line, and only that interval is
// walked with the usual integer error term.
void TCanvas::LineTo(int x, int y)
{
    const int fromX = penX_;
    const int fromY = penY_;
    MoveTo(x, y);
    lastLineSteps_ = 0;

    const std::int64_t dx = std::int64_t(x) - fromX;
    const std::int64_t dy = std::int64_t(y) - fromY;
    if (dx == 0 && dy == 0)
        return;

    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t majorStart = xMajor ? fromX : fromY;
    const std::int64_t minorStart = xMajor ? fromY : fromX;
    const std::int64_t majorLimit = xMajor ? image_->width() : image_->height();
    const std::int64_t minorLimit = xMajor ? image_->height() : image_->width();
    const int majorDir = dMajor > 0 ? 1 : -1;
    const int minorDir = dMinor < 0 ? -1 : 1;
    const std::int64_t majorSpan = dMajor < 0 ? -dMajor : dMajor;  // > 0
    const std::int64_t minorSpan = dMinor < 0 ? -dMinor : dMinor;  // <= majorSpan

    // Steps of the line, without its end.
    Wide lo = 0;
    Wide hi = majorSpan - 1;

    // Steps whose major coordinate lies inside the picture.
    Wide a, b;
    stepsInside(majorStart, majorDir, majorLimit, a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    if (lo > hi)
        return;

    // Steps whose minor coordinate lies inside: m(i) in [mLo, mHi].
    Wide mLo, mHi;
    stepsInside(minorStart, minorDir, minorLimit, mLo, mHi);
    if (minorSpan == 0) {
        if (mLo > 0 || mHi < 0)  // m(i) = 0 for every step
            return;
    } else {
        // m(i) >= k  <=>  i >= ((2k - 1) * majorSpan + 1) / (2 * minorSpan)
        // m(i) <= k  <=>  i <= ((2k + 1) * majorSpan) / (2 * minorSpan)
        lo = std::max(lo, ceilDiv((2 * mLo - 1) * majorSpan + 1, Wide(2) * minorSpan));
        hi = std::min(hi, floorDiv((2 * mHi + 1) * majorSpan, Wide(2) * minorSpan));
    }
    if (lo > hi)
        return;

    // Walk the steps lo .. hi. numerator(i) = 2 * i * minorSpan + majorSpan - 1
    // = m(i) * twoMajor + rest, 0 <= rest < twoMajor.
    const std::int64_t twoMajor = 2 * majorSpan;
    const std::int64_t twoMinor = 2 * minorSpan;
    const Wide numerator = 2 * lo * minorSpan + majorSpan - 1;
    std::int64_t m = std::int64_t(numerator / twoMajor);
    std::int64_t rest = std::int64_t(numerator % twoMajor);
    const std::int64_t first = std::int64_t(lo);
    const std::int64_t last = std::int64_t(hi);

    const core::Rgb colour = penColor_;
    core::Rgb* const pixels = image_->data();
    const std::int64_t rowLength = image_->width();
    auto plot = [&](std::int64_t major, std::int64_t minor) {
        const std::int64_t px = xMajor ? major : minor;
        const std::int64_t py = xMajor ? minor : major;
        pixels[py * rowLength + px] = colour;
    };

    const std::int64_t firstMinor = minorStart + minorDir * m;
    for (std::int64_t i = first;; ++i) {
        plot(majorStart + majorDir * i, minorStart + minorDir * m);
        if (i == last)
            break;
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            ++m;
        }
    }

    lastLineSteps_ = last - first + 1;  // the steps the loop above walked

    if (changed_) {
        const std::int64_t major0 = majorStart + majorDir * first;
        const std::int64_t major1 = majorStart + majorDir * last;
        const std::int64_t minor1 = minorStart + minorDir * m;
        const int x0 = int(xMajor ? major0 : firstMinor);
        const int y0 = int(xMajor ? firstMinor : major0);
        const int x1 = int(xMajor ? major1 : minor1);
        const int y1 = int(xMajor ? minor1 : major1);
        changed_(core::PixelRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
}
