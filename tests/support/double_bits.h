// SPDX-License-Identifier: GPL-3.0-or-later
// A double's bits as 16 hexadecimal digits, for outputs that compare the two
// arithmetic back ends line by line.
#pragma once

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// A NaN's sign and payload are left out: the x87 unit keeps a NaN operand's
// payload, MPFR has none, and the program shows every NaN alike.
inline std::string doubleBits(double x)
{
    if (std::isnan(x))
        return "nan";
    std::uint64_t raw = 0;
    std::memcpy(&raw, &x, sizeof raw);
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, raw);
    return text;
}
