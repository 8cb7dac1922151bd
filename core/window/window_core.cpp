// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_core.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

#include "main_plot.h"
#include "plot_curve_canvas.h"

namespace core {

namespace {

void write(Effects& effects, Display display, std::string text)
{
    effects.push_back({EffectKind::WriteText, display, std::move(text), 0});
}

void just(Effects& effects, EffectKind kind)
{
    effects.push_back({kind, Display::U, {}, 0});
}

void announce(Effects& effects, std::string text)
{
    effects.push_back({EffectKind::Announce, Display::U, std::move(text), 0});
}

// The most effects a slider step returns: five texts and what a screen
// reader says, or an error report in place of some.
constexpr std::size_t stepEffects = 6;

bool changedAny(const std::array<bool, 7>& changed, std::initializer_list<Display> displays)
{
    for (const Display d : displays)
        if (changed[static_cast<std::size_t>(d)])
            return true;
    return false;
}

}  // namespace

std::string errorReportText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

WindowCore::WindowCore()
{
    main_plot::setUp(plot_);
}

template <class Work>
void WindowCore::reported(Effects& effects, Work&& work)
{
    try {
        if (handlerFaultForTesting_)
            handlerFaultForTesting_();
        work();
    } catch (const std::exception& error) {
        effects.push_back({EffectKind::ReportError, Display::U, errorReportText(error.what()), 0});
    } catch (...) {
        effects.push_back({EffectKind::ReportError, Display::U, errorReportText("Unknown error"), 0});
    }
}

Effects WindowCore::FormCreate(std::string_view separator)
{
    Effects effects;
    // Not a user's event, so no test fault; the window still opens when this
    // fails, and the error is reported.
    try {
        plot_.NewDiagram();
        simulation_.startLevelOne();
        showLevelValues(effects, separator);
    } catch (const std::exception& error) {
        effects.push_back({EffectKind::ReportError, Display::U, errorReportText(error.what()), 0});
    }
    noteShown(effects);  // the window opens quietly: the screen reader reads it itself
    return effects;
}

std::array<bool, 7> WindowCore::noteShown(Effects& effects)
{
    std::array<bool, 7> changed{};
    // A write of the text a display already shows is dropped: it would change
    // nothing on the screen, yet each write is work for the front end and
    // events a screen reader has to go through (on a slow machine, enough of
    // them make it skip what the window tells).
    std::erase_if(effects, [&](const Effect& effect) {
        if (effect.kind != EffectKind::WriteText)
            return false;
        std::string& shown = shown_[static_cast<std::size_t>(effect.display)];
        if (shown == effect.text)
            return true;
        shown = effect.text;
        changed[static_cast<std::size_t>(effect.display)] = true;
        return false;
    });
    return changed;
}

void WindowCore::showLevelValues(Effects& effects, std::string_view separator)
{
    const sim::LevelTexts texts = simulation_.ShowLevelValues(separator);
    write(effects, Display::UL, texts.UL);
    write(effects, Display::Ik, texts.Ik);
    write(effects, Display::MPP, texts.MPP);
}

Effects WindowCore::RadioGroup_BeleuchtungClick(int itemIndex, std::string_view separator)
{
    Effects effects;
    reported(effects, [&] {
        simulation_.selectLevel(itemIndex);
        // The slider goes back to 0; when it stood elsewhere, that runs one
        // sweep step at once, as its own event with its own error report.
        if (sliderPosition_ != 0) {
            sliderPosition_ = 0;
            effects.push_back({EffectKind::MoveSlider, Display::U, {}, 0});
            reported(effects, [&] { step(effects, separator); });
        }
        showLevelValues(effects, separator);
    });
    // The level's values, whether they changed or not: a new level is news.
    // Where the level change failed they were not written, and the error box
    // speaks for itself.
    const bool levelShown = std::any_of(effects.begin(), effects.end(), [](const Effect& e) {
        return e.kind == EffectKind::WriteText && e.display == Display::UL;
    });
    noteShown(effects);
    if (levelShown)
        announce(effects, announcement::level(std::to_string(itemIndex + 1), shown_));
    return effects;
}

Effects WindowCore::TrackBar_IChange(int position, std::string_view separator)
{
    const bool moved = position != sliderPosition_;
    sliderPosition_ = position;
    Effects effects;
    effects.reserve(stepEffects);
    reported(effects, [&] { step(effects, separator); });
    // A move is told even where the displays stay (past the short-circuit
    // current); the report that ends a key press or a drag repeats the step
    // of the same position and stays silent, and a step that failed wrote
    // nothing: its error box speaks for itself.
    const bool wrote = std::any_of(effects.begin(), effects.end(), [](const Effect& e) {
        return e.kind == EffectKind::WriteText && e.display == Display::R;
    });
    const std::array<bool, 7> changed = noteShown(effects);
    if (wrote && (moved || changedAny(changed, {Display::U, Display::I, Display::P, Display::R, Display::MPP})))
        announce(effects, announcement::step(shown_, changed[static_cast<std::size_t>(Display::MPP)]));
    return effects;
}

void WindowCore::step(Effects& effects, std::string_view separator)
{
    PlotCurveCanvas canvas(plot_);
    sim::StepTexts texts = simulation_.step(sliderPosition_, canvas, separator);
    if (texts.MPP)
        write(effects, Display::MPP, std::move(*texts.MPP));
    write(effects, Display::R, std::move(texts.R));
    write(effects, Display::U, std::move(texts.U));
    write(effects, Display::I, std::move(texts.I));
    write(effects, Display::P, std::move(texts.P));
}

Effects WindowCore::BitBtn_NeuClick()
{
    Effects effects;
    reported(effects, [&] {
        plot_.NewDiagram();
        announce(effects, std::string(announcement::diagramCleared));
    });
    return effects;
}

Effects WindowCore::BitBtn_BeendenClick()
{
    Effects effects;
    reported(effects, [&] { just(effects, EffectKind::Close); });
    return effects;
}

Effects WindowCore::BitBtn_SchaltplanClick()
{
    Effects effects;
    reported(effects, [&] {
        circuitShown_ = !circuitShown_;
        just(effects, circuitShown_ ? EffectKind::ShowCircuit : EffectKind::HideCircuit);
        announce(effects, std::string(circuitShown_ ? announcement::circuitShown : announcement::circuitHidden));
    });
    return effects;
}

Effects WindowCore::Image_PlanClick()
{
    Effects effects;
    reported(effects, [&] {
        circuitShown_ = false;
        just(effects, EffectKind::HideCircuit);
        announce(effects, std::string(announcement::circuitHidden));
    });
    return effects;
}

}  // namespace core
