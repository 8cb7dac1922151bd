// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says after an event, in German: the displays' texts
// as the window shows them, each after its symbol and followed by its unit
// spoken as a word ("U 0,78 Volt"), and what a button did. Both front ends
// hand these sentences on; neither words one of its own.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

enum class Display;

// The texts of the seven displays, indexed by Display.
using DisplayTexts = std::array<std::string, 7>;

namespace announcement {

inline constexpr std::string_view diagramCleared = "Diagramm gelöscht";
inline constexpr std::string_view circuitShown = "Schaltplan eingeblendet";
inline constexpr std::string_view circuitHidden = "Schaltplan ausgeblendet";

// One display: "I 0,04 Ampere", "R unendlich Ohm".
std::string value(Display display, std::string_view text);

// After a step: U, I, P and R, in the order a student reads the "Daten" box,
// and the MPP after them when its display changed.
std::string step(const DisplayTexts& shown, bool mppChanged);

// After a level change: the level as its item is captioned, then UL, Ik and
// the MPP.
std::string level(std::string_view item, const DisplayTexts& shown);

}  // namespace announcement
}  // namespace core
