// SPDX-License-Identifier: GPL-3.0-or-later
#include "slider_scale.h"

namespace layout {

int sliderPixelOfValue(int minimum, int maximum, int value, int span)
{
    // In 64 bits: value times span overflows 32 bits for wide ranges.
    const long long range = (long long)maximum - minimum;
    const long long v = (long long)value - minimum;
    if (span <= 0 || v <= 0 || range <= 0)
        return 0;
    if (v >= range)
        return span;
    if (range > span)
        return int((2 * v * span + range) / (2 * range));
    // Whole pixels per value are split off and only the remainder is rounded, halves up: with
    // range 100 and span 416, v = 4 gives 16 + 228 / 200 = 17.
    const long long whole = span / range;
    const long long rest = span % range;
    return int(v * whole + (2 * v * rest + range) / (2 * range));
}

int sliderValueOfPixel(int minimum, int maximum, int pixel, int span)
{
    const long long range = (long long)maximum - minimum;
    if (span <= 0 || pixel <= 0 || range <= 0)
        return minimum;
    if (pixel >= span)
        return maximum;
    // The added span rounds halves up: pixel 17 of 416 over 0 .. 100 gives 3816 / 832 = 4.
    return int(minimum + (2 * pixel * range + span) / (2LL * span));
}

std::vector<TickMark> sliderTickMarks(int minimum, int maximum, int interval, int width, int thumbLength)
{
    std::vector<TickMark> marks;
    if (interval <= 0 || maximum < minimum)
        return marks;
    // The 64-bit counter can step past a maximum near the int limit without overflowing.
    for (long long v = minimum; v <= maximum; v += interval) {
        const int x = sliderPixelOfValue(minimum, maximum, int(v), width - thumbLength) + thumbLength / 2;
        // A range of 0 .. 10 in steps of 3 ends at 9, whose inset stays 2.
        marks.push_back({x, v == minimum || v == maximum ? 1 : 2});
    }
    return marks;
}

}  // namespace layout
