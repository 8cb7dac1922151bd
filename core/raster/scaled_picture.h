// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the core's kept at the screen's scale: drawn when it is first
// asked for and again only when the scale changes. Both front ends keep the
// circuit picture and the button glyphs in one each.
#pragma once

#include <functional>
#include <utility>

#include "device_scale.h"
#include "raster.h"

namespace core {

class ScaledPicture {
public:
    using Draw = std::function<Raster(const DeviceScale&)>;

    explicit ScaledPicture(Draw draw) : draw_(std::move(draw)) {}

    // The picture at `scale`, drawn now when the last one was drawn at another
    // scale or none was drawn yet. Valid until a call with another scale.
    const Raster& at(const DeviceScale& scale)
    {
        if (drawings_ == 0 || !(scale == scale_)) {
            picture_ = draw_(scale);
            scale_ = scale;
            ++drawings_;
        }
        return picture_;
    }

    // How often it has drawn: a front end that converts the picture into a
    // form of its own converts it again when this has changed.
    int drawings() const { return drawings_; }

private:
    Draw draw_;
    DeviceScale scale_{1};
    Raster picture_;
    int drawings_ = 0;
};

}  // namespace core
