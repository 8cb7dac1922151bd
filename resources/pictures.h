// Where the embedded pictures are found (resources/CMakeLists.txt embeds them).
#pragma once

#include <QIcon>

namespace kennlinien::pictures {

inline constexpr char kCircuit[] = ":/pictures/schaltplan.png";     // 200 x 150
inline constexpr char kGlyphClose[] = ":/pictures/glyph_close.png"; // 18 x 18, "&Beenden"
inline constexpr char kGlyphRetry[] = ":/pictures/glyph_retry.png"; // 18 x 18, "&Diagramm Neu", "Schaltplan"
inline constexpr char kIcon32[] = ":/pictures/icon32.png";          // 32 x 32, the program icon

// The program icon, for the window and its taskbar button.
QIcon programIcon();

}  // namespace kennlinien::pictures
