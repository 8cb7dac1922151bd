// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout, written once for both front ends: every control with
// its place and size (pixels in its parent's client area, for a window laid
// out at 96 dots per inch), caption, font, colours, names for a screen reader
// and place in the focus order. Texts are UTF-8; an "&" marks the access key.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "colours.h"

namespace layout {

inline constexpr std::string_view programTitle = "Kennlinien einer Tarvonel";

inline constexpr int innerBorder = 2;  // between the window's edge and its client area
inline constexpr int clientWidth = 640;
inline constexpr int clientHeight = 581;

enum class Kind {
    Panel,           // a raised frame that groups controls
    GroupBox,        // a captioned frame
    Plot,            // the diagram
    CircuitPicture,  // the circuit laid over the diagram, hidden at start
    Slider,          // the load, 0 .. 100
    LegendLabel,     // a line of the legend; its size is its text's
    RadioGroup,      // the illumination levels
    Display,         // a read-only value with its caption above it
    Button,          // a push button with a glyph
};

enum class Glyph { None, Close, Retry };

struct Font {
    int pixelHeight = 0;
    bool bold = false;
};

struct Control {
    std::string_view name;
    Kind kind;
    std::string_view parent;  // "" for the client area
    int left, top, width, height;
    std::string_view caption;  // text, caption or label; "" for none
    Font font;
    core::Rgb colour;         // of the text (for a display: of its caption)
    std::string_view accessibleName = {};
    std::string_view accessibleDescription = {};
    Glyph glyph = Glyph::None;
};

// The font of the window itself, of the value displays' texts and their colour.
inline constexpr Font windowFont{16, false};
inline constexpr Font displayFont{13, false};
inline constexpr Font displayCaptionFont{13, true};
inline constexpr core::Rgb displayTextColour = colours::navy;
inline constexpr Font buttonFont{13, false};
inline constexpr int buttonGlyphSize = 18;
inline constexpr int displayCaptionSpacing = 1;  // between a display's caption and its box

// The slider's steps: an arrow key moves it by one, Page Up/Down and a click
// in its channel by two; its range is 0 .. sim::positionDivisor.
inline constexpr int sliderSingleStep = 1;
inline constexpr int sliderPageStep = 2;
// A tick mark below the channel for every value; the thumb's length along the
// channel and the tick marks' length, as the desktop's style draws them.
inline constexpr int sliderTickInterval = 1;
inline constexpr int sliderThumbLength = 15;
inline constexpr int sliderTickLength = 4;

// The level group: two columns of three items, filled column by column.
struct RadioCells {
    int columns, left, columnStep, top, rowStep, width, height;
};
inline constexpr RadioCells levelCells{2, 8, 70, 14, 24, 70, 24};

// The subscript "ab" of the legend's "Leistung P": 3 pixels inside the end of
// that label's text, 10 pixels lower, in the label's colour at 11 pixels.
inline constexpr int subscriptInset = 3;
inline constexpr int subscriptDrop = 10;
inline constexpr Font subscriptFont{11, true};

// In the order in which the window creates them (later ones lie on top).
inline constexpr std::array<Control, 22> controls{{
    {"Panel_Graph", Kind::Panel, "", 180, 130, 451, 441, "", {}, colours::black},
    {"MyGraph_Graph", Kind::Plot, "Panel_Graph", 10, 10, 431, 371, "", {}, colours::black, "Diagramm",
     "Kennlinien der Solarzelle über dem Strom I: Generatorkennlinie, Lastwiderstand und Leistung P"},
    {"Image_Plan", Kind::CircuitPicture, "Panel_Graph", 230, 20, 200, 150, "", {}, colours::black, "Schaltplan",
     "Messschaltung: Solarzelle mit Strommesser, veränderbarem Lastwiderstand und Spannungsmesser"},
    {"TrackBar_I", Kind::Slider, "Panel_Graph", 10, 390, 431, 31, "Last verändern", {}, colours::black,
     "Last verändern"},
    {"GroupBox_Legende", Kind::GroupBox, "", 0, 390, 171, 181, "Legende", {16, true}, colours::black},
    {"Label_Generator", Kind::LegendLabel, "GroupBox_Legende", 10, 30, 0, 0, "Generatorkennlinie", {16, true},
     colours::navy},
    {"Label_Lastwiderstand", Kind::LegendLabel, "GroupBox_Legende", 10, 60, 0, 0, "Lastwiderstand", {16, true},
     colours::olive},
    {"Label_Leistung", Kind::LegendLabel, "GroupBox_Legende", 10, 90, 0, 0, "Leistung P", {16, true},
     colours::maroon},
    // Placed after "Leistung P" (see subscriptInset); read as part of it.
    {"Label_ab", Kind::LegendLabel, "GroupBox_Legende", 0, 0, 0, 0, "ab", subscriptFont, colours::maroon},
    {"Panel_Eingabe", Kind::Panel, "", 0, 0, 631, 111, "", {}, colours::black},
    {"RadioGroup_Beleuchtung", Kind::RadioGroup, "Panel_Eingabe", 10, 10, 151, 91, "Beleuchtungsstärke",
     {11, true}, colours::black},
    {"LabeledEdit_UL", Kind::Display, "Panel_Eingabe", 180, 30, 111, 24, "UL in V", {}, colours::navy},
    {"LabeledEdit_Ik", Kind::Display, "Panel_Eingabe", 180, 70, 111, 24, "Ik in A", {}, colours::navy},
    {"LabeledEdit_MPP", Kind::Display, "Panel_Eingabe", 330, 50, 111, 24, "MPP in W", {}, colours::navy},
    {"BitBtn_Beenden", Kind::Button, "Panel_Eingabe", 470, 70, 151, 25, "&Beenden", buttonFont, colours::navy, {},
     {}, Glyph::Close},
    {"BitBtn_Neu", Kind::Button, "Panel_Eingabe", 470, 40, 151, 25, "&Diagramm Neu", buttonFont, colours::navy, {},
     {}, Glyph::Retry},
    {"BitBtn_Schaltplan", Kind::Button, "Panel_Eingabe", 470, 10, 151, 25, "Schaltplan", buttonFont, colours::navy,
     {}, {}, Glyph::Retry},
    {"GroupBox_Daten", Kind::GroupBox, "", 0, 120, 171, 261, "Daten", {16, true}, colours::black},
    {"LabeledEdit_U", Kind::Display, "GroupBox_Daten", 20, 50, 111, 24, "U in V", {}, colours::navy},
    {"LabeledEdit_I", Kind::Display, "GroupBox_Daten", 20, 110, 111, 24, "I in A", {}, colours::navy},
    {"LabeledEdit_P", Kind::Display, "GroupBox_Daten", 20, 170, 111, 24, "P in W", {}, colours::maroon},
    {"LabeledEdit_R", Kind::Display, "GroupBox_Daten", 20, 230, 111, 24, "R in Ohm", {}, colours::olive},
}};

// The tab order: the slider first, then the selected level, the top panel's
// displays and buttons, then the data displays.
inline constexpr std::array<std::string_view, 12> focusOrder{
    "TrackBar_I",      "RadioGroup_Beleuchtung", "LabeledEdit_UL", "LabeledEdit_Ik",
    "LabeledEdit_MPP", "BitBtn_Beenden",         "BitBtn_Neu",     "BitBtn_Schaltplan",
    "LabeledEdit_U",   "LabeledEdit_I",          "LabeledEdit_P",  "LabeledEdit_R"};

// The control of that name; throws std::out_of_range for an unknown name.
const Control& control(std::string_view name);

}  // namespace layout
