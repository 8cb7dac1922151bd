// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_layout.h"

#include <stdexcept>
#include <string>

namespace layout {

const Control& control(std::string_view name)
{
    // The result refers into the constant table, so it stays valid for the program's whole run.
    for (const Control& c : controls)
        if (c.name == name)
            return c;
    throw std::out_of_range("no control " + std::string(name));
}

}  // namespace layout
