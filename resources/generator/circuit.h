#pragma once

#include <QImage>

namespace pictures {

// The 200 x 150 circuit picture of the measuring set-up (spec Part 3.2,
// "The circuit picture"): black on white, every element at its listed pixels.
QImage circuitPicture();

}  // namespace pictures
