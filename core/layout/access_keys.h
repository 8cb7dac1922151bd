// SPDX-License-Identifier: GPL-3.0-or-later
// The window's access keys, decided once for both front ends. A button's
// caption marks its key with "&" ("&Beenden": B). With Alt the letter presses
// that button wherever the focus is; the letter alone does so while the
// focused control takes no typed characters (the slider, a button, a level
// item), once per press: a held letter does not press the button again.
#pragma once

#include <string_view>

namespace layout {

// The letter a caption marks with "&", in lower case ("&&" is a plain "&");
// 0 when it marks none.
char accessKeyOf(std::string_view caption);

// A key press as the front end sees it.
struct KeyPress {
    char letter = 0;              // 'a' .. 'z' or 'A' .. 'Z' for a letter key, else 0
    bool alt = false;             // Alt held
    bool otherModifier = false;   // Ctrl, Meta or Command held
    bool focusTakesText = false;  // the focused control takes typed characters
    bool repeat = false;          // the key's own repetition while it is held
};

// The name of the button the press activates; "" when it activates none.
std::string_view accessKeyButton(const KeyPress& press);

}  // namespace layout
