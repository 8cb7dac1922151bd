// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit picture of the measuring set-up, the one drawing that both
// front ends show: the desktop through the PNG file the picture generator
// writes from it (resources/pictures/schaltplan.png), the page through the
// bindings' copy of its pixels.
#pragma once

#include "raster.h"

namespace circuit {

inline constexpr int width = 200;   // pixels
inline constexpr int height = 150;  // pixels

// Black on white (circuit::ink on circuit::paper), every element at fixed
// pixel positions, the text set from our own bitmap letters.
core::Raster circuitPicture();

}  // namespace circuit
