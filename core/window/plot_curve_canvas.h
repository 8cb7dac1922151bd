// SPDX-License-Identifier: GPL-3.0-or-later
// Lets the sweep draw its curves on the plot: each of the sweep's pens gets
// its colour here, and the world-coordinate lines go to the plot's canvas.
#pragma once

#include "MyGraph.h"
#include "colours.h"
#include "load_sweep.h"

namespace core {

class PlotCurveCanvas : public sim::CurveCanvas {
public:
    explicit PlotCurveCanvas(TMyGraph& graph) : graph_(graph) {}

    // The curves in the legend's colours; an old load line is drawn over in
    // the colour of what lies beneath it, the plot's paper or an axis.
    static core::Rgb colourOf(sim::Pen pen)
    {
        switch (pen) {
        case sim::Pen::Characteristic:
            return colours::navy;
        case sim::Pen::LoadLine:
            return colours::olive;
        case sim::Pen::PowerCurve:
            return colours::maroon;
        case sim::Pen::EraseOnPaper:
            return TMyGraph::paperColour();
        case sim::Pen::EraseOnAxis:
            return TMyGraph::axisColour();
        }
        return TMyGraph::axisColour();
    }

    void setPen(sim::Pen pen) override { graph_.Canvas().setPenColor(colourOf(pen)); }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        graph_.DrawLine(x1, y1, x2, y2);
    }

private:
    TMyGraph& graph_;
};

}  // namespace core
