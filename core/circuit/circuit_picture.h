// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit picture of the measuring set-up, the one drawing that both
// front ends show: the desktop through the PNG file the picture generator
// writes from it (resources/pictures/schaltplan.png), the page through the
// bindings' copy of its pixels.
#pragma once

#include "device_scale.h"
#include "raster.h"

namespace circuit {

inline constexpr int width = 200;   // window pixels
inline constexpr int height = 150;  // window pixels

// Black on white (circuit::ink on circuit::paper), every element at fixed
// pixel positions, the text set from our own bitmap letters: width x height
// pixels.
core::Raster circuitPicture();

// The same drawing at a device scale, scale.extent(width) x
// scale.extent(height) device pixels: every line stroke() device pixels wide,
// the circles rings of the scaled radius, the letters strokes joining their
// pixels. At scale 1 it is the picture above.
core::Raster circuitPicture(const core::DeviceScale& scale);

}  // namespace circuit
