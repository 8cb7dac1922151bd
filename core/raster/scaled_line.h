// SPDX-License-Identifier: GPL-3.0-or-later
// A line given in window pixels, as TCanvas::LineTo draws it, drawn at a
// device scale: between the device pixels of its end pixels, one stroke wide.
#pragma once

#include <functional>
#include <utility>

#include "device_scale.h"
#include "raster.h"

namespace core {

// The device pixels between which the line is walked. A stroke covers its
// window pixel's device pixels from strokeStart on, so a line walked towards
// smaller coordinates starts at the far side of its first stroke: then it
// covers the same device pixels along its length as the same line walked the
// other way, whose start pixel is coloured and whose end pixel is not.
std::pair<PixelPoint, PixelPoint> scaledLineEnds(const DeviceScale& scale, PixelPoint from, PixelPoint to);

// Draws the line from window pixel `from` (coloured) to `to` (not coloured)
// into a picture of device pixels. Returns the device pixels it changed;
// `band`, when given, is told them in pieces along the line (drawStrokeLine),
// each run as many device pixels long as TCanvas::bandSteps window pixels.
PixelRect drawScaledLine(Raster& device, const DeviceScale& scale, PixelPoint from, PixelPoint to, Rgb colour,
                         const std::function<void(const PixelRect&)>& band = {});

}  // namespace core
