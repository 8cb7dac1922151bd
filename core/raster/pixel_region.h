// SPDX-License-Identifier: GPL-3.0-or-later
// PixelRegion: the part of a picture to repaint, as a few rectangles.
//
// A slider step changes pixels along four thin lines; one rectangle around
// them spans the plot from the origin to the operating point. A region keeps
// the rectangles the lines were drawn in and joins two of them only where the
// joined rectangle costs less to repaint than the pair (its area is at most
// the two areas plus the price of one more rectangle), so that neighbouring
// pieces of a flat line become one rectangle and the steps of a steep one
// stay apart. Every pixel of an added rectangle stays inside some rectangle
// of the region: joining only grows them.
//
// Adding a rectangle only notes it and grows the bounds; the joins are done
// when the rectangles are first read (or when many wait), one rectangle after
// the other in the order added, so the region comes out as if each had been
// joined at once. The desktop reads only the bounds and never pays for them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "raster.h"

namespace core {

class PixelRegion {
public:
    // At most this many rectangles; past it a new rectangle is joined with the
    // one it enlarges least.
    static constexpr std::size_t capacity = 48;
    // The price of one more rectangle, in pixels of area: what a front end
    // pays per rectangle besides copying its pixels.
    static constexpr long long defaultRectCost = 512;
    // Rectangles noted and not yet joined in, at most; the next one joins
    // them first. A step of the sweep adds a few dozen.
    static constexpr std::size_t waitingCapacity = 128;

    explicit PixelRegion(long long rectCost = defaultRectCost) : rectCost_(rectCost) {}

    bool isEmpty() const { return count_ == 0 && waiting_ == 0; }
    std::size_t size() const
    {
        settleIfWaiting();
        return count_;
    }
    const PixelRect* begin() const
    {
        settleIfWaiting();
        return rects_.data();
    }
    const PixelRect* end() const
    {
        settleIfWaiting();
        return rects_.data() + count_;
    }
    const PixelRect& operator[](std::size_t i) const
    {
        settleIfWaiting();
        return rects_[i];
    }

    // The smallest rectangle holding the whole region (empty when it is).
    const PixelRect& bounds() const { return bounds_; }

    void clear()
    {
        count_ = 0;
        waiting_ = 0;
        bounds_ = {};
    }

    // Adds a rectangle (an empty one adds nothing).
    void add(PixelRect rect)
    {
        if (rect.isEmpty())
            return;
        // A rectangle inside the region is inside its bounds too, so the
        // bounds are those of every rectangle added.
        bounds_ = bounds_.united(rect);
        if (waiting_ == waitingCapacity)
            settle();
        waitingRects_[waiting_++] = rect;
    }

    // Whether pixel (x, y) lies in one of the rectangles.
    bool contains(int x, int y) const
    {
        for (const PixelRect& r : *this)
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
                return true;
        return false;
    }

    // The pixels of all rectangles together, overlaps counted twice: what a
    // front end copies when it repaints the region rectangle by rectangle.
    long long area() const
    {
        long long sum = 0;
        for (const PixelRect& r : *this)
            sum += area(r);
        return sum;
    }

    static long long area(const PixelRect& r) { return static_cast<long long>(r.width()) * r.height(); }

    // Whether one rectangle around both costs no more to repaint than the
    // two; neither may be empty (the region keeps none). Worked out directly,
    // as it is asked for every pair the region weighs.
    bool cheaperJoined(const PixelRect& a, const PixelRect& b) const
    {
        const long long width = std::max(a.right, b.right) - std::min(a.left, b.left) + 1;
        const long long height = std::max(a.bottom, b.bottom) - std::min(a.top, b.top) + 1;
        return width * height <= filledArea(a) + filledArea(b) + rectCost_;
    }

private:
    static long long filledArea(const PixelRect& r)
    {
        return static_cast<long long>(r.right - r.left + 1) * (r.bottom - r.top + 1);
    }

    void settleIfWaiting() const
    {
        if (waiting_ > 0)
            settle();
    }

    // Joins the waiting rectangles in, in the order they were added. Kept
    // out of line, so that add() stays a few instructions where it is
    // inlined (callgrind: about 170,000 fewer over 200 window steps).
    [[gnu::noinline]] void settle() const
    {
        for (std::size_t k = 0; k < waiting_; ++k)
            join(waitingRects_[k]);
        waiting_ = 0;
    }

    // Puts one rectangle into the region, joining it with those it is
    // cheaper joined with.
    void join(PixelRect rect) const
    {
        for (std::size_t i = 0; i < count_; ++i) {
            const PixelRect& r = rects_[i];
            if (rect.left >= r.left && rect.right <= r.right && rect.top >= r.top && rect.bottom <= r.bottom)
                return;  // nothing new
        }
        // Join while some rectangle is cheaper joined than apart; each join
        // can make another one worth it.
        for (std::size_t i = 0; i < count_;) {
            if (cheaperJoined(rects_[i], rect)) {
                rect = rects_[i].united(rect);
                remove(i);
                i = 0;
            } else {
                ++i;
            }
        }
        if (count_ == capacity) {
            std::size_t best = 0;
            long long bestGrowth = -1;
            for (std::size_t i = 0; i < count_; ++i) {
                const long long growth = area(rects_[i].united(rect)) - area(rects_[i]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    best = i;
                    bestGrowth = growth;
                }
            }
            rect = rects_[best].united(rect);
            remove(best);
        }
        rects_[count_++] = rect;
    }

    void remove(std::size_t i) const { rects_[i] = rects_[--count_]; }

    // The joined rectangles and those waiting are worked out on reading, so
    // they change behind the const readers.
    mutable std::array<PixelRect, capacity> rects_{};
    mutable std::size_t count_ = 0;
    mutable std::array<PixelRect, waitingCapacity> waitingRects_{};
    mutable std::size_t waiting_ = 0;
    PixelRect bounds_;
    long long rectCost_;
};

// The runs of one line as they come, each joined with the one before where
// the region would join the two, and handed to the region as a few longer
// rectangles when the line ends: the region weighs each rectangle it gets
// against all it keeps, and most runs of a line end up joined with their
// neighbour anyway (all of a flat line's, pairs of a 45-degree line's).
class LineRuns {
public:
    void add(PixelRegion& region, const PixelRect& run)
    {
        if (run.isEmpty())
            return;
        if (joined_.isEmpty() || region.cheaperJoined(joined_, run)) {
            joined_ = joined_.united(run);
            return;
        }
        region.add(joined_);
        joined_ = run;
    }

    // The line is drawn: what is left goes to the region.
    void end(PixelRegion& region)
    {
        region.add(joined_);
        joined_ = {};
    }

private:
    PixelRect joined_;
};

}  // namespace core
