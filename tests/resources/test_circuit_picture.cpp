// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded circuit picture, loaded as the desktop loads it, is the core's
// drawing pixel for pixel, so that the desktop and the page show the same
// picture. What the drawing holds, element by element, is checked in
// tests/core/test_circuit_drawing.cpp.
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "circuit_picture.h"
#include "pictures.h"
#include "raster.h"

namespace {

constexpr int pictureWidth = 200;
constexpr int pictureHeight = 150;

class CircuitPicture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        picture = new QImage(QString::fromLatin1(kennlinien::pictures::circuitPath));
    }
    static void TearDownTestSuite()
    {
        delete picture;
        picture = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(picture->isNull()) << "the circuit picture did not load from the resources";
        ASSERT_EQ(picture->size(), QSize(pictureWidth, pictureHeight));
    }

    static std::string where(int x, int y)
    {
        char text[32];
        std::snprintf(text, sizeof text, "(%d,%d)", x, y);
        return text;
    }

    static QImage* picture;
};

QImage* CircuitPicture::picture = nullptr;

TEST_F(CircuitPicture, IsEmbeddedUnderItsResourcePath)
{
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(kennlinien::pictures::circuitPath)));
    EXPECT_EQ(picture->width(), 200);
    EXPECT_EQ(picture->height(), 150);
}

TEST_F(CircuitPicture, HoldsOnlyBlackAndWhite)
{
    int others = 0;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const QRgb c = picture->pixel(x, y);
            if (c != qRgb(0, 0, 0) && c != qRgb(255, 255, 255)) {
                if (++others <= 5) {
                    ADD_FAILURE() << "pixel " << where(x, y) << " is #" << std::hex << c;
                }
            }
        }
    }
    EXPECT_EQ(others, 0);
}

// The file is what the picture generator wrote from the core's drawing; a
// change of the drawing without running it again shows here.
TEST_F(CircuitPicture, IsTheCoreDrawingPixelForPixel)
{
    const core::Raster drawn = circuit::circuitPicture();
    ASSERT_EQ(drawn.width(), picture->width());
    ASSERT_EQ(drawn.height(), picture->height());
    int different = 0;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            // Both are 0xffRRGGBB.
            const QRgb inFile = picture->pixel(x, y);
            const core::Rgb inCore = drawn.pixel(x, y);
            if (inFile != inCore && ++different <= 10) {
                ADD_FAILURE() << "pixel " << where(x, y) << ": file #" << std::hex << inFile
                              << ", core #" << inCore;
            }
        }
    }
    EXPECT_EQ(different, 0);
}

}  // namespace
