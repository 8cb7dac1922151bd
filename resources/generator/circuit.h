// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace pictures {

// The 200 x 150 circuit picture of the measuring set-up, as the core draws
// it (core/circuit/), in a 1-bit image with a two-entry palette: white, black.
QImage circuitPicture();

}  // namespace pictures
