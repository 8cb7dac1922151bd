// SPDX-License-Identifier: GPL-3.0-or-later
// The plot of the main window: its size and its world range, whose current
// axis ends at the sweep's full scale, so that the whole sweep is in view.
#pragma once

namespace core {
class TMyGraph;
}

namespace main_plot {

inline constexpr int width = 431;   // pixels
inline constexpr int height = 371;  // pixels

// Gives the plot the main window's size and range: current from -0.1 A to
// sim::SweepMax, voltage and power from -0.1 to 1. The writers run in the
// order xMax, yMax, xMin, yMin. Draws nothing; NewDiagram() does.
void setUp(core::TMyGraph& graph);

}  // namespace main_plot
