// SPDX-License-Identifier: GPL-3.0-or-later
// The core's circuit picture against the intended pixels of each element.
// They are written out again here on purpose: the table below shares no code
// or data with the drawing in core/circuit/. (tests/resources checks that the
// embedded PNG file is the core's drawing pixel for pixel.) Last, the drawing
// surface's refusal of pixels off the picture.
#include "circuit_picture.h"
#include "pixel_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "raster.h"

namespace {

constexpr int pictureWidth = 200;
constexpr int pictureHeight = 150;

// A pixel, x from the left, y from the top.
struct Point {
    int x;
    int y;
};

// A box of pixels through two corners, both included.
struct Box {
    int left;
    int top;
    int right;
    int bottom;

    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

using Pixels = std::vector<Point>;

// ---- The content table, element by element ---------------------------------

Pixels row(int y, int x0, int x1)  // y = const, x0..x1 inclusive
{
    Pixels p;
    for (int x = x0; x <= x1; ++x)
        p.push_back({x, y});
    return p;
}

Pixels column(int x, int y0, int y1)  // x = const, y0..y1 inclusive
{
    Pixels p;
    for (int y = y0; y <= y1; ++y)
        p.push_back({x, y});
    return p;
}

Pixels join(std::initializer_list<Pixels> parts)
{
    Pixels all;
    for (const Pixels& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Pixels outline(Point a, Point b)  // rectangle outline with corners a and b
{
    return join({row(a.y, a.x, b.x), row(b.y, a.x, b.x),
                 column(a.x, a.y, b.y), column(b.x, a.y, b.y)});
}

// All eight octants of a circle from the offsets of one eighth: swapping and
// negating the offsets.
Pixels circle(Point centre, const std::vector<std::pair<int, int>>& eighth)
{
    Pixels p;
    for (auto [u, v] : eighth) {
        const std::pair<int, int> forms[] = {{u, v}, {v, u}};
        for (auto [dx, dy] : forms) {
            p.push_back({centre.x + dx, centre.y + dy});
            p.push_back({centre.x - dx, centre.y + dy});
            p.push_back({centre.x + dx, centre.y - dy});
            p.push_back({centre.x - dx, centre.y - dy});
        }
    }
    return p;
}

struct Element {
    std::string name;
    Pixels pixels;
};

std::vector<Element> contentTable()
{
    std::vector<Element> t;

    // Cell symbol: outline (20,52)-(40,102), 21 x 51, and the V.
    {
        Pixels v = {{21, 53}, {22, 53}, {23, 54}, {24, 55}, {25, 55},
                    {26, 56}, {27, 57}, {28, 58}, {29, 58}, {30, 59}};
        const Pixels rightStroke = {{39, 53}, {38, 53}, {37, 54}, {36, 55}, {35, 55},
                                    {34, 56}, {33, 57}, {32, 58}, {31, 58}};
        v.insert(v.end(), rightStroke.begin(), rightStroke.end());
        t.push_back({"cell outline", outline({20, 52}, {40, 102})});
        t.push_back({"cell V", v});
    }
    t.push_back({"plus sign", join({row(44, 18, 24), column(21, 41, 47)})});
    t.push_back({"minus sign", row(113, 19, 21)});
    t.push_back({"cell leads", join({column(30, 28, 51), column(30, 103, 131)})});
    t.push_back({"top wire", join({row(28, 30, 65), row(28, 91, 119)})});
    t.push_back({"ammeter circle",
                 circle({78, 28}, {{13, 0}, {13, 1}, {13, 2}, {13, 3}, {12, 4},
                                   {12, 5}, {12, 6}, {11, 7}, {10, 8}, {9, 9}})});
    t.push_back({"ammeter A crossbar", row(28, 76, 82)});
    t.push_back({"right wire upper", column(119, 28, 58)});
    t.push_back({"upper junction dot",
                 join({row(41, 118, 119), row(42, 117, 120), row(43, 117, 120),
                       row(44, 118, 119)})});
    t.push_back({"voltmeter upper lead", join({row(43, 117, 164), column(164, 43, 60)})});
    t.push_back({"load resistor", outline({110, 59}, {126, 95})});
    {
        Pixels arrow;
        for (int x = 99; x <= 136; ++x)
            arrow.push_back({x, 85 - int(std::round(21.0 * (x - 99) / 37.0))});
        t.push_back({"adjustment arrow line", arrow});
        t.push_back({"adjustment arrow head", join({row(64, 131, 136), column(136, 64, 68)})});
    }
    t.push_back({"right wire lower", column(118, 96, 131)});
    t.push_back({"lower junction dot",
                 join({row(112, 117, 118), row(113, 116, 119), row(114, 116, 119),
                       row(115, 117, 118)})});
    t.push_back({"voltmeter lower lead", join({column(165, 90, 114), row(114, 116, 165)})});
    t.push_back({"voltmeter circle",
                 circle({164, 75}, {{14, 0}, {14, 1}, {14, 2}, {14, 3}, {13, 4}, {13, 5},
                                    {13, 6}, {12, 7}, {11, 8}, {11, 9}, {10, 10}})});
    t.push_back({"voltmeter V point", {{165, 80}}});
    t.push_back({"bottom wire", row(131, 30, 118)});
    t.push_back({"current arrow shaft", row(127, 55, 87)});
    t.push_back({"current arrow barbs",
                 {{57, 126}, {58, 126}, {59, 125}, {60, 125},
                  {56, 128}, {57, 128}, {58, 129}, {59, 129}, {60, 130}}});
    t.push_back({"current label I",
                 join({row(111, 74, 80), row(122, 74, 80), column(77, 112, 121)})});
    {
        // The bow: first row, last row, column.
        const int runs[][3] = {{53, 54, 175}, {55, 56, 176}, {57, 58, 177}, {59, 60, 178},
                               {61, 62, 179}, {63, 64, 180}, {65, 66, 181}, {67, 68, 182},
                               {69, 70, 183}, {71, 74, 184}, {75, 79, 185}, {80, 82, 184},
                               {83, 84, 183}, {85, 87, 182}, {88, 89, 181}, {90, 91, 180},
                               {92, 93, 179}, {94, 95, 178}, {96, 97, 177}, {98, 99, 176}};
        Pixels bow;
        for (const auto& r : runs) {
            const Pixels part = column(r[2], r[0], r[1]);
            bow.insert(bow.end(), part.begin(), part.end());
        }
        t.push_back({"voltage arrow bow", bow});
    }
    t.push_back({"voltage arrow barbs",
                 {{174, 93}, {174, 94}, {175, 95}, {175, 96}, {175, 97},
                  {177, 99}, {178, 98}, {179, 98}, {180, 98}, {181, 97}, {182, 97}}});
    return t;
}

// Text boxes, x0, y0, x1, y1 inclusive. "A", "V", "U" and "Last" are the
// table's boxes. The two lines of "Tarvonel" have only their starting points,
// (47,64) and (48,79): their height follows from the face (capitals and
// ascenders 10 px, no descender in "Tarvo-" or "nel"), so rows 64..73 and
// 79..88; their width is left generous but bounded by the load, whose
// adjustment arrow begins at column 99, so columns up to 98.
struct TextBox {
    std::string text;
    Box box;
};

const TextBox ammeterA{"A", {75, 22, 83, 31}};
const TextBox voltmeterV{"V", {161, 71, 169, 80}};
const TextBox voltageU{"U", {189, 71, 195, 80}};
const TextBox loadLabel{"Last", {130, 90, 152, 99}};
const TextBox tarvoLine{"Tarvo-", {47, 64, 98, 73}};
const TextBox nelLine{"nel", {48, 79, 98, 88}};

const TextBox* const textBoxes[] = {&ammeterA, &voltmeterV, &voltageU,
                                     &loadLabel, &tarvoLine, &nelLine};

// ---- The picture ------------------------------------------------------------

class CircuitPicture : public testing::Test {
protected:
    static void SetUpTestSuite() { picture = new core::Raster(circuit::circuitPicture()); }
    static void TearDownTestSuite()
    {
        delete picture;
        picture = nullptr;
    }

    void SetUp() override
    {
        ASSERT_EQ(picture->width(), pictureWidth);
        ASSERT_EQ(picture->height(), pictureHeight);
    }

    static bool black(int x, int y) { return picture->pixel(x, y) == core::rgb(0, 0, 0); }
    static bool black(Point p) { return black(p.x, p.y); }

    static std::string where(Point p)
    {
        char text[32];
        std::snprintf(text, sizeof text, "(%d,%d)", p.x, p.y);
        return text;
    }

    // Black pixels inside a box.
    static int inkIn(const Box& r)
    {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                n += black(x, y);
        return n;
    }

    static core::Raster* picture;
};

core::Raster* CircuitPicture::picture = nullptr;

TEST_F(CircuitPicture, HasTheSizeItsHeaderNames)
{
    EXPECT_EQ(circuit::width, 200);
    EXPECT_EQ(circuit::height, 150);
    EXPECT_EQ(picture->width(), circuit::width);
    EXPECT_EQ(picture->height(), circuit::height);
}

TEST_F(CircuitPicture, HoldsOnlyBlackAndWhite)
{
    int others = 0;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const core::Rgb c = picture->pixel(x, y);
            if (c != core::rgb(0, 0, 0) && c != core::rgb(255, 255, 255)) {
                if (++others <= 5) {
                    ADD_FAILURE() << "pixel " << where({x, y}) << " is #" << std::hex << c;
                }
            }
        }
    }
    EXPECT_EQ(others, 0);
}

TEST_F(CircuitPicture, EveryListedPixelIsBlack)
{
    for (const Element& e : contentTable()) {
        SCOPED_TRACE(e.name);
        std::string missing;
        for (Point p : e.pixels) {
            if (!black(p)) {
                missing += ' ';
                missing += where(p);
            }
        }
        EXPECT_TRUE(missing.empty()) << e.name << ": white at" << missing;
    }
}

TEST_F(CircuitPicture, CirclesHaveAllEightOctants)
{
    // Spot checks of the expansion itself: the four extreme points and one
    // pixel of each octant, written out by hand.
    const Point ammeter[] = {{91, 28}, {65, 28}, {78, 15}, {78, 41},
                              {90, 32}, {82, 40}, {74, 40}, {66, 32},
                              {66, 24}, {74, 16}, {82, 16}, {90, 24}};
    for (Point p : ammeter)
        EXPECT_TRUE(black(p)) << "ammeter " << where(p);
    const Point voltmeter[] = {{178, 75}, {150, 75}, {164, 61}, {164, 89},
                                {174, 85}, {154, 85}, {154, 65}, {174, 65},
                                {177, 81}, {151, 69}, {170, 88}, {158, 62}};
    for (Point p : voltmeter)
        EXPECT_TRUE(black(p)) << "voltmeter " << where(p);
    // Inside the rings, away from the letters, and just outside them: white.
    const Point white[] = {{78, 17}, {78, 14}, {66, 28}, {64, 27}, {78, 39}, {78, 42},
                            {164, 63}, {152, 75}, {149, 75}, {177, 75},
                            {179, 75}, {164, 87}};
    for (Point p : white)
        EXPECT_FALSE(black(p)) << "should be white: " << where(p);
}

TEST_F(CircuitPicture, AdjustmentArrowFollowsItsFormula)
{
    // One pixel per column x = 99..136, row 85 - round(21 (x - 99) / 37): a few
    // worked values, and nothing else in those columns near the line.
    EXPECT_TRUE(black(99, 85));
    EXPECT_TRUE(black(100, 84));   // 21/37 = 0.57 -> 1
    EXPECT_TRUE(black(117, 75));   // 21*18/37 = 10.2 -> 10
    EXPECT_TRUE(black(135, 65));   // 21*36/37 = 20.4 -> 20
    EXPECT_TRUE(black(136, 64));   // the tip
    // Outside the resistor (x < 110, x 127..130) the column holds only the
    // line's pixel within rows 60..89.
    for (int x : {99, 100, 105, 109, 127, 128, 129, 130}) {
        const int y = 85 - int(std::round(21.0 * (x - 99) / 37.0));
        for (int yy = 60; yy <= 89; ++yy) {
            if (yy != y) {
                EXPECT_FALSE(black(x, yy)) << "column " << x << " row " << yy;
            }
        }
    }
}

TEST_F(CircuitPicture, SerifIIsExactlyItsBarsAndStem)
{
    for (int y = 110; y <= 123; ++y) {
        for (int x = 73; x <= 81; ++x) {
            const bool bar = (y == 111 || y == 122) && x >= 74 && x <= 80;
            const bool stem = x == 77 && y >= 112 && y <= 121;
            EXPECT_EQ(black(x, y), bar || stem) << where({x, y});
        }
    }
}

TEST_F(CircuitPicture, ThinLinesHaveWhiteNeighbours)
{
    // Pixels beside the thin lines that the table leaves white, where no other
    // element is near.
    const Point white[] = {
        {30, 27}, {29, 27}, {29, 40}, {31, 40}, {29, 115}, {31, 115},   // cell leads
        {45, 27}, {45, 29}, {105, 27}, {105, 29},                       // top wire
        {118, 50}, {120, 50},                                           // right wire, upper
        {140, 42}, {140, 44}, {163, 52}, {165, 52},                     // voltmeter upper lead
        {117, 105}, {119, 105}, {117, 125}, {119, 125},                 // right wire, lower
        {164, 100}, {166, 100}, {140, 113}, {140, 115},                 // voltmeter lower lead
        {100, 130}, {100, 132}, {45, 130}, {45, 132},                   // bottom wire
        {75, 126}, {75, 128}, {54, 127}, {88, 127},                     // current arrow shaft
        {19, 70}, {21, 70}, {39, 70}, {41, 70}, {30, 51 + 2}, {30, 101}, // cell outline
        {109, 75}, {111, 75}, {125, 80}, {127, 80}, {118, 58}, {120, 58}, // resistor, wire ends
        {174, 56}, {176, 53}, {186, 77}, {184, 77}, {177, 90}, {179, 90}, // voltage bow
        {20, 43}, {22, 45}, {17, 44}, {25, 44}, {21, 40}, {21, 48},    // plus sign
        {18, 113}, {22, 113}, {20, 112}, {20, 114},                     // minus sign
    };
    for (Point p : white)
        EXPECT_FALSE(black(p)) << "should be white: " << where(p);
}

TEST_F(CircuitPicture, NoBlackPixelOutsideTheElementsAndTextBoxes)
{
    std::set<std::pair<int, int>> allowed;
    for (const Element& e : contentTable())
        for (Point p : e.pixels)
            allowed.insert({p.x, p.y});
    auto inTextBox = [](int x, int y) {
        for (const TextBox* t : textBoxes)
            if (t->box.contains(x, y))
                return true;
        return false;
    };
    int stray = 0;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            if (black(x, y) && !allowed.count({x, y}) && !inTextBox(x, y)) {
                if (++stray <= 10) {
                    ADD_FAILURE() << "stray black pixel " << where({x, y});
                }
            }
        }
    }
    EXPECT_EQ(stray, 0);
}

TEST_F(CircuitPicture, TableTextBoxesAreFilledToTheirEdges)
{
    // The table's boxes of "A", "V", "U" and "Last" are the boxes of the ink:
    // each of their four edges holds black.
    for (const TextBox* t : {&ammeterA, &voltmeterV, &voltageU, &loadLabel}) {
        const Box& b = t->box;
        SCOPED_TRACE(t->text);
        EXPECT_GT(inkIn({b.left, b.top, b.right, b.top}), 0) << "top row";
        EXPECT_GT(inkIn({b.left, b.bottom, b.right, b.bottom}), 0) << "bottom row";
        EXPECT_GT(inkIn({b.left, b.top, b.left, b.bottom}), 0) << "left column";
        EXPECT_GT(inkIn({b.right, b.top, b.right, b.bottom}), 0) << "right column";
    }
    // Capitals 10 px high: the "L" of "Last" has its stem at the box's left.
    for (int y = 90; y <= 99; ++y)
        EXPECT_TRUE(black(130, y)) << "stem of L, row " << y;
    // The lower-case body of "Last" is 7 px: "a" and "s" start at row 93, so
    // the first three rows hold ink only in the "L" and the "t".
    for (int x = 134; x <= 147; ++x)
        for (int y = 90; y <= 92; ++y)
            EXPECT_FALSE(black(x, y)) << "above the lower-case body " << where({x, y});
    EXPECT_GT(inkIn(Box{134, 93, 147, 93}), 0);
}

TEST_F(CircuitPicture, TarvonelStandsOnTwoLinesHyphenatedAfterTarvo)
{
    // First line "Tarvo-" from (47,64): the T's bar on row 64 from column 47.
    EXPECT_TRUE(black(47, 64));
    EXPECT_GT(inkIn(Box{47, 64, 47, 73}), 0);
    // Only the capital reaches above the lower-case body (rows 67..73):
    // rows 64..66 hold ink in the T alone, within its first 10 columns.
    EXPECT_EQ(inkIn(Box{57, 64, 98, 66}), 0);
    EXPECT_GT(inkIn(Box{57, 67, 98, 67}), 0);
    EXPECT_GT(inkIn(Box{47, 73, 98, 73}), 0);

    // The hyphen ends the line: the rightmost ink is a 3 px stroke on row 70,
    // the middle row of the body 67..73, with nothing above or below it.
    int last = -1;
    for (int x = 98; x >= 47 && last < 0; --x)
        if (inkIn({x, 64, x, 73}) > 0)
            last = x;
    ASSERT_GT(last, 60);
    for (int x = last - 2; x <= last; ++x) {
        for (int y = 64; y <= 73; ++y)
            EXPECT_EQ(black(x, y), y == 70) << "hyphen " << where({x, y});
    }
    EXPECT_EQ(inkIn({last - 3, 64, last - 3, 73}), 0) << "a gap before the hyphen";

    // Second line "nel" from (48,79): lower case, so its first letter starts
    // at the body's top, row 82, and the "l" rises to row 79.
    EXPECT_GT(inkIn(Box{48, 82, 48, 88}), 0);
    EXPECT_EQ(inkIn(Box{48, 79, 48, 81}), 0);
    EXPECT_GT(inkIn(Box{48, 79, 98, 79}), 0) << "ascender of l";
    EXPECT_GT(inkIn(Box{48, 88, 98, 88}), 0);
    // Nothing between the lines.
    EXPECT_EQ(inkIn(Box{41, 74, 98, 78}), 0);
}

// A pixel off the picture is a mistake in the drawing: it is reported, not
// clipped, and leaves the picture as it was. The corners themselves are on it.
TEST(CircuitPixelPicture, RefusesPixelsOffThePicture)
{
    const Point off[] = {{-1, 0}, {0, -1}, {pictureWidth, 0}, {0, pictureHeight}, {pictureWidth, pictureHeight}};
    for (const Point p : off) {
        circuit::PixelPicture picture(pictureWidth, pictureHeight);
        EXPECT_THROW(picture.set(p.x, p.y), std::out_of_range) << p.x << "," << p.y;
        EXPECT_EQ(picture.raster(), core::Raster(pictureWidth, pictureHeight, circuit::paper));
    }
    circuit::PixelPicture picture(pictureWidth, pictureHeight);
    EXPECT_THROW(picture.horizontal(0, pictureWidth - 5, pictureWidth), std::out_of_range);
    picture.set(0, 0);
    picture.set(pictureWidth - 1, pictureHeight - 1);
    EXPECT_EQ(picture.raster().pixel(0, 0), circuit::ink);
    EXPECT_EQ(picture.raster().pixel(pictureWidth - 1, pictureHeight - 1), circuit::ink);
}

}  // namespace
