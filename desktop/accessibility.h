// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers learn about the window: the roles of the controls that
// the toolkit cannot know (the window itself, the panels, the plot and the
// circuit picture) and a label that is read together with another one.
#pragma once

class QLabel;
class QString;
class QWidget;

namespace accessibility {

// Gives the window's controls their roles for assistive technology. Call once,
// after the application object exists and before any window is shown.
void install();

// A plain container (a panel of the window) is announced as a grouping of the
// controls in it. The window's own types get their roles by their type.
void readAsGrouping(QWidget* container);

// The text of `part` is read as the end of `whole`'s text ("Leistung P" with
// its subscript "ab" is read "Leistung P ab"), and `part` is left out of what
// screen readers walk.
void readAsPartOf(QLabel* part, QLabel* whole);

// Tells a screen reader `text` once, as a notification of `window`; nothing
// shows on the screen.
void announce(QWidget* window, const QString& text);

}  // namespace accessibility
