// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_plot.h"

#include "MyGraph.h"
#include "load_sweep.h"

namespace main_plot {

void setUp(core::TMyGraph& graph)
{
    graph.resize(width, height);
    graph.setxMax(sim::SweepMax);
    graph.setyMax(1);
    // With both minima below 0, axes left at 0 stay inside the range, off its edge.
    graph.setxMin(-0.1);
    graph.setyMin(-0.1);
}

}  // namespace main_plot
