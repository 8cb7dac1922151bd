// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking the window's plot range so that the plot's own arithmetic raises a
// floating-point error, and mending it: for the tests of how the window
// handles such errors.
#pragma once

#include "MyGraph.h"
#include "plot_view.h"
#include "Unit_Main.h"
#include "main_plot.h"

// A horizontal world range from 0 to xMax: with a tiny xMax the scale, or the
// mapping of larger values, leaves the double range.
inline void narrowPlotRange(TForm_Main& form, double xMax)
{
    form.MyGraph_Graph->graph().setxMin(0);
    form.MyGraph_Graph->graph().setxMax(xMax);
}

// The world range the window gives its plot at start.
inline void restorePlotRange(TForm_Main& form)
{
    main_plot::setUp(form.MyGraph_Graph->graph());
}
