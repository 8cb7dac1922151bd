// SPDX-License-Identifier: GPL-3.0-or-later
// How a picture laid out in window pixels is drawn on a screen with more (or
// fewer) device pixels per window pixel: 1.25, 1.5, 2 ... as the desktop's
// scale factor or the browser's device pixel ratio says.
//
// Every stroke that is one window pixel wide becomes stroke() device pixels,
// the same number everywhere, so that at 1.5 no line comes out one device
// pixel here and two there. Positions are rounded, widths are not scaled.
// At a factor of 1 every function is the identity (stroke 1).
#pragma once

#include <cmath>

#include "raster.h"

namespace core {

class DeviceScale {
public:
    // Factors outside 0.5 .. 6, and anything that is not a number, are taken
    // as the nearest bound or as 1: a front end then stretches the picture.
    explicit DeviceScale(double factor = 1.0) : factor_(clamped(factor))
    {
        stroke_ = std::max(1, int(std::floor(factor_ + 0.5)));
    }

    double factor() const { return factor_; }
    bool isOne() const { return factor_ == 1.0; }

    // The width of every one-pixel stroke in device pixels: the factor
    // rounded, halves up (1.25 -> 1, 1.5 and 1.75 -> 2, 2.5 -> 3), at least 1.
    int stroke() const { return stroke_; }

    // The device pixels that cover `logical` window pixels: rounded up, so
    // that the whole window area is covered.
    int extent(int logical) const { return int(std::ceil(logical * factor_)); }

    // The first device pixel of a stroke of stroke() pixels that stands for
    // window pixel p; the stroke is centred on p's middle, (p + 0.5) * factor.
    int strokeStart(int p) const { return int(std::floor((p + 0.5) * factor_ - stroke_ / 2.0 + 0.5)); }

    // The device position of the border between window pixels p - 1 and p,
    // for areas (fills) rather than strokes.
    int edge(int p) const { return int(std::floor(p * factor_ + 0.5)); }

    // The window pixels that a rectangle of device pixels touches, for a front
    // end that asks for repaints in window pixels.
    PixelRect toLogical(const PixelRect& device) const
    {
        if (device.isEmpty())
            return {};
        // Device pixel d covers window positions d / factor up to (d + 1) / factor.
        auto last = [this](int d) { return int(std::ceil((d + 1) / factor_)) - 1; };
        return {int(std::floor(device.left / factor_)), int(std::floor(device.top / factor_)), last(device.right),
                last(device.bottom)};
    }

    friend bool operator==(const DeviceScale& a, const DeviceScale& b) { return a.factor_ == b.factor_; }

private:
    static double clamped(double factor)
    {
        if (!std::isfinite(factor))
            return 1.0;
        return std::min(6.0, std::max(0.5, factor));
    }

    double factor_;
    int stroke_ = 1;
};

}  // namespace core
