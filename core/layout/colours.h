// SPDX-License-Identifier: GPL-3.0-or-later
// The window's colours, one table for both front ends.
#pragma once

#include "raster.h"

namespace colours {

inline constexpr core::Rgb moneyGreen = core::rgb(192, 220, 192);  // window background
inline constexpr core::Rgb cream = core::rgb(255, 251, 240);       // value displays
// The curves' colours, shared by the plot and its legend, and the window's
// text colours.
inline constexpr core::Rgb navy = core::rgb(0, 0, 128);     // characteristic; window font
inline constexpr core::Rgb olive = core::rgb(128, 128, 0);  // load line; "R in Ohm"
inline constexpr core::Rgb maroon = core::rgb(128, 0, 0);   // power curve; "P in W"
inline constexpr core::Rgb black = core::rgb(0, 0, 0);      // group captions, level group

}  // namespace colours
