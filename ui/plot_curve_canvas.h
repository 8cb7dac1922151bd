// Lets the sweep draw its curves on the plot: the sweep's pen colours and
// world-coordinate lines go to the plot's canvas.
#pragma once

#include "MyGraph.h"
#include "load_sweep.h"
#include "look.h"

class PlotCurveCanvas : public sim::CurveCanvas {
public:
    explicit PlotCurveCanvas(TMyGraph& graph) : graph_(graph) {}

    void SetPenColor(sim::Rgb colour) override { graph_.Canvas().SetPenColor(look::toQColor(colour)); }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        graph_.DrawLine(x1, y1, x2, y2);
    }

private:
    TMyGraph& graph_;
};
