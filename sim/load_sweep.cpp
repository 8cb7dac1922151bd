// SPDX-License-Identifier: GPL-3.0-or-later
#include "load_sweep.h"

#include "number_text.h"

namespace sim {

double requestedCurrent(int position)
{
    // One rounding only: position / 100 * 1.5 in extended precision. In plain
    // doubles 60 / 100 * 1.5 comes out one unit below 0.9 and misses the clamp.
    return checkedFloat([&] {
        const Extended fraction = static_cast<Extended>(position) / positionDivisor;
        return static_cast<double>(fraction * SweepMax);
    });
}

void CellSimulation::startLevelOne()
{
    model_.UL = LevelTable[0].UL;
    model_.Ik = LevelTable[0].Ik;
    model_.IS = SaturationCurrent(model_.UL, model_.Ik);
}

void CellSimulation::selectLevel(int itemIndex)
{
    if (itemIndex >= 0 && itemIndex < static_cast<int>(LevelTable.size())) {
        model_.UL = LevelTable[itemIndex].UL;
        model_.Ik = LevelTable[itemIndex].Ik;
    }
    sweep_ = SweepState{};
    model_.IS = SaturationCurrent(model_.UL, model_.Ik);
}

LevelTexts CellSimulation::ShowLevelValues(std::string_view separator)
{
    LevelTexts texts{FormatValue(model_.UL, separator), FormatValue(model_.Ik, separator),
                     FormatValue(0, separator)};
    mppValue_ = 0;
    return texts;
}

StepTexts CellSimulation::step(int position, CurveCanvas& canvas, std::string_view separator)
{
    StepTexts texts;
    const double requested = requestedCurrent(position);
    double I = requested >= model_.Ik ? model_.Ik : requested;
    double U = 0;
    double P = 0;

    try {
        U = VoltageAt(I, model_);
        P = power(U, I);

        canvas.setPen(Pen::LoadLine);
        canvas.DrawLine(0, 0, I, U);

        // The old load line is drawn over in the colour of what lies beneath
        // it: an axis when it ran along one, the paper otherwise.
        const bool onAxis = sweep_.LastI == 0 || sweep_.LastI == model_.Ik;
        canvas.setPen(onAxis ? Pen::EraseOnAxis : Pen::EraseOnPaper);
        if (sweep_.LastI != I)
            canvas.DrawLine(0, 0, sweep_.LastI, sweep_.LastU);

        canvas.setPen(Pen::Characteristic);
        canvas.DrawLine(sweep_.LastI, sweep_.LastU, I, U);
        canvas.setPen(Pen::PowerCurve);
        canvas.DrawLine(sweep_.LastI, sweep_.LastP, I, P);

        // The power fell: the previous sample was a local maximum. Keep it if
        // it beats what the MPP display shows.
        if (sweep_.LastP > P && mppValue_ < sweep_.LastP) {
            std::string text = FormatRounded(sweep_.LastP, separator);
            mppValue_ = ParseValue(text, separator);
            texts.MPP = std::move(text);
        }

        sweep_ = SweepState{I, U, P};
    } catch (...) {
        // A failed step keeps the state; the displays show -1 (and R = 1).
        texts.MPP.reset();
        U = -1;
        I = -1;
        P = -1;
    }

    if (I == 0) {
        texts.R = "unendlich";
    } else {
        const double R = checkedFloat([&] { return static_cast<double>(static_cast<Extended>(U) / I); });
        texts.R = FormatRounded(R, separator);
    }
    texts.U = FormatRounded(U, separator);
    texts.I = FormatRounded(I, separator);
    texts.P = FormatRounded(P, separator);
    return texts;
}

}  // namespace sim
