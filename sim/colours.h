// The drawing colours of the curves, shared by the sweep and the legend.
#pragma once

#include <cstdint>

namespace sim {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb clNavy{0, 0, 128};      // characteristic curve
inline constexpr Rgb clOlive{128, 128, 0};   // load line
inline constexpr Rgb clMaroon{128, 0, 0};    // power curve
inline constexpr Rgb clWhite{255, 255, 255}; // plot background
inline constexpr Rgb clBlack{0, 0, 0};       // plot axes

}  // namespace sim
