// SPDX-License-Identifier: GPL-3.0-or-later
// The access keys both front ends ask for: which letter a caption marks and
// which button a key press activates.
#include "access_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "window_layout.h"

// A doubled ampersand stands for a literal one and marks nothing, so "Last && &Zeit" passes over
// the pair and yields 'z'. Keys come back in lower case; 0 means no key, as for a trailing
// ampersand or a digit.
TEST(AccessKeys, TheLetterACaptionMarks)
{
    const struct {
        const char* caption;
        char key;
    } cases[] = {
        {"&Beenden", 'b'}, {"&Diagramm Neu", 'd'}, {"Schaltplan", 0}, {"Last && &Zeit", 'z'},
        {"A&&B", 0},       {"Ende&", 0},           {"&1", 0},         {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout::accessKeyOf(c.caption), c.key) << c.caption;
}

// Alt lets a letter work even in a display or while held, where the bare letter does nothing; Ctrl
// blocks it with or without Alt.
TEST(AccessKeys, TheButtonAPressActivates)
{
    using layout::KeyPress;
    const struct {
        const char* what;
        // Filled by position: key, Alt, Ctrl, in a display, held; flags left out are false.
        KeyPress press;
        std::string button;
    } cases[] = {
        {"b on the slider", {'b'}, "BitBtn_Beenden"},
        {"B with Shift", {'B'}, "BitBtn_Beenden"},
        {"d on the slider", {'d'}, "BitBtn_Neu"},
        {"Alt+D", {'d', true}, "BitBtn_Neu"},
        {"d in a display", {'d', false, false, true}, ""},
        {"Alt+D in a display", {'d', true, false, true}, "BitBtn_Neu"},
        {"a held d", {'d', false, false, false, true}, ""},
        {"a held Alt+D", {'d', true, false, false, true}, "BitBtn_Neu"},
        {"Ctrl+D", {'d', false, true}, ""},
        {"Ctrl+Alt+D", {'d', true, true}, ""},
        {"s: Schaltplan has no key", {'s'}, ""},
        {"Alt+S", {'s', true}, ""},
        {"a letter no caption marks", {'x', true}, ""},
        {"not a letter", {'1', true}, ""},
        {"no key", {0, true}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout::accessKeyButton(c.press), c.button) << c.what;
}

// Every key a caption marks belongs to one button only.
TEST(AccessKeys, NoTwoButtonsShareAKey)
{
    std::string seen;
    for (const layout::Control& c : layout::controls) {
        const char key = layout::accessKeyOf(c.caption);
        // Without this skip, a second control lacking a key would count as a duplicate of 0.
        if (key == 0)
            continue;
        EXPECT_EQ(c.kind, layout::Kind::Button) << c.name;
        // Searched before appending, or each key would find itself.
        EXPECT_EQ(seen.find(key), std::string::npos) << c.name;
        seen += key;
    }
    // Also pins the order of the controls table.
    EXPECT_EQ(seen, "bd");
}
