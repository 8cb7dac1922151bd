// SPDX-License-Identifier: GPL-3.0-or-later
// Where the load slider puts its thumb and its tick marks, decided once for
// both front ends. The desktop's toolkit places the thumb itself with the same
// rule (a test compares the two); the page places its thumb, reads a drag and
// draws the tick marks from here.
#pragma once

#include <vector>

namespace layout {

// The pixel offset of `value` (minimum .. maximum) along `span` pixels (the
// thumb's travel: the slider's width less the thumb's length), rounded as the
// desktop's toolkit rounds it (for ranges up to 2^19, where it counts exactly).
int sliderPixelOfValue(int minimum, int maximum, int value, int span);

// The value at a pixel offset along the span, rounded to the nearest.
int sliderValueOfPixel(int minimum, int maximum, int pixel, int span);

// A tick mark below the channel: its column in the slider's pixels, and how
// many rows it leaves free at its end nearer the channel (1 for the first and
// the last mark, which are one pixel longer, else 2).
struct TickMark {
    int x;
    int inset;
};

// The tick marks of a horizontal slider `width` pixels wide with a thumb
// `thumbLength` pixels long: one every `interval` values from the minimum,
// each centred under the thumb's place for its value.
std::vector<TickMark> sliderTickMarks(int minimum, int maximum, int interval, int width, int thumbLength);

}  // namespace layout
