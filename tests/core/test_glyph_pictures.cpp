// SPDX-License-Identifier: GPL-3.0-or-later
// The button glyphs drawn at the screen scales: their size, crisp pixels
// (opaque colours of the 1x drawing or transparent, nothing blended), the
// corners transparent, and outlines stroke() device pixels deep along their
// straight edges. (tests/resources checks that scale 1 is the committed
// PNG files pixel for pixel.)
#include "glyph_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device_scale.h"
#include "raster.h"

namespace {

using GlyphFn = core::Raster (*)(const core::DeviceScale&);

struct Glyph {
    const char* name;
    GlyphFn draw;
};

const Glyph glyphCases[] = {
    {"close", glyphs::closeGlyph}, {"retry", glyphs::retryGlyph}, {"full screen", glyphs::fullScreenGlyph}};
const double scales[] = {1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

const core::Rgb none = 0x00000000u;
const core::Rgb frame = core::rgb(104, 60, 24);
const core::Rgb opening = core::rgb(20, 20, 36);
const core::Rgb leaf = core::rgb(216, 144, 72);
const core::Rgb leafEdge = core::rgb(112, 60, 20);
const core::Rgb lampDark = core::rgb(0, 96, 0);
const core::Rgb lampLight = core::rgb(0, 232, 0);
const core::Rgb arrowFill = core::rgb(0, 192, 0);
const core::Rgb arrowEdge = core::rgb(0, 96, 0);
const core::Rgb markFill = core::rgb(255, 255, 255);
const core::Rgb markEdge = core::rgb(0, 0, 128);

// The pixels as runs: "3 x #ff006000 ...".
std::string describe(const std::vector<core::Rgb>& pixels)
{
    std::ostringstream text;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t n = 1;
        while (i + n < pixels.size() && pixels[i + n] == pixels[i])
            ++n;
        text << ' ' << n << " x #" << std::hex << pixels[i] << std::dec;
        i += n;
    }
    return text.str();
}

class ScaledGlyph : public testing::TestWithParam<double> {
protected:
    const core::DeviceScale scale{GetParam()};
};

TEST_P(ScaledGlyph, IsTheScaledSquare)
{
    for (const Glyph& g : glyphCases) {
        const core::Raster image = g.draw(scale);
        EXPECT_EQ(image.width(), scale.extent(glyphs::size)) << g.name;
        EXPECT_EQ(image.height(), scale.extent(glyphs::size)) << g.name;
        EXPECT_GE(image.width(), GetParam() * 18) << g.name;
    }
}

TEST_P(ScaledGlyph, HasTransparentCorners)
{
    for (const Glyph& g : glyphCases) {
        const core::Raster image = g.draw(scale);
        const int last = image.width() - 1;
        const std::pair<int, int> corners[] = {{0, 0}, {last, 0}, {0, last}, {last, last}};
        for (auto [x, y] : corners)
            EXPECT_EQ(core::alphaOf(image.pixel(x, y)), 0) << g.name << " corner " << x << "," << y;
    }
}

// Every pixel is transparent or one of the opaque colours of the 1x drawing,
// and every one of those colours is still there.
TEST_P(ScaledGlyph, UsesExactlyTheColoursOfTheOnePixelDrawing)
{
    for (const Glyph& g : glyphCases) {
        auto colours = [](const core::Raster& image) {
            std::set<core::Rgb> all;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    all.insert(image.pixel(x, y));
            return all;
        };
        const std::set<core::Rgb> one = colours(g.draw(core::DeviceScale()));
        for (core::Rgb c : one)
            EXPECT_TRUE(c == none || core::alphaOf(c) == 0xff) << g.name << " #" << std::hex << c;
        EXPECT_EQ(colours(g.draw(scale)), one) << g.name;
    }
}

// What a device row or column of a glyph must show, piece by piece: a colour
// and how many pixels of it.
constexpr int asStroke = 0;     // stroke() pixels
constexpr int oneOrMore = -1;   // one or more
constexpr int noneOrMore = -2;  // none or more

using Pattern = std::vector<std::pair<core::Rgb, int>>;

// Whether pixels[at..] are the pieces pattern[piece..], stroke() being w.
bool follows(const std::vector<core::Rgb>& pixels, std::size_t at, const Pattern& pattern, std::size_t piece, int w)
{
    if (piece == pattern.size())
        return at == pixels.size();
    const auto [colour, count] = pattern[piece];
    std::size_t run = 0;
    while (at + run < pixels.size() && pixels[at + run] == colour)
        ++run;
    if (count >= 0) {
        const std::size_t need = std::size_t(count == asStroke ? w : count);
        return run >= need && follows(pixels, at + need, pattern, piece + 1, w);
    }
    for (std::size_t n = count == oneOrMore ? 1 : 0; n <= run; ++n)
        if (follows(pixels, at + n, pattern, piece + 1, w))
            return true;
    return false;
}

// A straight stretch of outline: the device rows (or columns) of window row
// (or column) `at`, read from window pixel `from` to `to` (included).
struct Profile {
    const char* name;
    GlyphFn draw;
    bool inRow;
    int at;
    int from;
    int to;
    Pattern pattern;
};

const std::vector<Profile>& profiles()
{
    static const std::vector<Profile> table = {
        // The door frame's left side, then the dark opening.
        {"door frame, left", glyphs::closeGlyph, true, 12, 0, 5, {{none, oneOrMore}, {frame, asStroke}, {opening, oneOrMore}}},
        // The frame's top across the doorway, from above the frame.
        {"door frame, top", glyphs::closeGlyph, false, 9, 3, 8, {{none, oneOrMore}, {frame, asStroke}, {opening, oneOrMore}}},
        // The door leaf's free edge on the right, below the handle.
        {"door leaf, right", glyphs::closeGlyph, true, 14, 14, 17,
         {{leaf, oneOrMore}, {leafEdge, asStroke}, {none, oneOrMore}}},
        // The exit lamp from its top down through its lit middle: rim, light, rim.
        {"exit lamp", glyphs::closeGlyph, false, 6, 0, 2,
         {{lampDark, asStroke}, {lampLight, oneOrMore}, {lampDark, asStroke}}},
        // The first arrow's shaft over the top, three window pixels deep.
        {"arrow, top", glyphs::retryGlyph, false, 8, 0, 6,
         {{none, oneOrMore}, {arrowEdge, asStroke}, {arrowFill, noneOrMore}, {arrowEdge, asStroke}, {none, oneOrMore}}},
        // Its shaft down the right side, three window pixels wide.
        {"arrow, right", glyphs::retryGlyph, true, 7, 10, 17,
         {{none, oneOrMore}, {arrowEdge, asStroke}, {arrowFill, noneOrMore}, {arrowEdge, asStroke}, {none, oneOrMore}}},
        // The top left corner mark's arm across, three window pixels deep.
        {"corner mark, across", glyphs::fullScreenGlyph, false, 4, 0, 4,
         {{none, oneOrMore}, {markEdge, asStroke}, {markFill, noneOrMore}, {markEdge, asStroke}, {none, oneOrMore}}},
        // The bottom right mark's arm down, three window pixels wide.
        {"corner mark, down", glyphs::fullScreenGlyph, true, 13, 12, 17,
         {{none, oneOrMore}, {markEdge, asStroke}, {markFill, noneOrMore}, {markEdge, asStroke}, {none, oneOrMore}}},
        // The square in the middle, from its left through to its right.
        {"square", glyphs::fullScreenGlyph, true, 8, 5, 12,
         {{none, oneOrMore}, {markEdge, asStroke}, {markFill, oneOrMore}, {markEdge, asStroke}, {none, oneOrMore}}},
    };
    return table;
}

TEST_P(ScaledGlyph, OutlinesAreStrokeDeepAlongStraightEdges)
{
    for (const Profile& p : profiles()) {
        SCOPED_TRACE(p.name);
        const core::Raster image = p.draw(scale);
        for (int line = scale.edge(p.at); line < scale.edge(p.at + 1); ++line) {
            std::vector<core::Rgb> pixels;
            for (int k = scale.edge(p.from); k < scale.edge(p.to + 1); ++k)
                pixels.push_back(p.inRow ? image.pixel(k, line) : image.pixel(line, k));
            EXPECT_TRUE(follows(pixels, 0, p.pattern, 0, scale.stroke())) << "device line " << line << ":"
                                                                          << describe(pixels);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledGlyph, testing::ValuesIn(scales),
                         [](const testing::TestParamInfo<double>& info) {
                             std::ostringstream name;
                             name << 'x' << std::lround(info.param * 100);
                             return name.str();
                         });

}  // namespace
