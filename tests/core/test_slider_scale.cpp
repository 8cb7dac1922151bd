// SPDX-License-Identifier: GPL-3.0-or-later
// Where the slider's thumb and tick marks go: the rounding of a value to a
// pixel and back, and the marks under the thumb's places.
#include "slider_scale.h"

#include <gtest/gtest.h>

#include "window_layout.h"

TEST(SliderScale, PixelOfValue)
{
    const struct {
        int minimum, maximum, value, span, pixel;
    } cases[] = {
        {0, 100, 0, 416, 0},     {0, 100, 100, 416, 416}, {0, 100, 50, 416, 208}, {0, 100, 1, 416, 4},
        {0, 100, 3, 416, 12},    {0, 100, 37, 416, 154},  {0, 100, 99, 416, 412}, {0, 100, -5, 416, 0},
        {0, 100, 50, 0, 0},      {0, 0, 0, 416, 0},       {0, 3, 1, 2, 1},        {0, 3, 2, 2, 1},
        {10, 20, 15, 100, 50},   {0, 1000, 1, 416, 0},    {0, 1000, 2, 416, 1},   {0, 7, 3, 100, 43},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout::sliderPixelOfValue(c.minimum, c.maximum, c.value, c.span), c.pixel)
            << c.minimum << ".." << c.maximum << " value " << c.value << " span " << c.span;
}

// A value's pixel read back gives the value, wherever the span has room for
// every value.
TEST(SliderScale, ValueOfItsPixelIsTheValue)
{
    for (int span : {100, 101, 416, 1000})
        for (int value = 0; value <= 100; ++value)
            EXPECT_EQ(layout::sliderValueOfPixel(0, 100, layout::sliderPixelOfValue(0, 100, value, span), span), value)
                << "span " << span << " value " << value;
    EXPECT_EQ(layout::sliderValueOfPixel(0, 100, -3, 416), 0);
    EXPECT_EQ(layout::sliderValueOfPixel(0, 100, 500, 416), 100);
    EXPECT_EQ(layout::sliderValueOfPixel(0, 100, 2, 416), 0);   // 0.48: rounds down
    EXPECT_EQ(layout::sliderValueOfPixel(0, 100, 3, 416), 1);   // 0.72: rounds up
    EXPECT_EQ(layout::sliderValueOfPixel(5, 10, 0, 0), 5);
}

TEST(SliderScale, TickMarksOfTheLoadSlider)
{
    const auto marks = layout::sliderTickMarks(0, 100, layout::sliderTickInterval, 431, layout::sliderThumbLength);
    ASSERT_EQ(marks.size(), 101u);
    EXPECT_EQ(marks.front().x, 7);
    EXPECT_EQ(marks.back().x, 423);
    EXPECT_EQ(marks[50].x, 215);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].inset, i == 0 || i == 100 ? 1 : 2) << i;
        if (i > 0) {
            EXPECT_GT(marks[i].x, marks[i - 1].x) << i;
        }
    }
}

TEST(SliderScale, TickMarksEveryInterval)
{
    const auto marks = layout::sliderTickMarks(0, 10, 3, 115, 15);  // 0, 3, 6, 9: 10 gets none
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].x, 7);
    EXPECT_EQ(marks[1].x, 37);
    EXPECT_EQ(marks[3].x, 97);
    EXPECT_EQ(marks[3].inset, 2);
    EXPECT_TRUE(layout::sliderTickMarks(0, 10, 0, 115, 15).empty());
    EXPECT_EQ(layout::sliderTickMarks(0, 2147483647, 2147483647, 115, 15).size(), 2u);  // no overflow
}
