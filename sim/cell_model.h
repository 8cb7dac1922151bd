// SPDX-License-Identifier: GPL-3.0-or-later
// The electrical model of the solar cell: six illumination levels, each given
// by its open-circuit voltage UL and short-circuit current Ik, and the diode
// equation that gives the terminal voltage for a load current.
#pragma once

#include <array>

#include "extended_float.h"

namespace sim {

struct CellLevel {
    double UL;  // open-circuit voltage, V
    double Ik;  // short-circuit current, A
};

// Indexed by the selected item of the illumination group ("1" .. "6").
inline constexpr std::array<CellLevel, 6> LevelTable{{
    {0.78, 1.3},
    {0.75, 1.2},
    {0.70, 0.9},
    {0.65, 0.79},
    {0.50, 0.3},
    {0.40, 0.1},
}};

// Temperature voltage of the diode equation: the extended number nearest 0.04,
// not the double nearest 0.04.
#if KENNLINIEN_PORTABLE_FLOAT
inline const Extended UT = extendedFromParts(false, 0xA3D70A3D70A3D70A, -68);
#else
inline constexpr Extended UT = 0.04L;  // 0xA3D70A3D70A3D70A * 2^-68
#endif

// The model state of the selected level.
struct ModelState {
    double UL = 0;  // V
    double Ik = 0;  // A
    double IS = 0;  // saturation current, A
};

// IS = Ik / (e^(UL/UT) - 1), rounded to a double once at the end.
double SaturationCurrent(double UL, double Ik);

// U = UT * ln((Ik - I) / IS + 1), rounded to a double once at the end.
// Callers pass 0 <= I <= Ik; outside that the logarithm raises a FloatError.
double VoltageAt(double I, const ModelState& model);

// P = U * I, formed with a 64-bit significand and rounded to a double.
double power(double U, double I);

}  // namespace sim
