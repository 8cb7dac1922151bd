// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace pictures {

// The 200 x 150 circuit picture of the measuring set-up: black on white,
// every element at fixed pixel positions.
QImage circuitPicture();

}  // namespace pictures
