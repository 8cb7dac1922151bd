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

// The line is walked along its major axis (the axis of the larger span; x on a
// tie). Step i, for i = 0 .. span - 1, reaches the pixel whose major coordinate
// is start + i and whose minor coordinate is start + m(i), where
//
//     m(i) = floor((2 * i * minorSpan + majorSpan - 1) / (2 * majorSpan)),
//
// which is i * minorSpan / majorSpan rounded to the nearest integer, halves
// towards the start (the classic Bresenham choice). The end pixel, step
// `span`, is never reached. Because m(i) is monotonic, the steps that land
// inside the picture form one interval; it is computed in closed form first,
// so a far-away end costs no more than a short line, and only that interval is
// walked with the usual integer error term.
//
// `reach` widens the minor range of the picture downwards (or leftwards) by
// that many pixels, for a stroke that colours more than the walked pixel.
// `band` is told, after the pixels, the bounding rectangle of each run of at
// most `bandSteps` walked pixels in turn: a long slanted line is covered by
// small rectangles along it rather than by one large one.
struct Walk {
    bool xMajor = true;
    long long steps = 0;          // 0: nothing inside
    core::PixelRect walked;       // bounding rectangle of the walked pixels
};

template <class Visit, class Band>
Walk walkLine(core::PixelPoint from, core::PixelPoint to, int width, int height, int reach, int bandSteps,
              Visit visit, Band band)
{
    Walk walk;
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    if (dx == 0 && dy == 0)
        return walk;

    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    walk.xMajor = xMajor;
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t majorStart = xMajor ? from.x : from.y;
    const std::int64_t minorStart = xMajor ? from.y : from.x;
    const std::int64_t majorLimit = xMajor ? width : height;
    const std::int64_t minorLimit = (xMajor ? height : width) + reach;
    const std::int64_t minorShift = reach;  // the minor range starts at -reach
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
        return walk;

    // Steps whose minor coordinate lies inside: m(i) in [mLo, mHi].
    Wide mLo, mHi;
    stepsInside(minorStart + minorShift, minorDir, minorLimit, mLo, mHi);
    if (minorSpan == 0) {
        if (mLo > 0 || mHi < 0)  // m(i) = 0 for every step
            return walk;
    } else {
        // m(i) >= k  <=>  i >= ((2k - 1) * majorSpan + 1) / (2 * minorSpan)
        // m(i) <= k  <=>  i <= ((2k + 1) * majorSpan) / (2 * minorSpan)
        lo = std::max(lo, ceilDiv((2 * mLo - 1) * majorSpan + 1, Wide(2) * minorSpan));
        hi = std::min(hi, floorDiv((2 * mHi + 1) * majorSpan, Wide(2) * minorSpan));
    }
    if (lo > hi)
        return walk;

    // Walk the steps lo .. hi. numerator(i) = 2 * i * minorSpan + majorSpan - 1
    // = m(i) * twoMajor + rest, 0 <= rest < twoMajor.
    const std::int64_t twoMajor = 2 * majorSpan;
    const std::int64_t twoMinor = 2 * minorSpan;
    const Wide numerator = 2 * lo * minorSpan + majorSpan - 1;
    std::int64_t m = std::int64_t(numerator / twoMajor);
    std::int64_t rest = std::int64_t(numerator % twoMajor);
    const std::int64_t first = std::int64_t(lo);
    const std::int64_t last = std::int64_t(hi);

    const std::int64_t firstMinor = minorStart + minorDir * m;
    // The walked pixels are monotonic in both coordinates, so a run's
    // bounding rectangle is spanned by its first and last pixel.
    const auto runRect = [&](std::int64_t major0, std::int64_t minor0, std::int64_t major1, std::int64_t minor1) {
        const int x0 = int(xMajor ? major0 : minor0);
        const int y0 = int(xMajor ? minor0 : major0);
        const int x1 = int(xMajor ? major1 : minor1);
        const int y1 = int(xMajor ? minor1 : major1);
        return core::PixelRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    };
    // Runs of at most bandSteps steps; inside a run the walk is the plain one.
    const auto advance = [&] {
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            ++m;
        }
    };
    for (std::int64_t i = first;;) {
        const std::int64_t runEnd = std::min<std::int64_t>(last, i + bandSteps - 1);
        const std::int64_t runMajor = majorStart + majorDir * i;
        const std::int64_t runMinor = minorStart + minorDir * m;
        for (;; ++i) {
            const std::int64_t major = majorStart + majorDir * i;
            const std::int64_t minor = minorStart + minorDir * m;
            visit(int(xMajor ? major : minor), int(xMajor ? minor : major));
            if (i == runEnd)
                break;
            advance();
        }
        band(runRect(runMajor, runMinor, majorStart + majorDir * i, minorStart + minorDir * m));
        if (i == last)
            break;
        ++i;
        advance();
    }

    walk.steps = last - first + 1;
    const std::int64_t major0 = majorStart + majorDir * first;
    const std::int64_t major1 = majorStart + majorDir * last;
    const std::int64_t minor1 = minorStart + minorDir * m;
    const int x0 = int(xMajor ? major0 : firstMinor);
    const int y0 = int(xMajor ? firstMinor : major0);
    const int x1 = int(xMajor ? major1 : minor1);
    const int y1 = int(xMajor ? minor1 : major1);
    walk.walked = core::PixelRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    return walk;
}

}  // namespace

namespace core {

TCanvas::TCanvas(core::Raster& image, ChangedFn changed) : image_(&image), changed_(std::move(changed))
{
}

void TCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y)
{
    const core::PixelPoint from = penPos();
    MoveTo(x, y);

    const core::Rgb colour = penColor_;
    core::Rgb* const pixels = image_->data();
    const std::size_t rowLength = std::size_t(image_->width());
    const Walk walk = walkLine(
        from, {x, y}, image_->width(), image_->height(), 0, bandSteps_,
        [&](int px, int py) { pixels[std::size_t(py) * rowLength + std::size_t(px)] = colour; },
        [&](const core::PixelRect& band) {
            if (changed_)
                changed_(band);
        });
    lastLineSteps_ = walk.steps;
    if (lineDrawn_)
        lineDrawn_(from, {x, y}, colour);
}

PixelRect drawStrokeLine(Raster& image, PixelPoint from, PixelPoint to, int stroke, Rgb colour, int bandSteps,
                         const std::function<void(const PixelRect&)>& band)
{
    stroke = std::max(stroke, 1);
    const int width = image.width();
    const int height = image.height();
    Rgb* const pixels = image.data();
    bool xMajor = true;
    // The walked pixels may lie up to stroke - 1 above (or left of) the
    // picture and still colour some of it.
    const auto visitBand = [&](int px, int py) {
        for (int k = 0; k < stroke; ++k) {
            const int bx = xMajor ? px : px + k;
            const int by = xMajor ? py + k : py;
            if (bx >= 0 && bx < width && by >= 0 && by < height)
                pixels[std::size_t(by) * std::size_t(width) + std::size_t(bx)] = colour;
        }
    };
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // A run's rectangle across the whole stroke, inside the picture.
    const auto widened = [&](PixelRect rect) {
        if (xMajor)
            rect.bottom += stroke - 1;
        else
            rect.right += stroke - 1;
        return rect.intersected(image.rect());
    };
    const Walk walk = walkLine(from, to, width, height, stroke - 1, std::max(bandSteps, 1), visitBand,
                               [&](const PixelRect& run) {
                                   const PixelRect covered = widened(run);
                                   if (band && !covered.isEmpty())
                                       band(covered);
                               });
    if (walk.steps == 0)
        return {};
    return widened(walk.walked);
}

}  // namespace core
