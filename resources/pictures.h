// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded pictures by name (resources/CMakeLists.txt). The program embeds
// and loads only the icon (windowIcon()); it draws the circuit picture and the
// button glyphs with the core (core/circuit, core/glyphs). Their files are in
// the executables that call kennlinien_embed_picture_files(): the tests that
// check them against the core's drawing, pixel for pixel, and the start-up
// benchmark's twin.
#pragma once

#include <QIcon>

namespace kennlinien::pictures {

inline constexpr char circuitPath[] = ":/pictures/schaltplan.png";      // 200 x 150
inline constexpr char closeGlyphPath[] = ":/pictures/glyph_close.png";  // 18 x 18, "&Beenden"
inline constexpr char retryGlyphPath[] = ":/pictures/glyph_retry.png";  // 18 x 18, "&Diagramm Neu", "Schaltplan"
inline constexpr char iconPath[] = ":/pictures/icon32.png";             // 32 x 32, the program icon

// The program icon, for the window and its taskbar button.
QIcon windowIcon();

}  // namespace kennlinien::pictures
