// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace pictures {

// The glyphs of the two kinds of button as the core draws them at scale 1,
// 18 x 18 with transparency.
QImage closeGlyph();  // an open doorway, the door swung open, a green exit lamp above
QImage retryGlyph();  // two green arrows chasing each other in a circle

}  // namespace pictures
