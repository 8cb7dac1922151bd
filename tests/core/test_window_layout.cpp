// SPDX-License-Identifier: GPL-3.0-or-later
// The layout table is read by name by both front ends: every name it refers
// to must exist, parents must come first, and each control must fit inside
// its parent.
#include "window_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

TEST(WindowLayout, NamesAreUniqueAndParentsComeFirst)
{
    std::set<std::string_view> seen;
    for (const layout::Control& c : layout::controls) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_TRUE(seen.insert(c.name).second) << "twice";
        if (!c.parent.empty()) {
            EXPECT_TRUE(seen.count(c.parent)) << "parent " << c.parent << " not before it";
        }
    }
}

TEST(WindowLayout, EveryControlLiesInsideItsParent)
{
    for (const layout::Control& c : layout::controls) {
        SCOPED_TRACE(std::string(c.name));
        const int width = c.parent.empty() ? layout::clientWidth : layout::control(c.parent).width;
        const int height = c.parent.empty() ? layout::clientHeight : layout::control(c.parent).height;
        EXPECT_GE(c.left, 0);
        EXPECT_GE(c.top, 0);
        EXPECT_LE(c.left + c.width, width);
        EXPECT_LE(c.top + c.height, height);
    }
}

TEST(WindowLayout, FocusOrderNamesEachFocusableControlOnce)
{
    std::set<std::string_view> inOrder(layout::focusOrder.begin(), layout::focusOrder.end());
    EXPECT_EQ(inOrder.size(), layout::focusOrder.size());
    for (const layout::Control& c : layout::controls) {
        const bool focusable = c.kind == layout::Kind::Slider || c.kind == layout::Kind::RadioGroup ||
                               c.kind == layout::Kind::Display || c.kind == layout::Kind::Button;
        EXPECT_EQ(inOrder.count(c.name), focusable ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(layout::focusOrder.front(), "TrackBar_I");  // the arrow keys move the load at once
}

TEST(WindowLayout, UnknownNameIsAnError)
{
    EXPECT_EQ(layout::control("BitBtn_Neu").caption, "&Diagramm Neu");
    EXPECT_THROW(layout::control("BitBtn_Nue"), std::out_of_range);
}
