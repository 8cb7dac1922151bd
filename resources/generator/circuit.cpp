// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit picture is drawn by the core; here its pixels become the image
// that is written to schaltplan.png.
#include "circuit.h"

#include <stdexcept>
#include <string>

#include "circuit_picture.h"
#include "pixel_picture.h"

namespace pictures {

namespace {
constexpr uchar whiteIndex = 0;
constexpr uchar blackIndex = 1;
}  // namespace

QImage circuitPicture()
{
    const core::Raster drawn = circuit::circuitPicture();
    QImage image(drawn.width(), drawn.height(), QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const core::Rgb colour = drawn.pixel(x, y);
            // A two-colour file holds nothing else: any other colour is a
            // mistake in the drawing.
            if (colour != circuit::paper && colour != circuit::ink)
                throw std::logic_error("the circuit picture has a pixel neither black nor white at ("
                                       + std::to_string(x) + ", " + std::to_string(y) + ")");
            image.setPixel(x, y, colour == circuit::ink ? blackIndex : whiteIndex);
        }
    }
    return image.convertToFormat(QImage::Format_Mono, image.colorTable());
}

}  // namespace pictures
