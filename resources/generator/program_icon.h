// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace pictures {

// The program icon: a blue solar cell in
// front of the sun, transparent around the drawing. At 32 px it is drawn
// without anti-aliasing in a handful of the standard 16 colours; larger sizes
// are the same drawing, scaled and smoothed. resources/pictures/icon.svg is the
// same motif written by hand in the same 32 x 32 units.
QImage programIcon(int size);

}  // namespace pictures
