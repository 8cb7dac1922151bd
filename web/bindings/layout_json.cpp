// SPDX-License-Identifier: GPL-3.0-or-later
// The layout table as JSON for the page, so that the page is laid out from
// the same table as the desktop window.
#include <cstdio>
#include <string>

#include "access_keys.h"
#include "cell_model.h"
#include "json_text.h"
#include "load_sweep.h"
#include "slider_scale.h"
#include "web_core.h"
#include "window_layout.h"

namespace {

const char* kindName(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::Panel:
        return "panel";
    case layout::Kind::GroupBox:
        return "groupBox";
    case layout::Kind::Plot:
        return "plot";
    case layout::Kind::CircuitPicture:
        return "circuit";
    case layout::Kind::Slider:
        return "slider";
    case layout::Kind::LegendLabel:
        return "label";
    case layout::Kind::RadioGroup:
        return "radioGroup";
    case layout::Kind::Display:
        return "display";
    case layout::Kind::Button:
        return "button";
    }
    return "panel";
}

const char* glyphName(layout::Glyph glyph)
{
    switch (glyph) {
    case layout::Glyph::None:
        return "";
    case layout::Glyph::Close:
        return "close";
    case layout::Glyph::Retry:
        return "retry";
    }
    return "";
}

std::string colour(core::Rgb rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", core::redOf(rgb), core::greenOf(rgb), core::blueOf(rgb));
    std::string out;
    json_text::appendString(out, text);
    return out;
}

std::string font(const layout::Font& f)
{
    return "{\"px\":" + std::to_string(f.pixelHeight) + ",\"bold\":" + (f.bold ? "true" : "false") + "}";
}

void field(std::string& out, const char* name, std::string_view text)
{
    out += ",\"";
    out += name;
    out += "\":";
    json_text::appendString(out, text);
}

void number(std::string& out, const char* name, int value)
{
    out += ",\"";
    out += name;
    out += "\":" + std::to_string(value);
}

// GCC 12 warns (-Wrestrict) that the copies inside `"," + std::to_string(...)`
// below may overlap, by some 2^63 bytes: a false alarm of the compiler about
// libstdc++'s inlined string insert (GCC bug 105329), as the temporary string
// and the literal are distinct objects. Silenced for this function only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

// The load slider's places as the core decides them, for the slider's width:
// the thumb's pixel for every value, the value for every pixel of the thumb's
// travel, and the tick marks.
std::string sliderJson()
{
    const layout::Control& slider = layout::control("TrackBar_I");
    const int span = slider.width - layout::sliderThumbLength;
    std::string out;
    number(out, "sliderThumbLength", layout::sliderThumbLength);
    number(out, "sliderTickLength", layout::sliderTickLength);
    out += ",\"sliderPixels\":[";
    for (int value = 0; value <= sim::positionDivisor; ++value)
        out += (value ? "," : "") + std::to_string(layout::sliderPixelOfValue(0, sim::positionDivisor, value, span));
    out += "],\"sliderValues\":[";
    for (int pixel = 0; pixel <= span; ++pixel)
        out += (pixel ? "," : "") + std::to_string(layout::sliderValueOfPixel(0, sim::positionDivisor, pixel, span));
    out += "],\"sliderTicks\":[";
    bool first = true;
    for (const layout::TickMark& mark : layout::sliderTickMarks(0, sim::positionDivisor, layout::sliderTickInterval,
                                                                slider.width, layout::sliderThumbLength)) {
        out += first ? "" : ",";
        first = false;
        out += "{\"x\":" + std::to_string(mark.x) + ",\"inset\":" + std::to_string(mark.inset) + "}";
    }
    out += "]";
    return out;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string layoutJson()
{
    std::string out = "{\"title\":";
    json_text::appendString(out, layout::programTitle);
    number(out, "clientWidth", layout::clientWidth);
    number(out, "clientHeight", layout::clientHeight);
    number(out, "innerBorder", layout::innerBorder);
    number(out, "levels", int(sim::LevelTable.size()));
    number(out, "sliderMax", sim::positionDivisor);
    number(out, "sliderSingleStep", layout::sliderSingleStep);
    number(out, "sliderPageStep", layout::sliderPageStep);
    out += sliderJson();
    number(out, "buttonGlyphSize", layout::buttonGlyphSize);
    number(out, "displayCaptionSpacing", layout::displayCaptionSpacing);
    number(out, "subscriptInset", layout::subscriptInset);
    number(out, "subscriptDrop", layout::subscriptDrop);
    const layout::RadioCells& c = layout::levelCells;
    out += ",\"levelCells\":{\"columns\":" + std::to_string(c.columns) + ",\"left\":" + std::to_string(c.left) +
           ",\"columnStep\":" + std::to_string(c.columnStep) + ",\"top\":" + std::to_string(c.top) +
           ",\"rowStep\":" + std::to_string(c.rowStep) + ",\"width\":" + std::to_string(c.width) +
           ",\"height\":" + std::to_string(c.height) + "}";
    out += ",\"fonts\":{\"window\":" + font(layout::windowFont) + ",\"display\":" + font(layout::displayFont) +
           ",\"displayCaption\":" + font(layout::displayCaptionFont) + "}";
    out += ",\"colours\":{\"window\":" + colour(colours::moneyGreen) + ",\"display\":" + colour(colours::cream) +
           ",\"displayText\":" + colour(layout::displayTextColour) + ",\"text\":" + colour(colours::navy) + "}";
    out += ",\"controls\":[";
    bool first = true;
    for (const layout::Control& control : layout::controls) {
        out += first ? "{\"name\":" : ",{\"name\":";
        first = false;
        json_text::appendString(out, control.name);
        field(out, "kind", kindName(control.kind));
        field(out, "parent", control.parent);
        number(out, "left", control.left);
        number(out, "top", control.top);
        number(out, "width", control.width);
        number(out, "height", control.height);
        field(out, "caption", control.caption);
        const char key = layout::accessKeyOf(control.caption);
        field(out, "accessKey", key ? std::string_view(&key, 1) : std::string_view());
        out += ",\"font\":" + font(control.font);
        out += ",\"colour\":" + colour(control.colour);
        field(out, "accessibleName", control.accessibleName);
        field(out, "accessibleDescription", control.accessibleDescription);
        field(out, "glyph", glyphName(control.glyph));
        out += '}';
    }
    out += "],\"focusOrder\":[";
    first = true;
    for (const std::string_view name : layout::focusOrder) {
        if (!first)
            out += ',';
        first = false;
        json_text::appendString(out, name);
    }
    out += "]}";
    return out;
}

}  // namespace

extern "C" const char* kl_layout()
{
    static const std::string text = layoutJson();
    return text.c_str();
}
