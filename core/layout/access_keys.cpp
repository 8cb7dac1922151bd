// SPDX-License-Identifier: GPL-3.0-or-later
#include "access_keys.h"

#include "window_layout.h"

namespace layout {

namespace {

char lowerLetter(char c)
{
    if (c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    return c >= 'a' && c <= 'z' ? c : 0;
}

}  // namespace

char accessKeyOf(std::string_view caption)
{
    // Stopping one short keeps caption[i + 1] in range, so a trailing "&" or an empty caption
    // marks nothing.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;  // "&&" is an "&" of the text
            continue;
        }
        return lowerLetter(caption[i + 1]);
    }
    return 0;
}

std::string_view accessKeyButton(const KeyPress& press)
{
    const char letter = lowerLetter(press.letter);
    // A letter of 0 must end here: accessKeyOf also gives 0 for an unmarked caption such as
    // "Schaltplan", which would then match.
    if (letter == 0 || press.otherModifier)
        return {};
    if (!press.alt && (press.focusTakesText || press.repeat))
        return {};
    // If two captions shared a letter, the earlier table entry would win.
    for (const Control& c : controls)
        if (c.kind == Kind::Button && accessKeyOf(c.caption) == letter)
            return c.name;
    return {};
}

}  // namespace layout
