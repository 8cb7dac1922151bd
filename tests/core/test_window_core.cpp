// SPDX-License-Identifier: GPL-3.0-or-later
// WindowCore: what each window event does, as the ordered list of effects a
// front end carries out, and the one state of the run it keeps.
#include "window_core.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "raster_print.h"

namespace core {

void PrintTo(const Effect& effect, std::ostream* out)
{
    static const char* const kinds[] = {"WriteText", "ReportError", "MoveSlider", "ShowCircuit", "HideCircuit", "Close", "Announce"};
    static const char* const displays[] = {"UL", "Ik", "MPP", "U", "I", "P", "R"};
    *out << kinds[int(effect.kind)];
    if (effect.kind == EffectKind::WriteText)
        *out << " " << displays[int(effect.display)] << " \"" << effect.text << "\"";
    else if (effect.kind == EffectKind::ReportError || effect.kind == EffectKind::Announce)
        *out << " \"" << effect.text << "\"";
    else if (effect.kind == EffectKind::MoveSlider)
        *out << " " << effect.position;
}

}  // namespace core

namespace {

using core::Display;
using core::EffectKind;

// The kinds, and for texts the display, of a list of effects: the order is
// what these tests check; the numbers are the sweep's own tests' business.
std::vector<std::string> shape(const core::Effects& effects)
{
    static const char* const displays[] = {"UL", "Ik", "MPP", "U", "I", "P", "R"};
    std::vector<std::string> result;
    for (const core::Effect& e : effects) {
        switch (e.kind) {
        case EffectKind::WriteText:
            result.push_back(displays[int(e.display)]);
            break;
        case EffectKind::ReportError:
            result.push_back("error: " + e.text);
            break;
        case EffectKind::MoveSlider:
            result.push_back("slider " + std::to_string(e.position));
            break;
        case EffectKind::ShowCircuit:
            result.push_back("show circuit");
            break;
        case EffectKind::HideCircuit:
            result.push_back("hide circuit");
            break;
        case EffectKind::Close:
            result.push_back("close");
            break;
        case EffectKind::Announce:
            result.push_back("say");
            break;
        }
    }
    return result;
}

using Shape = std::vector<std::string>;

}  // namespace

TEST(WindowCore, StartShowsLevelOneAndAFreshPlot)
{
    core::WindowCore window;
    EXPECT_TRUE(window.plot().Picture().isNull());
    const core::Effects effects = window.FormCreate(",");
    EXPECT_EQ(shape(effects), (Shape{"UL", "Ik", "MPP"}));
    EXPECT_EQ(effects[2].text, "0");
    EXPECT_EQ(window.plot().Picture().width(), 431);
    EXPECT_EQ(window.plot().Picture().height(), 371);
    EXPECT_EQ(window.plot().changedSincePaint(), window.plot().Picture().rect());
    EXPECT_EQ(window.sliderPosition(), 0);
    EXPECT_FALSE(window.circuitShown());
}

TEST(WindowCore, AStepWritesItsTextsAndKeepsThePosition)
{
    core::WindowCore window;
    window.FormCreate(",");
    window.plot().markPainted();
    const core::Effects effects = window.TrackBar_IChange(40, ",");
    EXPECT_EQ(shape(effects), (Shape{"R", "U", "I", "P", "say"}));
    EXPECT_EQ(window.sliderPosition(), 40);
    EXPECT_FALSE(window.plot().changedSincePaint().isEmpty());
    // The separator reaches the texts.
    EXPECT_NE(effects[1].text.find(','), std::string::npos) << effects[1].text;
    // Back to 0 the power falls: the MPP display is written first.
    const core::Effects back = window.TrackBar_IChange(0, ".");
    EXPECT_EQ(shape(back), (Shape{"MPP", "R", "U", "I", "P", "say"}));
    EXPECT_NE(back[0].text.find('.'), std::string::npos) << back[0].text;
}

// A level change puts the slider back to 0. Where it stood elsewhere, that is
// a step of its own (its texts come first), then the level's texts; a text
// the display shows already is not written again (here P and the MPP, which
// show "0" before and after).
TEST(WindowCore, LevelChangeMovesTheSliderBackWithItsOwnStep)
{
    core::WindowCore window;
    window.FormCreate(",");
    EXPECT_EQ(shape(window.RadioGroup_BeleuchtungClick(3, ",")), (Shape{"UL", "Ik", "say"}));
    window.TrackBar_IChange(70, ",");
    EXPECT_EQ(shape(window.RadioGroup_BeleuchtungClick(5, ",")),
              (Shape{"slider 0", "R", "U", "I", "UL", "Ik", "say"}));
    EXPECT_EQ(window.sliderPosition(), 0);
    EXPECT_EQ(window.simulation().model().UL, sim::LevelTable[5].UL);
}

TEST(WindowCore, CircuitButtonTogglesAndAClickOnThePictureHidesIt)
{
    core::WindowCore window;
    window.FormCreate(",");
    EXPECT_EQ(shape(window.BitBtn_SchaltplanClick()), (Shape{"show circuit", "say"}));
    EXPECT_TRUE(window.circuitShown());
    EXPECT_EQ(shape(window.BitBtn_SchaltplanClick()), (Shape{"hide circuit", "say"}));
    EXPECT_FALSE(window.circuitShown());
    window.BitBtn_SchaltplanClick();
    EXPECT_EQ(shape(window.Image_PlanClick()), (Shape{"hide circuit", "say"}));
    EXPECT_FALSE(window.circuitShown());
}

TEST(WindowCore, NewDiagramClearsThePlotAndQuitCloses)
{
    core::WindowCore window;
    window.FormCreate(",");
    const core::Raster axes = window.plot().Picture();
    window.TrackBar_IChange(50, ",");
    ASSERT_NE(window.plot().Picture(), axes);
    window.plot().markPainted();
    EXPECT_EQ(shape(window.BitBtn_NeuClick()), (Shape{"say"}));
    EXPECT_EQ(window.plot().Picture(), axes);
    EXPECT_EQ(window.plot().changedSincePaint(), axes.rect());
    EXPECT_EQ(shape(window.BitBtn_BeendenClick()), (Shape{"close"}));
}

// Every handler reports what escapes it and the run goes on; in a level
// change the slider's own step reports apart, and the level change goes on.
TEST(WindowCore, FailuresAreReportedAndTheRunGoesOn)
{
    core::WindowCore window;
    window.FormCreate(",");
    window.TrackBar_IChange(30, ",");
    int calls = 0;
    int failOn = 0;
    window.setHandlerFaultForTesting([&] {
        if (++calls == failOn)
            throw std::runtime_error("Floating point overflow");
    });

    failOn = 1;
    EXPECT_EQ(shape(window.TrackBar_IChange(60, ",")), (Shape{"error: Floating point overflow."}));
    calls = 0;
    EXPECT_EQ(shape(window.BitBtn_SchaltplanClick()), (Shape{"error: Floating point overflow."}));
    EXPECT_FALSE(window.circuitShown());

    calls = 0;
    failOn = 2;  // the slider's step inside the level change
    EXPECT_EQ(shape(window.RadioGroup_BeleuchtungClick(1, ",")),
              (Shape{"slider 0", "error: Floating point overflow.", "UL", "Ik", "say"}));

    calls = 0;
    failOn = 0;
    window.setHandlerFaultForTesting([] { throw 42; });
    EXPECT_EQ(shape(window.BitBtn_NeuClick()), (Shape{"error: Unknown error."}));
}

TEST(WindowCore, ErrorTextEndsWithAFullStopWhereTheBoxWouldAddOne)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Already.", "Already."},
        {"Ends in a bracket)", "Ends in a bracket)"},  // ')' sorts before '.'
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::errorReportText(c.message), c.shown) << c.message;
}

// What a screen reader says: each display's text exactly as written, after
// the display's symbol and before its unit as a word.
TEST(Announcement, ADisplayIsItsSymbolItsTextAndItsUnitAsAWord)
{
    const struct {
        Display display;
        const char* text;
        const char* spoken;
    } cases[] = {
        {Display::UL, "0,78", "UL 0,78 Volt"},
        {Display::Ik, "1.3", "Ik 1.3 Ampere"},
        {Display::MPP, "0", "MPP 0 Watt"},
        {Display::U, "0.78", "U 0.78 Volt"},
        {Display::I, "0,04", "I 0,04 Ampere"},
        {Display::P, "-1", "P -1 Watt"},
        {Display::R, "17,3", "R 17,3 Ohm"},
        {Display::R, "unendlich", "R unendlich Ohm"},
        {Display::U, "1E-5", "U 1E-5 Volt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::announcement::value(c.display, c.text), c.spoken) << c.text;
}

namespace {

// The texts an event wrote, by display; "" where it wrote none.
core::DisplayTexts written(const core::Effects& effects)
{
    core::DisplayTexts texts;
    for (const core::Effect& e : effects)
        if (e.kind == EffectKind::WriteText)
            texts[std::size_t(e.display)] = e.text;
    return texts;
}

// What the event said, or "" when it said nothing; fails if it said more
// than once or not last.
std::string said(const core::Effects& effects)
{
    std::string text;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (effects[i].kind != EffectKind::Announce)
            continue;
        EXPECT_EQ(i + 1, effects.size()) << "the announcement is not the last effect";
        EXPECT_TRUE(text.empty()) << "a second announcement: " << effects[i].text;
        text = effects[i].text;
    }
    return text;
}

}  // namespace

// The first step at level "1" stands at the open circuit: no current, an
// infinite resistance; the texts follow the separator in use.
TEST(Announcement, AStepSaysItsFourValuesAsTheDisplaysShowThem)
{
    for (const char* separator : {",", "."}) {
        core::WindowCore window;
        window.FormCreate(separator);
        const std::string expected = std::string("U 0") + separator + "78 Volt, I 0 Ampere, P 0 Watt, R unendlich Ohm";
        EXPECT_EQ(said(window.TrackBar_IChange(0, separator)), expected);
    }
    // Every step of a sweep up and down says exactly what its displays show.
    for (const char* separator : {",", "."}) {
        core::WindowCore window;
        window.FormCreate(separator);
        std::vector<int> positions;
        for (int p = 1; p <= 100; p += 3)
            positions.push_back(p);
        for (int p = 95; p >= 0; p -= 7)
            positions.push_back(p);
        // What the displays show: the first step writes all four, later
        // ones only the texts that changed.
        core::DisplayTexts shown = written(window.TrackBar_IChange(0, separator));
        for (const int position : positions) {
            const core::Effects effects = window.TrackBar_IChange(position, separator);
            const core::DisplayTexts now = written(effects);
            for (std::size_t d = 0; d < now.size(); ++d) {
                if (now[d].empty())
                    continue;
                EXPECT_NE(now[d], shown[d]) << "a write of the text shown already, position " << position;
                shown[d] = now[d];
            }
            const bool mpp = !now[std::size_t(Display::MPP)].empty();
            std::string expected = "U " + shown[std::size_t(Display::U)] + " Volt, I " +
                                   shown[std::size_t(Display::I)] + " Ampere, P " + shown[std::size_t(Display::P)] +
                                   " Watt, R " + shown[std::size_t(Display::R)] + " Ohm";
            if (mpp)
                expected += ", MPP " + shown[std::size_t(Display::MPP)] + " Watt";
            EXPECT_EQ(said(effects), expected) << "position " << position << ", separator " << separator;
        }
    }
}

// The report that ends a key press or a drag runs the step of the same
// position again: nothing changed, nothing is said. The MPP is told once, in
// the step that changed its display.
TEST(Announcement, OnlyAChangeIsTold)
{
    core::WindowCore window;
    window.FormCreate(",");
    EXPECT_NE(said(window.TrackBar_IChange(10, ",")), "");
    // The report at the key's release writes nothing either: every text is
    // the one shown.
    EXPECT_EQ(shape(window.TrackBar_IChange(10, ",")), Shape{});
    // Past the short-circuit current the texts stay, but a move is told.
    window.TrackBar_IChange(98, ",");
    const std::string atTheEnd = said(window.TrackBar_IChange(99, ","));
    EXPECT_EQ(said(window.TrackBar_IChange(100, ",")), atTheEnd);
    EXPECT_EQ(said(window.TrackBar_IChange(100, ",")), "");
    window.TrackBar_IChange(10, ",");

    int mppTold = 0;
    std::string mppShown = "0";
    for (int position = 11; position <= 100; ++position) {
        const core::Effects effects = window.TrackBar_IChange(position, ",");
        const std::string text = said(effects);
        const std::string mpp = written(effects)[std::size_t(Display::MPP)];
        const bool changed = !mpp.empty() && mpp != mppShown;
        const std::size_t at = text.find(", MPP ");
        EXPECT_EQ(at != std::string::npos, changed) << "position " << position << ": " << text;
        if (changed) {
            ++mppTold;
            if (at != std::string::npos) {
                EXPECT_EQ(text.substr(at), ", MPP " + mpp + " Watt");
            }
            mppShown = mpp;
        }
    }
    // The power passes its maximum once on the way up.
    EXPECT_GE(mppTold, 1);
}

TEST(Announcement, ALevelChangeSaysTheLevelAndItsValues)
{
    core::WindowCore window;
    window.FormCreate(",");
    EXPECT_EQ(said(window.RadioGroup_BeleuchtungClick(1, ",")),
              "Beleuchtungsstärke 2, UL 0,75 Volt, Ik 1,2 Ampere, MPP 0 Watt");
    // With the slider elsewhere, its step back to 0 is not told apart: the
    // level's sentence says what the student chose.
    window.TrackBar_IChange(60, ".");
    const core::Effects effects = window.RadioGroup_BeleuchtungClick(0, ".");
    EXPECT_EQ(said(effects), "Beleuchtungsstärke 1, UL 0.78 Volt, Ik 1.3 Ampere, MPP 0 Watt");
}

TEST(Announcement, ButtonsSayWhatTheyDid)
{
    core::WindowCore window;
    window.FormCreate(",");
    EXPECT_EQ(said(window.BitBtn_NeuClick()), "Diagramm gelöscht");
    EXPECT_EQ(said(window.BitBtn_SchaltplanClick()), "Schaltplan eingeblendet");
    EXPECT_EQ(said(window.BitBtn_SchaltplanClick()), "Schaltplan ausgeblendet");
    window.BitBtn_SchaltplanClick();
    EXPECT_EQ(said(window.Image_PlanClick()), "Schaltplan ausgeblendet");
    EXPECT_EQ(said(window.BitBtn_BeendenClick()), "");
    // The window opens quietly; a failed handler leaves the telling to its
    // error box.
    core::WindowCore other;
    EXPECT_EQ(said(other.FormCreate(",")), "");
    other.setHandlerFaultForTesting([] { throw std::runtime_error("Floating point overflow"); });
    EXPECT_EQ(said(other.BitBtn_NeuClick()), "");
    EXPECT_EQ(said(other.TrackBar_IChange(5, ",")), "");
    EXPECT_EQ(said(other.RadioGroup_BeleuchtungClick(2, ",")), "");
}
