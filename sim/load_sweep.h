// SPDX-License-Identifier: GPL-3.0-or-later
// The load sweep: one slider position in, one operating point out, traced as
// four line segments onto a canvas and shown as display texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cell_model.h"

namespace sim {

// What the sweep draws with. The canvas gives each pen its colour.
enum class Pen {
    Characteristic,  // the cell's characteristic, U over I
    LoadLine,        // the present load line
    PowerCurve,      // the output power, P over I
    EraseOnPaper,    // drawing over an old load line that lay on the paper
    EraseOnAxis,     // drawing over an old load line that lay on an axis
};

// Where the sweep draws: a pen and straight lines in world coordinates
// (x a current in A, y a voltage in V or a power in W).
class CurveCanvas {
public:
    virtual ~CurveCanvas() = default;
    virtual void setPen(Pen pen) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
};

// The last operating point that a step completed.
struct SweepState {
    double LastI = 0;  // A
    double LastU = 0;  // V
    double LastP = 0;  // W
};

// What one step writes into the displays, in this order: the MPP text (only
// when the rule replaced it), then R, U, I and P.
struct StepTexts {
    std::optional<std::string> MPP;
    std::string R;
    std::string U;
    std::string I;
    std::string P;
};

// What a level change writes into the top panel, in this order.
struct LevelTexts {
    std::string UL;
    std::string Ik;
    std::string MPP;
};

inline constexpr double SweepMax = 1.5;   // A, requested at slider position 100
inline constexpr int positionDivisor = 100;

// The whole state of the simulation for one run of the program: the model of
// the selected level, the last operating point and the value of the MPP display.
class CellSimulation {
public:
    // Level "1" as the window sets it up at start: UL and Ik, then IS.
    void startLevelOne();

    // The model's share of a level change: the level of the row (any index
    // outside 0..5 keeps the present values), the sweep state to 0, then IS.
    void selectLevel(int itemIndex);

    // UL, Ik and MPP "0"; the MPP value goes back to 0.
    LevelTexts ShowLevelValues(std::string_view separator);

    // One sweep step for a slider position. A failure while computing or
    // drawing keeps the state and shows -1 for U, I and P.
    StepTexts step(int position, CurveCanvas& canvas, std::string_view separator);

    const ModelState& model() const { return model_; }
    const SweepState& sweep() const { return sweep_; }
    Extended mppValue() const { return mppValue_; }

    // For tests and fault injection: replace the model state directly.
    void setModelForTesting(const ModelState& model) { model_ = model; }

private:
    ModelState model_;
    SweepState sweep_;
    // The number that the MPP display shows, read from its text under the
    // separator it was written with, so that a later separator change cannot
    // make the comparison fail.
    Extended mppValue_ = 0;
};

// The load current for a slider position before the clamp to Ik.
double requestedCurrent(int position);

}  // namespace sim
