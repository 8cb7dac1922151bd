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
    static const char* const kinds[] = {"WriteText", "ReportError", "MoveSlider", "ShowCircuit", "HideCircuit", "Close"};
    static const char* const displays[] = {"UL", "Ik", "MPP", "U", "I", "P", "R"};
    *out << kinds[int(effect.kind)];
    if (effect.kind == EffectKind::WriteText)
        *out << " " << displays[int(effect.display)] << " \"" << effect.text << "\"";
    else if (effect.kind == EffectKind::ReportError)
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
    EXPECT_EQ(shape(effects), (Shape{"R", "U", "I", "P"}));
    EXPECT_EQ(window.sliderPosition(), 40);
    EXPECT_FALSE(window.plot().changedSincePaint().isEmpty());
    // The separator reaches the texts.
    EXPECT_NE(effects[1].text.find(','), std::string::npos) << effects[1].text;
    // Back to 0 the power falls: the MPP display is written first.
    const core::Effects back = window.TrackBar_IChange(0, ".");
    EXPECT_EQ(shape(back), (Shape{"MPP", "R", "U", "I", "P"}));
    EXPECT_NE(back[0].text.find('.'), std::string::npos) << back[0].text;
}

// A level change puts the slider back to 0. Where it stood elsewhere, that is
// a step of its own (its texts come first), then the level's texts.
TEST(WindowCore, LevelChangeMovesTheSliderBackWithItsOwnStep)
{
    core::WindowCore window;
    window.FormCreate(",");
    EXPECT_EQ(shape(window.RadioGroup_BeleuchtungClick(3, ",")), (Shape{"UL", "Ik", "MPP"}));
    window.TrackBar_IChange(70, ",");
    EXPECT_EQ(shape(window.RadioGroup_BeleuchtungClick(5, ",")),
              (Shape{"slider 0", "R", "U", "I", "P", "UL", "Ik", "MPP"}));
    EXPECT_EQ(window.sliderPosition(), 0);
    EXPECT_EQ(window.simulation().model().UL, sim::LevelTable[5].UL);
}

TEST(WindowCore, CircuitButtonTogglesAndAClickOnThePictureHidesIt)
{
    core::WindowCore window;
    window.FormCreate(",");
    EXPECT_EQ(shape(window.BitBtn_SchaltplanClick()), (Shape{"show circuit"}));
    EXPECT_TRUE(window.circuitShown());
    EXPECT_EQ(shape(window.BitBtn_SchaltplanClick()), (Shape{"hide circuit"}));
    EXPECT_FALSE(window.circuitShown());
    window.BitBtn_SchaltplanClick();
    EXPECT_EQ(shape(window.Image_PlanClick()), (Shape{"hide circuit"}));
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
    EXPECT_TRUE(window.BitBtn_NeuClick().empty());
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
              (Shape{"slider 0", "error: Floating point overflow.", "UL", "Ik", "MPP"}));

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
