// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window does, without a toolkit: the one state of a run (the
// simulation, the plot, the slider's position, the circuit's visibility) and
// one handler per window event. A handler returns what the front end must do,
// in order: texts for the displays, error reports, a slider moved by the
// program, the circuit shown or hidden, the window closed, and last what a
// screen reader says about it. The plot's picture changes in place; the front
// end repaints the part that TMyGraph reports as changed (through its repaint
// callback, or deviceChangedSincePaint() when the page asks for it).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MyGraph.h"
#include "announcement.h"
#include "load_sweep.h"

namespace core {

// The value displays, in the window's words.
enum class Display { UL, Ik, MPP, U, I, P, R };

enum class EffectKind {
    WriteText,    // display, text
    ReportError,  // text: the message as the error box shows it
    MoveSlider,   // position: the slider's thumb, set by the program
    ShowCircuit,
    HideCircuit,
    Close,
    Announce,     // text: what a screen reader says, once, about the event
};

struct Effect {
    EffectKind kind = EffectKind::WriteText;
    Display display = Display::U;
    std::string text;
    int position = 0;

    friend bool operator==(const Effect&, const Effect&) = default;
};

using Effects = std::vector<Effect>;

// The message as the error box shows it: a "." is appended when the last
// character sorts after "." in character code order.
std::string errorReportText(std::string_view message);

class WindowCore {
public:
    // The plot gets the window's size and range; nothing is drawn yet.
    WindowCore();

    // Each handler reports its own errors (as a ReportError effect) and the
    // program goes on. `separator` is the decimal separator of the texts.
    Effects FormCreate(std::string_view separator);
    Effects RadioGroup_BeleuchtungClick(int itemIndex, std::string_view separator);
    Effects TrackBar_IChange(int position, std::string_view separator);
    Effects BitBtn_NeuClick();
    Effects BitBtn_BeendenClick();
    Effects BitBtn_SchaltplanClick();
    Effects Image_PlanClick();

    TMyGraph& plot() { return plot_; }
    const TMyGraph& plot() const { return plot_; }
    int sliderPosition() const { return sliderPosition_; }
    bool circuitShown() const { return circuitShown_; }

    // For tests: the simulation state, to inspect it or to inject a fault.
    sim::CellSimulation& simulationForTesting() { return simulation_; }
    const sim::CellSimulation& simulation() const { return simulation_; }

    // For tests: a function run at the start of every handler, inside its
    // error report, to make a handler fail with any error; {} for none.
    void setHandlerFaultForTesting(std::function<void()> fault) { handlerFaultForTesting_ = std::move(fault); }

private:
    // Runs one handler's work, turning whatever escapes it into a report.
    // A template rather than a std::function, which would take the work's
    // references onto the heap at every event.
    template <class Work>
    void reported(Effects& effects, Work&& work);
    void showLevelValues(Effects& effects, std::string_view separator);
    void step(Effects& effects, std::string_view separator);
    // Takes the texts that `effects` write as what the displays show and
    // drops the writes that change no text; returns for each display whether
    // its text changed.
    std::array<bool, 7> noteShown(Effects& effects);

    sim::CellSimulation simulation_;
    TMyGraph plot_;
    int sliderPosition_ = 0;
    bool circuitShown_ = false;
    DisplayTexts shown_;
    std::function<void()> handlerFaultForTesting_;
};

}  // namespace core
