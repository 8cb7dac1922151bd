// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit picture drawn at the screen scales in use: every straight
// stroke stroke() device pixels across at every place along it, the circles
// rings of that width, only black and white, and at the whole-number scales
// the upright and level strokes exactly where the 1x strokes are, enlarged.
// The places measured are written out here in window pixels, each with room
// of two window pixels on either side that holds nothing else.
#include "circuit_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device_scale.h"
#include "raster.h"

namespace {

const core::Rgb black = core::rgb(0, 0, 0);
const core::Rgb white = core::rgb(255, 255, 255);

const double scales[] = {1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// Runs of black pixels, as (first, length), along a device row (or column)
// `line`, from position `from` up to but not including `to`.
std::vector<std::pair<int, int>> blackRuns(const core::Raster& image, int line, int from, int to, bool inRow)
{
    std::vector<std::pair<int, int>> runs;
    for (int k = from; k < to; ++k) {
        const bool ink = (inRow ? image.pixel(k, line) : image.pixel(line, k)) == black;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == k)
            ++runs.back().second;
        else
            runs.push_back({k, 1});
    }
    return runs;
}

std::string describe(const std::vector<std::pair<int, int>>& runs)
{
    std::ostringstream text;
    for (auto [first, length] : runs)
        text << ' ' << length << " from " << first;
    return runs.empty() ? " none" : text.str();
}

// A level (or upright) stroke: its row (column) `at`, and the stretch of
// columns (rows) `from` .. `to` along it where it is measured.
struct Straight {
    const char* name;
    bool level;
    int at;
    int from;
    int to;
};

const Straight straights[] = {
    {"bottom wire", true, 131, 64, 115},
    {"top wire", true, 28, 33, 62},
    {"cell, left side", false, 20, 56, 100},
    {"cell, right side", false, 40, 56, 100},
    {"cell, bottom side left of the lead", true, 102, 22, 27},
    {"cell, bottom side right of the lead", true, 102, 33, 38},
    {"resistor, left side above the arrow", false, 110, 61, 74},
    {"resistor, left side below the arrow", false, 110, 84, 93},
    {"resistor, right side above the arrow", false, 126, 61, 65},
    {"resistor, right side below the arrow", false, 126, 76, 93},
    {"voltmeter, lower lead", false, 165, 92, 112},
    {"voltmeter, upper lead", true, 43, 123, 162},
    // Strokes of the letters, away from where they meet other strokes.
    {"\"L\" of \"Last\", its stem", false, 130, 90, 97},
    {"\"T\" of \"Tarvo-\", its stem", false, 50, 66, 72},
    {"\"I\" of the current, its stem", false, 77, 113, 120},
    {"\"U\", its left side", false, 189, 71, 77},
    {"\"-\" after \"Tarvo\"", true, 70, 82, 84},
};

// The adjustment arrow, one window pixel per column from (99,85) up to
// (136,64): its row in column x, and the columns measured, left of the
// resistor and between the resistor and the arrow's head.
int arrowRow(int x)
{
    return 85 - int(std::lround(21.0 * (x - 99) / 37.0));
}
const std::pair<int, int> arrowStretches[] = {{101, 107}, {128, 129}};

// The quarters of a circle about its four axes; in the top and bottom one the
// ring runs across the device columns, in the left and right one across rows.
enum class Quarter { Top, Bottom, Left, Right };

const char* nameOf(Quarter q)
{
    switch (q) {
    case Quarter::Top:
        return "top";
    case Quarter::Bottom:
        return "bottom";
    case Quarter::Left:
        return "left";
    case Quarter::Right:
        return "right";
    }
    return "?";
}

// Where a wire or lead meets a circle: its quarter and the window columns (or
// rows) it covers there, left out of the width measurements, since there the
// run across the ring goes on into the wire.
struct Joint {
    Quarter quarter;
    int from;
    int to;
};

// A circle: centre and radius in window pixels.
struct Circle {
    const char* name;
    int cx;
    int cy;
    int radius;
    std::vector<Joint> joints;
};

const Circle circles[] = {
    {"ammeter", 78, 28, 13, {{Quarter::Left, 27, 29}, {Quarter::Right, 27, 29}}},
    {"voltmeter", 164, 75, 14, {{Quarter::Top, 163, 165}, {Quarter::Bottom, 164, 166}}},
};

bool atJoint(const Circle& c, Quarter q, const core::DeviceScale& scale, int device)
{
    for (const Joint& j : c.joints)
        if (j.quarter == q && device >= scale.edge(j.from) && device < scale.edge(j.to + 1))
            return true;
    return false;
}

class ScaledCircuit : public testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        static std::map<double, core::Raster> drawn;
        auto found = drawn.find(GetParam());
        if (found == drawn.end())
            found = drawn.emplace(GetParam(), circuit::circuitPicture(scale)).first;
        picture = &found->second;
    }

    const core::DeviceScale scale{GetParam()};
    const core::Raster* picture = nullptr;
};

TEST_P(ScaledCircuit, CoversTheScaledWindowArea)
{
    EXPECT_EQ(picture->width(), scale.extent(circuit::width));
    EXPECT_EQ(picture->height(), scale.extent(circuit::height));
    EXPECT_GE(picture->width(), GetParam() * circuit::width);
    EXPECT_GE(picture->height(), GetParam() * circuit::height);
}

TEST_P(ScaledCircuit, HoldsOnlyBlackAndWhite)
{
    int others = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            others += picture->pixel(x, y) != black && picture->pixel(x, y) != white;
    EXPECT_EQ(others, 0);
}

TEST_P(ScaledCircuit, StraightStrokesAreStrokeWideAllAlong)
{
    const int w = scale.stroke();
    for (const Straight& s : straights) {
        SCOPED_TRACE(s.name);
        // Across the stroke: from two window pixels before it to two after.
        const int acrossFrom = scale.edge(s.at - 2);
        const int acrossTo = scale.edge(s.at + 3);
        int wrong = 0;
        for (int along = scale.edge(s.from); along < scale.edge(s.to + 1); ++along) {
            const auto runs = blackRuns(*picture, along, acrossFrom, acrossTo, !s.level);
            if ((runs.size() != 1 || runs[0].second != w) && ++wrong <= 3)
                ADD_FAILURE() << "at device " << along << ":" << describe(runs) << ", not one run of " << w;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_P(ScaledCircuit, AdjustmentArrowIsStrokeWideAllAlong)
{
    const int w = scale.stroke();
    for (auto [first, last] : arrowStretches) {
        for (int x = first; x <= last; ++x) {
            const int y = arrowRow(x);
            for (int column = scale.edge(x); column < scale.edge(x + 1); ++column) {
                const auto runs = blackRuns(*picture, column, scale.edge(y - 3), scale.edge(y + 4), false);
                EXPECT_TRUE(runs.size() == 1 && runs[0].second == w)
                    << "device column " << column << " (window " << x << "):" << describe(runs);
            }
        }
    }
}

// Where a circle crosses its upright and level middle lines, the run across it
// is exactly stroke() pixels, in every device line of the centre's stroke.
TEST_P(ScaledCircuit, CirclesAreStrokeWideWhereTheyCrossTheirAxes)
{
    const int w = scale.stroke();
    for (const Circle& c : circles) {
        SCOPED_TRACE(c.name);
        for (Quarter q : {Quarter::Top, Quarter::Bottom, Quarter::Left, Quarter::Right}) {
            const bool columns = q == Quarter::Top || q == Quarter::Bottom;
            const int centre = scale.strokeStart(columns ? c.cx : c.cy);
            if (atJoint(c, q, scale, centre))
                continue;
            // The window pixel of the ring on this axis, and three on either side.
            const int outwards = q == Quarter::Top || q == Quarter::Left ? -1 : 1;
            const int at = (columns ? c.cy : c.cx) + outwards * c.radius;
            for (int line = centre; line < centre + w; ++line) {
                const auto runs = blackRuns(*picture, line, scale.edge(at - 3), scale.edge(at + 4), !columns);
                EXPECT_TRUE(runs.size() == 1 && runs[0].second == w)
                    << nameOf(q) << ", device line " << line << ":" << describe(runs);
            }
        }
    }
}

// A ring of radius R and width w about its centre, in device pixels, seen
// along a device column at a distance u from the centre (from the column's
// pixel centres): between its inner and its outer edge lie
//     L(u) = sqrt((R + w/2)^2 - u^2) - sqrt((R - w/2)^2 - u^2)
// device pixels, so a ring of even radial width has floor(L) or ceil(L)
// pixels of ink there, in one run; at u = 0 that is w. The same holds along
// rows. Measured over each quarter, |u| up to R / sqrt 2, away from the wires.
TEST_P(ScaledCircuit, CirclesAreRingsOfEvenWidthAllRound)
{
    const int w = scale.stroke();
    for (const Circle& c : circles) {
        SCOPED_TRACE(c.name);
        const double centreX = scale.strokeStart(c.cx) + w / 2.0;
        const double centreY = scale.strokeStart(c.cy) + w / 2.0;
        const double radius = c.radius * scale.factor();
        const double inner = radius - w / 2.0;
        const double outer = radius + w / 2.0;
        for (Quarter q : {Quarter::Top, Quarter::Bottom, Quarter::Left, Quarter::Right}) {
            const bool columns = q == Quarter::Top || q == Quarter::Bottom;
            const double centreAlong = columns ? centreX : centreY;
            const double centreAcross = columns ? centreY : centreX;
            const int outwards = q == Quarter::Top || q == Quarter::Left ? -1 : 1;
            const double reach = radius / std::sqrt(2.0);
            int measured = 0;
            for (int along = int(std::ceil(centreAlong - reach)); along + 1 < centreAlong + reach; ++along) {
                if (atJoint(c, q, scale, along))
                    continue;
                const double u = along + 0.5 - centreAlong;
                // Across from a stroke's width inside the ring to one outside it.
                const double start = centreAcross + outwards * std::sqrt(std::pow(inner - w, 2) - u * u);
                const double end = centreAcross + outwards * (outer + w);
                const int from = int(std::floor(std::min(start, end)));
                const int to = int(std::ceil(std::max(start, end)));
                const auto runs = blackRuns(*picture, along, from, to, !columns);
                const double expected = std::sqrt(outer * outer - u * u) - std::sqrt(inner * inner - u * u);
                const bool fits = runs.size() == 1
                                  && (runs[0].second == int(std::floor(expected))
                                      || runs[0].second == int(std::ceil(expected)));
                EXPECT_TRUE(fits) << nameOf(q) << ", device line " << along << ": expected about "
                                  << expected << " pixels, found" << describe(runs);
                ++measured;
            }
            EXPECT_GT(measured, c.radius) << nameOf(q);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledCircuit, testing::ValuesIn(scales),
                         [](const testing::TestParamInfo<double>& info) {
                             std::ostringstream name;
                             name << 'x' << std::lround(info.param * 100);
                             return name.str();
                         });

// At 2 and 3 each window pixel is a square of device pixels, and the level
// and upright strokes cover exactly the squares of the 1x strokes.
class WholeScaleCircuit : public testing::TestWithParam<int> {};

TEST_P(WholeScaleCircuit, StraightStrokesSitOnTheEnlargedOnePixelStrokes)
{
    const int k = GetParam();
    const core::Raster one = circuit::circuitPicture();
    const core::Raster big = circuit::circuitPicture(core::DeviceScale(k));
    for (const Straight& s : straights) {
        SCOPED_TRACE(s.name);
        const int x0 = s.level ? s.from : s.at - 2;
        const int x1 = s.level ? s.to : s.at + 2;
        const int y0 = s.level ? s.at - 2 : s.from;
        const int y1 = s.level ? s.at + 2 : s.to;
        int different = 0;
        for (int y = y0 * k; y < (y1 + 1) * k; ++y)
            for (int x = x0 * k; x < (x1 + 1) * k; ++x)
                different += big.pixel(x, y) != one.pixel(x / k, y / k);
        EXPECT_EQ(different, 0);
        // And the stroke is there at all: its own window pixel is black.
        EXPECT_EQ(one.pixel(s.level ? s.from : s.at, s.level ? s.at : s.from), black);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, WholeScaleCircuit, testing::Values(2, 3));

}  // namespace
