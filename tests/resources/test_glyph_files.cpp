// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded button glyphs, loaded as the desktop loads them, are the
// core's drawings at scale 1 pixel for pixel, alpha included: the picture
// generator wrote them from it, and a change of the drawing without running
// it again shows here.
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

#include "device_scale.h"
#include "glyph_pictures.h"
#include "pictures.h"
#include "raster.h"

namespace {

struct GlyphFile {
    const char* path;
    core::Raster (*draw)(const core::DeviceScale&);
};

// Named by its resource path in the test's messages.
void PrintTo(const GlyphFile& file, std::ostream* out)
{
    *out << file.path;
}

class GlyphFileIsTheCoreDrawing : public testing::TestWithParam<GlyphFile> {};

TEST_P(GlyphFileIsTheCoreDrawing, PixelForPixel)
{
    const QImage file(QString::fromLatin1(GetParam().path));
    ASSERT_FALSE(file.isNull()) << GetParam().path << " did not load from the resources";
    const core::Raster drawn = GetParam().draw(core::DeviceScale());
    ASSERT_EQ(file.width(), drawn.width());
    ASSERT_EQ(file.height(), drawn.height());
    // QImage::pixel gives 0xAARRGGBB with straight alpha, as the core's glyphs hold it.
    const QImage argb = file.convertToFormat(QImage::Format_ARGB32);
    int different = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb inFile = argb.pixel(x, y);
            const core::Rgb inCore = drawn.pixel(x, y);
            if (inFile != inCore && ++different <= 10) {
                ADD_FAILURE() << "pixel (" << x << "," << y << "): file #" << std::hex << inFile << ", core #"
                              << inCore;
            }
        }
    }
    EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphFileIsTheCoreDrawing,
                         testing::Values(GlyphFile{kennlinien::pictures::closeGlyphPath, glyphs::closeGlyph},
                                         GlyphFile{kennlinien::pictures::retryGlyphPath, glyphs::retryGlyph}),
                         [](const testing::TestParamInfo<GlyphFile>& info) {
                             return info.index == 0 ? "close" : "retry";
                         });

}  // namespace
