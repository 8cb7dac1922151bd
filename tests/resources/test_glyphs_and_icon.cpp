// SPDX-License-Identifier: GPL-3.0-or-later
// The button glyphs and the program icon, loaded through the
// resource system.
#include "pictures.h"

#include <QIcon>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

bool isGreen(QRgb c)
{
    return qAlpha(c) >= 128 && qGreen(c) >= 96 && qGreen(c) > qRed(c) + 48
           && qGreen(c) > qBlue(c) + 48;
}

int count(const QImage& image, bool (*pred)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pred(image.pixel(x, y));
    return n;
}

class ButtonGlyph : public testing::TestWithParam<const char*> {};

TEST_P(ButtonGlyph, Is18By18WithTransparencyAndGreen)
{
    const QImage glyph(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(glyph.isNull()) << GetParam() << " did not load from the resources";
    EXPECT_EQ(glyph.size(), QSize(18, 18));
    EXPECT_TRUE(glyph.hasAlphaChannel());
    const QImage argb = glyph.convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(count(argb, [](QRgb c) { return qAlpha(c) == 0; }), 0) << "no transparent pixel";
    EXPECT_GT(count(argb, [](QRgb c) { return qAlpha(c) == 255; }), 0) << "no opaque pixel";
    EXPECT_GT(count(argb, isGreen), 0) << "no green: the exit lamp or the arrows";
}

INSTANTIATE_TEST_SUITE_P(Pictures, ButtonGlyph,
                         testing::Values(kennlinien::pictures::closeGlyphPath,
                                         kennlinien::pictures::retryGlyphPath));

TEST(ProgramIcon, Is32By32TransparentOutsideWithAtMost16Colours)
{
    const QImage icon(QString::fromLatin1(kennlinien::pictures::iconPath));
    ASSERT_FALSE(icon.isNull()) << "the icon did not load from the resources";
    EXPECT_EQ(icon.size(), QSize(32, 32));
    ASSERT_TRUE(icon.hasAlphaChannel());
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        EXPECT_EQ(qAlpha(argb.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();

    // Counting "transparent" as one of the colours, as a 16-colour icon with
    // its mask would show it; only fully transparent or fully opaque pixels.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb c = argb.pixel(x, y);
            EXPECT_TRUE(qAlpha(c) == 0 || qAlpha(c) == 255) << "half-transparent at " << x << "," << y;
            colours.insert(qAlpha(c) == 0 ? 0u : c);
        }
    }
    EXPECT_LE(colours.size(), 16);
    EXPECT_GT(count(argb, [](QRgb c) { return qAlpha(c) == 255 && qBlue(c) >= 128 && qRed(c) < 64; }),
              100)
        << "where is the blue cell?";
}

TEST(ProgramIcon, IsOfferedAsAnIcon)
{
    const QIcon icon = kennlinien::pictures::windowIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
}

}  // namespace
