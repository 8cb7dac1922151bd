// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit picture of the measuring set-up, the one drawing that both
// front ends show at the screen's scale: the desktop draws it with
// circuitPicture(scale) (desktop/circuit_overlay.cpp), the page through the
// bindings' copy of its pixels (kl_circuit_picture). The picture generator
// writes it at scale 1 as resources/pictures/schaltplan.png.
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
