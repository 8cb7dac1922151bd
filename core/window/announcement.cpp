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

// Appends "symbol text unit" to `out`.
void appendValue(std::string& out, Display display, std::string_view text)
{
    const Spoken& s = spoken[static_cast<std::size_t>(display)];
    out += s.symbol;
    out += ' ';
    out += text;
    out += ' ';
    out += s.unit;
}

}  // namespace

std::string value(Display display, std::string_view text)
{
    std::string out;
    appendValue(out, display, text);
    return out;
}

// Written into one string, as the slider's steps come often.
std::string step(const DisplayTexts& shown, bool mppChanged)
{
    constexpr Display order[] = {Display::U, Display::I, Display::P, Display::R, Display::MPP};
    const std::size_t count = mppChanged ? 5 : 4;
    std::size_t length = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Spoken& s = spoken[static_cast<std::size_t>(order[k])];
        length += 2 + s.symbol.size() + 1 + shownIn(shown, order[k]).size() + 1 + s.unit.size();
    }
    std::string text;
    text.reserve(length);
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0)
            text += ", ";
        appendValue(text, order[k], shownIn(shown, order[k]));
    }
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
