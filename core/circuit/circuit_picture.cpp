// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit picture, element by element. Coordinates are window pixels: x 0..199 from the left,
// y 0..149 from the top, ranges inclusive; PixelPicture draws them at the device scale.
#include "circuit_picture.h"

#include "pixel_picture.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace circuit {

namespace {

// The text face of the picture, our own pixels. Every glyph has ten rows: row 0
// is the top of the capitals and ascenders, row 9 the baseline row; the
// lower-case body fills rows 3..9 (7 px), the hyphen lies on its middle row 6.
// None of the picture's words has a descender.
const BitmapGlyph sansFace[] = {
    {'A', {"....#....",
           "...#.#...",
           "...#.#...",
           "..#...#..",
           "..#...#..",
           ".#.....#.",
           ".#######.",   // crossbar: row 6 (y 28 in the ammeter)
           ".#.....#.",
           "#.......#",
           "#.......#"}},
    {'V', {"#.......#",
           "#.......#",
           ".#.....#.",
           ".#.....#.",
           ".#.....#.",
           "..#...#..",
           "..#...#..",
           "...#.#...",
           "...#.#...",
           "....#...."}},  // point: column 4
    {'U', {"#.....#",
           "#.....#",
           "#.....#",
           "#.....#",
           "#.....#",
           "#.....#",
           "#.....#",
           "#.....#",
           ".#...#.",
           "..###.."}},
    {'L', {"#....",
           "#....",
           "#....",
           "#....",
           "#....",
           "#....",
           "#....",
           "#....",
           "#....",
           "#####"}},
    {'T', {"#######",
           "...#...",
           "...#...",
           "...#...",
           "...#...",
           "...#...",
           "...#...",
           "...#...",
           "...#...",
           "...#..."}},
    {'a', {"......",
           "......",
           "......",
           ".####.",
           ".....#",
           ".....#",
           ".#####",
           "#....#",
           "#...##",
           ".###.#"}},
    {'e', {"......",
           "......",
           "......",
           ".####.",
           "#....#",
           "#....#",
           "######",
           "#.....",
           "#.....",
           ".####."}},
    {'l', {"#",
           "#",
           "#",
           "#",
           "#",
           "#",
           "#",
           "#",
           "#",
           "#"}},
    {'n', {".....",
           ".....",
           ".....",
           "#.##.",
           "##..#",
           "#...#",
           "#...#",
           "#...#",
           "#...#",
           "#...#"}},
    {'o', {"......",
           "......",
           "......",
           ".####.",
           "#....#",
           "#....#",
           "#....#",
           "#....#",
           "#....#",
           ".####."}},
    {'r', {"....",
           "....",
           "....",
           "#.##",
           "##..",
           "#...",
           "#...",
           "#...",
           "#...",
           "#..."}},
    {'s', {".....",
           ".....",
           ".....",
           ".####",
           "#....",
           "#....",
           ".###.",
           "....#",
           "....#",
           "####."}},
    {'t', {"....",
           ".#..",
           ".#..",
           "####",
           ".#..",
           ".#..",
           ".#..",
           ".#..",
           ".#..",
           "..##"}},
    {'v', {".......",
           ".......",
           ".......",
           "#.....#",
           "#.....#",
           ".#...#.",
           ".#...#.",
           "..#.#..",
           "..#.#..",
           "...#..."}},
    {'-', {"...",
           "...",
           "...",
           "...",
           "...",
           "...",
           "###",
           "...",
           "...",
           "..."}},
};

// The serif capital "I" of the current label: 7 px wide, 12 px high.
const BitmapGlyph serifI = {'I', {"#######",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "...#...",
                                   "#######"}};

const BitmapGlyph& sansGlyph(char letter)
{
    for (const BitmapGlyph& g : sansFace) {
        if (g.letter == letter)
            return g;
    }
    throw std::invalid_argument(std::string("no glyph for '") + letter + "'");
}

// Sets a word with its first ink column at x and the top of its capitals and
// ascenders at row y; one blank column between letters. Returns the column
// after the last ink column.
int text(PixelPicture& p, int x, int y, std::string_view word)
{
    for (char c : word) {
        const BitmapGlyph& g = sansGlyph(c);
        p.glyph(x, y, g);
        x += int(g.rows.begin()->size()) + 1;
    }
    return x - 1;
}

}  // namespace

core::Raster circuitPicture() { return circuitPicture(core::DeviceScale()); }

core::Raster circuitPicture(const core::DeviceScale& scale)
{
    PixelPicture p(width, height, scale);

    // Cell symbol: the outline and the V from its upper corners to (30,59).
    p.rectangle(20, 52, 40, 102);
    p.line(20, 52, 30, 59);
    p.line(40, 52, 30, 59);  // mirror image about x = 30

    // Polarity signs.
    p.horizontal(44, 18, 24);  // "+"
    p.vertical(21, 41, 47);
    p.horizontal(113, 19, 21); // "-"

    // Cell leads.
    p.vertical(30, 28, 51);
    p.vertical(30, 103, 131);

    // Top wire, broken by the ammeter.
    p.horizontal(28, 30, 65);
    p.horizontal(28, 91, 119);

    // Ammeter with its "A".
    p.octantCircle(78, 28, {{13, 0}, {13, 1}, {13, 2}, {13, 3}, {12, 4},
                            {12, 5}, {12, 6}, {11, 7}, {10, 8}, {9, 9}});
    text(p, 75, 22, "A");

    // Right wire, upper part, down to the resistor's top edge.
    p.vertical(119, 28, 58);

    // Upper junction dot.
    p.horizontal(41, 118, 119);
    p.horizontal(42, 117, 120);
    p.horizontal(43, 117, 120);
    p.horizontal(44, 118, 119);

    // Voltmeter, upper lead.
    p.horizontal(43, 117, 164);
    p.vertical(164, 43, 60);

    // Load resistor.
    p.rectangle(110, 59, 126, 95);

    // Adjustment arrow, rising from (99,85) to (136,64): one pixel per column.
    p.line(99, 85, 136, 64);
    p.horizontal(64, 131, 136);
    p.vertical(136, 64, 68);

    // Load label.
    text(p, 130, 90, "Last");

    // Right wire, lower part.
    p.vertical(118, 96, 131);

    // Lower junction dot.
    p.horizontal(112, 117, 118);
    p.horizontal(113, 116, 119);
    p.horizontal(114, 116, 119);
    p.horizontal(115, 117, 118);

    // Voltmeter, lower lead.
    p.vertical(165, 90, 114);
    p.horizontal(114, 116, 165);

    // Voltmeter with its "V".
    p.octantCircle(164, 75, {{14, 0}, {14, 1}, {14, 2}, {14, 3}, {13, 4}, {13, 5},
                             {13, 6}, {12, 7}, {11, 8}, {11, 9}, {10, 10}});
    text(p, 161, 71, "V");

    // Bottom wire.
    p.horizontal(131, 30, 118);

    // Current arrow, pointing left, and its serif "I".
    p.horizontal(127, 55, 87);
    p.line(55, 127, 60, 125);  // barbs from the tip
    p.line(55, 127, 60, 130);
    p.glyph(74, 111, serifI);

    // Voltage arrow: the bow right of the voltmeter from (175,53) down to its
    // tip at (176,99), straight where it runs down and across, in columns
    // where it runs steeply down, and the two barbs at the tip.
    p.line(175, 53, 184, 71);
    p.vertical(184, 71, 74);
    p.vertical(185, 75, 79);
    p.vertical(184, 80, 82);
    p.vertical(183, 83, 84);
    p.vertical(182, 85, 87);
    p.line(181, 88, 176, 99);
    p.line(174, 93, 176, 99);
    p.line(176, 99, 182, 97);
    text(p, 189, 71, "U");

    // Cell label, hyphenated after its fifth letter.
    text(p, 47, 64, "Tarvo-");
    text(p, 48, 79, "nel");

    return p.raster();
}

}  // namespace circuit
