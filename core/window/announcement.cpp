// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcement.h"

#include "window_core.h"

namespace core::announcement {

namespace {

// Builds the German sentences from the display texts: value() sets one text between the symbol and
// unit its Display selects, and step() and level() join such phrases with commas. Display's
// numeric value indexes both this table and DisplayTexts, so their orders must agree.
struct Spoken {
    std::string_view symbol;
    std::string_view unit;
};

// By Display: the symbol of the display's label and its unit as a word, so
// that "U in V" is not read as "U in Vau".
constexpr std::array<Spoken, 7> spoken{{
    {"UL", "Volt"},
    {"Ik", "Ampere"},
    {"MPP", "Watt"},
    {"U", "Volt"},
    {"I", "Ampere"},
    {"P", "Watt"},
    {"R", "Ohm"},
}};

std::string join(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) {
        // Testing the text so far, not the part, means a leading empty part leaves no comma, but a
        // later one would.
        if (!text.empty())
            text += ", ";
        text += part;
    }
    return text;
}

const std::string& shownIn(const DisplayTexts& shown, Display display)
{
    return shown[static_cast<std::size_t>(display)];
}

}  // namespace

std::string value(Display display, std::string_view text)
{
    const Spoken& s = spoken[static_cast<std::size_t>(display)];
    std::string out(s.symbol);
    out += ' ';
    out += text;
    out += ' ';
    out += s.unit;
    return out;
}

std::string step(const DisplayTexts& shown, bool mppChanged)
{
    std::string text = join({value(Display::U, shownIn(shown, Display::U)),
                             value(Display::I, shownIn(shown, Display::I)),
                             value(Display::P, shownIn(shown, Display::P)),
                             value(Display::R, shownIn(shown, Display::R))});
    // WindowCore takes this flag from noteShown, which has by then stored the new MPP text in the
    // array passed here.
    if (mppChanged)
        text += ", " + value(Display::MPP, shownIn(shown, Display::MPP));
    return text;
}

std::string level(std::string_view item, const DisplayTexts& shown)
{
    // WindowCore passes the item index plus one, so index 0 is spoken as "Beleuchtungsstärke 1".
    return join({"Beleuchtungsstärke " + std::string(item),
                 value(Display::UL, shownIn(shown, Display::UL)),
                 value(Display::Ik, shownIn(shown, Display::Ik)),
                 value(Display::MPP, shownIn(shown, Display::MPP))});
}

}  // namespace core::announcement
